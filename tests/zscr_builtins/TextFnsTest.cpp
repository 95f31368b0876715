// The text built-ins as plain functions.
#include <gtest/gtest.h>

#include "support/TestText.h"
#include "zscr/builtins/TextFns.h"

// Calls the compare, cut, trim and escape functions directly, mostly from tables of inputs and
// expected results. Null texts appear in several cases and must act like empty ones. The rows
// concentrate on the edges: counts that are zero, negative or far too large, and backslashes that
// may or may not belong to an escape.
TEST(TextFns, StrCmpOrdersByCodeUnits) {
  struct Row { const zchar* a; const zchar* b; int want; } rows[] = {
      {u"abc", u"abd", -1}, {u"abd", u"abc", 1}, {u"ab", u"abc", -1}, {u"", u"", 0},
      {nullptr, u"", 0},   {u"\xFFFF", u"a", 1}, {u"abc", u"abc", 0},
  };
  // The value itself is compared, so StrCmpTxt must return exactly -1, 0 or 1; for MemCmpTxt only
  // the sign counts.
  for (const Row& r : rows) EXPECT_EQ(StrCmpTxt(r.a, r.b), r.want);
}

TEST(TextFns, MemCmpStopsAtTheShorterText) {
  struct Row { const zchar* a; const zchar* b; int n; int sign; const char* note; } rows[] = {
      {u"abcX", u"abcY", 3, 0, "equal in the compared units"},
      {u"abcX", u"abcY", 4, -1, "first difference"},
      {u"ab", u"ab", 1000, 0, "count past both ends"},
      {u"ab", u"abc", 1000, -1, "shorter is lower"},
      {u"b", u"a", 0, 0, "count 0"},
      {u"b", u"a", -5, 0, "negative count"},
      {nullptr, u"a", 5, -1, "missing text is empty"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const int got = MemCmpTxt(r.a, r.b, r.n);
    EXPECT_EQ((got > 0) - (got < 0), r.sign);
  }
  // A text without room past its terminator: a read beyond it would trip the sanitizer.
  zchar* a = new zchar[2]{u'x', 0};
  zchar* b = new zchar[3]{u'x', u'y', 0};
  EXPECT_LT(MemCmpTxt(a, b, 1 << 20), 0);
  delete[] a;
  delete[] b;
}

TEST(TextFns, MidCutsAndClamps) {
  // A negative start counts as 0, and a count of 0 or less takes the rest of the text. In the last
  // row start + count would overflow an int, so the count has to be limited by the length that
  // remains.
  struct Row { const zchar* t; int start, count; const char* want; } rows[] = {
      {u"abcdef", 2, 3, "cde"}, {u"abcdef", 4, 10, "ef"}, {u"abcdef", 2, 0, "cdef"},
      {u"abcdef", -1, 2, "ab"}, {u"abc", 5, 1, ""},       {u"abc", 3, 1, ""},
      {u"abc", 0, -4, "abc"},   {nullptr, 0, 1, ""},      {u"abc", 1, 2147483647, "bc"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    EXPECT_EQ(ToUtf8(MidTxt(r.t, r.start, r.count)), r.want);
  }
}

TEST(TextFns, TrimRemovesBlanksTabsAndEscapedCrs) {
  // A backslash and the CR after it are removed as a pair. Before anything else, or at the very
  // end, the backslash is text and stops the trimming.
  struct Row { const zchar* in; const zchar* want; const char* note; } rows[] = {
      {u"  a b \t", u"a b", "blanks and a tab"},
      {u"x\\\r", u"x", "a backslash and a CR at the end"},
      {u"x\n", u"x\n", "LF stays"},
      {u"\\\r  y", u"y", "escaped CR at the front"},
      {u" \\y ", u"\\y", "a backslash not before a CR stays"},
      {u"   ", u"", "only blanks"},
      {u"\\", u"\\", "a lone backslash"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(TrimTxt(r.in), std::u16string(r.want));
  }
}

TEST(TextFns, EscapeAndUnescapeRoundTrip) {
  const std::u16string plain = u"say \"hi\"\r\n";
  const std::u16string esc = EscScpTxt(plain.c_str());
  // The CR and LF stay as they are with a backslash in front; they are not turned into the letters
  // r and n.
  EXPECT_EQ(esc, u"say \\\"hi\\\"\\\r\\\n");
  EXPECT_EQ(UnescScpTxt(esc.c_str()), plain);
  EXPECT_EQ(EscScpTxt(u""), u"");
  EXPECT_EQ(UnescScpTxt(nullptr), u"");
}
