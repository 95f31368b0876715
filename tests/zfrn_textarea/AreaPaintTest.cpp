// Painting the text area: lines, selection runs and their colours, the fills around the
// text, the caret it shows, and real drawing on an image surface.
#include <cairo.h>

#include "support/VtableSlot.h"
#include "tests/zfrn_textarea/AreaFixture.h"
#include "zapi/draw/DeCon2.h"

namespace {

// Keeps the raw drawing calls, where the fixture's Paint() joins the runs of a line. The tests
// here compare single runs, colours and fills, so they need them unjoined.
class AreaPaint : public AreaTest {
protected:
  // Collects calls across paints. Tests that compare the full list paint once, so that indexes and
  // counts refer to a single pass.
  RecordingDevCon dc;
  // The clip's last two arguments are inclusive coordinates, hence w - 1 and h - 1. The two
  // colours differ from the selection colours, so a run painted in the wrong pair shows up.
  void PaintIn(int w, int h) {
    color2 fg(10, 20, 30), bg(200, 210, 220);
    ed->PaintArea(0, 0, w, h, &fg, &bg, &dc, 0, 0, w - 1, h - 1);
  }
  // The last caret the window made: x, y, width, height.
  std::vector<int> Caret() {
    // Size and position come from two different window calls, so the latest of each is combined.
    // If either was never made, the empty result fails the comparison instead of calling back() on
    // an empty list.
    const auto made = wnd.zwnd.Of(RecordingZwnd::kNvoCaret);
    const auto moved = wnd.zwnd.Of(RecordingZwnd::kMoveCaret);
    if (made.empty() || moved.empty()) return {};
    return {moved.back().a, moved.back().b, made.back().a, made.back().b};
  }
};

// At(2) and three Shift+Rights select "llo", which cuts the first line into three runs. They start
// at x = 2, 2 + 2 * 8 = 18 and 2 + 5 * 8 = 42; the second line is at y = 1 + 16 = 17.
TEST_F(AreaPaint, SelectionRunsInSelectionColoursAndTheRestInTheAreaColours) {
  Start(u"hello world\rnext");
  At(2);
  Keys(kRight, 3, 1);
  PaintIn(400, 300);
  struct Run {
    std::u16string text;
    int x, y;
    std::u16string fg, bg;
  } want[] = {
      {u"he", 2, 1, u"10,20,30", u"200,210,220"},
      {u"llo", 2 + 2 * kCw, 1, u"255,255,255", u"10,36,106"},
      {u" world", 2 + 5 * kCw, 1, u"10,20,30", u"200,210,220"},
      {u"next", 2, 1 + kLh, u"10,20,30", u"200,210,220"},
  };
  // Must stop the test on a mismatch, since the loop indexes want by the number of texts drawn.
  ASSERT_EQ(dc.texts.size(), std::size(want));
  for (size_t i = 0; i < dc.texts.size(); ++i) {
    SCOPED_TRACE(ToUtf8(want[i].text));
    EXPECT_EQ(dc.texts[i].text, want[i].text);
    EXPECT_EQ(dc.texts[i].x, want[i].x);
    EXPECT_EQ(dc.texts[i].y, want[i].y);
    EXPECT_EQ(dc.texts[i].fg, want[i].fg);
    EXPECT_EQ(dc.texts[i].bg, want[i].bg);
    EXPECT_TRUE(dc.texts[i].opaque);
  }
}

// Together with the two text boxes the five fills cover the 100 by 80 area: "ab" ends at x = 18,
// leaving 82 pixels, and two lines end at y = 33, leaving 47. The comparison also fixes the order
// of the fills.
TEST_F(AreaPaint, FillsBesideAboveAndBelowTheText) {
  ed->SetTxt(u"ab\rc");
  Place(100, 80);
  PaintIn(100, 80);
  std::vector<std::vector<int>> fills;
  for (const auto& f : dc.fills) {
    EXPECT_EQ(f.brush, u"200,210,220");
    fills.push_back({f.x, f.y, f.w, f.h});
  }
  const std::vector<std::vector<int>> want = {
      {2 + 2 * kCw, 1, 100 - 2 - 2 * kCw, kLh},  // after "ab" to the right edge
      {2 + kCw, 1 + kLh, 100 - 2 - kCw, kLh},    // after "c"
      {0, 0, 2, 2 * kLh + 1},                    // the strip left of the text
      {0, 0, 100, 1},                            // the row above it
      {0, 1 + 2 * kLh, 100, 80 - 1 - 2 * kLh},   // below the last line
  };
  EXPECT_EQ(fills, want);
}

TEST_F(AreaPaint, LinesBelowTheClipAreNotDrawn) {
  std::u16string text;
  for (int i = 0; i < 50; ++i) text += u"line\r";
  ed->SetTxt(text.c_str());
  Place(200, 60);
  color2 fg(0, 0, 0), bg(255, 255, 255);
  // The clip takes rows 20 to 39. Lines start at y = 1, 17, 33 and 49, so the first ends above it,
  // the second and third touch it, and the fourth starts below it.
  ed->PaintArea(0, 0, 200, 60, &fg, &bg, &dc, 0, 20, 199, 39);
  ASSERT_FALSE(dc.texts.empty());
  for (const auto& t : dc.texts) {
    EXPECT_GT(t.y + kLh, 20);
    EXPECT_LE(t.y, 39);
  }
}

TEST_F(AreaPaint, TheCaretStandsAfterItsCharacterAndWidensInOverwrite) {
  Start(u"abc\rdefg");
  At(5);
  Key(kRight);
  // The caret's y is 16 while the text of the same line is drawn at 17: the one-pixel row above
  // the text is not added for the caret.
  EXPECT_EQ(Caret(), (std::vector<int>{2 + 2 * kCw, kLh, 2, kLh}));
  Key(kIns);
  EXPECT_EQ(Caret(), (std::vector<int>{2 + 2 * kCw, kLh, kCw + 1, kLh})) << "one character wide";
  Key(kEnd, kKeyDown, 0, 1);
  EXPECT_EQ(Caret(), (std::vector<int>{2 + 4 * kCw, kLh, 5, kLh})) << "at the end: 5";
  // The expected counts pair one caret removal with each caret made, plus one more for the end of
  // the edit.
  ed->EndEdt();
  EXPECT_EQ(wnd.zwnd.Of(RecordingZwnd::kDelCaret).size(),
            wnd.zwnd.Of(RecordingZwnd::kNvoCaret).size() + 1) << "ending the edit hides it";
}

// ---- On an image surface, with the real drawing context ------------------------------------

class FontHost : public TestGrp {
public:
  using TestGrp::TestGrp;
  // Selects a real font into the context, so that wrapping works with true glyph widths instead of
  // the fixed 8 pixels. A null context gives 0.
  int MeasureTxt(DevCon* dc) override {
    return dc ? dc->SelFnt(dc->GetFnt(u"Liberation Sans", 16, 0, 400, 0, 0)) : 0;
  }
};

class DisplayWin : public ElmTestWin {
public:
  // Supplies a real drawing context whatever window handle is asked for.
  DevCon* NvoDevCon(HWND) override { return DeCon2::NvoDisplay(1280, 1024, nullptr); }
};

TEST_F(AreaPaint, DrawsOnAnImageSurfaceWithinItsWidth) {
  DisplayWin display;
  Frn().win = &display;
  FontHost fontHost(nullptr, &wnd, nullptr, 10, 20);
  fontHost.W = fontHost.H = 2000;
  // Declared after the host and the window, so it is destroyed before them.
  ATxt a(fontHost.Evnts, &wnd, &fontHost);
  TxtEdt* e = a.GetTxtEdt();
  const int w = 120, h = 200;
  e->SetTxt(u"The quick brown fox jumps over the lazy dog again and again");
  e->Place(0, 0, 0, 0, w, h, 0, 0, 0, 0, 0, nullptr);
  e->SetCaretState(1);
  TestKeyEvnt home(kHome, kKeyDown, 0, 1), sel(kRight, kKeyDown, 1);
  e->HandleKey(&home, 0, nullptr);
  for (int i = 0; i < 3; ++i) e->HandleKey(&sel, 0, nullptr);  // "The"

  const int sw = 200;  // wider than the area: nothing may be drawn beyond its right edge
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, h);
  {
    // The inner block ends the drawing context's life before the pixels are read.
    DeCon2 dc(s);
    // Pure green differs from the text, background and selection colours, so a stray pixel right
    // of the area is recognised as anything other than 0x00FF00.
    color2 fg(0, 0, 0), bg(255, 255, 255), paper(0, 255, 0);
    dc.SelBrush(dc.GetBrush(&paper));
    dc.FillRect(0, 0, sw, h, 0, 0, sw - 1, h - 1);
    e->PaintArea(0, 0, w, h, &fg, &bg, &dc, 0, 0, w - 1, h - 1);
  }
  // Cairo requires a flush before the surface's memory is read directly.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  auto at = [&](int x, int y) {
    // The stride is in bytes and may exceed sw * 4, so rows are addressed through it. RGB24 uses
    // 32 bits a pixel with the top byte undefined, which the mask removes.
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
  };
  int selBg = 0, dark = 0, outside = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < sw; ++x) {
      const uint32_t p = at(x, y);
      if (x >= w) {
        outside += p != 0x00FF00;
        continue;
      }
      // The selection background 10,36,106 in hexadecimal.
      if (p == 0x0A246A) ++selBg;
      if (((p >> 16) & 255) < 128 && ((p >> 8) & 255) < 128 && (p & 255) < 128) ++dark;
    }
  }
  cairo_surface_destroy(s);
  EXPECT_GT(selBg, 50) << "the selection background";
  EXPECT_GT(dark, 100) << "the text";
  EXPECT_EQ(outside, 0) << "nothing right of the area";
  int x, y, cw, ch;
  e->GetRect(&x, &y, &cw, &ch);
  EXPECT_LE(cw, w - 3) << "every line fits the wrap width";
  EXPECT_GE(ch, 4 * 16) << "the sentence takes several lines";
}

TEST(VirtTxtSlots, EditorSlotsFollowTheElementInterface) {
  // Slot k of an interface with a virtual destructor sits at vtable entry k + 1.
  EXPECT_EQ(VtableEntry(&BaseScr::GetRowsHeight), 122 + 1);
  // The numbers continue directly from the last scrolling slot, 122. A virtual method added or
  // moved ahead of these shifts them all and breaks the match.
  EXPECT_EQ(VtableEntry(&VirtTxt::SetTxt), 123 + 1);
  EXPECT_EQ(VtableEntry(&VirtTxt::CopySel), 124 + 1);
  EXPECT_EQ(VtableEntry(&VirtTxt::PasteClip), 125 + 1);
}

}  // namespace
