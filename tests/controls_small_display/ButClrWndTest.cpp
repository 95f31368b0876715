// A flat button with the focus and the colour picker paint in a real window.
#include <gtest/gtest.h>

#include <string>

#include "controls/small/clr/Hls.h"
#include "tests/controls_small_display/SmallWnd.h"
#include "zfrn/elements/Base.h"

namespace {

class ButClrWndTest : public SmallWndTest {};

TEST_F(ButClrWndTest, AFlatFocusedButtonShowsItsDottedRectangle) {
  PagZ* pag = Show(
      u"<pag dim=\"0,0,10,20\"><grp dim=\"45,12,10,20\" bclr=\"200,200,200\">"
      u"<but id=\"b\" text=\"Save\" dim=\"12,1\" no3D=\"Y\" bclr=\"240,240,240\" clrBrdr=\"120,120,120\"/>"
      u"</grp></pag>");
  ASSERT_NE(pag, nullptr);
  Base* b = Base::FindElmById(pag, u"b");
  ASSERT_NE(b, nullptr) << "ZObut.so made the button";
  b->SetFocus(1, 0, 0);
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(wnd_->GetZwnd())));
  // Painting happens as the window's events are handled, so the test has to run them until a paint
  // is counted before it reads pixels.
  ASSERT_TRUE(RunUntil([&] { return wnd_->paints > 0; })) << "the page painted";
  int x, y, w, h;
  BoxOf(u"b", &x, &y, &w, &h);
  ASSERT_GT(w, 20);
  // The face fills the element here; the rectangle runs 2 pixels inside it, every other
  // pixel 50,50,50.
  const int top = y + 2;
  // The dots may begin on either of two neighbouring pixels, so one dark pixel of the pair is
  // enough to know that the rectangle is there.
  ASSERT_TRUE(RunUntil([&] { return PixelAt(x + 2, top) == 0x323232u || PixelAt(x + 3, top) == 0x323232u; }))
      << std::hex << PixelAt(x + 2, top) << " " << PixelAt(x + 3, top);
  int dark = 0;
  // The edge is w - 4 pixels long and half of them should be dark, give or take one: a width of
  // 100 allows 47 to 49.
  for (int i = 2; i < w - 2; ++i) dark += PixelAt(x + i, top) == 0x323232u;
  EXPECT_GE(dark, (w - 4) / 2 - 1);
  EXPECT_LE(dark, (w - 4) / 2 + 1);
  EXPECT_NE(PixelAt(x + 2, top), PixelAt(x + 3, top)) << "dotted";
}

TEST_F(ButClrWndTest, ThePickersSquareShowsTheHlsColours) {
  PagZ* pag = Show(u"<pag dim=\"0,0,10,20\"><grp dim=\"45,12,10,20\" bclr=\"200,200,200\"><clr id=\"p\"/></grp></pag>");
  ASSERT_NE(pag, nullptr);
  ASSERT_NE(Base::FindElmById(pag, u"p"), nullptr) << "ZOclr.so made the picker";
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(wnd_->GetZwnd())));
  ASSERT_TRUE(RunUntil([&] { return wnd_->paints > 0; })) << "the page painted";
  int x, y, w, h;
  BoxOf(u"p", &x, &y, &w, &h);
  // A 1-pixel face: the square starts one pixel in.
  const int ox = x + 1, oy = y + h - 182;
  // A counted paint need not include the picker yet, so the test waits for its first corner before
  // it samples the rest.
  ASSERT_TRUE(RunUntil([&] { return PixelAt(ox, oy) == 0xFF0000u; }))
      << "the top-left is red: " << std::hex << PixelAt(ox, oy);
  for (int i = 0; i < 180; i += 30)
    for (int j = 0; j <= 180; j += 30) {
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      int r, g, b;
      // Hue grows to the right and saturation falls from 180 at the top to 0 at the bottom, with
      // lightness fixed at 90. The corner 0,0 is thus hue 0 at full saturation, the red waited for
      // above.
      clr::HlsToRgb(i, 90, 180 - j, &r, &g, &b);
      EXPECT_EQ(PixelAt(ox + i, oy + j), static_cast<guint32>((r << 16) | (g << 8) | b));
    }
}

}  // namespace
