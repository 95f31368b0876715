// The date built-in's command table, the commercial calendar and the time text.
#include <sstream>

#include <gtest/gtest.h>

#include "Outside.h"
#include "shared/Dates.h"
#include "support/TestText.h"
#include "zscr/builtins/DateFns.h"

namespace {

// "Today" is 2026-07-15 10:04:09 for the commands that read the clock.
int FixedTime(int* y, int* mo, int* d, int* w, int* h, int* mi, int* s, int* ms) {
  *y = 2026, *mo = 7, *d = 15, *w = 3, *h = 10, *mi = 4, *s = 9, *ms = 0;
  return 0;
}
// The same day as FixedTime with a clock of zeros, for code that might take 00:00:00 as "no time
// given".
int Midnight(int* y, int* mo, int* d, int* w, int* h, int* mi, int* s, int* ms) {
  *y = 2026, *mo = 7, *d = 15, *w = 3, *h = 0, *mi = 0, *s = 0, *ms = 0;
  return 0;
}

class FnDateTest : public ::testing::Test {
protected:
  void SetUp() override { SetTimeGet(FixedTime); }
  // The clock hook is shared by the whole program, so it is taken out again before other tests
  // run.
  void TearDown() override { SetTimeGet(nullptr); }
};

// The prefix makes the kind of the result part of the comparison: the number 5 and the text "5" do
// not match.
std::string Show(const DateFnResult& r) {
  return r.isInt ? "int " + std::to_string(r.num) : "txt " + ToUtf8(r.txt);
}

}  // namespace

TEST_F(FnDateTest, CommandTable) {
  // The date and third columns hold whatever the command takes there, such as year and month for
  // daysmonth. In addC, 30 days count as a month: 365 is twelve months and 5 days. From 31
  // January, 30 days lead to 31 February, two days past the 29th, hence 2 March. In difc, 1 March
  // against 31 January is 2 * 30 + (1 - 31) = 30.
  struct Row { const zchar* cmd; const zchar* date; const zchar* third; const char* want; const char* note; } rows[] = {
      {u"day", u"2024-05-17", u"", "int 17", "day"},
      {u"month", u"2024-05-17", u"", "int 5", "month"},
      {u"year", u"24-5-17", u"", "int 2024", "two-digit year expanded"},
      {u"day", u"", u"", "int 0", "empty date reads as zeros"},
      {u"dayweek", u"2024-05-17", u"", "int 5", "a Friday"},
      {u"dayweek", u"", u"", "int 0", "no date is day 0"},
      {u"julian", u"2024-05-17", u"", "int 739023", "day number"},
      {u"julian", u"", u"", "int 0", "no date"},
      {u"add", u"2024-02-28", u"2", "txt 2024-03-01", "over the leap day"},
      {u"add", u"2024-03-01", u"-1", "txt 2024-02-29", "backwards"},
      {u"add", u"", u"3", "txt ", "no date stays no date"},
      {u"add", u"9999-12-31", u"1", "txt ", "past the last representable day"},
      {u"addC", u"2024-01-31", u"30", "txt 2024-03-02", "31 February overflows"},
      {u"addC", u"2024-01-15", u"365", "txt 2025-01-20", "a commercial year and 5 days"},
      {u"addC", u"2024-03-02", u"-30", "txt 2024-02-02", "one month back"},
      {u"addC", u"2024-03-01", u"-1", "txt 2024-02-29", "a day back into February"},
      {u"addC", u"2024-01-10", u"-20", "txt 2023-12-21", "into the previous year"},
      {u"addC", u"2024-01-31", u"389", "txt 2025-03-01", "past a short February"},
      {u"addC", u"2023-03-01", u"-29", "txt 2023-01-31", "day 0 of February borrows again"},
      {u"JaddC", u"2024-01-31", u"30", "int 738947", "day number of 2024-03-02"},
      {u"daysmonth", u"2024", u"2", "int 29", "leap February"},
      {u"daysmonth", u"1900", u"2", "int 28", "century without leap day"},
      {u"date", u"739023", u"", "txt 2024-05-17", "day number to date"},
      {u"date", u"0", u"", "txt ", "day 0 is no date"},
      {u"cmp", u"2024-01-02", u"2024-01-01", "int 1", "later"},
      {u"cmp", u"2024-01-01", u"2024-01-02", "int -1", "earlier"},
      {u"cmp", u"2024-01-01", u"24-1-1", "int 0", "same day, other spelling"},
      {u"dif", u"2024-03-01", u"2024-01-31", "int 30", "calendar days"},
      {u"difc", u"2024-03-01", u"2024-01-31", "int 30", "commercial days"},
      {u"difc", u"2024-12-31", u"2024-01-01", "int 360", "days past 30 are not clamped"},
      {u"fmt", u"17/05/2024", u"DD/MM/CCYY", "txt 2024-05-17", "other mask"},
      {u"fmt", u"17/05", u"DD/MM", "txt 2026-05-17", "missing year from today"},
      {u"YY", u"2024-05-17", u"", "txt 24", "two-digit year"},
      {u"YYMM", u"2024-05-17", u"", "txt 2405", "year and month"},
      {u"YYMM", u"2024", u"", "txt 2407", "missing month from today"},
      {u"today", u"", u"", "txt 2026-07-15", "clock"},
      {u"now", u"", u"", "txt 2026-07-15 10:04:09", "clock with time"},
      {u"2024", u"13", u"40", "txt 2024-12-31", "other text: year, month, day"},
      {u"24", u"2", u"30", "txt 2024-02-29", "other text: two-digit year, clamped day"},
      {u"Day", u"", u"", "txt ", "commands are case-sensitive; all zero is no date"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(Show(FnDate(r.cmd, r.date, r.third)), r.want);
  }
}

TEST_F(FnDateTest, NowAtMidnightKeepsItsTime) {
  // Replaces the clock set by SetUp; TearDown removes this one in the same way.
  SetTimeGet(Midnight);
  EXPECT_EQ(Show(FnDate(u"now", u"", u"")), "txt 2026-07-15 00:00:00");
}

TEST_F(FnDateTest, NullArgumentsReadAsEmpty) {
  EXPECT_EQ(Show(FnDate(nullptr, nullptr, nullptr)), "txt ");
  EXPECT_EQ(Show(FnDate(u"julian", nullptr, nullptr)), "int 0");
}

// Day arithmetic against Python's calendar over the years 1000-9999.
TEST_F(FnDateTest, DayArithmeticAgreesWithIndependentCalendar) {
  int status = 0;
  const std::string table = RunTool("python3 " + ShellQuote(ToolDir() + "/calendar_table.py"), "", &status);
  // Without this check a script that fails to start would show up only as a missing table.
  ASSERT_EQ(status, 0);
  std::istringstream in(table);
  std::string date, moved;
  int ordinal = 0, dow = 0, days = 0, rows = 0;
  // Fields are split at blanks, so each row must have all five, and moved cannot be empty, or the
  // following rows would be read out of step.
  while (in >> date >> ordinal >> dow >> days >> moved) {
    SCOPED_TRACE(date + " " + std::to_string(days));
    const std::u16string d = FromUtf8(date), n = FromUtf8(std::to_string(days));
    ASSERT_EQ(Show(FnDate(u"julian", d.c_str(), u"")), "int " + std::to_string(ordinal));
    ASSERT_EQ(Show(FnDate(u"dayweek", d.c_str(), u"")), "int " + std::to_string(dow));
    ASSERT_EQ(Show(FnDate(u"add", d.c_str(), n.c_str())), "txt " + moved);
    const std::u16string m = FromUtf8(moved);
    // Runs the addition backwards: from the moved date to the start, the difference must be the
    // count that was added, with its sign.
    ASSERT_EQ(Show(FnDate(u"dif", m.c_str(), d.c_str())), "int " + std::to_string(days));
    ASSERT_EQ(Show(FnDate(u"date", FromUtf8(std::to_string(ordinal)).c_str(), u"")), "txt " + date);
    ++rows;
  }
  // An empty or cut table would end the loop early without a failure; the row count catches that.
  EXPECT_GT(rows, 4000);
}

TEST(AddDaysComm, EveryMoveStaysAValidDate) {
  // Over two commercial years each way from several month ends, the result is a real date.
  const int starts[][3] = {{31, 1, 2024}, {29, 2, 2024}, {28, 2, 2023}, {30, 4, 2024}, {31, 12, 2023}};
  for (const auto& s : starts) {
    for (int n = -720; n <= 720; ++n) {
      // AddDaysComm changes its arguments in place, so each count starts from fresh copies.
      int d = s[0], m = s[1], y = s[2];
      AddDaysComm(&d, &m, &y, n);
      SCOPED_TRACE(std::to_string(s[0]) + "/" + std::to_string(s[1]) + " + " + std::to_string(n));
      ASSERT_GE(m, 1);
      ASSERT_LE(m, 12);
      ASSERT_GE(d, 1);
      // The length is taken for the resulting month and year, so 29 February passes in a leap year
      // only.
      ASSERT_LE(d, GetMonthDays(m, y));
    }
  }
}

TEST(AddDaysComm, ExtremeCountsDoNotOverflow) {
  int d = 1, m = 1, y = 2024;
  // The smallest int is written as a difference because 2147483648 does not fit an int. Only the
  // month is checked; the test sets no expectation for the day or year.
  AddDaysComm(&d, &m, &y, -2147483647 - 1);
  EXPECT_GE(m, 1);
  EXPECT_LE(m, 12);
}

TEST(FmtTimeHms, CarriesAtSixtyAndStopsAt24Hours) {
  // Seconds carry before minutes, and the hour limit comes last and leaves the other fields alone.
  // For 2147483647 seconds, 7 remain and 35791394 minutes carry; of these 14 remain and 596523
  // hours are cut to 24, giving 24:14:07.
  struct Row { int h, m, s; const char* want; const char* note; } rows[] = {
      {0, 0, 0, "", "all zero is the empty text"},
      {7, 5, 3, "07:05:03", "two digits each"},
      {1, 2, 125, "01:04:05", "seconds carry"},
      {25, 0, 1, "24:00:01", "hours limited"},
      {0, 0, 120, "00:02:00", "120 seconds are two minutes"},
      {0, 0, 60, "00:01:00", "60 seconds carry"},
      {0, 60, 0, "01:00:00", "60 minutes carry"},
      {23, 59, 60, "24:00:00", "carry through every field"},
      {-3, 5, -1, "00:05:00", "negatives count as 0"},
      {0, 0, 2147483647, "24:14:07", "huge seconds do not overflow"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // Filled beforehand so that the all-zero row proves the buffer is really set to the empty
    // text.
    zchar out[12] = u"junk";
    FmtTimeHms(out, r.h, r.m, r.s);
    EXPECT_EQ(ToUtf8(out), r.want);
  }
}

TEST(ParseTimeTxt, SplitsAtColonPointOrComma) {
  struct Row { const zchar* in; int h, m, s; } rows[] = {
      {u"10:30:15", 10, 30, 15}, {u"7.5", 7, 5, 0}, {u"1,2,3,4", 1, 2, 3}, {u"", 0, 0, 0}, {nullptr, 0, 0, 0},
  };
  for (const Row& r : rows) {
    // Starting from 9 shows that missing parts, and even a null text, are written as 0 and not
    // just left alone.
    int h = 9, m = 9, s = 9, pm = 9;
    ParseTimeTxt(r.in, &h, &m, &s, &pm);
    EXPECT_EQ(h, r.h);
    EXPECT_EQ(m, r.m);
    EXPECT_EQ(s, r.s);
    EXPECT_EQ(pm, 0);
  }
}

TEST(ParseDateTxtKeep, MissingPartsKeepTheCallersValues) {
  int y = 2020, m = 6, d = 15;
  // Year and month come from the text and the day stays 15. The parts are packed as yyyymmdd, so
  // one comparison covers all three.
  ParseDateTxtKeep(u"2024-02", &y, &m, &d, 2);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20240215);
  // The kept day 31 does not exist in the kept month June, so it ends as 30.
  y = 2020, m = 6, d = 31;
  ParseDateTxtKeep(u"2023", &y, &m, &d, 2);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20230630) << "normalised after keeping";
  // With nothing in the text and nothing to keep, the date stays all zero and is not raised to a
  // valid day.
  y = 0, m = 0, d = 0;
  ParseDateTxtKeep(u"", &y, &m, &d, 2);
  EXPECT_EQ(y + m + d, 0);
}
