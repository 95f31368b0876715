// strFormat: amounts in words, number formats, long and short dates, case mapping; and the
// rounding routine RoundDec that the math built-in shares.
#pragma once

#include <string>

#include "ZDefs.h"

// Rounds half away from zero to decimals (negative: the automatic count of FmtDbl).
double RoundDec(double value, int decimals);

// The amount in words with the currency word and the cents as a fraction of 100.
// language 0 is Spanish, anything else English; an empty currency is "PESOS".
std::u16string AmountInWords(double amount, int language, const zchar* currency);
// The value with decimals (outside 0-15 count as 0) and the first characters of the
// thousands and decimal separators ("," and "." when empty; no grouping when only the
// decimal separator is given).
std::u16string FmtNumber(double value, int decimals, const zchar* thousands, const zchar* point);
// The long date (language 1 English, other Spanish), with the weekday when asked.
std::u16string FmtLongDate(const zchar* date, int language, bool weekday);
// The short date "D/MON/YY" of a year-month-day text.
std::u16string FmtShortDate(const zchar* date, int language);
// Upper or lower case including the Latin-1 accented letters.
std::u16string UpperTxt(const zchar* text);
std::u16string LowerTxt(const zchar* text);

// The arguments of one strFormat call, as the value cells read them.
struct StrFormatArg {
  std::u16string txt;  // text form
  double dbl = 0;      // number form
  int num = 0;         // integer form
};
inline constexpr int kStrFormatArgs = 5;  // e1 ... e5

// The whole built-in: the format word and the five arguments; an unknown format gives the
// empty text.
std::u16string StrFormat(const zchar* format, const StrFormatArg (&e)[kStrFormatArgs]);
