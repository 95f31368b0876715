// What a user meets in the example frames of the real client under Xvfb: the dialog painted
// whole, a press into the book's page part that hands it the keys, the page part laid out
// again after a splitter drag, the source editor opened from the frame's menu with menus
// that open and a File/Close that ends it, and the address tool's name, Ctrl+A and button.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ClientRun.h"

namespace {

using namespace client_run;

const char kAddress[] = "400 48";     // in the example frame page's address tool
const char kAddressBtn[] = "691 48";  // its drop-down button, where it is drawn

void ClickAt(const Client& c, const std::string& w, const std::string& at) {
  Sh(c.X("xdotool mousemove --window " + w + " " + at + " click 1"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

bool Dark(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60;
}

class UserClientTest : public ::testing::Test {
public:
  static void SetUpTestSuite() { gdk_init(nullptr, nullptr); }
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
};

// F5 on the menus page opens zs_dlg.zpl: its group's colour, its box and its own status bar
// are on the screen, the window sized from the page's content.
TEST_F(UserClientTest, TheDialogShowsItsTextsItsBoxAndItsStatusBar) {
  WriteCfg("", "_zs_frame", "_zs_menus.zpl");
  Client c("user-dialog");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  c.Keys(w, "F5");
  const std::string dlg = WaitWindow("Example dialog");
  ASSERT_FALSE(dlg.empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  const Geometry d = GeometryOf(dlg);
  Shot(d, "user-dialog");
  EXPECT_LT(d.w, 500) << "sized from the content, not 90 % of the frame";
  EXPECT_EQ(WaitPixel(d.x + 10, d.y + 30, 0xFAFAEC), 0xFAFAECu) << "the page's group";
  EXPECT_EQ(WaitPixel(d.x + 89, d.y + 117, 0xC89614), 0xC89614u) << "the box";
  EXPECT_EQ(WaitPixel(d.x + 10, d.y + d.h - 8, 0xECEEF2), 0xECEEF2u) << "the status bar at the foot";
  bool text = false;
  for (int x = 40; x < 200 && !text; ++x) text = Dark(Pixel(d.x + x, d.y + 86));
  EXPECT_TRUE(text) << "the dialog's title text \"A dialog\"";
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

// In the book frame the index holds the keys at the start; a press into the page part hands
// them to it, so that F1 runs the start page's OnF1 there.
TEST_F(UserClientTest, APressIntoTheBooksPagePartHandsItTheKeys) {
  WriteCfg("", "_zs_book", "_zs_ini.zpl");
  Client c("user-book-press");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  const Geometry g = GeometryOf(w);
  constexpr int kBookBoxX = 400, kBookBoxY = 25 + 48 + 260;
  ASSERT_EQ(WaitPixel(g.x + kBookBoxX, g.y + kBookBoxY, kRed), kRed) << "the start page";
  ClickAt(c, w, "500 470");
  c.Keys(w, "F1");
  EXPECT_EQ(WaitPixel(g.x + kBookBoxX, g.y + kBookBoxY, kGreen), kGreen) << "OnF1 ran in the page";
  Shot(g, "user-book-press");
  ASSERT_TRUE(c.CloseBox(w));
  EXPECT_EQ(c.Wait(), 1);
  EXPECT_EQ(c.SanitizerReport(), "");
}

// After the splitter is dragged 104 pixels to the right the page part is laid out at its
// new width: its content, now wider than the part, scrolls, and the scroll bar's thumb
// shrinks to what the part shows of it.
TEST_F(UserClientTest, ThePagePartIsLaidOutAgainAfterASplitterDrag) {
  WriteCfg("", "_zs_book", "_zs_ini.zpl");
  Client c("user-split");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  const Geometry g = GeometryOf(w);
  constexpr uint32_t kThumb = 0xD7D7D7, kTrack = 0xF0F0F0;
  const int barY = g.y + g.h - 17 - 6;  // the page part's bar, above the status bar
  ASSERT_EQ(WaitPixel(g.x + 860, barY, kThumb), kThumb) << "the thumb spans nearly the track";
  auto at = [&](int x, int y, const std::string& then) {
    Sh(c.X("xdotool mousemove " + std::to_string(g.x + x) + " " + std::to_string(g.y + y) + " " + then));
  };
  at(276, 373, "mousedown 1");
  for (int dx : {25, 50, 75, 104}) at(276 + dx, 373, "sleep 0.1");
  Sh(c.X("xdotool mouseup 1"));
  EXPECT_EQ(WaitPixel(g.x + 860, barY, kTrack), kTrack) << "the thumb shrank: the part is narrower";
  EXPECT_EQ(WaitPixel(g.x + 420, barY, kThumb), kThumb) << "the thumb at the track's start";
  Shot(g, "user-split");
  ASSERT_TRUE(c.CloseBox(w));
  EXPECT_EQ(c.Wait(), 1);
  EXPECT_EQ(c.SanitizerReport(), "");
}

// File/Source (Ctrl+U) opens the source editor on the page shown; its File title opens its
// menu, and its File/Close ends it, the frame going on.
TEST_F(UserClientTest, TheSourceEditorOpensFromTheFrameMenuAndItsMenusWork) {
  WriteCfg("", "_zs_frame", "_zs_ini.zpl");
  Client c("user-editor");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  c.Keys(w, "ctrl+u");
  const std::string ed = WaitWindow("XML Editor");
  ASSERT_FALSE(ed.empty()) << "the source editor";
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  const Geometry e = GeometryOf(ed);
  std::vector<std::string> known = c.Windows();
  ClickAt(c, ed, "16 14");
  const std::string menu = c.NewWindow(known, 5);
  ASSERT_FALSE(menu.empty()) << "the editor's File menu opened";
  const Geometry m = GeometryOf(menu);
  Shot({e.x, e.y, 400, 300}, "user-editor-menu");
  // Its last item, Close, a row of 19 below New and Save and the separator's 8.
  Sh(c.X("xdotool mousemove " + std::to_string(m.x + 30) + " " + std::to_string(m.y + m.h - 12) +
         " click 1"));
  EXPECT_TRUE(WaitGone("XML Editor")) << "File/Close ended the editor";
  EXPECT_TRUE(c.Running());
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

// The address tool names the page shown as it is typed, a press on its button (with no
// history to list) leaves the caret at the end of the text, and Ctrl+A selects the text for
// typing over. The run's folder, where the history is kept, is a fresh one.
TEST_F(UserClientTest, TheAddressToolShowsThePagesNameAndTakesItsButtonAndCtrlA) {
  const std::string run = kDir + "/addressrun";
  Sh("rm -rf '" + run + "' && mkdir -p '" + run + "'");
  WriteCfg("", "_zs_frame", "_zs_second.zpl");
  Client c("user-address", "", run);
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  const Geometry g = GeometryOf(w);
  ASSERT_FALSE(WaitWindow("Second page").empty());
  // "_zs_second.zpl" ends well left of the middle of the box; a path would run to its end.
  int rightmost = 0;
  for (int x = 180; x < 680; ++x) {
    for (int y = 40; y < 56; y += 3) {
      if (Dark(Pixel(g.x + x, g.y + y))) rightmost = x;
    }
  }
  EXPECT_GT(rightmost, 250) << "a name is shown";
  EXPECT_LT(rightmost, 400) << "the name, not the page's path";
  Shot({g.x, g.y, 720, 72}, "user-address");

  // Fourteen BackSpaces take "_zs_second.zpl" away only from its end: with the caret at the
  // start the typed name would go in front of it and open nothing.
  ClickAt(c, w, kAddress);
  ClickAt(c, w, kAddressBtn);
  std::string back;
  for (int i = 0; i < 14; ++i) back += " BackSpace";
  c.Keys(w, back);
  Sh(c.X("xdotool type --delay 60 _zs_menus"));
  c.Keys(w, "Return");
  EXPECT_FALSE(WaitWindow("Menus and dialogs").empty()) << "typed at the end of the old text";

  ClickAt(c, w, kAddress);
  ClickAt(c, w, kAddress);
  c.Keys(w, "ctrl+a");
  Sh(c.X("xdotool type --delay 60 _pag2"));
  c.Keys(w, "Return");
  EXPECT_FALSE(WaitWindow("Typed page").empty()) << "Ctrl+A: the typed name replaced the text";
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

}  // namespace
