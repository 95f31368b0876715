// DeCon2: text output, text extents and font metrics.
#include <algorithm>

#include "shared/ztext.h"
#include "zapi/draw/DeCon2.h"
#include "zapi/draw/TextKit.h"

namespace {

// A length of -1 (or any negative one) is the whole text; longer lengths stop at its end.
// A given length is looked through no further, so a piece of a long text costs its own size.
int UsedLength(const zchar* text, int length) {
  // Clamped because callers carry lengths as int.
  if (length < 0) return int(std::min<size_t>(TxtLen(text), 0x7FFFFFFF));
  int n = 0;
  while (n < length && text[n]) ++n;
  return n;
}

// Rules of dashes and underscores are left out of the right-most x.
bool OnlyRule(const zchar* text, int length) {
  // An empty text counts as a rule here, but DrawTxt asks only when n is at least 1.
  for (int i = 0; i < length; ++i)
    if (text[i] != u'-' && text[i] != u'_') return false;
  return true;
}

}  // namespace

int DeCon2::TextWidth(const zchar* text, int length) {
  return text_->Width(font_, text, length);
}

// Without a font the height is 0, which leaves the opaque box in TextOut empty.
int DeCon2::TextHeight() const { return font_ ? font_->height : 0; }

// Takes device units and a clip whose right and bottom edges are exclusive; length must already be
// resolved, since a negative one draws nothing here.
void DeCon2::TextOut(const zchar* text, int length, int x, int y, int cl, int ct, int cr,
                     int cb, bool opaque) {
  if (!cr_ || !text || length <= 0 || cr <= cl || cb <= ct) return;
  if (opaque) {
    // The background covers the measured text box cut to the clip, and is filled before the glyphs
    // so that they land on top. Sums are made in long long because x plus the width may pass the
    // int range.
    long long r = std::min<long long>((long long)x + TextWidth(text, length), cr);
    long long b = std::min<long long>((long long)y + TextHeight(), cb);
    int l = std::max(x, cl), t = std::max(y, ct);
    if (l < r && t < b) raster_.Fill(l, t, int(r), int(b), bkClr_);
  }
  // Fill may have written straight into image memory, so cairo must be told before it draws over
  // those pixels.
  raster_.Cairo();
  cairo_save(cr_);
  cairo_rectangle(cr_, cl, ct, double(cr) - cl, double(cb) - ct);
  cairo_clip(cr_);
  text_->Draw(cr_, font_, text, length, x, y, txtClr_);
  cairo_restore(cr_);
}

// Here cr and cb are the last column and row inside the clip, so cr == cl still leaves one column.
// TextOut wants exclusive edges, hence the + 1 below: cr 99 becomes 100. Under a transform, the -
// 1 after mapping cancels that + 1, so a mapped edge of 500 on a page ending at 400 reaches
// TextOut as 400.
void DeCon2::DrawTxt(const zchar* text, int x, int y, int cl, int ct, int cr, int cb,
                     int length, int transparent) {
  if (!text || cr < cl || cb < ct) return;
  auto batch = raster_.Scope();
  if (TransformOn()) {
    x = TX(x);
    y = TY(y);
    cl = TX(cl);
    ct = TY(ct);
    // Leaving here also skips RaiseRightX, so text starting beyond the page does not widen the
    // document.
    if (x > horzRes_ || y > vertRes_ || cl > horzRes_ || ct > vertRes_) return;
    cr = std::min(PageRight(), TX(cr)) - 1;
    cb = std::min(PageBottom(), TY(cb)) - 1;
  }
  int n = UsedLength(text, length);
  TextOut(text, n, x, y, cl, ct, int(std::min<long long>((long long)cr + 1, 0x7FFFFFFF)),
          int(std::min<long long>((long long)cb + 1, 0x7FFFFFFF)), transparent == 0);
  // The full text width counts, even where the clip cut the drawing; DrawPagHdr later limits the
  // value to horzRes_.
  if (n >= 1 && !OnlyRule(text, n))
    RaiseRightX(int(std::min<long long>((long long)x + TextWidth(text, n), 0x7FFFFFFF)));
}

int DeCon2::GetTxtDimDev(int* width, int* height, const zchar* text, int length) {
  int w = 0, h = 0;
  if (text) {
    w = TextWidth(text, UsedLength(text, length));
    h = TextHeight();
  }
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}

// Measures in device units through GetTxtDimDev, then maps the sizes back when a transform is on.
int DeCon2::GetTxtDim(int* width, int* height, const zchar* text, int length) {
  int w = 0, h = 0;
  int r = GetTxtDimDev(&w, &h, text, length);
  if (text && TransformOn()) {
    w = BackX(w);
    h = BackY(h);
  }
  if (width) *width = w;
  if (height) *height = h;
  return r;
}

int DeCon2::GetFntMetrics(int* avgCharWidth, int* lineHeight, int* descent,
                          int* internalLeading, int* externalLeading) {
  // The outputs stay untouched when there is no font.
  if (!font_) return 0;
  // The line height includes the external leading: height 16 with extLead 1 gives 17.
  int avg = font_->avgWidth, line = font_->height + font_->extLead;
  if (TransformOn()) {
    avg = BackX(avg);
    line = BackY(line);
  }
  if (avgCharWidth) *avgCharWidth = avg;
  if (lineHeight) *lineHeight = line;
  if (descent) *descent = font_->descent;
  if (internalLeading) *internalLeading = font_->intLead;
  if (externalLeading) *externalLeading = font_->extLead;
  return 1;
}

int DeCon2::GetFntDim(int* avgCharWidth, int* lineHeight) {
  return GetFntMetrics(avgCharWidth, lineHeight, nullptr, nullptr, nullptr);
}
