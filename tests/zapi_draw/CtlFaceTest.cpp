// Control faces: the insets of every kind, bevel shades, titled kinds and rounded boxes.
#include <gtest/gtest.h>

#include "Canvas.h"
#include "zapi/draw/RoundBox.h"

namespace {

// Draws single control faces and rounded boxes on small canvases, then checks the insets reported
// back and chosen pixels. Ctl runs DrawCtl with the arguments that rarely vary filled in and
// returns the insets, which start at -7 so that a kind that writes none can be told from one that
// writes zeros. Expected colours are percentages of the face, border or outside colour, truncated
// to whole numbers. The RoundBox tests call the box drawing and its circle coverage directly.
struct Insets {
  int l = -7, t = -7, r = -7, b = -7;
  bool operator==(const Insets& o) const { return l == o.l && t == o.t && r == o.r && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Insets& i) {
  return os << i.l << "," << i.t << "," << i.r << "," << i.b;
}

// Equal to the starting values of Insets, so comparing with it proves that DrawCtl wrote to none
// of the four addresses.
constexpr Insets kUntouched{};

// The clip is the whole canvas; its right and bottom are inclusive, hence width - 1 and height -
// 1. With draw = 0 the insets are still computed but nothing is painted. The text colour is fixed
// to black, and a null borderC leaves the border shades to be derived from other colours.
Insets Ctl(Canvas& cv, int kind, int x, int y, int w, int h, int border, const zchar* outside,
           const zchar* borderC, const zchar* face, const zchar* title = nullptr, int radius = 0,
           int draw = 1, int fontSize = 14) {
  Insets in;
  cv.dc().DrawCtl(kind, x, y, w, h, border, outside, borderC, face, u"0,0,0", radius, title,
                  u"Arial", fontSize, 0, &in.l, &in.t, &in.r, &in.b, draw, 0, 0,
                  cv.width() - 1, cv.height() - 1);
  return in;
}

// With a title of height 14 the top inset is the larger of 14 and the border: border 2 gives 14,
// border 20 gives 20. Kind 5 without a border gives 14 + 6 = 20. The rounded kinds use 14 / 2 = 7
// on the other sides unless the border is deeper, and without a title 3/4 of the radius: 8 gives
// 6.
TEST(DrawCtl, InsetsOfEveryKind) {
  struct Case {
    int kind, border, width;
    const zchar* title;
    int radius;
    Insets want;
    const char* note;
  } cases[] = {
      {0, 2, 21, nullptr, 0, {2, 2, 2, 2}, "button, odd width"},
      {0, 2, 20, nullptr, 0, {2, 2, 3, 2}, "button, even width gives up a column"},
      {20, 3, 20, nullptr, 0, {3, 3, 4, 3}, "default button"},
      {24, 1, 21, nullptr, 0, {1, 1, 1, 1}, "pressed button"},
      {0, 0, 20, nullptr, 0, {0, 0, 0, 0}, "no border, no column given up"},
      {1, 2, 20, nullptr, 0, {2, 2, 2, 2}, "raised bevel keeps even widths"},
      {11, 2, 20, nullptr, 0, {2, 2, 3, 2}, "raised, even width"},
      {12, 3, 21, nullptr, 0, {3, 3, 3, 3}, "raised, odd width"},
      {2, 4, 20, nullptr, 0, {4, 4, 4, 4}, "two-tone"},
      {3, 1, 20, nullptr, 0, {1, 1, 1, 1}, "two-tone inverse"},
      {4, 2, 20, nullptr, 0, {2, 2, 2, 2}, "plain border"},
      {5, 3, 20, u"", 0, {3, 3, 3, 3}, "an empty title is no title"},
      {6, 2, 30, nullptr, 8, {6, 6, 6, 6}, "rounded frame: 3/4 of the radius"},
      {7, 9, 30, nullptr, 8, {9, 9, 9, 9}, "rounded frame: at least the border"},
      {4, 2, 80, u"Totals", 0, {2, 14, 2, 2}, "group box: the title's height on top"},
      {4, 20, 80, u"Totals", 0, {20, 20, 20, 20}, "group box: a border higher than the title"},
      {5, 0, 80, u"Totals", 0, {0, 20, 0, 0}, "titled panel without border: title + 6"},
      {6, 2, 80, u"Totals", 0, {7, 14, 7, 7}, "rounded group box: depth from the title"},
      {7, 9, 80, u"Totals", 0, {9, 14, 9, 9}, "rounded panel: the border when deeper"},
      {8, 2, 20, nullptr, 0, kUntouched, "kind 8 has no face"},
      {13, 2, 20, nullptr, 0, kUntouched, "kind 13"},
      {18, 2, 20, nullptr, 0, kUntouched, "kind 18"},
      {19, 2, 20, nullptr, 0, kUntouched, "classic border writes no insets"},
      {25, 2, 20, nullptr, 0, kUntouched, "unknown kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Canvas cv(100, 60);
    EXPECT_EQ(Ctl(cv, c.kind, 2, 2, c.width, 40, c.border, u"200,200,200", nullptr,
                  u"230,230,230", c.title, c.radius),
              c.want);
  }
}

TEST(DrawCtl, KindsWithoutFaceOrWithoutDrawPaintNothing) {
  // All colours are black on white paper, so a single painted pixel would raise the count.
  for (int kind : {8, 9, 10, 13, 17}) {
    Canvas cv(40, 30);
    Ctl(cv, kind, 2, 2, 30, 20, 2, u"0,0,0", u"0,0,0", u"0,0,0");
    EXPECT_EQ(cv.Inked(), 0) << kind;
  }
  Canvas measure(40, 30);
  // Measuring follows the same width rule as drawing: the width 30 is even, so the right inset is
  // 3 + 1 = 4.
  EXPECT_EQ(Ctl(measure, 0, 2, 2, 30, 20, 3, u"0,0,0", nullptr, u"0,0,0", nullptr, 0, 0),
            (Insets{3, 3, 4, 3}));
  EXPECT_EQ(measure.Inked(), 0);
}

TEST(DrawCtl, RaisedEvenWidthPaintsTheLastColumnOutside) {
  Canvas cv(30, 20);
  // The control covers x 2 to 21. Its width 20 is even, so column 21 is filled with the outside
  // colour and the bevel's right edge moves in to column 20.
  Insets in = Ctl(cv, 11, 2, 2, 20, 10, 2, u"10,20,30", nullptr, u"100,100,100");
  EXPECT_EQ(in.r, 3);
  for (int y = 2; y < 12; ++y) EXPECT_EQ(cv.At(21, y), Rgb3(10, 20, 30)) << y;
  // D = 2: ring 0 is (Bs, E) with Bs = outside * 60 %, ring 1 (Cs, A) of the face.
  EXPECT_EQ(cv.At(2, 5), Rgb3(6, 12, 18));
  // Ring 1 takes 40 per cent of the face on the left, 100 giving 40, and 80 per cent on the right,
  // giving 80.
  EXPECT_EQ(cv.At(3, 5), Rgb3(40, 40, 40));
  EXPECT_EQ(cv.At(20, 5), kWhite) << "E: white, which moving towards white leaves";
  EXPECT_EQ(cv.At(19, 5), Rgb3(80, 80, 80));
}

TEST(DrawCtl, PlainBorderUsesAThirdOfTheFace) {
  Canvas cv(20, 20);
  // With no border colour given, the border is a third of each face component: 90,60,30 gives
  // 30,20,10. The empty title keeps the top edge unbroken, and the white inside shows that the
  // face is not filled here.
  Ctl(cv, 4, 2, 2, 10, 8, 2, u"255,255,255", nullptr, u"90,60,30", u"");
  EXPECT_EQ(cv.Art(1, 1, 12, 10, {{Rgb3(30, 20, 10), 'o'}}),
            "............\n"
            ".oooooooooo.\n"
            ".oooooooooo.\n"
            ".oo......oo.\n"
            ".oo......oo.\n"
            ".oo......oo.\n"
            ".oo......oo.\n"
            ".oooooooooo.\n"
            ".oooooooooo.\n"
            "............\n");
  Canvas given(20, 20);
  // A border colour that is given is used as it stands, without taking a third.
  Ctl(given, 5, 2, 2, 10, 8, 1, u"255,255,255", u"1,2,3", u"90,60,30");
  EXPECT_EQ(given.At(2, 2), Rgb3(1, 2, 3));
}

TEST(DrawCtl, ButtonBevelShades) {
  Canvas cv(20, 12);
  // The width 11 is odd, so no column is given up and the control ends at x = 11 and y = 8. The
  // light shade, 80 per cent of 200,100,50, lies on the left and top, the dark one on the right
  // and bottom.
  Ctl(cv, 0, 1, 1, 11, 8, 1, u"200,100,50", nullptr, u"120,120,120");
  // One band: (A, Cs) with A = outside * 80 %, Cs = outside * 40 %.
  EXPECT_EQ(cv.At(1, 4), Rgb3(160, 80, 40));
  EXPECT_EQ(cv.At(5, 1), Rgb3(160, 80, 40));
  EXPECT_EQ(cv.At(11, 4), Rgb3(80, 40, 20));
  EXPECT_EQ(cv.At(5, 8), Rgb3(80, 40, 20));
  EXPECT_EQ(cv.At(5, 4), kWhite) << "the face itself is the caller's";

  Canvas pressed(20, 12);
  // Pressing swaps the sides: the dark shade is now on the left and the lighter one on the right.
  // The border colour replaces the outside colour as the base of the dark shade, 100 * 40 % = 40.
  Ctl(pressed, 24, 1, 1, 11, 8, 1, u"200,100,50", u"100,100,100", u"120,120,120");
  EXPECT_EQ(pressed.At(1, 4), Rgb3(40, 40, 40)) << "with a border colour: Cs = border * 40 %";
  EXPECT_EQ(pressed.At(11, 4), Rgb3(90, 90, 90));
}

TEST(DrawCtl, FocusedButtonGetsADottedRectangle) {
  Canvas cv(30, 20);
  Ctl(cv, 21, 0, 0, 25, 16, 3, u"200,200,200", nullptr, u"220,220,220");
  // m = min(D - 1, 4) = 2: dots at odd offsets along the inset rectangle.
  EXPECT_EQ(cv.At(3, 2), Rgb3(50, 50, 50));
  EXPECT_NE(cv.At(4, 2), Rgb3(50, 50, 50));
  EXPECT_EQ(cv.At(2, 3), Rgb3(50, 50, 50));
}

TEST(DrawCtl, TwoToneRingsAndMitres) {
  Canvas cv(12, 10);
  Ctl(cv, 2, 0, 0, 12, 10, 2, u"0,0,0", nullptr, u"100,200,150");
  // The two tones are 66 and 33 per cent of the face 100,200,150. Blue at 33 per cent is 49.5 and
  // is cut to 49.
  int s66 = Rgb3(66, 132, 99), s33 = Rgb3(33, 66, 49);
  EXPECT_EQ(cv.At(0, 5), s66) << "ring 0, top-left";
  EXPECT_EQ(cv.At(11, 5), s33) << "ring 0, bottom-right";
  EXPECT_EQ(cv.At(1, 5), s33) << "ring 1, top-left";
  EXPECT_EQ(cv.At(10, 5), s66) << "ring 1, bottom-right";
  // The left edge of ring 0 has the lighter tone, yet its corner pixel has the darker one. The
  // corner of ring 1 is dark too, so the diagonal does not alternate between rings as the edges
  // do.
  EXPECT_EQ(cv.At(0, 0), s33) << "mitre";
  EXPECT_EQ(cv.At(1, 1), s33) << "mitre";
}

TEST(DrawCtl, ClassicBorderDrawsBothFrames) {
  Canvas cv(12, 10);
  // Kind 19 draws with fixed colours: every colour text is null and the border is 0, yet both
  // frames appear. The outer frame runs from (1, 1) to (10, 8), the inner one lies a pixel further
  // in.
  Ctl(cv, 19, 1, 1, 10, 8, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(cv.At(1, 4), Rgb3(212, 208, 200));
  EXPECT_EQ(cv.At(10, 4), Rgb3(64, 64, 64));
  EXPECT_EQ(cv.At(1, 8), Rgb3(64, 64, 64)) << "bottom-left belongs to the bottom edge";
  EXPECT_EQ(cv.At(2, 4), kWhite);
  EXPECT_EQ(cv.At(9, 4), Rgb3(128, 128, 128));
}

TEST(DrawCtl, GroupBoxInterruptsItsTopEdgeForTheTitle) {
  Canvas cv(160, 60);
  Insets in = Ctl(cv, 4, 5, 5, 140, 45, 2, u"255,255,255", u"0,0,255", u"230,230,230",
                  u"Totals", 0, 1, 14);
  ASSERT_EQ(in.t, 14);
  // Worked through: n = max(2 * 5 / 4, 14 - 2) = max(2, 12) = 12 and e = (14 - 2) / 2 = 6. The top
  // edge therefore runs through the middle of the title's height, at y = 5 + 6 = 11, and the title
  // starts at x = 5 + 2 + 12 + 14 = 33.
  int D = 2, th = 14, n = std::max(D * 5 / 4, th - D), e = (14 - D) / 2;
  int titleLeft = 5 + D + n + th;
  // Native colours hold blue in the high byte, so 0xFF0000 is the border text 0,0,255.
  EXPECT_EQ(cv.At(5, 5 + e), 0xFF0000) << "the top edge starts below y";
  EXPECT_EQ(cv.At(5, 5), kWhite) << "outside colour above it";
  EXPECT_EQ(cv.At(titleLeft - 1, 5 + e), Rgb3(230, 230, 230)) << "the gap's padding";
  EXPECT_EQ(cv.At(140, 5 + e), 0xFF0000) << "the edge resumes after the title";
  // Glyph shapes depend on the font, so one pixel that is neither face nor paper is enough,
  // blended edge pixels included.
  bool ink = false;
  for (int x = titleLeft; x < titleLeft + 30; ++x)
    for (int y = 5; y < 5 + th; ++y) ink |= cv.At(x, y) != Rgb3(230, 230, 230) && cv.At(x, y) != kWhite;
  EXPECT_TRUE(ink) << "the title is drawn";
}

TEST(RoundBox, CornersBlendAndStraightPartsFill) {
  // The paper is nearly black instead of white so that pixels painted in the white outside colour
  // differ from pixels never touched.
  Canvas cv(40, 40, Rgb3(1, 1, 1));
  // Radius 10, border 2, band depth 6: fill "0,0,255", border red, outside white.
  cv.dc().DrawRoundBox(5, 5, 30, 30, 6, 10, 2, u"255,255,255", u"255,0,0", u"0,0,255", 0, 0,
                       39, 39);
  EXPECT_EQ(cv.At(5, 5), kWhite) << "wholly outside the outer circle";
  // The box covers 5 to 34 and the corner's centre is at (15, 15). This pixel lies about 7 from
  // it, within the inner radius 10 - 2 = 8, and still within the band of depth 6.
  EXPECT_EQ(cv.At(9, 10), 0xFF0000) << "wholly inside the inner circle: the fill";
  EXPECT_EQ(cv.At(12, 12), Rgb3(1, 1, 1)) << "corner pixels deeper than the band: untouched";
  EXPECT_EQ(cv.At(20, 5), 0x0000FF) << "top border strip";
  EXPECT_EQ(cv.At(20, 7), 0xFF0000) << "fill band";
  EXPECT_EQ(cv.At(20, 10), 0xFF0000) << "band, depth 6";
  EXPECT_EQ(cv.At(20, 11), Rgb3(1, 1, 1)) << "deeper than the band: untouched";
  EXPECT_EQ(cv.At(4, 20), Rgb3(1, 1, 1)) << "outside the box: untouched";
  EXPECT_EQ(cv.At(34, 20), 0x0000FF) << "right border strip";
  // This pixel's middle lies about 9.9 from the corner's centre, so the outer circle of radius 10
  // cuts through it and neither colour can fill it alone.
  int c = cv.At(7, 8);
  EXPECT_NE(c, kWhite);
  EXPECT_NE(c, 0x0000FF) << "a pixel on the curve is a blend";
}

// Coverage is counted in ten-thousandths: 10000 is a pixel wholly inside, 0 one wholly outside.
// Those two must be exact, or plain areas would show a tint. Partly covered pixels may be off by
// up to 1100.
TEST(RoundBox, CoverageOfACircle) {
  struct Case {
    int r, a, b, want;
    const char* note;
  } cases[] = {
      {1000, 0, 0, 10000, "at the centre"},
      {1000, 500, 500, 10000, "well inside"},
      {1000, 1000, 0, 0, "right of the circle"},
      {1000, 800, 800, 0, "beyond the curve diagonally"},
      {1000, 900, 0, 9000, "crosses top and bottom edges"},
      {1000, 0, 950, 5000, "crosses left and right edges near the top"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    int got = CircleCoverage(c.r, c.a, c.b);
    if (c.want == 0 || c.want == 10000) EXPECT_EQ(got, c.want);
    else EXPECT_NEAR(got, c.want, 1100);
  }
  // Moving right in a fixed row leads away from the centre, so coverage may stay level or fall but
  // never rise. The steps run past the radius, to 1200, to include pixels wholly outside.
  for (int a = 0; a < 1200; a += 100)
    EXPECT_GE(CircleCoverage(1000, a, 300), CircleCoverage(1000, a + 100, 300)) << a;
}

}  // namespace
