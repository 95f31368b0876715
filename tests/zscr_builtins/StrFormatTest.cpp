// strFormat: amounts in words, number formats, dates, case mapping and RoundDec.
#include <gtest/gtest.h>

#include "support/TestText.h"
#include "zscr/builtins/StrFormat.h"

namespace {

// Checks StrFormat through its text arguments, and RoundDec directly. Arg fills the text, floating
// and integer readings of one argument, so a call carries all three whatever the format word uses.
// Fmt packs five such arguments into the array StrFormat takes, with left-out ones as empty texts,
// and returns UTF-8 for comparison with the exact text in each row.
StrFormatArg Arg(const zchar* t) {
  StrFormatArg a;
  a.txt = t;
  a.dbl = TxtToDbl(t);
  a.num = TxtToInt(t);
  return a;
}

std::string Fmt(const zchar* f, const zchar* e1 = u"", const zchar* e2 = u"", const zchar* e3 = u"",
                const zchar* e4 = u"", const zchar* e5 = u"") {
  const StrFormatArg e[kStrFormatArgs] = {Arg(e1), Arg(e2), Arg(e3), Arg(e4), Arg(e5)};
  return ToUtf8(StrFormat(f, e));
}

}  // namespace

TEST(StrFormat, AmountsInWords) {
  // Language 0 is Spanish and 1 English. The singular PESO follows the last group of three digits:
  // 1001 ends in 001 and gives PESO, while 101 gives PESOS. A currency passed in is written
  // unchanged, even after 1. Spanish puts DE after whole millions, so 1000000 has it and 1000001
  // does not. The sign is dropped, and rounding to cents comes before the words, so 1.999 reads as
  // two with 00/100.
  struct Row { const zchar* amount; const zchar* lang; const zchar* cur; const char* want; } rows[] = {
      {u"1234.56", u"0", u"", "UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS 56/100"},
      {u"1234.56", u"1", u"", "ONE THOUSAND TWO HUNDRED THIRTY FOUR PESOS 56/100"},
      {u"1", u"0", u"", "UN PESO 00/100"},
      {u"21", u"0", u"", "VEINTIUN PESOS 00/100"},
      {u"1001", u"0", u"", "UN MIL UN PESO 00/100"},
      {u"100", u"0", u"", "CIEN PESOS 00/100"},
      {u"101", u"0", u"", "CIENTO UN PESOS 00/100"},
      {u"0.5", u"0", u"", "CERO PESOS 50/100"},
      {u"0.5", u"1", u"", "ZERO PESOS 50/100"},
      {u"-7", u"0", u"", "SIETE PESOS 00/100"},
      {u"1000000", u"0", u"", "UN MILLON DE PESOS 00/100"},
      {u"2500000", u"0", u"", "DOS MILLONES QUINIENTOS MIL PESOS 00/100"},
      {u"2000000", u"1", u"", "TWO MILLIONS PESOS 00/100"},
      {u"1", u"0", u"DOLARES", "UN DOLARES 00/100"},
      {u"1", u"1", u"", "ONE PESO 00/100"},
      {u"999", u"0", u"", "NOVECIENTOS NOVENTA Y NUEVE PESOS 00/100"},
      {u"575", u"0", u"", "QUINIENTOS SETENTA Y CINCO PESOS 00/100"},
      {u"200", u"0", u"", "DOSCIENTOS PESOS 00/100"},
      {u"719", u"1", u"", "SEVEN HUNDRED NINETEEN PESOS 00/100"},
      {u"1000001", u"0", u"", "UN MILLON UN PESO 00/100"},
      {u"3001000", u"1", u"", "THREE MILLIONS ONE THOUSAND PESOS 00/100"},
      {u"29.99", u"0", u"", "VEINTINUEVE PESOS 99/100"},
      {u"1.999", u"0", u"", "DOS PESOS 00/100"},
      {u"1000000000", u"0", u"", "UN MIL MILLONES DE PESOS 00/100"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    EXPECT_EQ(Fmt(u"number", r.amount, r.lang, r.cur), r.want);
  }
}

TEST(StrFormat, NumberFormat) {
  // With both marks empty the comma and point are used; with only the decimal mark given, the
  // digits are not grouped. A value that rounds to zero loses its sign, so -0.001 gives 0.00.
  // Sixteen decimals act like none: 1234.5 becomes 1,235.
  struct Row { const zchar* v; const zchar* dec; const zchar* th; const zchar* pt; const char* want; } rows[] = {
      {u"1234567.891", u"2", u"", u"", "1,234,567.89"},
      {u"1234567.891", u"2", u".", u",", "1.234.567,89"},
      {u"1234567.891", u"2", u"", u",", "1234567,89"},
      {u"12", u"2", u"", u"", "12.00"},
      {u"123", u"0", u"", u"", "123"},
      {u"-0.001", u"2", u"", u"", "0.00"},
      {u"-0.001", u"2", u".", u",", "0,00"},
      {u"-1234.5", u"1", u"", u"", "-1,234.5"},
      {u"1234.5", u"16", u"", u"", "1,235"},
      {u"123456", u"0", u" ", u"", "123 456"},
      {u"999.995", u"2", u"", u"", "1,000.00"},
      {u"0.5", u"3", u"", u"", "0.500"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    EXPECT_EQ(Fmt(u"nfmt", r.v, r.dec, r.th, r.pt), r.want);
  }
}

TEST(StrFormat, RoundDecHalfAwayFromZero) {
  // 2.675 is stored slightly below its written value and must still give 2.68, so the decimal
  // reading decides the half. A count of -1 keeps ten decimals here, unlike the round function of
  // MathFn, where a negative count rounds left of the point.
  struct Row { double v; int d; double want; } rows[] = {
      {2.675, 2, 2.68}, {-1.005, 2, -1.01}, {0.125, 2, 0.13}, {2.5, 0, 3}, {-2.5, 0, -3},
      {1e-41, 2, 0},    {1.0 / 3, -1, 0.3333333333},
  };
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(RoundDec(r.v, r.d), r.want) << r.v;
}

TEST(StrFormat, Dates) {
  // A day past the end of the month is brought back to its last day, so February 31 of the leap
  // year 2024 becomes 29. The word dayweek is accepted in the third or the fourth argument.
  // DD/MM/YY writes the month as letters and the day without a leading zero. An empty date yields
  // zeros in place of its parts.
  struct Row { const zchar* date; const zchar* lang; const zchar* e3; const zchar* e4; const char* want; } rows[] = {
      {u"2024-05-17", u"0", u"", u"", "17 de mayo de 2024"},
      {u"2024-05-17", u"0", u"", u"dayweek", "Viernes 17 de mayo de 2024"},
      {u"2024-05-17", u"1", u"dayweek", u"", "Friday May 17, 2024"},
      {u"2024-05-17", u"1", u"", u"", "May 17, 2024"},
      {u"2024-02-31", u"0", u"", u"", "29 de febrero de 2024"},
      {u"2024-05-17", u"0", u"DD/MM/YY", u"", "17/MAY/24"},
      {u"2005-03-01", u"0", u"DD/MM/YY", u"", "1/MZO/05"},
      {u"2024-01-05", u"1", u"DD/MM/YY", u"", "5/JAN/24"},
      {u"1999-12-05", u"0", u"DD/MM/YY", u"", "5/DIC/99"},
      {u"", u"1", u"", u"", "0, 0"},
      {u"", u"0", u"", u"", "0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    EXPECT_EQ(Fmt(u"date", r.date, r.lang, r.e3, r.e4), r.want);
  }
}

TEST(StrFormat, CaseMappingOfLatinLetters) {
  EXPECT_EQ(Fmt(u"ucase", u"a\u00F1b"), "A\u00D1B");
  EXPECT_EQ(Fmt(u"lcase", u"A\u00D1B\u00C0"), "a\u00F1b\u00E0");
  // U+00D7 and U+00F7 lie 0x20 apart, like the letter pairs around them, so a plain offset over
  // the range would turn one sign into the other.
  EXPECT_EQ(Fmt(u"lcase", u"\u00D7"), "\u00D7") << "multiplication sign";
  EXPECT_EQ(Fmt(u"ucase", u"\u00F7"), "\u00F7") << "division sign";
  EXPECT_EQ(Fmt(u"ucase", u""), "");
}

TEST(StrFormat, AsciiToCharAndUnknownFormats) {
  EXPECT_EQ(Fmt(u"AsciiToChar", u"65"), "A");
  EXPECT_EQ(Fmt(u"AsciiToChar", u"0"), "");
  // 65601 - 65536 = 65, the code of A.
  EXPECT_EQ(Fmt(u"AsciiToChar", u"65601"), "A") << "low 16 bits";
  EXPECT_EQ(Fmt(u"Number", u"1"), "") << "format words are case-sensitive";
  EXPECT_EQ(Fmt(u"", u"1"), "");
}
