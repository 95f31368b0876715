// The bitmap operations that need windows: capturing a window or the screen, putting a
// bitmap on the clipboard, and bitmaps as menu items.
#include <cstring>

#include "WinTest.h"
#include "draw/DevCon.h"
#include "win/Menu.h"
#include "zapi/draw/BmpApi.h"
#include "zapi/win/Menu2.h"

namespace {

using S = RecordingVntZ;

// Reads one pixel as 0xRRGGBB from an image surface with four bytes per pixel. The flush finishes
// pending drawing before the memory is read directly. Rows are found by the stride, since it may
// be wider than four times the width, and the mask drops the top byte so that alpha or unused bits
// don't spoil a comparison.
guint32 PixelOf(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  uint32_t px;
  std::memcpy(&px, row + 4 * x, 4);
  return px & 0xFFFFFF;
}

class BmpCaptureTest : public WinTest {
protected:
  // A shown window whose client area is green with a magenta square at (10, 10).
  Zwnd2* Painted() {
    auto* sink = NewSink();
    sink->onPaint = [](DevCon* dc, int l, int t, int r, int b) {
      dc->SelBrush(dc->GetBrushRgb(0, 255, 0));
      dc->FillRect(l, t, r - l, b - t, l, t, r, b);
      dc->SelBrush(dc->GetBrushRgb(255, 0, 255));
      // The square covers 10 to 29 both ways; l, t, r and b are passed on as the limits of the
      // part being painted.
      dc->FillRect(10, 10, 20, 20, l, t, r, b);
    };
    auto* w = static_cast<Zwnd2*>(mgr_->NvoVntPopup(u"shot", 50, 60, 120, 90, sink, nullptr));
    EXPECT_TRUE(ShowAndFocus(w));
    EXPECT_TRUE(RunUntil([&] { return sink->Count(S::kOnPaint) > 0; }));
    // The count rises once the handler has been called, which can be before its drawing reaches
    // the screen, so the loop runs a little longer.
    RunFor(50);
    return w;
  }
};

TEST_F(BmpCaptureTest, CaptureOfAWindowHoldsWhatTheScreenShows) {
  Zwnd2* w = Painted();
  BmpApi b;
  b.CaptureVnt(w->GetHnd(), 0);
  ASSERT_NE(b.Bitmap(), nullptr);
  cairo_surface_t* s = b.Bitmap()->surface;
  EXPECT_EQ(cairo_image_surface_get_width(s), 120);
  EXPECT_EQ(cairo_image_surface_get_height(s), 90);
  EXPECT_EQ(PixelOf(s, 15, 15), 0xFF00FFu);
  EXPECT_EQ(PixelOf(s, 60, 60), 0x00FF00u);
  EXPECT_EQ(b.Width(), 0) << "a capture leaves the recorded size";

  Zwnd* child = w->NvoChild(30, 20, 40, 30, NewSink());
  b.CaptureVnt(child->GetHnd(), 1);
  ASSERT_NE(b.Bitmap(), nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(b.Bitmap()->surface), 40) << "the child's own rectangle";

  // The same object still held the child's picture, so this also shows that a capture without a
  // window drops the old bitmap.
  b.CaptureVnt(nullptr, 0);
  EXPECT_EQ(b.Bitmap(), nullptr) << "no window: no bitmap";
}

TEST_F(BmpCaptureTest, ScreenCapturesAreCutToTheScreen) {
  Painted();
  BmpApi b;
  // The popup stands at (50, 60), so screen point (60, 70) is the top left corner of the magenta
  // square and all 5 by 5 pixels lie inside it.
  EXPECT_NE(b.CaptureScreen(50 + 10, 60 + 10, 5, 5), nullptr);
  EXPECT_EQ(PixelOf(b.Bitmap()->surface, 2, 2), 0xFF00FFu);
  int sw = mgr_->GetScreenDim(0);
  // Only 10 of the 100 columns asked for lie left of the screen's right edge.
  EXPECT_NE(b.CaptureScreen(sw - 10, 0, 100, 10), nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(b.Bitmap()->surface), 10);
  EXPECT_EQ(b.CaptureScreen(0, 0, 0, 10), nullptr) << "an empty rectangle captures nothing";
}

TEST_F(BmpCaptureTest, ABitmapGoesOnTheClipboardAsAnImage) {
  if (!HaveTool("xclip")) GTEST_SKIP() << "xclip is missing";
  Zwnd2* w = Painted();
  BmpApi b;
  b.CaptureVnt(w->GetHnd(), 0);
  b.CopyToClip(w->GetHnd());
  std::string png = RunToolServed({"xclip", "-selection", "clipboard", "-o", "-t", "image/png"});
  ASSERT_GE(png.size(), 8u);
  // A PNG file starts with an eight-byte signature whose letters follow one non-text byte, hence
  // the offset of 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(BmpCaptureTest, BitmapMenuItemsShowACopyOfThePicture) {
  Zwnd2* w = Painted();
  auto* b = new BmpApi;
  b->CaptureScreen(50 + 10, 60 + 10, 16, 16);
  Menu* m = mgr_->NvoMenu(0, 1);
  EXPECT_EQ(m->AddItem(b), 1);
  delete b;  // the item keeps its own copy
  GtkWidget* row = gtk_bin_get_child(GTK_BIN(static_cast<Menu2*>(m)->ItemWidget(0)));
  GList* kids = gtk_container_get_children(GTK_CONTAINER(row));
  ASSERT_TRUE(kids && GTK_IS_IMAGE(kids->data));
  GdkPixbuf* pb = gtk_image_get_pixbuf(GTK_IMAGE(kids->data));
  // This frees the list alone. The image widget belongs to the menu and owns the pixbuf, so the
  // width is read before DelMenu.
  g_list_free(kids);
  ASSERT_NE(pb, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(pb), 16);
  mgr_->DelMenu(m);
  (void)w;
}

}  // namespace
