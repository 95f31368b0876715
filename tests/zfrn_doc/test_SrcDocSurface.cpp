// The source document painted into a real image surface: colours, gutter and markers.
#include <cairo.h>

#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "zapi/draw/DeCon2.h"
#include "zfrn/windows/editor/SrcDoc.h"

namespace {

constexpr int kW = 640, kH = 160;

uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
}

// The colours drawn within a band of rows right of the gutter.
std::set<uint32_t> ColoursIn(cairo_surface_t* s, int top, int bottom) {
  std::set<uint32_t> out;
  for (int y = top; y < bottom; ++y)
    for (int x = 20; x < kW; ++x) out.insert(PixelAt(s, x, y));
  return out;
}

}  // namespace

TEST(SrcDocSurface, FiveColoursGutterAndMarkers) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
  {
    auto dc = std::make_unique<DeCon2>(surface);
    doc2 d;
    const int marks[] = {0, 1, 0};
    d.SetText(u"<grp a=\"string\">\r<script>\rvar x; // comment", marks, 3);
    d.SetExecLine(2, 1);
    d.SetFntSize(16);
    d.LayTokens(nullptr, nullptr);
    d.Paint(0, 0, kW, kH, 0, 0, dc.get(), u"250,250,240", u"0,0,0", u"0,0,200", u"0,160,0", u"200,0,0");
    int cw = 0, lh = 0;
    dc->GetFntDim(&cw, &lh);
    ASSERT_GT(lh, 0);

    const std::set<uint32_t> line0 = ColoursIn(surface, 0, lh);
    EXPECT_TRUE(line0.count(0xFAFAF0));  // background
    EXPECT_TRUE(line0.count(0x000000));  // the tag's "<" in the text colour
    EXPECT_TRUE(line0.count(0x0000C8));  // the tag's name in colour 1
    EXPECT_TRUE(line0.count(0xC80000));  // the string in colour 4
    const std::set<uint32_t> line2 = ColoursIn(surface, 2 * lh, 3 * lh);
    EXPECT_TRUE(line2.count(0x0000C8));  // "var" inside the script
    EXPECT_TRUE(line2.count(0x00A000));  // the comment in colour 2

    EXPECT_EQ(PixelAt(surface, 0, 0), 0xD0D0D0u);  // checkered gutter
    EXPECT_EQ(PixelAt(surface, 1, 0), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(surface, 7, lh + 4), 0x960000u);   // breakpoint disc on line 1
    EXPECT_EQ(PixelAt(surface, 2, lh + 10), 0x960000u);
    EXPECT_EQ(PixelAt(surface, 16, 2 * lh + 9), 0x000000u);  // the current-line arrow's tip
    EXPECT_EQ(PixelAt(surface, 8, 2 * lh + 9), 0xFAFA00u);   // its inside
    EXPECT_EQ(PixelAt(surface, kW - 1, 4 * lh + 1), 0xFAFAF0u);  // rows past the text: background
  }
  cairo_surface_destroy(surface);
}
