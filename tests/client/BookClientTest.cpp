// The book frame page in the real client under Xvfb: the start page in the page part beside
// the index, nodes of the index opened by a double click and by keys from the X server, and
// the splitter dragged with the pointer, each seen in the screen's pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "ClientRun.h"

namespace {

using namespace client_run;

// Colours of examples/zs_book.zpl and the example pages it shows.
constexpr uint32_t kIdxBack = 0xECEEF2;   // the frame page's group behind the index
constexpr uint32_t kSplitter = 0xA0A0AA;  // the vLine
constexpr uint32_t kRedBox = 0xC82828;    // zs_ini.zpl's framed group "box"
constexpr uint32_t kYellow = 0xF0BE28;    // zs_second.zpl's first framed group
constexpr uint32_t kCream = 0xFAF6E6;     // zs_second.zpl's background

// Points inside the frame window: the book fills it between the bars and the status bar.
constexpr int kTop = 25 + 48;     // the menu bar's and the tool bar's rows
constexpr int kSplitX = 276;      // the middle of the 3-px splitter at the split of 275
constexpr int kRowY = kTop + 300;  // a row below the index's nodes
constexpr int kBoxY = kTop + 260;  // a row through the framed groups of both pages
constexpr int kExamples[] = {98, kTop + 78};     // the folder "Examples"
constexpr int kSecondPag[] = {100, kTop + 115};  // its "Second page", once the folder is open

class BookClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    gdk_init(nullptr, nullptr);
    WriteCfg("", "_zs_book", "_zs_ini.zpl");
  }
  // Starts the run and waits for its frame with the start page in the book's page part:
  // the frame page is no page, and its book starts only through the page root's start-page
  // request.
  void Start(const std::string& name) {
    c = std::make_unique<Client>(name);
    frame = c->FrameShown();
    ASSERT_FALSE(frame.empty()) << "the frame window never showed";
    g = GeometryOf(frame);
    ASSERT_EQ(At(400, kBoxY, kRedBox), kRedBox) << "the start page in the page part";
  }
  // The close box ends the run with 1, and the sanitizers saw nothing.
  void End() {
    ASSERT_TRUE(c->CloseBox(frame));
    EXPECT_EQ(c->Wait(), 1);
    EXPECT_EQ(c->SanitizerReport(), "");
  }
  // The pixel at a point of the frame window, once it has the colour or after the time.
  uint32_t At(int x, int y, uint32_t want) const { return WaitPixel(g.x + x, g.y + y, want); }
  void Pointer(int x, int y, const std::string& then) const {
    Sh(c->X("xdotool mousemove " + std::to_string(g.x + x) + " " + std::to_string(g.y + y) +
            " " + then));
  }
  void DblClick(const int* at) const { Pointer(at[0], at[1], "click --repeat 2 --delay 80 1"); }

  std::unique_ptr<Client> c;
  std::string frame;
  Geometry g;
};

TEST_F(BookClientTest, ANodeOpensItsPageInThePagePartAndTheDraggedSplitterMovesOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(Start("book"));
  EXPECT_EQ(At(kSplitX, kRowY, kSplitter), kSplitter) << "the splitter at 275";
  EXPECT_EQ(At(100, kRowY, kIdxBack), kIdxBack) << "the index on the left";
  Shot(g, "book-start");

  DblClick(kExamples);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  DblClick(kSecondPag);
  EXPECT_EQ(At(420, kBoxY, kYellow), kYellow) << "the second page opened in the page part";
  EXPECT_EQ(At(600, kTop + 450, kCream), kCream);
  EXPECT_EQ(At(100, kRowY, kIdxBack), kIdxBack) << "the index stays beside it";
  Shot(g, "book-second");

  // The splitter follows the pointer, in steps as a hand drags it.
  Pointer(kSplitX, kRowY, "mousedown 1");
  for (int dx : {25, 50, 75, 100}) Pointer(kSplitX + dx, kRowY, "sleep 0.1");
  Sh(c->X("xdotool mouseup 1"));
  EXPECT_EQ(At(kSplitX + 100, kRowY, kSplitter), kSplitter) << "the splitter at 375";
  EXPECT_EQ(At(kSplitX, kRowY, kIdxBack), kIdxBack) << "the index widened over the old place";
  EXPECT_EQ(At(kSplitX + 110, kRowY, kCream), kCream) << "the page part right of it";
  Shot(g, "book-dragged");
  End();
}

TEST_F(BookClientTest, KeysWalkTheIndexFromTheStartAndEnterOpensTheNodesPage) {
  ASSERT_NO_FATAL_FAILURE(Start("book-keys"));
  // No press first: the index holds the input from the start. Down to "Examples", Right
  // opens it, Down twice to "Second page".
  c->Keys(frame, "Down Right Down Down Return");
  EXPECT_EQ(At(420, kBoxY, kYellow), kYellow) << "Enter opened the second page";
  // The opened page took the input; Escape gives it back to the index.
  c->Keys(frame, "Escape Up Return");
  EXPECT_EQ(At(400, kBoxY, kRedBox), kRedBox) << "and the start page again";
  Shot(g, "book-keys");
  End();
}

}  // namespace
