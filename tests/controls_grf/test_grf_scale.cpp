// The pieces of the chart's painting that stand alone: the value scale, the word wrap of
// labels and the chart library's own number and text helpers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "controls/small/grf/GrfFmt.h"
#include "controls/small/grf/GrfPaint.h"
#include "shared/ztext.h"
#include "support/RecordingDevCon.h"

namespace {

constexpr int kPlotH = 131;

// The increment is a seventh of the range, cut down to a unit that grows with it. The scale then
// spans the range plus one increment, counted from ymin: for -5..20 that is 25 + 3 = 28, so top is
// 22 from -6, but 23 when -5 is given and stays. Without a usable increment nothing is added, top
// is the maximum and decimals stays 4.
TEST(GrfScale, IncrementBoundsAndTop) {
  struct Row {
    double minVal, maxVal;
    const zchar *yMin, *yMax, *inc;
    double ymin, step, top;
    int below, decimals;
    bool grid;
    const char* note;
  } rows[] = {
      {0, 100, nullptr, nullptr, nullptr, 0, 10, 110, 0, 0, true, "a seventh of 14: tens"},
      {0, 0.9, nullptr, nullptr, nullptr, 0, 0.12, 1.02, 0, 2, true, "a seventh below 1: hundredths"},
      {-5, 20, nullptr, nullptr, nullptr, -6, 3, 22, 2, 0, true, "ymin moves to whole increments"},
      {-5, 20, u"-5", nullptr, nullptr, -5, 3, 23, 2, 0, true, "a given minimum stays"},
      {0, 100, u"50", nullptr, nullptr, 50, 7, 107, 0, 0, true, "a given minimum above 0"},
      {0, 7000, nullptr, nullptr, nullptr, 0, 1000, 8000, 0, 0, true, "a seventh of 1000: tens"},
      {0, 7e9, nullptr, nullptr, nullptr, 0, 1e9, 8e9, 0, 0, true, "beyond 100000000: 10000000s"},
      {0, 0.0005, nullptr, nullptr, nullptr, 0, 0.00007, 0.00057, 0, 4, true, "a small range"},
      {0, 10, nullptr, nullptr, u"0", 0, 0, 10, 0, 4, false, "increment 0: no scale"},
      {0, 10, nullptr, nullptr, u"-1", 0, -1, 10, 0, 4, false, "a negative increment: no scale"},
      {-4, 4, nullptr, nullptr, u"-2", -4, -2, 4, 0, 4, false, "no scale keeps the minimum"},
      {0, 0.000001, nullptr, nullptr, nullptr, 0, 0, 0.000001, 0, 4, false,
       "a range below 0.000007 gives increment 0"},
      {0, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 4, false, "all zero"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const grf::Scale s = grf::MakeScale(r.minVal, r.maxVal, r.yMin, r.yMax, r.inc, kPlotH);
    EXPECT_DOUBLE_EQ(s.ymin, r.ymin);
    // Steps such as 0.12 and 0.00007 have no exact binary form, so they are compared within a
    // tolerance.
    EXPECT_NEAR(s.inc, r.step, 1e-12);
    EXPECT_NEAR(s.top, r.top, 1e-9);
    EXPECT_EQ(s.below, r.below);
    EXPECT_EQ(s.decimals, r.decimals);
    EXPECT_EQ(s.grid, r.grid);
  }
}

// Height is a distance from the zero line and is positive on both sides of it. With the bottom at
// -6 and the top at 22, the value 100 counts as 22 and gives 102 pixels, and -100 counts as -6 and
// gives 28.
TEST(GrfScale, HeightsClampToTheScaleAndCountingStops) {
  const grf::Scale s = grf::MakeScale(-5, 20, nullptr, nullptr, nullptr, kPlotH);
  EXPECT_EQ(s.Height(20, kPlotH), 20 * kPlotH / 28);
  EXPECT_EQ(s.Height(100, kPlotH), 22 * kPlotH / 28) << "clamped to the top edge";
  EXPECT_EQ(s.Height(-100, kPlotH), 6 * kPlotH / 28) << "clamped to the bottom edge";
  // A tiny positive increment over a wide range would count for ever.
  const grf::Scale tiny = grf::MakeScale(-1e12, 1e12, nullptr, nullptr, u"0.000001", kPlotH);
  EXPECT_EQ(tiny.below, grf::kMaxSteps);
  EXPECT_LE(tiny.above, grf::kMaxSteps);
  const grf::Scale none = grf::MakeScale(0, 0, nullptr, nullptr, nullptr, kPlotH);
  EXPECT_EQ(none.Height(0, kPlotH), 0) << "nothing to scale by";
  // Converting a double outside the range of int is undefined in C++, so TruncInt stops at the
  // limits; inside the range it cuts towards zero.
  EXPECT_EQ(grf::TruncInt(1e300), INT_MAX);
  EXPECT_EQ(grf::TruncInt(-1e300), INT_MIN);
  EXPECT_EQ(grf::TruncInt(-2.9), -2);
}

// Lines of a label at 8 pixels a character; the caller's room is a number of lines.
TEST(GrfWrap, WholeWordsToALineAndLongWordsAlone) {
  // A line takes words as long as the indent and the text fit maxWidth, and an exact fit counts:
  // "aa bb" is 5 * 8 = 40 in 40. "North" fits as 16 + 40 = 56 in 63, and the later lines start
  // without the indent.
  struct Row {
    std::u16string label;
    int maxWidth, indent, room;
    std::vector<std::u16string> lines;  // each with its indent, "|" between
    const char* note;
  } rows[] = {
      {u"North region sales", 63, 16, 9, {u"16|North", u"0|region", u"0|sales"}, "indent on the first line"},
      {u"aa bb cc", 64, 0, 9, {u"0|aa bb cc"}, "fits whole"},
      {u"aa bb cc", 40, 0, 9, {u"0|aa bb", u"0|cc"}, "the last word alone"},
      {u"Supercalifragilistic", 40, 0, 9, {u"0|Supercalifragilistic"}, "one word wider than the room"},
      {u"Supercalifragilistic x", 40, 0, 9, {u"0|Supercalifragilistic", u"0|x"}, "then the rest"},
      {u"aa bbbbbbbbbbbb", 40, 0, 9, {u"0|aa", u"0|bbbbbbbbbbbb"}, "the rest unmeasured"},
      {u"aa bb cc dd", 16, 0, 2, {u"0|aa", u"0|bb"}, "the caller's room ends it"},
      {u"aa bb", 40, 0, 0, {}, "no room at all"},
      {u"", 40, 0, 9, {u"0|"}, "an empty label is one empty line"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    RecordingDevCon dc;
    std::vector<std::u16string> got;
    int lineH = 0;
    // The first callback is asked whether there is room and reads the size of got, which the
    // second one grows. That is how a room of 2 ends the label after "bb".
    grf::WrapLabel(r.label.c_str(), r.maxWidth, r.indent, &dc, &lineH,
                   [&] { return static_cast<int>(got.size()) < r.room; },
                   [&](const zchar* line, int indent) {
                     got.push_back(FromUtf8(std::to_string(indent)) + u"|" + line);
                   });
    EXPECT_EQ(got, r.lines);
    if (r.room) {
      EXPECT_EQ(lineH, RecordingDevCon::kLineHeight);
    }
  }
  // Lines are built in 300 characters.
  RecordingDevCon dc;
  std::u16string longest;
  const std::u16string word(400, u'x');
  // The last place is kept for the terminator, so 299 of the 400 characters remain. The callback
  // keeps the latest line, which shows that the other 101 do not follow as a line of their own. A
  // null line height is accepted.
  grf::WrapLabel(word.c_str(), 10, 0, &dc, nullptr, [] { return true; },
                 [&](const zchar* line, int) { longest = line; });
  EXPECT_EQ(longest.size(), static_cast<size_t>(grf::kLineTxtSize - 1));
}

TEST(GrfFmt, TheChartsOwnFormsOfTheNumberHelpers) {
  zchar buf[grf::kNumTxtSize];
  // Trailing zeros go, and large values are written out without an exponent. With 0 decimals a
  // fraction still stays, as in 1234.5.
  struct Dbl {
    double v;
    int decimals;
    const char* want;
  } dbls[] = {{0.12, 4, "0.12"},   {1e-10, 2, "0"},  {-6, 0, "-6"}, {0.6000000000000001, 0, "0.6"},
              {1234.5, 0, "1234.5"}, {1e20, 2, "100000000000000000000"}};
  for (const Dbl& d : dbls) {
    SCOPED_TRACE(d.want);
    EXPECT_EQ(ToUtf8(grf::FmtDbl(buf, grf::kNumTxtSize, d.decimals, d.v)), d.want);
  }
  EXPECT_EQ(TxtLen(grf::FmtDbl(buf, grf::kNumTxtSize, -1, 1e40)), 29u) << "cut, not emptied";

  zchar out[grf::kNumTxtSize];
  grf::FmtNumTxt(out, grf::kNumTxtSize, u"1234567.891", 2, u"1,000.00");
  EXPECT_EQ(std::u16string(out), u"1,234,567.89") << "always fixed and grouped";
  grf::FmtNumTxt(out, grf::kNumTxtSize, u"0", 0, u"1,000.00");
  EXPECT_EQ(std::u16string(out), u"0") << "zero is never blanked";
  // A picture without separators falls back to a point between groups and a comma before the
  // decimals.
  grf::FmtNumTxt(out, grf::kNumTxtSize, u"1234.5", 2, u"1");
  EXPECT_EQ(std::u16string(out), u"1.234,50");

  zchar val[grf::kNumValSize];
  const std::u16string digits(90, u'9');
  // The length adds up from the sign, 90 digits, 29 separators between the 30 groups of three, and
  // 5 for the decimal mark with its 4 decimals: 125.
  grf::FmtNumVal(val, (u"-" + digits).c_str(), 4);
  EXPECT_EQ(TxtLen(val), 1 + 90 + 29 + 5u) << "the long print form is kept whole";
}

TEST(GrfFmt, AlignedTextSitsAtTheTopOfItsBox) {
  RecordingDevCon dc;
  grf::DrawTxtAligned(u"ab", -1, 10, 20, 50, 30, &dc, 0, 0, 1000, 1000);
  ASSERT_EQ(dc.texts.size(), 1u);
  EXPECT_EQ(dc.texts[0].y, 20);
  EXPECT_EQ(dc.texts[0].x, 10 + 50 - 16 - 1);
  dc.Clear();
  grf::DrawTxtAligned(u"ab", 9999, 10, 20, 50, 30, &dc, 0, 0, 1000, 1000);
  EXPECT_EQ(dc.texts[0].x, 10 + (50 - 16) / 2);
}

}  // namespace
