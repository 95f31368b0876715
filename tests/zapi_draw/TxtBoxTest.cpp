// The text box painter: placement, selection, hot character and the printer's forms.
#include <gtest/gtest.h>

#include <string>

#include "Canvas.h"
#include "zapi/draw/color2.h"

namespace {

constexpr int kRed = 0x0000FF;

// The edges are inclusive. The start values are inverted so that the first inked pixel sets all
// four; a box that found no ink keeps l above r, and r - l + 1 is then negative.
struct Box {
  int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
};

// Scans only the given w by h area, but returns the edges in canvas coordinates, so boxes from
// different canvases compare directly. Ink is whatever differs from the paper colour, a painted
// background included.
Box InkBox(Canvas& cv, int x0, int y0, int w, int h, int paper) {
  Box b;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (cv.At(x, y) != paper) {
        b.l = std::min(b.l, x), b.t = std::min(b.t, y);
        b.r = std::max(b.r, x), b.b = std::max(b.b, y);
      }
  return b;
}

// Width of a text in the box font (Arial 16).
int W16(DeCon2& dc, const zchar* t, int n = -1) {
  // Leaves Arial 16 selected in the context. The width is in device pixels, which makes it
  // comparable with pixel columns found on a canvas.
  dc.SelFnt(dc.GetFnt(u"Arial", 16, 0, 0, 0, 0));
  int w = 0, h = 0;
  dc.GetTxtDimDev(&w, &h, t, n);
  return w;
}

// The defaults describe a plain call: no selection (-1, -1), no hot character (0), no padding,
// left aligned. Each test changes just the fields it is about.
struct BoxCall {
  const zchar* text = u"Total";
  int sel0 = -1, sel1 = -1;
  zchar hot = 0;
  int x = 10, y = 5, w = 120, h = 30, padL = 0, padR = 0, padB = 0;
  int align = 0;
  int size = 16;
};

// The last four arguments span the whole canvas, so text that runs past its own box still shows up
// in the pixels. Null colours are passed on as they are.
void Paint(Canvas& cv, const BoxCall& c, color* fg, color* bg) {
  cv.dc().DrawTxtBox(c.text, c.sel0, c.sel1, c.hot, c.x, c.y, c.w, c.h, c.padL, c.padR, 0,
                     c.padB, fg, bg, u"Arial", c.size, 0, 0, 0, c.align, 0, 0,
                     cv.width() - 1, cv.height() - 1);
}

// The first column of row y at or after x0 in the colour, or -1.
int FirstIn(Canvas& cv, int y, int x0, int colour) {
  for (int x = x0; x < cv.width(); ++x)
    if (cv.At(x, y) == colour) return x;
  return -1;
}

// Each box width is given relative to the measured text width, so F depends on the spare room and
// not on the font. With 3 pixels to spare a padding of 7 shrinks to 3; centred with 11 to spare
// the text starts at 6, leaving 5 on the right; right aligned with 20 to spare and a padding of 4
// it starts at 16.
TEST(TxtBox, PlacementFollowsAlignmentAndPadding) {
  Canvas probe(4, 4);
  int tw = W16(probe.dc(), u"Total");
  struct Case {
    int align, w, padL, padR, F;
    const char* note;
  } cases[] = {
      {0, tw + 40, 7, 0, 7, "left: the padding when it fits"},
      {999, tw + 40, 7, 0, 7, "999 is left too"},
      {0, tw + 3, 7, 0, 3, "left: closer to x when the padding does not fit"},
      {0, tw - 5, 7, 0, 0, "left: at x when the text is wider"},
      {2, tw + 11, 0, 0, 6, "centre: the odd pixel goes left"},
      {1, tw + 20, 0, 4, 16, "right: the right padding"},
      {3, tw + 20, 0, 4, 16, "3 is right on screen"},
  };
  color2 red(255, 0, 0), white(255, 255, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Canvas cv(220, 50);
    BoxCall b;
    b.align = c.align, b.w = c.w, b.padL = c.padL, b.padR = c.padR;
    b.sel0 = 0, b.sel1 = 5;  // the whole text selected: its rows above show in red
    Paint(cv, b, &red, &white);
    // The box's top row lies above the glyphs, so its first red column is where the text starts.
    EXPECT_EQ(FirstIn(cv, b.y, b.x, kRed) - b.x, c.F);
  }
}

// A text millions of pixels wide is wider than any box: it starts at the box's left edge
// whatever the alignment, and its first glyphs are drawn there.
TEST(TxtBox, VeryWideTextStartsAtTheLeftEdge) {
  // At 10 pixels or more per character the text passes 2,000,000 pixels. Plain centring in 180
  // pixels would then start it about a million pixels left of the box, so the start must be held
  // at the box's edge.
  std::u16string wide(200000, u'W');
  Canvas probe(4, 4);
  EXPECT_GE(W16(probe.dc(), wide.c_str()), 2000000);
  struct Case {
    int align, padL, padR;
    const char* note;
  } cases[] = {
      {0, 7, 0, "left, with padding"},
      {2, 0, 0, "centre"},
      {1, 0, 4, "right, with padding"},
  };
  color2 red(255, 0, 0), white(255, 255, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Canvas cv(220, 50);
    BoxCall b;
    b.text = wide.c_str();
    b.w = 180, b.align = c.align, b.padL = c.padL, b.padR = c.padR;
    b.sel0 = 0, b.sel1 = int(wide.size());  // its rows above show in red from the text's start
    Paint(cv, b, &red, &white);
    EXPECT_EQ(FirstIn(cv, b.y, b.x, kRed), b.x);
    EXPECT_EQ(cv.At(b.x + b.w - 1, b.y), kRed) << "selected to the box's end";
    int glyphs = 0;  // the selected text is drawn in the background colour on red
    for (int x = b.x; x < b.x + 20; ++x) glyphs += cv.At(x, b.y + b.h - 8) != kRed;
    EXPECT_GT(glyphs, 0) << "the first glyphs are drawn at the left edge";
  }
}

TEST(TxtBox, PaddingBelowLiftsTheText) {
  color2 black(0, 0, 0), white(255, 255, 255);
  Canvas a(200, 60), b(200, 60);
  BoxCall c;
  c.h = 40;
  Paint(a, c, &black, &white);
  c.padB = 9;
  Paint(b, c, &black, &white);
  Box ia = InkBox(a, 0, 0, 200, 60, kWhite), ib = InkBox(b, 0, 0, 200, 60, kWhite);
  // The text moves by the full padding and not by half of it, as it would if it were centred in
  // the remaining height. Both edges are compared to show that it moves without changing its
  // height.
  EXPECT_EQ(ia.b - ib.b, 9);
  EXPECT_EQ(ia.t - ib.t, 9);
  EXPECT_LE(ia.b, c.y + c.h - 1);
}

TEST(TxtBox, SelectionSwapsColoursAndPaintsItsRows) {
  color2 red(255, 0, 0), white(255, 255, 255);
  Canvas cv(200, 40);
  BoxCall c;
  c.text = u"Invoice";
  // The end is exclusive: 1 to 4 selects characters 1, 2 and 3, "nvo".
  c.sel0 = 1, c.sel1 = 4;
  Paint(cv, c, &red, &white);
  int head = W16(cv.dc(), u"I"), selW = W16(cv.dc(), u"nvo");
  int first = FirstIn(cv, c.y, c.x, kRed);
  EXPECT_EQ(first, c.x + head);
  // No glyph reaches the top row, so the selection is one unbroken red run there, and the white
  // after it ends the loop.
  int last = first;
  while (cv.At(last + 1, c.y) == kRed) ++last;
  EXPECT_EQ(last - first + 1, selW);
  EXPECT_EQ(cv.At(c.x + c.w - 1, c.y), kWhite) << "the right gap without the selection";

  Canvas none(200, 40);
  c.sel0 = c.sel1 = 3;  // start equal to end: no selection
  Paint(none, c, &red, &white);
  EXPECT_EQ(FirstIn(none, c.y, 0, kRed), -1);

  Canvas toEnd(200, 40);
  // "Invoice" has 7 characters, so an end of 7 reaches the end of the text, and the selection
  // colour then extends over the gap up to the box's edge.
  c.sel0 = 4, c.sel1 = 7;
  Paint(toEnd, c, &red, &white);
  EXPECT_EQ(toEnd.At(c.x + c.w - 1, c.y + c.h - 1), kRed) << "a selection to the end colours the gap";
  EXPECT_EQ(toEnd.At(c.x, c.y), kWhite);
}

TEST(TxtBox, HotCharacterIsUnderlinedInEitherCase) {
  color2 black(0, 0, 0), white(255, 255, 255);
  BoxCall c;
  c.text = u"Post sums";
  Canvas plain(200, 40), hot(200, 40), missing(200, 40);
  Paint(plain, c, &black, &white);
  c.hot = u'S';
  Paint(hot, c, &black, &white);
  c.hot = u'Q';
  Paint(missing, c, &black, &white);
  // The first 's' follows "Po" and the next one follows "Post ". Both places are compared with the
  // plain painting, because only the difference in ink tells an underline from the glyph itself.
  int x0 = c.x + W16(plain.dc(), u"Po"), sw = W16(plain.dc(), u"s");
  Box p = InkBox(plain, x0, 0, sw + 2, 40, kWhite), h = InkBox(hot, x0, 0, sw + 2, 40, kWhite);
  EXPECT_GT(h.b, p.b) << "an underline below the first 's'";
  int later = c.x + W16(plain.dc(), u"Post ");
  Box pl = InkBox(plain, later, 0, sw, 40, kWhite), hl = InkBox(hot, later, 0, sw, 40, kWhite);
  EXPECT_EQ(hl.b, pl.b) << "only the first match";
  // A hot character that is not in the text must leave the picture identical, pixel for pixel.
  EXPECT_EQ(missing.Art(0, 0, 200, 40), plain.Art(0, 0, 200, 40));
}

TEST(TxtBox, NoColoursPaintNoBackground) {
  // The canvas is neither black nor white, so a background fill in either colour would show.
  Canvas cv(200, 40, Rgb3(9, 9, 9));
  BoxCall c;
  Paint(cv, c, nullptr, nullptr);
  EXPECT_EQ(cv.At(c.x, c.y), Rgb3(9, 9, 9));
  EXPECT_EQ(cv.At(c.x + c.w - 1, c.y + c.h - 1), Rgb3(9, 9, 9));
  // The right-most x is the box's edge, 10 + 120 = 130, and not the end of the shorter text.
  EXPECT_EQ(cv.dc().RightX(), c.x + c.w);
}

// 300 / 75 = 4 pixels per millimetre, with paper as large as the printable area. The tests never
// set margins, so the transform stays off and box coordinates are plain device pixels.
PrnMetrics Paper() {
  PrnMetrics m;
  m.horzRes = 300, m.vertRes = 120, m.horzSize = 75, m.vertSize = 30;
  m.paperWidth = 750, m.paperLength = 300;
  return m;
}

TEST(TxtBox, PrinterRulesDashesIntoALine) {
  color2 red(255, 0, 0), white(255, 255, 255);
  BoxCall c;
  c.text = u"---";
  c.h = 36;
  Canvas paper(Paper(), Rgb3(9, 9, 9));
  Paint(paper, c, &red, &white);
  // t = 36 / 12 = 3 rows from the middle, in the text colour; the rest of the box white.
  for (int y = c.y; y < c.y + c.h; ++y) {
    SCOPED_TRACE(y);
    // With y = 5 and h = 36 the rule covers rows 23 to 25. Both outer columns are checked, since
    // it must fill the box's whole width.
    bool rule = y >= c.y + 18 && y < c.y + 21;
    EXPECT_EQ(paper.At(c.x, y), rule ? kRed : kWhite);
    EXPECT_EQ(paper.At(c.x + c.w - 1, y), rule ? kRed : kWhite);
  }
  EXPECT_EQ(paper.At(c.x + c.w, c.y + 18), Rgb3(9, 9, 9));

  Canvas screen(200, 50, Rgb3(9, 9, 9));
  Paint(screen, c, &red, &white);
  EXPECT_NE(screen.At(c.x + c.w - 1, c.y + 18), kRed) << "on screen they stay characters";

  Canvas two(Paper(), Rgb3(9, 9, 9));
  c.text = u"--";
  Paint(two, c, &red, &white);
  EXPECT_NE(two.At(c.x + c.w - 1, c.y + 18), kRed) << "two dashes are text";

  Canvas bare(Paper(), Rgb3(9, 9, 9));
  c.text = u"___";
  // With no text colour even the given white background must stay unpainted.
  Paint(bare, c, nullptr, &white);
  EXPECT_EQ(bare.Inked(), 0) << "without both colours nothing";
}

TEST(TxtBox, PrinterCondensesTheEndOfAWideText) {
  color2 black(0, 0, 0), white(255, 255, 255);
  BoxCall c;
  c.text = u"Amount carried forward";
  Canvas probe(4, 4);
  int tw = W16(probe.dc(), c.text);
  // The text is 30 pixels too wide. The screen check needs more than 10 of them past the edge,
  // while on paper the ink has to end close to the edge: neither beyond it nor cut far short of
  // it.
  c.w = tw - 30;
  Canvas paper(Paper()), screen(300, 120);
  Paint(paper, c, &black, &white);
  Paint(screen, c, &black, &white);
  Box p = InkBox(paper, 0, 0, 300, 120, kWhite), s = InkBox(screen, 0, 0, 300, 120, kWhite);
  EXPECT_GT(s.r, c.x + c.w + 10) << "on screen the text runs past the box";
  EXPECT_LE(p.r, c.x + c.w + 1) << "on paper its end is pulled in";
  EXPECT_GT(p.r, c.x + c.w - 12);
}

TEST(TxtBox, PrinterFitsTheFontWithAlignThree) {
  color2 black(0, 0, 0), white(255, 255, 255);
  BoxCall c;
  c.text = u"Grand total";
  c.align = 3;
  c.w = 150;
  c.h = 30;
  Canvas probe(4, 4);
  int tw = W16(probe.dc(), c.text);
  ASSERT_LT(tw, c.w);

  Canvas fits(Paper());
  Paint(fits, c, &black, &white);
  Box f = InkBox(fits, 0, 0, 300, 120, kWhite);
  EXPECT_LE(f.r - f.l + 1, tw);
  // Ink is slightly narrower than the measured width because of the space at the sides of the
  // outer glyphs, hence the 4 pixels of tolerance.
  EXPECT_GE(f.r - f.l + 1, tw - 4) << "drawn at its own size";

  Canvas shrink(Paper());
  c.size = 40;  // 40 pixels high cannot fit 30
  Paint(shrink, c, &black, &white);
  Box s = InkBox(shrink, 0, 0, 300, 120, kWhite);
  EXPECT_LT(s.b - s.t + 1, 30);
  EXPECT_LE(s.r, c.x + c.w);

  Canvas never(Paper());
  // No size can fit 10 pixels, so the search must stop at its smallest size instead of going on to
  // 0; ink at most 6 rows high shows that it did.
  c.w = 10;  // nothing fits: size 5
  c.size = 20;
  Paint(never, c, &black, &white);
  Box n = InkBox(never, 0, 0, 300, 120, kWhite);
  EXPECT_LE(n.b - n.t + 1, 6);
}

}  // namespace
