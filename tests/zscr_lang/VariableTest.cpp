// The value cell: readings of each representation, text decoding, copies and conversions.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <cmath>
#include <limits>

#include "ScrTestUtil.h"
#include "Variable.h"
#include "shared/zstring2.h"

namespace {
// Exercises the value cell by storing a value in one representation and reading it back as text,
// integer and double, then does the same for copies and numeric conversions. Most tests walk a
// table of rows: each row gets its own cell, and the trace names the row that failed. The last
// test switches the numeric locale of the whole process to a decimal comma, proves with a printf
// probe that the switch took effect, checks that the cell still reads and writes a point, and ends
// by putting the "C" locale back.
struct ReadCase {
  const char* note;
  // A plain function pointer, so the lambdas in the table cannot capture anything; each row writes
  // its value out in full.
  void (*set)(Variable&);
  const zchar* txt;
  int i;
  double d;
};

TEST(Variable, ReadsEachRepresentation) {
  const ReadCase cases[] = {
      {"new cell", [](Variable&) {}, u"", 0, 0.0},
      {"null text", [](Variable& v) { v.SetTxt(nullptr); }, u"", 0, 0.0},
      {"integer 7", [](Variable& v) { v.SetInt(7); }, u"7", 7, 7.0},
      {"integer -12", [](Variable& v) { v.SetInt(-12); }, u"-12", -12, -12.0},
      {"double 7.25", [](Variable& v) { v.SetDbl(7.25); }, u"7.25", 7, 7.25},
      {"tiny double", [](Variable& v) { v.SetDbl(1e-10); }, u"0", 0, 1e-10},
      {"-0.5", [](Variable& v) { v.SetDbl(-0.5); }, u"-0.5", 0, -0.5},
      {"0.1+0.2", [](Variable& v) { v.SetDbl(0.1 + 0.2); }, u"0.3", 0, 0.1 + 0.2},
      {"1/3", [](Variable& v) { v.SetDbl(1.0 / 3); }, u"0.3333333333", 0, 1.0 / 3},
      {"2.9 truncates", [](Variable& v) { v.SetDbl(2.9); }, u"2.9", 2, 2.9},
      {"-2.9 truncates", [](Variable& v) { v.SetDbl(-2.9); }, u"-2.9", -2, -2.9},
      {"leading number", [](Variable& v) { v.SetTxt(u"12abc"); }, u"12abc", 12, 12.0},
      {"no number", [](Variable& v) { v.SetTxt(u"abc"); }, u"abc", 0, 0.0},
      {"blanks and sign", [](Variable& v) { v.SetTxt(u"  -3.5e2x"); }, u"  -3.5e2x", -3, -350.0},
      {"decimal comma is no number", [](Variable& v) { v.SetTxt(u"1,5"); }, u"1,5", 1, 1.0},
      {"huge text clamps", [](Variable& v) { v.SetTxt(u"99999999999"); }, u"99999999999", INT_MAX, 99999999999.0},
      {"double beyond int32", [](Variable& v) { v.SetDbl(3e9); }, u"3000000000", INT_MIN, 3e9},
      {"NaN", [](Variable& v) { v.SetDbl(std::numeric_limits<double>::quiet_NaN()); }, u"NaN", INT_MIN, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.note);
    Variable v(u"v");
    c.set(v);
    EXPECT_EQ(U16(v.GetTxt()), c.txt);
    EXPECT_EQ(v.GetInt(), c.i);
    // NaN differs from itself, so a comparison would fail even for a right answer. The 0 in the
    // NaN row is therefore not checked.
    if (!std::isnan(v.GetDbl())) {
      EXPECT_DOUBLE_EQ(v.GetDbl(), c.d);
    }
  }
}

// Every finite double has room for its text: no cut to the empty text at 40 characters.
TEST(Variable, LargeDoublesKeepTheirText) {
  Variable v;
  v.SetDbl(1e35);
  // 1e35 has no exact double. The text holds the 35 digits of the nearest one, not a 1 followed by
  // zeros.
  EXPECT_EQ(U16(v.GetTxt()), u"99999999999999996863366107917975552");
  v.SetDbl(-1.7976931348623157e308);
  EXPECT_EQ(TxtLen(v.GetTxt()), 310u);  // the sign and 309 digits
}


// Whole numbers take a short way to their digits: it must give what the general number
// format gives, at both ends of its range and on either side of it.
TEST(Variable, WholeNumbersReadAsTheGeneralFormatWrites) {
  // The rows include the lowest int32 and the number one above the highest, a zero with its sign
  // bit set, and 4503599627370497, which is 2^52 + 1 and still exact in a double.
  const double cases[] = {0.0,   -0.0,   1.0,    -1.0,         7.0,          -2147483648.0, 2147483648.0,
                          1e15,  -1e15,  999999999999999.0,    1e17,         -1e17,         1e18,
                          -1e18, 1e19,   4503599627370497.0,   123456789.0,  2.5,           -0.5,
                          1e-10, -1e-10, 0.1};
  for (double x : cases) {
    SCOPED_TRACE(x);
    zchar want[400];
    // The expected text is made by FmtDbl from the same double, so a new row needs only its
    // number.
    FmtDbl(want, 400, -1, x);
    Variable v;
    v.SetDbl(x);
    EXPECT_EQ(U16(v.GetTxt()), U16(want));
  }
}
// A code is a backslash, # and three digits, from 001 to 255 in these rows: \#065 becomes A. 000,
// 256 and the two-digit form stay as written. With two backslashes in front, the first stays and
// the second starts the code, which gives \A.
TEST(Variable, StoredTextDecodesCharacterCodes) {
  struct Case {
    const zchar* in;
    const zchar* out;
  } cases[] = {
      {u"\\#065", u"A"},
      {u"x\\#065\\#066y", u"xABy"},
      {u"\\#000", u"\\#000"},
      {u"\\#256", u"\\#256"},
      {u"\\#65", u"\\#65"},
      {u"\\#255", u"\u00ff"},
      {u"\\\\#065", u"\\A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.in));
    Variable v;
    v.SetTxt(c.in);
    EXPECT_EQ(U16(v.GetTxt()), c.out);
  }
}

TEST(Variable, CopyKeepsEveryRepresentationAndTheFlags) {
  Variable a(u"a"), b(u"b");
  a.SetDbl(2.5);
  // Only b gets the flag. If the copy took over a's flags, the IsByRef check below would fail.
  b.SetByRef(true);
  b.CopyFrom(&a);
  EXPECT_EQ(U16(b.GetTxt()), u"2.5");
  EXPECT_EQ(U16(b.GetName()), u"b");
  EXPECT_TRUE(b.IsByRef());  // the destination's flags stay
  a.SetTxt(u"x");
  EXPECT_EQ(U16(b.GetTxt()), u"2.5");  // a value copy
  // Copying a cell onto itself must keep its text; a copy that dropped the old value before
  // reading the source would lose it here.
  b.CopyFrom(&b);
  EXPECT_EQ(U16(b.GetTxt()), u"2.5");
}

// DblToInt cuts the fraction first and then checks the range, so 2147483647.9 still fits.
// Out-of-range values and infinity give INT_MIN, where a plain C++ cast would be undefined. IntRem
// takes the sign of the dividend: -7 is -3 * 2 - 1.
TEST(Variable, ConversionsThatCppGetsWrong) {
  EXPECT_EQ(DblToInt(2147483647.9), INT_MAX);
  EXPECT_EQ(DblToInt(2147483648.0), INT_MIN);
  EXPECT_EQ(DblToInt(-2147483648.9), INT_MIN);
  EXPECT_EQ(DblToInt(-2147483649.0), INT_MIN);
  EXPECT_EQ(DblToInt(std::numeric_limits<double>::infinity()), INT_MIN);
  EXPECT_EQ(IntRem(INT_MIN, -1), 0);  // would trap on x86
  EXPECT_EQ(IntRem(7, 0), 0);
  EXPECT_EQ(IntRem(-7, 2), -1);
}

// Builds a locale with a decimal comma in a scratch folder (the machine may have none).
bool UseCommaLocale() {
  if (setlocale(LC_NUMERIC, "de_DE.UTF-8")) return true;
  // mkdtemp writes the chosen name over the six X characters, so this has to be a writable array.
  char dir[] = "/tmp/zscr-locale-XXXXXX";
  if (!mkdtemp(dir)) return false;
  const std::string cmd = std::string("localedef -i de_DE -f UTF-8 ") + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return false;
  // Has to come before the second setlocale, which looks for the new locale in this folder.
  setenv("LOCPATH", dir, 1);
  const bool ok = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);  // the loaded locale stays mapped
  return ok;
}

TEST(Variable, NumbersIgnoreTheProcessLocale) {
  ASSERT_TRUE(UseCommaLocale()) << "localedef and the de_DE locale source are needed";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 2.5);
  ASSERT_STREQ(probe, "2,5");  // the locale is in force
  Variable v;
  v.SetDbl(2.5);
  EXPECT_EQ(U16(v.GetTxt()), u"2.5");
  v.SetTxt(u"3.75");
  EXPECT_EQ(v.GetDbl(), 3.75);
  v.SetTxt(u"3,75");
  // The comma ends the number although the locale in force would accept it as the decimal sign.
  EXPECT_EQ(v.GetDbl(), 3.0);
  setlocale(LC_NUMERIC, "C");
}
}  // namespace
