// The table control in the real client: the example page zs_table.zpl opened in the
// example frame page, its table hosted by ZOtbl.so beside the program.
#include <gtest/gtest.h>

#include <string>

#include "ClientRun.h"

namespace {

using namespace client_run;

// The page's box, red until F1 finds the table's default "dim" (the box lies where the
// start page's does, below the same two lines of text).
constexpr int kTblBoxX = 300, kTblBoxY = 310;

class TableClientTest : public ::testing::Test {
public:
  static void SetUpTestSuite() { gdk_init(nullptr, nullptr); }
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    WriteCfg("", "_zs_frame", "_zs_table.zpl");
  }
};

TEST_F(TableClientTest, TheTableHasItsControlsDefaultSize) {
  Client c("table");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  const Geometry g = GeometryOf(w);
  const int bx = g.x + kTblBoxX, by = g.y + kTblBoxY;
  EXPECT_EQ(WaitPixel(bx, by, kRed), kRed) << "the box starts red";
  Shot(g, "table-start");
  c.Keys(w, "F1");
  EXPECT_EQ(WaitPixel(bx, by, kGreen), kGreen) << "F1 read the control's default dim";
  Shot(g, "table-f1");
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

}  // namespace
