// The example buttons page in the real client under Xvfb: the picture shows, a click on the
// button runs its script, a click in the picker colours the box beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ClientRun.h"

namespace {

using namespace client_run;

// Window points of the example buttons page under the frame page's bars: inside the picture
// (24 by 24 from x 501, y 229), on the button, inside the box it paints, the picker
// square's top-left pixel (hue 0, saturation 180) and inside the box the picker colours.
constexpr int kPicX = 512, kPicY = 240;
constexpr int kButX = 259, kButY = 245;
constexpr int kBoxX = 409, kBoxY = 237;
constexpr int kSquareX = 201, kSquareY = 287;
constexpr int kShownX = 519, kShownY = 377;
constexpr uint32_t kSample = 0xE6781E;  // examples/img/zs_sample.png: 230,120,30
constexpr uint32_t kRedBox = 0xC82828, kGreenBox = 0x28AA3C, kRed = 0xFF0000, kWhite = 0xFFFFFF;

void ClickAt(const std::string& w, int x, int y) {
  Sh("xdotool mousemove --window " + w + " " + std::to_string(x) + " " + std::to_string(y) +
     " click 1");
}

class ButtonsClientTest : public ::testing::Test {
public:
  static void SetUpTestSuite() { gdk_init(nullptr, nullptr); }
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
};

TEST_F(ButtonsClientTest, TheButtonThePictureAndThePickerWorkInThePage) {
  WriteCfg("", "_zs_frame", "_zs_buttons.zpl");
  Client c("buttons");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(WaitPixel(g.x + kPicX, g.y + kPicY, kSample), kSample) << "the picture of the img folder";
  EXPECT_EQ(WaitPixel(g.x + kSquareX, g.y + kSquareY, kRed), kRed) << "the picker's top-left";
  EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kRedBox), kRedBox);
  EXPECT_EQ(WaitPixel(g.x + kShownX, g.y + kShownY, kWhite), kWhite);
  Shot(g, "buttons-start");
  ClickAt(w, kButX, kButY);
  EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kGreenBox), kGreenBox) << "the button's OnEnter ran";
  ClickAt(w, kSquareX, kSquareY);
  EXPECT_EQ(WaitPixel(g.x + kShownX, g.y + kShownY, kRed), kRed) << "the picked colour in the box";
  Shot(g, "buttons-clicked");
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

}  // namespace
