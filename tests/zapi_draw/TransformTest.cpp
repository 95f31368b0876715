// The printer page: margins inside the printable area and the logical-to-device transform.
#include <gtest/gtest.h>

#include "Canvas.h"

namespace {

// A small fixed printer: 4 device pixels per millimetre, a printable area of 100 x 120 mm
// on paper of 110 x 130 mm (10 mm unprintable on each axis).
PrnMetrics Printer() {
  PrnMetrics m;
  m.horzRes = 400;
  m.vertRes = 480;
  m.horzSize = 100;
  m.vertSize = 120;
  m.dpiX = m.dpiY = 102;
  m.physWidth = 440;
  m.physHeight = 520;
  // Paper sizes are in tenths of a millimetre while horzSize and vertSize are in whole ones, so
  // the border is 1100 / 10 - 100 = 10 mm.
  m.paperWidth = 1100;
  m.paperLength = 1300;
  return m;
}

// The expected values follow from a border of paper / 10 - size, not below 0. The left side takes
// the smaller of its margin and half the border, the right side the rest; what exceeds the right
// margin goes back to the left. For margins 30 and 2 the split 5 + 5 becomes 8 + 2, which leaves
// 30 - 8 = 22 and 2 - 2 = 0 inside.
TEST(PageMargins, UnprintableBorderSplitsBetweenTheSides) {
  struct Case {
    int paper, size, lo, hi;
    int inLo, inHi;
    const char* note;
  } cases[] = {
      {1100, 100, 0, 0, -10, 0, "zero margins: the left one reaches back over the border"},
      {1100, 100, 10, 10, 5, 5, "both past half the border"},
      {1110, 100, 10, 10, 5, 4, "an odd millimetre goes to the right"},
      {1100, 100, 3, 20, 0, 13, "left below half: the left border is the margin itself"},
      {1100, 100, 30, 2, 22, 0, "right border limited to the right margin"},
      {1000, 100, 7, 8, 7, 8, "no unprintable width"},
      {905, 100, 7, 8, 7, 8, "paper smaller than the printable area"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    PrnMetrics m = Printer();
    m.paperWidth = c.paper;
    m.horzSize = c.size;
    Canvas cv(m);
    cv.dc().SetMargins(c.lo, c.hi, 0, 0, 10, 10);
    int l, r, t, b;
    cv.dc().GetInnerMargins(&l, &r, &t, &b);
    EXPECT_EQ(l, c.inLo);
    EXPECT_EQ(r, c.inHi);
  }
}

TEST(PageTransform, PositionsLengthsAndPageLimits) {
  Canvas cv(Printer());
  DeCon2& dc = cv.dc();
  EXPECT_EQ(dc.IsPrn(), 1);
  EXPECT_FALSE(dc.TransformOn()) << "off until the margins are set";
  EXPECT_EQ(dc.TX(7), 7);
  dc.SetMargins(10, 10, 10, 10, 10, 10);  // 1 logical unit per mm, 5 mm inside on each side
  ASSERT_TRUE(dc.TransformOn());
  // A position includes the 5 mm inner margin, a length does not: at 4 pixels per unit, v = 25
  // gives (25 + 5) * 4 = 120 as a position and 25 * 4 = 100 as a length.
  struct Case {
    int v, x, y, lx, ly;
  } cases[] = {{0, 20, 20, 0, 0}, {1, 24, 24, 4, 4}, {25, 120, 120, 100, 100}, {-5, 0, 0, -20, -20},
               {-6, -4, -4, -24, -24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(dc.TX(c.v), c.x);
    EXPECT_EQ(dc.TY(c.v), c.y);
    EXPECT_EQ(dc.LX(c.v), c.lx);
    EXPECT_EQ(dc.LY(c.v), c.ly);
  }
  // The inner margin comes off the far side as well: 400 - 5 * 4 = 380 and 480 - 5 * 4 = 460.
  EXPECT_EQ(dc.PageRight(), 380);
  EXPECT_EQ(dc.PageBottom(), 460);
  // BackX undoes a length, not a position: 37 / 4 = 9.25 gives 9, with no margin subtracted.
  EXPECT_EQ(dc.BackX(37), 9);
  int w = 0, h = 0;
  dc.SetMargins(5, 5, 5, 5, 10, 10);  // margins equal to the borders: nothing inside
  EXPECT_EQ(dc.GetPagDim(&w, &h), 120);
  EXPECT_EQ(w, 100);
}

TEST(PageTransform, DrawingGoesThroughTheTransform) {
  Canvas cv(Printer());
  DeCon2& dc = cv.dc();
  dc.SelBrush(dc.GetBrushRgb(0, 0, 0));
  dc.FillRect(10, 10, 2, 2, 0, 0, 400, 480);  // device units before the margins
  EXPECT_EQ(cv.At(10, 10), kBlack);
  EXPECT_EQ(cv.At(11, 11), kBlack);
  EXPECT_EQ(cv.At(12, 12), kWhite);

  dc.SetMargins(10, 10, 10, 10, 10, 10);
  dc.SelBrush(dc.GetBrushRgb(255, 0, 0));
  dc.FillRect(0, 0, 2, 1, 0, 0, 1000, 1000);  // device 20..27 x 20..23
  // Canvas pixels hold red in the low byte, so RGB 255, 0, 0 reads back as 0x0000FF.
  EXPECT_EQ(cv.At(20, 20), 0x0000FF);
  EXPECT_EQ(cv.At(27, 23), 0x0000FF);
  EXPECT_EQ(cv.At(28, 20), kWhite);
  EXPECT_EQ(cv.At(20, 24), kWhite);
  // The fill starts at (80 + 5) * 4 = 340 and would run 120 pixels, to 460, without the page
  // limit.
  dc.FillRect(80, 0, 30, 1, 0, 0, 1000, 1000);  // cut at the page's right limit, 380
  EXPECT_EQ(cv.At(379, 20), 0x0000FF);
  EXPECT_EQ(cv.At(381, 20), kWhite);

  dc.DrawPixelRgb(96, 0, 0, 0, 255, 0, 0, 1000, 1000);  // x = 404 lies beyond the page
  EXPECT_EQ(cv.At(399, 20), kWhite);

  // Pens are scaled like lengths: a 1-unit pen is 4 pixels wide here.
  dc.SelPen(dc.GetPenRgb(1, 0, 0, 0));
  // y = 50 lands on row (50 + 5) * 4 = 220 and x runs from 20 to 60, so column 40 is well clear of
  // both line ends.
  dc.MoveTo(0, 50);
  dc.LineTo(10, 50);
  EXPECT_EQ(cv.At(40, 220), kBlack);
  EXPECT_EQ(cv.At(40, 221), kBlack);
  EXPECT_EQ(cv.At(40, 224), kWhite);
}

TEST(PageTransform, ThinFillsStayOnePixelHigh) {
  Canvas cv(Printer());
  DeCon2& dc = cv.dc();
  dc.SetMargins(10, 10, 10, 10, 100, 100);  // 10 logical units per mm: 0.4 pixels a unit
  dc.SelBrush(dc.GetBrushRgb(0, 0, 0));
  // One unit of height scales to 0.4 pixels and would round away to nothing; a fill keeps at least
  // one row. The margins stay in millimetres, so the first row is still 20.
  dc.FillRect(0, 0, 100, 1, 0, 0, 1000, 1000);
  EXPECT_EQ(cv.At(25, 20), kBlack);
  EXPECT_EQ(cv.At(25, 21), kWhite);
}

TEST(PageTransform, FontsAndMeasuresOnThePage) {
  Canvas cv(Printer());
  DeCon2& dc = cv.dc();
  dc.SetMargins(10, 10, 10, 10, 10, 10);
  // 93 % of the length transform: 480 * (10 * 93) / 10 / 120 / 10 = 37.2 device pixels.
  dc.SelFnt(dc.GetFnt(u"Arial", 10, 0, 0, 0, 0));
  int avg, line, desc, il, el;
  dc.GetFntMetrics(&avg, &line, &desc, &il, &el);
  EXPECT_EQ(dc.TextHeight(), 37);
  EXPECT_EQ(line, dc.BackY(37 + el)) << "line height back in logical units";
  int w = 0, h = 0, dw = 0, dh = 0;
  dc.GetTxtDim(&w, &h, u"Hello", -1);
  dc.GetTxtDimDev(&dw, &dh, u"Hello", -1);
  EXPECT_EQ(h, dc.BackY(37));
  EXPECT_EQ(w, dc.BackX(dw));
  EXPECT_GT(dw, w);
  dc.DrawTxt(u"Hello", 10, 10, 0, 0, 90, 110, -1, 0);
  EXPECT_EQ(dc.RightX(), dc.TX(10) + dw) << "right-most x in device units";
}

TEST(PageTransform, ZeroMetricClearsThePrinterFlag) {
  PrnMetrics m = Printer();
  // The vertical size is a divisor of the scale, so a zero must keep the transform off even after
  // SetMargins.
  m.vertSize = 0;
  Canvas cv(m);
  EXPECT_EQ(cv.dc().IsPrn(), 0);
  cv.dc().SetMargins(10, 10, 10, 10, 10, 10);
  EXPECT_FALSE(cv.dc().TransformOn());
  DeCon2 none(nullptr, Printer(), 12, nullptr);
  EXPECT_EQ(none.IsPrn(), 1) << "a context without a device stays a printer";
  EXPECT_FALSE(none.TransformOn());
  EXPECT_EQ(none.GetPagTo(), 12);
  EXPECT_EQ(none.GetHdc(), nullptr);
  // Without a device the drawing calls have to return quietly; getting past them is the check.
  none.FillRect(0, 0, 5, 5, 0, 0, 9, 9);
  none.DrawTxt(u"x", 0, 0, 0, 0, 9, 9, -1, 0);
  EXPECT_EQ(none.StartDoc(u"job"), 0);
}

TEST(PageTransform, BorderOfOneUnitNeverVanishes) {
  Canvas cv(Printer());
  DeCon2& dc = cv.dc();
  dc.SetMargins(10, 10, 10, 10, 1000, 1000);  // 100 units per mm: a unit is 0.04 pixels
  int l = -1, t = -1, r = -1, b = -1;
  dc.DrawCtl(4, 0, 0, 1000, 1000, 1, u"255,255,255", u"0,0,0", u"200,200,200", u"0,0,0", 0,
             nullptr, nullptr, 0, 0, &l, &t, &r, &b, 1, 0, 0, 5000, 5000);
  EXPECT_EQ(l, 1);
  // The border starts at 5 mm * 4 = 20, and the control's 1000 units cover 40 pixels, so row 30 is
  // on its side, away from the corners.
  EXPECT_EQ(cv.At(20, 30), kBlack) << "the left border column";
  EXPECT_EQ(cv.At(21, 30), kWhite);
}

}  // namespace
