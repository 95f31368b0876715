// Layout and painting of the source document through a recording drawing context.
#include <gtest/gtest.h>

#include "support/RecordingDevCon.h"
#include "support/TestText.h"
#include "zfrn/windows/editor/SrcDoc.h"

namespace {

constexpr const char16_t* kBk = u"255,255,255";
constexpr const char16_t* kTx = u"0,0,0";
constexpr const char16_t* kC1 = u"0,0,150";
constexpr const char16_t* kC2 = u"0,128,0";
constexpr const char16_t* kC4 = u"150,0,0";

struct DocPaint : testing::Test {
  doc2 d;
  RecordingDevCon dc;
  void Paint(int height = 400, int scrollY = 0) {
    d.LayTokens(nullptr, nullptr);
    dc.Clear();
    d.Paint(0, 0, 600, height, 0, scrollY, &dc, kBk, kTx, kC1, kC2, kC4);
  }
  // The colour each drawn piece of text got, by its text.
  std::u16string ColourOf(const std::u16string& t) {
    for (const auto& x : dc.texts)
      if (x.text == t) return x.fg;
    return u"(none)";
  }
};

}  // namespace

TEST_F(DocPaint, ColoursInsideAndOutsideScripts) {
  d.SetText(u"<grp a=\"v\">var\r<script>\rvar x; // note\t y\r</script>", nullptr, 0);
  Paint();
  EXPECT_EQ(ColourOf(u"<"), kTx);    // a tag's < in the text colour
  EXPECT_EQ(ColourOf(u"grp"), kC1);  // the rest of the tag in colour 1
  EXPECT_EQ(ColourOf(u"\"v\""), kC4);
  EXPECT_EQ(dc.texts[5].text, u"var");  // outside the script: text colour
  EXPECT_EQ(dc.texts[5].fg, kTx);
  EXPECT_EQ(ColourOf(u"script"), kC1);
  int words = 0;
  for (const auto& t : dc.texts)
    if (t.text == u"var" && t.fg == kC1) ++words;
  EXPECT_EQ(words, 1);  // inside the script: colour 1
  EXPECT_EQ(ColourOf(u"// note"), kC2);
  EXPECT_EQ(ColourOf(u" y"), kC2);  // a comment colours the rest of its line, past TABs
  EXPECT_EQ(dc.font, u"Courier New");
  EXPECT_EQ(dc.fontHeight, 17);
}

TEST_F(DocPaint, BlockCommentCarriesAcrossScrolledLines) {
  d.SetText(u"a /* open\rmiddle\rend */ b", nullptr, 0);
  Paint(400, 16);  // the first line is scrolled out
  EXPECT_EQ(ColourOf(u"middle"), kC2);
  EXPECT_EQ(ColourOf(u"end "), kC2);
  EXPECT_EQ(ColourOf(u"*/"), kC2);
  EXPECT_EQ(ColourOf(u" b"), kTx);
}

TEST_F(DocPaint, TabWidthsFollowTheirColumn) {
  d.SetText(u"abcd\tx\rabcdef\t\tx", nullptr, 0);
  int widest = 0, lines = 0;
  d.LayTokens(&widest, &lines);
  EXPECT_EQ(d.Line(0).runs[1].width, 2);  // from column 4
  EXPECT_EQ(d.Line(1).runs[1].width, 6);  // two from column 6
  EXPECT_EQ(d.Line(1).runs[1].tabExp, std::u16string(6, u' '));
  EXPECT_EQ(widest, 13);
  EXPECT_EQ(lines, 3);
}

TEST_F(DocPaint, GutterAndMarkers) {
  const int marks[] = {1};
  d.SetText(u"x", marks, 1);
  d.SetExecLine(1, 1);
  Paint();
  EXPECT_EQ(dc.Pixel(0, 0), 0xD0D0D0);  // column 0 + row 0 is even: grey
  EXPECT_EQ(dc.Pixel(1, 0), 0xFFFFFF);
  EXPECT_EQ(dc.Pixel(0, 17), 0xFFFFFF);  // second line, row 17: odd
  EXPECT_EQ(dc.Pixel(7, 4), 0x960000);   // the disc's top row
  EXPECT_EQ(dc.Pixel(5, 4), 0xFFFFFF);  // beside it: the gutter
  EXPECT_EQ(dc.Pixel(2, 10), 0x960000);
  EXPECT_EQ(dc.Pixel(2, 12), 0xD0D0D0);
  EXPECT_EQ(dc.Pixel(16, 16 + 9), 0x000000);  // the arrow's tip on line 1
  EXPECT_EQ(dc.Pixel(8, 16 + 9), 0xFAFA00);   // its yellow inside
}

TEST_F(DocPaint, SelectionIsDrawnInverted) {
  d.SetText(u"hello", nullptr, 0);
  d.Select(1, 3);
  Paint();
  bool inverted = false;
  for (const auto& t : dc.texts)
    if (t.text == u"el" && t.fg == kBk && t.bg == kTx && t.x == 20 + 8) inverted = true;
  EXPECT_TRUE(inverted);
  d.Select(2, 2);
  Paint();
  for (const auto& t : dc.texts) EXPECT_EQ(t.fg, kTx);
}

TEST_F(DocPaint, RestOfEachRowIsFilled) {
  d.SetText(u"abc", nullptr, 0);
  Paint(48);
  ASSERT_EQ(dc.fills.size(), 3u);  // two lines and one row past them
  EXPECT_EQ(dc.fills[0].x, 20 + 3 * 8);
  EXPECT_EQ(dc.fills[0].w, 600 - 44);
  EXPECT_EQ(dc.fills[0].brush, kBk);
  EXPECT_EQ(dc.fills[2].y, 32);
}
