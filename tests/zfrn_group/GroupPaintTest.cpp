// Group painting: hidden groups, gathered cell fills, the design grid and its bounds, the
// rulers, inverse colours, the default font, the background picture and a framed group
// drawn into a real image surface.
#include <cstdio>
#include <filesystem>

#include "support/TempDir.h"
#include "zapi_draw/Canvas.h"
#include "zfrn_elements/ElmFixture.h"

namespace {

class GroupPaintTest : public ElmTest {
protected:
  // A loose group with a paint cache as a paint of w x h at the origin leaves it.
  std::unique_ptr<Grupo> Cells(int cellW, int cellH, int w, int h) {
    auto g = std::make_unique<Grupo>(nullptr, &wnd, nullptr, cellW, cellH);
    g->W = w;
    g->H = h;
    g->PaintW = w;
    g->PaintH = h;
    g->ResetPaintCache(0);
    return g;
  }
  static int Count(const RecordingDevCon& dc, int x, int w, int h) {
    int n = 0;
    for (const auto& f : dc.fills) n += f.x == x && f.w == w && f.h == h;
    return n;
  }
};

TEST_F(GroupPaintTest, HiddenGroupFillsOnlyItsBoxInRunMode) {
  auto pag = GLaidOut(u"<pag bclr='1,2,3'><grp visible='No' dim='10,2,10,10' bclr='9,9,9'>"
                      u"<sp/></grp></pag>", 200, 100);
  Base* g = pag->GetChildAt(0);
  for (const char16_t* v : {u"No", u"n", u"0"}) {
    SCOPED_TRACE(ToUtf8(v));
    g->SetAtt(u"visible", v);
    RecordingDevCon dc;
    g->Paint(0, 0, &dc, 0, 0, 199, 99);
    ASSERT_EQ(dc.fills.size(), 1u);
    EXPECT_EQ(dc.fills[0].brush, u"1,2,3");
    EXPECT_EQ(dc.fills[0].w, 100);
    EXPECT_EQ(dc.fills[0].h, 20);
    EXPECT_TRUE(dc.ctls.empty());  // no frame, no children
  }
  RecordingDevCon design;
  g->Paint(0, 1, &design, 0, 0, 199, 99);
  EXPECT_EQ(design.ctls.size(), 1u);
  EXPECT_GT(design.fills.size(), 1u);
}

TEST_F(GroupPaintTest, AdjacentCellsOfOneKindMergeIntoOneFill) {
  const struct {
    int kinds[3];
    int fills;
  } rows[] = {{{1, 1, 1}, 1}, {{1, 0, 1}, 2}, {{2, 1, 2}, 3}, {{0, 0, 0}, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.kinds[0] << r.kinds[1] << r.kinds[2]);
    auto g = Cells(10, 20, 200, 100);
    RecordingDevCon dc;
    for (int c = 0; c < 3; ++c) g->PaintCells(c, 0, 1, 1, 0, 0, r.kinds[c], &dc, 0, 0, 199, 99);
    g->FlushCells(1, &dc, 0, 0, 199, 99);
    EXPECT_EQ(static_cast<int>(dc.fills.size()), r.fills);
    if (r.fills == 1) {
      EXPECT_EQ(dc.fills[0].w, 30);
      EXPECT_EQ(dc.fills[0].brush, u"75,75,75");  // kind 1: the fill colour
    }
  }
  // Through the page: three blanks and the line break after them are one fill in the
  // background colour; the blank of the next row is another.
  auto pag = GLaidOut(u"<pag><sp/><sp/><sp/><br/><sp/></pag>", 200, 100);
  RecordingDevCon dc;
  pag->Paint(0, 0, &dc, 0, 0, 199, 99);
  EXPECT_EQ(Count(dc, 0, 40, 20), 1);
  EXPECT_EQ(Count(dc, 0, 10, 20), 1);
}

TEST_F(GroupPaintTest, RowsToTheEndFillFromTheirColumnAcrossTheContent) {
  auto g = Cells(10, 20, 200, 100);
  RecordingDevCon dc;
  g->PaintCells(3, 1, -1, 1, 1, 0, 2, &dc, 0, 0, 199, 99);
  g->FlushCells(0, &dc, 0, 0, 199, 99);
  ASSERT_EQ(dc.fills.size(), 1u);
  EXPECT_EQ(dc.fills[0].x, 30);
  EXPECT_EQ(dc.fills[0].y, 20);
  EXPECT_EQ(dc.fills[0].w, 200);  // the clip cuts it
  EXPECT_EQ(g->Corners.size(), 17u);  // columns 3-19 start inside the content
  EXPECT_EQ(g->Corners.front(), Grupo::Point(30, 20));
  // Grid points are the background darkened by 128, drawn as pixels.
  int r, gr, b;
  g->GridClr->GetRgb(&r, &gr, &b);
  EXPECT_EQ(dc.Pixel(30, 20), (r << 16) | (gr << 8) | b);
}

TEST_F(GroupPaintTest, GridWalkStopsAtTheThousandthColumn) {
  auto g = Cells(1, 10, 1200, 10);
  RecordingDevCon dc;
  g->PaintCells(0, 0, -1, 1, 1, 1, 0, &dc, 0, 0, 1199, 9);
  ASSERT_EQ(g->Corners.size(), 1000u);
  EXPECT_EQ(g->Corners.back().first, 999);
  ASSERT_EQ(g->RowEnds.size(), 1u);
  EXPECT_EQ(g->RowEnds[0], Grupo::Point(999, 0));  // the right edge of the last column walked
}

TEST_F(GroupPaintTest, DesignMarksFollowTheDesignFlag) {
  auto pag = GLaidOut(u"<pag><grp dim='-1,2,10,10'><sp n='2'/><br/></grp></pag>", 100, 100);
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
  RecordingDevCon run;
  pag->Paint(0, 0, &run, 0, 0, 99, 99);
  EXPECT_TRUE(run.pixels.empty());
  RecordingDevCon design;
  pag->Paint(0, 1, &design, 0, 0, 99, 99);
  EXPECT_FALSE(design.pixels.empty());
  EXPECT_FALSE(g->Corners.empty());
  wnd.SetGridOff(1);  // the window's grid switch: fills stay, marks go
  RecordingDevCon off;
  pag->Paint(0, 1, &off, 0, 0, 99, 99);
  EXPECT_TRUE(off.pixels.empty());
  EXPECT_TRUE(g->Corners.empty());
  EXPECT_TRUE(g->RowEnds.empty());
  EXPECT_FALSE(off.fills.empty());
  wnd.SetGridOff(0);
  g->PlainEdt = 1;  // the inner group of a control draws no grid
  g->Corners.clear();
  RecordingDevCon plain;
  g->Paint(0, 1, &plain, 0, 0, 99, 99);
  EXPECT_TRUE(g->Corners.empty());
}

TEST_F(GroupPaintTest, InverseSwapsTheContentAndCellColours) {
  auto pag = GLaidOut(u"<pag clr='1,1,1' bclr='2,2,2'><sp/></pag>", 100, 100);
  RecordingDevCon dc;
  pag->Paint(1, 0, &dc, 0, 0, 99, 99);
  ASSERT_GE(dc.fills.size(), 2u);
  EXPECT_EQ(dc.fills[0].brush, u"1,1,1");  // the content in the text colour
  EXPECT_EQ(Count(dc, 0, 10, 20), 1);
  for (const auto& f : dc.fills) {
    if (f.x == 0 && f.w == 10 && f.h == 20) {
      EXPECT_EQ(f.brush, u"2,2,2");  // the inverse blank
    }
  }
}

TEST_F(GroupPaintTest, RulersDrawUnitsOfTheParentsScale) {
  const struct {
    const char16_t* scale;
    bool units;
  } rows[] = {{u"40", true}, {u"-40", false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.scale));
    auto pag = GPage(u"<pag><grp dim='-1,10,10,20'><sp n='30'/></grp></pag>");
    pag->SetAtt(u"scale", r.scale);
    pag->W = 400;
    pag->H = 200;
    pag->Layout(nullptr);
    auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
    ASSERT_EQ(g->Frame, 22);
    RecordingDevCon dc;
    g->Paint(0, 0, &dc, 0, 0, 399, 199);
    EXPECT_EQ(g->RulerScale[0], r.units ? 40 : -40);
    EXPECT_FALSE(dc.fills.empty());  // the bands
    if (!r.units) {
      EXPECT_TRUE(dc.texts.empty());
      EXPECT_TRUE(dc.lines.empty());
      continue;
    }
    // Unit u starts at 22 + 40u; its label u + 1 is centred on its middle.
    ASSERT_GE(dc.texts.size(), 9u);
    EXPECT_EQ(dc.texts[0].text, u"1");
    EXPECT_EQ(dc.texts[0].x, 22 + 20 - 4);
    EXPECT_EQ(dc.texts[0].y, 11 - 8);
    EXPECT_EQ(dc.texts[1].text, u"2");
    EXPECT_EQ(dc.texts[1].x, 62 + 20 - 4);
    bool tick = false;
    for (const auto& l : dc.lines) tick = tick || (!l.horizontal && l.x == 62 && l.y == 8 && l.length == 7);
    EXPECT_TRUE(tick);
  }
}

TEST_F(GroupPaintTest, DefaultFontAndFontParts) {
  Grupo loose(nullptr, &wnd, nullptr, 10, 10);
  const zchar* face = nullptr;
  int size = 0, bold = 9, italic = 9, underline = 9;
  loose.GetDefFnt(&face, &size, &bold, &italic, &underline);
  EXPECT_EQ(U16(face), u"Arial");
  EXPECT_EQ(size, 16);
  EXPECT_EQ(bold + italic + underline, 0);

  const struct {
    const char16_t* fnt;
    int part, value;
    const char16_t* face;
    const char16_t* result;
  } rows[] = {
      {u"Arial,12", 3, 1, nullptr, u"Arial,12i"},
      {u"Arial,12", 4, 1, nullptr, u"Arial,12s"},
      {u"Arial,12b", 2, 0, nullptr, u"Arial,12"},
      {u"Arial,12", 1, 20, nullptr, u"Arial,20"},
      {u"Arial,12i", 0, 0, u"Times", u"Times,12i"},
      {u",12", 3, 1, nullptr, u"Courier,12i"},  // no face: the inherited one is copied in
      {u"Arial,12", 7, 1, nullptr, u"Arial,12"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.fnt) + " part " + std::to_string(r.part));
    auto pag = GPage(u"<pag><grp fnt='Courier,14b'><grp/></grp></pag>");
    auto* g = static_cast<Grupo*>(pag->GetChildAt(0)->GetChildAt(0));
    g->SetAtt(u"fnt", r.fnt);
    g->SetFntItem(r.part, r.value, r.face);
    EXPECT_EQ(U16(g->OwnAtt(u"fnt")), r.result);
  }
  auto pag = GPage(u"<pag><grp fnt='Courier,14b'><grp fnt='Times,3i'/></grp></pag>");
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0)->GetChildAt(0));
  g->GetDefFnt(&face, &size, &bold, &italic, &underline);
  EXPECT_EQ(U16(face), u"Times");
  EXPECT_EQ(size, 14);  // below 5 the inherited size stays
  EXPECT_EQ(italic, 1);
  EXPECT_EQ(bold, 0);   // the own text's flags always count
}

TEST_F(GroupPaintTest, FontPartOrdersOfTheTwoReaders) {
  // The element font reads (size, bold, underline, italic, j), the default font (face, size,
  // bold, italic, underline): an underlined font shows in the third and the fifth place.
  auto pag = GPage(u"<pag><grp fnt='Arial,12s'/></pag>");
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
  int p[5] = {9, 9, 9, 9, 9};
  g->GetFnt(&p[0], &p[1], &p[2], &p[3], &p[4]);
  EXPECT_EQ(p[2], 1);
  EXPECT_EQ(p[3], 0);
  const zchar* face = nullptr;
  int q[4] = {9, 9, 9, 9};
  g->GetDefFnt(&face, &q[0], &q[1], &q[2], &q[3]);
  EXPECT_EQ(q[0], 12);
  EXPECT_EQ(q[2], 0);
  EXPECT_EQ(q[3], 1);
}

TEST_F(GroupPaintTest, FramedNestedGroupOnAnImageSurface) {
  auto pag = GPage(u"<pag bclr='255,255,255'><grp dim='8,4,10,10' brdr='2,4' "
                   u"clrBrdr='0,0,255' bclr='200,0,0'><sp/></grp></pag>");
  Canvas cv(100, 60);
  pag->W = 100;
  pag->H = 60;
  pag->Layout(&cv.dc());
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
  ASSERT_EQ(g->MarginL, 2);
  pag->Paint(0, 0, &cv.dc(), 0, 0, 99, 59);
  const int blue = Rgb3(0, 0, 255), red = Rgb3(200, 0, 0);
  const struct {
    int x, y, colour;
    const char* note;
  } px[] = {{0, 0, blue, "frame corner"},   {1, 20, blue, "left frame"},
            {79, 39, blue, "far corner"},   {2, 2, red, "content"},
            {77, 37, red, "content end"},   {80, 10, kWhite, "page beside"},
            {40, 45, kWhite, "page below"}};
  for (const auto& p : px) {
    SCOPED_TRACE(p.note);
    EXPECT_EQ(cv.At(p.x, p.y), p.colour);
  }
}

// ---- Background picture -----------------------------------------------------------------

class GroupPictureTest : public GroupPaintTest {
protected:
  void SetUp() override {
    GroupPaintTest::SetUp();
    wnd.progDir = FromUtf8(dir.Path());
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(dir.Sys(name)).parent_path());
    dir.Write(name, bytes);
  }
  TempDir dir;
};

TEST_F(GroupPictureTest, PictureIsRequestedStoredAndReloadedButNeverDrawn) {
  const struct {
    const char16_t* img;
    const char16_t* stored;
    const char* file;  // where the delivered bytes go
  } rows[] = {{u"pic.png", u"pic.png", "temp/pic.png"}, {u"_logo.png", u"logo.png", "img/logo.png"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.img));
    wnd.fileReads.clear();
    win.decoded.clear();
    auto pag = GPage(u"<pag><grp dim='5,2,10,10'/></pag>");
    auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
    g->SetAtt(u"img", r.img);
    g->ApplyAtts();
    ASSERT_EQ(wnd.fileReads.size(), 1u);  // nothing local: asked from the server
    EXPECT_EQ(wnd.fileReads[0].name, r.stored);
    EXPECT_EQ(wnd.fileReads[0].crc, 0u);
    EXPECT_EQ(wnd.fileReads[0].wait, 0);
    EXPECT_EQ(g->Img, nullptr);

    EXPECT_EQ(pag->SetImgData(r.stored, 3, "PNG"), 1);  // the page offers it to its children
    EXPECT_EQ(dir.Read(r.file), "PNG");
    ASSERT_EQ(win.decoded.size(), 1u);
    EXPECT_EQ(win.decoded[0], 3u);
    EXPECT_NE(g->Img, nullptr);

    pag->W = 100;
    pag->H = 100;
    pag->Layout(nullptr);
    RecordingDevCon dc;
    pag->Paint(0, 0, &dc, 0, 0, 99, 99);
    g->PaintBkgnd(0, 0, 10, 10, 0, &dc, 0, 0, 99, 99);
    EXPECT_EQ(dc.imgDraws, 0);  // groups paint colours only
  }
}

TEST_F(GroupPictureTest, LocalCopiesAndFilesNobodyWaitsFor) {
  Put("temp/pic.png", "OLD");
  auto pag = GPage(u"<pag><grp img='pic.png'/><grp img='_frame.png'/></pag>");
  Put("img/frame.png", "FRAME");
  auto* page = static_cast<Grupo*>(pag->GetChildAt(0));
  auto* frame = static_cast<Grupo*>(pag->GetChildAt(1));
  page->ApplyAtts();
  frame->ApplyAtts();
  // A page picture is checked with the server by its CRC; a local frame picture is not.
  ASSERT_EQ(wnd.fileReads.size(), 1u);
  EXPECT_EQ(wnd.fileReads[0].crc, api.tbl.CrcCalc("OLD", 3));
  EXPECT_NE(page->Img, nullptr);
  EXPECT_NE(frame->Img, nullptr);
  EXPECT_EQ(pag->SetImgData(u"other.png", 1, "X"), 0);
  EXPECT_FALSE(dir.Exists("temp/other.png"));
  // A reload with the stored name no longer counts as a frame picture.
  frame->LoadBkImg(frame->ImgName);
  EXPECT_EQ(frame->FramePic, 0);
}

int FailSave(const zchar*, const void*, size_t) { return 0; }

TEST_F(GroupPictureTest, FailedStoreIsReportedAndKeepsTheOldFile) {
  Put("temp/pic.png", "OLD");
  auto pag = GPage(u"<pag><grp img='pic.png'/></pag>");
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
  g->ApplyAtts();
  api.tbl.BinSave = FailSave;
  EXPECT_EQ(pag->SetImgData(u"pic.png", 3, "NEW"), 0);
  EXPECT_EQ(dir.Read("temp/pic.png"), "OLD");
}

}  // namespace
