// The cell's text: every operation on both sides of the inline room, and pieces of the text
// itself given back to it.
#include <gtest/gtest.h>

#include <string>

#include "CellText.h"

namespace {
std::u16string Str(const CellText& t) { return std::u16string(t.data(), t.size()); }

// Checks the text against want, its ending zero and that its room holds it.
void ExpectText(const CellText& t, const std::u16string& want) {
  EXPECT_EQ(Str(t), want);
  EXPECT_EQ(t.c_str()[t.size()], u'\0');
  EXPECT_GE(t.capacity(), t.size());
  EXPECT_EQ(t.empty(), want.empty());
}

TEST(CellText, AppendsAndAssignsAcrossTheInlineRoom) {
  const std::u16string longText = u"abcdefghijklmnopqrstuvwxyz0123456789";
  for (size_t n = 0; n <= longText.size(); ++n) {
    SCOPED_TRACE(n);
    const std::u16string want = longText.substr(0, n);
    CellText a;
    a.assign(want.data(), n);
    ExpectText(a, want);
    CellText b;
    for (char16_t c : want) b.push_back(c);
    ExpectText(b, want);
    CellText c;
    c.append(want.data(), n / 2);
    c.append(want.data() + n / 2, n - n / 2);
    ExpectText(c, want);
    EXPECT_EQ(a.capacity() == CellText::kInline, n <= CellText::kInline);
  }
}

TEST(CellText, ClearAndAssignKeepTheRoomReleaseGivesItBack) {
  CellText t;
  const std::u16string big(300, u'x');
  t = big.c_str();
  const size_t room = t.capacity();
  ASSERT_GE(room, big.size());
  t.clear();
  ExpectText(t, u"");
  EXPECT_EQ(t.capacity(), room);
  t = u"ab";
  ExpectText(t, u"ab");
  EXPECT_EQ(t.capacity(), room);
  t.Truncate(5);  // longer than the text: nothing changes
  ExpectText(t, u"ab");
  t.Truncate(1);
  ExpectText(t, u"a");
  t.Release();
  ExpectText(t, u"");
  EXPECT_EQ(t.capacity(), CellText::kInline);
}

// A piece of the text handed back to it must survive the move to a larger room.
TEST(CellText, TakesPiecesOfItself) {
  const struct {
    const char* note;
    std::u16string start;
    size_t at, n;
    bool append;
    std::u16string want;
  } cases[] = {
      {"inline appended to itself, grows", u"abcde", 0, 5, true, u"abcdeabcde"},
      {"heap appended to itself, grows", u"0123456789", 2, 8, true, u"012345678923456789"},
      {"inline tail appended, stays inline", u"abc", 1, 2, true, u"abcbc"},
      {"heap piece assigned", u"0123456789", 3, 4, false, u"3456"},
      {"inline piece assigned", u"abcdef", 2, 3, false, u"cde"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    CellText t;
    t = c.start.c_str();
    if (c.append) t.append(t.data() + c.at, c.n);
    else t.assign(t.data() + c.at, c.n);
    ExpectText(t, c.want);
  }
}

TEST(CellText, SwapsAndCopiesInlineAndHeapTexts) {
  CellText small, large;
  small = u"hi";
  large = u"a text longer than the inline room";
  small.swap(large);
  ExpectText(small, u"a text longer than the inline room");
  ExpectText(large, u"hi");
  CellText copy;
  copy = small;
  ExpectText(copy, u"a text longer than the inline room");
  copy = large;
  ExpectText(copy, u"hi");
  const CellText& same = copy;
  copy = same;
  ExpectText(copy, u"hi");
  copy.reserve(100);
  ExpectText(copy, u"hi");
  EXPECT_GE(copy.capacity(), 100u);
}
}  // namespace
