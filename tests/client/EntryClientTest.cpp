// The text-entry example page in the real client under Xvfb: its input fields from the
// control libraries beside the program, clicked and typed into through xdotool, the screen
// read through the root window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ClientRun.h"

namespace {

using namespace client_run;

// Window points of examples/zs_entry.zpl under the example frame page's bars: the number
// field "amount" (its right-aligned text leaves its left part to the background), the
// disabled field "locked" to the right of it and the framed group "box" below them.
const char kAmount[] = "380 300";
constexpr int kAmountBackX = 310, kAmountY = 300;
constexpr int kLockedBackX = 630;
constexpr int kBoxX = 360, kBoxY = 390;
constexpr uint32_t kAmountBack = 0xFFFACD;  // its "bclr" 255,250,205
constexpr uint32_t kLockedBack = 0xCDD7EB;  // 220,230,250 darker by 15
constexpr uint32_t kBoxRed = 0xC82828, kBoxGreen = 0x28AA3C;

class EntryClientTest : public ::testing::Test {
public:
  static void SetUpTestSuite() { gdk_init(nullptr, nullptr); }
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
};

TEST_F(EntryClientTest, TheSecondClickEditsTheAmountAndItsChangePaintsTheBox) {
  WriteCfg("", "_zs_frame", "_zs_entry.zpl");
  Client c("entry-amount");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(WaitPixel(g.x + kAmountBackX, g.y + kAmountY, kAmountBack), kAmountBack)
      << "the number field's own background";
  EXPECT_EQ(WaitPixel(g.x + kLockedBackX, g.y + kAmountY, kLockedBack), kLockedBack)
      << "the disabled field's background, darker by 15";
  EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kBoxRed), kBoxRed);
  Shot(g, "entry-start");
  // The first click focuses the field, the second edits it; 7 replaces its value and Tab
  // commits it, which runs its OnChange.
  Sh("xdotool mousemove --window " + w + " " + kAmount + " click 1");
  Sh("sleep 0.5");
  Sh("xdotool mousemove --window " + w + " " + kAmount + " click 1");
  c.Keys(w, "7 Tab");
  EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kBoxGreen), kBoxGreen) << "OnChange ran";
  Shot(g, "entry-changed");
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

}  // namespace
