// The page in its window: the page chosen by a level, the edit permission and design mode,
// the page keys, the page as text, a new page and saving through the real local session.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GoneMark.h"
#include "support/RecordingMnjWin.h"
#include "zfrn/pages/holder/PagP2.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn_load/PagFixture.h"

namespace {

// Drives a page through its window, from loading and design mode to keys, text output and saving.
// SetUp makes the recording window the shared one, so a test clears its call list, acts and then
// counts beeps. Loaded() replaces the fixture's page with a fresh one that holds "_a", and a test
// keeps a reference to it until the next such call. Checks of saved work read the file back
// through the same function table that the save tests partly replace.
class PagBehavTest : public PagLoadTest {
protected:
  void SetUp() override {
    PagLoadTest::SetUp();
    Frn().win = &win;
  }
  void TearDown() override {
    // Takes back the script hook that the new-page test installs, before the base teardown, so
    // that it can't reach into a later test.
    SetGetMnjScr(nullptr);
    PagLoadTest::TearDown();
  }
  // A page "_a" with content, loaded into a fresh page.
  PagZ& Loaded() {
    pag.reset();  // the old page goes before the window it lives on
    PagZ& p = Page();
    PutTitled("a");
    EXPECT_EQ(Load(p, u"_a"), 1);
    return p;
  }
  // Asks for the length first and then loads that many characters. A length of zero or less gives
  // "<missing>", so the result is never an empty string from a failed lookup.
  std::u16string FileTxt(const std::string& name) {
    const int n = api.tbl.TxtGetLen(dir.Wide(name).c_str());
    if (n <= 0) return u"<missing>";
    // One unit more than the length leaves room for the ending null: a length of 3 gives a buffer
    // of 4.
    std::u16string buf(static_cast<size_t>(n) + 1, u'\0');
    api.tbl.TxtLoad(dir.Wide(name).c_str(), buf.data(), static_cast<size_t>(n), nullptr);
    // Cuts at the first null, so padding can't make two equal texts compare as different.
    buf.resize(std::char_traits<char16_t>::length(buf.c_str()));
    return buf;
  }
  RecordingMnjWin win;
};

// ==== Levels ==================================================================================

TEST_F(PagBehavTest, LevelsChooseThePageOrItsEmbeddedPage) {
  PagZ& outer = Page();
  PutTitled("b");
  ASSERT_EQ(outer.SetPagTxt(Pag(u"<grp><page/></grp>").c_str(), 0, 0), 1);
  // The names are set by hand so that each result shows which of the two pages was chosen.
  outer.PagName = u"_outer";
  auto* h = dynamic_cast<PagP2*>(Base::FindElmByTag(&outer, u"page"));
  ASSERT_NE(h, nullptr);
  h->GetPag()->PagName = u"_inner";
  struct {
    int level;
    const char16_t* emptySub;
    const char16_t* loadedSub;
    const char* note;
  } rows[] = {
      {0, u"_outer", u"_outer", "the page itself"},
      {1, u"_outer", u"_b", "the embedded page only with content"},
      {2, u"_inner", u"_b", "the embedded page whatever its content"},
  };
  // Nothing is loaded in the embedded page yet, so level 1 still answers with the outer page while
  // level 2 already answers with the inner one.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(std::u16string(GetActivePagName(&outer, 0, r.level)), r.emptySub);
  }
  h->LoadPagByName(u"_b");
  h->GetPag()->PagName = u"_b";
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(std::u16string(GetActivePagName(&outer, 0, r.level)), r.loadedSub);
  }
  PagZ alone(0, nullptr, wnd.get(), nullptr);
  EXPECT_EQ(std::u16string(GetActivePagName(&alone, 0, 2)), u"") << "level 2 without one";
  EXPECT_EQ(std::u16string(GetActivePagName(&outer, 9, 0)), u"") << "an unknown what";
  // The backslash is turned into a slash on the way in, and level 2 sends the name to the embedded
  // page.
  SetActivePagName(&outer, u"dir\\inner", 2);
  EXPECT_EQ(h->GetPag()->PagName, u"dir/inner");
  EXPECT_EQ(FindPagActive(&outer, 2), h->GetPag());
}

// ==== Edit permission and design mode =========================================================

TEST_F(PagBehavTest, EditPermissionFromTheConfigurationAndThePage) {
  // A null gblA writes no setting. That row stands first, before another row has put a value into
  // the window's configuration.
  struct {
    const char16_t* gblA;
    int edtOk;
    int allowed;
    const char* note;
  } rows[] = {
      {nullptr, 1, 1, "absent"},
      {u"1", 1, 1, "begins with 1"},
      {u"10", 1, 1, "still begins with 1"},
      {u"0", 1, 0, "0 refuses"},
      {u"1", 0, 0, "the page's own flag cleared refuses whatever the configuration says"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    PagZ& p = Loaded();
    if (r.gblA) wnd->SetCfg(u"temp", u"_z_bGblA", r.gblA);
    p.EdtOk = r.edtOk;
    // Drops what loading recorded, so that the counts below belong to this row alone.
    win.calls.clear();
    EXPECT_EQ(CanEdtPag(&p, 0), r.allowed);
    p.SetDsgnMode(1, 0, 0);
    EXPECT_EQ(p.InDsgnMode(), r.allowed);
    // The count spans both the permission query and the switch to design mode, and a refusal still
    // gives one beep in total.
    EXPECT_EQ(win.Count(RecordingMnjWin::kPlayBeep), r.allowed ? 0 : 1) << "a refusal beeps";
    if (!r.allowed) {
      ASSERT_FALSE(win.calls.empty());
      EXPECT_EQ(win.calls.back().arg, 1000);
    }
  }
}

TEST_F(PagBehavTest, DesignModeSwitchesOnAndOffAndRebuildsThePage) {
  PagZ& p = Loaded();
  // Watches the present edit group, so the test can tell elements that were kept from elements
  // that were destroyed and built again.
  const auto gone = GoneMark::In(p.EdtGrp);
  p.SetDsgnMode(1, 0, 0);
  ASSERT_EQ(p.InDsgnMode(), 1);
  p.SetDsgnMode(1, 0, 0);
  EXPECT_EQ(p.InDsgnMode(), 1) << "on twice stays on";
  EXPECT_FALSE(*gone) << "entering design mode keeps the elements";
  p.SetDsgnMode(0, 0, 0);
  EXPECT_EQ(p.InDsgnMode(), 0);
  EXPECT_TRUE(*gone) << "built again from its text";
  EXPECT_EQ(Tit(p), u"a");
  // Escape as a character in design mode leaves it.
  p.SetDsgnMode(1, 0, 0);
  // 27 is the character code of Escape.
  VnEvntK2 esc(27, kKeyChar, 0, 0, 0);
  p.HandleKey(&esc, 0, nullptr);
  EXPECT_EQ(p.InDsgnMode(), 0);
  EXPECT_EQ(esc.State, kEvntDone);
}

// ==== Keys ====================================================================================

TEST_F(PagBehavTest, EscapeClosesAnOverlayAndOtherwiseNeedsAnExitScript) {
  PagZ& p = Loaded();
  p.NvoOvlPag();
  ASSERT_NE(p.OvlPag, nullptr);
  // A second call hands back the overlay that is already there.
  EXPECT_EQ(p.NvoOvlPag(), p.OvlPag) << "made once";
  VnEvntK2 esc(27, kKeyChar, 0, 0, 0);
  EXPECT_EQ(p.HandleKey(&esc, 0, nullptr), 1);
  EXPECT_EQ(p.OvlPag, nullptr);
  // A new event is needed, because the first one already carries the state its handling left.
  VnEvntK2 again(27, kKeyChar, 0, 0, 0);
  EXPECT_EQ(p.HandleKey(&again, 0, nullptr), 0) << "a page without OnExit leaves Escape alone";
  EXPECT_NE(again.State, kEvntDone);
}

TEST_F(PagBehavTest, AltLeftAndRightWalkTheHistoryOfAFocusedPage) {
  PagZ& p = Page();
  for (const char* n : {"a", "b"}) PutTitled(n);
  // Loading "a" and then "b" leaves "b" current with "a" one step back, which gives both
  // directions something to reach.
  ASSERT_EQ(Load(p, u"_a"), 1);
  ASSERT_EQ(Load(p, u"_b"), 1);
  p.OwnFocus = 1;
  // 37 is the left arrow and 39 the right. The last argument stands for Alt, and the one before
  // it, set in the third event, for Ctrl.
  VnEvntK2 back(37, kKeySysDown, 0, 0, 1);
  EXPECT_EQ(p.HandleKey(&back, 0, nullptr), 1);
  EXPECT_EQ(Tit(p), u"a");
  // The flag is set before each key, so the outcome does not hang on what the load in between left
  // in it.
  p.OwnFocus = 1;
  VnEvntK2 fwd(39, kKeySysDown, 0, 0, 1);
  EXPECT_EQ(p.HandleKey(&fwd, 0, nullptr), 1);
  EXPECT_EQ(Tit(p), u"b");
  VnEvntK2 ctrl(37, kKeySysDown, 0, 1, 1);
  p.OwnFocus = 1;
  p.HandleKey(&ctrl, 0, nullptr);
  EXPECT_EQ(Tit(p), u"b") << "with Ctrl it is no history key";
}

// ==== The page as text and a new page =========================================================

TEST_F(PagBehavTest, PageTextHasTheDeclarationAndTheNamespaceFirst) {
  PagZ& p = Loaded();
  // Takes the attribute away, so the namespace found in the text has to come from GetXmlTxt
  // itself.
  p.Elm::SetAtt(u"xmlns", nullptr);
  const zchar* t = p.GetXmlTxt(0);
  ASSERT_NE(t, nullptr);
  const std::u16string text = t;
  const std::u16string head = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<pag xmlns=\"" + kPageNs + u"\"";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // The ending is 7 characters long, a carriage return and the six of the closing tag.
  EXPECT_EQ(text.substr(text.size() - 7), u"\r</pag>");
  EXPECT_EQ(p.GetXmlTxt(2), nullptr) << "level 2 without an embedded page";
  // The text builds the same page again.
  PagZ copy(0, nullptr, wnd.get(), nullptr);
  EXPECT_EQ(copy.SetPagTxt(text.c_str(), 1, 0), 1);
  EXPECT_EQ(Tit(copy), u"a");
}

// Written back, a page keeps the white space before each element's start tag, a header's
// too; only pag and grp lay theirs out anew.
TEST_F(PagBehavTest, PageTextKeepsTheWhiteSpaceBeforeAHeader) {
  PagZ& p = Page();
  ASSERT_EQ(p.SetPagTxt(Pag(u"<grp dim=\"1,-1,10,20\">\r\t\t<header dim=\"10,1,10,10\">\r\t\t\t<hLine/>\r\t\t"
                            u"</header>\r\t\t<txt>a</txt>\r\t</grp>").c_str(), 0, 0), 1);
  const zchar* t = p.GetXmlTxt(0);
  ASSERT_NE(t, nullptr);
  const std::u16string text = t;
  EXPECT_NE(text.find(u"\r\t\t<header "), std::u16string::npos) << ToUtf8(text);
  EXPECT_NE(text.find(u"\r\t\t<txt>"), std::u16string::npos) << ToUtf8(text);
}

TEST_F(PagBehavTest, NewPageIsNewPageInTheSameFolderInDesignMode) {
  // The template's script is checked by the engine the framework loads on first need.
  UseScripts();
  SetGetMnjScr(&GetMnjScr);
  PagZ& p = Loaded();
  const int entries = p.Hst.Count();
  const std::u16string path = p.PagPath;
  // Keeps the folder with its last separator: a path ending in "pages/a.zpl" must become one
  // ending in "pages/NewPage.zpl".
  const size_t cut = path.find_last_of(u"/\\");
  ASSERT_NE(cut, std::u16string::npos);
  EXPECT_EQ(p.NewPag(), 1);
  EXPECT_EQ(p.PagPath, path.substr(0, cut + 1) + u"NewPage.zpl");
  // "/NewPage.zpl" has 12 characters, so just the end of the name is compared and the folder
  // before it is left open.
  EXPECT_EQ(p.PagName.substr(p.PagName.size() - 12), u"/NewPage.zpl");
  EXPECT_EQ(Tit(p), u"Title") << "the template's title";
  EXPECT_EQ(p.InDsgnMode(), 1);
  EXPECT_EQ(p.Hst.Count(), entries) << "the history stays";
}

// ==== Saving ==================================================================================

TEST_F(PagBehavTest, SaveAsWithNoOverwriteKeepsAnExistingFileAndTheName) {
  PagZ& p = Loaded();
  Put("pages/kept.zpl", Pag(u"<grp/>", u" tit=\"old\""));
  const std::u16string before = FileTxt("pages/kept.zpl");
  const std::u16string name = p.PagName, path = p.PagPath;
  int exists = 0;
  // The third argument is noOverwrite. The call reports the existing file through the last
  // argument and must undo any change of name.
  p.SavePagAs(u"_kept", 0, 1, &exists);
  EXPECT_EQ(exists, 1);
  EXPECT_EQ(FileTxt("pages/kept.zpl"), before);
  EXPECT_EQ(p.PagName, name) << "the old name comes back";
  EXPECT_EQ(p.PagPath, path);
  // Without noOverwrite it is written, and the page takes the name.
  EXPECT_EQ(p.SavePagAs(u"_kept", 0, 0, &exists), 1);
  EXPECT_EQ(p.PagName, u"_kept");
  EXPECT_NE(FileTxt("pages/kept.zpl").find(u"tit=\"a\""), std::u16string::npos);
}

TEST_F(PagBehavTest, SaveWithoutASessionOrWithAFailedWriteIsNotDone) {
  PagZ& p = Loaded();
  const std::u16string before = FileTxt("pages/a.zpl");
  wnd->realSrv = false;  // the window hands out no session
  EXPECT_EQ(p.SavePag(0, 0, nullptr), 0);
  wnd->realSrv = true;
  // A local save whose write fails keeps the old file and reports nothing saved.
  auto saved = api.tbl.TxtSave;
  api.tbl.TxtSave = [](const zchar*, const zchar*, int) { return 0; };
  // Makes the page differ from its file, so a save that went through would show in the comparison
  // below.
  p.Elm::SetAtt(u"tit", u"changed");
  EXPECT_EQ(p.SavePag(0, 0, nullptr), 0);
  // The real function goes back before the file is read and before the refusal case, which must
  // stop for its own reason.
  api.tbl.TxtSave = saved;
  EXPECT_EQ(FileTxt("pages/a.zpl"), before);
  // Refused editing beeps and saves nothing.
  wnd->SetCfg(u"temp", u"_z_bGblA", u"0");
  win.calls.clear();
  EXPECT_EQ(p.SavePag(0, 0, nullptr), 0);
  EXPECT_EQ(win.Count(RecordingMnjWin::kPlayBeep), 1);
}

}  // namespace
