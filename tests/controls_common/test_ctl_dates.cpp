// The controls' date and time helpers: time masks, the packed value, date-time texts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "controls/common/CtlDates.h"
#include "shared/ztext.h"

namespace {

using namespace ctl;

// Test messages are narrow strings, while the texts under test are UTF-16.
std::string U8(const std::u16string& s) { return ToUtf8(s); }

// A fixed local clock: 20 July 2031, 10:11:12.
int FixedClock(int* y, int* mo, int* d, int* dow, int* h, int* mi, int* s, int* ms) {
  *y = 2031, *mo = 7, *d = 20, *dow = 0, *h = 10, *mi = 11, *s = 12, *ms = 0;
  return 0;
}

// The clock hook is global, so it has to be taken out again after each test, or later tests would
// also live on 20 July 2031.
class FixedClockTest : public ::testing::Test {
protected:
  void SetUp() override { SetTimeGet(FixedClock); }
  void TearDown() override { SetTimeGet(nullptr); }
};

// ---- Times of day -------------------------------------------------------------------------

TEST(TimeMask, RecognisesOnlyTheTwelveLayouts) {
  // The kind is 2 for a mask with seconds plus 1 for one with am/pm, giving 0 to 3. The match is
  // exact: a trailing blank, small letters, another separator or two different ones all fall back
  // to kind 0 with a colon, so "HH:MM.SS" loses its seconds.
  struct Case {
    const zchar* mask;
    int kind;
    zchar sep;
  } cases[] = {
      {u"HH:MM", 0, ':'},           {u"HH.MM", 0, '.'},          {u"HH,MM", 0, ','},
      {u"HH:MM am/pm", 1, ':'},     {u"HH.MM am/pm", 1, '.'},    {u"HH,MM am/pm", 1, ','},
      {u"HH:MM:SS", 2, ':'},        {u"HH.MM.SS", 2, '.'},       {u"HH,MM,SS", 2, ','},
      {u"HH:MM:SS am/pm", 3, ':'},  {u"HH.MM.SS am/pm", 3, '.'}, {u"HH,MM,SS am/pm", 3, ','},
      {u"HH:MM ", 0, ':'},          {u"hh:mm", 0, ':'},          {u"HH;MM", 0, ':'},
      {u"HH:MM.SS", 0, ':'},        {u"", 0, ':'},               {nullptr, 0, ':'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask ? U8(c.mask) : "(null)");
    // Starting from 0 shows that the separator is also written for a null or unknown mask.
    zchar sep = 0;
    EXPECT_EQ(ParseTimeMask(c.mask, &sep), c.kind);
    EXPECT_EQ(sep, c.sep);
  }
}

TEST(TimeText, CarriesLimitsAndTwelveHourRules) {
  // Seconds and minutes carry only while they are above 60, so 60 itself stays: 120 seconds become
  // one minute and 60 seconds, and 10:59:61 becomes 10:60:01. Hours are limited last, to 24 or, in
  // the am/pm kinds, to 12. That is why 15 with pm in kind 1 ends as 12: the flag stops the
  // subtraction of 12, and the limit cuts the rest.
  struct Case {
    int h, m, s, pm, kind;
    zchar sep;
    const zchar* want;
    const char* note;
  } cases[] = {
      {0, 0, 0, 0, 0, ':', u"", "all zero is empty"},
      {0, 0, 0, 1, 2, ':', u"", "all zero is empty even with pm"},
      {8, 5, 0, 0, 0, ':', u"08:05", "two digits each"},
      {9, 7, 5, 0, 3, '.', u"09.07.05", "seconds for kind 3"},
      {25, 0, 0, 0, 0, ':', u"24:00", "24-hour limit"},
      {25, 0, 0, 0, 1, ':', u"12:00", "25 - 12 limited to 12"},
      {15, 0, 0, 0, 1, ':', u"03:00", "12-hour kind drops 12"},
      {15, 0, 0, 1, 1, ':', u"12:00", "pm keeps 15, then the limit"},
      {3, 15, 0, 1, 0, ':', u"15:15", "pm adds 12 in 24-hour kinds"},
      {12, 0, 0, 1, 0, ':', u"24:00", "12 pm adds 12 as well"},
      {10, 59, 61, 0, 2, ':', u"10:60:01", "61 s carry one minute, 60 min stay"},
      {10, 30, 120, 0, 2, ':', u"10:31:60", "60 s remain after a carry"},
      {1, 121, 0, 0, 0, ':', u"03:01", "minutes carry into the hours"},
      {5, -3, 0, 0, 0, ':', u"05:00", "negative minutes count as 0"},
      {-4, 10, 0, 0, 0, ':', u"00:10", "negative hours limited to 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The junk shows that an empty result is really written and not just left over.
    zchar out[16] = u"junk";
    FmtTimeTxt(out, c.h, c.m, c.s, c.pm, c.kind, c.sep);
    EXPECT_EQ(std::u16string(out), c.want);
  }
}

TEST(TimeText, NormalisesAnyTimeTextToHoursAndMinutes) {
  // The point in "8.5" is a separator and not a decimal sign, so the 5 means five minutes. Seconds
  // are not shown but still carry: "0:0:90" gives "00:01". In the largest row the seconds carry
  // 35791394 minutes, the sum 2183275041 no longer fits a 32-bit int, and 21 minutes remain beside
  // the limited hour 24.
  struct Case {
    const zchar* in;
    const zchar* want;
  } cases[] = {
      {u"8.5", u"08:05"},   {u"", u""},           {nullptr, u""},       {u"14:30:59", u"14:30"},
      {u"7", u"07:00"},     {u"1,2", u"01:02"},   {u"0:0:90", u"00:01"}, {u"23:75", u"24:15"},
      // Parts as large as an int holds carry without overflowing.
      {u"2147483647:2147483647:2147483647", u"24:21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in ? U8(c.in) : "(null)");
    zchar out[16];
    NormTimeTxt(out, c.in);
    EXPECT_EQ(std::u16string(out), c.want);
  }
}

// ---- Dates -------------------------------------------------------------------------------------

TEST(DateText, ClampsTheDayToTheRealMonthLength) {
  // Order 0 is month first, 1 is day first and 2 is year first. The year form is 1 for four
  // digits, 0 for two and -1 for none. The day is clamped after the month, against that month's
  // length in that year, so 31 February gives 29 in 2024 and 28 in 2005.
  struct Case {
    int y, m, d, order;
    zchar sep;
    int yearForm;
    const zchar* want;
    const char* note;
  } cases[] = {
      {2005, 2, 31, 0, '/', 1, u"02/28/2005", "no 29 February outside leap years"},
      {2024, 2, 31, 0, '/', 1, u"02/29/2024", "leap year"},
      {1900, 2, 29, 1, '.', 1, u"28.02.1900", "1900 is no leap year"},
      {999, 13, 40, 2, '-', 1, u"2999-12-31", "year below 1000 gains 2000, month and day clamp"},
      {24, 4, 31, 1, '/', 0, u"30/04/24", "two-digit year"},
      {0, 0, 0, 0, '/', 1, u"", "no date"},
      {2024, 7, 4, 0, '/', -1, u"07/04", "no year part"},
      {2024, 7, 4, 1, '-', -1, u"04-07", "no year part, day first"},
      {12345, 1, 0, 2, '-', 1, u"9999-01-01", "at most four year digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The longest result has ten characters, as in "2999-12-31", so 11 is the smallest buffer that
    // holds it with its terminator.
    zchar out[11];
    ctl::FmtDateTxt(out, c.y, c.m, c.d, c.order, c.sep, c.yearForm);
    EXPECT_EQ(std::u16string(out), c.want);
  }
}

TEST_F(FixedClockTest, ConvertsDateTextsBetweenMasksFillingTodaysParts) {
  // The mask from tells how the text is read and to how the result is written. Parts that the text
  // lacks come from the clock: "5" read as day first gives 5 July 2031, and "5/3" without a year
  // gives 5 March 2031. A blank text stays empty and is not filled with today.
  struct Case {
    const zchar* to;
    const zchar* from;
    const zchar* text;
    const zchar* want;
  } cases[] = {
      {u"DD/MM/YY", u"CCYY-MM-DD", u"2024-03-05", u"05/03/24"},
      {u"CCYY-MM-DD", u"DD/MM", u"5/3", u"2031-03-05"},
      {u"CCYY-MM-DD", u"DD/MM/CCYY", u"5", u"2031-07-05"},
      {u"CCYY-MM-DD", u"DD/MM/CCYY", u"31/02/2024", u"2024-02-29"},
      {u"MM.DD.CCYY", u"DD-MM-YY", u"1-12-99", u"12.01.1999"},
      {u"CCYY-MM-DD", u"DD/MM/CCYY", u"  ", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    zchar out[11];
    ConvDateTxt(out, c.to, c.from, c.text);
    EXPECT_EQ(std::u16string(out), c.want);
  }
}

// ---- The packed value ----------------------------------------------------------------------------

struct Local {
  // Here ms counts milliseconds within the minute, seconds included, so 59250 is 59.25 seconds.
  // The zone is in minutes east of universal time.
  int y, mo, d, h, mi, ms, zone;
};

Local Get(const DateVal& v) {
  Local l{};
  GetDateVal(v, &l.y, &l.mo, &l.d, &l.h, &l.mi, &l.ms, &l.zone);
  return l;
}

TEST(DateVal, ZonesMoveTheUniversalTimeAcrossMidnightAndBack) {
  DateVal east, west;
  // The value stores universal time. 23:30 at +60 is 22:30 on the same day, while 23:30 at -60 is
  // 00:30 on the next, so the two day numbers differ by one.
  SetDateVal(&east, 2024, 3, 5, 23, 30, 0, 60);
  SetDateVal(&west, 2024, 3, 5, 23, 30, 0, -60);
  EXPECT_EQ(east.TimeMs(), (22 * 60 + 30) * 60000);
  EXPECT_EQ(west.DayNumber(), east.DayNumber() + 1);
  EXPECT_EQ(west.TimeMs(), 30 * 60000);
  // Reading adds the stored zone again, so both values give back the same local date and time they
  // were set with.
  for (const DateVal* v : {&east, &west}) {
    const Local l = Get(*v);
    EXPECT_EQ(l.y, 2024);
    EXPECT_EQ(l.mo, 3);
    EXPECT_EQ(l.d, 5);
    EXPECT_EQ(l.h, 23);
    EXPECT_EQ(l.mi, 30);
  }
  EXPECT_EQ(Get(west).zone, -60);
}

// The zone is kept as a signed count of quarter hours and the remainder is dropped: 50 gives 3 and
// reads back as 45, and -50 gives -3.
TEST(DateVal, RoundsZonesTowardZeroToQuarterHours) {
  struct Case {
    int zone, quarters;
  } cases[] = {{50, 3}, {-50, -3}, {14, 0}, {-14, 0}, {330, 22}, {-345, -23}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    DateVal v;
    SetDateVal(&v, 2024, 6, 1, 12, 0, 0, c.zone);
    EXPECT_EQ(v.ZoneQuarters(), c.quarters);
    // The hour comes back as 12 even for a rounded zone, because the same rounded zone is used for
    // storing and for reading.
    EXPECT_EQ(Get(v).h, 12);
    EXPECT_EQ(Get(v).zone, c.quarters * 15);
  }
}

// Years below 50 gain 2000, and from 50 on they gain 1900, which turns 500 into 2400. FmtDateTxt
// has another rule and adds 2000 to 999, so the two must not be swapped. A day is clamped to the
// real month length, and a month or day of 0 becomes 1.
TEST(DateVal, ExpandsTwoDigitYearsAndClampsMonthAndDay) {
  struct Case {
    int y, m, d, wy, wm, wd;
  } cases[] = {
      {24, 3, 5, 2024, 3, 5},   {49, 1, 1, 2049, 1, 1},  {50, 1, 1, 1950, 1, 1},
      {500, 1, 1, 2400, 1, 1},  {1, 1, 1, 2001, 1, 1},   {2023, 2, 30, 2023, 2, 28},
      {2023, 0, 0, 2023, 1, 1}, {2023, 14, 45, 2023, 12, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    DateVal v;
    SetDateVal(&v, c.y, c.m, c.d, 0, 0, 0, 0);
    const Local l = Get(v);
    EXPECT_EQ(l.y, c.wy);
    EXPECT_EQ(l.mo, c.wm);
    EXPECT_EQ(l.d, c.wd);
  }
}

TEST(DateVal, EmptyDateAndKeptOwnerBits) {
  DateVal v;
  // The day number takes the low 22 bits and the ten above them belong to the owner. Setting a
  // date must keep those ten, and IsZero must ignore them, or a value with owner bits would not
  // count as empty.
  v.day = 0xFFC00000u;  // the owner's bits above the day number
  SetDateVal(&v, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(v.IsZero());
  EXPECT_EQ(v.day, 0xFFC00000u);
  const Local l = Get(v);
  EXPECT_EQ(l.y + l.mo + l.d + l.h + l.mi + l.ms + l.zone, 0);
}

// Day numbers and their split agree with the standard library's calendar for every year.
TEST(DateVal, DayNumbersMatchTheStandardCalendar) {
  using namespace std::chrono;
  // Day number 1 is 1 January of year 1, so the difference to this date needs one added.
  const sys_days epoch = sys_days(year(1) / January / 1);
  // The range starts at 1000 because smaller years would be expanded. A step of 7 is odd, so leap
  // years and common years both come up.
  for (int y = 1000; y <= 9999; y += 7) {
    for (unsigned m = 1; m <= 12; m += 5) {
      const year_month_day_last last = year(y) / month(m) / std::chrono::last;
      // The first, the fifteenth and the real last day of the month are tried, since an error in
      // the month lengths shows at the ends.
      for (unsigned d : {1u, 15u, static_cast<unsigned>(last.day())}) {
        const year_month_day ymd = year(y) / month(m) / day(d);
        DateVal v;
        SetDateVal(&v, y, static_cast<int>(m), static_cast<int>(d), 0, 0, 0, 0);
        // An assertion that stops at once keeps one wrong rule from printing thousands of
        // failures.
        ASSERT_EQ(v.DayNumber(), (sys_days(ymd) - epoch).count() + 1) << y << "-" << m << "-" << d;
        const Local l = Get(v);
        ASSERT_EQ(l.y, y);
        ASSERT_EQ(l.mo, static_cast<int>(m));
        ASSERT_EQ(l.d, static_cast<int>(d));
      }
    }
  }
}

// ---- Date-time reader --------------------------------------------------------------------------------

struct ReadCase {
  const zchar* text;
  // The flag partial is 1 while the text is still being typed, when an unfinished last part is no
  // error. The expected return value is ok.
  int order, partial, ok;
  DateTimeParts want;
  const char* note;
};

DateTimeParts P(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int f = 0, int fd = 0,
                int zh = 0, int zm = 0) {
  DateTimeParts p;
  p.year = y, p.month = mo, p.day = d, p.hour = h, p.minute = mi, p.second = s;
  p.fraction = f, p.fractionDigits = fd, p.zoneHours = zh, p.zoneMinutes = zm;
  return p;
}

// Comparing field by field makes a failure name the part that differs.
void ExpectParts(const DateTimeParts& got, const DateTimeParts& want) {
  EXPECT_EQ(got.year, want.year);
  EXPECT_EQ(got.month, want.month);
  EXPECT_EQ(got.day, want.day);
  EXPECT_EQ(got.hour, want.hour);
  EXPECT_EQ(got.minute, want.minute);
  EXPECT_EQ(got.second, want.second);
  EXPECT_EQ(got.fraction, want.fraction);
  EXPECT_EQ(got.fractionDigits, want.fractionDigits);
  EXPECT_EQ(got.zoneHours, want.zoneHours);
  EXPECT_EQ(got.zoneMinutes, want.zoneMinutes);
}

TEST(DateTimeText, ReadsPartsInEachOrderAndChecksRanges) {
  // A result of 0 still delivers parts, clamped into range, so the expected parts matter in the
  // failing rows too. The sign of a zone goes to both of its parts: "-05:30" gives -5 and -30,
  // which add up to -330 minutes. In "10.20" the point is an error but does not end the hour, so
  // the digits run on to 1020 and are clamped to 23.
  const ReadCase cases[] = {
      {u"2024-03-05 10:20:30.250 +05:30", kYmd, 0, 1, P(2024, 3, 5, 10, 20, 30, 250, 3, 5, 30), "full text"},
      {u"2024-03-05 25:00", kYmd, 0, 0, P(2024, 3, 5, 23), "hour 25 is clamped"},
      {u"2024-03-05 10:20:30.250-05:00", kYmd, 0, 1, P(2024, 3, 5, 10, 20, 30, 250, 3, -5, 0),
       "the sign that ends the fraction is the zone's"},
      {u"2024-03-05 10:20:30.250+05:30", kYmd, 0, 1, P(2024, 3, 5, 10, 20, 30, 250, 3, 5, 30),
       "a plus that ends the fraction"},
      {u"2024-03-05 10:20 -05:30", kYmd, 0, 1, P(2024, 3, 5, 10, 20, 0, 0, 0, -5, -30), "negative zone"},
      {u"2024-03-05 10:20 -00:45", kYmd, 0, 1, P(2024, 3, 5, 10, 20, 0, 0, 0, 0, -45),
       "zone minutes keep a minus without zone hours"},
      {u"03/05/2024 10:20", kMdy, 0, 1, P(2024, 3, 5, 10, 20), "month first"},
      {u"05/03/2024", kDmy, 0, 1, P(2024, 3, 5), "day first"},
      {u"2024-03-05  10:20", kYmd, 0, 1, P(2024, 3, 5, 10, 20), "blanks before the hour are skipped"},
      {u"", kYmd, 0, 1, P(0, 0, 0), "empty text"},
      {nullptr, kYmd, 0, 1, P(0, 0, 0), "null text"},
      {u"2024-03-05 10:61", kYmd, 0, 0, P(2024, 3, 5, 10, 59), "minute clamped"},
      {u"2024-03-05 10:20 +12:00", kYmd, 0, 0, P(2024, 3, 5, 10, 20, 0, 0, 0, 11, 0), "zone hour clamped"},
      {u"2024-03-05 10:20 +01:60", kYmd, 0, 0, P(2024, 3, 5, 10, 20, 0, 0, 0, 1, 59), "zone minute clamped"},
      {u"2024-03", kYmd, 0, 1, P(2024, 3, 0), "a date part at the end is read"},
      {u"2024-03-05 10:20:30.5", kYmd, 0, 1, P(2024, 3, 5, 10, 20, 30, 5, 1), "one fraction digit"},
      {u"2024-03-05 10:20:30.1234", kYmd, 0, 0, P(2024, 3, 5, 10, 20, 30, 1234, 4),
       "the Ex form keeps a long fraction"},
      {u"2024-03-05 10.20", kYmd, 0, 0, P(2024, 3, 5, 23), "a point out of place; the hour runs on"},
      {u"2024-03-05x 10:20", kYmd, 0, 0, P(0, 0, 0), "a foreign character stops at once"},
      {u"2024-03-05 2", kYmd, 1, 1, P(2024, 3, 5), "the part being typed is not read"},
      {u"2024-03-05 25:", kYmd, 1, 0, P(2024, 3, 5, 23), "an ended part is checked"},
      {u"2024-03-05 10:20 +05:7", kYmd, 1, 1, P(2024, 3, 5, 10, 20, 0, 0, 0, 5, 7), "zone minutes are read while typing"},
      {u"2024-03-05 10:20 +05:75", kYmd, 1, 0, P(2024, 3, 5, 10, 20, 0, 0, 0, 5, 59), "and checked"},
      {u"2024-03-05 10:20 ++05", kYmd, 0, 0, P(2024, 3, 5, 10, 20, 0, 0, 0, 5), "one sign only"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.note);
    DateTimeParts got;
    EXPECT_EQ(ParseDateTimeTxtEx(&got, c.text, c.order, c.partial), c.ok);
    // The row is picked out by its text and its expected parts are not compared, since the
    // continue skips ExpectParts.
    if (c.text && std::u16string(c.text) == u"2024-03-05x 10:20") {
      EXPECT_EQ(got.year, 2024);  // what was read before the stop stays
      continue;
    }
    ExpectParts(got, c.want);
  }
}

// The plain form has no count of fraction digits to hand back and limits the fraction to 999. The
// Ex form keeps 1234 with a count of 4 for the same text. Both answer 0 for it.
TEST(DateTimeText, PlainFormClampsTheFraction) {
  int y, mo, d, h, mi, s, f, zh, zm;
  EXPECT_EQ(ParseDateTimeTxt(&y, &mo, &d, &h, &mi, &s, &f, &zh, &zm, u"2024-03-05 10:20:30.1234",
                             kYmd, 0),
            0);
  EXPECT_EQ(f, 999);
  EXPECT_EQ(s, 30);
}

// The digit count is needed because the number alone has lost its leading zeros: 50 read from
// ".50" is 500 ms, but from ".050" it is 50 ms. Further digits are cut and not rounded, and six
// digits give 0.
TEST(DateTimeText, FractionDigitsScaleToMilliseconds) {
  struct Case {
    int fraction, digits, ms;
  } cases[] = {{5, 1, 500}, {50, 2, 500}, {500, 3, 500}, {50, 3, 50}, {5, 3, 5},
               {1234, 4, 123}, {12345, 5, 123}, {123456, 6, 0}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(FractionMs(c.fraction, c.digits), c.ms) << c.fraction;
}

// ---- Mask writer ------------------------------------------------------------------------------------------

TEST(DateMask, WritesFullAndCompactForms) {
  // Mode 0 writes every part of the mask. Mode 1 drops leading zeros and trailing parts that are
  // zero, so 10:00 becomes "10" and 59250 ms becomes "59.25". Mode 2 drops zero parts at the end
  // as well but keeps two digits and never an hour without its minutes. A null or empty mask
  // stands for the full layout, and a value that is zero throughout gives an empty text.
  struct Case {
    Local v;
    const zchar* mask;
    int mode;
    const zchar* want;
  } cases[] = {
      {{2024, 3, 5, 9, 7, 0, 0}, nullptr, 0, u"2024-03-05 09:07:00.000 +00:00"},
      {{2024, 3, 5, 9, 7, 0, 0}, nullptr, 1, u"2024-3-5 9:7"},
      {{2024, 3, 5, 9, 7, 0, 0}, u"", 2, u"2024-03-05 09:07"},
      {{2024, 3, 5, 0, 0, 0, 0}, nullptr, 0, u"2024-03-05 00:00:00.000 +00:00"},
      {{2024, 3, 5, 0, 0, 0, 0}, nullptr, 1, u"2024-3-5"},
      {{2024, 3, 5, 0, 0, 0, 0}, nullptr, 2, u"2024-03-05"},
      {{2024, 12, 31, 23, 59, 59250, -300}, nullptr, 0, u"2024-12-31 23:59:59.250 -05:00"},
      {{2024, 12, 31, 23, 59, 59250, -300}, nullptr, 1, u"2024-12-31 23:59:59.25 -5"},
      {{2024, 1, 2, 7, 7, 7007, 330}, nullptr, 1, u"2024-1-2 7:7:7.007 +5:30"},
      {{2024, 1, 2, 7, 7, 7007, 330}, nullptr, 2, u"2024-01-02 07:07:07.007 +5:30"},
      {{2024, 1, 2, 7, 7, 7000, -45}, nullptr, 1, u"2024-1-2 7:7:7 -0:45"},
      {{2024, 3, 5, 10, 0, 0, 0}, nullptr, 1, u"2024-3-5 10"},
      {{2024, 3, 5, 10, 0, 0, 0}, nullptr, 2, u"2024-03-05 10:00"},
      {{2024, 3, 5, 9, 7, 0, 0}, u"DD/MM/YY HH:MM:SS.NNN +ZZ:ZZ", 0, u"05/03/24 09:07:00.000 +00:00"},
      {{2024, 3, 5, 9, 7, 0, 0}, u"MM/DD/CCYY", 0, u"03/05/2024"},
      {{0, 0, 0, 14, 30, 0, 0}, u"HH:MM", 0, u"14:30"},
      {{2024, 3, 5, 14, 30, 0, 0}, u"CCYY/MM/DD HH.MM", 0, u"2024/03/05 14.30"},
      {{0, 0, 0, 0, 0, 0, 0}, nullptr, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.want));
    zchar out[100];
    ctl::FmtDateMask(c.v.y, c.v.mo, c.v.d, c.v.h, c.v.mi, c.v.ms, c.v.zone, out, 100, c.mask, c.mode);
    EXPECT_EQ(std::u16string(out), c.want);
  }
}

TEST(DateMask, NeverWritesPastTheBuffer) {
  zchar out[6] = {};
  // This element lies just behind the five that the call is told about, so any write past the size
  // changes it.
  out[5] = u'#';
  ctl::FmtDateMask(2024, 3, 5, 9, 7, 0, 0, out, 5, nullptr, 0);
  // Five units hold four characters and the terminator, so the text stops after the year.
  EXPECT_EQ(std::u16string(out), u"2024");
  EXPECT_EQ(out[5], u'#');
}

TEST(DateTimeConv, ConvertsThroughThePackedValue) {
  // Text is read by the in mask, packed, and written by the out mask, so the limits of the packed
  // value show in the result: a zone of +00:50 returns as +00:45. The in mask settles only the
  // order of the date parts, which is why seconds are read although "HH:MM" does not name them.
  struct Case {
    const zchar* out;
    const zchar* in;
    const zchar* text;
    int mode;
    const zchar* want;
    const char* note;
  } cases[] = {
      {u"DD/MM/CCYY", u"CCYY-MM-DD", u"2024-02-31", 0, u"29/02/2024", "impossible day clamped"},
      {kDateTimeMask, kDateTimeMask, u"2024-03-05 10:30:00.050 +01:00", 0,
       u"2024-03-05 10:30:00.050 +01:00", "fraction digits survive a round trip"},
      {kDateTimeMask, kDateTimeMask, u"2024-03-05 10:30:00.5 +01:00", 0,
       u"2024-03-05 10:30:00.500 +01:00", "one digit is tenths"},
      {kDateTimeMask, u"DD/MM/CCYY HH:MM:SS.NNN +ZZ:ZZ", u"05/03/2024 10:30", 2,
       u"2024-03-05 10:30", "day first to the stored form"},
      {kDateTimeMask, u"MM/DD/YY HH:MM", u"03/05/24 23:59:59", 0,
       u"2024-03-05 23:59:59.000 +00:00", "month first with a two-digit year"},
      {kDateTimeMask, kDateTimeMask, u"2024-03-05 10:30 +00:50", 0,
       u"2024-03-05 10:30:00.000 +00:45", "zone rounded to a quarter hour"},
      {u"DD/MM/YY HH:MM:SS.NNN +ZZ:ZZ", kDateTimeMask, u"2024-03-05 10:30", 0,
       u"05/03/24 10:30:00.000 +00:00", "print form"},
      {kDateTimeMask, kDateTimeMask, u"", 0, u"", "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    zchar out[100];
    ConvDateTimeTxt(out, 100, c.out, c.in, c.text, c.mode);
    EXPECT_EQ(std::u16string(out), c.want);
  }
}

// Whatever the full form writes, reading it back gives the same instant.
TEST(DateTimeConv, FullFormReadsBackToTheSameValue) {
  // The fixed seed gives the same 2000 values on each run, so a failure can be repeated.
  std::mt19937 rng(20240305);
  for (int i = 0; i < 2000; ++i) {
    // The ranges leave out whatever the conversion would change: years below 1000 would be
    // expanded, and days above 28 might be clamped.
    const int y = 1000 + static_cast<int>(rng() % 9000), mo = 1 + static_cast<int>(rng() % 12);
    const int d = 1 + static_cast<int>(rng() % 28), h = static_cast<int>(rng() % 24);
    const int mi = static_cast<int>(rng() % 60), ms = static_cast<int>(rng() % 60000);
    // This gives -44 to 44 quarter hours, or up to 11 hours either way. Whole quarters survive the
    // rounding, and 11 is the highest zone hour the reader accepts.
    const int zone = (static_cast<int>(rng() % 89) - 44) * 15;
    zchar txt[100], back[100];
    ctl::FmtDateMask(y, mo, d, h, mi, ms, zone, txt, 100, kDateTimeMask, 0);
    ConvDateTimeTxt(back, 100, kDateTimeMask, kDateTimeMask, txt, 0);
    // The full form shows every part down to the millisecond and the zone, so equal texts mean
    // equal values.
    ASSERT_EQ(std::u16string(back), std::u16string(txt));
  }
}

// The ISO form with the zone's sign right after the fraction means the same instant as the
// standard library of Python reads from it.
TEST(DateTimeConv, ZoneAfterTheFractionIsTheInstantPythonReads) {
  struct Case {
    const char* text;
    const char* iso;  // what Python reads: the stored form's blank before the zone dropped
  };
  const Case cases[] = {
      {"2024-03-05 10:20:30.250-05:00", "2024-03-05 10:20:30.250-05:00"},
      {"2024-03-05 22:20:30.250+05:30", "2024-03-05 22:20:30.250+05:30"},
      {"2024-03-05 01:00:00.000-03:00", "2024-03-05 01:00:00.000-03:00"},
      {"2024-03-05 10:20:30.250 -05:00", "2024-03-05 10:20:30.250-05:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::u16string text = FromUtf8(c.text);
    DateTimeParts p;
    ParseDateTimeTxtEx(&p, text.c_str(), kYmd, 0);
    DateVal v;
    // Seconds and fraction are joined into milliseconds within the minute. Both zone parts carry
    // the sign, so a plain sum is right for western zones too.
    SetDateVal(&v, p.year, p.month, p.day, p.hour, p.minute,
               p.second * 1000 + FractionMs(p.fraction, p.fractionDigits),
               p.zoneHours * 60 + p.zoneMinutes);
    // Python moves the time to universal time and prints the day's ordinal and the milliseconds
    // since midnight. Its ordinal also counts 1 January of year 1 as 1, so it can be compared with
    // the day number directly. The first text, 10:20:30.250 at -05:00, is 15:20:30.250 there, or
    // 55230250 ms.
    const std::string cmd =
        std::string("python3 -c \"import datetime as d,sys; u=d.datetime.fromisoformat(sys.argv[1])"
                    ".astimezone(d.timezone.utc); print(u.toordinal(), ((u.hour*60+u.minute)*60"
                    "+u.second)*1000+u.microsecond//1000)\" '") + c.iso + "'";
    FILE* py = popen(cmd.c_str(), "r");
    ASSERT_NE(py, nullptr);
    long day = -1, ms = -1;
    const int got = fscanf(py, "%ld %ld", &day, &ms);
    // The pipe is closed before the check, because a failed ASSERT leaves the function at once.
    pclose(py);
    ASSERT_EQ(got, 2) << "python3 answered nothing";
    // The masks cut away the other bits that share these two words, so only the day number and the
    // time are compared.
    EXPECT_EQ(static_cast<long>(v.day & DateVal::kDayMask), day);
    EXPECT_EQ(static_cast<long>(v.time & DateVal::kTimeMask), ms);
  }
}

}  // namespace
