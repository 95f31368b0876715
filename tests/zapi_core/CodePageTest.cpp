// Code-page conversion against iconv's own tables, sizes, selectors and unmappable text.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "tables/CodePage.h"

using namespace zapi;

namespace {

// iconv's answer for one byte, or -1 when the code page leaves it undefined.
int IconvByte(const char* charset, unsigned char b) {
  // The byte order is named so that iconv puts no byte order mark before the character, which
  // would break the two-byte check below.
  iconv_t cd = iconv_open("UTF-16LE", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return -2;
  char in = static_cast<char>(b);
  unsigned char out[4];
  char* ip = &in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = 1, ol = sizeof out;
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  // Exactly two bytes must come out, one UTF-16 unit, which is put together low byte first. A
  // charset that iconv does not know gives -2 instead, so that the test can tell it from an
  // undefined byte.
  if (r == static_cast<size_t>(-1) || sizeof out - ol != 2) return -1;
  return out[0] | (out[1] << 8);
}

}  // namespace

TEST(CodePage, EveryByteDecodesAsIconvSaysAndRoundTrips) {
  // Selector 9 names no code page of its own and must behave as 0 does.
  struct Row {
    int selector;
    const char* charset;
  } rows[] = {{0, "CP1252"}, {1, "CP850"}, {9, "CP1252"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.charset);
    for (int b = 1; b < 256; ++b) {
      char in[2] = {static_cast<char>(b), 0};
      zchar wide[4] = {};
      ASSERT_EQ(CpToWide(in, wide, 1, 4, r.selector), 1) << b;
      int expected = IconvByte(r.charset, static_cast<unsigned char>(b));
      ASSERT_NE(expected, -2);
      // A byte that the code page leaves undefined is expected as the character of the same
      // number: 0x81 in CP1252 gives U+0081. This is what lets all 255 bytes survive the round
      // trip below.
      EXPECT_EQ(wide[0], expected < 0 ? b : expected) << "byte " << b;

      char back[4] = {};
      ASSERT_EQ(CpToMb(wide, back, 1, 4, r.selector), 1);
      EXPECT_EQ(static_cast<unsigned char>(back[0]), b) << "byte " << b << " round trip";
    }
  }
}

TEST(CodePage, SelectorsSizesAndTerminators) {
  struct Row {
    std::u16string text;
    int selector;
    std::string bytes;
    const char* note;
  } rows[] = {
      {u"caf\u00e9", 2, "caf\xc3\xa9", "UTF-8"},
      {u"caf\u00e9", 0, "caf\xe9", "ANSI"},
      {u"caf\u00e9", 7, "caf\xe9", "unknown selectors mean ANSI"},
      {u"caf\u00e9", 1, "caf\x82", "OEM"},
      {u"\u20ac5", 0, "\x80" "5", "euro sign in ANSI"},
      {u"\u20ac5", 1, "?5", "OEM has no euro sign"},
      {u"\U0001F600", 0, "?", "one mark for a surrogate pair"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    char out[16];
    // The filler leaves no zero byte in the buffer, so the result has to be cut by the returned
    // count and not by a terminator.
    std::memset(out, 'x', sizeof out);
    int n = CpToMb(r.text.c_str(), out, r.text.size(), sizeof out, r.selector);
    EXPECT_EQ(std::string(out, n > 0 ? n : 0), r.bytes);
    // A null output with capacity 0 only asks for the size, which must equal what the real
    // conversion wrote.
    EXPECT_EQ(CpToMb(r.text.c_str(), nullptr, r.text.size(), 0, r.selector), static_cast<int>(r.bytes.size()));
    // A question mark stands for a character that was lost, so those rows cannot be turned back
    // into their text.
    if (r.bytes.find('?') == std::string::npos) {
      zchar wide[16];
      int w = CpToWide(r.bytes.data(), wide, r.bytes.size(), 16, r.selector);
      EXPECT_EQ(std::u16string(wide, w > 0 ? w : 0), r.text);
    }
  }

  // -1 takes the terminator along and counts it.
  char out[8];
  // Two letters and the terminator make 3, and comparing 3 bytes covers the zero as well.
  EXPECT_EQ(CpToMb(u"ab", out, static_cast<size_t>(-1), 8, 0), 3);
  EXPECT_EQ(std::memcmp(out, "ab", 3), 0);
  zchar wide[8];
  EXPECT_EQ(CpToWide("ab", wide, static_cast<size_t>(-1), 8, 0), 3);
  EXPECT_EQ(wide[2], 0);
}

TEST(CodePage, TooSmallOutputWritesNothingAndGivesZero) {
  char out[4] = {'k', 'k', 'k', 'k'};
  // Five bytes are needed and three are free. The call gives 0 and leaves the buffer whole, so a
  // caller never sees a cut text.
  EXPECT_EQ(CpToMb(u"hello", out, 5, 3, 0), 0);
  EXPECT_EQ(std::string(out, 4), "kkkk");
  zchar wide[2] = {u'k', u'k'};
  EXPECT_EQ(CpToWide("hello", wide, 5, 2, 2), 0);
  EXPECT_EQ(wide[0], u'k');
  EXPECT_EQ(CpToMb(nullptr, out, 1, 4, 0), 0);
  EXPECT_EQ(CpToWide(nullptr, wide, 1, 2, 0), 0);
  EXPECT_EQ(CpToMb(u"x", out, 0, 4, 0), 0);
}

TEST(CodePage, BadUtf8BecomesReplacementCharacter) {
  zchar wide[8];
  // 0xff can never occur in UTF-8. It becomes one U+FFFD and the b after it is still read, so
  // three units come out.
  int n = CpToWide("a\xff" "b", wide, 3, 8, 2);
  EXPECT_EQ(std::u16string(wide, n), u"a\ufffdb");
}

TEST(CodePage, OemAndAnsiRecodeByteForByteInPlace) {
  char buf[] = "\x82t\x82";  // "été" in the OEM code page
  // Source and target may be one buffer because each byte becomes exactly one byte: 0x82 turns
  // into 0xe9 and back, and the t stays.
  EXPECT_EQ(CpOemToAnsi(buf, buf), 1);
  EXPECT_STREQ(buf, "\xe9t\xe9");
  EXPECT_EQ(CpAnsiToOem(buf, buf), 1);
  EXPECT_STREQ(buf, "\x82t\x82");

  char box[] = "\xc9\xcd";  // box drawing in OEM has no ANSI form
  // Sized from box, so it has room for the two marks and the terminator.
  char out[sizeof box];
  CpOemToAnsi(box, out);
  EXPECT_STREQ(out, "??");
  EXPECT_EQ(CpOemToAnsi(nullptr, out), 0);
}
