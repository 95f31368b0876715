// The built-in toolbar icons drawn on an image surface, compared with kept snapshots.
//
// A missing snapshot is written into the source folder and the test fails, so that a new
// picture is looked at before it is kept; ZELV_UPDATE_SNAPSHOTS=1 rewrites them all.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shared/ztext.h"
#include "support/RecordingMnjWin.h"
#include "zapi/draw/DeCon2.h"
#include "zapi/draw/color2.h"
#include "zfrn/elements/toolbar/ToolIcons.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Paints each built-in icon on a white 20 by 20 cairo surface and compares it pixel by pixel with
// a stored PNG. Draw fills and paints through a DeCon2 that is gone before the pixels are read,
// and Surface gives the colours of both the fresh and the stored picture. The other tests cover
// the name lookup and the clip rectangle.
constexpr int kSize = 20;  // the surface; the icon's origin at (2, 2)

class ColourWin : public RecordingMnjWin {
public:
  // Colours are made here with new and freed in DelClr with delete, so the two overrides belong
  // together. No text gives no colour.
  color* NvoClrTxt(const zchar* text) override { return text ? new color2(text) : nullptr; }
  void DelClr(color* c) override { delete c; }
};

class Surface {
public:
  Surface() : s_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize)) {}
  // Cairo hands back a surface in an error state, not null, when the PNG cannot be read, so ok()
  // has to be asked before any pixel.
  explicit Surface(const std::string& png) : s_(cairo_image_surface_create_from_png(png.c_str())) {}
  ~Surface() { cairo_surface_destroy(s_); }
  cairo_surface_t* get() const { return s_; }
  bool ok() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }
  // The flush finishes pending drawing before memory is read directly. Rows are a stride apart,
  // which may be more than four bytes times the width, and the mask drops the top byte, which
  // holds no colour. The position is not checked, so it must lie on the surface.
  uint32_t At(int x, int y) const {
    cairo_surface_flush(s_);
    const unsigned char* d = cairo_image_surface_get_data(s_);
    return *reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(s_) + x * 4) &
           0xFFFFFF;
  }
  int Width() const { return cairo_image_surface_get_width(s_); }
  int Height() const { return cairo_image_surface_get_height(s_); }

private:
  cairo_surface_t* s_;
};

class ToolIcons : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = Frn();
    Frn().win = &win_;
  }
  void TearDown() override { Frn() = saved_; }

  // The icon drawn in "0,0,128" on white, cut to the surface.
  void Draw(const zchar* name, Surface* s) {
    DeCon2 dc(s->get());
    dc.SelBrush(dc.GetBrushRgb(255, 255, 255));
    // A new surface starts out black, while the tests count every pixel that is not white as ink.
    dc.FillRect(0, 0, kSize, kSize, 0, 0, kSize - 1, kSize - 1);
    ASSERT_EQ(PaintToolIcon(&dc, name, 2, 2, u"0,0,128", 0, 0, kSize - 1, kSize - 1), 1);
  }

  ColourWin win_;
  FrnCtx saved_;
};

TEST_F(ToolIcons, EachIconMatchesItsSnapshot) {
  const std::string folder = std::string(ZELV_TOOLBAR_TEST_DIR) + "/icons/";
  // Only the presence of the variable counts: an empty value or 0 also rewrites the snapshots.
  const bool update = std::getenv("ZELV_UPDATE_SNAPSHOTS") != nullptr;
  for (int i = 0; i < kToolIcons; ++i) {
    const std::string name = ToUtf8(ToolIconName(i));
    SCOPED_TRACE(name);
    Surface got;
    Draw(ToolIconName(i), &got);
    // Counts non-white pixels among the 400, so that an icon that draws nothing fails even if its
    // snapshot is blank too.
    int inked = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) inked += got.At(x, y) != 0xFFFFFF;
    EXPECT_GT(inked, 20);
    const std::string path = folder + name + ".png";
    if (update || !std::filesystem::exists(path)) {
      ASSERT_EQ(cairo_surface_write_to_png(got.get(), path.c_str()), CAIRO_STATUS_SUCCESS);
      if (!update) ADD_FAILURE() << "snapshot written to " << path << "; look at it and keep it";
      continue;
    }
    Surface want(path);
    ASSERT_TRUE(want.ok()) << path;
    // The sizes are settled before the comparison, as it reads the stored picture at the fresh
    // one's positions.
    ASSERT_EQ(want.Width(), kSize);
    ASSERT_EQ(want.Height(), kSize);
    int differ = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) differ += got.At(x, y) != want.At(x, y);
    EXPECT_EQ(differ, 0) << "pixels that differ from " << path;
  }
}

TEST_F(ToolIcons, NamesAreExactAndOthersDrawNothing) {
  EXPECT_EQ(ToolIconIndex(u"new"), 0);
  EXPECT_EQ(ToolIconIndex(u"home"), kToolIcons - 1);
  for (const zchar* other : {u"New", u"HOME", u"line", u"", static_cast<const zchar*>(nullptr)}) {
    EXPECT_EQ(ToolIconIndex(other), -1);
  }
  Surface s;
  DeCon2 dc(s.get());
  EXPECT_EQ(PaintToolIcon(&dc, u"address", 2, 2, u"0,0,0", 0, 0, 19, 19), 0);
}

// Lines are cut at the clip where they run; a wide pen may spread one pixel past it.
TEST_F(ToolIcons, ThePaintClipCutsTheIcon) {
  Surface s;
  {
    // The inner block ends the drawing context before the pixels are read.
    DeCon2 dc(s.get());
    dc.SelBrush(dc.GetBrushRgb(255, 255, 255));
    dc.FillRect(0, 0, kSize, kSize, 0, 0, kSize - 1, kSize - 1);
    // The clip ends at row 9 instead of 19; row 10 may take the spread of a wide pen, so the white
    // check starts at row 11.
    PaintToolIcon(&dc, u"home", 2, 2, u"0,0,128", 0, 0, kSize - 1, 9);
  }
  int above = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < kSize; ++x) above += s.At(x, y) != 0xFFFFFF;
  EXPECT_GT(above, 10) << "the roof is drawn";
  for (int y = 11; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) EXPECT_EQ(s.At(x, y), 0xFFFFFFu) << x << "," << y;
}

}  // namespace
