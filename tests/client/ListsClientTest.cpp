// The lists example page in the real client under Xvfb: the list box and the text area from
// the control libraries beside the program, clicked and typed into through xdotool, the
// screen read through the root window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ClientRun.h"

namespace {

using namespace client_run;

// Window points of examples/zs_lists.zpl under the example frame page's bars: the list box
// "colour" (a point on the first and the second row's line, the top-left pixel of each
// row's dotted frame), the text area "remarks" and the framed group "box" below it.
const char kFirstRow[] = "640 267";
constexpr int kRowLineX = 700, kFirstRowY = 266, kSecondRowY = 282;
constexpr int kFrameX = 616, kFirstFrameY = 258, kSecondFrameY = 274;
const char kRemarks[] = "370 284";
constexpr int kBoxX = 300, kBoxY = 384;
constexpr uint32_t kCursor = 0x0A2864;  // the list's "clr" 10,40,100 as the row's background
constexpr uint32_t kDot = 0xF5DB95;     // 245,219,149
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBoxRed = 0xC82828, kBoxGreen = 0x28AA3C;

class ListsClientTest : public ::testing::Test {
public:
  static void SetUpTestSuite() { gdk_init(nullptr, nullptr); }
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
};

TEST_F(ListsClientTest, TheListsCursorRowAndActiveFrameFollowAClickAndDown) {
  WriteCfg("", "_zs_frame", "_zs_lists.zpl");
  Client c("lists-list");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(WaitPixel(g.x + kFrameX, g.y + kFirstFrameY, kDot), kDot)
      << "\"active\" chose the first row: its dotted frame";
  EXPECT_EQ(WaitPixel(g.x + kRowLineX, g.y + kFirstRowY, kWhite), kWhite) << "not focused yet";
  Shot(g, "lists-start");
  // The click focuses the list on its first row, drawn inverted; Down moves the cursor, and
  // "active" makes the choice follow it.
  Sh("xdotool mousemove --window " + w + " " + kFirstRow + " click 1");
  EXPECT_EQ(WaitPixel(g.x + kRowLineX, g.y + kFirstRowY, kCursor), kCursor) << "the cursor row";
  c.Keys(w, "Down");
  EXPECT_EQ(WaitPixel(g.x + kRowLineX, g.y + kSecondRowY, kCursor), kCursor);
  EXPECT_EQ(WaitPixel(g.x + kFrameX, g.y + kSecondFrameY, kDot), kDot) << "the active frame moved";
  EXPECT_EQ(WaitPixel(g.x + kRowLineX, g.y + kFirstRowY, kWhite), kWhite);
  Shot(g, "lists-down");
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

TEST_F(ListsClientTest, TheSecondClickEditsTheRemarksAndTheirChangePaintsTheBox) {
  WriteCfg("", "_zs_frame", "_zs_lists.zpl");
  Client c("lists-area");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kBoxRed), kBoxRed);
  Sh("xdotool mousemove --window " + w + " " + kRemarks + " click 1");
  Sh("sleep 0.5");
  Sh("xdotool mousemove --window " + w + " " + kRemarks + " click 1");
  c.Keys(w, "a b Tab");
  EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kBoxGreen), kBoxGreen) << "OnChange ran";
  Shot(g, "lists-area");
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

}  // namespace
