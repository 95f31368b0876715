// ZOimg.so: the image box's picture loading and delivery, its size, press and release,
// script properties, painting and HTML, against the recording host.
#include <unistd.h>

#include <string>
#include <vector>

#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/SmallCtl.h"
#include "support/TempDir.h"
#include "support/TestEvnt.h"

namespace {

using Calls = std::vector<std::u16string>;

// Adds to the common fixture an API table, the size the window gives for a picture, and helpers
// that narrow the host's record to what a test is about. Most tests follow one pattern: set
// attributes, apply them, clear the record, act, then compare the calls in their exact order.
class ImgTest : public SmallCtlTest {
protected:
  ImgTest() : SmallCtlTest("ZOimg", u"img") {}
  void SetUp() override {
    // The table is put into the context before the base SetUp, so it is in place for whatever that
    // sets up.
    ctx.Api = api.Tbl();
    SmallCtlTest::SetUp();
    host.parentAtts[u"dim"] = u"0,0,10,20";
    // This 30 by 20 is the picture size the pixel mode test expects back, both in the layout and
    // as the source size of the drawn picture.
    win.imgW = 30;
    win.imgH = 20;
  }
  // The calls of the host's picture and file services.
  Calls Files() const {
    // Other calls, such as Redraw, are filtered out, so a test can compare the whole list and
    // still notice an extra load or a changed order.
    return CallsOf({u"LoadImgFile", u"LoadSrvFile", u"SaveFile", u"DelFile", u"DelImg"});
  }
  // The picture taken from the page's "img", as the host does after reading the element.
  void Apply() { ctl->ApplyAtts(); }
  int Key(int code, int kind, int ctrl = 0) {
    TestKeyEvnt k(code, kind, 0, ctrl, 0);
    ctl->OnKey(&k, 0, nullptr);
    // The answer is read from the event's state, not from the return value of OnKey.
    return k.State == kEvntDone ? 1 : 0;
  }

  ApiTblDouble api;
};

TEST_F(ImgTest, LibraryDefinesOnlyItsExportsAndTheInterfacesTypeInfo) {
  EXPECT_FALSE(DefinedDynSymbols(lib().path()).empty()) << "nm reads the library";
  EXPECT_EQ(StrayCtlSymbols(lib().path()), std::vector<std::string>{});
}

TEST_F(ImgTest, DefaultsOfANewImageBox) {
  EXPECT_EQ(Str(host.Att(u"id")), u"img");
  EXPECT_EQ(Str(host.Att(u"dim")), u"30,20");
  EXPECT_EQ(Str(host.Att(u"bPx")), u"1");
  EXPECT_EQ(Str(host.Att(u"available")), u"Y");
  EXPECT_EQ(Str(host.Att(u"img")), u"_Find.png");
  EXPECT_EQ(Str(ctl->GetTypeName()), u"img");
  EXPECT_EQ(Str(ctl->GetEdtPagName()), u"_zs_edtimg");
  EXPECT_EQ(ctl->GetVal(0, 0, 0), nullptr) << "no picture before the element is read";
  Apply();
  EXPECT_EQ(Str(ctl->GetVal(0, 0, 0)), u"_Find.png");
  EXPECT_EQ(Str(Back()->GetVal()), u"_Find.png");
  struct Row {
    const zchar* name;
    const zchar* want;
  } rows[] = {{u"clr", u"50,50,50"}, {u"bclr", u"255,255,255"}, {u"fnt", u"Arial,15"},
              {u"brdr", u""},       {u"clrBrdr", u""},         {u"abc", u""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.name));
    EXPECT_EQ(Str(ctl->GetAtt(r.name)), r.want);
  }
}

// The leading "_" marks a built-in picture. It is cut off for the file name, and the folder number
// becomes 0 for img instead of 1 for temp: "_Find.png" is asked for as Find.png in folder 0.
TEST_F(ImgTest, ABuiltInPictureComesFromImgAndFromTheServerOnlyWhenMissing) {
  Apply();
  host.calls.clear();
  // The record was cleared after Apply, so both calls belong to the paint: a picture is loaded
  // when it is first needed, not when its name is set.
  Paint(100);
  EXPECT_EQ(Files(), (Calls{u"LoadImgFile|Find.png|0", u"LoadSrvFile|Find.png|0|0"}));
  host.calls.clear();
  // The failed try is remembered. Without that, each repaint would ask the server again.
  Paint(100);
  EXPECT_EQ(Files(), Calls{}) << "one try per name";

  // The key is the file name with its folder number, and the value is the crc the host reports for
  // that file.
  host.localImgs[{u"Find.png", 0}] = 77;
  // A new box is needed, since the old one has already used its one try for this name.
  Make();
  Apply();
  host.calls.clear();
  Paint(100);
  EXPECT_EQ(Files(), Calls{u"LoadImgFile|Find.png|0"}) << "found in img: not fetched";
  ASSERT_EQ(dc.imgs.size(), 1u);
}

TEST_F(ImgTest, AnotherPictureComesFromTempAndIsAlwaysAskedWithItsCrc) {
  host.localImgs[{u"report.png", 1}] = 0x1234;
  GiveTxt(u"report.png");
  host.calls.clear();
  Paint(100);
  // The file is found in temp and the server is asked all the same. The crc 0x1234 appears in the
  // record as 4660; a file not found locally, like other.png below, is asked for with 0.
  EXPECT_EQ(Files(), (Calls{u"LoadImgFile|report.png|1", u"LoadSrvFile|report.png|4660|0"}));
  // On a printer the fetch waits.
  host.calls.clear();
  GiveTxt(u"other.png");
  dc.printer = 1;
  Paint(100);
  EXPECT_EQ(Files(), (Calls{u"DelImg", u"LoadImgFile|other.png|1", u"LoadSrvFile|other.png|0|1"}))
      << "the old picture freed when the name changed";
}

TEST_F(ImgTest, DeliveriesStoreTheFileAndAnEmptyOneDeletesIt) {
  GiveTxt(u"report.png");
  Paint(100);
  host.calls.clear();
  // A delivery counts only for the name the box shows at that moment. For another name it returns
  // 0 and writes nothing to disk.
  EXPECT_EQ(ctl->SetImgData(u"other.png", 3, "abc"), 0) << "not this box's picture";
  EXPECT_EQ(Files(), Calls{});
  // With no data the file is first saved with length 0 and then deleted, and the delivery still
  // counts as taken.
  EXPECT_EQ(ctl->SetImgData(u"report.png", 0, nullptr), 1);
  EXPECT_EQ(Files(), (Calls{u"SaveFile|report.png|0|1", u"DelFile|report.png|1"}));
  Paint(100);
  EXPECT_TRUE(dc.imgs.empty()) << "an empty delivery shows nothing";

  // Lists the file for the recording host, so that the load following the save finds a picture.
  host.localImgs[{u"report.png", 1}] = 9;
  host.calls.clear();
  EXPECT_EQ(ctl->SetImgData(u"report.png", 3, "PNG"), 1);
  // The load is part of the delivery itself and does not wait for the next paint.
  EXPECT_EQ(Files(), (Calls{u"SaveFile|report.png|3|1", u"LoadImgFile|report.png|1"}));
  Paint(100);
  EXPECT_EQ(dc.imgs.size(), 1u);

  // A built-in picture is delivered with or without its "_" and stored in img.
  Apply();
  host.calls.clear();
  // The box is back on "_Find.png", the name in the host's attribute. Both spellings match it, and
  // both are stored as Find.png in folder 0, without the mark.
  EXPECT_EQ(ctl->SetImgData(u"Find.png", 4, "PNG!"), 1);
  EXPECT_EQ(ctl->SetImgData(u"_Find.png", 4, "PNG!"), 1);
  EXPECT_EQ(Files(), (Calls{u"SaveFile|Find.png|4|0", u"LoadImgFile|Find.png|0",
                            u"SaveFile|Find.png|4|0", u"LoadImgFile|Find.png|0"}));
  // The handle of report.png was freed when the name changed, and Find.png is not listed in
  // localImgs, so its loads left nothing to free.
  EXPECT_EQ(host.liveImgs, 0) << "every handle given back";
}

TEST_F(ImgTest, TheSameNameOnlyRedrawsAndNoNameFreesThePicture) {
  host.localImgs[{u"Find.png", 0}] = 1;
  Apply();
  Paint(100);
  host.calls.clear();
  // An unchanged name keeps the loaded picture: no file service is called and one Redraw is
  // enough.
  EXPECT_EQ(ctl->SetImg(u"_Find.png"), 1);
  EXPECT_EQ(Files(), Calls{});
  EXPECT_EQ(host.Count(u"Redraw"), 1);
  host.atts.erase(u"img");
  // With the attribute gone, Reload finds no name. It must free the old picture and forget its
  // name, or the next paint would load it again.
  ctl->Reload();
  EXPECT_EQ(Files(), Calls{u"DelImg"});
  EXPECT_EQ(ctl->GetVal(0, 0, 0), nullptr);
  host.calls.clear();
  Paint(100);
  EXPECT_EQ(Files(), Calls{}) << "nothing is loaded again without a name";
  EXPECT_EQ(host.liveImgs, 0);
}

// Names that would leave the picture folders reach none of the host's file services.
TEST_F(ImgTest, NamesThatAreNotPlainRelativeOnesReachNoFileService) {
  // The names cover parent steps, absolute paths, wildcards and a drive letter. "_..\x.png" shows
  // that the part after the mark is checked too, and "sub/../../x.png" that a path starting inside
  // the folder may still climb out of it.
  for (const zchar* name : {u"../x.png", u"/etc/x.png", u"a*.png", u"C:\\x.png", u"_..\\x.png",
                            u"sub/../../x.png", u"a?.png"}) {
    SCOPED_TRACE(ToUtf8(name));
    Make();
    host.calls.clear();
    GiveTxt(name);
    Paint(100);
    // The name is the one the box holds, so this 0 comes from the form of the name and not from a
    // mismatch.
    EXPECT_EQ(ctl->SetImgData(name, 3, "abc"), 0);
    EXPECT_EQ(ctl->SetImgData(name, 0, nullptr), 0);
    EXPECT_EQ(Files(), Calls{});
    EXPECT_EQ(Str(ctl->GetVal(0, 0, 0)), name) << "the name itself is kept";
  }
}

TEST_F(ImgTest, WithoutAvailableThereIsNoFocusAndObjPrmReadsN) {
  EXPECT_EQ(ctl->CanFocus(), 1);
  zchar buf[16] = u"";
  int flag = 0;
  ctl->GetScrProp(u"ObjPrm", u"available", buf, 16, nullptr, &flag);
  EXPECT_EQ(std::u16string(buf), u"Y");
  host.atts.erase(u"available");
  EXPECT_EQ(ctl->CanFocus(), 0);
  // The buffer is emptied before the next reading, so that the "Y" of the last one cannot pass for
  // a new answer.
  buf[0] = 0;
  EXPECT_EQ(ctl->GetScrProp(u"ObjPrm", u"available", buf, 16, nullptr, &flag), 1);
  EXPECT_EQ(std::u16string(buf), u"N");
  buf[0] = 0;
  ctl->GetScrProp(u"ObjPrm", u"visible", buf, 16, nullptr, &flag);
  EXPECT_EQ(std::u16string(buf), u"Y") << "the other defaults are the common ones";
  host.atts[u"available"] = u"";
  EXPECT_EQ(ctl->CanFocus(), 0) << "an empty available is off too";
  host.atts[u"available"] = u"Y";
  // Both conditions must hold: a hidden parent takes the focus away although the box itself is
  // available.
  host.parentAtts[u"visible"] = u"no";
  EXPECT_EQ(ctl->CanFocus(), 0);
  // No font properties; the colours start unread (-1), so one component alone gives 255s.
  host.atts[u"fnt"] = u"Arial,15";
  EXPECT_EQ(ctl->GetScrProp(u"ObjFont", u"font", buf, 16, nullptr, &flag), 0);
  ctl->SetScrProp(u"setObjFont", u"fb", u"1", nullptr);
  EXPECT_EQ(Str(host.Att(u"fnt")), u"Arial,15");
  ctl->SetScrProp(u"setObjColor", u"rPn", u"10", nullptr);
  EXPECT_EQ(Str(host.Att(u"clr")), u"10,255,255");
}

TEST_F(ImgTest, EnterOnTheDefaultImagePressesAndItsReleaseRunsBothScripts) {
  host.atts[u"default"] = u"1";
  host.atts[u"OnEnter"] = u"Enter()";
  host.atts[u"OnChange"] = u"Change()";
  EXPECT_EQ(Key(13, kKeyChar, 1), 0) << "not with Ctrl";
  // The press only takes the focus and holds the key. The scripts wait for the release, OnEnter
  // before OnChange, and the hold is given up before either runs.
  EXPECT_EQ(Key(13, kKeyChar), 1);
  EXPECT_EQ(ctl->GetFocusState(), 1);
  EXPECT_EQ(CallsOf({u"SetFocus", u"SetKeyHold", u"RunScr"}),
            (Calls{u"SetFocus", u"SetKeyHold|1"}));
  host.calls.clear();
  EXPECT_EQ(Key(13, kKeyUp), 1);
  EXPECT_EQ(CallsOf({u"SetKeyHold", u"RunScr"}),
            (Calls{u"SetKeyHold|0", u"RunScr|Enter()", u"RunScr|Change()"}));
  // The release above ended the press, so a second one finds nothing to end and is left
  // unconsumed.
  EXPECT_EQ(Key(13, kKeyUp), 0) << "no press, no release";
  // The mouse: released anywhere, both scripts run.
  host.calls.clear();
  TestMouseEvnt down(kMouseLDown, 5, 5), up(kMouseLUp, 500, 500);
  EXPECT_EQ(ctl->OnMouseDown(&down), 1);
  EXPECT_EQ(ctl->OnMouseUp(&up), 1);
  EXPECT_EQ(CallsOf({u"SetMouseHold", u"RunScr"}),
            (Calls{u"SetMouseHold|1", u"SetMouseHold|0", u"RunScr|Enter()", u"RunScr|Change()"}));
  host.atts.erase(u"available");
  host.calls.clear();
  TestMouseEvnt off(kMouseLDown, 5, 5);
  EXPECT_EQ(ctl->OnMouseDown(&off), 1) << "taken even when the box cannot take the focus";
  // The click is consumed, but no focus and no hold are taken, so no press has begun.
  EXPECT_EQ(CallsOf({u"SetFocus", u"SetMouseHold"}), Calls{});
}

TEST_F(ImgTest, PixelModeSizesAndThePictureDrawnInside) {
  host.atts[u"brdr"] = u"2";
  Apply();
  host.localImgs[{u"Find.png", 0}] = 1;
  // In pixel mode the border goes around the picture on both sides: 20 + 2 * 2 = 24 high and 30 +
  // 2 * 2 = 34 wide. The width is then rounded up to whole cells, so 34 pixels in cells of 10 take
  // 4 columns.
  EXPECT_EQ(ctl->GetTxtHeight(), 24);
  int l, t, r, b, cols, height, baseline;
  ctl->CalcLayout(&l, &t, &r, &b, &cols, &height, &baseline, &dc);
  EXPECT_EQ(height, 24);
  EXPECT_EQ(cols, 4) << "34 pixels in cells of 10";
  EXPECT_EQ(l, 2);
  EXPECT_EQ(baseline, 2 + 3 + 0);
  // The space given is 40 wide, more than the 34 the picture needs. The face is still expected at
  // 34 + 1 = 35, so it follows the picture and not the space.
  host.paintDim.w = 40;
  host.paintDim.h = 24;
  dc.Clear();
  ctl->Paint(0, 0, &dc, 0, 0, 1000, 1000);
  ASSERT_EQ(dc.imgs.size(), 1u);
  const auto& img = dc.imgs[0];
  EXPECT_EQ(img.x, 2);
  EXPECT_EQ(img.y, 2);
  EXPECT_EQ(img.w, 30);
  EXPECT_EQ(img.h, 20);
  EXPECT_EQ(img.srcW, 30);
  EXPECT_EQ(img.srcH, 20);
  EXPECT_EQ(img.cr, 1001) << "the clip's right and bottom one further";
  EXPECT_EQ(img.text, u"(null)");
  ASSERT_EQ(dc.ctls.size(), 1u);
  EXPECT_EQ(dc.ctls[0].w, 35) << "the face a pixel wider than the picture's box";
  EXPECT_EQ(dc.ctls[0].kind, 0);
  // Pressed, the picture moves a pixel right and down and takes a pixel less of itself.
  TestMouseEvnt down(kMouseLDown, 5, 5);
  ctl->OnMouseDown(&down);
  dc.Clear();
  ctl->Paint(0, 0, &dc, 0, 0, 1000, 1000);
  ASSERT_EQ(dc.imgs.size(), 1u);
  EXPECT_EQ(dc.imgs[0].x, 3);
  // The shift and the shorter source cancel out: 3 + 29 ends at 32, just as 2 + 30 did, so the
  // moved picture does not reach into the border.
  EXPECT_EQ(dc.imgs[0].srcW, 29);
  EXPECT_EQ(dc.ctls.back().kind, 22);
  // In grid mode the width counts cells.
  host.atts[u"bPx"] = u"0";
  host.atts[u"dim"] = u"3,20";
  // The border of 2 is still set but not added here: in grid mode the height is the plain 20 of
  // dim.
  EXPECT_EQ(ctl->GetTxtHeight(), 20);
  ctl->CalcLayout(&l, &t, &r, &b, &cols, &height, &baseline, &dc);
  EXPECT_EQ(cols, 3);
}

// Freeing the picture also clears the memory of the one try, so the next normal paint loads it
// again under the same name.
TEST_F(ImgTest, APaintModeFreesThePictureForTheNextNormalPaint) {
  host.localImgs[{u"Find.png", 0}] = 1;
  Apply();
  Paint(100);
  host.calls.clear();
  Paint(100, 0, 1);
  EXPECT_EQ(Files(), Calls{u"DelImg"});
  EXPECT_EQ(host.Count(u"PaintStdBox"), 1);
  host.calls.clear();
  Paint(100);
  EXPECT_EQ(Files(), Calls{u"LoadImgFile|Find.png|0"});
}

// "src" is "file://" and the absolute current folder, then the picture's folder and name.
TEST_F(ImgTest, HtmlSourceIsAFileAddressOfTheCurrentFolder) {
  TempDir f;
  // The blank and the "#" both have a meaning in an address, so they must come out as %20 and %23.
  // The quotes in the mkdir command are there for the same two characters.
  const std::string sub = f.Sys("my #1");
  ASSERT_EQ(system(("mkdir '" + sub + "'").c_str()), 0);
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  struct Row {
    std::string folder;
    const zchar* name;
    std::string want;
  } rows[] = {{f.Path(), u"_Logo.png", "file://" + f.Path() + "/img/Logo.png"},
              {f.Path(), u"a b.png", "file://" + f.Path() + "/temp/a%20b.png"},
              {sub, u"_Logo.png", "file://" + f.Path() + "/my%20%231/img/Logo.png"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    // The current folder belongs to the whole process and must be changed before WriteHtml, which
    // builds the address from it. The old one is restored at the end, so later tests do not run
    // inside the temporary folder.
    ASSERT_EQ(chdir(r.folder.c_str()), 0);
    GiveTxt(r.name);
    XmlPtr parent(LinkedXml().NvoElm());
    // Neither picture exists in these folders. The address is made from the name alone, without a
    // load.
    EXPECT_EQ(ctl->WriteHtml(0, 0, parent.get()), 1);
    ASSERT_EQ(parent->GetChildCount(nullptr), 1u);
    EXml* img = parent->GetChildAt(0);
    EXPECT_EQ(Str(img->GetName()), u"img");
    EXPECT_EQ(ToUtf8(img->GetAttVal(u"src")), r.want);
    EXPECT_EQ(ToUtf8(img->GetAttVal(u"src")).substr(0, 8), "file:///") << "three slashes in all";
    EXPECT_EQ(Str(img->GetAttVal(u"alt")), u" ");
    EXPECT_EQ(Str(img->GetAttVal(u"_style")),
              u"border-width:2px; border-style:outset; border-color:rgb(0,0,0); ");
  }
  ASSERT_EQ(chdir(old), 0);
}

}  // namespace
