// Painting the combo box: its face with the current item and the drop button's triangle,
// drawn through a real drawing context into an image surface, and its disabled and selected
// looks.
#include "EdtFixture.h"
#include "zapi_draw/Canvas.h"

namespace {

class CmbPaintTest : public CmbTest {
protected:
  // A one-row box at (10, 5), 100 x 24, laid out with the context.
  void Box(int editMode, const Atts& atts, DevCon& dc) {
    Atts all = {{u"brdr", u"1,0"}, {u"clr", u"10,20,30"}, {u"bclr", u"200,220,240"}};
    for (const auto& a : atts) all.push_back(a);
    Make(editMode, {u"one", u"two"}, all);
    host.paintDim.x = 10, host.paintDim.y = 5, host.paintDim.w = 100, host.paintDim.h = 24;
    cmb->CalcLayout(&l, &t, &r, &b, nullptr, nullptr, nullptr, &dc);
    cmb->SetVal(u"none");  // no item: no text on the face
    Text(u"");
  }
  // The drop button's pixels that are not its background, left edge excluded.
  int Triangle(Canvas& c) {
    const int left = 10 + 100 - l - 14;
    int n = 0;
    for (int y = 5; y < 29; ++y)
      for (int x = left + 1; x < left + 14; ++x) n += c.At(x, y) == Rgb3(50, 50, 50);
    return n;
  }
  int l = 0, t = 0, r = 0, b = 0;
};

TEST_F(CmbPaintTest, TheFaceShowsItsColoursAndTheButtonItsTriangle) {
  const struct {
    const char* note;
    int editMode, available, selected;
    int face;
  } rows[] = {
      {"combo", 0, 1, 0, Rgb3(200, 220, 240)},
      {"combo disabled: darker by 15", 0, 0, 0, Rgb3(185, 205, 225)},
      {"combo selected in the page editor: darker by 128", 0, 1, 1, Rgb3(72, 92, 112)},
      {"edit box", 1, 1, 0, Rgb3(200, 220, 240)},
      {"edit box disabled", 1, 0, 0, Rgb3(185, 205, 225)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.note);
    Canvas c(160, 40);
    Box(row.editMode, {}, c.dc());
    host.available = row.available;
    host.selAnchor = row.selected ? 0 : -1;
    host.caretPos = row.selected ? 2 : 0;
    host.focused = 0;
    cmb->Paint(0, 0, &c.dc(), 0, 0, 159, 39);
    EXPECT_EQ(c.At(40, 17), row.face) << std::hex << c.At(40, 17);
    EXPECT_EQ(Triangle(c), 7 + 5 + 3 + 1) << "four lines of 7, 5, 3 and 1 pixels";
    EXPECT_EQ(c.At(10 + 100 - l - 14, 17), Rgb3(50, 50, 50)) << "the button's left edge";
    EXPECT_EQ(c.At(5, 17), kWhite) << "nothing outside the box";
  }
}

TEST_F(CmbPaintTest, TheComboFaceShowsTheCurrentItemsText) {
  Canvas empty(160, 40), shown(160, 40);
  Box(0, {}, empty.dc());
  cmb->Paint(0, 0, &empty.dc(), 0, 0, 159, 39);
  Box(0, {}, shown.dc());
  cmb->SetCurPos(u"1", nullptr, 0, nullptr);
  cmb->Paint(0, 0, &shown.dc(), 0, 0, 159, 39);
  int inked = 0;
  for (int y = 5; y < 29; ++y)
    for (int x = 12; x < 60; ++x) inked += shown.At(x, y) != empty.At(x, y);
  EXPECT_GT(inked, 10) << "the text of item two";
}

}  // namespace
