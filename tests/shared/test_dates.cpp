// Date masks, day numbers, DateVal and the date-time texts.
#include <chrono>

#include <gtest/gtest.h>

#include "shared/Dates.h"
#include "support/TestText.h"

namespace {

// A fixed "today" for the tests that read the clock: 2026-07-15.
int FixedTime(int* y, int* mo, int* d, int* w, int* h, int* mi, int* s, int* ms) {
  *y = 2026, *mo = 7, *d = 15, *w = 3, *h = 10, *mi = 0, *s = 0, *ms = 0;
  return 0;
}

// Sets the clock hook for one scope. The destructor puts null back even when a failed ASSERT
// leaves the test early, so later tests don't inherit the fixed day.
struct FixedClock {
  FixedClock() { SetTimeGet(FixedTime); }
  ~FixedClock() { SetTimeGet(nullptr); }
};

// Here ms carries the seconds and milliseconds together, so 59250 means 59.25 seconds, and zone is
// in minutes. A null mask asks for the default form.
std::u16string Mask(int y, int mo, int d, int h, int mi, int ms, int zone, const zchar* mask = nullptr) {
  zchar out[100];
  return FmtDateMask(y, mo, d, h, mi, ms, zone, out, 100, mask, 0);
}

}  // namespace

TEST(DateMask, RecognisedByPrefixInTableOrder) {
  // Order 0 is month first, 1 day first and 2 year first. The year form is -1 for no year, 0 for
  // two digits and 1 for four, so "YY.MM.DD" gives 2, '.', 0.
  struct Row { const char16_t* mask; int order; zchar sep; int yf; } rows[] = {
      {u"DD-MM", 1, '-', -1},
      {u"MM.DD", 0, '.', -1},
      {u"CCYY-MM-DD HH:MM", 2, '-', 1},
      {u"DD/MM/CCYY", 1, '/', 1},
      {u"YY.MM.DD", 2, '.', 0},
      {u"MM/DD/YYYY", 0, '/', 0},  // the eight-character prefix matches first
      {u"DD.MM HH", 1, '.', -1},
      {u"XX/XX/XX", 0, '/', 0},  // unknown: defaults
      {u"MM/D", 0, '/', 0},      // shorter than five: defaults
      {nullptr, 0, '/', 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mask ? ToUtf8(r.mask) : "null");
    // No row expects these start values, so an output that ParseDateMask leaves unwritten fails
    // the check.
    int order = -9, yf = -9;
    zchar sep = 0;
    ParseDateMask(r.mask, &order, &sep, &yf);
    EXPECT_EQ(order, r.order);
    EXPECT_EQ(sep, r.sep);
    EXPECT_EQ(yf, r.yf);
  }
  EXPECT_EQ(kDateMaskCount, 24);
}

TEST(DateTxt, SplitsExpandsAndClamps) {
  // A year of 0 becomes 2000 once another part was read: "7-4" gives 2000-07-04, while "x/y/z" has
  // three zero parts and stays zero. Short years split by value: 24 gives 2024, 99 gives 1999, and
  // 150 plus 1900 gives 2050.
  struct Row { const char16_t* in; int order, y, m, d; const char* note; } rows[] = {
      {u"31/02/24", 1, 2024, 2, 29, "impossible day clamped in a leap year"},
      {u"5.6.99", 1, 1999, 6, 5, "two-digit year above 49"},
      {u"7-4", 0, 2000, 7, 4, "missing year is year 0, so 2000"},
      {u"2-12", 1, 2000, 12, 2, "day-month"},
      {u"2024-13-40", 2, 2024, 12, 31, "month and day clamped"},
      {u"1-1-150", 1, 2050, 1, 1, "three-digit years get 1900"},
      {u"", 0, 0, 0, 0, "empty stays zero"},
      {u"x/y/z", 0, 0, 0, 0, "unreadable parts are zero"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    int y = -1, m = -1, d = -1;
    ParseDateTxt(r.in, &y, &m, &d, r.order);
    EXPECT_EQ(y, r.y);
    EXPECT_EQ(m, r.m);
    EXPECT_EQ(d, r.d);
  }
}

TEST(DateTxt, NowKeepsTodayForMissingParts) {
  // Must be in place before the calls below, since the missing parts are taken from this day.
  FixedClock clock;
  int y, m, d;
  ParseDateTxtNow(u"2-12", &y, &m, &d, 1);
  EXPECT_EQ(y, 2026);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(d, 2);
  // In day-month order a single number is the day. Month and year come from 2026-07-15, so "9"
  // packs to 20260709.
  ParseDateTxtNow(u"9", &y, &m, &d, 1);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20260709);
  // A text of blanks counts as empty: today is not filled in and the parts come back zero.
  ParseDateTxtNow(u" \t ", &y, &m, &d, 1);
  EXPECT_EQ(y + m + d, 0);
}

TEST(DateTxt, FormatsByOrderAndYearForm) {
  // The formatter clamps by itself: 999 is written as 2999, month 13 as 12 and day 40 as 31.
  // February 31 becomes 29 in 2005 too. Year form -1 leaves the year out along with its separator,
  // so 2024-12-02 gives "12/02".
  struct Row { int y, m, d, order; zchar sep; int yf; const char16_t* out; } rows[] = {
      {2005, 2, 31, 0, '/', 1, u"02/29/2005"},
      {999, 13, 40, 2, '-', 1, u"2999-12-31"},
      {24, 4, 31, 1, '/', 0, u"30/04/24"},
      {2024, 12, 2, 0, '/', -1, u"12/02"},
      {2024, 12, 2, 2, '.', -1, u"12.02"},
      {0, 0, 0, 0, '/', 1, u""},
      {123456, 1, 1, 2, '-', 1, u"9999-01-01"},  // never more than four year digits
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.out));
    // Ten characters, as in "02/29/2005", and the terminator.
    zchar out[11];
    FmtDateTxt(out, r.y, r.m, r.d, r.order, r.sep, r.yf);
    EXPECT_EQ(U16(out), r.out);
  }
  zchar norm[11];
  NormDateTxt(norm, nullptr, u"2024-2-30");
  EXPECT_EQ(U16(norm), u"2024-02-29");
}

TEST(DayNumber, MatchesAnIndependentCalendar) {
  using namespace std::chrono;
  // Comparing distances from 1970-01-01 cancels the different starting points of the two
  // calendars.
  const int epoch = DayNum(1970, 1, 1);
  for (int y = 1; y <= 9999; y += 7) {
    // Visits months 1, 6 and 11, so both 31-day and 30-day months are covered.
    for (int m = 1; m <= 12; m += 5) {
      // The last day of the month is chosen so that dn + 1 below has to cross into the next month.
      const int d = GetMonthDays(m, y);
      const auto want = sys_days(year_month_day(year(y), month(m), day(d))).time_since_epoch().count();
      const int dn = DayNum(y, m, d);
      ASSERT_EQ(dn - epoch, want) << y << "-" << m << "-" << d;
      int dd, mm, yy;
      SplitDayNum(dn, &dd, &mm, &yy);
      ASSERT_EQ(yy * 10000 + mm * 100 + dd, y * 10000 + m * 100 + d);
      // For example, the day after 2024-06-30 must split to 20240701.
      SplitDayNum(dn + 1, &dd, &mm, &yy);
      ASSERT_EQ(yy * 10000 + mm * 100 + dd,
                (m == 12 ? (y + 1) * 10000 + 101 : y * 10000 + (m + 1) * 100 + 1));
    }
  }
}

TEST(DayNumber, EndsOfTheRange) {
  int d, m, y;
  // Day numbers start at 1 for 0001-01-01, which packs to 10101.
  SplitDayNum(1, &d, &m, &y);
  EXPECT_EQ(y * 10000 + m * 100 + d, 10101);
  // The day before 1 March shows the leap rule: 2000 divides by 400 and has a 29 February, 1900
  // does not.
  SplitDayNum(DayNum(2000, 3, 1) - 1, &d, &m, &y);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20000229);
  SplitDayNum(DayNum(1900, 3, 1) - 1, &d, &m, &y);
  EXPECT_EQ(y * 10000 + m * 100 + d, 19000228);
  SplitDayNum(DayNum(9999, 12, 31), &d, &m, &y);
  EXPECT_EQ(y * 10000 + m * 100 + d, 99991231);
  // The last day is number 3652059, below 4194304, so 22 bits hold it.
  EXPECT_LT(DayNum(9999, 12, 31), 1 << 22);  // fits its field
  EXPECT_EQ(GetMonthDays(2, 1900), 28);
  EXPECT_EQ(GetMonthDays(2, 2000), 29);
  EXPECT_EQ(GetMonthDays(13, 2000), 31);
}

TEST(DateVal, ParseComposesUniversalTimeAndZone) {
  DateVal v;
  // The value stores universal time and keeps the zone in quarter hours: 10:30 at +01:00 becomes
  // 9:30 with zone 4.
  ASSERT_EQ(DateVal::Parse(&v, u"2024-03-05 10:30:00.050 +01:00", 0), 1);
  EXPECT_EQ(v.DayNumber(), DayNum(2024, 3, 5));
  EXPECT_EQ(v.TimeMs(), (9 * 60 + 30) * 60000 + 50);
  EXPECT_EQ(v.ZoneQuarters(), 4);
  // Taking the hour off 00:30 goes below midnight, so the day number must drop by one and the time
  // become 23:30.
  ASSERT_EQ(DateVal::Parse(&v, u"2024-03-05 00:30 +01:00", 0), 1);
  EXPECT_EQ(v.DayNumber(), DayNum(2024, 3, 4));
  EXPECT_EQ(v.TimeMs(), (23 * 60 + 30) * 60000);
  // A zone west of zero moves the other way: 23:30 plus one hour is 00:30 on the first day of
  // 2025.
  ASSERT_EQ(DateVal::Parse(&v, u"2024/12/31 23:30 -01:00", 0), 1);
  EXPECT_EQ(v.DayNumber(), DayNum(2025, 1, 1));
  EXPECT_EQ(v.ZoneQuarters(), -4);
  int y, mo, d, h, mi, ms, zm;
  // Decompose applies the zone again and gives back the local date and time that were parsed, with
  // the zone in minutes.
  v.Decompose(&y, &mo, &d, &h, &mi, &ms, &zm);
  EXPECT_EQ(y * 10000 + mo * 100 + d, 20241231);
  EXPECT_EQ(h * 100 + mi, 2330);
  EXPECT_EQ(zm, -60);
}

TEST(DateVal, ParseRejectsMalformedTexts) {
  // The order codes differ from those of ParseDateTxt: here 0 reads year first and 2 reads
  // day-month-year.
  struct Row { const char16_t* in; int order, ok; const char* note; } rows[] = {
      {u"", 0, 1, "empty is the zero value"},
      {u"2024-03-05x", 0, 0, "a letter right after the date"},
      {u"2024-03", 0, 0, "two numbers only"},
      {u"2024-03-05  10:00", 0, 0, "two blanks before the time"},
      {u"2024-03-05 10:00 05:00", 0, 0, "zone without a sign"},
      {u"2024-03-05 10:00   -05:30", 0, 1, "extra blanks before the zone"},
      {u"05/03/2024 10", 2, 1, "day-month-year with an hour only"},
      {u"2024-03-05 10:00:00.", 0, 0, "point without a fraction"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    DateVal v;
    // A nonzero day beforehand proves that a rejected or empty text resets the value instead of
    // leaving the old one.
    v.SetDayNumber(77);
    EXPECT_EQ(DateVal::Parse(&v, r.in, r.order), r.ok);
    if (!r.ok || !*r.in) {
      EXPECT_TRUE(v.IsZero());
    }
  }
}

TEST(DateVal, FractionDigitsScale) {
  // Digits count as a decimal fraction, so "5" is 500 ms and "25" is 250. A fourth or fifth digit
  // is dropped without rounding, and the six-digit row expects 0.
  struct Row { const char16_t* frac; int ms; } rows[] = {
      {u"5", 500}, {u"25", 250}, {u"125", 125}, {u"1234", 123}, {u"12345", 123}, {u"123456", 0},
  };
  for (const Row& r : rows) {
    DateVal v;
    std::u16string t = u"2024-01-01 00:00:00." + std::u16string(r.frac);
    ASSERT_EQ(DateVal::Parse(&v, t.c_str(), 0), 1);
    EXPECT_EQ(v.TimeMs(), r.ms) << ToUtf8(r.frac);
  }
}

TEST(DateVal, FieldsKeepTheirOtherBits) {
  DateVal v;
  // Sets the bits outside each field: the day uses the low 22 bits, the time 27 and the zone 7.
  // Compose must write only its own bits, and 27 are enough because a day has 86400000 ms, below
  // 134217728.
  v.day = 0xFFC00000u;
  v.time = 0xF8000000u;
  v.zone = 0xFF80u;
  v.Compose(2024, 3, 5, 1, 0, 0, -15);
  EXPECT_EQ(v.day & 0xFFC00000u, 0xFFC00000u);
  EXPECT_EQ(v.time & 0xF8000000u, 0xF8000000u);
  EXPECT_EQ(v.zone & 0xFF80u, 0xFF80u);
  // -15 minutes is one quarter below zero, so the seven-bit zone has to be read with its sign
  // while the bits above it are ignored.
  EXPECT_EQ(v.ZoneQuarters(), -1);
  v.Compose(2024, 3, 5, 0, 0, 0, 100);  // 100 minutes: six quarters, toward zero
  EXPECT_EQ(v.ZoneQuarters(), 6);
}

TEST(DateTime, FormatsAndCompacts) {
  const int dn = DayNum(2024, 3, 5);
  // Time is in hundredths of a second. Only the minutes are padded, zero seconds are left out, and
  // at time 0 the date stands alone: 8 h 5 min 3 s is 2910300 and gives "8:05:3".
  struct Row { int time; const char16_t* out; } rows[] = {
      {0, u"2024/03/05"},
      {(8 * 3600 + 5 * 60 + 3) * 100, u"2024/03/05 8:05:3"},
      {(12 * 3600 + 30 * 60) * 100, u"2024/03/05 12:30"},
      {(23 * 3600 + 59 * 60 + 59) * 100, u"2024/03/05 23:59:59"},
  };
  for (const Row& r : rows) {
    zchar out[100];
    EXPECT_EQ(U16(FmtDateTime(dn, r.time, out)), r.out);
  }
  zchar out[100];
  // 1800-01-01 has a day number, yet this formatter answers it with the empty text.
  EXPECT_EQ(U16(FmtDateTime(DayNum(1800, 1, 1), 0, out)), u"");
}

TEST(DateMaskWriter, DefaultMaskAndZones) {
  EXPECT_EQ(Mask(2024, 12, 31, 23, 59, 59250, -300), u"2024-12-31 23:59:59.25 -5:00");
  EXPECT_EQ(Mask(2024, 1, 2, 7, 7, 7007, 330), u"2024-01-02 7:07:7.007 +5:30");
  EXPECT_EQ(Mask(2024, 1, 2, 7, 7, 7000, 0), u"2024-01-02 7:07:7");
  EXPECT_EQ(Mask(2024, 1, 2, 0, 0, 0, 0), u"2024-01-02");
  // Midnight alone would be left out, as in the row above, but a nonzero zone brings the time
  // back. The sign must survive an hour part of 0.
  EXPECT_EQ(Mask(2024, 1, 2, 0, 0, 0, -45), u"2024-01-02 0:00:0 -0:45");
  EXPECT_EQ(Mask(0, 0, 0, 0, 0, 0, 0), u"");
  // Zero seconds are dropped even though the mask names them.
  EXPECT_EQ(Mask(2024, 1, 2, 9, 30, 0, 0, u"DD/MM/CCYY HH:MM:SS"), u"02/01/2024 9:30");
}

TEST(DateMaskWriter, ZoneTextsReadBack) {
  // These are whole quarter hours, so zone / 15 loses nothing. -45 checks the sign of "-0:45", and
  // 0 writes no zone text.
  for (int zone : {-45, 45, -300, 330, -600, 0}) {
    std::u16string t = Mask(2024, 6, 1, 12, 0, 0, zone);
    DateVal v;
    ASSERT_EQ(DateVal::Parse(&v, t.c_str(), 0), 1) << ToUtf8(t);
    EXPECT_EQ(v.ZoneQuarters(), zone / 15) << ToUtf8(t);
    int y, mo, d, h, mi, ms, zm;
    v.Decompose(&y, &mo, &d, &h, &mi, &ms, &zm);
    // At zone 330 noon is stored as 6:30 universal time, and Decompose must still return 1200.
    EXPECT_EQ(h * 100 + mi, 1200) << ToUtf8(t);
  }
}

TEST(DateSelfCheck, Passes) {
  // Runs before the fixed clock exists; the second call sees 2026-07-15.
  EXPECT_EQ(TestDates(), 1);
  FixedClock clock;  // also on a day whose month differs from the test's
  EXPECT_EQ(TestDates(), 1);
}
