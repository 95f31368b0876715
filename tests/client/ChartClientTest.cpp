// The example charts page in the real client under Xvfb: F1 hands a pie and a bar chart
// their values through the page script, and the screen shows them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ClientRun.h"

namespace {

using namespace client_run;

// The example charts page under the frame page's bars: the pie chart's box is 380 by 187 at
// (65, 239), the bar chart's at (455, 239), each with a 1-pixel frame. The pie stands in the
// inner box from x 103, y 267, 228 by 131: centre (217, 332), radius 58. The bars' plot
// starts at x 512, y 267, 247 by 131, its zero line at y 370 (-6 to 22 over 131 pixels);
// the first bar (12 of the first series) is 25 wide from x 517 and 56 high.
constexpr int kPieX = 217, kPieY = 332, kRadius = 58;
constexpr int kBarX = 517 + 12, kBarY = 370 - 28;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kFirst = 0x3C6494, kThird = 0x799244;  // the last palette: entries 0 and 2
constexpr uint32_t kBar = 0xD0595E;                       // palette "2": entry 0

class ChartClientTest : public ::testing::Test {
public:
  static void SetUpTestSuite() { gdk_init(nullptr, nullptr); }
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
};

TEST_F(ChartClientTest, F1HandsThePieAndTheBarsTheirValues) {
  WriteCfg("", "_zs_frame", "_zs_chart.zpl");
  Client c("chart");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  const int twelveX = g.x + kPieX + 3, twelveY = g.y + kPieY - kRadius + 8;
  const int sixX = g.x + kPieX - 3, sixY = g.y + kPieY + kRadius - 8;
  EXPECT_EQ(WaitPixel(twelveX, twelveY, kWhite), kWhite) << "the chart's bclr before its value";
  EXPECT_EQ(WaitPixel(g.x + kBarX, g.y + kBarY, kWhite), kWhite);
  Shot(g, "chart-empty");
  c.Keys(w, "F1");
  EXPECT_EQ(WaitPixel(twelveX, twelveY, kFirst), kFirst) << "the first slice just right of twelve";
  EXPECT_EQ(WaitPixel(sixX, sixY, kThird), kThird) << "the third slice at six";
  EXPECT_EQ(WaitPixel(g.x + kBarX, g.y + kBarY, kBar), kBar) << "inside the first bar";
  Shot(g, "chart-filled");
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

}  // namespace
