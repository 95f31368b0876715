// UTF-16 helpers: compare, case folding, numbers by C rules, UTF-8 conversion.
#include <clocale>
#include <cstring>

#include <gtest/gtest.h>

#include "shared/ztext.h"
#include "support/TestText.h"

TEST(Text, CompareIsUnsignedAndNullSafe) {
  EXPECT_LT(TxtCmp(u"a", u"\xE9"), 0);  // 0xE9 above 'a' as unsigned units
  EXPECT_GT(TxtCmp(u"\xFFFF", u"a"), 0);
  EXPECT_EQ(TxtCmp(nullptr, u""), 0);
  EXPECT_EQ(TxtCmpN(u"abc", u"abd", 2), 0);
  EXPECT_EQ(TxtCmpNoCase(u"\xC9t\xC9", u"\xE9T\xE9"), 0);
}

TEST(Text, CaseFoldingIgnoresProcessLocale) {
  const char* old = setlocale(LC_ALL, nullptr);
  std::string keep = old ? old : "C";
  setlocale(LC_ALL, "C");  // a plain C process locale must not stop Latin-1 folding
  EXPECT_EQ(ChrLower(u'\xD1'), u'\xF1');
  EXPECT_EQ(ChrUpper(u'\xFC'), u'\xDC');
  EXPECT_EQ(ChrLower(u'\x410'), u'\x430');  // Cyrillic
  EXPECT_EQ(ChrLower(u'\xD800'), u'\xD800');
  EXPECT_TRUE(ChrIsAlpha(u'\xF1'));
  setlocale(LC_ALL, keep.c_str());
}

TEST(Text, NumbersFollowCRules) {
  struct Row { const char16_t* in; long v; int used; const char* note; } rows[] = {
      {u"  +42x", 42, 5, "blanks and plus sign"},
      {u"\t-7", -7, 3, "tab and minus"},
      {u"abc", 0, 0, "nothing read"},
      {u"12\x663", 12, 2, "a non-ASCII digit ends the number"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const zchar* end = nullptr;
    EXPECT_EQ(TxtToLong(r.in, &end), r.v);
    EXPECT_EQ(end - r.in, r.used);
  }
  EXPECT_EQ(TxtToInt(u"99999999999"), 2147483647);
  EXPECT_EQ(TxtToInt(u"-99999999999"), -2147483647 - 1);
}

TEST(Text, DoublesIgnoreDecimalCommaLocales) {
  const char* old = setlocale(LC_NUMERIC, nullptr);
  std::string keep = old ? old : "C";
  if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) setlocale(LC_NUMERIC, "C.UTF-8");
  const zchar* end = nullptr;
  EXPECT_DOUBLE_EQ(TxtToDbl(u" 3.25kg", &end), 3.25);
  EXPECT_EQ(TxtLen(end), 2u);
  EXPECT_DOUBLE_EQ(TxtToDbl(u"-1e3"), -1000.0);
  setlocale(LC_NUMERIC, keep.c_str());
}

TEST(Text, Utf8RoundTripAndMalformedInput) {
  std::u16string s = u"a\xF1\x20AC\xD83D\xDE00z";
  EXPECT_EQ(FromUtf8(ToUtf8(s)), s);
  EXPECT_EQ(ToUtf8(std::u16string(u"\xD800x")), "\xEF\xBF\xBDx");  // lone surrogate
  EXPECT_EQ(FromUtf8("\xC0\xAF" "a"), u"\xFFFD\xFFFD" u"a");       // overlong form
  EXPECT_EQ(FromUtf8("\xE2\x82"), u"\xFFFD\xFFFD");                // cut sequence
  // ASCII runs on both sides of a sequence and of a fault.
  EXPECT_EQ(FromUtf8("ab\xC3\xA9" "cd\xE2\x82" "ef\xFF" "g"), u"ab\xE9" u"cd\xFFFD\xFFFD" u"ef\xFFFD" u"g");
}
