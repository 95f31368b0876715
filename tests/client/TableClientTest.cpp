// The table control in the real client: the example page zs_table.zpl opened in the
// example frame page, its tables hosted by ZOtbl.so beside the program, clicked and typed
// into through xdotool and read back from the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ClientRun.h"

namespace {

using namespace client_run;

constexpr uint32_t kAltClr = 0xFFE6C8;  // the table's "alternClr" 255,230,200
constexpr uint32_t kGrey = 0x808080;    // header cells' lower edge
constexpr uint32_t kDark = 0x3F3F3F;    // the current cell's corner
constexpr uint32_t kImpAlt = 0xC8E6FF;  // the second table's "alternClr" 200,230,255
constexpr uint32_t kShade = 0xF0F0F0;   // the filler row: white shaded by 15
constexpr uint32_t kWhite = 0xFFFFFF;   // the tables' own background
constexpr uint32_t kCur = 0xBEF0BE;     // the first table's "clrCur" 190,240,190
constexpr uint32_t kRoCur = 0xFFF096;   // the read-only table's "clrCur" 255,240,150

// The first point from (x, y0) on, stepping by (dx, dy), whose pixel has the colour; -1 when
// none within n steps. The page sits centred in its part, so places are found, not fixed.
int Find(int x, int y, int dx, int dy, int n, uint32_t colour) {
  for (int i = 0; i < n; ++i, x += dx, y += dy)
    if (Pixel(x, y) == colour) return dx ? x : y;
  return -1;
}

// A left click at a screen point, with a pause for the program to take it.
void Click(const Client& c, int x, int y) {
  Sh(c.X("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

class TableClientTest : public ::testing::Test {
public:
  static void SetUpTestSuite() { gdk_init(nullptr, nullptr); }
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    WriteCfg("", "_zs_frame", "_zs_table.zpl");
  }
};

TEST_F(TableClientTest, TheTablePaintsItsRowsAndTheScriptReadsItsDefaultSize) {
  // Started in the example folder, where the page's F2 finds zs_imp.csv.
  Client c("table", "", kExamples);
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  const Geometry g = GeometryOf(w);
  // The red box, then the table below it at the box's left edge.
  const int bx = g.x + 300;
  int by = -1;
  for (int i = 0; i < 150 && by < 0; ++i) {
    by = Find(bx, g.y + 80, 0, 1, g.h - 100, kRed);
    if (by < 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_GE(by, 0) << "the box starts red";
  const int boxLeft = Find(g.x + 100, by + 5, 1, 0, 300, kRed) - 2;
  const int boxBottom = Find(bx, by, 0, 1, 200, 0xFFFFFF);
  ASSERT_GT(boxLeft, g.x);
  ASSERT_GT(boxBottom, by);
  Shot(g, "table-start");
  // The caption column's header cell ends in grey; the second data row is "alternClr".
  const int headBottom = Find(boxLeft + 30, boxBottom, 0, 1, 120, kGrey);
  ASSERT_GT(headBottom, 0) << "the header band's lower edge";
  const int altY = Find(boxLeft + 300, headBottom, 0, 1, 80, kAltClr);
  ASSERT_GT(altY, headBottom) << "the second data row in alternClr";
  const int firstCell = Find(boxLeft, altY + 3, 1, 0, 200, kAltClr);
  ASSERT_GT(firstCell, boxLeft);
  // The table has the input: its current cell, the first row's first one, is framed, its
  // dark bottom edge right above the second row.
  EXPECT_EQ(WaitPixel(firstCell + 4, altY - 1, kDark), kDark) << "the current cell's frame";

  c.Keys(w, "F1");
  EXPECT_EQ(WaitPixel(bx, by + 5, kGreen), kGreen) << "F1 read the control's default dim";
  Shot(g, "table-f1");

  // Rows are found from the header's edge: row 0 right below it, row 1 at altY. A band is
  // read inside the first column, whose cells are empty.
  const int rowH = altY - headBottom - 1;
  const int band = firstCell + 20, row0 = headBottom + 1 + rowH / 2, row1 = altY + rowH / 2;
  EXPECT_EQ(WaitPixel(band, row0, kCur), kCur) << "the current row in the table's clrCur";
  // A click into the second row's first cell makes it current: framed, its row in clrCur.
  Click(c, firstCell + 10, row1);
  EXPECT_EQ(WaitPixel(firstCell + 4, altY + rowH - 1, kDark), kDark) << "the clicked cell's frame";
  EXPECT_EQ(WaitPixel(band, row1, kCur), kCur);
  EXPECT_EQ(WaitPixel(band, row0, kWhite), kWhite);
  // Back to the first row by a click, then Down by the keyboard.
  Click(c, firstCell + 10, row0);
  EXPECT_EQ(WaitPixel(band, row0, kCur), kCur) << "the first row clicked";
  EXPECT_EQ(WaitPixel(band, row1, kAltClr), kAltClr) << "the second row in its own colour again";
  c.Keys(w, "Down");
  EXPECT_EQ(WaitPixel(band, row1, kCur), kCur) << "Down made the second row current";
  EXPECT_EQ(WaitPixel(band, row0, kWhite), kWhite) << "and the first row has its colour back";
  Shot(g, "table-down");

  // The second table below: where its second data row will be, the filler row's shade
  // until F2 imports three rows. The first table has the input and runs F2 itself.
  // Below the first table (right of the narrower second one) the page is white.
  const int tableEnd = Find(boxLeft + 300, altY, 0, 1, 300, 0xFFFFFF);
  ASSERT_GT(tableEnd, altY);
  const int impHead = Find(boxLeft + 30, tableEnd, 0, 1, 200, kGrey);
  ASSERT_GT(impHead, tableEnd) << "the second table's header";
  const int ix = boxLeft + 100, iy = impHead + 1 + rowH + rowH / 2;
  EXPECT_EQ(WaitPixel(ix, iy, kShade), kShade) << "the filler row";
  c.Keys(w, "F2");
  EXPECT_EQ(WaitPixel(ix, iy, kImpAlt), kImpAlt) << "the imported rows, the second in alternClr";
  Shot(g, "table-f2");

  // The read-only third table, beside the second and level with it, gets Alpha, Beta and
  // bed from F3; clicked, it finds Beta as "b" and "e" are typed.
  // Its band is read in its filler column: the filler's shade unless the row is current.
  const int roLeft = Find(boxLeft + 205, impHead, 1, 0, 400, kGrey);
  ASSERT_GT(roLeft, boxLeft + 205) << "the third table's header, right of the second";
  const int roBand = roLeft + 120, ro0 = impHead + 1 + rowH / 2, ro1 = ro0 + rowH;
  c.Keys(w, "F3");
  Click(c, roLeft + 30, ro0);
  EXPECT_EQ(WaitPixel(roBand, ro0, kRoCur), kRoCur) << "Alpha clicked";
  c.Keys(w, "b e");
  EXPECT_EQ(WaitPixel(roBand, ro1, kRoCur), kRoCur) << "the search found Beta";
  EXPECT_EQ(WaitPixel(roBand, ro0, kShade), kShade);
  Shot(g, "table-search");
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

}  // namespace
