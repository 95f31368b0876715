// Painting the text-entry box: its looks drawn through a real drawing context into an image
// surface, and what the typed painters and the direct text hand the context.
#include <algorithm>

#include "EdtFixture.h"
#include "shared/ztext.h"
#include "support/RecordingDevCon.h"
#include "zapi_draw/Canvas.h"

namespace {

// Draws one field at a fixed place, either into an image whose pixels are read back or into a
// recording context that keeps the arguments of the drawing calls.
class PaintTest : public InpTest {
protected:
  // A one-row field in the box (10, 5, 100 x 24), laid out with the context.
  void Field(const Atts& atts, DevCon& dc) {
    Atts all = {{u"dim", u"10,1"}, {u"brdr", u"1,0"}, {u"clr", u"10,20,30"},
                {u"bclr", u"200,220,240"}};
    // The row's attributes go in after the defaults, and the later entry has to win: the row
    // without a border gives "0,0" after the "1,0" above.
    for (const auto& a : atts) all.push_back(a);
    Make(all);
    // The box must be set before CalcLayout and after Make, so that the layout is computed for the
    // control just made.
    host.paintDim.x = 10, host.paintDim.y = 5, host.paintDim.w = 100, host.paintDim.h = 24;
    inp->CalcLayout(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &dc);
  }
  void Paint(DevCon& dc) { inp->Paint(0, 0, &dc, 0, 0, 159, 39); }
};

// The pixels of the field's box.
std::vector<int> Pixels(Canvas& c) {
  // Collects 24 rows of 100 pixels in reading order, so two pictures can be compared as plain
  // vectors.
  std::vector<int> v;
  for (int y = 5; y < 29; ++y)
    for (int x = 10; x < 110; ++x) v.push_back(c.At(x, y));
  return v;
}

// The shades are plain subtractions from each part of the background: 200,220,240 less 15 gives
// 185,205,225, and less 128 gives 72,92,112. A disabled field without a border keeps its colour,
// and "disClr" takes the place of the darker shade.
TEST_F(PaintTest, TheBoxShowsItsNormalDisabledSelectedAndHighlightedLooks) {
  const struct {
    const char* note;
    Atts atts;
    int available, modifiable, selected, highlighted;
    int want;  // the face inside the border
  } rows[] = {
      {"normal", {}, 1, 1, 0, 0, Rgb3(200, 220, 240)},
      {"disabled: darker by 15", {}, 0, 1, 0, 0, Rgb3(185, 205, 225)},
      {"not modifiable: darker by 15", {}, 1, 0, 0, 0, Rgb3(185, 205, 225)},
      {"disabled without a border", {{u"brdr", u"0,0"}}, 0, 1, 0, 0, Rgb3(200, 220, 240)},
      {"disabled with disClr", {{u"disClr", u"9,9,9"}}, 0, 1, 0, 0, Rgb3(9, 9, 9)},
      {"selected in the page editor: darker by 128", {}, 1, 1, 1, 0, Rgb3(72, 92, 112)},
      {"highlighted: the colours swapped", {}, 1, 1, 0, 1, Rgb3(10, 20, 30)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Canvas c(160, 40);
    Field(r.atts, c.dc());
    host.available = r.available;
    host.modifiable = r.modifiable;
    // An anchor of -1 means no selection. The selected look needs a range, here from 0 to 2.
    host.selAnchor = r.selected ? 0 : -1;
    host.caretPos = r.selected ? 2 : 0;
    host.focused = r.highlighted;
    if (r.highlighted) inp->SetFocusState(1, 0, 0);
    // With no text, the point (90, 17) is sure to show the face and not a letter.
    Text(u"");
    Paint(c.dc());
    EXPECT_EQ(c.At(90, 17), r.want) << std::hex << c.At(90, 17);
    EXPECT_EQ(c.At(5, 17), kWhite) << "nothing outside the box";
  }
}

TEST_F(PaintTest, APasswordShowsOneStarPerCharacter) {
  auto shot = [&](const Atts& atts, const std::u16string& text) {
    Canvas c(160, 40);
    Field(atts, c.dc());
    Text(text);
    Paint(c.dc());
    return Pixels(c);
  };
  // The reference picture comes from an untyped field that really contains three stars, so no
  // pixel values of the font need to be written into the test.
  const std::vector<int> stars = shot({}, u"***");
  EXPECT_NE(stars, shot({}, u"")) << "stars are drawn";
  EXPECT_EQ(shot({{u"type", u"password"}}, u"abc"), stars);
  EXPECT_NE(shot({}, u"abc"), stars) << "the plain text shows itself";
  // Also while it is edited, the field draws the stars itself.
  Canvas c(160, 40);
  Field({{u"type", u"password"}}, c.dc());
  Text(u"abc", 1);
  Paint(c.dc());
  EXPECT_EQ(Pixels(c), stars);
  // The editor must not be asked to paint at all, because it holds the real text "abc".
  EXPECT_EQ(ed.Count(u"PaintElm"), 0);
}

TEST_F(PaintTest, TypedFieldsShowTheirFormattedText) {
  const struct {
    const char* note;
    Atts atts;
    std::u16string text, shown;
    int align, padL, padR, widthLess;
  } rows[] = {
      {"a number with nd 2", {{u"type", u"number"}, {u"nd", u"2"}}, u"1234.5", u"1,234.50", 1, 0, 1, 1},
      {"zero without WhiteZero", {{u"type", u"number"}, {u"nd", u"2"}}, u"", u"0.00", 1, 0, 1, 1},
      {"zero with WhiteZero", {{u"type", u"number"}, {u"nd", u"2"}, {u"WhiteZero", u"1"}}, u"",
       u"", 1, 0, 1, 1},
      {"a decimal comma", {{u"type", u"number"}, {u"nd", u"1"}, {u"fmt", u"1.000,00"}}, u"1234,5",
       u"1.234,5", 1, 0, 1, 1},
      {"a time", {{u"type", u"time"}, {u"fmt", u"HH:MM"}}, u"9:5", u"09:05", 0, 2, 0, 1},
      {"a date", {{u"type", u"date"}, {u"fmt", u"DD/MM/CCYY"}}, u"5/3/2024", u"05/03/2024", 0, 2, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    RecordingDevCon dc;
    Field(r.atts, dc);
    // The editor's rectangle gives the painted box its size. Of the 80 pixels, numbers and times
    // use 79 and dates the full 80.
    ed.rect[2] = 80;
    ed.rect[3] = 16;
    Text(r.text);
    // Drops the boxes that the layout recorded, so the single box expected below comes from
    // painting.
    dc.boxes.clear();
    Paint(dc);
    ASSERT_EQ(dc.boxes.size(), 1u);
    const RecordingDevCon::TxtBox& b = dc.boxes[0];
    EXPECT_EQ(b.text, r.shown);
    EXPECT_EQ(b.align, r.align);
    EXPECT_EQ(b.padL, r.padL);
    EXPECT_EQ(b.padR, r.padR);
    EXPECT_EQ(b.w, 80 - r.widthLess);
    EXPECT_EQ(b.h, 16);
    EXPECT_EQ(b.bg, u"200,220,240");
  }
}

// "just" is looked at first: R gives 1 even beside an "align" of C, which alone gives 2. With
// neither attribute the context receives 999.
TEST_F(PaintTest, TheDirectTextAlignsByJustThenAlign) {
  const struct {
    Atts atts;
    int align;
  } rows[] = {{{}, 999}, {{{u"just", u"R"}}, 1}, {{{u"align", u"C"}}, 2},
              {{{u"just", u"R"}, {u"align", u"C"}}, 1}, {{{u"align", u"V"}}, 3}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.align);
    RecordingDevCon dc;
    Field(r.atts, dc);
    Text(u"ab");
    Paint(dc);
    ASSERT_EQ(dc.boxes.size(), 1u);
    EXPECT_EQ(dc.boxes[0].text, u"ab");
    EXPECT_EQ(dc.boxes[0].align, r.align);
  }
}

TEST_F(PaintTest, ACellTallerThanTheBoxSplitsItsRoomAboveAndBelow) {
  RecordingDevCon dc;
  Field({}, dc);
  // The height is read after the layout instead of being written as a number, so the test holds
  // for whatever line height the context reports.
  const int box = inp->GetTxtHeight();
  host.paintDim.h = box + 10;
  host.paintDim.extra = 4;
  host.rowBelowBase = 7;  // three below the box, seven above
  Paint(dc);
  ASSERT_EQ(dc.ctls.size(), 2u) << "measured, then drawn";
  // The ten spare pixels are split into seven above and three below, so the face starts at 5 + 7
  // and keeps its own height. The strips cover the rest: seven pixels from y 5, and three from 5 +
  // box + 7.
  EXPECT_EQ(dc.ctls[1].y, 5 + 7);
  EXPECT_EQ(dc.ctls[1].h, box);
  const std::vector<std::u16string> strips = {u"PaintBkgnd|10|5|100|7|0",
                                              u"PaintBkgnd|10|" + FromUtf8(std::to_string(5 + box + 7)) + u"|100|3|0"};
  std::vector<std::u16string> got;
  for (const auto& c : host.calls)
    if (c.rfind(u"PaintBkgnd", 0) == 0) got.push_back(c);
  EXPECT_EQ(got, strips);
}

}  // namespace
