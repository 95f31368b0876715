// The chart's painting through the recording context (every character 8 pixels wide, every
// line 16 high) and, for the pie, through the platform's context into an image surface.
//
// A chart 400 wide with the default "dim" and "brdr" paints its inner box at (1, 1), 398 by
// 185. Pies then stand in the box x 40, y 28, 240 by 131 (centre 160, 93, radius 58) with
// the legend at x 292, 95 wide; bars and lines in the plot x 60, y 28, 260 by 131, their
// labels left of x 54 and their legend at x 328, 63 wide.
#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "shared/ztext.h"
#include "tests/controls_grf/GrfFixture.h"
#include "zapi_draw/Canvas.h"

namespace {

// Expected positions are derived from these in integers, multiplying before dividing: 20 * kPlotH
// / 28 is 93, while 20 / 28 * kPlotH would be 0.
constexpr int kW = 400;
constexpr int kPlotX = 60, kPlotY = 28, kPlotW = 260, kPlotH = 131;

// Tests here give the control a value, paint it and read what dc recorded. Records are read by
// count and by index, so the order of painting is part of what is tested. The host's attributes
// and states outlive a Paint, so a test with several cases must reset what an earlier one set.
class GrfPaintTest : public GrfTest {
protected:
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> out;
    for (const auto& t : dc.texts) out.push_back(t.text);
    return out;
  }
  bool HasText(const std::u16string& t) const {
    const auto v = Texts();
    return std::find(v.begin(), v.end(), t) != v.end();
  }
  // Null when no text matches, so callers assert on it before reading. The pointer leads into the
  // recording and must be used before the next Paint.
  const RecordingDevCon::Text* FindText(const std::u16string& t) const {
    for (const auto& x : dc.texts)
      if (x.text == t) return &x;
    return nullptr;
  }
  // Horizontal lines that start left of the y axis: grid lines, ticks and the zero line.
  std::vector<RecordingDevCon::Line> AxisMarks() const {
    // Ticks and full lines both start at x 55, so the tests tell them apart by length: 5 is a
    // tick, kPlotW + 5 = 265 crosses the plot.
    std::vector<RecordingDevCon::Line> out;
    for (const auto& l : dc.lines)
      if (l.horizontal && l.x == kPlotX - 5) out.push_back(l);
    return out;
  }
  // Fills with the brush of a colour text.
  std::vector<RecordingDevCon::Fill> FillsOf(const std::u16string& brush) const {
    // The copies keep the drawing order. A legend swatch has the brush of its series, so a bar
    // chart's count is its bars plus one, with the swatch last.
    std::vector<RecordingDevCon::Fill> out;
    for (const auto& f : dc.fills)
      if (f.brush == brush) out.push_back(f);
    return out;
  }
};

TEST_F(GrfPaintTest, ANewChartPaintsOnlyItsFramedArea) {
  Paint(kW);
  ASSERT_EQ(dc.ctls.size(), 1u);
  EXPECT_EQ(dc.ctls[0].kind, 4);
  EXPECT_EQ(dc.ctls[0].draw, 1);
  EXPECT_EQ(dc.ctls[0].face, u"255,255,255");
  EXPECT_EQ(dc.ctls[0].borderClr, u"210,210,210");
  ASSERT_EQ(dc.fills.size(), 1u);
  EXPECT_EQ(dc.fills[0].x, 1);
  EXPECT_EQ(dc.fills[0].y, 1);
  EXPECT_EQ(dc.fills[0].w, 398);
  EXPECT_EQ(dc.fills[0].h, 185);
  EXPECT_EQ(dc.fills[0].brush, u"255,255,255");
  EXPECT_TRUE(dc.texts.empty());
  EXPECT_TRUE(dc.pies.empty());
  EXPECT_TRUE(dc.lines.empty());
  EXPECT_TRUE(dc.segments.empty());
  EXPECT_EQ(host.Count(u"PaintBkgnd"), 0) << "the chart fills its row: no strips";
}

// Angles are degrees with 90 at twelve, growing against the clock, so a slice starts at the
// previous start minus the previous sweep. Values 1, 1 and 2 of a total of 4 sweep 90, 90 and 180,
// which gives the starts 90, 0 and -90.
TEST_F(GrfPaintTest, PieSlicesRunClockwiseFromTwelveWithRoundedPercentages) {
  Give(Value(u"pie", 3, {u"1 1 2"}));
  Paint(kW);
  ASSERT_EQ(dc.pies.size(), 3u);
  const float starts[] = {90, 0, -90}, sweeps[] = {90, 90, 180};
  const std::u16string fills[] = {u"60,100,148", u"150,61,59", u"121,146,68"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(dc.pies[i].start, starts[i]);
    EXPECT_FLOAT_EQ(dc.pies[i].sweep, sweeps[i]);
    EXPECT_EQ(dc.pies[i].fill, fills[i]);
    EXPECT_EQ(dc.pies[i].x, 160);
    EXPECT_EQ(dc.pies[i].y, 93);
    EXPECT_EQ(dc.pies[i].radius, 58);
    EXPECT_EQ(dc.pies[i].penWidth, 1) << "pies are outlined 1 wide by default";
    EXPECT_EQ(dc.pies[i].pen, u"0,0,0");
  }
  for (const char* label : {"A (25%)", "B (25%)", "C (50%)"}) {
    SCOPED_TRACE(label);
    const auto* t = FindText(FromUtf8(label));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 292 + 16) << "beside its swatch";
  }
  // A swatch of each slice's colour beside the first line of its label, 5 pixels apart.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto f = FillsOf(fills[i]);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].x, 292);
    // A row is a line of 16 and a gap of 5, and the swatch sits 1 below its top: y 29, 50 and 71.
    EXPECT_EQ(f[0].y, 28 + 1 + i * 5 + i * 16);
    EXPECT_EQ(f[0].w, 14);
  }
  EXPECT_TRUE(HasText(u"Serie 1")) << "the series name under the pie";
}

// The percentages against Python's decimal rounding half up, over generated integer values.
TEST_F(GrfPaintTest, PiePercentagesRoundHalfUpAsPythonDoes) {
  if (system("python3 -c 'import decimal' 2>/dev/null") != 0) GTEST_SKIP() << "python3 missing";
  std::mt19937 rng(58);
  // The last three are ties: 1 of 8 is 12.5 and must give 13, where rounding half to even gives
  // 12; 1 of 200 is 0.5 and gives 1; 3 of 40 is 7.5 and gives 8.
  std::vector<std::vector<int>> cases = {{1, 2}, {1, 1, 2}, {1, 7}, {1, 199}, {3, 37}};
  for (int i = 0; i < 300; ++i) {
    std::vector<int> c;
    const int n = 1 + static_cast<int>(rng() % 5);
    for (int k = 0; k < n; ++k) c.push_back(static_cast<int>(rng() % 400) - 100);
    cases.push_back(c);
  }
  std::string script =
      "from decimal import Decimal, ROUND_HALF_UP\nfor c in [";
  for (const auto& c : cases) {
    script += "[";
    for (int v : c) script += std::to_string(v) + ",";
    script += "],";
  }
  // One line is printed per case, in order. Negative values count with their size. Zeros are left
  // out because they get no label, which also keeps a case of zeros alone from dividing by 0: its
  // line is just empty.
  script +=
      "]:\n t = sum(abs(v) for v in c)\n print(' '.join(str(int((Decimal(abs(v)) * 100 / t)"
      ".quantize(Decimal(1), ROUND_HALF_UP))) for v in c if v != 0))\n";
  const std::string out = PythonOut(script);
  ASSERT_FALSE(out.empty()) << "python3 printed the percentages";
  std::istringstream lines(out);
  for (const auto& c : cases) {
    std::string want;
    ASSERT_TRUE(std::getline(lines, want));
    std::u16string values;
    for (int v : c) values += FromUtf8(std::to_string(v)) + u" ";
    values.pop_back();
    Give(Value(u"pie", static_cast<int>(c.size()), {values}));
    Paint(kW);
    std::string got;
    for (const auto& t : dc.texts) {
      // This passes over texts without a percentage, such as the series name. In "A (25%)" open is
      // 1 and the size 7, so substr(3, 2) takes "25"; the 4 covers the " (" and the "%)".
      const size_t open = t.text.find(u" (");
      if (open == std::u16string::npos || t.text.back() != u')') continue;
      got += (got.empty() ? "" : " ") + ToUtf8(t.text.substr(open + 2, t.text.size() - open - 4));
    }
    SCOPED_TRACE(ToUtf8(values));
    EXPECT_EQ(got, want);
  }
}

// The zero adds nothing to the total, so the others are 50% each. The label of C stands at 28 + 10
// + 16 = 54, because B leaves its gap of 5 but no line of 16.
TEST_F(GrfPaintTest, ACategoryWithoutValueHasNoSliceSwatchOrLabelButKeepsItsGap) {
  Give(Value(u"pie", 3, {u"2 0 2"}));
  Paint(kW);
  ASSERT_EQ(dc.pies.size(), 2u);
  EXPECT_FALSE(HasText(u"B (0%)"));
  const auto* c = FindText(u"C (50%)");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->y, 28 + 2 * 5 + 1 * 16) << "one line drawn before it, two gaps";
  EXPECT_EQ(FillsOf(u"150,61,59").size(), 0u);
}

// With an outline a category draws slice, ring and hole, without one only slice and hole. The hole
// has to come last, or the slice's inner part would stay visible.
TEST_F(GrfPaintTest, DonutHoleIsTheBackgroundOverEverySlice) {
  struct Row {
    const zchar* gBrdr;
    const zchar* centerSize;
    int radius;
    size_t piesPerCategory;
    const char* note;
  } rows[] = {{nullptr, nullptr, 60, 3, "default: outlined hole of 60"},
              {u"0", nullptr, 60, 2, "no outline: the hole alone"},
              {u"4", u"30", 30, 3, "centerSize and a wide outline"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    if (r.gBrdr) host.atts[u"gBrdr"] = r.gBrdr;
    else host.atts.erase(u"gBrdr");
    Give(Value(u"donut", 2, {u"1 3"}, r.centerSize ? u" centerSize=\"" + std::u16string(r.centerSize) + u"\"" : u""));
    Paint(kW);
    ASSERT_EQ(dc.pies.size(), 2 * r.piesPerCategory);
    const auto& hole = dc.pies.back();
    EXPECT_EQ(hole.fill, u"255,255,255");
    EXPECT_EQ(hole.pen, u"255,255,255");
    EXPECT_EQ(hole.penWidth, 0);
    EXPECT_FLOAT_EQ(hole.sweep, 360);
    const int w = r.gBrdr ? TxtToInt(r.gBrdr) : 1;
    // The hole ends at the inner edge of the outline: a pen of 4 on radius 30 leaves 28, while the
    // default pen of 1 takes off 1 / 2 = 0.
    EXPECT_EQ(hole.radius, r.radius - w / 2);
    if (r.piesPerCategory == 3) {
      const auto& ring = dc.pies[dc.pies.size() - 2];
      EXPECT_EQ(ring.radius, r.radius);
      EXPECT_EQ(ring.penWidth, w);
      EXPECT_EQ(ring.pen, u"0,0,0");
    }
  }
}

// The scale: increments from the unit table, the grid lines and y labels, the zero line.
TEST_F(GrfPaintTest, ScaleGridAndLabels) {
  // An automatic increment is a seventh of the range cut down to a round unit: 100 / 7 = 14.28
  // gives 10, 25 / 7 = 3.57 gives 3. Labels climb as long as they do not pass the largest value,
  // so -5..20 ends at 18: the next would be 21.
  struct Row {
    std::u16string values;
    std::u16string atts;
    std::vector<std::u16string> labels;
    int zeroY;  // -1: no zero line
    const char* note;
  } rows[] = {
      {u"0 100", u"",
       {u"0", u"10", u"20", u"30", u"40", u"50", u"60", u"70", u"80", u"90", u"100"}, -1,
       "0..100: increment 10, eleven lines"},
      {u"0.4 0.9", u"",
       {u"0.00", u"0.12", u"0.24", u"0.36", u"0.48", u"0.60", u"0.72", u"0.84"}, -1,
       "0.9: increment 0.12 with two decimals"},
      {u"-5 20", u"", {u"-6", u"-3", u"0", u"3", u"6", u"9", u"12", u"15", u"18"},
       kPlotY + kPlotH - kPlotH * 6 / 28, "-5..20: -6..18 in steps of 3, the zero line 6/28 up"},
      {u"0 5000", u"", {u"0", u"710", u"1,420", u"2,130", u"2,840", u"3,550", u"4,260", u"4,970"},
       -1, "a tenth of 714: whole tens, the labels grouped"},
      {u"0 10", u" increment=\"2.5\"", {u"0", u"2.5", u"5", u"7.5", u"10"}, -1,
       "a given increment; without decimals the fraction stays"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Give(Value(u"bar", 2, {r.values}, r.atts));
    Paint(kW);
    std::vector<std::u16string> labels;
    for (const auto& t : dc.texts)
      if (t.x < kPlotX - 5) labels.push_back(t.text);
    EXPECT_EQ(labels, r.labels);
    const auto marks = AxisMarks();
    size_t grid = 0;
    for (const auto& l : marks) grid += l.length == kPlotW + 5;
    // The zero line is recorded in addition to the grid line of the label 0 and has the same
    // length, hence the extra one.
    EXPECT_EQ(grid, r.labels.size() + (r.zeroY >= 0 ? 1 : 0)) << "a grid line per label";
    const bool zero = std::any_of(marks.begin(), marks.end(), [&](const auto& l) {
      return l.y == r.zeroY && l.length == kPlotW + 5;
    });
    EXPECT_EQ(zero, r.zeroY >= 0);
  }
}

// The bottom moves from -5 to -6, a whole number of increments of 3, and the plot stands for 25 +
// 3 = 28. So 0 lies 6 * 131 / 28 = 28 above the bottom, at y 131. The 20 is 93 high and starts at
// 38; the -5 is 23 high and starts at 132.
TEST_F(GrfPaintTest, BarsGrowFromTheZeroLineAndAGivenMinimumHidesWhatIsAtOrBelowIt) {
  Give(Value(u"bar", 2, {u"20 -5"}));
  Paint(kW);
  const int y0 = kPlotY + kPlotH - kPlotH * 6 / 28;
  const auto bars = FillsOf(u"60,100,148");
  ASSERT_EQ(bars.size(), 3u) << "two bars and the legend swatch";
  // A category's slot is 130 wide. Its bars take 84%, cut to 109, and half of the remaining 21 is
  // the gap of 10 before them.
  const int cw = kPlotW / 2, gw = cw * 84 / 100, gap = (cw - gw) / 2;
  EXPECT_EQ(bars[0].x, kPlotX + gap);
  EXPECT_EQ(bars[0].w, gw);
  EXPECT_EQ(bars[0].h, 20 * kPlotH / 28);
  EXPECT_EQ(bars[0].y, y0 - bars[0].h);
  EXPECT_EQ(bars[1].x, kPlotX + cw + gap);
  EXPECT_EQ(bars[1].y, y0 + 1) << "a negative value hangs below the zero line";
  EXPECT_EQ(bars[1].h, 5 * kPlotH / 28);

  // With the bottom at 50, heights count from there and not from 0: 60 is 10 * 131 / 57 = 22 high
  // and 100 is 114. The third value, exactly 50, has no height and is not drawn.
  Give(Value(u"bar", 5, {u"60 100 50 40 0"}, u" y_min=\"50\""));
  Paint(kW);
  const auto given = FillsOf(u"60,100,148");
  ASSERT_EQ(given.size(), 3u) << "values of 50 or below draw nothing: two bars and a swatch";
  // 50..100 with increment 7 stands for 57: 60 is 10 of them above the bottom.
  EXPECT_EQ(given[0].h, 10 * kPlotH / 57);
  EXPECT_EQ(given[0].y + given[0].h, kPlotY + kPlotH);
  EXPECT_EQ(given[1].h, 50 * kPlotH / 57);
}

// The series share the 84% of the slot: 218 / 2 = 109 for each bar, the first at x 81, the second
// touching it at 190. The unusual outline colour picks the outlines from the axis lines.
TEST_F(GrfPaintTest, OutlinedBarsAndTwoSeriesSideBySide) {
  host.atts[u"gBrdr"] = u"2";
  host.atts[u"gClrBrdr"] = u"9,9,9";
  Give(Value(u"bar", 1, {u"10", u"5"}));
  Paint(kW);
  const int cw = kPlotW, gw = cw * 84 / 100, bw = gw / 2, gap = (cw - gw) / 2;
  const auto first = FillsOf(u"60,100,148"), second = FillsOf(u"150,61,59");
  ASSERT_EQ(first.size(), 2u) << "the bar and the legend swatch";
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0].x, kPlotX + gap);
  EXPECT_EQ(second[0].x, kPlotX + gap + bw);
  EXPECT_EQ(first[0].w, bw);
  std::vector<RecordingDevCon::Line> outline;
  for (const auto& l : dc.lines)
    if (l.r == 9 && l.width == 2) outline.push_back(l);
  // The foot of a bar gets no line. The order for each bar is left side, right side, top.
  ASSERT_EQ(outline.size(), 6u) << "two sides and a top for each bar";
  EXPECT_FALSE(outline[0].horizontal);
  EXPECT_EQ(outline[0].x, first[0].x);
  EXPECT_EQ(outline[0].length, first[0].h - 1);
  EXPECT_EQ(outline[1].x, first[0].x + bw);
  EXPECT_TRUE(outline[2].horizontal);
  EXPECT_EQ(outline[2].y, first[0].y);
}

// The scale of -5..20 has nine labels, from -6 to 18, and each now has a tick of 5. The one at 0
// stays along with the zero line.
TEST_F(GrfPaintTest, WithoutDivLinesOnlyTicksAndTheZeroLineCrossTheAxis) {
  Give(Value(u"bar", 2, {u"-5 20"}, u" divLines=\"N\""));
  Paint(kW);
  size_t ticks = 0, across = 0;
  for (const auto& l : AxisMarks()) {
    ticks += l.length == 5;
    across += l.length == kPlotW + 5;
  }
  EXPECT_EQ(ticks, 9u);
  EXPECT_EQ(across, 1u) << "the zero line";
}

// y_max ends the scale in place of the largest value, so 30 does not widen it. The plot stands for
// 10 + 1 = 11, and 5 is 5 * 131 / 11 = 59 high, at y 100. Only points strictly between the edges
// get a marker: 30 lands on the top edge and 0 on the bottom, so both are joined but unmarked.
TEST_F(GrfPaintTest, LinePointsJoinWithMarkersAndAPointBeyondTheTopIsClampedUnmarked) {
  Give(Value(u"line", 3, {u"5 30 0"}, u" y_max=\"10\""));
  Paint(kW);
  // 0..10 with increment 1: the top edge stands for 11, where 30 is clamped.
  const int cw = kPlotW / 3, y0 = kPlotY + kPlotH;
  // A marker is recorded as a segment of no length, a dot as big as its pen; the other segments
  // join neighbouring points.
  std::vector<RecordingDevCon::Segment> dots, joins;
  for (const auto& s : dc.segments) (s.x1 == s.x2 && s.y1 == s.y2 ? dots : joins).push_back(s);
  ASSERT_EQ(dots.size(), 1u) << "only 5 lies strictly inside the scale";
  EXPECT_EQ(dots[0].x1, kPlotX + cw / 2);
  EXPECT_EQ(dots[0].y1, y0 - 5 * kPlotH / 11);
  EXPECT_EQ(dots[0].width, 2 * 3 + 3) << "the marker pen of the default line width 3";
  ASSERT_EQ(joins.size(), 2u);
  EXPECT_EQ(joins[0].y2, kPlotY) << "clamped to the top edge";
  EXPECT_EQ(joins[0].width, 3);
  EXPECT_EQ(joins[1].y2, y0) << "a zero sits on the zero line";
  EXPECT_EQ(joins[0].r, 60);

  Give(Value(u"line", 2, {u"5 3"}, u" markers=\"N\""));
  Paint(kW);
  for (const auto& s : dc.segments) EXPECT_FALSE(s.x1 == s.x2 && s.y1 == s.y2) << "no markers";
}

// An increment of 0 or below would count for ever: such a scale draws no grid and no label,
// and values stand on the range alone.
TEST_F(GrfPaintTest, NoScaleForAnIncrementOfZeroOrBelow) {
  // No increment is added to the range here, so 10 of 10 fills all 131 pixels, where an increment
  // of 1 would give 10 * 131 / 11 = 119.
  for (const zchar* inc : {u"0", u"-1"}) {
    SCOPED_TRACE(ToUtf8(inc));
    Give(Value(u"bar", 2, {u"0 10"}, u" increment=\"" + std::u16string(inc) + u"\""));
    Paint(kW);
    for (const auto& l : AxisMarks()) EXPECT_NE(l.length, kPlotW + 5) << "no grid line";
    for (const auto& t : dc.texts) EXPECT_GE(t.x, kPlotX - 5) << "no y label";
    const auto bars = FillsOf(u"60,100,148");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].h, kPlotH) << "10 of a range of 10";
  }
  // All values 0 and no scale attributes: line points sit on the zero line.
  Give(Value(u"line", 2, {u"0 0"}));
  Paint(kW);
  // The one segment is the join. The range is 0, so both heights are 0, and neither point lies
  // inside the scale to get a marker.
  ASSERT_EQ(dc.segments.size(), 1u);
  EXPECT_EQ(dc.segments[0].y1, kPlotY + kPlotH);
  EXPECT_EQ(dc.segments[0].y2, kPlotY + kPlotH);
}

// "Long" is 32 wide, "Long name" 72 and too wide for 65. Below the plot a line starts after 3
// pixels: the first ends at 19, a second would end at 35, past the 27, so "name" is dropped.
TEST_F(GrfPaintTest, LabelsWrapInTheirRoom) {
  // Four slots of 65: "Long" fits, then only one line of 16 fits the 27 below the plot.
  Give(u"<v type=\"bar\"><categories><c name=\"Long name here\"/><c name=\"Supercalifragilistic\"/>"
       u"<c/><c/></categories><series><s name=\"North region sales\"><n>1</n></s></series></v>");
  Paint(kW);
  const int cw = kPlotW / 4;
  const auto* l = FindText(u"Long");
  ASSERT_NE(l, nullptr);
  EXPECT_FALSE(HasText(u"name"));
  EXPECT_EQ(l->y, kPlotY + kPlotH + 3);
  const auto* wide = FindText(u"Supercalifragilistic");
  ASSERT_NE(wide, nullptr) << "a word wider than its slot stands alone";
  EXPECT_EQ(wide->x, kPlotX + cw) << "from the slot's left edge";
  EXPECT_EQ(wide->cr, kPlotX + 2 * cw - 1) << "cut at its right edge";
  // The legend: the first line beside the swatch, the others under it from the column.
  const int colX = 328;
  // In the column of 63, "North" takes 16 + 40 = 56 beside the swatch, and "region sales" would
  // need 96, so each word gets its own line.
  const std::u16string lines[] = {u"North", u"region", u"sales"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto* t = FindText(lines[i]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, i == 0 ? colX + 16 : colX);
    EXPECT_EQ(t->y, kPlotY + i * 16);
  }
  EXPECT_EQ(FillsOf(u"60,100,148").size(), 2u) << "one bar and one swatch";
}

// "Sales" is 5 * 8 = 40 wide and starts 20 left of the middle, in the band of 27 above the plot.
// "EUR" is 24 wide and ends at the y axis.
TEST_F(GrfPaintTest, TitlesAndAxisTitles) {
  Give(Value(u"bar", 2, {u"1 2"}, u" tit=\"Sales\" y_label=\"EUR\" x_label=\"Year\""));
  Paint(kW);
  const auto* tit = FindText(u"Sales");
  ASSERT_NE(tit, nullptr);
  EXPECT_EQ(tit->x, 1 + 398 / 2 - 20);
  EXPECT_EQ(tit->y, 1 + 27 / 2 - 8);
  const auto* y = FindText(u"EUR");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->x, kPlotX - 24);
  EXPECT_EQ(y->y, kPlotY - 16 - 3);
  const auto* x = FindText(u"Year");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->x, kPlotX + kPlotW + 3);
  EXPECT_EQ(x->y, kPlotY + kPlotH);
  EXPECT_TRUE(tit->opaque) << "texts are drawn on the background";
  EXPECT_EQ(tit->bg, u"255,255,255");
  EXPECT_EQ(tit->fg, u"50,50,50");
}

// Each state is set back before the next is tried, so a shade has a single cause. The brush is
// white less the shade: 255 - 15 = 240 and 255 - 128 = 127.
TEST_F(GrfPaintTest, ShadesForReadOnlyAndDesignerSelection) {
  Give(Value(u"pie", 1, {u"1"}));
  host.modifiable = 0;
  Paint(kW);
  ASSERT_FALSE(dc.fills.empty());
  EXPECT_EQ(dc.fills[0].brush, u"240,240,240") << "a read-only area shades white by 15";
  Paint(kW, 1);
  EXPECT_EQ(dc.fills[0].brush, u"255,255,255") << "not while focused";
  host.modifiable = 1;
  host.available = 0;
  Paint(kW);
  EXPECT_EQ(dc.fills[0].brush, u"240,240,240");
  host.available = 1;
  host.selAnchor = 2;
  host.caretPos = 0;
  Paint(kW);
  EXPECT_EQ(dc.fills[0].brush, u"127,127,127") << "a designer selection shades by 128";
}

// In a paint mode the host draws the box and the control adds nothing. Then a chart of 187 stands
// in a row of 250 with 20 below it: it starts at 250 - 187 - 20 = 43 and ends at 230, so the host
// fills 0 to 43 and 230 to 250.
TEST_F(GrfPaintTest, StandardBoxInAPaintModeAndStripsAroundAShorterChart) {
  Give(Value(u"pie", 1, {u"1"}));
  Paint(kW, 0, 1);
  EXPECT_EQ(host.Count(u"PaintStdBox"), 1);
  EXPECT_TRUE(dc.fills.empty());
  EXPECT_TRUE(dc.pies.empty());

  // Dropping the calls of the first Paint makes sure that the strips found below come from the
  // second.
  host.calls.clear();
  host.rowBelowBase = 20;
  int l, t, r, b, cols, height, descent;
  // Paint is called directly here, so the layout, with the new rowBelowBase, and the clearing of
  // the recording are done by hand first.
  ctl->CalcLayout(&l, &t, &r, &b, &cols, &height, &descent, &dc);
  host.paintDim = {0, 3, 0, 0, kW, 250, 0};
  dc.Clear();
  ctl->Paint(1, 0, &dc, 0, 0, 10000, 10000);
  ASSERT_EQ(dc.ctls.size(), 1u);
  EXPECT_EQ(dc.ctls[0].y, 250 - 187 - 20);
  EXPECT_EQ(dc.ctls[0].h, 187);
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), u"MeasureRows|3|1"), host.calls.end());
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), u"PaintBkgnd|0|0|400|43|1"), host.calls.end());
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), u"PaintBkgnd|0|230|400|20|1"), host.calls.end());
}

// The same pie through the platform's drawing context: the first slice just right of
// twelve o'clock, the third at six.
TEST_F(GrfPaintTest, PiePaintsThroughTheRealContext) {
  // The pie's probes lie 3 pixels beside a slice edge and 50 out from the centre, within the
  // radius of 58. That keeps them off the outlines and off blended edge pixels, so exact colours
  // can be compared.
  Give(Value(u"pie", 3, {u"1 1 2"}));
  Canvas canvas(kW, 200);
  int l, t, r, b, cols, height, descent;
  ctl->CalcLayout(&l, &t, &r, &b, &cols, &height, &descent, &canvas.dc());
  host.paintDim.w = kW;
  host.paintDim.h = height;
  ctl->Paint(0, 0, &canvas.dc(), 0, 0, kW - 1, 199);
  EXPECT_EQ(canvas.At(163, 93 - 50), Rgb3(60, 100, 148));
  EXPECT_EQ(canvas.At(160 - 3, 93 + 50), Rgb3(121, 146, 68)) << "just left of six";
  EXPECT_EQ(canvas.At(163 - 6, 93 - 50), Rgb3(121, 146, 68)) << "the last slice ends at twelve";
  EXPECT_EQ(canvas.At(160 + 50, 93 + 3), Rgb3(150, 61, 59));
  EXPECT_EQ(canvas.At(20, 100), Rgb3(255, 255, 255));
}

}  // namespace
