// Pixel rules of the drawing context's lines, dots, rectangles, frames and sectors.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Canvas.h"
#include "zapi/draw/color2.h"

namespace {

// Draws on small white canvases and compares either the whole picture or single pixels with the
// exact expected result. The tests pin down which end points are drawn, where a clip cuts, and how
// the current point, pen and brush carry over from one call to the next. Two clip conventions
// occur: most calls include the right and bottom clip edges, while DrawPie, DrawPixel,
// DrawPixelStr and the pixel lines exclude them. Colours are given as texts, as components or as
// color2 objects, and null ones draw nothing unless a default applies.
constexpr int kRed = 0x0000FF;    // 255,0,0
constexpr int kBlue = 0xFF0000;   // 0,0,255
// Passed to Art as its legend; without these entries red and blue pixels would both show as '?'.
const std::map<int, char> kRB = {{kRed, 'r'}, {kBlue, 'b'}};

TEST(DrawLines, LineToOnePixelPenLeavesOutItsEndPoint) {
  struct Case {
    int x, y;
    const char* note;
  } cases[] = {{17, 10, "east"},  {3, 10, "west"},   {10, 2, "north"}, {10, 18, "south"},
               {16, 4, "diagonal"}, {4, 15, "shallow"}, {13, 19, "steep"}, {5, 3, "steep back"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Canvas cv(21, 21);
    cv.dc().MoveTo(10, 10);
    EXPECT_EQ(cv.dc().LineTo(c.x, c.y), 1);
    EXPECT_EQ(cv.At(10, 10), kBlack) << "the start is drawn";
    EXPECT_EQ(cv.At(c.x, c.y), kWhite) << "the end is not";
    // One pixel is drawn for each step along the longer axis. Going from (10, 10) to (16, 4) takes
    // 6 steps and leaves 6 pixels: the start counts, the end does not.
    EXPECT_EQ(cv.Inked(), std::max(std::abs(c.x - 10), std::abs(c.y - 10)));
  }
}

TEST(DrawLines, LinesFromTheCurrentPointChainWithoutGapsOrOverlap) {
  Canvas cv(8, 6);
  // LineTo moves the current point to its end without drawing it, and the next line draws that
  // pixel as its start. The last line ends on (1, 1), which the first one drew, so the outline
  // closes.
  cv.dc().MoveTo(1, 1);
  cv.dc().LineTo(6, 1);
  cv.dc().LineTo(6, 4);
  cv.dc().LineTo(1, 4);
  cv.dc().LineTo(1, 1);
  EXPECT_EQ(cv.Art(0, 0, 8, 6),
            "........\n"
            ".######.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".######.\n"
            "........\n");
}

TEST(DrawLines, HorizontalAndVerticalLinesCutToTheInclusiveClip) {
  Canvas cv(10, 6);
  // The third argument of these lines is a length, not an end, and the last pixel is drawn: x = 1
  // with length 6 covers 1 to 6. The clip follows as left, top, right, bottom.
  DeCon2& dc = cv.dc();
  dc.DrawLineH(1, 1, 6, 0, 0, 9, 5);   // x 1..6
  dc.DrawLineH(0, 2, 9, 3, 0, 5, 5);   // cut to x 3..5
  dc.DrawLineH(0, 3, 3, 3, 0, 5, 5);   // ends at 2 < clipLeft: nothing
  dc.DrawLineH(0, 4, 9, 0, 0, 9, 3);   // row 4 below clipBottom: nothing
  dc.DrawLineV(8, 0, 9, 0, 1, 9, 4);   // cut to rows 1..4
  EXPECT_EQ(cv.Art(0, 0, 10, 6),
            "..........\n"
            ".######.#.\n"
            "...###..#.\n"
            "........#.\n"
            "........#.\n"
            "..........\n");
}

TEST(DrawLines, PixelLinesKeepTheirRules) {
  Canvas cv(10, 8);
  DeCon2& dc = cv.dc();
  color2 red(255, 0, 0);
  dc.DrawLinePix(5, 5, 1, 1, &red, 0, 0, 10, 8);  // second point left of and above: nothing
  EXPECT_EQ(cv.Inked(), 0);
  // Unlike LineTo, this line includes its end point, so the diagonal has five pixels, (1, 1) to
  // (5, 5).
  dc.DrawLinePix(1, 1, 5, 5, &red, 0, 0, 10, 8);  // the reversed segment is drawn
  // Pixels are set per column, and a vertical line has a single column, so only (8, 0) appears.
  dc.DrawLinePix(8, 0, 8, 7, &red, 0, 0, 10, 8);  // vertical: one pixel only
  // y changes by -6 over 3 columns, so each column moves up two rows: (0, 7), (1, 5), (2, 3). The
  // clip's right edge is exclusive here, which drops (3, 1).
  dc.DrawLinePixStr(0, 7, 3, 1, u"0,0,255", 0, 0, 3, 8);  // steep, gaps; x = 3 is outside
  dc.DrawLinePixStr(0, 0, 9, 0, nullptr, 0, 0, 10, 8);   // null colour text: nothing
  EXPECT_EQ(cv.Art(0, 0, 10, 8, kRB),
            "........r.\n"
            ".r........\n"
            "..r.......\n"
            "..br......\n"
            "....r.....\n"
            ".b...r....\n"
            "..........\n"
            "b.........\n");
}

// The clip is x 2 to 7 and y 2 to 6. The first line meets the top edge at (6, 2). That cut point
// becomes the new end and is left out like any end, leaving (5, 5), (5, 4) and (6, 3). The second
// is cut to run from x = 2 to x = 7, so 2 to 6 are drawn.
TEST(DrawLines, SegmentClippingKeepsThePartInside) {
  struct Case {
    int x1, y1, x2, y2;
    const char* art;
    const char* note;
  } cases[] = {
      {5, 5, 8, -4,
       "..........\n..........\n..........\n......#...\n.....#....\n.....#....\n..........\n",
       "leaves through the top edge: drawn from the inside end to the edge"},
      {-6, 4, 12, 4,
       "..........\n..........\n..........\n..........\n..#####...\n..........\n..........\n",
       "both ends cut to the sides, the right end left out"},
      {0, 0, 1, 6,
       "..........\n..........\n..........\n..........\n..........\n..........\n..........\n",
       "wholly left of the clip: nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Canvas cv(10, 7);
    cv.dc().DrawLine(c.x1, c.y1, c.x2, c.y2, 2, 2, 7, 6);
    EXPECT_EQ(cv.Art(0, 0, 10, 7), c.art);
  }
}

TEST(DrawLines, WidePenLeavesADotForEqualEndPoints) {
  Canvas cv(20, 20);
  DeCon2& dc = cv.dc();
  // A line without length still leaves the mark of the pen, here 5 wide, so pixels up to 2 away
  // from the point are black.
  dc.SelPen(dc.GetPenRgb(5, 0, 0, 0));
  dc.DrawLine(10, 10, 10, 10, 0, 0, 19, 19);
  EXPECT_EQ(cv.At(10, 10), kBlack);
  EXPECT_EQ(cv.At(12, 10), kBlack);
  EXPECT_EQ(cv.At(14, 10), kWhite);
  // The exact shape of the dot is left open: anything from a small disc of 13 pixels to the full 5
  // x 5 square passes.
  EXPECT_GE(cv.Inked(), 13);
  EXPECT_LE(cv.Inked(), 25);
}

TEST(DrawDots, DotsEveryOtherPixelAndAlternatingPairs) {
  Canvas cv(12, 4);
  DeCon2& dc = cv.dc();
  // The length counts the gaps as well: 7 from x = 1 reaches x = 7 and holds four dots.
  dc.DrawDotsH(1, 0, 7, u"255,0,0", 0, 0, 11, 3);          // 1, 3, 5, 7
  // The colours alternate from x = 0, red on even and blue on odd columns, even where the clip
  // hides the start. The first visible pixel, x = 3, is therefore blue; restarting at the clip
  // would make it red.
  dc.DrawDotsH2(0, 1, 10, u"255,0,0", u"0,0,255", 3, 0, 8, 3);  // alternation counts clipped
  dc.DrawDotsV(11, 0, 4, u"0,0,255", 0, 0, 11, 3);         // rows 0 and 2
  dc.DrawDotsH(0, 2, 5, nullptr, 0, 0, 11, 3);             // null colour: nothing
  EXPECT_EQ(cv.Art(0, 0, 12, 4, kRB),
            ".r.r.r.r...b\n"
            "...brbrbr...\n"
            "...........b\n"
            "............\n");
}

TEST(DrawFrames, FocusRectangleLeavesCornersEmpty) {
  Canvas cv(8, 7);
  // The rectangle spans x 1 to 6 and y 1 to 5. Dots start one pixel after each corner and take
  // every other pixel: x 2 and 4 on the top and bottom, rows 2 and 4 on the sides.
  cv.dc().DrawFocusRect(1, 1, 6, 5, u"0,0,0", 0, 0, 7, 6);
  EXPECT_EQ(cv.Art(0, 0, 8, 7),
            "........\n"
            "..#.#...\n"
            ".#....#.\n"
            "........\n"
            ".#....#.\n"
            "..#.#...\n"
            "........\n");
}

// A rectangle covers x to x + w - 1. In "ends where the clip begins" the last column is 1 + 4 - 1
// = 4, just left of the clip at 5. In the cut case columns 1 to 2 and rows 1 to 2 remain, 4
// pixels. A clip whose left exceeds its right is empty.
TEST(DrawRects, FillRectClipRulesAndInclusiveEnds) {
  struct Case {
    int x, y, w, h, cl, ct, cr, cb;
    int inked;
    const char* note;
  } cases[] = {
      {1, 1, 4, 3, 0, 0, 9, 9, 12, "whole"},
      {1, 1, 0, 3, 0, 0, 9, 9, 0, "zero width"},
      {1, 1, 4, 0, 0, 0, 9, 9, 0, "zero height"},
      {1, 1, 4, 3, 5, 0, 4, 9, 0, "empty clip"},
      {5, 1, 4, 3, 0, 0, 4, 9, 0, "right of the clip"},
      {1, 1, 4, 3, 5, 0, 9, 9, 0, "ends where the clip begins"},
      {1, 1, 4, 3, 0, 0, 2, 2, 4, "cut, right and bottom inclusive"},
      {-3, -3, 5, 5, 0, 0, 9, 9, 4, "starts left of and above the surface"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Canvas cv(10, 10);
    // FillRect paints with the selected brush, so the black one has to be selected first for the
    // fill to show on white paper.
    cv.dc().SelBrush(cv.dc().GetBrushRgb(0, 0, 0));
    cv.dc().FillRect(c.x, c.y, c.w, c.h, c.cl, c.ct, c.cr, c.cb);
    EXPECT_EQ(cv.Inked(), c.inked);
  }
  Canvas cv(5, 5);
  cv.dc().SelBrush(cv.dc().GetBrushStr(u"255,0,0"));
  // The rectangle reaches beyond the 5 x 5 surface, but the inclusive clip leaves columns 1 to 2
  // and rows 1 to 3.
  cv.dc().FillRect(1, 1, 9, 9, 0, 0, 2, 3);
  EXPECT_EQ(cv.Art(0, 0, 5, 5, kRB), ".....\n.rr..\n.rr..\n.rr..\n.....\n");
}

TEST(DrawRects, OutlineWholeOrCutEdgeByEdge) {
  Canvas cv(9, 7);
  DeCon2& dc = cv.dc();
  // The outline lies inside the given size: width 5 and height 4 from (1, 1) end at column 5 and
  // row 4.
  dc.DrawRect(1, 1, 5, 4, 0, 0, 8, 6);
  EXPECT_EQ(cv.Art(0, 0, 9, 7),
            ".........\n"
            ".#####...\n"
            ".#...#...\n"
            ".#...#...\n"
            ".#####...\n"
            ".........\n"
            ".........\n");
  Canvas cut(9, 7);
  // Each edge is cut by itself. Top row 1 and right column 7 fall outside and vanish, the left
  // edge keeps rows 2 to 5 and the bottom edge columns 1 to 4. No new edge appears where the clip
  // cuts.
  cut.dc().DrawRect(1, 1, 7, 5, 0, 2, 4, 6);  // top edge above the clip, right edge beyond
  EXPECT_EQ(cut.Art(0, 0, 9, 7),
            ".........\n"
            ".........\n"
            ".#.......\n"
            ".#.......\n"
            ".#.......\n"
            ".####....\n"
            ".........\n");
}

TEST(DrawRects, RoundRectFillsInsideAndLeavesCornersOut) {
  Canvas cv(20, 20);
  DeCon2& dc = cv.dc();
  dc.SelBrush(dc.GetBrushRgb(0, 0, 255));
  dc.SelPen(dc.GetPenRgb(1, 255, 0, 0));
  // The fill comes from the selected brush and the outline from the selected pen, so both are
  // chosen first. Starting at 2 with width 14, the last column is 15 and column 16 stays white.
  dc.DrawRoundRect(2, 2, 14, 12, 0, 0, 19, 19, 8);
  EXPECT_EQ(cv.At(9, 8), kBlue) << "inside";
  EXPECT_EQ(cv.At(9, 2), kRed) << "top edge";
  EXPECT_EQ(cv.At(2, 2), kWhite) << "rounded corner";
  EXPECT_EQ(cv.At(16, 8), kWhite) << "right of the rectangle";
  EXPECT_EQ(cv.At(15, 8), kRed) << "right edge, inclusive";
}

TEST(DrawFrames, ThreeDFrameEdgesAndTheBottomRightPenStays) {
  Canvas cv(7, 6);
  DeCon2& dc = cv.dc();
  // The first colour takes the top and left edges, the second the bottom and right. The top-right
  // and bottom-left corners both belong to the second colour.
  dc.Draw3dFrameStr(1, 1, 5, 4, 0, u"255,0,0", u"0,0,255", 0, 0, 6, 5);
  EXPECT_EQ(cv.Art(0, 0, 7, 6, kRB),
            ".......\n"
            ".rrrrb.\n"
            ".r...b.\n"
            ".r...b.\n"
            ".bbbbb.\n"
            ".......\n");
  // No pen is selected here: the line comes out blue because the frame leaves its bottom-right pen
  // selected. Code that draws after a frame has to select its own pen.
  dc.DrawLineH(0, 5, 7, 0, 0, 6, 5);
  EXPECT_EQ(cv.At(3, 5), kBlue);
}

TEST(DrawPixels, InclusiveAndExclusiveClips) {
  Canvas cv(6, 3);
  DeCon2& dc = cv.dc();
  // The same clip right of 4 means different things: DrawPixelRgb still paints column 4, while
  // DrawPixelStr stops at column 3.
  dc.DrawPixelRgb(4, 0, 255, 0, 0, 0, 0, 4, 2);   // x = clipRight: drawn
  dc.DrawPixelStr(4, 1, u"255,0,0", 0, 0, 4, 2);  // x = clipRight: not drawn
  dc.DrawPixelStr(3, 1, u"0,0,255", 0, 0, 4, 2);
  color2 red(255, 0, 0);
  dc.DrawPixel(5, 2, &red, 0, 0, 4, 2);           // outside
  dc.DrawPixel(0, 2, nullptr, 0, 0, 4, 2);
  EXPECT_EQ(cv.Art(0, 0, 6, 3, kRB), "....r.\n...b..\n......\n");
}

TEST(DrawPie, ZeroPenWidthOutlinesInTheFillColourInsideTheClip) {
  Canvas cv(40, 40);
  DeCon2& dc = cv.dc();
  // With pen width 0 the outline colour is ignored. The count of other colours must be 0, which
  // rules out a red outline and also blended edge pixels.
  dc.DrawPie(20, 20, 15, 0, 90, u"0,0,255", 0, 0, 40, 40, 0, u"255,0,0");
  int blue = 0, other = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      int c = cv.At(x, y);
      blue += c == kBlue;
      other += c != kBlue && c != kWhite;
    }
  // A quarter disc of radius 15 holds about 176 pixels, so the bound of 100 leaves room for
  // rounding at the edges.
  EXPECT_GT(blue, 100);
  EXPECT_EQ(other, 0);
  // Clockwise from three o'clock: the quarter below and right of the centre.
  EXPECT_EQ(cv.At(27, 26), kBlue);
  EXPECT_EQ(cv.At(27, 14), kWhite);

  Canvas outlined(40, 40);
  // With pen width 1 and no outline colour the outline is black. The clip's right edge, 30, cuts
  // through the sector, so column 30 stays white although it lies within the radius.
  outlined.dc().DrawPie(20, 20, 15, 0, 90, u"0,0,255", 0, 0, 30, 40, 1, nullptr);
  EXPECT_EQ(outlined.At(30, 22), kWhite) << "clip right is exclusive";
  EXPECT_EQ(outlined.At(25, 20), kBlack) << "black outline along the start ray";
  EXPECT_EQ(outlined.At(24, 26), kBlue);
}

TEST(DrawState, CachesColoursSelectionAndDeviceSizes) {
  Canvas cv(30, 20);
  DeCon2& dc = cv.dc();
  // Equal width and colour give the same handle, whether the colour comes as components or as
  // text.
  EXPECT_EQ(dc.GetPenRgb(1, 1, 2, 3), dc.GetPenStr(1, u"1,2,3"));
  EXPECT_NE(dc.GetPenRgb(2, 1, 2, 3), dc.GetPenRgb(1, 1, 2, 3));
  EXPECT_EQ(dc.GetBrushRgb(9, 9, 9), dc.GetBrushStr(u"9,9,9"));
  EXPECT_EQ(dc.GetPen(1, nullptr), nullptr);
  EXPECT_EQ(dc.GetFnt(u"Arial", 16, 0, 0, 0, 0), dc.GetFnt(u"Arial", 16, 0, 0, 0, 0));
  // Face names are compared with their case, so "Arial" and "arial" are kept as two fonts.
  EXPECT_NE(dc.GetFnt(u"Arial", 16, 0, 0, 0, 0), dc.GetFnt(u"arial", 16, 0, 0, 0, 0));
  EXPECT_EQ(dc.GetFnt(nullptr, 16, 0, 0, 0, 0), dc.GetFnt(u"", 16, 0, 0, 0, 0));

  // The setters return the colour that was in force before, so each result checks the call ahead
  // of it. A null colour returns 0 and changes nothing: the later call still gets 4,5,6 back.
  EXPECT_EQ(dc.SetTxtClrRgb(1, 2, 3), 0);
  EXPECT_EQ(dc.SetTxtClrStr(u"4,5,6"), Rgb3(1, 2, 3));
  EXPECT_EQ(dc.SetTxtClrStr(nullptr), 0);
  EXPECT_EQ(dc.SetTxtClr(nullptr), 0);
  EXPECT_EQ(dc.SetTxtClrRgb(0, 0, 0), Rgb3(4, 5, 6));
  EXPECT_EQ(dc.SetBkClrRgb(300, 0, 0), kWhite);
  // 300 is stored as 300 - 256 = 44.
  EXPECT_EQ(dc.SetBkClrRgb(0, 0, 0), Rgb3(44, 0, 0)) << "components modulo 256";
  EXPECT_EQ(dc.SelPen(nullptr), 0);

  // Both start at 9 so that the zeros expected for the unknown query 4 must have been written by
  // the call.
  int x = 9, y = 9;
  EXPECT_EQ(dc.GetDevDim(&x, &y, 0), 20);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(dc.GetDevDim(&x, &y, 1), 96);
  EXPECT_EQ(dc.GetDevDim(&x, &y, 4), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(dc.IsPrn(), 0);
  EXPECT_EQ(dc.GetPagTo(), 999);
}

}  // namespace
