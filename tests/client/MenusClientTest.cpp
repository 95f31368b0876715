// The frame page's menu bar and tool bar, a page's own menu, its dialog and the framework's
// message box in the real client under Xvfb, driven through xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ClientRun.h"

namespace {

using namespace client_run;

constexpr uint32_t kIconClr = 0x1E1E28;  // the frame page's group colour: 30,30,40
// A point in the example frame page's address tool, and the window place of the history
// list at the left and bottom of its inner box: the tool starts at x 145 (three icons of 23,
// a separator of 15, two icons, a separator) in the tool bar at y 25 under the menu bar;
// with no label the box is 28 high (an 18-pixel line + 10), 10 from the bar's top, and its
// inner box sits 28 + 25 - 17 = 36 right and 3 down of that, 28 - 7 = 21 high.
const char kAddress[] = "400 48";
constexpr int kListX = 145 + 36, kListY = 25 + 10 + 3 + 21;
// The menus page's own tools, after the address tool (12 columns) and a separator.
const char kOpenTool[] = "746 50", kNewTool[] = "770 50";

// A click at the window point, the pointer then moved off the bars so that no tool's tip
// shows over what comes next.
void ClickAt(const std::string& w, const char* at) {
  Sh("xdotool mousemove --window " + w + " " + at + " click 1");
  Sh("xdotool mousemove --window " + w + " 450 300");
}

// The framework's message box of the menus page answered with Enter; false when it does
// not show or stays.
bool AnswerFrameworkBox(const Client& c) {
  const std::string box = WaitWindow("^Example$");
  if (box.empty()) return false;
  c.Keys(box, "Return");
  return WaitGone("^Example$");
}

class MenusClientTest : public ::testing::Test {
public:
  static void SetUpTestSuite() { gdk_init(nullptr, nullptr); }
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
};

// The example frame page's bars: its menu bar's File title opens a popup with Alt+F, and its
// Exit shortcut ends the run; its tool bar shows the built-in back, forward and home icons
// that its tools name.
TEST_F(MenusClientTest, TheFrameBarsShowTheirIconsAltOpensTheMenuAndItsShortcutEndsTheRun) {
  WriteCfg("", "_zs_frame", "_zs_ini.zpl");
  Client c("menus-exit");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  // Each arrow's shaft and the house's floor, in the frame group's colour 30,30,40.
  const struct {
    int x, y;
    const char* note;
  } kIcons[] = {{10, 51, "back (left)"}, {33, 51, "forward (right)"}, {56, 58, "home"}};
  for (const auto& row : kIcons) {
    SCOPED_TRACE(row.note);
    EXPECT_EQ(WaitPixel(g.x + row.x, g.y + row.y, kIconClr), kIconClr);
  }
  Shot(g, "menus-bars");
  const size_t before = c.Windows().size();
  c.Keys(w, "alt+f");
  bool opened = false;
  for (int i = 0; i < 50 && !opened; ++i) {
    opened = c.Windows().size() > before;
    if (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(opened) << "Alt+F opens the File menu's popup";
  Sh("xdotool key Escape");
  Sh("xdotool key ctrl+q");
  EXPECT_EQ(c.Wait(), 0) << "File/Exit through its shortcut";
  EXPECT_EQ(c.SanitizerReport(), "");
}

// The menus page's own menu opens its dialog; Escape and the close box both ask through the
// dialog page's OnExit, No keeps the dialog and Yes closes it through the opener's frame
// object (FRNTP.closeDialog); F5 opens it again through frn.dialog, and F6 shows the
// framework's message box with its one button; the page's own tools do the same.
TEST_F(MenusClientTest, APagesOwnMenuKeysAndToolsOpenItsDialogWhichAsksBeforeItCloses) {
  WriteCfg("", "_zs_frame", "_zs_menus.zpl");
  Client c("menus-dialog");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  ASSERT_FALSE(WaitWindow("Menus and dialogs").empty()) << "the page's title on the frame";
  const Geometry g = GeometryOf(w);
  Shot(g, "menus-page");
  // Answers the confirmation box with the key; false when no box shows or it stays.
  auto answer = [&](const char* key) {
    const std::string box = WaitWindow("^Confirm$");
    if (box.empty()) return false;
    c.Keys(box, key);
    return WaitGone("^Confirm$");
  };

  c.Keys(w, "ctrl+d");
  std::string dlg = WaitWindow("Example dialog");
  ASSERT_FALSE(dlg.empty()) << "the page's Page/Dialog shortcut opens the dialog";
  c.Keys(dlg, "Escape");
  ASSERT_TRUE(answer("n")) << "Escape asks through OnExit; n is the hot key of No";
  EXPECT_FALSE(WaitWindow("Example dialog", 2).empty()) << "No keeps the dialog";
  c.Keys(dlg, "Escape");
  ASSERT_TRUE(answer("Return")) << "the first button: Yes";
  EXPECT_TRUE(WaitGone("Example dialog")) << "FRNTP.closeDialog closed it";

  c.Keys(w, "F5");
  dlg = WaitWindow("Example dialog");
  ASSERT_FALSE(dlg.empty()) << "frn.dialog opens it again";
  ASSERT_TRUE(c.CloseBox(dlg));
  ASSERT_TRUE(answer("Return")) << "the close box asks too";
  EXPECT_TRUE(WaitGone("Example dialog"));

  c.Keys(w, "F6");
  EXPECT_TRUE(AnswerFrameworkBox(c)) << "frn.message with a button";

  // The page's own tools after the frame's, as its buttons: open opens the dialog (the
  // tool's dialog), new shows the box (its OnMouseL).
  ClickAt(w, kOpenTool);
  dlg = WaitWindow("Example dialog");
  ASSERT_FALSE(dlg.empty()) << "the open tool";
  c.Keys(dlg, "Escape");
  ASSERT_TRUE(answer("Return"));
  EXPECT_TRUE(WaitGone("Example dialog"));
  ClickAt(w, kNewTool);
  EXPECT_TRUE(AnswerFrameworkBox(c)) << "the new tool";

  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

// The address tool of the example frame page: "_pag2" typed into it and Enter open that
// page, which goes into the navigation history file of the current folder; Alt+Left goes
// back. On the next run the history list (Shift+Down in the box) opens below the box and
// holds the page: Enter on its first entry opens it again.
TEST_F(MenusClientTest, APageNameTypedIntoTheAddressToolOpensAndIsListedOnTheNextRun) {
  const std::string run = kDir + "/histrun";
  Sh("rm -rf '" + run + "' && mkdir -p '" + run + "'");
  WriteCfg("", "_zs_frame", "_zs_menus.zpl");
  {
    Client c("menus-address", "", run);
    const std::string w = c.FrameShown();
    ASSERT_FALSE(w.empty());
    ASSERT_FALSE(WaitWindow("Menus and dialogs").empty()) << "the start page";
    ClickAt(w, kAddress);
    Sh("xdotool type --delay 80 _pag2");
    c.Keys(w, "Return");
    EXPECT_FALSE(WaitWindow("Typed page").empty()) << "Enter opened the typed page";
    EXPECT_TRUE(WaitSh("iconv -f UTF-16LE -t UTF-8 '" + run + "/history' | grep -q pag2", 10))
        << "recorded once shown";
    c.Keys(w, "alt+Left");
    EXPECT_FALSE(WaitWindow("Menus and dialogs").empty()) << "Alt+Left went back";
    // A name that opens nothing shows the not-found page and is not recorded.
    ClickAt(w, kAddress);
    Sh("xdotool type --delay 80 _nosuch");
    c.Keys(w, "Return");
    EXPECT_TRUE(WaitGone("Menus and dialogs")) << "the not-found page";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(Sh("iconv -f UTF-16LE -t UTF-8 '" + run + "/history' | tr '\\r' '\\n'"),
              "_pag2.zpl")
        << "one entry, the page shown, named as it is typed";
    c.Keys(w, "ctrl+q");
    EXPECT_EQ(c.Wait(), 0);
    EXPECT_EQ(c.SanitizerReport(), "");
  }
  Client c("menus-history", "", run);
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  ASSERT_FALSE(WaitWindow("Menus and dialogs").empty());
  ClickAt(w, kAddress);
  const std::string list = c.Opened(w, "shift+Down");
  ASSERT_FALSE(list.empty()) << "the history list shows";
  const Geometry g = GeometryOf(w);
  const std::vector<int> at = WinInfo(c, list);
  Shot({at[0], at[1], at[2], at[3]}, "menus-history");
  EXPECT_EQ(at[0] - g.x, kListX) << "below the box";
  EXPECT_EQ(at[1] - g.y, kListY);
  c.Keys(w, "Return");
  EXPECT_TRUE(c.Closed(list));
  EXPECT_FALSE(WaitWindow("Typed page").empty()) << "its first entry is the typed page";
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

// The example frame page's Macro menu through its shortcuts: F2 recorded on the start page
// opens the second page, Alt+Left after the recording stopped goes back, and Play replays
// F2, which opens the second page again.
TEST_F(MenusClientTest, TheMacroMenuRecordsAKeyAndPlaysItBack) {
  WriteCfg("", "_zs_frame", "_zs_ini.zpl");
  Client c("menus-macro");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  const Geometry g = GeometryOf(w);
  const int bx = g.x + kBoxX, by = g.y + kBoxY;
  ASSERT_EQ(WaitPixel(bx, by, kRed), kRed) << "the start page";
  c.Keys(w, "ctrl+shift+r F2");
  EXPECT_EQ(WaitPixel(bx, by, kYellow), kYellow) << "F2 ran while recording";
  c.Keys(w, "ctrl+shift+s alt+Left");
  EXPECT_EQ(WaitPixel(bx, by, kRed), kRed) << "back, not recorded";
  c.Keys(w, "ctrl+shift+p");
  EXPECT_EQ(WaitPixel(bx, by, kYellow), kYellow) << "the replayed F2";
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

}  // namespace
