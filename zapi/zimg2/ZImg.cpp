// Decoding (PNG, GIF with its frames, JPEG, BMP and whatever gdk-pixbuf reads) and painting.
#include "zapi/zimg2/ZImg.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <iconv.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "shared/ztext.h"
#include "zapi/draw/color2.h"

struct ZNatImg {
  int width = 0;
  int height = 0;
  std::vector<cairo_surface_t*> frames;  // premultiplied ARGB32, one per distinct frame
  std::vector<int> delays;               // ms each frame stays; frames.size() entries
  long long totalMs = 0;                 // one loop; 0 for a still image
  std::chrono::steady_clock::time_point born = std::chrono::steady_clock::now();
};

namespace zimg2 {
namespace {

// Frames beyond this many, or beyond this many pixels in all, are dropped: a hostile file
// must not make us hold gigabytes.
constexpr size_t kMaxFrames = 1000;
constexpr size_t kMaxPixels = size_t(64) << 20;

// Number of images in a GIF stream (its image descriptors); 0 when the bytes are not GIF
// or the block structure breaks off (the decoder then decides what it can show).
size_t GifImageCount(const unsigned char* p, size_t n) {
  if (n < 13 || std::memcmp(p, "GIF", 3) != 0) return 0;
  size_t at = 13;
  if (p[10] & 0x80) at += size_t(3) << ((p[10] & 7) + 1);
  auto skipSubBlocks = [&]() {
    while (at < n) {
      size_t len = p[at++];
      if (len == 0) return true;
      at += len;
    }
    return false;
  };
  size_t images = 0;
  while (at < n) {
    unsigned char kind = p[at++];
    if (kind == 0x3B) break;  // trailer
    if (kind == 0x21) {       // extension: label, then sub-blocks
      if (at >= n) break;
      ++at;
      if (!skipSubBlocks()) break;
    } else if (kind == 0x2C) {  // image descriptor, local table, LZW size, sub-blocks
      if (at + 9 > n) break;
      unsigned char flags = p[at + 8];
      at += 9;
      if (flags & 0x80) at += size_t(3) << ((flags & 7) + 1);
      if (at >= n) break;
      ++at;
      ++images;
      if (!skipSubBlocks()) break;
    } else {
      break;
    }
  }
  return images;
}

// A pixbuf as a premultiplied ARGB32 cairo surface.
cairo_surface_t* SurfaceOf(GdkPixbuf* pb) {
  int w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb);
  int nch = gdk_pixbuf_get_n_channels(pb);
  bool alpha = gdk_pixbuf_get_has_alpha(pb);
  if (w <= 0 || h <= 0 || gdk_pixbuf_get_bits_per_sample(pb) != 8 || nch < 3) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  const guchar* src = gdk_pixbuf_read_pixels(pb);
  int srcStride = gdk_pixbuf_get_rowstride(pb);
  unsigned char* dst = cairo_image_surface_get_data(s);
  int dstStride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    const guchar* in = src + size_t(y) * srcStride;
    auto* out = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstStride);
    for (int x = 0; x < w; ++x, in += nch) {
      uint32_t a = alpha ? in[3] : 255;
      uint32_t r = in[0] * a / 255, g = in[1] * a / 255, b = in[2] * a / 255;
      out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// Takes the frames of the animation: `images` of them for a GIF whose structure we
// counted, else only the first. Each frame is sampled at its start through the decoder's
// own clock, so its delays (and its rules for tiny delays) are the ones used.
HIMG FromAnimation(GdkPixbufAnimation* anim, size_t images) {
  auto* img = new ZNatImg;
  img->width = gdk_pixbuf_animation_get_width(anim);
  img->height = gdk_pixbuf_animation_get_height(anim);
  size_t framePixels = size_t(img->width > 0 ? img->width : 0) * size_t(img->height > 0 ? img->height : 0);
  if (gdk_pixbuf_animation_is_static_image(anim) || images < 2) {
    if (GdkPixbuf* pb = gdk_pixbuf_animation_get_static_image(anim)) {
      if (cairo_surface_t* s = SurfaceOf(pb)) img->frames.push_back(s), img->delays.push_back(0);
    }
  } else {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GTimeVal t = {0, 0};
    GdkPixbufAnimationIter* it = gdk_pixbuf_animation_get_iter(anim, &t);
    for (size_t k = 0; k < images && k < kMaxFrames && (k + 1) * framePixels <= kMaxPixels; ++k) {
      if (k > 0) {
        g_time_val_add(&t, glong(img->delays.back()) * 1000);
        gdk_pixbuf_animation_iter_advance(it, &t);
      }
      cairo_surface_t* s = SurfaceOf(gdk_pixbuf_animation_iter_get_pixbuf(it));
      if (!s) break;
      int delay = gdk_pixbuf_animation_iter_get_delay_time(it);
      img->frames.push_back(s);
      img->delays.push_back(delay > 0 ? delay : 0);
      if (delay <= 0) break;  // the decoder shows this frame for ever
    }
    g_object_unref(it);
    G_GNUC_END_IGNORE_DEPRECATIONS
    for (int d : img->delays) img->totalMs += d;
    if (img->frames.size() < 2) img->totalMs = 0;
  }
  if (img->frames.empty()) {
    delete img;
    return nullptr;
  }
  return img;
}

// A colour text of PrtImg: "r,g,b" or "#RRGGBB".
bool ParseBackground(const char* text, double* rgb) {
  if (!text || !*text) return false;
  bool colourish = text[0] == '#';
  for (const char* p = text; *p && !colourish; ++p) colourish = *p == ',';
  if (!colourish) return false;
  std::u16string w = FromUtf8(text);
  color2 c(w.c_str());
  int r, g, b;
  c.GetRgb(&r, &g, &b);
  rgb[0] = (r & 0xFF) / 255.0;
  rgb[1] = (g & 0xFF) / 255.0;
  rgb[2] = (b & 0xFF) / 255.0;
  return true;
}

}  // namespace

HIMG LoadFile(const std::string& path) {
  gchar* bytes = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &bytes, &length, nullptr)) return nullptr;
  HIMG img = LoadBytes(bytes, length);
  g_free(bytes);
  return img;
}

HIMG LoadBytes(const void* bytes, size_t length) {
  if (!bytes || length == 0) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool ok = gdk_pixbuf_loader_write(loader, static_cast<const guchar*>(bytes), length, nullptr);
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  HIMG img = nullptr;
  if (ok) {
    if (GdkPixbufAnimation* anim = gdk_pixbuf_loader_get_animation(loader))
      img = FromAnimation(anim, GifImageCount(static_cast<const unsigned char*>(bytes), length));
  }
  g_object_unref(loader);
  return img;
}

void Free(HIMG image) {
  if (!image) return;
  for (cairo_surface_t* s : image->frames) cairo_surface_destroy(s);
  delete image;
}

void Size(HIMG image, int* width, int* height) {
  if (width) *width = image ? image->width : 0;
  if (height) *height = image ? image->height : 0;
}

int FrameCount(HIMG image) { return image ? int(image->frames.size()) : 0; }

int FrameAt(HIMG image, long long elapsedMs) {
  if (!image || image->totalMs <= 0 || elapsedMs < 0) return 0;
  long long t = elapsedMs % image->totalMs;
  for (size_t k = 0; k < image->delays.size(); ++k) {
    if (t < image->delays[k]) return int(k);
    t -= image->delays[k];
  }
  return 0;
}

void Paint(HIMG image, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
           int srcHeight, HDC dc, int clipLeft, int clipTop, int clipRight, int clipBottom,
           const char* text) {
  if (!image) return;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - image->born).count();
  PaintFrame(image, FrameAt(image, ms), x, y, width, height, srcX, srcY, srcWidth, srcHeight,
             dc, clipLeft, clipTop, clipRight, clipBottom, text);
}

void PaintFrame(HIMG image, int frame, int x, int y, int width, int height, int srcX,
                int srcY, int srcWidth, int srcHeight, HDC dc, int clipLeft, int clipTop,
                int clipRight, int clipBottom, const char* text) {
  auto* cr = reinterpret_cast<cairo_t*>(dc);
  if (!image || !cr || frame < 0 || frame >= int(image->frames.size())) return;
  if (width <= 0 || height <= 0 || clipRight < clipLeft || clipBottom < clipTop) return;
  // The source cut to the image; nothing left means the whole image.
  int sx0 = srcX > 0 ? srcX : 0, sy0 = srcY > 0 ? srcY : 0;
  long long sx1 = (long long)srcX + srcWidth, sy1 = (long long)srcY + srcHeight;
  if (sx1 > image->width) sx1 = image->width;
  if (sy1 > image->height) sy1 = image->height;
  if (srcWidth <= 0 || srcHeight <= 0 || sx1 <= sx0 || sy1 <= sy0) {
    sx0 = sy0 = 0;
    sx1 = image->width;
    sy1 = image->height;
  }
  double sw = double(sx1 - sx0), sh = double(sy1 - sy0);

  cairo_save(cr);
  cairo_rectangle(cr, clipLeft, clipTop, double(clipRight) - clipLeft + 1,
                  double(clipBottom) - clipTop + 1);
  cairo_clip(cr);
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  double bg[3];
  if (ParseBackground(text, bg)) {
    cairo_set_source_rgb(cr, bg[0], bg[1], bg[2]);
    cairo_paint(cr);
  }
  cairo_translate(cr, x, y);
  cairo_scale(cr, width / sw, height / sh);
  cairo_set_source_surface(cr, image->frames[frame], -sx0, -sy0);
  cairo_pattern_t* pat = cairo_get_source(cr);
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
  bool unscaled = int(sw) == width && int(sh) == height;
  cairo_pattern_set_filter(pat, unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

std::string AnsiPathToPosix(const char* path) {
  if (!path) return {};
  std::string in(path), out;
  iconv_t cd = iconv_open("UTF-8", "CP1252");
  if (cd == iconv_t(-1)) {
    out = in;
  } else {
    out.resize(in.size() * 3 + 4);
    char* ip = in.data();
    size_t il = in.size();
    char* op = out.data();
    size_t ol = out.size();
    while (il > 0 && iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) {
      // Bytes that 1252 leaves undefined pass through as '?'.
      if (ol == 0) break;
      *op++ = '?';
      --ol;
      ++ip;
      --il;
    }
    out.resize(out.size() - ol);
    iconv_close(cd);
  }
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

}  // namespace zimg2
