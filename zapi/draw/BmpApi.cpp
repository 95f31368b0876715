// BmpApi: loading, capturing, drawing, saving and copying bitmaps.
#include "zapi/draw/BmpApi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/ztext.h"

namespace {

// Holds one current bitmap as a cairo image surface and moves pixels between it and BMP files, the
// screen, drawing contexts and the clipboard. Loading goes from file bytes through DecodeBmp and
// SurfaceOf to SetBitmap; saving reads the surface back and passes it to EncodeBmp24. Captures and
// clipboard copies go through the callbacks in g_platform, which SetBmpPlatform has to install
// first. Both drawing calls end in Blit, which does the actual painting.
BmpPlatform g_platform;  // installed by the window manager; user-interface thread only

// Paths arrive with "\" or "/" separators.
std::string PosixPath(const zchar* path) {
  std::string p = ToUtf8(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

// The whole file, or false. Files larger than any bitmap we accept are not read.
bool ReadWhole(const std::string& path, std::vector<uint8_t>* out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The check uses the open descriptor, so it describes the very file that is read next. The limit
  // allows 4 bytes for each pixel, the 32-bit case, plus 1 MiB for headers and tables.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            uint64_t(st.st_size) <= uint64_t(kBmpMaxPixels) * 4 + (1u << 20);
  if (ok) {
    out->resize(size_t(st.st_size));
    size_t got = 0;
    while (got < out->size()) {
      ssize_t n = read(fd, out->data() + got, out->size() - got);
      if (n <= 0) break;
      got += size_t(n);
    }
    // If the file ends sooner than its reported size, only the bytes really read are kept, and the
    // decoder judges those.
    out->resize(got);
  }
  close(fd);
  return ok;
}

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t put = 0;
  while (put < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + put, bytes.size() - put);
    if (n <= 0) break;
    put += size_t(n);
  }
  // The result of close counts too, since some file systems report a failed write only there.
  return close(fd) == 0 && put == bytes.size();
}

// Returns a new surface that the caller owns, or null when cairo cannot create one of this size.
cairo_surface_t* SurfaceOf(const BmpPixels& px) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, px.width, px.height);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  // Cairo requires a flush before its pixel memory is touched directly, and mark_dirty afterwards
  // so that it drops anything it cached.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < px.height; ++y) {
    // The stride is in bytes and may exceed width * 4, so each row is located from the byte
    // pointer before the cast.
    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
    const uint32_t* in = px.rgb.data() + size_t(y) * size_t(px.width);
    for (int x = 0; x < px.width; ++x) row[x] = 0xFF000000u | in[x];
  }
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

void SetBmpPlatform(const BmpPlatform& platform) { g_platform = platform; }

BmpApi::~BmpApi() {
  SetBitmap(nullptr);
  FreePalette();
}

// Takes ownership of the surface and releases the previous one. Null just leaves the object
// without a bitmap. Passing the surface already held would destroy it before it is stored again.
void BmpApi::SetBitmap(cairo_surface_t* surface) {
  if (bitmap_) {
    cairo_surface_destroy(bitmap_->surface);
    delete bitmap_;
    bitmap_ = nullptr;
  }
  if (surface) bitmap_ = new ZNatBitmap{surface};
}

void BmpApi::FreePalette() {
  delete palette_;
  palette_ = nullptr;
}

// A file that cannot be read drops the current bitmap and is recorded as kShort, the same status
// as a file cut off early.
int BmpApi::LoadFile(const zchar* path) {
  std::vector<uint8_t> bytes;
  if (!path || !ReadWhole(PosixPath(path), &bytes)) {
    SetBitmap(nullptr);
    lastLoad_ = BmpResult{BmpStatus::kShort, 0};
    return 0;
  }
  return LoadBytes(bytes.data(), bytes.size());
}

int BmpApi::LoadBytes(const uint8_t* data, size_t size) {
  BmpPixels px;
  lastLoad_ = DecodeBmp(data, size, &px);
  cairo_surface_t* s = lastLoad_.ok() ? SurfaceOf(px) : nullptr;
  // The old bitmap goes even when decoding failed, while width_ and height_ change only on
  // success. Code that uses the size must therefore check bitmap_ first.
  SetBitmap(s);
  if (!s) {
    // The file decoded but cairo gave no surface, so the kOk status is replaced to keep LastLoad
    // in line with the returned 0.
    if (lastLoad_.ok()) lastLoad_ = BmpResult{BmpStatus::kTooLarge, 0};
    return 0;
  }
  if (!palette_) palette_ = new ZNatPalette;
  width_ = px.width;
  height_ = px.height;
  return 1;
}

// A null window clears both bitmap and palette, whereas a window whose rectangle cannot be found
// leaves them as they are.
void BmpApi::CaptureVnt(HWND window, int wholeWindow) {
  if (!window) {
    SetBitmap(nullptr);
    FreePalette();
    return;
  }
  int x, y, w, h;
  if (!g_platform.windowRect || !g_platform.windowRect(window, wholeWindow, &x, &y, &w, &h))
    return;
  CaptureScreen(x, y, w, h);
}

HPALETTE BmpApi::CaptureScreen(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // The request is cut to the screen in 64 bits, so x + width cannot overflow. With x = -20 and
  // width = 100, l is 0 and r is 80, which grabs 80 columns.
  long long l = std::max(x, 0), t = std::max(y, 0);
  long long r = (long long)x + width, b = (long long)y + height;
  int sw = 0, sh = 0;
  if (g_platform.screenSize && g_platform.screenSize(&sw, &sh)) {
    r = std::min<long long>(r, sw);
    b = std::min<long long>(b, sh);
  }
  cairo_surface_t* s = nullptr;
  if (r > l && b > t && g_platform.grabScreen)
    s = g_platform.grabScreen(int(l), int(t), int(r - l), int(b - t));
  SetBitmap(s);
  FreePalette();
  if (s) palette_ = new ZNatPalette;
  // The palette still belongs to this object: the next capture or the destructor deletes it, so
  // the caller must not free it. Null means that nothing was grabbed.
  return palette_;
}

int BmpApi::Blit(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                 int srcHeight) {
  auto* cr = reinterpret_cast<cairo_t*>(dc);
  if (!cr || !bitmap_ || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, width, height);
  // The clip is set before scaling, so it is in destination pixels and nothing is painted outside
  // the target rectangle.
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  // Equal sizes copy pixel for pixel; others stretch by picking pixels, never blending.
  if (width != srcWidth || height != srcHeight)
    cairo_scale(cr, double(width) / srcWidth, double(height) / srcHeight);
  // The negative offset puts source pixel (srcX, srcY) on the destination's corner. The filter is
  // set afterwards because it belongs to the pattern this call has just created.
  cairo_set_source_surface(cr, bitmap_->surface, -srcX, -srcY);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, 0, 0, srcWidth, srcHeight);
  cairo_fill(cr);
  cairo_restore(cr);
  return 1;
}

int BmpApi::Draw(HDC dc, int x, int y, int width, int height) {
  if (!bitmap_) return 0;
  return Blit(dc, x, y, width, height, 0, 0, width_, height_);
}

int BmpApi::DrawPart(HDC dc, int x, int y, int width, int height, int srcX, int srcY,
                     int srcWidth, int srcHeight, int clipLeft, int clipTop, int clipRight,
                     int clipBottom) {
  if (!bitmap_) return 0;
  if (width == -1) width = width_;
  if (height == -1) height = height_;
  if (srcWidth == -1) srcWidth = width_;
  if (srcHeight == -1) srcHeight = height_;
  if ((long long)srcX + srcWidth > width_) srcWidth = width_ - srcX;
  if ((long long)srcY + srcHeight > height_) srcHeight = height_ - srcY;
  srcWidth = std::max(srcWidth, 0);
  srcHeight = std::max(srcHeight, 0);
  // The destination cut to the clip (right and bottom exclusive), the source in proportion.
  long long l = std::max(x, clipLeft), t = std::max(y, clipTop);
  long long r = std::min<long long>((long long)x + width, clipRight);
  long long b = std::min<long long>((long long)y + height, clipBottom);
  // Past this point width and height are above zero, since r > l needs x + width > x. The
  // divisions below rely on that.
  if (r <= l || b <= t) return 0;
  long long sl = srcX, st = srcY, sr = (long long)srcX + srcWidth, sb = (long long)srcY + srcHeight;
  // With x = 10, width = 100, clipLeft = 30 and srcWidth = 50, 20 destination columns are cut, so
  // the source starts 20 * 50 / 100 = 10 pixels later.
  if (x < clipLeft) sl += (long long)(clipLeft - x) * srcWidth / width;
  if (y < clipTop) st += (long long)(clipTop - y) * srcHeight / height;
  if ((long long)x + width > clipRight) sr -= ((long long)x + width - clipRight) * srcWidth / width;
  if ((long long)y + height > clipBottom)
    sb -= ((long long)y + height - clipBottom) * srcHeight / height;
  return Blit(dc, int(l), int(t), int(r - l), int(b - t), int(sl), int(st), int(sr - sl),
              int(sb - st));
}

// Returns 0 on success and 1 on failure, the reverse of the load and draw calls.
int BmpApi::SaveFile(const zchar* path) {
  // Nothing to save is a failure too, so the inverted result never claims a file.
  if (!bitmap_ || !path) return 1;
  cairo_surface_t* s = bitmap_->surface;
  cairo_surface_flush(s);
  BmpPixels px;
  // The size comes from the surface, not from width_ and height_, because a capture replaces the
  // bitmap without updating those.
  px.width = cairo_image_surface_get_width(s);
  px.height = cairo_image_surface_get_height(s);
  px.rgb.resize(size_t(px.width) * size_t(px.height));
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < px.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    // The top byte of an RGB24 pixel carries no colour, so it is masked off to give plain 0xRRGGBB
    // values.
    for (int x = 0; x < px.width; ++x) px.rgb[size_t(y) * size_t(px.width) + size_t(x)] = row[x] & 0xFFFFFF;
  }
  return WriteWhole(PosixPath(path), EncodeBmp24(px)) ? 0 : 1;
}

void BmpApi::CopyToClip(HWND owner) {
  if (!bitmap_ || !g_platform.putClipboard) return;
  if (!palette_) palette_ = new ZNatPalette;
  g_platform.putClipboard(owner, bitmap_->surface);
}
