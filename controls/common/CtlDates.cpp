// Date and time helpers of the controls.
//
// Sections: times of day | dates | packed value | date-time reader | mask writer
#include "controls/common/CtlDates.h"

#include <string>
#include <vector>

#include "shared/ztext.h"

namespace ctl {

namespace {

// Tests the lower bound first, so a value inside lo..hi comes back unchanged.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Fills the field from its last digit backwards, then moves the caller's p past it, so calls can
// be chained. v must not be negative; digits beyond width are lost (123 in width 2 gives "23"),
// and no terminator is written.
void PutDigits(zchar*& p, int v, int width) {
  for (int i = width - 1; i >= 0; --i) {
    p[i] = static_cast<zchar>('0' + v % 10);
    v /= 10;
  }
  p += width;
}

}  // namespace

// ---- Times of day ------------------------------------------------------------------------

int ParseTimeMask(const zchar* mask, zchar* sep) {
  // ORDER time kinds: the kind is the index of the layout.
  static constexpr const zchar* kLayouts[4] = {u"HH:MM", u"HH:MM am/pm", u"HH:MM:SS",
                                               u"HH:MM:SS am/pm"};
  // These defaults are what a null or unrecognised mask returns.
  int kind = 0;
  zchar s = ':';
  // The length test comes before mask[2] is read, so a short mask is never read past its end.
  if (mask && TxtLen(mask) >= 5 && (mask[2] == ':' || mask[2] == '.' || mask[2] == ',')) {
    for (int k = 0; k < 4; ++k) {
      // Each layout is rewritten with the mask's own separator before comparing. "HH.MM.SS"
      // therefore matches layout 2, while the mixed "HH:MM.SS" matches none.
      std::u16string want = kLayouts[k];
      for (zchar& c : want)
        if (c == ':') c = mask[2];
      if (TxtCmp(mask, want.c_str()) == 0) {
        kind = k;
        s = mask[2];
        break;
      }
    }
  }
  if (sep) *sep = s;
  return kind;
}

void FmtTimeTxt(zchar* out, int hours, int minutes, int seconds, int pm, int kind, zchar sep) {
  if (!out) return;
  out[0] = 0;
  // Midnight counts as no time here: 0, 0, 0 leaves the empty text, not "00:00".
  if (!hours && !minutes && !seconds) return;
  // Carries leave 1..60 in the lower field; 60 itself stays. Wide arithmetic: the parts
  // come from typed texts and may be as large as an int holds.
  long long h = hours, m = minutes, s = seconds;
  if (s < 0) s = 0;
  if (s > 60) {
    // Subtracting 1 first is what lets 60 stay: 125 seconds carry 2 and leave 5, while 120 carry 1
    // and leave 60. Seconds go before minutes because their carry can push the minutes over 60
    // too.
    const long long carry = (s - 1) / 60;
    s -= carry * 60;
    m += carry;
  }
  if (m < 0) m = 0;
  if (m > 60) {
    const long long carry = (m - 1) / 60;
    m -= carry * 60;
    h += carry;
  }
  if (IsTwelveHour(kind)) {
    if (h > 12 && !pm) h -= 12;
    h = h < 0 ? 0 : (h > 12 ? 12 : h);
  } else {
    // An afternoon hour moves to the 24-hour clock, so 3 with pm set becomes 15. The limit
    // afterwards keeps the hour within the two digits PutDigits writes.
    if (h <= 12 && pm) h += 12;
    h = h < 0 ? 0 : (h > 24 ? 24 : h);
  }
  // Narrowing loses nothing now: hours are at most 24, minutes and seconds at most 60.
  hours = static_cast<int>(h), minutes = static_cast<int>(m), seconds = static_cast<int>(s);
  zchar* p = out;
  PutDigits(p, hours, 2);
  *p++ = sep;
  PutDigits(p, minutes, 2);
  // Only the seconds depend on the kind here; the twelve-hour kinds get no am/pm text. The longest
  // result is 8 characters plus the terminator.
  if (kind == 2 || kind == 3) {
    *p++ = sep;
    PutDigits(p, seconds, 2);
  }
  *p = 0;
}

namespace {

bool IsTimeSep(zchar c) { return c == ':' || c == ',' || c == '.'; }

}  // namespace

void ParseTimeTxt(const zchar* text, int* hours, int* minutes, int* seconds, int* pm) {
  int parts[3] = {0, 0, 0};
  const zchar* p = text;
  // Each round reads a number at p and then skips to just after the next separator. A null or
  // short text leaves the remaining parts 0, and anything after the third piece is ignored.
  for (int i = 0; p && *p && i < 3; ++i) {
    parts[i] = TxtToInt(p);
    while (*p && !IsTimeSep(*p)) ++p;
    if (!*p) break;
    ++p;
  }
  if (hours) *hours = parts[0];
  if (minutes) *minutes = parts[1];
  if (seconds) *seconds = parts[2];
  if (pm) *pm = 0;
}

// The text is fully read into numbers before out is written, so both may be the same buffer.
// Seconds are not shown but still carry: "7:30:90" becomes "07:31".
void NormTimeTxt(zchar* out, const zchar* text) {
  if (!out) return;
  int h, m, s;
  ParseTimeTxt(text, &h, &m, &s, nullptr);
  FmtTimeTxt(out, h, m, s, 0, 0, ':');
}

// ---- Dates -----------------------------------------------------------------------------------

void FmtDateTxt(zchar* out, int year, int month, int day, int order, zchar sep, int yearForm) {
  if (!out) return;
  out[0] = 0;
  if (!year && !month && !day) return;
  // Years below 1000 are taken as offsets from 2000, so 24 becomes 2024. This must precede the day
  // limit, which depends on the full year.
  if (year < 1000) year += 2000;
  year = Clamp(year, 0, 9999);  // four digits at most: the text never outgrows 11 characters
  month = Clamp(month, 1, 12);
  // The month is limited first because its length is looked up here: February 30 of 2023 becomes
  // February 28.
  day = Clamp(day, 1, GetMonthDays(month, year));
  zchar* p = out;
  auto putYear = [&] { PutDigits(p, yearForm == 1 ? year : year % 100, yearForm == 1 ? 4 : 2); };
  // Order 1 puts the day first, 2 the year first, and anything else the month first.
  switch (order) {
    case 1: PutDigits(p, day, 2), *p++ = sep, PutDigits(p, month, 2), *p++ = sep, putYear(); break;
    case 2: putYear(), *p++ = sep, PutDigits(p, month, 2), *p++ = sep, PutDigits(p, day, 2); break;
    default: PutDigits(p, month, 2), *p++ = sep, PutDigits(p, day, 2), *p++ = sep, putYear(); break;
  }
  *p = 0;
  // Form -1 drops the year by cutting after two fields and their separator: month first,
  // "03/15/24" becomes "03/15".
  if (yearForm == -1 && p - out > 5) out[5] = 0;
}

// Both masks share the same locals, so the text has to be read with the source order before the
// second ParseDateMask overwrites it. The source mask's separator and year form are not used.
void ConvDateTxt(zchar* out, const zchar* toMask, const zchar* fromMask, const zchar* text) {
  if (!out) return;
  int order, yearForm, y, m, d;
  zchar sep;
  ParseDateMask(fromMask, &order, &sep, &yearForm);
  ParseDateTxtNow(text, &y, &m, &d, order);
  ParseDateMask(toMask, &order, &sep, &yearForm);
  FmtDateTxt(out, y, m, d, order, sep, yearForm);
}

// ---- Packed value -----------------------------------------------------------------------------

void SetDateVal(DateVal* v, int year, int month, int day, int hour, int minute, int msOfMinute,
                int zoneMinutes) {
  if (v) v->Compose(year, month, day, hour, minute, msOfMinute, zoneMinutes);
}

void GetDateVal(const DateVal& v, int* year, int* month, int* day, int* hour, int* minute,
                int* msOfMinute, int* zoneMinutes) {
  // The stored time has the zone taken off, so adding it back gives local time. The zone counts in
  // quarter hours: -20 is -05:00, or -18000000 ms.
  const long long local = static_cast<long long>(v.TimeMs()) + v.ZoneQuarters() * 15LL * 60000;
  // The test uses local time, so an empty value reports zeros even if it holds a zone, and the
  // zone is reported as 0 too.
  if (v.DayNumber() == 0 && local == 0) {
    for (int* p : {year, month, day, hour, minute, msOfMinute, zoneMinutes})
      if (p) *p = 0;
    return;
  }
  v.Decompose(year, month, day, hour, minute, msOfMinute, zoneMinutes);
}

// ---- Date-time reader ---------------------------------------------------------------------------

int DateTimeOrderOf(const zchar* mask) {
  if (!mask) return kYmd;
  switch (mask[0]) {
    case 'M': return kMdy;
    case 'D': return kDmy;
    default: return kYmd;
  }
}

// The digit count is needed because leading zeros vanish in the number: "5" and "05" both read as
// 5 but mean 500 ms and 50 ms. Four and five digits are truncated, so 1239 with 4 digits gives
// 123.
int FractionMs(int fraction, int digits) {
  switch (digits) {
    case 1: return fraction * 100;
    case 2: return fraction * 10;
    case 3: return fraction;
    case 4: return fraction / 10;
    case 5: return fraction / 100;
    default: return 0;
  }
}

namespace {

// Reader states: the three date parts, then the time fields and the zone.
enum State : int {
  // The order matters: the date states index the date array, and the reader steps with ++st from
  // hour to minute to second and from zone hour to zone minute.
  kDate0, kDate1, kDate2, kHour, kMinute, kSecond, kFraction, kZoneHour, kZoneMinute,
};

// One part of the text being read: its digits as a saturated number, its digit count and
// whether a sign started it.
struct Part {
  int value = 0;
  int digits = 0;
  bool hasSign = false;   // a sign started the part
  bool negative = false;
  void Clear() { *this = Part(); }
  void Add(zchar c) {
    // Once the value reaches nine digits, more are dropped, so it stays at or below 999999999 and
    // cannot overflow an int. The digit count goes on rising.
    if (value < 100000000) value = value * 10 + (c - '0');
    ++digits;
  }
};

}  // namespace

// Runs a state machine over the text: digits collect in part, and a separator stores it through
// take and picks the next state. "2024-03-15 08:30:05.250 -05:00" passes through all nine states.
// A misplaced separator only clears ok and reading goes on, so the caller still gets the parts
// found.
int ParseDateTimeTxtEx(DateTimeParts* out, const zchar* text, int order, int partial) {
  DateTimeParts r;
  int date[3] = {0, 0, 0};
  bool zoneNegative = false;
  int ok = 1;
  int st = kDate0;
  Part part;
  // Stores the part just ended into the field of the state it ended in.
  auto take = [&](int state) {
    switch (state) {
      case kDate0: case kDate1: case kDate2: date[state] = part.value; break;
      case kHour: r.hour = part.value; break;
      case kMinute: r.minute = part.value; break;
      case kSecond: r.second = part.value; break;
      case kFraction: r.fraction = part.value, r.fractionDigits = part.digits; break;
      case kZoneHour:
        // The sign is kept apart from the hours because -0 is 0: for "-00:30" only this flag lets
        // the minutes become -30.
        zoneNegative = part.negative;
        r.zoneHours = part.negative ? -part.value : part.value;
        break;
      case kZoneMinute: r.zoneMinutes = part.value; break;
    }
    part.Clear();
  };
  // A sign right after the fraction ("30.250-05:00", the common ISO form) is the zone's.
  bool stopped = false;
  for (const zchar* p = text; p && *p && !stopped; ++p) {
    const zchar c = *p;
    if (c >= '0' && c <= '9') {
      part.Add(c);
      continue;
    }
    switch (c) {
      case '-':
      case '/':
        // Dashes and slashes split the date; later a dash can only be the zone's sign. That sign
        // is set after take, which clears part.
        if (st == kDate0 || st == kDate1) take(st), ++st;
        else if (c == '-' && st == kFraction) take(st), st = kZoneHour, part.hasSign = part.negative = true;
        else if (c == '-' && st == kZoneHour && !part.digits && !part.hasSign) part.hasSign = part.negative = true;
        else ok = 0;
        break;
      case '+':
        if (st == kFraction) take(st), st = kZoneHour, part.hasSign = true;
        else if (st == kZoneHour && !part.digits && !part.hasSign) part.hasSign = true;
        else ok = 0;
        break;
      case ' ':
        // A blank ends the date or the time. Further blanks before the hour or zone hour are
        // skipped, and after minutes, seconds or fraction the zone follows.
        if (st == kDate2) take(st), st = kHour;
        else if (st == kHour || st == kZoneHour) {
        } else if (st == kMinute || st == kSecond || st == kFraction) take(st), st = kZoneHour;
        else ok = 0;
        break;
      case ':':
        if (st == kHour || st == kMinute || st == kZoneHour) take(st), ++st;
        else ok = 0;
        break;
      case '.':
        if (st == kSecond) take(st), st = kFraction;
        else ok = 0;
        break;
      default:
        // An unknown character ends the reading, and the part it interrupts is not stored.
        ok = 0;
        stopped = true;
        break;
    }
  }
  // The end of the text ends the part being read; while typing only the zone's minutes
  // are complete at the end.
  if (!stopped && (!partial || st == kZoneMinute)) take(st);

  // The ranges are tested before the clamping below, which would otherwise hide a bad value: hour
  // 25 returns 0 but is handed out as 23.
  if (ok && r.hour >= 24) ok = 0;
  if (ok && (r.minute >= 60 || r.second >= 60 || r.fraction >= 1000)) ok = 0;
  if (ok && (r.zoneHours < -11 || r.zoneHours > 11 || r.zoneMinutes > 59)) ok = 0;
  // The sign goes on after the range test, which therefore needs only an upper limit for the
  // minutes.
  if (zoneNegative) r.zoneMinutes = -r.zoneMinutes;
  r.hour = Clamp(r.hour, 0, 23);
  r.minute = Clamp(r.minute, 0, 59);
  r.second = Clamp(r.second, 0, 59);
  r.zoneHours = Clamp(r.zoneHours, -11, 11);
  r.zoneMinutes = Clamp(r.zoneMinutes, -59, 59);
  // Month and day are not range-checked, so they do not affect the result.
  switch (order) {
    case kMdy: r.month = date[0], r.day = date[1], r.year = date[2]; break;
    case kDmy: r.day = date[0], r.month = date[1], r.year = date[2]; break;
    default: r.year = date[0], r.month = date[1], r.day = date[2]; break;
  }
  if (out) *out = r;
  return ok;
}

int ParseDateTimeTxt(int* year, int* month, int* day, int* hour, int* minute, int* second,
                     int* fraction, int* zoneHours, int* zoneMinutes, const zchar* text, int order,
                     int partial) {
  DateTimeParts r;
  const int ok = ParseDateTimeTxtEx(&r, text, order, partial);
  if (year) *year = r.year;
  if (month) *month = r.month;
  if (day) *day = r.day;
  if (hour) *hour = r.hour;
  if (minute) *minute = r.minute;
  if (second) *second = r.second;
  // The Ex form leaves the fraction as read; here a longer one such as 2500 becomes 999.
  if (fraction) *fraction = Clamp(r.fraction, 0, 999);
  if (zoneHours) *zoneHours = r.zoneHours;
  if (zoneMinutes) *zoneMinutes = r.zoneMinutes;
  return ok;
}

// ---- Mask writer -------------------------------------------------------------------------------

namespace {

enum class Field { Lit, Year, Month, Day, Hour, Minute, Second, Fraction, Sign, ZoneH, ZoneM };

// A run of output from one field (or one literal character).
struct Piece {
  Field kind;
  std::u16string txt;
};

// Gives the last decimal digit whatever the sign, so callers divide first: for 2024, year / 10 is
// 202 and yields '2'.
zchar Digit(int v) { return static_cast<zchar>('0' + (v < 0 ? -v : v) % 10); }

void DropLeadingZeros(std::u16string& s) {
  size_t k = 0;
  while (k + 1 < s.size() && s[k] == '0') ++k;
  s.erase(0, k);
}

// Ends the text before the piece at index i, together with a blank right before it.
void CutAt(std::vector<Piece>& ps, size_t i) {
  // Only one blank is removed; a different literal before the cut stays.
  if (i > 0 && ps[i - 1].kind == Field::Lit && ps[i - 1].txt == u" ") --i;
  ps.resize(i);
}

}  // namespace

// Works in two passes: the mask becomes a list of pieces with full digits, then modes 1 and 2 trim
// whole pieces before they are joined. Trimming needs the pieces because a zero can only be judged
// within its field.
zchar* FmtDateMask(int year, int month, int day, int hour, int minute, int msOfMinute,
                   int zoneMinutes, zchar* out, int size, const zchar* mask, int mode) {
  if (!out || size <= 0) return out;
  out[0] = 0;
  if (!year && !month && !day && !hour && !minute && !msOfMinute && !zoneMinutes) return out;
  if (!mask || !*mask) mask = kDateTimeMask;
  const int seconds = msOfMinute / 1000, millis = msOfMinute % 1000;
  const int zoneAbs = zoneMinutes < 0 ? -zoneMinutes : zoneMinutes;
  // The zone counts as time, so a value with only a zone keeps its hours.
  const bool noTime = !hour && !minute && !msOfMinute && !zoneMinutes;

  // First pass: every letter becomes its digit. A letter's position in its run counts
  // from the last different letter, so "ZZ:ZZ" is one zone of four digits.
  std::vector<Piece> ps;
  auto put = [&](Field kind, zchar c) {
    // Neighbouring digits of one field merge into one piece; literals always stay separate.
    if (!ps.empty() && ps.back().kind == kind && kind != Field::Lit) ps.back().txt += c;
    else ps.push_back({kind, std::u16string(1, c)});
  };
  bool datePart = true;  // "M" is the month while in a date part, else the minute
  zchar lastLetter = 0;
  int run = 0;        // position of this letter since the last different letter
  int monthMs = 0;    // "M"s of the month written in this date part
  int minuteMs = 0;   // "M"s of the minutes written in this time part
  bool seenHour = false;
  bool cut = false;
  for (const zchar* m = mask; *m && !cut; ++m) {
    const zchar c = *m;
    const bool letter = c == 'C' || c == 'Y' || c == 'M' || c == 'D' || c == 'H' || c == 'S' ||
                        c == 'N' || c == 'Z';
    if (letter) {
      run = c == lastLetter ? run + 1 : 0;
      lastLetter = c;
    }
    switch (c) {
      case 'C': datePart = true, monthMs = 0; put(Field::Year, Digit(run == 0 ? year / 1000 : year / 100)); break;
      case 'Y': datePart = true, monthMs = 0; put(Field::Year, Digit(run == 0 ? year / 10 : year)); break;
      case 'D': datePart = true, monthMs = 0; put(Field::Day, Digit(run == 0 ? day / 10 : day)); break;
      case 'M':
        // The month's second "M" switches to minutes and the minutes' second one switches back,
        // while an "H" also selects minutes. So both "MM" in "MM-DD HH:MM" find their field.
        if (datePart) {
          put(Field::Month, Digit(run == 0 ? month / 10 : month));
          if (++monthMs == 2) datePart = false, minuteMs = 0;
        } else {
          put(Field::Minute, Digit(run == 0 ? minute / 10 : minute));
          if (++minuteMs == 2) datePart = true, monthMs = 0;
        }
        break;
      case 'H':
        // Without a time the text ends at the first "H": "CCYY-MM-DD HH:MM" gives just the date.
        // The break leaves only the switch; cut ends the loop.
        if (mode != 0 && noTime && !seenHour) {
          CutAt(ps, ps.size());
          cut = true;
          break;
        }
        datePart = false, minuteMs = 0, seenHour = true;
        put(Field::Hour, Digit(run == 0 ? hour / 10 : hour));
        break;
      case 'S': put(Field::Second, Digit(run == 0 ? seconds / 10 : seconds)); break;
      case 'N':
        datePart = false, minuteMs = 0;
        put(Field::Fraction, run == 0 ? Digit(millis / 100) : run == 1 ? Digit(millis / 10) : run == 2 ? Digit(millis) : u'0');
        break;
      case 'Z':
        datePart = false, minuteMs = 0;
        // The first two digits are hours, the next two minutes: a zone of -330 gives "05" and
        // "30", its sign coming from the mask's "+".
        if (run < 2) put(Field::ZoneH, Digit(run == 0 ? zoneAbs / 60 / 10 : zoneAbs / 60));
        else put(Field::ZoneM, run == 2 ? Digit(zoneAbs % 60 / 10) : run == 3 ? Digit(zoneAbs % 60) : u'0');
        break;
      case '+':
        if (mode != 0 && zoneMinutes == 0) {
          CutAt(ps, ps.size());
          cut = true;
          break;
        }
        ps.push_back({Field::Sign, zoneMinutes < 0 ? u"-" : u"+"});
        break;
      default: ps.push_back({Field::Lit, std::u16string(1, c)}); break;
    }
  }

  if (mode == 1 || mode == 2) {
    const bool timeSet = hour || minute || msOfMinute;
    const bool secondsSet = msOfMinute != 0;
    for (size_t i = 0; i < ps.size(); ++i) {
      Piece& p = ps[i];
      switch (p.kind) {
        case Field::Day:
        case Field::Month:
          if (mode == 1) DropLeadingZeros(p.txt);
          break;
        case Field::Hour:
        case Field::Minute:
          // Mode 2 strips these zeros only when the whole time is 0, as with a lone zone.
          if (mode == 1 || !timeSet) DropLeadingZeros(p.txt);
          break;
        case Field::Second:
          if (mode == 1 || !secondsSet) DropLeadingZeros(p.txt);
          break;
        case Field::ZoneH:
        case Field::ZoneM: DropLeadingZeros(p.txt); break;
        case Field::Fraction:
          while (!p.txt.empty() && p.txt.back() == '0') p.txt.pop_back();
          // A fraction of zeros vanishes and takes its point along: "05.000" becomes "05", while
          // "250" only shortens to "25".
          if (p.txt.empty() && i > 0 && ps[i - 1].kind == Field::Lit && ps[i - 1].txt == u".")
            ps[i - 1].txt.clear();
          break;
        default: break;
      }
    }
  }
  std::u16string txt;
  for (const Piece& p : ps) txt += p.txt;
  // Stripped zero fields at the end go one by one: "8:0:0" becomes "8". A kept "10:00" is
  // untouched because it ends in "00", not ":0".
  if (mode == 1 || mode == 2)
    while (txt.size() > 2 && txt.compare(txt.size() - 2, 2, u":0") == 0) txt.resize(txt.size() - 2);
  TxtCpyN(out, txt.c_str(), static_cast<size_t>(size));
  return out;
}

zchar* ConvDateTimeTxt(zchar* out, int size, const zchar* outMask, const zchar* inMask,
                       const zchar* text, int mode) {
  DateTimeParts r;
  // The result is ignored, so invalid text is converted from whatever parts were read. The Ex form
  // is used because FractionMs needs the digit count.
  ParseDateTimeTxtEx(&r, text, DateTimeOrderOf(inMask), 0);
  DateVal v;
  // Zone hours and minutes carry the same sign, so they simply add up: -5 and -30 give -330.
  SetDateVal(&v, r.year, r.month, r.day, r.hour, r.minute,
             r.second * 1000 + FractionMs(r.fraction, r.fractionDigits),
             r.zoneHours * 60 + r.zoneMinutes);
  int y, mo, d, h, mi, ms, zm;
  GetDateVal(v, &y, &mo, &d, &h, &mi, &ms, &zm);
  return FmtDateMask(y, mo, d, h, mi, ms, zm, out, size, outMask, mode);
}

}  // namespace ctl
