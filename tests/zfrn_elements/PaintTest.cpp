// Frames, control frames, dotted rectangles, the standard control box and CSS style texts.
#include "ElmFixture.h"
#include "zfrn/elements/Paint3d.h"

namespace {

class PaintTest : public ElmTest {};

int Rgb(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

TEST_F(PaintTest, FrameLinesAndTheirLengths) {
  RecordingDevCon dc;
  Paint3dFrame(0, 0, 10, 6, 0, 0, 0, 0, dc.GetPenRgb(1, 255, 0, 0), dc.GetPenRgb(1, 0, 0, 255),
               &dc, 0, 0, 99, 99);
  ASSERT_EQ(dc.lines.size(), 4u);
  const struct {
    int x, y, length;
    bool horizontal;
    int rgb;
  } want[] = {{0, 0, 5, false, 0xFF0000}, {1, 0, 8, true, 0xFF0000},
              {9, 0, 6, false, 0x0000FF}, {0, 5, 9, true, 0x0000FF}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& l = dc.lines[static_cast<size_t>(i)];
    EXPECT_EQ(l.x, want[i].x);
    EXPECT_EQ(l.y, want[i].y);
    EXPECT_EQ(l.length, want[i].length);
    EXPECT_EQ(l.horizontal, want[i].horizontal);
    EXPECT_EQ(Rgb(l.r, l.g, l.b), want[i].rgb);
  }
  dc.Clear();
  Paint3dFrameTxt(2, 2, 10, 6, 1, u"1,2,3", u"4,5,6", &dc, 0, 0, 99, 99);
  ASSERT_EQ(dc.lines.size(), 4u);
  EXPECT_EQ(dc.lines[0].x, 3);
  EXPECT_EQ(dc.lines[0].length, 3);
  EXPECT_EQ(Rgb(dc.lines[2].r, dc.lines[2].g, dc.lines[2].b), Rgb(4, 5, 6));
}

TEST_F(PaintTest, ControlFrameShadesOfTheFace) {
  // Face 150,120,90: M 100,80,60; D 50,40,30; Q 37,37,37; L 234,228,222.
  const struct {
    const char* note;
    int kind, style;
    int rings;              // lines / 4
    int firstTopLeft;       // colour of ring 0's first line, -1 when nothing is drawn
    int firstBottomRight;
  } rows[] = {
      {"sunken 3", 0, 3, 3, Rgb(100, 80, 60), Rgb(37, 37, 37)},
      {"sunken", 0, 1, 2, Rgb(100, 80, 60), Rgb(50, 40, 30)},
      {"raised", 1, 1, 2, Rgb(100, 80, 60), Rgb(234, 228, 222)},
      {"fixed", -3, 4, 2, Rgb(215, 210, 210), Rgb(64, 64, 64)},
      {"flat other style", 2, 1, 0, -1, -1},
      {"unknown kind", 7, 3, 0, -1, -1},
      {"button other style", -1, 0, 0, -1, -1},
      {"button pressed", -2, 2, 2, Rgb(234, 228, 222), Rgb(50, 40, 30)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    RecordingDevCon dc;
    PaintCtlFrame(0, 0, 40, 20, 2, r.style, r.kind, u"150,120,90", u"0,0,0", &dc, 0, 0, 99, 99);
    EXPECT_EQ(dc.lines.size(), static_cast<size_t>(4 * r.rings));
    if (r.firstTopLeft < 0) continue;
    EXPECT_EQ(Rgb(dc.lines[0].r, dc.lines[0].g, dc.lines[0].b), r.firstTopLeft);
    EXPECT_EQ(Rgb(dc.lines[2].r, dc.lines[2].g, dc.lines[2].b), r.firstBottomRight);
  }
}

TEST_F(PaintTest, ButtonFrameUsesTheShadeWhenBorderAndFaceAgree) {
  for (const char16_t* border : {u"150,120,90", u"0,0,0"}) {
    SCOPED_TRACE(ToUtf8(border));
    RecordingDevCon dc;
    PaintCtlFrame(0, 0, 40, 20, 2, 2, -1, u"150,120,90", border, &dc, 0, 0, 99, 99);
    ASSERT_EQ(dc.lines.size(), 8u);
    const bool same = border[0] == u'1';
    EXPECT_EQ(Rgb(dc.lines[0].r, dc.lines[0].g, dc.lines[0].b),
              same ? Rgb(100, 80, 60) : Rgb(150, 120, 90));
  }
}

TEST_F(PaintTest, DottedRectangleAlternatesWithBlack) {
  RecordingDevCon dc;
  PaintDotRect(0, 0, 20, 16, 255, 0, 0, &dc, 0, 0, 99, 99);
  const int red = 0xFF0000, black = 0;
  // Top side from x 4, starting with the colour.
  EXPECT_EQ(dc.Pixel(4, 4), red);
  EXPECT_EQ(dc.Pixel(5, 4), black);
  EXPECT_EQ(dc.Pixel(13, 11), black);
  EXPECT_EQ(dc.Pixel(14, 11), red);
  // Left side at an even x: the colour on even rows; right side at an odd x: on odd rows.
  EXPECT_EQ(dc.Pixel(4, 6), red);
  EXPECT_EQ(dc.Pixel(4, 7), black);
  EXPECT_EQ(dc.Pixel(15, 7), red);
  EXPECT_EQ(dc.Pixel(15, 6), black);
  EXPECT_EQ(dc.Pixel(15, 4), black);
  EXPECT_EQ(dc.Pixel(15, 11), -1);  // neither the bottom side nor the right one reach the corner
  dc.Clear();
  PaintDotRect(0, 0, 20, 16, 255, 0, 0, &dc, 0, 0, 5, 99);
  EXPECT_EQ(dc.Pixel(6, 4), -1);  // clipped
}

TEST(FmtCssStyleTest, Declarations) {
  const struct {
    const char16_t *clr, *bclr, *face;
    int size, bold, italic;
    const char16_t* css;
    int result;
  } rows[] = {
      {nullptr, nullptr, u"Arial", 16, 0, 0, u"font-family:Arial; font-size:13px; ", 1},
      {nullptr, nullptr, nullptr, 2, 0, 0, u"", 0},
      {u"#FF0000", nullptr, nullptr, 0, 1, 1,
       u"font-weight:bold; font-style:italic; color:#FF0000; ", 1},
      {u"75,75,75", u"246,246,246", nullptr, 0, 0, 0,
       u"color:rgb(75,75,75); background-color:rgb(246,246,246); ", 1},
      {nullptr, u"#102030", nullptr, 3, 0, 0, u"font-size:2px; background-color:#102030; ", 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.css));
    zchar buf[200];
    EXPECT_EQ(FmtCssStyle(r.clr, r.bclr, r.face, r.size, r.bold, r.italic, buf, 200), r.result);
    EXPECT_EQ(U16(buf), r.css);
  }
  zchar small[8];
  EXPECT_EQ(FmtCssStyle(u"1,2,3", nullptr, nullptr, 0, 0, 0, small, 8), 1);
  EXPECT_EQ(U16(small), u"color:r");  // cut to the buffer
}

TEST_F(PaintTest, StandardBoxCentresItsCaptionAndFramesABorderlessBox) {
  auto pag = LaidOut(u"<pag bclr='200,200,200'><grp id='ok' dim='8,1,0,0'/></pag>", 200, 100);
  auto* g = static_cast<TestGrp*>(pag->GetChildAt(0));
  g->W = 80;
  RecordingDevCon dc;
  g->PaintStdBox(0, 0, 4, u"0,0,0", u"200,200,200", &dc, 0, 0, 199, 99);
  ASSERT_EQ(dc.texts.size(), 1u);
  EXPECT_EQ(dc.texts[0].text, u"ok");
  EXPECT_EQ(dc.texts[0].x, (80 - 16 + 1) / 2);
  EXPECT_EQ(dc.texts[0].y, 4 + 0);  // the extra height goes above the band here
  EXPECT_EQ(dc.texts[0].fg, u"0,0,0");
  EXPECT_EQ(dc.texts[0].bg, u"180,180,180");  // a face equal to the background is darkened
  ASSERT_EQ(dc.frames.size(), 1u);
  EXPECT_EQ(dc.frames[0].h, 16 + 4);
  EXPECT_EQ(dc.frames[0].topLeft, u"0,0,0");
  int gaps = 0, extra = 0;
  for (const auto& f : dc.fills) {
    if (f.brush == u"180,180,180") ++gaps;
    if (f.brush == u"200,200,200") ++extra;
  }
  EXPECT_EQ(gaps, 2);   // left and right of the caption (its text is as high as the band)
  EXPECT_EQ(extra, 1);  // the extra height above the band
  dc.Clear();
  g->SetAtt(u"brdr", u"2");
  g->PaintStdBox(0, 1, 0, u"0,0,0", u"10,10,10", &dc, 0, 0, 199, 99);
  EXPECT_TRUE(dc.frames.empty());
  EXPECT_TRUE(dc.fills.empty());  // no gap fill asked, no extra height
  EXPECT_EQ(dc.texts[0].bg, u"10,10,10");
}

}  // namespace
