// Painting the list box: the inverted cursor row and the active row's dotted frame drawn
// through a real drawing context into an image surface, one empty row after the items,
// and the web output's rows.
#include "ListFixture.h"

#include "xml/EXml.h"
#include "zapi_draw/Canvas.h"

namespace {

// Keeps the margins that CalcLayout reports. The tests find their pixels from them: the control's
// box starts at 10,20, so row 0 begins at 10 + l, 20 + t.
class ListPaintTest : public ListTest {
protected:
  // Three items in "10,40,100" on "240,240,200", item 1 under the cursor, item 0 active.
  void Three(DevCon& with) {
    Make({u"one", u"two", u"three"},
         {{u"brdr", u"1,0"}, {u"clr", u"10,40,100"}, {u"bclr", u"240,240,200"}});
    // The layout is measured with the context that is painted on later, so margins and row height
    // fit what Paint draws.
    list->CalcLayout(&l, &t, &r, &b, nullptr, nullptr, nullptr, &with);
    // Makes item 0 both cursor and active; Down then moves only the cursor to 1, so the two marks
    // fall on different rows.
    list->SetCurPos(u"0", nullptr, 0, nullptr);
    Key(kVkDown, kKeyDown);
  }
  int l = 0, t = 0, r = 0, b = 0;
};

TEST_F(ListPaintTest, TheCursorRowIsInvertedAndTheActiveRowFramedInDots) {
  Canvas c(160, 140);
  Three(c.dc());
  const int lineH = list->GetRowsHeight(0, 1);
  ASSERT_GT(lineH, 4);
  // Room for five rows inside the margins: three items and two rows below them, whose background
  // is checked too.
  host.paintDim.h = 5 * lineH + t + b;
  list->Paint(0, 0, &c.dc(), 0, 0, 159, 139);
  const int x0 = 10 + l, top0 = 20 + t;
  const int light = Rgb3(245, 219, 149);
  // The dots alternate from each edge's start: offsets 0, 2 and 4 are light, 1, 3 and 5 black.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.At(x0 + i, top0), i % 2 ? kBlack : light) << "the top edge";
    // The left edge, drawn after it, owns the bottom-left corner.
    if (i > 0) {
      EXPECT_EQ(c.At(x0 + i, top0 + lineH - 1), i % 2 ? kBlack : light) << "the bottom edge";
    }
    EXPECT_EQ(c.At(x0, top0 + i), i % 2 ? kBlack : light) << "the left edge";
  }
  // The last column inside the right margin of a box 100 wide. One pixel further left is already
  // plain background, which shows that the frame is one pixel thick.
  const int right = 10 + 100 - r - 1;
  EXPECT_EQ(c.At(right, top0 + 1), kBlack) << "the right edge";
  EXPECT_EQ(c.At(right - 1, top0 + 1), Rgb3(240, 240, 200)) << "inside the frame";
  EXPECT_EQ(c.At(right - 2, top0 + lineH + 2), Rgb3(10, 40, 100))
      << "the cursor row's background is the text colour";
  EXPECT_EQ(c.At(right - 2, top0 + 2 * lineH + 2), Rgb3(240, 240, 200));
  EXPECT_EQ(c.At(right - 2, top0 + 4 * lineH + 2), Rgb3(240, 240, 200)) << "the rest is filled";
  // The inversion depends on the focus, so the same pixel must return to the background colour
  // when the list is painted again without it.
  list->SetFocusState(0, 0, 0);
  list->Paint(0, 0, &c.dc(), 0, 0, 159, 139);
  EXPECT_EQ(c.At(right - 2, top0 + lineH + 2), Rgb3(240, 240, 200)) << "not inverted unfocused";
}

TEST_F(ListPaintTest, DisabledAndSelectedLooksShadeTheBackground) {
  const struct {
    // The face is the background with the same amount taken off each channel: 240 - 15 = 225 and
    // 200 - 15 = 185, or 240 - 128 = 112 and 200 - 128 = 72.
    int available, selected, face;
    const char* note;
  } rows[] = {
      {1, 0, Rgb3(240, 240, 200), "normal"},
      {0, 0, Rgb3(225, 225, 185), "disabled: darker by 15"},
      {1, 1, Rgb3(112, 112, 72), "selected in the page editor: darker by 128"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.note);
    Canvas c(160, 140);
    Three(c.dc());
    host.paintDim.h = 5 * list->GetRowsHeight(0, 1) + t + b;
    host.available = row.available;
    host.selAnchor = row.selected ? 0 : -1;
    host.caretPos = row.selected ? 2 : 0;
    list->Paint(0, 0, &c.dc(), 0, 0, 159, 139);
    // Row 2 is neither the cursor's nor the active row, and the point lies near the right edge,
    // beyond the short text, so it shows the bare background.
    EXPECT_EQ(c.At(10 + 100 - r - 3, 20 + t + 2 * list->GetRowsHeight(0, 1) + 3), row.face);
  }
}

TEST_F(ListPaintTest, ThreeItemsPaintFourRowsAndWriteFourHtmlRows) {
  Three(dc);
  host.paintDim.h = 8 * RecordingDevCon::kLineHeight;
  // Making and measuring the list may already have drawn on this context; clearing it leaves only
  // what Paint records.
  dc.fills.clear();
  dc.texts.clear();
  list->Paint(0, 0, &dc, 0, 0, 500, 500);
  int rows = 0;
  // Counts only fills exactly one row high. There is room for eight rows, so the limit of four
  // comes from the items, not from the height.
  for (const auto& f : dc.fills) rows += f.h == RecordingDevCon::kLineHeight;
  EXPECT_EQ(rows, 4) << "one empty row after the items";
  EXPECT_EQ(dc.texts.size(), 3u);
  EXPECT_EQ(host.Count(u"PaintScrollBars"), 1);
  XmlPtr html(LinkedXml().NvoElm());
  EXPECT_EQ(list->WriteHtml(0, 0, html.get()), 1);
  EXml* tbl = html->GetChild(u"tbl", 0, 0, 0);
  ASSERT_NE(tbl, nullptr);
  EXPECT_EQ(U(tbl->GetVal()), u"list") << "the element's id";
  ASSERT_EQ(tbl->GetChildCount(nullptr), 4u);
  EXPECT_EQ(U(tbl->GetChildAt(2)->GetChild(u"c", 0, 0, 0)->GetVal()), u"three");
  // The extra row has a cell element too, with an empty value.
  EXPECT_EQ(U(tbl->GetChildAt(3)->GetChild(u"c", 0, 0, 0)->GetVal()), u"");
}

}  // namespace
