// strFormat: amounts in words, number formats, long and short dates, case mapping.
#include "zscr/builtins/StrFormat.h"

#include <cmath>

#include "shared/Dates.h"
#include "shared/zstring2.h"
#include "shared/ztext.h"
#include "zscr/builtins/DateFns.h"

namespace {

// ---- Word tables ----------------------------------------------------------------------

const zchar* const kEsUnits[30] = {
    u"",          u"UN",         u"DOS",        u"TRES",        u"CUATRO",     u"CINCO",
    u"SEIS",      u"SIETE",      u"OCHO",       u"NUEVE",       u"DIEZ",       u"ONCE",
    u"DOCE",      u"TRECE",      u"CATORCE",    u"QUINCE",      u"DIECISEIS",  u"DIECISIETE",
    u"DIECIOCHO", u"DIECINUEVE", u"VEINTE",     u"VEINTIUN",    u"VEINTIDOS",  u"VEINTITRES",
    u"VEINTICUATRO", u"VEINTICINCO", u"VEINTISEIS", u"VEINTISIETE", u"VEINTIOCHO",
    u"VEINTINUEVE"};
// Entries 0 to 2 stay blank because numbers below 30 come whole from kEsUnits.
const zchar* const kEsTens[10] = {u"", u"", u"", u"TREINTA", u"CUARENTA", u"CINCUENTA",
                                  u"SESENTA", u"SETENTA", u"OCHENTA", u"NOVENTA"};
// Entry 0 is blank as a placeholder, so that a number is its own index.
const zchar* const kEnUnits[20] = {
    u"",        u"ONE",     u"TWO",       u"THREE",    u"FOUR",     u"FIVE",    u"SIX",
    u"SEVEN",   u"EIGHT",   u"NINE",      u"TEN",      u"ELEVEN",   u"TWELVE",  u"THIRTEEN",
    u"FOURTEEN", u"FIFTEEN", u"SIXTEEN",  u"SEVENTEEN", u"EIGHTEEN", u"NINETEEN"};
// Entries 0 and 1 stay blank because numbers below 20 come whole from kEnUnits.
const zchar* const kEnTens[10] = {u"", u"", u"TWENTY", u"THIRTY", u"FORTY", u"FIFTY",
                                  u"SIXTY", u"SEVENTY", u"EIGHTY", u"NINETY"};

// Indexed by the day number modulo 7, so the order must not change. The trailing space separates
// the name from the date.
const zchar* const kEsWeekdays[7] = {u"Domingo ", u"Lunes ",   u"Martes ", u"Miercoles ",
                                     u"Jueves ",  u"Viernes ", u"Sabado "};
const zchar* const kEnWeekdays[7] = {u"Sunday ",   u"Monday ", u"Tuesday ", u"Wednesday ",
                                     u"Thursday ", u"Friday ", u"Saturday "};
// Each name carries the words around it, so day, name and year join directly: 5 de enero de 2024.
const zchar* const kEsMonths[12] = {
    u" de enero de ",   u" de febrero de ", u" de marzo de ",     u" de abril de ",
    u" de mayo de ",    u" de junio de ",   u" de julio de ",     u" de agosto de ",
    u" de septiembre de ", u" de octubre de ", u" de noviembre de ", u" de diciembre de "};
const zchar* const kEnMonths[12] = {u"January ", u"February ", u"March ",     u"April ",
                                    u"May ",     u"June ",     u"July ",      u"August ",
                                    u"September ", u"October ", u"November ", u"December "};
// March is MZO here, not the first three letters of its name.
const zchar* const kEsShortMonths[12] = {u"ENE", u"FEB", u"MZO", u"ABR", u"MAY", u"JUN",
                                         u"JUL", u"AGO", u"SEP", u"OCT", u"NOV", u"DIC"};
const zchar* const kEnShortMonths[12] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                         u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};

// ---- Amounts in words -----------------------------------------------------------------

// Hundreds words by digit; null where the unit word and "CIENTOS" are joined.
const zchar* EsHundreds(int h, int rest) {
  // 100 alone is CIEN, but 101 is CIENTO UN, which is why rest is needed. For 2, 3, 4, 6 and 8 the
  // caller joins the unit word and CIENTOS, as in DOSCIENTOS.
  switch (h) {
    case 1: return rest ? u"CIENTO" : u"CIEN";
    case 5: return u"QUINIENTOS";
    case 7: return u"SETECIENTOS";
    case 9: return u"NOVECIENTOS";
    default: return nullptr;
  }
}

// Words of a group 1 ... 999; 0 writes nothing.
void GroupWords(std::u16string& out, int n, bool english) {
  // This range test also keeps the table indexes below within bounds.
  if (n <= 0 || n > 999) return;
  // For 345, h is 3 and e is 45, which gives TRESCIENTOS CUARENTA Y CINCO, or THREE HUNDRED FORTY
  // FIVE in English.
  const int h = n / 100, e = n - 100 * h;
  if (h > 0) {
    if (english) {
      out += kEnUnits[h];
      out += u" HUNDRED";
    } else if (const zchar* w = EsHundreds(h, e)) {
      out += w;
    } else {
      out += kEsUnits[h];
      out += u"CIENTOS";
    }
  }
  if (e == 0) return;
  // A space is written only between two parts. The group has none at either end, so callers must
  // add their own.
  if (h > 0) out += u' ';
  if (english) {
    if (e < 20) {
      out += kEnUnits[e];
    } else {
      out += kEnTens[e / 10];
      if (e % 10) out += u' ', out += kEnUnits[e % 10];
    }
  } else {
    // Spanish numbers below 30 are single words; from 31 on, tens and units are joined by Y, as in
    // TREINTA Y UN.
    if (e < 30) {
      out += kEsUnits[e];
    } else {
      out += kEsTens[e / 10];
      if (e % 10) out += u" Y ", out += kEsUnits[e % 10];
    }
  }
}

// Words of a whole number; a millions count of more than three digits is written with
// the same rules, so large amounts still read as words. Returns the last group (0-999).
int WholeWords(std::u16string& out, long long u, bool english) {
  // Splits u into millions, thousands and a last group. 2001345 gives m = 2, t = 1 and g = 345:
  // DOS MILLONES UN MIL TRESCIENTOS CUARENTA Y CINCO.
  const long long m = u / 1000000, r = u - m * 1000000;
  const int t = static_cast<int>(r / 1000), g = static_cast<int>(r - t * 1000LL);
  if (m > 0) {
    // The millions count may itself exceed 999, hence the recursion: 1500 million reads UN MIL
    // QUINIENTOS MILLONES. The inner return value is dropped, as only the outermost last group
    // matters to the caller.
    WholeWords(out, m, english);
    if (english) out += m == 1 ? u" MILLION" : u" MILLIONS";
    else out += m == 1 ? u" MILLON" : u" MILLONES";
    // Spanish needs DE between a round million and the currency: UN MILLON DE PESOS, but UN MILLON
    // DOS PESOS.
    if (!english && r == 0) out += u" DE";
  }
  if (t > 0) {
    if (m > 0) out += u' ';
    GroupWords(out, t, english);
    out += english ? u" THOUSAND" : u" MIL";
  }
  if (g > 0) {
    if (m > 0 || t > 0) out += u' ';
    GroupWords(out, g, english);
  }
  // AmountInWords uses this group to choose between PESO and PESOS.
  return g;
}

// ---- Dates ----------------------------------------------------------------------------

void AppendInt(std::u16string& out, long long v) {
  zchar tmp[24];
  int n = 0;
  const bool neg = v < 0;
  // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude does
  // not fit the signed type.
  unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  // Digits come out lowest first and are then appended backward. The loop body runs at least once,
  // so 0 is written as "0".
  do tmp[n++] = static_cast<zchar>('0' + a % 10), a /= 10;
  while (a);
  if (neg) out += u'-';
  while (n) out += tmp[--n];
}

}  // namespace

// ---- Public operations ------------------------------------------------------------------

double RoundDec(double value, int decimals) {
  // Works on the magnitude and puts the sign back at the end, so halves go away from zero: -2.5
  // with 0 decimals gives -3.
  const double a = std::fabs(value);
  if (a < 1e-40) return 0;
  // Negative decimals mean as many as fit in 15 digits. 123456789.5 has nine whole digits, so six
  // decimals are kept. The count is capped at 10, and a whole part of more than 15 digits gets 2.
  if (decimals < 0) {
    const double ip = std::floor(a);
    int digits = 1;
    for (double x = ip; x >= 10; x /= 10) ++digits;
    decimals = 15 - digits;
    if (decimals > 10) decimals = 10;
    else if (decimals < 0) decimals = 2;
  }
  const double p = std::pow(10.0, decimals);
  // The small excess over one half makes up for products that fall just short: 1.005 * 100 is
  // slightly below 100.5, yet it rounds to 1.01.
  const double r = std::floor(p * a + 0.5000000001) / p;
  return value < 0 ? -r : r;
}

std::u16string AmountInWords(double amount, int language, const zchar* currency) {
  // Any nonzero language means English here, while the date formats take only 1 as English.
  const bool english = language != 0;
  // The sign is dropped, so -5 and 5 read the same.
  const double a = std::fabs(amount);
  std::u16string out;
  // Amounts past what a double holds to the cent are not amounts of money.
  if (!std::isfinite(a) || a >= 1e15) return out;
  // The whole units come from the rounded cents, so 1.999 reads as two units and 00/100.
  const long long c = static_cast<long long>(std::floor(a * 100 + 0.5));
  // For 1234.5 in Spanish, c is 123450 and u is 1234: UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS
  // 50/100.
  const long long u = c / 100;
  int g = 0;
  // WholeWords writes nothing for 0, so zero needs its own word. g stays 0 then, which keeps the
  // plural: CERO PESOS 75/100.
  if (u == 0) out += english ? u"ZERO" : u"CERO";
  else g = WholeWords(out, u, english);
  std::u16string cur = currency && *currency ? currency : u"PESOS";
  // The singular depends on the last group alone, so 1 and 1001 take PESO while 21 keeps PESOS.
  // Other currency texts are used as given.
  if (g == 1 && cur == u"PESOS") cur = u"PESO";
  out += u' ';
  out += cur;
  out += u' ';
  const int cents = static_cast<int>(c - u * 100);
  // Cents take two digits in every case, so 5 cents reads 05/100.
  out += static_cast<zchar>('0' + cents / 10);
  out += static_cast<zchar>('0' + cents % 10);
  out += u"/100";
  return out;
}

std::u16string FmtNumber(double value, int decimals, const zchar* thousands, const zchar* point) {
  // A count outside 0 to 15 means no decimals, so RoundDec's automatic choice for negative counts
  // is not used here.
  if (decimals < 0 || decimals > 15) decimals = 0;
  const double v = RoundDec(value, decimals);
  zchar txt[kDblTxtRoom];
  // The magnitude is printed, so no minus sign disturbs the digit grouping; the sign is added at
  // the end.
  FmtDbl(txt, kDblTxtRoom, decimals, std::fabs(v));
  const bool hasPoint = point && *point, hasThousands = thousands && *thousands;
  const zchar dec = hasPoint ? point[0] : u'.';
  const zchar sep = hasThousands ? thousands[0] : u',';
  // A point given without a thousands separator turns grouping off: 1234.5 with "," and two
  // decimals gives 1234,50. With neither given it is 1,234.50. Only the first character of each
  // text counts.
  const bool group = !(hasPoint && !hasThousands);

  const size_t len = TxtLen(txt);
  size_t n = 0;
  while (n < len && txt[n] != '.') ++n;
  std::u16string out;
  // r is the length of the short leading group. For 1234567, n is 7 and r is 1, so separators go
  // before indexes 1 and 4. For six digits r is 0, and the i != 0 test prevents a leading
  // separator.
  const size_t r = n % 3;
  for (size_t i = 0; i < n; ++i) {
    if (group && n > 3 && i >= r && i != 0 && (i - r) % 3 == 0) out += sep;
    out += txt[i];
  }
  // Counts the decimals written, so that missing ones are filled with zeros up to the requested
  // number.
  size_t have = 0;
  if (decimals > 0) {
    out += dec;
    for (size_t i = n + 1; i < len && have < static_cast<size_t>(decimals); ++i, ++have) out += txt[i];
    while (have < static_cast<size_t>(decimals)) out += u'0', ++have;
  }
  // Zero written with decimals stays unsigned, whatever the separators are.
  bool nonZero = false;
  for (zchar c : out)
    if (c >= '1' && c <= '9') nonZero = true;
  if (v < 0 && nonZero) out.insert(out.begin(), u'-');
  return out;
}

std::u16string FmtLongDate(const zchar* date, int language, bool weekday) {
  const bool english = language == 1;
  int y = 0, m = 0, d = 0, dayNum = 0;
  ParseDateTxtKeep(date, &y, &m, &d, 2);
  // The day number is worked out only for a nonzero year; otherwise it stays 0.
  if (y) {
    DateVal v;
    v.SetYmd(y, m, d);
    dayNum = v.DayNumber();
  }
  std::u16string out;
  if (weekday) {
    const zchar* const* names = english ? kEnWeekdays : kEsWeekdays;
    out += names[dayNum % 7];
  }
  const bool monthOk = m >= 1 && m <= 12;
  // Without a valid month the weekday is dropped. Spanish then writes the year alone, English the
  // day and the year.
  if (!monthOk) out.clear();
  if (english) {
    if (monthOk) out += kEnMonths[m - 1];
    AppendInt(out, d);
    out += u", ";
    AppendInt(out, y);
  } else {
    if (monthOk) {
      AppendInt(out, d);
      out += kEsMonths[m - 1];
    }
    AppendInt(out, y);
  }
  return out;
}

std::u16string FmtShortDate(const zchar* date, int language) {
  int y = 0, m = 0, d = 0;
  ParseDateTxtKeep(date, &y, &m, &d, 2);
  // Years from 2000 and from 1900 lose their century: 2024 gives 24 and 1985 gives 85. Earlier
  // years, such as 1850, stay whole.
  if (y >= 2000) y -= 2000;
  if (y > 1899) y -= 1900;
  std::u16string out;
  AppendInt(out, d);
  out += u'/';
  // An unusable month becomes one space, so both slashes stay in place.
  if (m >= 1 && m <= 12) out += (language == 1 ? kEnShortMonths : kEsShortMonths)[m - 1];
  else out += u' ';
  out += u'/';
  // The year is padded to two digits but the day is not: 5/ENE/05.
  if (y >= 0 && y < 10) out += u'0';
  AppendInt(out, y);
  return out;
}

std::u16string UpperTxt(const zchar* text) {
  std::u16string out = text ? text : u"";
  for (zchar& c : out) {
    // In Latin-1 the accented small letters sit 32 above their capitals, so 233 becomes 201. 247
    // is the division sign, not a letter, and 255 is left out because its capital is not 32 below.
    // ChrUpper then handles the character.
    if (c >= 224 && c <= 254 && c != 247) c = static_cast<zchar>(c - 32);
    c = ChrUpper(c);
  }
  return out;
}

std::u16string LowerTxt(const zchar* text) {
  std::u16string out = text ? text : u"";
  for (zchar& c : out) {
    // The reverse shift for accented capitals; 215 is the multiplication sign and must stay.
    if (c >= 192 && c <= 222 && c != 215) c = static_cast<zchar>(c + 32);
    c = ChrLower(c);
  }
  return out;
}

// Dispatches on the format word, which is case-sensitive; an unknown or null word gives the empty
// text. Each format reads its own slots: nfmt, for example, takes value, decimals, thousands
// separator and decimal point in that order.
std::u16string StrFormat(const zchar* format, const StrFormatArg (&e)[kStrFormatArgs]) {
  const std::u16string f = format ? format : u"";
  if (f == u"number") return AmountInWords(e[0].dbl, e[1].num, e[2].txt.c_str());
  if (f == u"nfmt") return FmtNumber(e[0].dbl, e[1].num, e[2].txt.c_str(), e[3].txt.c_str());
  if (f == u"date") {
    // Only this exact pattern selects the short form; any other text gives the long date.
    if (e[2].txt == u"DD/MM/YY") return FmtShortDate(e[0].txt.c_str(), e[1].num);
    // The format word itself is "date", so only the five arguments can ask for the weekday.
    bool weekday = false;
    for (const StrFormatArg& a : e)
      if (a.txt == u"dayweek") weekday = true;
    return FmtLongDate(e[0].txt.c_str(), e[1].num, weekday);
  }
  if (f == u"ucase") return UpperTxt(e[0].txt.c_str());
  if (f == u"lcase") return LowerTxt(e[0].txt.c_str());
  if (f == u"AsciiToChar") {
    // Only the low 16 bits count, so 65 gives "A". A code of 0 gives an empty text rather than one
    // holding a zero character.
    const zchar c = static_cast<zchar>(e[0].num & 0xFFFF);
    return c ? std::u16string(1, c) : std::u16string();
  }
  return u"";
}
