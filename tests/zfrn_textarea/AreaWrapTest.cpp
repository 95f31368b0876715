// Word wrap of the text area, seen through its painting and its content rectangle: where
// lines break, what a break drops, and that no character is ever lost.
#include <random>
#include <set>

#include "tests/zfrn_textarea/AreaFixture.h"

namespace {

// Widths come from WidthFor(), so 5 characters are 43 pixels. In "abc  def" the break drops the
// first space and the second opens the next line. Width 0 leaves 3 pixels, less than a character,
// yet each line must still take one or the wrap would never advance.
TEST_F(AreaTest, WrapBreaksAtWordsAndCutsWordsTooWideAlone) {
  struct Case {
    std::u16string text;
    int chars;  // wrap width in characters
    std::vector<std::u16string> lines;
    const char* note;
  } cases[] = {
      {u"abc def", 5, {u"abc", u"def"}, "the space at a soft break is dropped"},
      {u"abc def", 7, {u"abc def"}, "a line exactly as wide as the area"},
      {u"abc  def", 5, {u"abc", u" def"}, "only one space is dropped"},
      {u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}, "a long word is cut where it stops fitting"},
      {u"ab\rcd", 10, {u"ab", u"cd"}, "a CR ends its line"},
      {u"ab\r", 10, {u"ab", u""}, "text after the last CR is a line, even empty"},
      {u"\r\r", 10, {u"", u"", u""}, "a CR that starts the text"},
      {u"", 10, {u""}, "an empty text is one empty line"},
      {u"ab cdefghij", 4, {u"ab", u"cdef", u"ghij"}, "a word that does not fit moves on whole"},
      {u"      abc", 4, {u"    ", u"  ab", u"c"}, "spaces that do not fit are cut like a word"},
      {u"a b c", 1, {u"a", u"b", u"c"}, "one character a line"},
      {u"abc", 0, {u"a", u"b", u"c"}, "narrower than a character: still one a line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    ed->SetTxt(c.text.c_str());
    // The height of 2000 leaves room for every line, so no scroll bar narrows the wrap width.
    Place(WidthFor(c.chars), 2000);
    // Paint() sizes its result by the content height, so a line without text still appears as an
    // empty string.
    EXPECT_EQ(Paint(), c.lines);
  }
}

// At 6 characters the text wraps to "abc", "defgh" and "x", which gives 5 * 8 = 40 pixels by 3 *
// 16 = 48.
TEST_F(AreaTest, ContentRectangleIsWidestLineByLineCount) {
  ed->SetTxt(u"abc defgh\rx");
  Place(WidthFor(6), 2000);
  Paint();
  int x, y, w, h;
  ed->GetRect(&x, &y, &w, &h);
  EXPECT_EQ(w, 5 * kCw) << "\"defgh\" is the widest line";
  EXPECT_EQ(h, 3 * kLh);
}

// The dropped space separates two caret places: position 3 ends the first line and position 4
// starts the second.
TEST_F(AreaTest, EndStopsAfterTheLastWordOfTheLine) {
  Start(u"abc def", WidthFor(5));
  At(1);
  Key(kEnd);
  EXPECT_EQ(WithCaret(), u"abc| def");
  Key(kDown);
  Key(kHome);
  EXPECT_EQ(WithCaret(), u"abc |def");
  Key(kEnd);
  EXPECT_EQ(WithCaret(), u"abc def|");
}

// The lines drawn are the text, cut where a break dropped one space or CR, or nothing.
bool SplitsText(const std::u16string& text, const std::vector<std::u16string>& lines) {
  // Every offset where the next line could begin. A set is needed because a break before a space
  // may have kept or dropped it: for "a b" cut into "a" and "b", offsets 1 and 2 are both tried
  // and just 2 matches.
  std::set<size_t> at = {0};
  for (size_t i = 0; i < lines.size(); ++i) {
    std::set<size_t> next;
    for (size_t p : at) {
      if (text.compare(p, lines[i].size(), lines[i]) != 0) continue;
      const size_t e = p + lines[i].size();
      if (i + 1 == lines.size()) {
        if (e == text.size()) return true;
        continue;
      }
      next.insert(e);
      // Adding e + 1 only inside the text keeps each offset at most text.size(), beyond which
      // compare() would throw.
      if (e < text.size() && (text[e] == u' ' || text[e] == u'\r')) next.insert(e + 1);
    }
    at = std::move(next);
  }
  return false;
}

TEST_F(AreaTest, WrapLosesNoCharacterAtAnyWidth) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  // Repeated letters and spaces weight the draw: 3 of 17 characters are spaces, one is a CR.
  const std::u16string alphabet = u"aaaaabbbcc   \r\"'/";
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
    const int chars = static_cast<int>(rng() % 12);
    SCOPED_TRACE(testing::Message() << "width " << chars << " text \"" << ToUtf8(text) << "\"");
    ed->SetTxt(text.c_str());
    Place(WidthFor(chars), 100000);
    const std::vector<std::u16string> lines = Paint();
    ASSERT_TRUE(SplitsText(text, lines));
    for (const auto& l : lines) {
      // A width of 0 still allows one character, as in the table above.
      EXPECT_LE(static_cast<int>(l.size()), std::max(chars, 1)) << ToUtf8(l);
    }
  }
}

}  // namespace
