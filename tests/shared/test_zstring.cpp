// The string builder: trimming, growth rule, escaping through the builder, FmtDbl.
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "shared/zstring2.h"
#include "support/TestText.h"

namespace {

// Fixes the visible behaviour of the string builder, the number formatter and the text helpers,
// down to exact capacities. Most tests build a fresh object, apply a few calls and compare the
// text; the tables run one check over many inputs. The growth test first brings a builder to a
// known room and length, since the rule depends on both.
std::u16string Fmt(double x, int decimals = -1) {
  zchar buf[kDblTxtRoom];
  return FmtDbl(buf, kDblTxtRoom, decimals, x);
}

// A builder holding len characters in a room of cap characters.
std::unique_ptr<zstring2> BuilderAt(int cap, int len) {
  auto s = std::make_unique<zstring2>();
  std::u16string fill(static_cast<size_t>(cap), u'x');
  // Filling to cap makes the builder grow to that room, and the shorter text set afterwards keeps
  // it. This works only for a cap that growth hits exactly, such as 400, which the check confirms.
  s->SetTxt(fill.c_str());
  EXPECT_EQ(s->Cap(), cap);
  s->SetTxt(fill.substr(0, static_cast<size_t>(len)).c_str());
  return s;
}

}  // namespace

TEST(Zstring, SetAndAddCutThenTrimBlanksOnly) {
  // A max of 0 means no limit. The cut comes before the trim: "  ab  " cut to three is "  a",
  // which trims to "a".
  struct Row { const char16_t* in; int trim, max; const char16_t* out; const char* note; } rows[] = {
      {u"  ab  ", 1, 0, u"ab", "trim both ends"},
      {u"  ab  ", 1, 3, u"a", "cut to three first, then trim"},
      {u"ab", 0, 5, u"ab", "shorter than max is taken whole"},
      {u"   ", 1, 0, u"", "blanks only"},
      {u"\tab \n", 1, 0, u"\tab \n", "tabs and line breaks stay"},
      {nullptr, 1, 0, u"", "null is the empty text"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    zstring2 s;
    s.SetTxt(r.in, r.trim, r.max);
    EXPECT_EQ(U16(s.GetTxt()), r.out);
    // The bracket shows that AddTxt trims just the added piece and keeps what was there.
    zstring2 a;
    a.AddTxt(u"[");
    a.AddTxt(r.in, r.trim, r.max);
    EXPECT_EQ(U16(a.GetTxt()), u"[" + std::u16string(r.out));
  }
}

TEST(Zstring, GrowthRuleDoublesAheadOfNinetyPercent) {
  auto s = BuilderAt(400, 350);  // ordinary growth doubles 200 to 400
  s->AddTxt(u"0123456789");      // 360 is not above 0.9 * 400
  EXPECT_EQ(s->Cap(), 400);
  // The new room is 2 * 361 = 722, not the next doubling to 800.
  s->AddTxt(u"x");  // 361 is: the room becomes twice what is needed
  EXPECT_EQ(s->Cap(), 722);
  EXPECT_EQ(s->Len(), 361);
  auto t = BuilderAt(400, 350);
  // Length 351 still fits in 400, so the room stays.
  t->AddChr(u'y');  // single characters use ordinary growth only
  EXPECT_EQ(t->Cap(), 400);
}

TEST(Zstring, NewAndClearedBuildersHaveRoomFor200) {
  zstring2 s;
  EXPECT_EQ(s.Cap(), 200);
  s.AddRep(u"abc", 500);
  EXPECT_EQ(s.Len(), 1500);
  // Clear goes back to the starting room, whereas setting a shorter text keeps the larger one.
  s.Clear();
  EXPECT_EQ(s.Cap(), 200);
  EXPECT_EQ(U16(s.GetTxt()), u"");
}

TEST(Zstring, AppendsNumbersAndOwnText) {
  zstring2 s;
  s.SetInt(-12);
  // Numbers are appended without a separator, so -12 and 7 read "-127".
  s.Add(7);
  s.AddChr(u' ');
  s.AddDbl(2.5);
  s.AddCrLf();
  EXPECT_EQ(U16(s.GetTxt()), u"-127 2.5\r\n");
  s.SetTxt(u"abcdef");
  s.AddTxt(s.GetTxt());  // its own text, through a reallocation-safe path
  EXPECT_EQ(U16(s.GetTxt()), u"abcdefabcdef");
  // The source lies inside the builder's own text. From offset 3 that is "defabcdef", cut to four
  // units, so it must not be overwritten before it is read.
  s.SetTxt(s.GetTxt() + 3, 0, 4);
  EXPECT_EQ(U16(s.GetTxt()), u"defa");
}

TEST(Zstring, AddDblKeepsHugeNumbersWhole) {
  zstring2 s;
  s.AddDbl(1e308);
  // 1e308 is a 1 followed by 308 more digits, written out without an exponent.
  EXPECT_EQ(s.Len(), 309);
  EXPECT_EQ(s.GetTxt()[0], u'1');
}

TEST(Zstring, EscapingThroughTheBuilder) {
  zstring2 s;
  s.AddEsc(u"a\"b");
  EXPECT_EQ(U16(s.GetTxt()), u"a\\\"b");
  // Decodes the builder's own text in place, so the earlier content has to be cleared before each
  // new notation is tried.
  s.Unesc();
  EXPECT_EQ(U16(s.GetTxt()), u"a\"b");
  s.Clear();
  s.AddEscXml(u"<a & 'b'>");
  EXPECT_EQ(U16(s.GetTxt()), u"&lt;a &amp; &apos;b&apos;&gt;");
  s.UnescXml();
  EXPECT_EQ(U16(s.GetTxt()), u"<a & 'b'>");
  s.Clear();
  s.AddEscJson(u"a/b\"c\t");
  EXPECT_EQ(U16(s.GetTxt()), u"a\\/b\\\"c\\t");
  s.UnescJson();
  EXPECT_EQ(U16(s.GetTxt()), u"a/b\"c\t");
}

TEST(FmtDbl, AutomaticAndFixedForms) {
  // -1 picks the number of decimals from the size of the value, so that 12345678901234.5 keeps
  // one. Trailing zeros go in the fixed form too: 7.999 rounds to 8.00 and is written "8", and
  // -0.001 rounds to zero and loses its sign.
  struct Row { double x; int dec; const char16_t* out; const char* note; } rows[] = {
      {0.5, -1, u"0.5", "half"},
      {2.0, -1, u"2", "integer loses its point"},
      {1234.5678, -1, u"1234.5678", "four decimals kept"},
      {0.0000000001, -1, u"0", "below 1e-9"},
      {-3.25, -1, u"-3.25", "negative"},
      {1.0 / 3, -1, u"0.3333333333", "ten decimals at most"},
      {12.5, -1, u"12.5", "trailing zero cut"},
      {12345678901234.5, -1, u"12345678901234.5", "14 integer digits give one decimal"},
      {123456789012345.4, -1, u"123456789012345", "15 give none"},
      {1234567890123456.0, -1, u"1234567890123456", "16 or more give two, cut"},
      {3.10, 2, u"3.1", "fixed two decimals"},
      {7.999, 2, u"8", "rounds up to an integer"},
      {-0.001, 2, u"0", "never a negative zero"},
      {std::nan(""), -1, u"NaN", "not a number"},
      {std::numeric_limits<double>::infinity(), -1, u"INF", "infinity"},
      {-std::numeric_limits<double>::infinity(), 2, u"-INF", "negative infinity"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(Fmt(r.x, r.dec), r.out);
  }
}

TEST(FmtDbl, TooSmallDestinationGetsTheEmptyText) {
  // The filler shows that the terminator is really written when the number does not fit.
  zchar buf[4] = {u'x', u'x', u'x', u'x'};
  FmtDbl(buf, 4, -1, 12.5);  // "12.5" needs five
  EXPECT_EQ(buf[0], 0);
  // Three characters and the terminator fill the four units exactly.
  FmtDbl(buf, 4, -1, 1.5);
  EXPECT_EQ(U16(buf), u"1.5");
}

TEST(TextHelpers, DupFindCompare) {
  // DupTxt hands over an array that the caller must delete[], even for null. A limit of 0 copies
  // the whole text.
  std::unique_ptr<zchar[]> a(DupTxt(u"abcdef", 3)), b(DupTxt(nullptr, 0)), c(DupTxt(u"xy", 0));
  EXPECT_EQ(U16(a.get()), u"abc");
  EXPECT_EQ(U16(b.get()), u"");
  EXPECT_EQ(U16(c.get()), u"xy");
  // The text to look for comes first. An empty one is found, and one longer than the searched text
  // is not.
  EXPECT_EQ(FindTxtNoCase(u"ABC", u"xxabcxx"), 1);
  EXPECT_EQ(FindTxtNoCase(u"abcd", u"abc"), 0);
  EXPECT_EQ(FindTxtNoCase(u"", u"abc"), 1);
  // Case is ignored beyond ASCII as well: 0xD1 and 0xF1 are the two cases of one letter.
  EXPECT_EQ(FindTxtNoCase(u"\xD1", u"a\xF1"), 1);
  EXPECT_EQ(CmpTxtN(u"abc", u"abd", 2), 0);
  EXPECT_EQ(CmpTxtN(u"abc", u"abd", 3), -1);
  EXPECT_EQ(CmpTxtN(u"ab", u"abc", 3), -1);  // the terminator takes part
  // Units compare as unsigned; read as signed 16-bit values, 0xFFFF would sort below 'b'.
  EXPECT_EQ(CmpTxtN(u"a\xFFFF", u"ab", 2), 1);
}

TEST(TextHelpers, NvoAndDelZstring) {
  // The caller owns the new builder and gives it back through DelZstring, which also accepts null.
  zstring2* s = NvoZstring(u"abcdef", 4);
  EXPECT_EQ(U16(s->GetTxt()), u"abcd");
  DelZstring(s);
  DelZstring(nullptr);
}
