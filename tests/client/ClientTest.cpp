// The whole client under Xvfb: the real program started from a test program folder whose
// config.zpl is the example configuration with server/local set to the example folder. The
// screen is read through GDK's root window, keys go in through xdotool, the window manager's
// close box is a WM_DELETE_WINDOW message from a small Xlib helper, and the saved
// configuration is read back with xmllint. Every wait is bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ClientRun.h"

namespace {

using namespace client_run;

std::string XPath(const std::string& expr) { return XPathIn(kProg + "/config.zpl", expr); }

// What either end of the run writes to config.zpl: the frame's rectangle, no `temp` section
// and an empty password.
void ExpectSavedCfg(const Geometry& g) {
  EXPECT_EQ(XPath("string(/*/*[local-name()='win']/@dim)"), std::to_string(g.x) + "," +
                                                                 std::to_string(g.y) + ",900,600");
  EXPECT_EQ(XPath("count(//*[local-name()='temp'])"), "0");
  EXPECT_EQ(XPath("string(//*[local-name()='user']/@password)"), "");
  EXPECT_EQ(XPath("count(//*[local-name()='user']/@password)"), "1") << "password=\"\"";
}

class ClientTest : public ::testing::Test {
public:
  static void SetUpTestSuite() { gdk_init(nullptr, nullptr); }
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    WriteCfg();
  }
};

constexpr uint32_t kFrameBack = 0xECEEF2;  // the frame page's group: 236,238,242

TEST_F(ClientTest, TheFramePaintsAndItsCloseBoxEndsTheRunWithOneAndSavesThePlacement) {
  Client c("closebox");
  const std::string w = c.Frame();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(g.w, 900);
  EXPECT_EQ(g.h, 600);
  // The status bar at the bottom takes the frame page's colour; the start page fills the rest.
  EXPECT_EQ(WaitPixel(g.x + 3, g.y + g.h - 8, kFrameBack), kFrameBack) << "the frame page's colour";
  EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kRed), kRed) << "the start page's framed group";
  Shot(g, "closebox");

  ASSERT_TRUE(c.CloseBox(w));
  EXPECT_EQ(c.Wait(), 1) << "the loop ended and the shut-down ran";
  EXPECT_EQ(c.SanitizerReport(), "");
  ExpectSavedCfg(g);
}

TEST_F(ClientTest, AMaximisedFrameSavesItsRestoredRectangle) {
  WriteCfg("max=\"1\"");
  Client c("maximised");
  const std::string w = c.Frame();
  ASSERT_FALSE(w.empty());
  ASSERT_TRUE(c.CloseBox(w));
  EXPECT_EQ(c.Wait(), 1);
  EXPECT_EQ(XPath("string(/*/*[local-name()='win']/@dim)"), "40,40,900,600");
  EXPECT_EQ(XPath("string(/*/*[local-name()='win']/@max)"), "1");
}

TEST_F(ClientTest, ASecondInstanceShowsItsMessageAndEndsWithZeroWithoutWaiting) {
  WriteCfg("oneinstance=\"Y\"");
  Client first("first");
  ASSERT_FALSE(first.Frame().empty());
  Client second("second");
  ASSERT_TRUE(AnswerBox("No more than one instance allowed")) << "the message box shows";
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(second.SanitizerReport(), "");
  EXPECT_TRUE(first.Running()) << "the first instance goes on";
  const std::string w = first.Frame();
  ASSERT_TRUE(first.CloseBox(w));
  EXPECT_EQ(first.Wait(), 1);
}

TEST_F(ClientTest, KeysRunThePagesScriptsOpenTheSecondPageAndGoBack) {
  Client c("pages");
  const std::string w = c.Frame();
  ASSERT_FALSE(w.empty());
  const Geometry g = GeometryOf(w);
  const int bx = g.x + kBoxX, by = g.y + kBoxY;
  EXPECT_EQ(WaitPixel(bx, by, kRed), kRed) << "the start page's framed group";
  Shot(g, "pages-start");
  Sh("xdotool windowfocus --sync " + w + " key F1");
  EXPECT_EQ(WaitPixel(bx, by, kGreen), kGreen) << "OnF1 set the group's bclr";
  Shot(g, "pages-f1");
  Sh("xdotool key F2");
  EXPECT_EQ(WaitPixel(bx, by, kYellow), kYellow) << "the second page";
  Shot(g, "pages-f2");
  Sh("xdotool key alt+Left");
  EXPECT_EQ(WaitPixel(bx, by, kRed), kRed) << "back on the start page, built anew";
  Shot(g, "pages-back");
  // F3 ends the program through frn.exit("frame"): the placement saved, exit code 0.
  Sh("xdotool key F3");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
  ExpectSavedCfg(g);
}

TEST_F(ClientTest, APageHolderBelowTheBarsTakesTheHeightTheyLeave) {
  // The example pages in a folder of the test's own, whose frame page puts its menu and tool
  // bar in the rows above the page holder.
  const std::string pages = kDir + "/barpages";
  std::filesystem::create_directories(pages);
  std::filesystem::copy_file(kExamples + "/zs_ini.zpl", pages + "/zs_ini.zpl",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(pages + "/zs_frame.zpl", std::ios::binary)
      << "<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\"><grp dim=\"1,-1,10,20\" "
         "bclr=\"236,238,242\"><menuBar dim=\"-1,1,10,25\"/><toolBar dim=\"-1,1,48,48\"/>"
         "<page dim=\"-1,-1,10,10\"/><statusBar dim=\"-1,1,10,17\"><sttMnsj/></statusBar>"
         "</grp><menu><menu name=\"File\"><menu name=\"Exit\" macro=\"1\"/></menu></menu>"
         "<tools><tool name=\"home\" img=\"_home\" macro=\"2\"/></tools></pag>";
  std::string cfg = Slurp(kProg + "/config.zpl");
  SetAttTxt(&cfg, "local", pages);
  std::ofstream(kProg + "/config.zpl", std::ios::binary) << cfg;
  Client c("barframe");
  const std::string w = c.Frame();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(WaitPixel(g.x + 3, g.y + g.h - 8, kFrameBack), kFrameBack) << "the status bar at the bottom";
  // The bars are those of the example frame page: the start page sits where it does there.
  EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kRed), kRed) << "the start page below the bars";
  Shot(g, "barframe");
  ASSERT_TRUE(c.CloseBox(w));
  EXPECT_EQ(c.Wait(), 1);
  EXPECT_EQ(c.SanitizerReport(), "");
}

TEST_F(ClientTest, AFramePageWithoutPageHolderEndsWithZeroAndNoWindow) {
  WriteCfg("", "_zs_second");  // a page, but no page holder in it
  Client c("noholder");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(Sh("xdotool search --onlyvisible --name . 2>/dev/null"), "") << "no window";
}

TEST_F(ClientTest, AMissingFramePageSaysSoAndEndsWithZero) {
  WriteCfg("", "_no_such_frame");
  Client c("noframe");
  ASSERT_TRUE(AnswerBox("Frame no encontrado")) << "the message box shows";
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

}  // namespace
