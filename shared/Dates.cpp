// Date masks, day numbers, the packed date-time value and their text forms.
//
// Sections: local time seam | day numbers | masks and date texts | DateVal |
//           date-time text reader | mask writer | self-check
#include "shared/Dates.h"

#include <ctime>
#include <string>
#include <vector>

#include "shared/ztext.h"

// ---- Local time seam --------------------------------------------------------------------

namespace {

// While this is null, LocalTimeGet uses SystemTimeGet. The choice is made on each call, so a new
// hook takes effect from the next reading.
TimeGetFn g_timeGet = nullptr;

// Date, time and milliseconds come from one clock reading, so they belong to the same instant. The
// tm fields count years from 1900 and months from 0, hence the two corrections. Null outputs are
// skipped.
int SystemTimeGet(int* year, int* month, int* day, int* dow, int* hour, int* minute, int* second,
                  int* ms) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm t{};
  localtime_r(&ts.tv_sec, &t);
  int milli = static_cast<int>(ts.tv_nsec / 1000000);
  if (year) *year = t.tm_year + 1900;
  if (month) *month = t.tm_mon + 1;
  if (day) *day = t.tm_mday;
  if (dow) *dow = t.tm_wday;  // 0 is Sunday
  if (hour) *hour = t.tm_hour;
  if (minute) *minute = t.tm_min;
  if (second) *second = t.tm_sec;
  if (ms) *ms = milli;
  return milli;
}

}  // namespace

void SetTimeGet(TimeGetFn fn) { g_timeGet = fn; }

int LocalTimeGet(int* year, int* month, int* day, int* dow, int* hour, int* minute, int* second,
                 int* ms) {
  // The provider gets eight real addresses even when the caller passes null for parts it does not
  // want, so a hook need not check its pointers.
  int y, mo, d, w, h, mi, s, m;
  int r = (g_timeGet ? g_timeGet : SystemTimeGet)(&y, &mo, &d, &w, &h, &mi, &s, &m);
  if (year) *year = y;
  if (month) *month = mo;
  if (day) *day = d;
  if (dow) *dow = w;
  if (hour) *hour = h;
  if (minute) *minute = mi;
  if (second) *second = s;
  if (ms) *ms = m;
  return r;
}

// ---- Day numbers ------------------------------------------------------------------------

namespace {

// 9999-12-31 is day 3652059, below the 4194304 values that 22 bits can hold.
constexpr int kMaxYear = 9999;  // keeps day numbers inside their 22 bits
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Rounds toward minus infinity, where plain division rounds toward zero: FloorDiv(-1, 86400000) is
// -1, not 0. The day carries depend on this to leave a remainder from 0 up to one day, even for
// negative times.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Counts 365 days for each earlier year plus the leap days among them. For 2001, p is 2000 and the
// sum is 730000 + 500 - 20 + 5 = 730485, so 1 January 2001 is day 730486.
long long DaysBeforeYear(long long y) {
  long long p = y - 1;
  return 365 * p + FloorDiv(p, 4) - FloorDiv(p, 100) + FloorDiv(p, 400);
}

int DaysInYear(long long y) { return IsLeap(y) ? 366 : 365; }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

int GetMonthDays(int month, int year) {
  // A month out of range gives 31 instead of an index outside the table.
  if (month < 1 || month > 12) return 31;
  if (month == 2 && IsLeap(year)) return 29;
  return kMonthDays[month - 1];
}

// The day is added unchecked, so day 0 is the last day of the month before. Callers that need a
// real date clamp first, as ClampedDayNum does. Example: 2000-03-01 is 730119 + 31 + 29 + 1 =
// 730180.
int DayNum(int year, int month, int day) {
  long long n = DaysBeforeYear(year);
  for (int m = 1; m < month && m <= 12; ++m) n += GetMonthDays(m, year);
  return static_cast<int>(n + day);
}

void SplitDayNum(int dayNum, int* day, int* month, int* year) {
  // Dividing by the mean Gregorian year gives only an estimate, which the two loops below correct.
  // Day 1461 gives 1461 / 365.2425 = 4.00008, so y starts at 5 with a remainder of 0; one step
  // back makes it year 4 with remainder 366, which is 31 December. Day 0 comes out as 31 December
  // of year 0, so a caller that uses 0 for "no date" must test for it before calling.
  long long y = static_cast<long long>(dayNum / 365.2425) + 1;
  long long rest = dayNum - DaysBeforeYear(y);
  // The estimate can be a year off near year ends; a remainder of 0 is the last day of the
  // year before.
  while (rest <= 0) rest += DaysInYear(--y);
  while (rest > DaysInYear(y)) rest -= DaysInYear(y++);
  int m = 1;
  while (m < 12 && rest > GetMonthDays(m, static_cast<int>(y))) rest -= GetMonthDays(m++, static_cast<int>(y));
  if (day) *day = static_cast<int>(rest);
  if (month) *month = m;
  if (year) *year = static_cast<int>(y);
}

// The order of the two tests matters, since a year below 50 passes through both: 49 becomes 149
// and then 2049, while 50 becomes 1950. Year 0 becomes 2000, which is how a date without a year
// gets one.
int ExpandYear(int year) {
  if (year < 50) year += 100;
  if (year < 1000) year += 1900;
  return year;
}

// ---- Masks and date texts -----------------------------------------------------------------

namespace {

// The order and yearForm codes are those listed in the header. The separator is not stored,
// because ParseDateMask reads it from the mask text.
struct MaskInfo {
  const zchar* mask;
  int order;
  int yearForm;
};

// ORDER masks: recognition order, eight-character masks first, then ten, then five.
constexpr MaskInfo kMasks[kDateMaskCount] = {
    {u"MM/DD/YY", 0, 0},     {u"MM-DD-YY", 0, 0},     {u"MM.DD.YY", 0, 0},
    {u"DD/MM/YY", 1, 0},     {u"DD-MM-YY", 1, 0},     {u"DD.MM.YY", 1, 0},
    {u"YY/MM/DD", 2, 0},     {u"YY-MM-DD", 2, 0},     {u"YY.MM.DD", 2, 0},
    {u"MM/DD/CCYY", 0, 1},   {u"MM-DD-CCYY", 0, 1},   {u"MM.DD.CCYY", 0, 1},
    {u"DD/MM/CCYY", 1, 1},   {u"DD-MM-CCYY", 1, 1},   {u"DD.MM.CCYY", 1, 1},
    {u"CCYY/MM/DD", 2, 1},   {u"CCYY-MM-DD", 2, 1},   {u"CCYY.MM.DD", 2, 1},
    {u"MM/DD", 0, -1},       {u"MM-DD", 0, -1},       {u"MM.DD", 0, -1},
    {u"DD/MM", 1, -1},       {u"DD-MM", 1, -1},       {u"DD.MM", 1, -1},
};

bool IsDateSep(zchar c) { return c == '-' || c == '.' || c == '/'; }

// Splits at "-", "." or "/" into at most three decimal parts; returns how many were present.
int SplitDateParts(const zchar* text, int parts[3]) {
  // Parts that the text lacks stay 0; the returned count tells a missing part from a written zero.
  parts[0] = parts[1] = parts[2] = 0;
  if (!text) return 0;
  int n = 0;
  const zchar* p = text;
  while (n < 3) {
    parts[n++] = TxtToInt(p);
    while (*p && !IsDateSep(*p)) ++p;
    if (!*p) break;
    // A separator at the end of the text still opens another part, so "12/" counts as two.
    ++p;
  }
  return n;
}

// Uses the mask order codes, where 0 and unknown values mean month first. ParseDateTimeTxtEx
// numbers its orders differently, so the codes cannot be passed from one to the other.
void AssignParts(const int parts[3], int order, int* year, int* month, int* day) {
  switch (order) {
    case 1: *day = parts[0], *month = parts[1], *year = parts[2]; break;
    case 2: *year = parts[0], *month = parts[1], *day = parts[2]; break;
    default: *month = parts[0], *day = parts[1], *year = parts[2]; break;
  }
}

// Makes a real date of loose parts by a round trip through the day number, which applies the
// two-digit rule and the clamping of SetYmd. Year 0, month 2, day 30 becomes 2000-02-29.
// SplitDayNum takes its outputs day first.
void Normalise(int* year, int* month, int* day) {
  DateVal v;
  v.SetYmd(*year, *month, *day);
  SplitDayNum(v.DayNumber(), day, month, year);
}

// Writes exactly width digits and moves out past them, without a terminator. Higher digits are
// dropped, so callers reduce or clamp the value first. The value must not be negative and width
// must not exceed the 12 places of tmp.
void PutDigits(zchar*& out, int v, int width) {
  zchar tmp[12];
  for (int i = width - 1; i >= 0; --i) {
    tmp[i] = static_cast<zchar>('0' + v % 10);
    v /= 10;
  }
  for (int i = 0; i < width; ++i) *out++ = tmp[i];
}

}  // namespace

// The public list points at the texts in kMasks, so an index means the same mask in both tables.
const zchar* const kDateMasks[kDateMaskCount] = {
    kMasks[0].mask,  kMasks[1].mask,  kMasks[2].mask,  kMasks[3].mask,  kMasks[4].mask,
    kMasks[5].mask,  kMasks[6].mask,  kMasks[7].mask,  kMasks[8].mask,  kMasks[9].mask,
    kMasks[10].mask, kMasks[11].mask, kMasks[12].mask, kMasks[13].mask, kMasks[14].mask,
    kMasks[15].mask, kMasks[16].mask, kMasks[17].mask, kMasks[18].mask, kMasks[19].mask,
    kMasks[20].mask, kMasks[21].mask, kMasks[22].mask, kMasks[23].mask,
};

// A mask shorter than five characters or not in the table gives month-day-year, "/" and a
// two-digit year.
void ParseDateMask(const zchar* mask, int* order, zchar* sep, int* yearForm) {
  int o = 0, yf = 0;
  zchar s = '/';
  const size_t len = TxtLen(mask);
  const MaskInfo* hit = nullptr;
  if (len >= 5) {
    for (const MaskInfo& m : kMasks) {
      const size_t ml = TxtLen(m.mask);
      // Only the start of the given mask has to match and the first hit wins, so the
      // five-character masks must stay last in the table. "MM/DD/YY" also begins with "MM/DD" and
      // would otherwise be taken for a mask without a year.
      if (len >= ml && TxtCmpN(mask, m.mask, ml) == 0) {
        hit = &m;
        break;
      }
    }
  }
  if (hit) {
    o = hit->order;
    yf = hit->yearForm;
    // The first separator follows the first field, which is four characters long only in the masks
    // that begin with CCYY.
    s = hit->mask[0] == 'C' ? hit->mask[4] : hit->mask[2];
  }
  if (order) *order = o;
  if (sep) *sep = s;
  if (yearForm) *yearForm = yf;
}

void ParseDateTxt(const zchar* text, int* year, int* month, int* day, int order) {
  int parts[3], y = 0, m = 0, d = 0;
  SplitDateParts(text, parts);
  AssignParts(parts, order, &y, &m, &d);
  // Three zeros mean "no date" and stay zeros. With at least one part present the gaps are filled:
  // "2-12" read day first has year 0 and becomes 2000-12-02.
  if (y || m || d) Normalise(&y, &m, &d);
  if (year) *year = y;
  if (month) *month = m;
  if (day) *day = d;
}

void ParseDateTxtNow(const zchar* text, int* year, int* month, int* day, int order) {
  bool blank = true;
  for (const zchar* p = text; p && *p; ++p)
    if (*p != ' ' && *p != '\t') blank = false;
  int y = 0, m = 0, d = 0;
  // Null or blank text gives three zeros, not today's date.
  if (!blank) {
    LocalTimeGet(&y, &m, &d, nullptr, nullptr, nullptr, nullptr, nullptr);
    int parts[3], today[3];
    int n = SplitDateParts(text, parts);
    // Parts missing from the text keep today's values.
    int* slots[3];
    // The slots follow the written order, because the parts a short text lacks are the last ones.
    // Day first, "2-12" keeps today's year; year first, a lone "2023" keeps today's month and day.
    switch (order) {
      case 1: slots[0] = &d, slots[1] = &m, slots[2] = &y; break;
      case 2: slots[0] = &y, slots[1] = &m, slots[2] = &d; break;
      default: slots[0] = &m, slots[1] = &d, slots[2] = &y; break;
    }
    for (int i = 0; i < 3; ++i) today[i] = *slots[i];
    for (int i = 0; i < 3; ++i) *slots[i] = i < n ? parts[i] : today[i];
    // Mixing typed parts with today's can give a day that does not exist, such as 29 February with
    // the year 2023; this brings it back to the 28th.
    Normalise(&y, &m, &d);
  }
  if (year) *year = y;
  if (month) *month = m;
  if (day) *day = d;
}

void FmtDateTxt(zchar* out, int year, int month, int day, int order, zchar sep, int yearForm) {
  if (!out) return;
  if (!year && !month && !day) {
    out[0] = 0;
    return;
  }
  // This rule differs from ExpandYear: here 99 becomes 2099, there 1999. Years that have been
  // through ParseDateTxt have four digits already and are not touched.
  if (year < 1000) year += 2000;
  year = Clamp(year, 0, kMaxYear);
  month = Clamp(month, 1, 12);
  // February allows 29 in any year, so the day is not matched to the year here. The month must be
  // clamped before this line uses it.
  day = Clamp(day, 1, month == 2 ? 29 : GetMonthDays(month, year));
  zchar* p = out;
  auto putYear = [&] {
    if (yearForm == 1) PutDigits(p, year, 4);
    else PutDigits(p, year % 100, 2);
  };
  switch (order) {
    case 1:
      PutDigits(p, day, 2), *p++ = sep, PutDigits(p, month, 2);
      if (yearForm != -1) *p++ = sep, putYear();
      break;
    case 2:
      if (yearForm != -1) putYear(), *p++ = sep;
      PutDigits(p, month, 2), *p++ = sep, PutDigits(p, day, 2);
      break;
    default:
      PutDigits(p, month, 2), *p++ = sep, PutDigits(p, day, 2);
      if (yearForm != -1) *p++ = sep, putYear();
      break;
  }
  *p = 0;
}

// Reads the text year first and writes it back as CCYY-MM-DD, so "99/2/30" becomes "1999-02-28". A
// text without a date gives an empty result.
void NormDateTxt(zchar* out, void*, const zchar* text) {
  int order, yearForm, y, m, d;
  zchar sep;
  ParseDateMask(u"CCYY-MM-DD", &order, &sep, &yearForm);
  ParseDateTxt(text, &y, &m, &d, order);
  FmtDateTxt(out, y, m, d, order, sep, yearForm);
}

// ---- DateVal -------------------------------------------------------------------------------

int DateVal::ZoneQuarters() const {
  // Restores the sign of the 7-bit field. An offset of -5 hours is -20 quarters, stored as 108,
  // and 108 - 128 gives -20 again.
  int q = zone & kZoneMask;
  return q >= 64 ? q - 128 : q;
}

namespace {

// Day number of a date after the two-digit rule and clamping.
int ClampedDayNum(int year, int month, int day) {
  // The steps build on each other: the year is expanded before clamping, so that 0 becomes 2000
  // and not 1, and the day limit needs the final month and year.
  year = Clamp(ExpandYear(year), 1, kMaxYear);
  month = Clamp(month, 1, 12);
  day = Clamp(day, 1, GetMonthDays(month, year));
  return DayNum(year, month, day);
}

}  // namespace

void DateVal::SetYmd(int year, int month, int d) {
  // Day number 0 is kept for "no date". If one part is set, the others are filled in: month 5
  // alone gives 2000-05-01.
  SetDayNumber(year || month || d ? ClampedDayNum(year, month, d) : 0);
  SetTimeMs(0);
  SetZoneQuarters(0);
}

void DateVal::Compose(int year, int month, int d, int hour, int minute, int msOfMinute,
                      int zoneMinutes) {
  // Without this test an all-zero input would be stored as 2000-01-01, since the clamping below
  // turns missing parts into real ones.
  if (!year && !month && !d && !hour && !minute && !msOfMinute && !zoneMinutes) {
    SetYmd(0, 0, 0);
    return;
  }
  // The offset is kept in quarter hours, so -100 minutes is stored as -90. The rounded value is
  // also the one subtracted below, so Decompose can add back the same amount and return the
  // original local time.
  const int quarters = Clamp(zoneMinutes / 15, -64, 63);  // toward zero
  long long ms = static_cast<long long>(hour) * 3600000 + static_cast<long long>(minute) * 60000 +
                 msOfMinute - static_cast<long long>(quarters) * 15 * 60000;
  // Moving to universal time can leave the day in either direction. 2024-01-01 00:30 at +60
  // minutes gives ms = -1800000, so carry is -1 and the value is stored as 2023-12-31 with
  // 84600000 ms, which is 23:30. Hours above 23 carry forward the same way.
  const long long carry = FloorDiv(ms, kDayMs);
  SetDayNumber(static_cast<int>(ClampedDayNum(year, month, d) + carry));
  SetTimeMs(static_cast<int>(ms - carry * kDayMs));
  SetZoneQuarters(quarters);
}

void DateVal::Decompose(int* year, int* month, int* d, int* hour, int* minute, int* msOfMinute,
                        int* zoneMinutes) const {
  const int zm = ZoneQuarters() * 15;
  // The inverse of Compose: adding the zone may cross midnight again, and the carry moves the date
  // with it. A stored 23:30 at +60 minutes comes back as 00:30 of the next day.
  long long ms = static_cast<long long>(TimeMs()) + static_cast<long long>(zm) * 60000;
  long long carry = FloorDiv(ms, kDayMs);
  ms -= carry * kDayMs;
  int y = 0, mo = 0, dd = 0;
  // The zero value must give zero parts, whereas SplitDayNum would turn day 0 into a December
  // date.
  if (!IsZero()) SplitDayNum(static_cast<int>(DayNumber() + carry), &dd, &mo, &y);
  if (year) *year = y;
  if (month) *month = mo;
  if (d) *d = dd;
  if (hour) *hour = static_cast<int>(ms / 3600000);
  if (minute) *minute = static_cast<int>(ms / 60000 % 60);
  if (msOfMinute) *msOfMinute = static_cast<int>(ms % 60000);
  if (zoneMinutes) *zoneMinutes = zm;
}

// The order codes are those of ParseDateTimeTxtEx, not those of the masks. Empty text counts as
// success and gives the zero value; out may be null when only the answer matters.
int DateVal::Parse(DateVal* out, const zchar* text, int order) {
  int y, mo, d, h, mi, s, frac, digits, zh, zmin;
  DateVal v;
  if (!ParseDateTimeTxtEx(&y, &mo, &d, &h, &mi, &s, &frac, &digits, &zh, &zmin, text, order)) {
    if (out) *out = v;
    return 0;
  }
  int ms = 0;
  // The digit count is needed because the fraction arrives as a plain integer: ".5" and ".05" both
  // read as 5, but mean 500 ms and 50 ms. ".1234" is cut to 123 ms.
  switch (digits) {
    case 1: ms = frac * 100; break;
    case 2: ms = frac * 10; break;
    case 3: ms = frac; break;
    case 4: ms = frac / 10; break;
    case 5: ms = frac / 100; break;
    default: ms = 0; break;
  }
  v.Compose(y, mo, d, h, mi, s * 1000 + ms, zh * 60 + zmin);
  if (out) *out = v;
  return 1;
}

void DateVal::SetDayTime(DateVal* out, int dayNum, int time) {
  if (!out) return;
  if (time < 0) time = 0;
  // An hour is 360000 hundredths and a minute 6000. For 4530050 that gives 12 hours, 35 minutes
  // and 50 hundredths, or 12:35:00.500. A time of 24 hours or more moves the day number on.
  long long ms = static_cast<long long>(time / 360000) * 3600000 +
                 static_cast<long long>(time % 360000 / 6000) * 60000 +
                 static_cast<long long>(time % 6000) * 10;
  long long carry = FloorDiv(ms, kDayMs);
  out->SetDayNumber(static_cast<int>(dayNum + carry));
  out->SetTimeMs(static_cast<int>(ms - carry * kDayMs));
  out->SetZoneQuarters(0);
}

// ---- Date-time text reader ---------------------------------------------------------------

namespace {

// Reads one or more decimal digits; false when there is none.
bool ReadNumber(const zchar*& p, int* value, int* digits = nullptr) {
  // Leaves p on the first character that is no digit, so the caller can check the separator that
  // follows.
  int n = 0, v = 0;
  while (ChrIsDigit(*p)) {
    if (n < 9) v = v * 10 + (*p - '0');  // more digits than an int holds only count
    ++n, ++p;
  }
  if (value) *value = v;
  if (digits) *digits = n;
  return n > 0;
}

}  // namespace

// Checks the grammar only, not the ranges. "2024-13-45 25:00" read year first is accepted, and
// DateVal::Parse then clamps the date to 2024-12-31 and carries the hour, giving 2025-01-01 01:00.
int ParseDateTimeTxtEx(int* year, int* month, int* day, int* hour, int* minute, int* second,
                       int* fraction, int* fractionDigits, int* zoneHours, int* zoneMinutes,
                       const zchar* text, int order) {
  int n[3] = {0, 0, 0}, h = 0, mi = 0, s = 0, frac = 0, fd = 0, zh = 0, zm = 0;
  // Each return goes through here, so the outputs are set in every case. A failure clears all
  // parts first, so the caller never sees half of a date.
  auto finish = [&](int ok) {
    if (!ok) n[0] = n[1] = n[2] = h = mi = s = frac = fd = zh = zm = 0;
    int y, mo, d;
    switch (order) {
      case 0: y = n[0], mo = n[1], d = n[2]; break;
      case 1: mo = n[0], d = n[1], y = n[2]; break;
      default: d = n[0], mo = n[1], y = n[2]; break;
    }
    if (year) *year = y;
    if (month) *month = mo;
    if (day) *day = d;
    if (hour) *hour = h;
    if (minute) *minute = mi;
    if (second) *second = s;
    if (fraction) *fraction = frac;
    if (fractionDigits) *fractionDigits = fd;
    if (zoneHours) *zoneHours = zh;
    if (zoneMinutes) *zoneMinutes = zm;
    return ok;
  };
  if (!text || !*text) return finish(1);
  const zchar* p = text;
  // date -> number sep number sep number, sep "-" or "/"
  for (int i = 0; i < 3; ++i) {
    if (!ReadNumber(p, &n[i])) return finish(0);
    if (i < 2) {
      // The two separators need not be alike, but "." is not accepted here, unlike in the
      // date-only reader.
      if (*p != '-' && *p != '/') return finish(0);
      ++p;
    }
  }
  if (!*p) return finish(1);
  if (*p != ' ') return finish(0);
  // Exactly one blank may stand before the time; a second one fails as a missing hour. Before the
  // zone any number of blanks will do.
  ++p;
  if (!*p) return finish(1);
  // time -> hour [":" minute [":" second ["." fraction]]]
  if (!ReadNumber(p, &h)) return finish(0);
  if (*p == ':') {
    ++p;
    if (!ReadNumber(p, &mi)) return finish(0);
    if (*p == ':') {
      ++p;
      if (!ReadNumber(p, &s)) return finish(0);
      if (*p == '.') {
        ++p;
        if (!ReadNumber(p, &frac, &fd)) return finish(0);
      }
    }
  }
  if (!*p) return finish(1);
  // The zone needs a blank before it: "10:00 +1" is accepted, "10:00+1" is not.
  if (*p != ' ') return finish(0);
  while (*p == ' ') ++p;
  if (!*p) return finish(1);
  // zone -> ("+" | "-") hours [":" minutes]; the minutes take the sign of the hours
  if (*p != '+' && *p != '-') return finish(0);
  const int sign = *p++ == '-' ? -1 : 1;
  if (!ReadNumber(p, &zh)) return finish(0);
  if (*p == ':') {
    ++p;
    if (!ReadNumber(p, &zm)) return finish(0);
  }
  if (*p) return finish(0);
  // Both parts carry the sign so that callers can simply add them: "-5:30" gives -5 and -30, and
  // -5 * 60 - 30 is -330 minutes.
  zh *= sign;
  zm *= sign;
  return finish(1);
}

int ParseDateTimeTxt(int* year, int* month, int* day, int* hour, int* minute, int* second,
                     int* fraction, int* zoneHours, int* zoneMinutes, const zchar* text, int order) {
  return ParseDateTimeTxtEx(year, month, day, hour, minute, second, fraction, nullptr, zoneHours,
                            zoneMinutes, text, order);
}

// ---- Mask writer ----------------------------------------------------------------------------

namespace {

// The kinds form groups that FmtDateMask can drop as a whole: Hour to Milli are the time, Sign to
// ZoneM the zone. Lit is a character copied from the mask.
enum class Field { Lit, Century, Year, Month, Day, Hour, Minute, Second, Milli, Sign, ZoneH, ZoneM };

// The output stays in pieces until the end, because what is trimmed from one depends on its kind
// and its neighbour.
struct Piece {
  Field kind;
  std::u16string txt;
};

// Drops the sign and any digits above width, and pads with zeros: 7 in width 2 is "07".
std::u16string Digits(int v, int width) {
  if (v < 0) v = -v;
  std::u16string s(static_cast<size_t>(width), u'0');
  for (int i = width - 1; i >= 0; --i, v /= 10) s[i] = static_cast<zchar>('0' + v % 10);
  return s;
}

bool IsTime(Field f) { return f == Field::Hour || f == Field::Minute || f == Field::Second || f == Field::Milli; }
bool IsZone(Field f) { return f == Field::Sign || f == Field::ZoneH || f == Field::ZoneM; }

// Removes the pieces from the first to the last one that test(kind) accepts, with the blank
// literal right before them.
template <class Test>
void CutPart(std::vector<Piece>& ps, Test test) {
  int first = -1, last = -1;
  for (int i = 0; i < static_cast<int>(ps.size()); ++i)
    if (test(ps[i].kind)) {
      if (first < 0) first = i;
      last = i;
    }
  if (first < 0) return;
  if (first > 0 && ps[first - 1].kind == Field::Lit && ps[first - 1].txt == u" ") --first;
  // Separators between the two ends, such as ":" and ".", go with the fields. Literals after the
  // last field stay.
  ps.erase(ps.begin() + first, ps.begin() + last + 1);
}

void DropLeadingZeros(std::u16string& s) {
  // The last digit is kept, so "00" becomes "0" and not an empty text.
  size_t k = 0;
  while (k + 1 < s.size() && s[k] == '0') ++k;
  s.erase(0, k);
}

}  // namespace

// Works in three passes: the mask is turned into pieces, an empty zone and time are cut, then
// zeros are trimmed and the pieces joined. With the default mask, 2024-03-05 07:08:09.250 at +60
// minutes becomes "2024-03-05 7:08:9.25 +1:00".
zchar* FmtDateMask(int year, int month, int day, int hour, int minute, int msOfMinute,
                   int zoneMinutes, zchar* out, int outSize, const zchar* mask, int) {
  if (!out || outSize <= 0) return out;
  out[0] = 0;
  if (!year && !month && !day && !hour && !minute && !msOfMinute && !zoneMinutes) return out;
  if (!mask || !*mask) mask = u"CCYY-MM-DD HH:MM:SS.NNN +ZZ:ZZ";
  const int seconds = msOfMinute / 1000, millis = msOfMinute % 1000;
  const int zoneAbs = zoneMinutes < 0 ? -zoneMinutes : zoneMinutes;

  std::vector<Piece> ps;
  bool afterHour = false;  // the next M run after H is the minutes
  int zoneRun = 0;
  const size_t mlen = TxtLen(mask) < 99 ? TxtLen(mask) : 99;
  for (size_t i = 0; i < mlen;) {
    const zchar c = mask[i];
    size_t run = 1;
    while (i + run < mlen && mask[i + run] == c) ++run;
    // The number of letters in the mask sets the number of digits: too few keep only the low
    // digits, too many add zeros in front. Year 2024 gives "24" for YY but "0024" for YYYY, since
    // the century is a field of its own.
    auto field = [&](Field kind, int value, int width) {
      std::u16string d = Digits(value, width);
      if (run < d.size()) d.erase(0, d.size() - run);
      else if (run > d.size()) d.insert(0, run - d.size(), u'0');
      ps.push_back({kind, d});
    };
    switch (c) {
      case 'C': field(Field::Century, year / 100 % 100, 2); break;
      case 'Y': field(Field::Year, year % 100, 2); break;
      case 'M':
        // The flag is cleared after one use, so in "HH:MM DD/MM" the first M run is the minutes
        // and the second the month.
        if (afterHour) field(Field::Minute, minute, 2), afterHour = false;
        else field(Field::Month, month, 2);
        break;
      case 'D': field(Field::Day, day, 2); break;
      case 'H': field(Field::Hour, hour, 2), afterHour = true; break;
      case 'S': field(Field::Second, seconds, 2); break;
      case 'N': field(Field::Milli, millis, 3); break;
      case 'Z':
        // The first Z run is the hours, later runs are the minutes. A run of four or more holds
        // both: 330 minutes gives 5 * 100 + 30, written as "0530" and later trimmed to "530".
        if (zoneRun++ == 0)
          field(Field::ZoneH, run >= 4 ? zoneAbs / 60 * 100 + zoneAbs % 60 : zoneAbs / 60, run >= 4 ? 4 : 2);
        else field(Field::ZoneM, zoneAbs % 60, 2);
        break;
      case '+':
        for (size_t k = 0; k < run; ++k) ps.push_back({Field::Sign, zoneMinutes < 0 ? u"-" : u"+"});
        break;
      default:
        for (size_t k = 0; k < run; ++k) ps.push_back({Field::Lit, std::u16string(1, c)});
        break;
    }
    i += run;
  }

  // Without an offset the zone is left out, and a midnight time too, so the default mask then
  // gives a plain "2024-03-05". With an offset, midnight is still written.
  if (zoneMinutes == 0) {
    CutPart(ps, IsZone);
    if (!hour && !minute && !msOfMinute) CutPart(ps, IsTime);
  }
  for (size_t i = 0; i < ps.size(); ++i) {
    Piece& p = ps[i];
    // Minutes are not in this list and keep their zero, so five past seven is "7:05".
    if (p.kind == Field::Hour || p.kind == Field::Second || p.kind == Field::ZoneH) {
      DropLeadingZeros(p.txt);
    } else if (p.kind == Field::Milli) {
      while (!p.txt.empty() && p.txt.back() == '0') p.txt.pop_back();
      if (p.txt.empty() && i > 0 && ps[i - 1].kind == Field::Lit && ps[i - 1].txt == u".")
        ps[i - 1].txt.clear();
    }
  }
  std::u16string txt;
  for (const Piece& p : ps) txt += p.txt;
  // Drops zero seconds at the end of the text, once the milliseconds and their point are gone:
  // "10:05:0" becomes "10:05". With a zone behind them the seconds are not at the end and stay.
  if (txt.size() >= 2 && txt.compare(txt.size() - 2, 2, u":0") == 0) txt.resize(txt.size() - 2);
  TxtCpyN(out, txt.c_str(), static_cast<size_t>(outSize));
  return out;
}

zchar* FmtDateTime(int dayNum, int time, zchar* out) {
  if (!out) return out;
  DateVal v;
  DateVal::SetDayTime(&v, dayNum, time);
  int y, mo, d, h, mi, ms, zm;
  v.Decompose(&y, &mo, &d, &h, &mi, &ms, &zm);
  if (y == 1800 && mo == 1 && d == 1 && !h && !mi && !ms) {
    out[0] = 0;
    return out;
  }
  // SetDayTime stores zone 0, so the parts are the given time unchanged. A time of 3660000 ends
  // the text in "10:10", and midnight leaves the date alone.
  return FmtDateMask(y, mo, d, h, mi, ms, 0, out, 100, u"CCYY/MM/DD HH:MM:SS", 0);
}

// ---- Self-check -------------------------------------------------------------------------------

int TestDates() {
  int order, yearForm, y, m, d;
  zchar sep;
  ParseDateMask(u"DD-MM", &order, &sep, &yearForm);
  if (order != 1 || sep != '-' || yearForm != -1) return 0;
  ParseDateMask(u"MM.DD", &order, &sep, &yearForm);
  if (order != 0 || sep != '.' || yearForm != -1) return 0;

  // A text without a year must come back with the year 2000.
  ParseDateTxt(u"2-12", &y, &m, &d, 1);
  if (y != 2000 || m != 12 || d != 2) return 0;
  ParseDateTxt(u"11-3", &y, &m, &d, 0);
  if (y != 2000 || m != 11 || d != 3) return 0;

  ParseDateMask(u"DD-MM", &order, &sep, &yearForm);
  ParseDateTxtNow(u"2-12", &y, &m, &d, order);
  ParseDateMask(u"MM/DD", &order, &sep, &yearForm);
  zchar txt[16];
  FmtDateTxt(txt, y, m, d, order, sep, yearForm);
  // Today's year is in y at this point, but the mask MM/DD leaves it out, so the result does not
  // depend on the date of the run.
  return TxtCmp(txt, u"12/02") == 0 ? 1 : 0;
}
