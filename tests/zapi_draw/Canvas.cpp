// Image-surface canvases for pixel-exact drawing tests.
#include "Canvas.h"

namespace {

// Backs a drawing context with a cairo image in memory so that tests can read single pixels.
// Colours go in and come out as ints with red in the low byte. Paper fills the background, and At
// is the one place that reads the image, with Art and Inked built on it.
cairo_surface_t* Paper(int w, int h, int paper) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, (paper & 0xFF) / 255.0, ((paper >> 8) & 0xFF) / 255.0,
                       ((paper >> 16) & 0xFF) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return s;
}

}  // namespace

Canvas::Canvas(int width, int height, int paper) : w_(width), h_(height), paper_(paper) {
  surface_ = Paper(width, height, paper);
  dc_ = std::make_unique<DeCon2>(surface_);
}

Canvas::Canvas(const PrnMetrics& m, int paper) : w_(m.horzRes), h_(m.vertRes), paper_(paper) {
  surface_ = Paper(w_, h_, paper);
  dc_ = std::make_unique<DeCon2>(surface_, m, 0, nullptr);
}

Canvas::~Canvas() {
  // The context draws on the surface, so it has to go first.
  dc_.reset();
  cairo_surface_destroy(surface_);
}

int Canvas::At(int x, int y) {
  dc_->GetHdc();  // makes pending writes visible
  cairo_surface_flush(surface_);
  // -1 is no colour, so a read outside the image matches none.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return -1;
  const unsigned char* d = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  // The stride is in bytes, so the row is found before the cast. A pixel of 0x112233 is returned
  // as 0x332211.
  uint32_t v = reinterpret_cast<const uint32_t*>(d + y * stride)[x];
  return int(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
}

std::string Canvas::Art(int x0, int y0, int width, int height, const std::map<int, char>& legend) {
  std::string s;
  for (int y = y0; y < y0 + height; ++y) {
    for (int x = x0; x < x0 + width; ++x) {
      int c = At(x, y);
      auto it = legend.find(c);
      // The legend is asked first, so it can rename white and black too.
      s += it != legend.end() ? it->second : c == kWhite ? '.' : c == kBlack ? '#' : '?';
    }
    s += '\n';
  }
  return s;
}

int Canvas::Inked() {
  int n = 0;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) n += At(x, y) != paper_;
  return n;
}
