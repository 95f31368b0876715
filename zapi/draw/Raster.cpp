// Pixel writes onto image memory or as cairo rectangles.
#include "zapi/draw/Raster.h"

#include <algorithm>
#include <cmath>

namespace {

// The bound keeps the later casts to int in range; NaN and infinities fail the test too.
bool Integral(double v) { return std::floor(v) == v && std::fabs(v) < 1e9; }

}  // namespace

// Each early return leaves data_ null, which sends Fill through cairo instead of memory. Direct
// writes need a 32-bit image format and a plain whole-pixel translation.
void Raster::Attach(cairo_t* cr) {
  cr_ = cr;
  data_ = nullptr;
  surface_ = cr ? cairo_get_target(cr) : nullptr;
  if (!surface_ || cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) return;
  cairo_format_t fmt = cairo_image_surface_get_format(surface_);
  if (fmt != CAIRO_FORMAT_ARGB32 && fmt != CAIRO_FORMAT_RGB24) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(surface_, &ox, &oy);
  if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || !Integral(m.x0 + ox) ||
      !Integral(m.y0 + oy))
    return;
  // With m.x0 = 10 and ox = 2, dx_ is 12, so user column 5 lands in image column 17.
  dx_ = int(m.x0 + ox);
  dy_ = int(m.y0 + oy);
  cairo_surface_flush(surface_);
  data_ = cairo_image_surface_get_data(surface_);
  if (!data_) return;
  stride_ = cairo_image_surface_get_stride(surface_);
  left_ = 0;
  top_ = 0;
  right_ = cairo_image_surface_get_width(surface_);
  bottom_ = cairo_image_surface_get_height(surface_);
  // The owner's clip, as a box in device pixels, limits memory writes as it limits cairo.
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  // Rounding inwards keeps partly clipped pixels out: with no offset, a clip from 2.5 to 7.5 gives
  // columns 3 to 6.
  left_ = std::max(left_, int(std::ceil(x1)) + dx_);
  top_ = std::max(top_, int(std::ceil(y1)) + dy_);
  right_ = std::min(right_, int(std::floor(x2)) + dx_);
  bottom_ = std::min(bottom_, int(std::floor(y2)) + dy_);
}

// Native colours hold red in the low byte, cairo's pixels in bits 16 to 23, so 0x0000FF becomes
// 0xFFFF0000. Alpha is always full.
uint32_t Raster::Argb(int native) const {
  uint32_t r = native & 0xFF, g = (native >> 8) & 0xFF, b = (native >> 16) & 0xFF;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void Raster::SetSource(cairo_t* cr, int native) {
  cairo_set_source_rgb(cr, (native & 0xFF) / 255.0, ((native >> 8) & 0xFF) / 255.0,
                       ((native >> 16) & 0xFF) / 255.0);
}

void Raster::Pixel(int x, int y, int native) { Fill(x, y, x + 1, y + 1, native); }

void Raster::Fill(int x0, int y0, int x1, int y1, int native) {
  if (!cr_ || x1 <= x0 || y1 <= y0) return;
  if (!data_) {
    cairo_save(cr_);
    // Without antialiasing, edges are not blended into neighbouring pixels.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    SetSource(cr_, native);
    cairo_rectangle(cr_, x0, y0, double(x1) - x0, double(y1) - y0);
    cairo_fill(cr_);
    cairo_restore(cr_);
    return;
  }
  // Widened so that adding the offset cannot overflow; the cut to the writable box keeps the row
  // pointers below inside the image.
  long long l = std::max<long long>((long long)x0 + dx_, left_);
  long long t = std::max<long long>((long long)y0 + dy_, top_);
  long long r = std::min<long long>((long long)x1 + dx_, right_);
  long long b = std::min<long long>((long long)y1 + dy_, bottom_);
  if (r <= l || b <= t) return;
  // Only the first write after a Cairo() call flushes. Cairo drawing must therefore be preceded by
  // Cairo(), or dirty_ stays set and the next Fill skips its flush.
  if (!dirty_) {
    cairo_surface_flush(surface_);
    dirty_ = true;
  }
  uint32_t v = Argb(native);
  for (long long y = t; y < b; ++y) {
    // The stride counts bytes, so it is applied before the cast to pixels.
    auto* row = reinterpret_cast<uint32_t*>(data_ + y * stride_);
    std::fill(row + l, row + r, v);
  }
}

// Clearing dirty_ makes the next direct Fill flush again, picking up whatever cairo drew in
// between.
void Raster::Cairo() {
  if (dirty_ && surface_) cairo_surface_mark_dirty(surface_);
  dirty_ = false;
}

void Raster::Memory() {
  if (data_ && surface_) cairo_surface_flush(surface_);
}
