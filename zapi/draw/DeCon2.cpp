// DeCon2: lifecycle, drawing state, caches, the page transform and the printer slots.
//
// Sections:
//   Lifecycle
//   Page transform
//   Device dimensions, colours and selection
//   Caches of fonts, pens and brushes
//   Printer pages and documents
//   Font lists
#include "zapi/draw/DeCon2.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "shared/ztext.h"
#include "zapi/draw/PrnJob.h"
#include "zapi/draw/TextKit.h"
#include "zapi/draw/color2.h"

namespace {

// Doubles truncated toward zero into the int range (values beyond it saturate).
int Trunc(double v) {
  // NaN fails both comparisons below and would otherwise reach the cast, which is undefined for
  // it.
  if (std::isnan(v)) return 0;
  if (v >= double(INT_MAX)) return INT_MAX;
  if (v <= double(INT_MIN)) return INT_MIN;
  return int(v);
}

}  // namespace

// ============================================================================
// Lifecycle
// ============================================================================

void DeCon2::Init(cairo_t* cr) {
  cr_ = cr;
  raster_.Attach(cr);
  text_ = std::make_unique<TextKit>();
  // The stock font stays selected until SelFnt replaces it. It is kept outside the cache, so the
  // destructor frees it separately.
  stockFont_ = text_->Make(nullptr, 16, 0, 0, 0, 0);
  font_ = stockFont_;
  // A context built on a bare cairo_t has no surface yet and takes a reference on its target. The
  // other constructors already hold one, and a second would leak.
  if (cr && !surface_) surface_ = cairo_surface_reference(cairo_get_target(cr));
  if (surface_ && cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_IMAGE) {
    devW_ = cairo_image_surface_get_width(surface_);
    devH_ = cairo_image_surface_get_height(surface_);
  }
  // A screen of 96 pixels per inch: millimetres follow from the pixels.
  mmW_ = devW_ * 254 / 960;
  // At 96 pixels per inch 960 pixels are 254 mm, so 1920 pixels give 508. Integer division drops
  // the fraction.
  mmH_ = devH_ * 254 / 960;
  physW_ = devW_;
  physH_ = devH_;
}

DeCon2::DeCon2(cairo_surface_t* surface, HWND owner) : own_(kOwned), owner_(owner) {
  cairo_t* cr = nullptr;
  if (surface) {
    // A reference of its own lets the caller drop the surface right after construction, as
    // NvoDisplay does.
    surface_ = cairo_surface_reference(surface);
    cr = cairo_create(surface);
  }
  Init(cr);
}

// The cairo_t remains the owner's: the destructor hands it to release if there is one and
// otherwise leaves it alone. The surface reference taken in Init is still dropped.
DeCon2::DeCon2(cairo_t* cr, HWND owner, ReleaseFn release)
    : own_(release ? kForOwner : kBorrowed), owner_(owner), release_(release) {
  Init(cr);
}

DeCon2::DeCon2(cairo_surface_t* surface, const PrnMetrics& m, int lastPage, HWND owner)
    : own_(kOwned), isPrn_(1), pagTo_(lastPage > 0 ? lastPage : 999), owner_(owner) {
  cairo_t* cr = nullptr;
  if (surface) {
    surface_ = cairo_surface_reference(surface);
    cr = cairo_create(surface);
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_PDF && m.dpiX > 0 && m.dpiY > 0) {
      // PDF units are points: device pixels at the printer's resolution, from the
      // printable area's corner.
      cairo_scale(cr, 72.0 / m.dpiX, 72.0 / m.dpiY);
      cairo_translate(cr, m.offsetX, m.offsetY);
    }
  }
  // Init sets the size fields itself, so the printer's metrics must be read after it or they would
  // be overwritten.
  Init(cr);
  if (surface) {
    ReadPageMetrics(m);
  } else {
    // No device: the flag stays while the metrics stay 0, so the transform is off.
    PrnMetrics none;
    none.paperWidth = m.paperWidth;
    none.paperLength = m.paperLength;
    ReadPageMetrics(none);
    // ReadPageMetrics has just cleared the flag because of the zero sizes, so this has to come
    // after it.
    isPrn_ = 1;
  }
}

void DeCon2::ReadPageMetrics(const PrnMetrics& m) {
  horzRes_ = m.horzRes;
  vertRes_ = m.vertRes;
  horzSize_ = m.horzSize;
  vertSize_ = m.vertSize;
  paperW_ = m.paperWidth;
  paperL_ = m.paperLength;
  devW_ = m.horzRes;
  devH_ = m.vertRes;
  mmW_ = m.horzSize;
  mmH_ = m.vertSize;
  dpiX_ = m.dpiX;
  dpiY_ = m.dpiY;
  physW_ = m.physWidth;
  physH_ = m.physHeight;
  // These four take part in the transform and its inverse, mostly as divisors or factors. One zero
  // makes the context behave as a non-printer, with TX and TY returning their input.
  if (!horzRes_ || !vertRes_ || !horzSize_ || !vertSize_) isPrn_ = 0;
}

DeCon2* DeCon2::NvoDisplay(int screenWidth, int screenHeight, HWND owner) {
  // Nothing drawn on the display context is ever shown, so one pixel of memory serves;
  // the device reports the screen's size.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  auto* dc = new DeCon2(s, owner);
  cairo_surface_destroy(s);
  // Init measured the one-pixel image, so the reported sizes are replaced after construction. The
  // caller owns the returned context.
  dc->devW_ = dc->physW_ = screenWidth;
  dc->devH_ = dc->physH_ = screenHeight;
  dc->mmW_ = screenWidth * 254 / 960;
  dc->mmH_ = screenHeight * 254 / 960;
  return dc;
}

DeCon2::~DeCon2() {
  RestoreSavedPen();
  RestoreSavedBrush();
  RestoreSavedFont();
  // Called while cr_ is still alive, as it is before the direct uses of cr_ in EndDoc and EndPag.
  raster_.Cairo();
  if (cr_) {
    if (own_ == kOwned) {
      cairo_destroy(cr_);
    } else if (own_ == kForOwner && release_) {
      release_(owner_, cr_);
    }
  }
  if (surface_) {
    // Finishing explicitly completes the output even if someone else still holds a reference;
    // destroy alone would leave that to the last holder.
    if (isPrn_ || cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_PDF)
      cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
  }
  // Cached fonts are raw pointers and need freeing by hand, while the cached pens and brushes go
  // with their unique_ptr.
  for (auto& f : cache_.fonts) TextKit::Free(f.font);
  TextKit::Free(stockFont_);
}

// ============================================================================
// Page transform
// ============================================================================

bool DeCon2::TransformOn() const {
  // TX, TY, LenX and LY rely on this test to keep zero out of their divisors.
  return isPrn_ && scaleX_ != 0 && scaleY_ != 0 && horzSize_ != 0 && vertSize_ != 0;
}

int DeCon2::TX(int x) const {
  if (!TransformOn()) return x;
  // The scale counts units per centimetre and the margin is in millimetres, so both terms become
  // hundredths of a millimetre. x = 80, scaleX_ = 40 and mL_ = 10 give 2000 + 1000, which at 4800
  // pixels over 200 mm is pixel 720.
  return Trunc((x * 1000.0 / scaleX_ + mL_ * 100.0) * horzRes_ / horzSize_ / 100.0);
}

int DeCon2::TY(int y) const {
  if (!TransformOn()) return y;
  return Trunc((y * 1000.0 / scaleY_ + mT_ * 100.0) * vertRes_ / vertSize_ / 100.0);
}

double DeCon2::LenX(double len) const {
  if (!TransformOn()) return len;
  // A length has no origin, so the margin stays out: 80 units on that page are 480 pixels. The
  // fraction is kept for LengthHalfUp, which rounds for itself; LX truncates.
  return len * 1000.0 / scaleX_ * horzRes_ / horzSize_ / 100.0;
}

int DeCon2::LX(int len) const { return Trunc(LenX(len)); }

int DeCon2::LY(int len) const {
  if (!TransformOn()) return len;
  return Trunc(len * 1000.0 / scaleY_ * vertRes_ / vertSize_ / 100.0);
}

int DeCon2::PageRight() const {
  if (!horzSize_) return horzRes_;
  // 4800 pixels over 200 mm with mR_ = 10 give 4800 - 240 = 4560. The product is made in long long
  // because resolution times margin times 100 can pass the int range.
  return horzRes_ - int((long long)horzRes_ * mR_ * 100 / horzSize_ / 100);
}

int DeCon2::PageBottom() const {
  if (!vertSize_) return vertRes_;
  return vertRes_ - int((long long)vertRes_ * mB_ * 100 / vertSize_ / 100);
}

int DeCon2::BackX(int w) const {
  if (!TransformOn() || !horzRes_) return w;
  // The inverse of LX: 480 pixels on the same page come back as 80 units. Both directions
  // truncate, so a round trip can lose a unit.
  return Trunc(w * double(horzSize_) * scaleX_ / horzRes_ / 10.0);
}

int DeCon2::BackY(int h) const {
  if (!TransformOn() || !vertRes_) return h;
  return Trunc(h * double(vertSize_) * scaleY_ / vertRes_ / 10.0);
}

bool DeCon2::ToDevice(int* x, int* y, int* cl, int* ct, int* cr, int* cb) const {
  if (!TransformOn()) return true;
  *x = TX(*x);
  *y = TY(*y);
  *cl = TX(*cl);
  *ct = TY(*ct);
  // A start beyond the printable area leaves nothing to show, and the caller should stop on false;
  // x, y, cl and ct are converted by then, cr and cb are not. Otherwise the clip's far edges are
  // held to the page margins.
  if (*x > horzRes_ || *y > vertRes_ || *cl > horzRes_ || *ct > vertRes_) return false;
  *cr = std::min(TX(*cr), PageRight());
  *cb = std::min(TY(*cb), PageBottom());
  return true;
}

// ============================================================================
// Device dimensions, colours and selection
// ============================================================================

HDC DeCon2::GetHdc() {
  raster_.Cairo();
  // The handle is the context's own cairo_t, so the caller must not destroy it.
  return reinterpret_cast<HDC>(cr_);
}

// kind picks pixels (0), dots per inch (1), millimetres (2) or the physical size (3); another
// value gives zeros. The vertical figure is also the return value, and either pointer may be null.
int DeCon2::GetDevDim(int* x, int* y, int kind) {
  int vx = 0, vy = 0;
  switch (kind) {
    case 0: vx = devW_, vy = devH_; break;
    case 1: vx = dpiX_, vy = dpiY_; break;
    case 2: vx = mmW_, vy = mmH_; break;
    case 3: vx = physW_, vy = physH_; break;
    default: break;
  }
  if (x) *x = vx;
  if (y) *y = vy;
  return vy;
}

// Text and background colours: each setter gives back the colour it replaced.
int DeCon2::SwapClr(int* slot, int red, int green, int blue) {
  int old = *slot;
  *slot = color2::NativeRgb(red, green, blue);
  return old;
}

int DeCon2::SwapClr(int* slot, color* colour) {
  // Null leaves the slot unchanged and returns 0, not the current colour.
  if (!colour) return 0;
  int r, g, b;
  colour->GetRgb(&r, &g, &b);
  return SwapClr(slot, r, g, b);
}

int DeCon2::SwapClr(int* slot, const zchar* colour) {
  if (!colour) return 0;
  color2 c(colour);
  return SwapClr(slot, &c);
}

int DeCon2::SetTxtClrRgb(int red, int green, int blue) { return SwapClr(&txtClr_, red, green, blue); }
int DeCon2::SetTxtClrStr(const zchar* colour) { return SwapClr(&txtClr_, colour); }
int DeCon2::SetTxtClr(color* colour) { return SwapClr(&txtClr_, colour); }
int DeCon2::SetBkClrRgb(int red, int green, int blue) { return SwapClr(&bkClr_, red, green, blue); }
int DeCon2::SetBkClrStr(const zchar* colour) { return SwapClr(&bkClr_, colour); }
int DeCon2::SetBkClr(color* colour) { return SwapClr(&bkClr_, colour); }

int DeCon2::SelFnt(HFONT font) {
  if (!font) return 0;
  // The old font is saved at the first selection since the last restore, so after several SelFnt
  // calls RestoreSavedFont goes back to the one before them. Pens and brushes follow the same
  // rule.
  if (!savedFont_) savedFont_ = font_;
  font_ = font;
  return 1;
}

int DeCon2::SelPen(HPEN pen) {
  if (!pen) return 0;
  if (!savedPen_) savedPen_ = pen_;
  pen_ = pen;
  return 1;
}

int DeCon2::SelBrush(HBRUSH brush) {
  if (!brush) return 0;
  if (!savedBrush_) savedBrush_ = brush_;
  brush_ = brush;
  return 1;
}

void DeCon2::RestoreSavedPen() {
  if (savedPen_) pen_ = savedPen_;
  // Clearing the slot makes a second restore do nothing and lets the next SelPen save afresh.
  savedPen_ = nullptr;
}

void DeCon2::RestoreSavedBrush() {
  if (savedBrush_) brush_ = savedBrush_;
  savedBrush_ = nullptr;
}

void DeCon2::RestoreSavedFont() {
  if (savedFont_) font_ = savedFont_;
  savedFont_ = nullptr;
}

TextKit& DeCon2::Text() { return *text_; }

// ============================================================================
// Caches of fonts, pens and brushes
// ============================================================================

HFONT DeCon2::GetFnt(const zchar* face, int height, int width, int weight, int italic,
                     int underline) {
  // Null and the empty name share an entry. The key holds the sizes as requested, while the font
  // keeps the device size worked out when it was first made.
  const zchar* key = face ? face : u"";
  for (auto& f : cache_.fonts) {
    if (f.height == height && f.width == width && f.weight == weight && f.italic == italic &&
        f.underline == underline && TxtCmp(f.face.c_str(), key) == 0)
      return f.font;
  }
  int h = height, w = width;
  if (TransformOn()) {
    // Printer fonts come out at 93 % of the length transform, as reports were laid out.
    h = Trunc(vertRes_ * (height * 93.0) / scaleY_ / vertSize_ / 10.0);
    w = Trunc(horzRes_ * (width * 93.0) / scaleX_ / horzSize_ / 10.0);
  }
  // Room grows ten entries at a time. Handles given out earlier survive the move, since the vector
  // holds pointers to the fonts and not the fonts themselves.
  if (cache_.fonts.size() == cache_.fonts.capacity()) cache_.fonts.reserve(cache_.fonts.size() + 10);
  ZNatFont* made = text_->Make(key, h, w, weight, italic, underline);
  cache_.fonts.push_back({std::u16string(key), height, width, weight, italic, underline, made});
  return made;
}

HPEN DeCon2::GetPenRgb(int width, int red, int green, int blue) {
  for (auto& p : cache_.pens) {
    if (p.width == width && p.red == red && p.green == green && p.blue == blue)
      return p.pen.get();
  }
  auto pen = std::make_unique<ZNatPen>();
  pen->width = width;
  // Adding 0.3 before truncating rounds up from a fraction of about .7: 5.8 pixels become 6 and
  // 5.6 become 5.
  if (TransformOn()) pen->width = Trunc(horzRes_ * (width * 100.0) / scaleX_ / horzSize_ / 10.0 + 0.3);
  pen->native = color2::NativeRgb(red, green, blue);
  if (cache_.pens.size() == cache_.pens.capacity()) cache_.pens.reserve(cache_.pens.size() + 10);
  cache_.pens.push_back({width, red, green, blue, std::move(pen)});
  // The cache keeps ownership, so the handle is good until the context is destroyed and must not
  // be freed by the caller.
  return cache_.pens.back().pen.get();
}

HPEN DeCon2::GetPen(int width, color* colour) {
  // The null pen that results is refused by SelPen, which then leaves the current one selected.
  if (!colour) return nullptr;
  int r, g, b;
  colour->GetRgb(&r, &g, &b);
  return GetPenRgb(width, r, g, b);
}

HPEN DeCon2::GetPenStr(int width, const zchar* colour) {
  color2 c(colour);
  return GetPen(width, &c);
}

HBRUSH DeCon2::GetBrushRgb(int red, int green, int blue) {
  for (auto& b : cache_.brushes) {
    // A brush has no size, so the colour alone is the key and the transform plays no part.
    if (b.red == red && b.green == green && b.blue == blue) return b.brush.get();
  }
  auto brush = std::make_unique<ZNatBrush>();
  brush->native = color2::NativeRgb(red, green, blue);
  if (cache_.brushes.size() == cache_.brushes.capacity())
    cache_.brushes.reserve(cache_.brushes.size() + 10);
  cache_.brushes.push_back({red, green, blue, std::move(brush)});
  return cache_.brushes.back().brush.get();
}

HBRUSH DeCon2::GetBrush(color* colour) {
  if (!colour) return nullptr;
  int r, g, b;
  colour->GetRgb(&r, &g, &b);
  return GetBrushRgb(r, g, b);
}

HBRUSH DeCon2::GetBrushStr(const zchar* colour) {
  color2 c(colour);
  return GetBrush(&c);
}

// ============================================================================
// Printer pages and documents
// ============================================================================

int DeCon2::GetPagFrom() { return pagFrom_; }
int DeCon2::GetPagTo() { return pagTo_; }
int DeCon2::IsPrn() { return isPrn_; }

// Margins requested from the paper's edges become margins inside the printable area:
// the unprintable border (paper minus printable size) is split between the two sides.
void DeCon2::MarginsOneAxis(int paper, int size, int lo, int hi, int* inLo, int* inHi) const {
  // Paper comes in tenths of a millimetre and is rounded up to whole ones; size is in millimetres.
  // Paper 2970 and size 287 give u = 10, split 5 and 5, so margins of 20 and 20 become 15 and 15.
  // An odd u gives its extra millimetre to the far side.
  int u = (paper + 9) / 10 - size;
  int g = u > 0 ? u / 2 : 0;
  int d = u > 0 ? u - g : 0;
  int borderLo, borderHi;
  if (lo >= g) {
    borderLo = g;
    borderHi = d;
  } else {
    // A near margin smaller than its share takes what it can and passes the rest across: lo = 3
    // and hi = 20 with u = 10 split into 3 and 7, which leaves 0 and 13.
    borderLo = lo;
    borderHi = u - lo;
  }
  if (borderHi > hi) {
    // The same in the other direction: lo = 20 and hi = 3 give borders of 7 and 3 and inner
    // margins of 13 and 0.
    borderHi = hi;
    borderLo = std::max(u - hi, 0);
  }
  *inLo = lo - borderLo;
  *inHi = hi - borderHi;
}

void DeCon2::SetMargins(int left, int right, int top, int bottom, double scaleX,
                        double scaleY) {
  // A scale of 0 turns the transform off. GetFnt and GetPenRgb scale at the moment they make an
  // object, so the scales should be set before the first font or pen is asked for.
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  MarginsOneAxis(paperW_, horzSize_, left, right, &mL_, &mR_);
  MarginsOneAxis(paperL_, vertSize_, top, bottom, &mT_, &mB_);
}

void DeCon2::GetInnerMargins(int* left, int* right, int* top, int* bottom) const {
  if (left) *left = mL_;
  if (right) *right = mR_;
  if (top) *top = mT_;
  if (bottom) *bottom = mB_;
}

int DeCon2::GetPagDim(int* width, int* height) {
  int w = 0, h = 0;
  if (horzSize_ && vertSize_) {
    // The printable size less both margins, in page units: 200 mm with margins of 10 and 10 at 40
    // units per centimetre gives 720. Without metrics both results are 0.
    w = Trunc(std::ceil((1.0 - double(mL_ + mR_) / horzSize_) * horzSize_ * scaleX_ / 10.0));
    h = Trunc(std::ceil((1.0 - double(mT_ + mB_) / vertSize_) * vertSize_ * scaleY_ / 10.0));
  }
  if (width) *width = w;
  if (height) *height = h;
  return h;
}

void DeCon2::SetJob(std::unique_ptr<PrnJob> job) { job_ = std::move(job); }

// One document per PDF surface: finishing it completes the file the job hands on.
int DeCon2::StartDoc(const zchar* name) {
  rightX_ = 0;
  // One document may be open at a time, and none can start once the PDF is finished.
  if (!cr_ || docOpen_ || docDone_) return 0;
  // If the job refuses, docOpen_ is still false, so a later StartDoc can try again.
  if (job_ && !job_->StartDoc(name)) return 0;
  docOpen_ = true;
  pages_ = 0;
  return 1;
}

int DeCon2::EndDoc() {
  if (!cr_ || !docOpen_) return 0;
  // Cleared before anything can fail, so a second EndDoc returns 0 and the job is not ended twice.
  docOpen_ = false;
  raster_.Cairo();
  cairo_surface_t* target = cairo_get_target(cr_);
  cairo_surface_flush(target);
  if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_PDF) {
    cairo_surface_finish(target);
    // A finished surface takes no more drawing, so this flag makes StartPag, EndPag and StartDoc
    // refuse from here on. Other surface types leave it false and may start another document.
    docDone_ = true;
    // Write errors can surface as late as the finish, so the status is read after it. The job is
    // then told -1 instead of the page count.
    if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
      if (job_) job_->EndDoc(-1);
      return 0;
    }
  }
  return job_ ? job_->EndDoc(pages_) : 1;
}

int DeCon2::StartPag() { return cr_ && !docDone_ ? 1 : 0; }

int DeCon2::EndPag() {
  if (!cr_ || docDone_) return 0;
  // The header has to go on before cairo_show_page, which emits the page and clears the way for
  // the next.
  DrawPagHdr();
  raster_.Cairo();
  cairo_show_page(cr_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) return 0;
  // Counted after the status check, so EndDoc passes the job the number of pages that went out
  // without an error.
  ++pages_;
  return 1;
}

void DeCon2::SetPagHdr(const zchar* text, int align, int siteMark) {
  // The text is copied, so the caller's buffer may go away; null is stored as an empty string.
  hdr_ = std::make_unique<std::u16string>(text ? text : u"");
  hdrAlign_ = align;
  hdrSite_ = siteMark;
}

// ============================================================================
// Font lists
// ============================================================================

namespace {

// The family fontconfig gives for a face name.
std::string ResolvedFamily(const std::string& face) {
  // The default map belongs to Pango and is not released here, unlike the context, the description
  // and the font. The result is empty if no font loads.
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* ctx = pango_font_map_create_context(map);
  PangoFontDescription* d = pango_font_description_from_string("");
  pango_font_description_set_family(d, face.c_str());
  pango_font_description_set_absolute_size(d, 16 * PANGO_SCALE);
  std::string family;
  if (PangoFont* f = pango_font_map_load_font(map, ctx, d)) {
    PangoFontDescription* got = pango_font_describe(f);
    if (const char* name = pango_font_description_get_family(got)) family = name;
    pango_font_description_free(got);
    g_object_unref(f);
  }
  pango_font_description_free(d);
  g_object_unref(ctx);
  return family;
}

// A face is installed when fontconfig finds it or a face that stands for it (as a
// metric-compatible face stands for Arial), not when it can only fall back to its default.
bool Installed(const zchar* face) {
  std::string want = ToUtf8(face ? face : u"");
  // The made-up name brings out the family used as the fallback; a face that resolves to that same
  // family counts as not installed. Null or empty names are refused before any lookup.
  return !want.empty() && ResolvedFamily(want) != ResolvedFamily("zelvarine-no-such-face");
}

}  // namespace

int DeCon2::LoadFntLst(int fixedDeviceOnly) {
  // Reloading drops the old names, so pointers obtained from GetFntName must not be kept across
  // this call.
  fntNames_.clear();
  PangoFontFamily** families = nullptr;
  int n = 0;
  pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &n);
  for (int i = 0; i < n; ++i) {
    // Every face here is an outline face; "fixed" keeps those whose letters share a width.
    if (fixedDeviceOnly && !pango_font_family_is_monospace(families[i])) continue;
    std::u16string name = FromUtf8(pango_font_family_get_name(families[i]));
    // Equal names go after the ones already there.
    auto at = std::upper_bound(fntNames_.begin(), fntNames_.end(), name,
                               [](const std::u16string& a, const std::u16string& b) {
                                 return TxtCmp(a.c_str(), b.c_str()) < 0;
                               });
    fntNames_.insert(at, std::move(name));
  }
  // Only the array is freed; the families in it belong to the font map.
  g_free(families);
  return int(fntNames_.size());
}

const zchar* DeCon2::GetFntName(int index) {
  if (index < 0 || index >= int(fntNames_.size())) return nullptr;
  return fntNames_[size_t(index)].c_str();
}

int DeCon2::LoadFntSizes(const zchar* face) {
  // Outline faces scale to any height; offer the heights a size list usually shows. A
  // face that is not installed has no family to offer any.
  fntSizes_.clear();
  // For a missing face the list stays empty and the count returned is 0.
  if (Installed(face)) fntSizes_ = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
  return int(fntSizes_.size());
}

int DeCon2::GetFntSize(int index) {
  if (index < 0 || index >= int(fntSizes_.size())) return 0;
  return fntSizes_[size_t(index)];
}

int DeCon2::FindFnt(const zchar* face, int height) {
  // Outline faces offer every height: an installed face is found at any.
  if (!Installed(face)) return 1;
  ZFntDesc d{};
  // The limit is counted in characters, not bytes, to match the array in the descriptor.
  TxtCpyN(d.face, face ? face : u"", sizeof(d.face) / sizeof(d.face[0]));
  d.height = height;
  // The descriptor lives on this stack frame, so OnFntFound must not keep the pointer. Its return
  // value is not used.
  OnFntFound(&d, nullptr);
  return 0;
}

int DeCon2::OnFntFound(const ZFntDesc* /*font*/, void* /*state*/) { return 0; }
