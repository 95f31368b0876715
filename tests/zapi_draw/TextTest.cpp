// Fonts, text extents and text output: relations that hold whatever the glyphs look like.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Canvas.h"

namespace {

// Measures and draws texts, checking relations between results instead of fixed glyph sizes, which
// depend on the installed fonts. Width gives the extent of a text in the selected font, and InkBox
// gives the bounds of the pixels that differ from the paper; several drawing tests compare the
// two. A font must be selected before measuring, and later measurements and drawing use it until
// another is selected.
struct Box {
  int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
  bool empty() const { return r < 0; }
};

// The bounding box of pixels that differ from the paper.
Box InkBox(Canvas& cv, int paper = kWhite) {
  // The start values lie beyond any canvas, so the first differing pixel sets all four sides. A
  // blank canvas keeps r = -1, which is what empty() tests. Pixels of a filled text background
  // count as ink as well.
  Box b;
  for (int y = 0; y < cv.height(); ++y)
    for (int x = 0; x < cv.width(); ++x)
      if (cv.At(x, y) != paper) {
        b.l = std::min(b.l, x), b.t = std::min(b.t, y);
        b.r = std::max(b.r, x), b.b = std::max(b.b, y);
      }
  return b;
}

int Width(DeCon2& dc, const zchar* t) {
  int w = 0, h = 0;
  // A length of -1 measures up to the terminating zero.
  dc.GetTxtDimDev(&w, &h, t, -1);
  return w;
}

TEST(Fonts, PositiveHeightIsAscentPlusDescent) {
  Canvas cv(4, 4);
  DeCon2& dc = cv.dc();
  for (const zchar* face : {u"Arial", u"Times New Roman", u"Courier New"}) {
    for (int h : {8, 11, 16, 23, 40}) {
      SCOPED_TRACE(h);
      dc.SelFnt(dc.GetFnt(face, h, 0, 0, 0, 0));
      int avg, line, desc, il, el;
      ASSERT_EQ(dc.GetFntMetrics(&avg, &line, &desc, &il, &el), 1);
      // The requested height covers ascent and descent, while the line height also includes the
      // external leading, so taking that away must give h exactly.
      EXPECT_EQ(line - el, h);
      EXPECT_GT(desc, 0);
      EXPECT_LT(desc, h / 2 + 1);
      EXPECT_GE(il, 0);
      EXPECT_GT(avg, 0);
      int w = 0, th = 0;
      dc.GetTxtDim(&w, &th, u"Ag", -1);
      EXPECT_EQ(th, h);
      int a2 = 0, l2 = 0;
      EXPECT_NE(dc.GetFntDim(&a2, &l2), 0);
      EXPECT_EQ(l2, line);
    }
  }
}

TEST(Fonts, WidthsAddUpAndFollowFaceSizeAndWeight) {
  Canvas cv(4, 4);
  DeCon2& dc = cv.dc();
  dc.SelFnt(dc.GetFnt(u"Arial", 16, 0, 0, 0, 0));
  // Equal sums mean that each character has a fixed whole-pixel advance, so callers can measure a
  // text piece by piece without drift.
  EXPECT_EQ(Width(dc, u"Hello world"), Width(dc, u"Hello") + Width(dc, u" world"));
  // A, V, W and Y are pairs that fonts commonly pull together; with kerning the joined text would
  // be narrower than the sum of its parts.
  EXPECT_EQ(Width(dc, u"AVAWAY"), Width(dc, u"AV") + Width(dc, u"AW") + Width(dc, u"AY"))
      << "no kerning";
  EXPECT_EQ(Width(dc, u"ffi"), 2 * Width(dc, u"f") + Width(dc, u"i")) << "no ligatures";
  int w = 0, h = 0;
  dc.GetTxtDimDev(&w, &h, u"Hello world", 5);
  EXPECT_EQ(w, Width(dc, u"Hello"));
  dc.GetTxtDimDev(&w, &h, u"Hi", 50);
  EXPECT_EQ(w, Width(dc, u"Hi")) << "a length past the end stops at the end";
  // w and h still hold the measures of "Hi", so the zeros show that a null text clears them.
  EXPECT_EQ(dc.GetTxtDimDev(&w, &h, nullptr, -1), 1);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);

  int normal = Width(dc, u"Invoice 2024");
  dc.SelFnt(dc.GetFnt(u"Arial", 16, 0, 700, 0, 0));
  EXPECT_GT(Width(dc, u"Invoice 2024"), normal);
  dc.SelFnt(dc.GetFnt(u"Arial", 32, 0, 0, 0, 0));
  // Twice the height should give about twice the width; the bound of 1.5 leaves room for rounding
  // and hinting.
  EXPECT_GT(Width(dc, u"Invoice 2024"), normal * 3 / 2);
  dc.SelFnt(dc.GetFnt(u"Courier New", 16, 0, 0, 0, 0));
  EXPECT_EQ(Width(dc, u"iiii"), Width(dc, u"MMMM")) << "a fixed-pitch face";
  dc.SelFnt(dc.GetFnt(u"Arial", 16, 0, 0, 0, 0));
  EXPECT_LT(Width(dc, u"iiii"), Width(dc, u"MMMM"));
  dc.SelFnt(dc.GetFnt(u"No Such Face Anywhere", 16, 0, 0, 0, 0));
  EXPECT_GT(Width(dc, u"abc"), 0) << "a missing face falls back";
  dc.SelFnt(dc.GetFnt(u"Arial", 16, 20, 0, 0, 0));
  // With a width of 20 requested, the font reports exactly that as its average although its height
  // is still 16.
  int avg = 0, line = 0;
  dc.GetFntDim(&avg, &line);
  EXPECT_EQ(avg, 20) << "a requested average width stretches the face";
  EXPECT_GT(Width(dc, u"abcdef"), 2 * normal / 3);
}

// Measures are kept per font and text: a font made in a new context, likely where the last
// one was freed, measures as its own face, size and looks do, not as the font before it.
TEST(Fonts, KeptMeasuresFollowTheFontNotItsObject) {
  struct Row {
    int height, width, weight, italic, underline;
    const char* note;
  };
  const Row rows[] = {{16, 0, 0, 0, 0, "plain"},      {16, 0, 700, 0, 0, "bold"},
                      {16, 3, 0, 0, 0, "condensed"}, {16, 0, 0, 0, 1, "underlined"},
                      {24, 0, 0, 0, 0, "larger"},     {16, 0, 0, 0, 0, "plain again"}};
  // The canvas, and the context with it, ends with each call, so every row gets a newly made font.
  // If measures were kept by the font's address, a new font at a reused address would return the
  // previous row's width.
  auto measure = [](const Row& r, const zchar* text) {
    Canvas cv(4, 4);
    cv.dc().SelFnt(cv.dc().GetFnt(u"Arial", r.height, r.width, r.weight, r.italic, r.underline));
    return Width(cv.dc(), text);
  };
  const int plain = measure(rows[0], u"Invoice 2024");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const int w = measure(r, u"Invoice 2024");
    // Larger or bold text must be wider and condensed text narrower, while underlining changes no
    // advance. The last row repeats the first to show that the rows between left nothing behind.
    if (r.height > 16 || r.weight) {
      EXPECT_GT(w, plain);
    } else if (r.width) {
      EXPECT_LT(w, plain);
    } else {
      EXPECT_EQ(w, plain);
    }
    // A single added space must count, so a kept measure may not be reused for a text that merely
    // begins the same way.
    EXPECT_GT(measure(r, u"Invoice 2024 "), w) << "a longer text is measured as its own";
  }
}

// Widths far past what a line of pixels holds still add up, or stop at the largest int;
// they never wrap or come out as nothing.
TEST(Fonts, VeryWideTextsMeasureInFullOrSaturate) {
  struct Row {
    int n, height, avgWidth;
    bool saturates;
    const char* note;
  } rows[] = {
      {140000, 16, 0, false, "below two million pixels"},
      {200000, 16, 0, false, "past two million pixels"},
      {400000, 16, 0, false, "past four million pixels"},
      {20000, 100, 100000, true, "a stretched face past the largest int"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Canvas cv(4, 4);
    DeCon2& dc = cv.dc();
    // In the last row 20,000 characters at an average of 100,000 make 2,000,000,000, just below
    // the largest int of 2,147,483,647. W is wider than the average, which carries the sum past
    // it.
    dc.SelFnt(dc.GetFnt(u"Arial", r.height, r.avgWidth, 0, 0, 0));
    std::u16string text(size_t(r.n), u'W');
    long long one = Width(dc, u"W");
    int w = 0, h = 0;
    ASSERT_EQ(dc.GetTxtDimDev(&w, &h, text.c_str(), -1), 1);
    if (r.saturates) {
      // The width stops at INT_MAX; wrapping would give a negative or a small width.
      EXPECT_EQ(w, INT_MAX);
    } else {
      EXPECT_EQ(w, one * r.n) << "widths add up";
    }
    EXPECT_EQ(h, r.height);
  }
}

TEST(DrawText, TextSitsInItsCellWithAnOpaqueOrClearBackground) {
  Canvas cv(120, 40);
  DeCon2& dc = cv.dc();
  dc.SelFnt(dc.GetFnt(u"Arial", 20, 0, 0, 0, 0));
  int w = Width(dc, u"Ledger");
  dc.SetBkClrRgb(0, 0, 255);
  // The last argument 0 fills the cell with the background colour, so the ink box equals the cell:
  // x from 10 to 10 + w - 1 and y from 5 to 5 + 20 - 1 = 24.
  dc.DrawTxt(u"Ledger", 10, 5, 0, 0, 119, 39, -1, 0);
  Box b = InkBox(cv);
  EXPECT_EQ(b.l, 10);
  EXPECT_EQ(b.t, 5);
  EXPECT_EQ(b.r, 10 + w - 1);
  EXPECT_EQ(b.b, 5 + 20 - 1);
  EXPECT_EQ(cv.At(10, 5), 0xFF0000) << "the cell's corner in the background colour";

  Canvas clear(120, 40);
  clear.dc().SelFnt(clear.dc().GetFnt(u"Arial", 20, 0, 0, 0, 0));
  clear.dc().SetBkClrRgb(0, 0, 255);
  // With 1 the background stays clear even though a colour is set, so only glyph pixels count and
  // the box shrinks inside the cell.
  clear.dc().DrawTxt(u"Ledger", 10, 5, 0, 0, 119, 39, -1, 1);
  Box c = InkBox(clear);
  EXPECT_GT(c.l, 9);
  EXPECT_GT(c.t, 5) << "glyphs begin below the cell's top";
  EXPECT_LT(c.b, 25);
  EXPECT_EQ(clear.At(10, 5), kWhite);
}

// The part of a very long line that a scrolled view shows lies where its widths put it:
// 150,000 W drawn from far left show as the 20 W that follow them.
TEST(DrawText, FarPartsOfAVeryWideTextLandWhereTheyBelong) {
  Canvas wide(200, 30), near(200, 30);
  for (Canvas* cv : {&wide, &near}) cv->dc().SelFnt(cv->dc().GetFnt(u"Arial", 16, 0, 0, 0, 0));
  const int skipped = 150000;
  int w = Width(near.dc(), u"W");
  std::u16string text(size_t(skipped + 20), u'W');
  // The start lies 150,000 widths left of the canvas, so the first W after the skipped ones begins
  // at x = 0, where the other canvas starts its text.
  wide.dc().DrawTxt(text.c_str(), -skipped * w, 5, 0, 0, 199, 29, -1, 1);
  near.dc().DrawTxt(text.c_str() + skipped, 0, 5, 0, 0, 199, 29, -1, 1);
  // Without this check two blank canvases would pass as equal.
  EXPECT_GT(near.Inked(), 0);
  EXPECT_EQ(wide.Art(0, 0, 200, 30), near.Art(0, 0, 200, 30));
}

TEST(DrawText, ClipRectangleIsInclusive) {
  Canvas cv(120, 40);
  DeCon2& dc = cv.dc();
  dc.SelFnt(dc.GetFnt(u"Arial", 20, 0, 0, 0, 0));
  // A black, opaque background fills the cell up to the clip on all sides, so the ink box shows
  // the clip's edges exactly, whatever the glyphs look like.
  dc.SetBkClrRgb(0, 0, 0);
  dc.DrawTxt(u"Ledger", 10, 5, 12, 7, 30, 15, -1, 0);
  Box b = InkBox(cv);
  EXPECT_EQ(b.l, 12);
  EXPECT_EQ(b.t, 7);
  EXPECT_EQ(b.r, 30);
  EXPECT_EQ(b.b, 15);
  // The clip's left, 40, lies right of its right, 30, so nothing is drawn. Together with the null
  // text below, that keeps the lowest ink at 15.
  dc.DrawTxt(u"Ledger", 10, 25, 40, 0, 30, 39, -1, 0);  // empty clip
  dc.DrawTxt(nullptr, 10, 25, 0, 0, 119, 39, -1, 0);
  EXPECT_EQ(InkBox(cv).b, 15);
}

TEST(DrawText, RulesOfDashesLeaveTheRightMostX) {
  struct Case {
    const zchar* text;
    int length;
    bool raises;
    const char* note;
  } cases[] = {{u"----", -1, false, "dashes"},
               {u"__", -1, false, "underscores"},
               {u"-_-", -1, false, "mixed rule"},
               {u"-a", -1, true, "a letter after a dash"},
               {u"--a", 2, false, "only the drawn part counts"},
               {u"", -1, false, "empty"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // RightX grows over the life of a context, so each case needs a new canvas to start from 0.
    Canvas cv(100, 30);
    cv.dc().DrawTxt(c.text, 7, 2, 0, 0, 99, 29, c.length, 0);
    // One character that is neither a dash nor an underscore makes the text count, and then its
    // whole width does: 7 plus the width of "-a".
    if (c.raises) EXPECT_EQ(cv.dc().RightX(), 7 + Width(cv.dc(), c.text));
    else EXPECT_EQ(cv.dc().RightX(), 0);
  }
}

TEST(DrawText, UnderlineAddsInkBelowTheGlyphs) {
  Canvas plain(60, 30), under(60, 30);
  plain.dc().SelFnt(plain.dc().GetFnt(u"Arial", 20, 0, 0, 0, 0));
  under.dc().SelFnt(under.dc().GetFnt(u"Arial", 20, 0, 0, 0, 1));
  // "ace" has no letters reaching below the baseline, so ink further down can come only from the
  // underline.
  plain.dc().DrawTxt(u"ace", 2, 2, 0, 0, 59, 29, -1, 1);
  under.dc().DrawTxt(u"ace", 2, 2, 0, 0, 59, 29, -1, 1);
  EXPECT_GT(InkBox(under).b, InkBox(plain).b);
}

}  // namespace
