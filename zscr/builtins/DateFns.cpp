// Date and time helpers of the script engine and the fnDate command table.
#include "zscr/builtins/DateFns.h"

#include <cstring>

#include "shared/Dates.h"
#include "shared/ztext.h"

namespace {

// Every date text of the built-ins is read and written in this layout.
constexpr const zchar* kIsoMask = u"CCYY-MM-DD";

struct Ymd {
  int y = 0, m = 0, d = 0;
  bool IsZero() const { return !y && !m && !d; }
};

struct IsoLayout {
  int order = 2;
  zchar sep = '-';
  int yearForm = 1;
  IsoLayout() { ParseDateMask(kIsoMask, &order, &sep, &yearForm); }
};

// The mask is parsed once, on the first call, and later calls share that layout, so the reading
// and writing of ISO texts cannot drift apart.
const IsoLayout& Iso() {
  static const IsoLayout layout;
  return layout;
}

Ymd ReadIso(const zchar* text) {
  Ymd r;
  ParseDateTxt(text, &r.y, &r.m, &r.d, Iso().order);
  return r;
}

// A date's day number; no date is day 0.
int DayOf(const Ymd& v) {
  // The year alone decides: a month and day without a year also count as no date.
  if (v.y == 0) return 0;
  DateVal dv;
  dv.SetYmd(v.y, v.m, v.d);
  return dv.DayNumber();
}

std::u16string WriteIso(const Ymd& v) {
  zchar out[16];
  FmtDateTxt(out, v.y, v.m, v.d, Iso().order, Iso().sep, Iso().yearForm);
  return out;
}

std::u16string WriteDayNum(int dayNum) {
  // Undoes DayOf for a missing date: day 0 becomes the empty text again instead of a made-up date.
  if (dayNum <= 0) return u"";
  Ymd v;
  SplitDayNum(dayNum, &v.d, &v.m, &v.y);
  return WriteIso(v);
}

Ymd Today() {
  Ymd v;
  LocalTimeGet(&v.y, &v.m, &v.d, nullptr, nullptr, nullptr, nullptr, nullptr);
  return v;
}

bool IsDateSep(zchar c) { return c == '-' || c == '.' || c == '/'; }

DateFnResult Int(int v) {
  DateFnResult r;
  r.isInt = true;
  r.num = v;
  return r;
}

DateFnResult Txt(std::u16string t) {
  DateFnResult r;
  r.txt = std::move(t);
  return r;
}

// The date in the layout of "YY/MM/DD", missing parts from today.
std::u16string ShortYmd(const zchar* date) {
  // Reads in ISO order but writes with the second mask, so 2024-03-15 comes out as "24/03/15".
  Ymd v;
  ParseDateTxtNow(date, &v.y, &v.m, &v.d, Iso().order);
  int order = 0, yearForm = 0;
  zchar sep = '/';
  ParseDateMask(u"YY/MM/DD", &order, &sep, &yearForm);
  zchar out[16];
  FmtDateTxt(out, v.y, v.m, v.d, order, sep, yearForm);
  return out;
}

}  // namespace

void ParseDateTxtKeep(const zchar* text, int* year, int* month, int* day, int order) {
  int y = year ? *year : 0, m = month ? *month : 0, d = day ? *day : 0;
  int* slots[3];
  // Maps text position to date part: 1 is day-month-year, 2 is year-month-day, anything else
  // month-day-year.
  switch (order) {
    case 1: slots[0] = &d, slots[1] = &m, slots[2] = &y; break;
    case 2: slots[0] = &y, slots[1] = &m, slots[2] = &d; break;
    default: slots[0] = &m, slots[1] = &d, slots[2] = &y; break;
  }
  const zchar* p = text ? text : u"";
  for (int i = 0; i < 3; ++i) {
    *slots[i] = TxtToInt(p);
    while (*p && !IsDateSep(*p)) ++p;
    // Stopping here leaves the later slots alone: "2024-03" in order 2 sets year and month, and
    // the caller's day stays.
    if (!*p) break;
    ++p;
  }
  if (y || m || d) {
    DateVal v;
    v.SetYmd(y, m, d);
    SplitDayNum(v.DayNumber(), &d, &m, &y);
  }
  if (year) *year = y;
  if (month) *month = m;
  if (day) *day = d;
}

void AddDaysComm(int* day, int* month, int* year, int days) {
  int d = *day, m = *month, y = *year;
  if (days >= 0) {
    // Splits the count into 360-day years, 30-day months and a rest: 400 days are 1 year, 1 month
    // and 10 days.
    y += days / 360;
    m += (days % 360) / 30;
    d += (days % 360) % 30;
    if (m > 12) m -= 12, ++y;
    // A long month plus 29 days can pass a short month too (31 January + 29 is 60
    // January, past 29 February): carry until the day fits.
    while (d > GetMonthDays(m, y)) {
      // Take off the length of the current month before moving on. In 2023, 31 January plus 29
      // days goes from day 60 to 29 February, then to 1 March.
      d -= GetMonthDays(m, y);
      if (++m > 12) m -= 12, ++y;
    }
  } else {
    // Negate in 64 bits: INT_MIN days must not overflow.
    const long long back = -static_cast<long long>(days);
    // 45 days back from 10 March 2024 gives day -5 of February, and the borrow below turns that
    // into 26 January.
    y -= static_cast<int>(back / 360);
    m -= static_cast<int>((back % 360) / 30);
    d -= static_cast<int>((back % 360) % 30);
    if (m < 1) m += 12, --y;
    // 1 March less 29 days is day 0 of February: borrow until the day is real.
    while (d < 1) {
      // The month steps back first, because the borrowed days are those of the month before.
      if (--m < 1) m += 12, --y;
      d += GetMonthDays(m, y);
    }
    // Going back clamps where going forward carries: 31 March 2024 less 30 days is 29 February,
    // while 31 January plus 30 days is 2 March.
    if (d > GetMonthDays(m, y)) d = GetMonthDays(m, y);
  }
  *day = d, *month = m, *year = y;
}

void ParseTimeTxt(const zchar* text, int* hours, int* minutes, int* seconds, int* pm) {
  int* slots[3] = {hours, minutes, seconds};
  for (int* s : slots)
    if (s) *s = 0;
  if (pm) *pm = 0;
  const zchar* p = text ? text : u"";
  for (int* s : slots) {
    // A null output still uses up its field, so the later fields keep their places. "9.30" gives 9
    // hours, 30 minutes and 0 seconds.
    if (s) *s = TxtToInt(p);
    while (*p && *p != ':' && *p != '.' && *p != ',') ++p;
    if (!*p) break;
    ++p;
  }
}

void FmtTimeHms(zchar* out, int hours, int minutes, int seconds) {
  if (!out) return;
  out[0] = 0;
  // Tested before negatives are raised to 0, so -1, 0, 0 gives "00:00:00" and not the empty text.
  if (!hours && !minutes && !seconds) return;
  long long h = hours < 0 ? 0 : hours, m = minutes < 0 ? 0 : minutes, s = seconds < 0 ? 0 : seconds;
  // Seconds must carry before minutes, since they can push the minutes to 60: 1:59:75 becomes
  // 1:60:15 and then "02:00:15". The 64-bit fields leave room for the carry.
  m += s / 60, s %= 60;
  h += m / 60, m %= 60;
  // Only the hours are capped, which keeps them to two digits; 25:30:00 is written as "24:30:00".
  if (h > 24) h = 24;
  const long long f[3] = {h, m, s};
  zchar* p = out;
  for (int i = 0; i < 3; ++i) {
    if (i) *p++ = ':';
    *p++ = static_cast<zchar>('0' + f[i] / 10);
    *p++ = static_cast<zchar>('0' + f[i] % 10);
  }
  *p = 0;
}

// Commands are matched exactly, case included, and the first match returns. The date is read as
// ISO up front, but some commands take the raw argument as a number or in another layout instead.
DateFnResult FnDate(const zchar* command, const zchar* date, const zchar* third) {
  const std::u16string cmd = command ? command : u"";
  if (!date) date = u"";
  if (!third) third = u"";
  const Ymd v = ReadIso(date);

  if (cmd == u"day") return Int(v.d);
  if (cmd == u"month") return Int(v.m);
  if (cmd == u"year") return Int(v.y);
  if (cmd == u"YY") return Txt(ShortYmd(date).substr(0, 2));
  if (cmd == u"YYMM") {
    std::u16string t = ShortYmd(date);
    // Drops the first slash, so "24/03/15" becomes "2403/15" and its first four characters are
    // "2403".
    if (t.size() > 2) t.erase(2, 1);
    return Txt(t.substr(0, 4));
  }
  if (cmd == u"add") {
    // No date stays no date: moving day 0 would invent a date in year 1.
    if (v.IsZero()) return Txt(u"");
    // The sum is made in 64 bits and checked against day 1 to 9999-12-31 before it is narrowed;
    // outside that range the result is empty.
    const long long n = static_cast<long long>(DayOf(v)) + TxtToInt(third);
    return Txt(n > 0 && n <= DayNum(9999, 12, 31) ? WriteDayNum(static_cast<int>(n)) : u"");
  }
  // Both commands move the date in 30-day months; addC returns a date text, JaddC a day number.
  // The year check afterwards catches a move back past year 1.
  if (cmd == u"addC" || cmd == u"JaddC") {
    if (v.IsZero()) return cmd == u"addC" ? Txt(u"") : Int(0);
    Ymd w = v;
    AddDaysComm(&w.d, &w.m, &w.y, TxtToInt(third));
    if (cmd == u"JaddC") return Int(w.y > 0 ? DayOf(w) : 0);
    return Txt(w.y > 0 ? WriteIso(w) : u"");
  }
  if (cmd == u"julian") return Int(DayOf(v));
  if (cmd == u"dayweek") return Int(DayOf(v) % 7);
  // Here the second argument is a year and the third a month, not dates.
  if (cmd == u"daysmonth") return Int(GetMonthDays(TxtToInt(third), TxtToInt(date)));
  // The reverse of "julian": the second argument is a day number.
  if (cmd == u"date") return Txt(WriteDayNum(TxtToInt(date)));
  if (cmd == u"cmp") {
    // A missing date is day 0, so it sorts before real dates and equals another missing one.
    const int a = DayOf(v), b = DayOf(ReadIso(third));
    return Int(a < b ? -1 : (a > b ? 1 : 0));
  }
  if (cmd == u"dif") return Int(DayOf(v) - DayOf(ReadIso(third)));
  if (cmd == u"difc") {
    const Ymd w = ReadIso(third);
    // Counts each month as 30 days: from 2024-02-28 to 2024-03-01 is 30 - 27 = 3, where "dif"
    // gives 2.
    return Int(((v.y - w.y) * 12 + (v.m - w.m)) * 30 + (v.d - w.d));
  }
  if (cmd == u"fmt") {
    // The third argument is the mask of the incoming text; the answer is in ISO layout.
    int order = 0, yearForm = 0;
    zchar sep = '/';
    ParseDateMask(third, &order, &sep, &yearForm);
    Ymd w;
    ParseDateTxtNow(date, &w.y, &w.m, &w.d, order);
    return Txt(WriteIso(w));
  }
  if (cmd == u"today") return Txt(WriteIso(Today()));
  if (cmd == u"now") {
    int y, mo, d, h, mi, s;
    LocalTimeGet(&y, &mo, &d, nullptr, &h, &mi, &s, nullptr);
    zchar hms[12];
    FmtTimeHms(hms, h, mi, s);
    // Midnight is a time too: the all-zero rule of FmtTimeHms would leave it out.
    return Txt(WriteIso({y, mo, d}) + u" " + (hms[0] ? hms : u"00:00:00"));
  }
  // No command matched, so the three arguments are taken as year, month and day: "2024", "3", "15"
  // gives "2024-03-15".
  Ymd w;
  DateVal dv;
  dv.SetYmd(TxtToInt(command), TxtToInt(date), TxtToInt(third));
  if (dv.DayNumber() == 0) return Txt(u"");
  SplitDayNum(dv.DayNumber(), &w.d, &w.m, &w.y);
  return Txt(WriteIso(w));
}
