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
// disabled field "locked" to the right of it, the combo box "size" (its face right of its
// text, a pixel of the triangle on its drop button) and the framed groups "box" and "box2"
// below them.
const char kAmount[] = "330 289";
constexpr int kAmountBackX = 235, kAmountY = 289;
constexpr int kLockedBackX = 560;
const char kSize[] = "460 311";
constexpr int kSizeFaceX = 500, kSizeY = 311, kTriangleX = 537, kTriangleY = 309;
constexpr int kBoxX = 260, kBox2X = 610, kBoxY = 403;
constexpr uint32_t kAmountBack = 0xFFFACD;  // its "bclr" 255,250,205
constexpr uint32_t kLockedBack = 0xCDD7EB;  // 220,230,250 darker by 15
constexpr uint32_t kSizeFace = 0xE6F0FF;    // its "bclr" 230,240,255
constexpr uint32_t kTriangle = 0x323232;
constexpr uint32_t kBoxRed = 0xC82828, kBox2Blue = 0x2828C8, kBoxGreen = 0x28AA3C;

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

TEST_F(EntryClientTest, TheComboListsItsItemsAndANewChoicePaintsTheSecondBox) {
  WriteCfg("", "_zs_frame", "_zs_entry.zpl");
  Client c("entry-combo");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(WaitPixel(g.x + kSizeFaceX, g.y + kSizeY, kSizeFace), kSizeFace) << "the combo's face";
  EXPECT_EQ(WaitPixel(g.x + kTriangleX, g.y + kTriangleY, kTriangle), kTriangle)
      << "the triangle on its drop button";
  EXPECT_EQ(WaitPixel(g.x + kBox2X, g.y + kBoxY, kBox2Blue), kBox2Blue);
  // Shift+Down on the focused combo opens the list of its items in a window of its own;
  // Down and Return choose the next item, which runs the combo's OnChange.
  Sh("xdotool mousemove --window " + w + " " + kSize + " click 1");
  c.Keys(w, "shift+Down");
  const std::string list = c.NewWindow({w}, 10);
  EXPECT_FALSE(list.empty()) << "the drop-down list shows";
  Shot(g, "entry-combo-list");
  c.Keys(w, "Down Return");
  EXPECT_TRUE(c.Closed(list)) << "Return closes the list";
  EXPECT_EQ(WaitPixel(g.x + kBox2X, g.y + kBoxY, kBoxGreen), kBoxGreen) << "OnChange ran";
  Shot(g, "entry-combo-changed");
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

}  // namespace
