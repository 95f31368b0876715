// DeCon2: lines, pixels, dots, rectangles, frames, arcs, pies, bitmaps and images.
//
// Sections:
//   Pens
//   Lines
//   Pixels and dots
//   Rectangles and frames
//   Arcs and pies
//   Bitmaps and images
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "draw/Zimg2.h"
#include "draw/bmp.h"
#include "shared/ztext.h"
#include "zapi/draw/BmpApi.h"
#include "zapi/draw/DeCon2.h"
#include "zapi/draw/Zimg2Lib.h"
#include "zapi/draw/color2.h"

namespace {

// Converts the degree angles of DrawArc and DrawPie to radians and gives DrawRoundRect its quarter
// turns.
constexpr double kPi = 3.14159265358979323846;

// All four edges count as inside, so a point at x == cr or y == cb passes. DrawLinePix,
// DrawPixelStr and the screen clip of DrawPie leave out the right and bottom edge instead; keep
// the two conventions apart when sharing code.
bool Inside(int x, int y, int cl, int ct, int cr, int cb) {
  return x >= cl && x <= cr && y >= ct && y <= cb;
}

// Colour text to a native value; false for a null text.
bool NativeOf(const zchar* text, int* native) {
  // A null text leaves *native unset, so callers must test the result before using the value; they
  // skip the drawing on false.
  if (!text) return false;
  *native = color2(text).Native();
  return true;
}

// Dereferences c without a test, so the caller must have ruled out null, as DrawLinePix does.
int NativeOf(color* c) {
  int r, g, b;
  c->GetRgb(&r, &g, &b);
  return color2::NativeRgb(r, g, b);
}

}  // namespace

// ============================================================================
// Pens
// ============================================================================

void DeCon2::PenLine(const ZNatPen& pen, int x0, int y0, int x1, int y1) {
  // Takes device units and applies neither transform nor clip: callers convert and cut first. The
  // current point is left alone too, so LineTo, DrawLine and DrawRect set it themselves. A context
  // without a device has no cr_ and draws nothing.
  if (!cr_) return;
  if (pen.width > 1) {
    // Wide pens are round at their ends and joins; a zero-length line leaves a dot.
    raster_.Cairo();
    cairo_save(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    Raster::SetSource(cr_, pen.native);
    cairo_set_line_width(cr_, pen.width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    // The half pixel moves the path to pixel centres. A vertical line of width 3 at x = 10 runs
    // along 10.5 and covers 9 to 12, which is columns 9, 10 and 11.
    cairo_move_to(cr_, x0 + 0.5, y0 + 0.5);
    cairo_line_to(cr_, x1 + 0.5, y1 + 0.5);
    cairo_stroke(cr_);
    cairo_restore(cr_);
    return;
  }
  // With the end point excluded, a thin line of no length has no pixels. DrawRect relies on this
  // and puts the dot of a 1 x 1 rectangle itself.
  if (x0 == x1 && y0 == y1) return;
  if (!raster_.Direct()) {
    if (y0 == y1) {
      // Fill takes its right and bottom as exclusive, so a line running backwards is shifted by
      // one to keep its start and drop its end. From x0 = 10 to x1 = 5 the filled columns are 6 to
      // 10.
      if (x1 > x0) raster_.Fill(x0, y0, x1, y0 + 1, pen.native);
      else raster_.Fill(x1 + 1, y0, x0 + 1, y0 + 1, pen.native);
      return;
    }
    if (x0 == x1) {
      if (y1 > y0) raster_.Fill(x0, y0, x0 + 1, y1, pen.native);
      else raster_.Fill(x0, y1 + 1, x0 + 1, y0 + 1, pen.native);
      return;
    }
    // Only slanted lines get here; the horizontal and vertical ones have returned as
    // one-pixel-wide fills.
    cairo_save(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    Raster::SetSource(cr_, pen.native);
    cairo_set_line_width(cr_, 1);
    cairo_move_to(cr_, x0 + 0.5, y0 + 0.5);
    cairo_line_to(cr_, x1 + 0.5, y1 + 0.5);
    cairo_stroke(cr_);
    cairo_restore(cr_);
    return;
  }
  // One-pixel pens: Bresenham from the first point up to, not including, the last.
  long long dx = std::llabs((long long)x1 - x0), dy = -std::llabs((long long)y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // dy is held negative, so err weighs both axes in one sum. From (0,0) to (3,1), dx = 3, dy = -1
  // and err starts at 2; the loop puts (0,0), (1,0) and (2,1), then stops on (3,1) without drawing
  // it.
  long long err = dx + dy;
  int x = x0, y = y0;
  while (x != x1 || y != y1) {
    raster_.Pixel(x, y, pen.native);
    // Both tests below must use this one value, taken before err changes; a diagonal step is the
    // case where both succeed.
    long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// ============================================================================
// Lines
// ============================================================================

int DeCon2::MoveTo(int x, int y) {
  if (TransformOn()) {
    x = TX(x);
    y = TY(y);
    // A target beyond the page leaves the current point where it was, and the result is still 1,
    // so the caller cannot tell. A position equal to horzRes_ or vertRes_ is accepted.
    if (x > horzRes_ || y > vertRes_) return 1;
  }
  curX_ = x;
  curY_ = y;
  return 1;
}

int DeCon2::LineTo(int x, int y) {
  auto batch = raster_.Scope();
  if (TransformOn()) {
    x = TX(x);
    y = TY(y);
    // An end point beyond the page drops the whole line instead of cutting it, and the current
    // point stays at the old place.
    if (x > horzRes_ || y > vertRes_) return 1;
  }
  PenLine(*pen_, curX_, curY_, x, y);
  // The current point moves onto the end pixel that a thin pen left out. The next LineTo starts by
  // painting it, so a chain of lines paints each joint once.
  curX_ = x;
  curY_ = y;
  return 1;
}

void DeCon2::DrawLineClr(int x1, int y1, int x2, int y2, color* colour, int cl, int ct,
                         int cr, int cb) {
  // Rejects only a second point that is both left of and above the first; a line that runs back on
  // one axis is still drawn.
  if (!colour || (x2 < x1 && y2 < y1)) return;
  if (TransformOn()) {
    if (!ToDevice(&x1, &y1, &cl, &ct, &cr, &cb)) return;
    // ToDevice converts the first point and the clip, so the second point is converted here. This
    // has to happen before DrawLinePix, which has no transform of its own and expects device
    // units.
    x2 = TX(x2);
    y2 = TY(y2);
  }
  DrawLinePix(x1, y1, x2, y2, colour, cl, ct, cr, cb);
}

void DeCon2::DrawLineClrStr(int x1, int y1, int x2, int y2, const zchar* colour, int cl,
                            int ct, int cr, int cb) {
  if (!colour) return;
  color2 c(colour);
  DrawLineClr(x1, y1, x2, y2, &c, cl, ct, cr, cb);
}

void DeCon2::DrawLine(int x1, int y1, int x2, int y2, int cl, int ct, int cr, int cb) {
  auto batch = raster_.Scope();
  if (TransformOn()) {
    if (!ToDevice(&x1, &y1, &cl, &ct, &cr, &cb)) return;
    x2 = TX(x2);
    y2 = TY(y2);
  }
  // Segment clipping in integer arithmetic, multiplying before dividing.
  long long xl = x1, yl = y1, xr = x2, yr = y2;
  // From here on xl <= xr, while y may run either way. That is why the left and right edges are
  // tested once each, but top and bottom once for each end.
  if (xr < xl) std::swap(xl, xr), std::swap(yl, yr);
  if (xl < cl && cl < xr) {
    // Each cut computes the other coordinate before overwriting its own, because the formula needs
    // the old value. For (0,0)-(10,20) with clip 2,0,8,10, the left cut gives (2,4), the right cut
    // (8,16) and the bottom cut (5,10), so (2,4)-(5,10) is drawn. The conditions also keep each
    // divisor from being zero.
    yl += (yr - yl) * (cl - xl) / (xr - xl);
    xl = cl;
  }
  if (yl > cb && yr < cb) {
    xl += (cb - yl) * (xr - xl) / (yr - yl);
    yl = cb;
  }
  if (yl < ct && yr > ct) {
    xl += (ct - yl) * (xr - xl) / (yr - yl);
    yl = ct;
  }
  if (xr > cr && xl < cr) {
    yr = yl + (yr - yl) * (cr - xl) / (xr - xl);
    xr = cr;
  }
  if (yr < ct && yl != yr) {
    xr = xl + (ct - yl) * (xr - xl) / (yr - yl);
    yr = ct;
  }
  if (yr > cb && yl != yr) {
    xr = xl + (cb - yl) * (xr - xl) / (yr - yl);
    yr = cb;
  }
  // A segment that misses the clip still has an end outside after the cuts. It draws nothing and
  // leaves the current point unchanged.
  if (!Inside(int(xl), int(yl), cl, ct, cr, cb) || !Inside(int(xr), int(yr), cl, ct, cr, cb))
    return;
  curX_ = int(xl);
  curY_ = int(yl);
  PenLine(*pen_, curX_, curY_, int(xr), int(yr));
  // The current point ends at the right-hand end of the cut segment, even when the caller gave the
  // points from right to left.
  curX_ = int(xr);
  curY_ = int(yr);
}

// Walks the columns of the line in device units and plots with the given colour, not the selected
// pen. The result is the native colour of the last pixel put, or 0 when the clip let none through.
// The current point is not used.
int DeCon2::DrawLinePix(int x1, int y1, int x2, int y2, color* colour, int cl, int ct,
                        int cr, int cb) {
  if (!colour || (x2 < x1 && y2 < y1)) return 0;
  auto batch = raster_.Scope();
  int native = NativeOf(colour);
  long long xl = x1, yl = y1, xr = x2, yr = y2;
  if (xr < xl) std::swap(xl, xr), std::swap(yl, yr);
  long long dx = xr - xl, dy = yr - yl;
  int last = 0;
  auto put = [&](long long x, long long y) {
    // Right and bottom are exclusive here, unlike the inclusive clip of DrawLine.
    if (x >= cl && x < cr && y >= ct && y < cb) {
      raster_.Pixel(int(x), int(y), native);
      last = native;
    }
  };
  // dx is the divisor in the loop below, so the single-column case must return before it.
  if (dx == 0) {
    put(xl, yl);
    return last;
  }
  // Columns outside the clip can be skipped: they would draw nothing.
  long long from = std::max<long long>(xl, cl), to = std::min<long long>(xr, (long long)cr - 1);
  // Each y is computed from the start of the line, not from the previous column, so skipping
  // columns cannot shift it. (0,0)-(4,2) gives rows 0, 0, 1, 1, 2; the end point is included.
  for (long long x = from; x <= to; ++x) put(x, yl + (x - xl) * dy / dx);
  return last;
}

int DeCon2::DrawLinePixStr(int x1, int y1, int x2, int y2, const zchar* colour, int cl,
                           int ct, int cr, int cb) {
  if (!colour) return 0;
  color2 c(colour);
  return DrawLinePix(x1, y1, x2, y2, &c, cl, ct, cr, cb);
}

// Cuts the line to the clip in the caller's units and leaves the page transform to MoveTo and
// LineTo. It therefore uses the selected pen and moves the current point.
void DeCon2::DrawLineH(int x, int y, int length, int cl, int ct, int cr, int cb) {
  long long last = (long long)x + length - 1;
  if (last < cl || cr < x || y < ct || cb < y) return;
  MoveTo(std::max(x, cl), y);
  // LineTo leaves out its end point, hence the + 1. With x = 10, length 5 and cr = 12, last is 14,
  // the line runs from 10 to 13 and columns 10 to 12 are painted.
  LineTo(int(std::min<long long>(cr, last) + 1), y);
}

void DeCon2::DrawLineV(int x, int y, int length, int cl, int ct, int cr, int cb) {
  long long last = (long long)y + length - 1;
  if (last < ct || cb < y || x < cl || cr < x) return;
  MoveTo(x, std::max(y, ct));
  // As in DrawLineH, one past the last row, because LineTo excludes the row it ends on.
  LineTo(x, int(std::min<long long>(cb, last) + 1));
}

// ============================================================================
// Pixels and dots
// ============================================================================

void DeCon2::DotsH(int x, int y, int length, int native1, int native2, bool every, int cl,
                   int ct, int cr, int cb) {
  auto batch = raster_.Scope();
  if (TransformOn()) {
    if (!ToDevice(&x, &y, &cl, &ct, &cr, &cb)) return;
    // Only the length is scaled. The dots below still step in single device pixels, so the pattern
    // does not grow with the page scale.
    length = LX(length);
  }
  if (y < ct || y > cb) return;
  // The pattern is anchored at x, not at the clip, so partial repaints match. With step 2 from x =
  // 3 and cl = 6, columns 3 and 5 are skipped and the first dot is at 7. In that mode i stays even
  // and only native1 is used; with every set, the two colours alternate.
  for (long long i = 0; i < length; i += every ? 1 : 2) {
    long long px = x + i;
    if (px > cr) break;
    if (px >= cl) raster_.Pixel(int(px), y, (i & 1) ? native2 : native1);
  }
}

void DeCon2::DotsV(int x, int y, int length, int native, int cl, int ct, int cr, int cb) {
  auto batch = raster_.Scope();
  if (TransformOn()) {
    if (!ToDevice(&x, &y, &cl, &ct, &cr, &cb)) return;
    length = LY(length);
  }
  if (x < cl || x > cr) return;
  // Same anchoring as DotsH: i counts from y, so the clip hides dots but never moves them.
  for (long long i = 0; i < length; i += 2) {
    long long py = y + i;
    if (py > cb) break;
    if (py >= ct) raster_.Pixel(x, int(py), native);
  }
}

void DeCon2::DrawDotsH(int x, int y, int length, const zchar* colour, int cl, int ct, int cr,
                       int cb) {
  int n;
  if (NativeOf(colour, &n)) DotsH(x, y, length, n, n, false, cl, ct, cr, cb);
}

void DeCon2::DrawDotsH2(int x, int y, int length, const zchar* colour1, const zchar* colour2,
                        int cl, int ct, int cr, int cb) {
  int n1, n2;
  if (NativeOf(colour1, &n1) && NativeOf(colour2, &n2))
    DotsH(x, y, length, n1, n2, true, cl, ct, cr, cb);
}

void DeCon2::DrawDotsV(int x, int y, int length, const zchar* colour, int cl, int ct, int cr,
                       int cb) {
  int n;
  if (NativeOf(colour, &n)) DotsV(x, y, length, n, cl, ct, cr, cb);
}

void DeCon2::DrawPixelRgb(int x, int y, int red, int green, int blue, int cl, int ct, int cr,
                          int cb) {
  auto batch = raster_.Scope();
  if (!ToDevice(&x, &y, &cl, &ct, &cr, &cb)) return;
  // The clip is inclusive here, and so for DrawPixel, which passes through this method; a pixel at
  // x == cr is drawn.
  if (Inside(x, y, cl, ct, cr, cb)) raster_.Pixel(x, y, color2::NativeRgb(red, green, blue));
}

void DeCon2::DrawPixel(int x, int y, color* colour, int cl, int ct, int cr, int cb) {
  if (!colour) return;
  int r, g, b;
  colour->GetRgb(&r, &g, &b);
  DrawPixelRgb(x, y, r, g, b, cl, ct, cr, cb);
}

void DeCon2::DrawPixelStr(int x, int y, const zchar* colour, int cl, int ct, int cr, int cb) {
  int n;
  if (!NativeOf(colour, &n)) return;
  auto batch = raster_.Scope();
  if (!ToDevice(&x, &y, &cl, &ct, &cr, &cb)) return;
  // Right and bottom are exclusive, so a pixel at x == cr is drawn by DrawPixelRgb but not here.
  if (x >= cl && x < cr && y >= ct && y < cb) raster_.Pixel(x, y, n);
}

// ============================================================================
// Rectangles and frames
// ============================================================================

void DeCon2::DrawRect(int x, int y, int width, int height, int cl, int ct, int cr, int cb) {
  auto batch = raster_.Scope();
  if (TransformOn()) {
    if (!ToDevice(&x, &y, &cl, &ct, &cr, &cb)) return;
    width = LX(width);
    height = LY(height);
  }
  // Tested after scaling, so a size that LX or LY truncates to zero draws nothing.
  if (width <= 0 || height <= 0) return;
  // The sum is made in 64 bits and capped, so a huge width cannot wrap to a negative right edge.
  int x2 = int(std::min<long long>((long long)x + width - 1, INT32_MAX));
  int y2 = int(std::min<long long>((long long)y + height - 1, INT32_MAX));
  const ZNatPen& pen = *pen_;
  // Strict comparisons: a rectangle that merely touches the clip edge takes the cut path below.
  if (cl < x && x2 < cr && ct < y && y2 < cb) {
    // One closed outline: each side stops where the next begins.
    PenLine(pen, x, y, x2, y);
    PenLine(pen, x2, y, x2, y2);
    PenLine(pen, x2, y2, x, y2);
    PenLine(pen, x, y2, x, y);
    // For 1 x 1 all four sides have no length and a thin pen paints nothing, so the pixel is put
    // here. A wide pen has already left its dot.
    if (pen.width <= 1 && width == 1 && height == 1) raster_.Pixel(x, y, pen.native);
    curX_ = x;
    curY_ = y;
    return;
  }
  // Cut to the clip: each edge that touches it on its own, both ends included.
  int l = std::max(x, cl), r = std::min(x2, cr), t = std::max(y, ct), b = std::min(y2, cb);
  // l and r are both to be painted, hence r + 1 as the excluded end. An edge outside the clip is
  // omitted, not moved to the clip border, so a cut rectangle stays open on that side. This path
  // does not change the current point.
  if (l <= r) {
    if (y >= ct && y <= cb) PenLine(pen, l, y, r + 1, y);
    // The y2 != y test keeps a one-row rectangle from drawing the same edge twice.
    if (y2 != y && y2 >= ct && y2 <= cb) PenLine(pen, l, y2, r + 1, y2);
  }
  if (t <= b) {
    if (x >= cl && x <= cr) PenLine(pen, x, t, x, b + 1);
    if (x2 != x && x2 >= cl && x2 <= cr) PenLine(pen, x2, t, x2, b + 1);
  }
}

// The rectangle test and cut shared by FillRect and DrawRoundRect: false when nothing is
// drawn, else the device columns [*l, *r) and rows [*t, *b).
bool DeCon2::CutRect(int x, int y, int width, int height, int cl, int ct, int cr, int cb,
                     long long* l, long long* t, long long* r, long long* b) const {
  if (cr < cl || cb < ct || width == 0 || height == 0) return false;
  // A quick rejection in the caller's units, before any transform. It lets a rectangle that just
  // touches the clip pass: x = 0, width 5, cl = 5 gets through, then yields l = 5 and r = 5 and
  // fails the last test.
  if (cr < x || cb < y || (long long)x + width < cl || (long long)y + height < ct) return false;
  if (TransformOn()) {
    if (!ToDevice(&x, &y, &cl, &ct, &cr, &cb)) return false;
    width = LX(width);
    height = LY(height);
    // A height that scales below one pixel still gets one row, so thin horizontal bars survive on
    // a coarse page. The width has no such minimum.
    if (height <= 0) height = 1;
  }
  *l = std::max(x, cl);
  *r = std::min<long long>((long long)x + width - 1, cr) + 1;
  *t = std::max(y, ct);
  *b = std::min<long long>((long long)y + height - 1, cb) + 1;
  return *l < *r && *t < *b;
}

void DeCon2::FillRect(int x, int y, int width, int height, int cl, int ct, int cr, int cb) {
  long long l, t, r, b;
  if (!CutRect(x, y, width, height, cl, ct, cr, cb, &l, &t, &r, &b)) return;
  auto batch = raster_.Scope();
  raster_.Fill(int(l), int(t), int(r), int(b), brush_->native);
}

void DeCon2::DrawRoundRect(int x, int y, int width, int height, int cl, int ct, int cr, int cb,
                           int corner) {
  long long cutL, cutT, cutR, cutB;
  // The cut comes before the rounding, so what gets drawn is a complete round rectangle of the
  // visible part, with its corners at the clip edge. The corner size is not scaled by the
  // transform.
  if (!cr_ || !CutRect(x, y, width, height, cl, ct, cr, cb, &cutL, &cutT, &cutR, &cutB)) return;
  auto batch = raster_.Scope();
  double l = double(cutL), t = double(cutT), r = double(cutR), b = double(cutB);
  // The outline runs through the centres of the outer pixels; the corner ellipse is
  // corner x corner, as wide as the rectangle allows.
  double rad = std::min({corner / 2.0, (r - l - 1) / 2.0, (b - t - 1) / 2.0});
  // Only a negative corner gets here below zero, since the cut rectangle is at least one pixel
  // each way; it then has square corners. With corner 10 on a 20 x 7 rectangle the radius is
  // min(5, 9.5, 3) = 3.
  if (rad < 0) rad = 0;
  double x0 = l + 0.5, y0 = t + 0.5, x1 = r - 0.5, y1 = b - 0.5;
  raster_.Cairo();
  cairo_save(cr_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  cairo_new_path(cr_);
  if (rad > 0) {
    // Cairo's angles grow clockwise on a y-down surface, so -kPi / 2 is the top. It joins each arc
    // to the end of the one before with a straight line; these joins form the sides, and closing
    // the path adds the last.
    cairo_arc(cr_, x1 - rad, y0 + rad, rad, -kPi / 2, 0);
    cairo_arc(cr_, x1 - rad, y1 - rad, rad, 0, kPi / 2);
    cairo_arc(cr_, x0 + rad, y1 - rad, rad, kPi / 2, kPi);
    cairo_arc(cr_, x0 + rad, y0 + rad, rad, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
  } else {
    cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
  }
  Raster::SetSource(cr_, brush_->native);
  // The path is kept for the stroke, which comes second so that the outline lies on top of the
  // fill.
  cairo_fill_preserve(cr_);
  Raster::SetSource(cr_, pen_->native);
  cairo_set_line_width(cr_, pen_->width > 1 ? pen_->width : 1);
  cairo_stroke(cr_);
  cairo_restore(cr_);
}

void DeCon2::Draw3dFrame(int x, int y, int width, int height, int inset, HPEN topLeft,
                         HPEN bottomRight, int cl, int ct, int cr, int cb) {
  int i = inset;
  SelPen(topLeft);
  // The lengths share out the corners so that no pixel is painted twice. For a 10 x 10 frame at
  // 0,0 with inset 0, topLeft gets rows 0 to 8 on the left and columns 1 to 8 on top; bottomRight
  // gets rows 0 to 9 on the right and columns 0 to 8 below.
  DrawLineV(x + i, y + i, height - 2 * i - 1, cl, ct, cr, cb);
  DrawLineH(x + i + 1, y + i, width - 2 * i - 2, cl, ct, cr, cb);
  // This pen is still selected when the method returns.
  SelPen(bottomRight);
  DrawLineV(x + width - i - 1, y + i, height - 2 * i, cl, ct, cr, cb);
  DrawLineH(x + i, y + height - i - 1, width - 2 * i - 1, cl, ct, cr, cb);
}

void DeCon2::Draw3dFrameStr(int x, int y, int width, int height, int inset,
                            const zchar* topLeft, const zchar* bottomRight, int cl, int ct,
                            int cr, int cb) {
  if (!topLeft || !bottomRight) return;
  Draw3dFrame(x, y, width, height, inset, GetPenStr(1, topLeft), GetPenStr(1, bottomRight), cl,
              ct, cr, cb);
}

void DeCon2::DrawFocusRect(int x, int y, int width, int height, const zchar* colour, int cl,
                           int ct, int cr, int cb) {
  int n;
  if (!NativeOf(colour, &n)) return;
  auto batch = raster_.Scope();
  if (TransformOn()) {
    if (!ToDevice(&x, &y, &cl, &ct, &cr, &cb)) return;
    width = LX(width);
    height = LY(height);
  }
  long long right = (long long)x + width - 1, bottom = (long long)y + height - 1;
  auto put = [&](long long px, long long py) {
    if (px >= cl && px <= cr && py >= ct && py <= cb) raster_.Pixel(int(px), int(py), n);
  };
  // Starting at 1 and stopping before right leaves the corners blank. At x = 0 with width 7, right
  // is 6 and the dots fall on columns 1, 3 and 5, on the top and bottom rows alike.
  for (long long k = 1; x + k < right; k += 2) {
    if (x + k > cr) break;
    put(x + k, y);
    put(x + k, bottom);
  }
  for (long long k = 1; y + k < bottom; k += 2) {
    if (y + k > cb) break;
    put(x, y + k);
    put(right, y + k);
  }
}

// ============================================================================
// Arcs and pies
// ============================================================================

void DeCon2::DrawArc(int x, int y, int radius, float startAngle, float sweepAngle) {
  auto batch = raster_.Scope();
  if (TransformOn()) {
    x = TX(x);
    y = TY(y);
    if (x > horzRes_ || y > vertRes_) return;
    radius = LX(radius);
  }
  if (!cr_ || radius < 0) return;
  // As the classic angle arc: a line from the current point to the arc's start, then
  // the arc anticlockwise for a positive sweep; the current point ends on the arc.
  double a0 = startAngle * kPi / 180, a1 = (double(startAngle) + sweepAngle) * kPi / 180;
  double cx = x + 0.5, cy = y + 0.5;
  raster_.Cairo();
  cairo_save(cr_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  Raster::SetSource(cr_, pen_->native);
  cairo_set_line_width(cr_, pen_->width > 1 ? pen_->width : 1);
  cairo_move_to(cr_, curX_ + 0.5, curY_ + 0.5);
  // The sine is subtracted because device y grows downwards while the angles grow anticlockwise.
  cairo_line_to(cr_, cx + radius * std::cos(a0), cy - radius * std::sin(a0));
  // Negating the angles turns the anticlockwise sweep into cairo's clockwise measure, so a
  // positive sweep needs the negative arc call. Start 0 and sweep 90 run from the right of the
  // circle to its top.
  if (sweepAngle >= 0) cairo_arc_negative(cr_, cx, cy, radius, -a0, -a1);
  else cairo_arc(cr_, cx, cy, radius, -a0, -a1);
  cairo_stroke(cr_);
  cairo_restore(cr_);
  // Rounded to the nearest pixel for the next line or arc. Centre (100,100), radius 50, start 0,
  // sweep 90 leaves the point at (100,50).
  curX_ = int(std::lround(x + radius * std::cos(a1)));
  curY_ = int(std::lround(y - radius * std::sin(a1)));
}

void DeCon2::DrawPie(int x, int y, int radius, float startAngle, float sweepAngle,
                     const zchar* fill, int cl, int ct, int cr, int cb, int penWidth,
                     const zchar* penColour) {
  int fillNative;
  if (!NativeOf(fill, &fillNative) || !cr_) return;
  auto batch = raster_.Scope();
  if (TransformOn()) {
    x = TX(x);
    y = TY(y);
    if (x > horzRes_ || y > vertRes_) return;
    radius = LX(radius);
    penWidth = LX(penWidth);
    // The clip is converted directly, without the page limit that ToDevice applies.
    cl = TX(cl);
    ct = TY(ct);
    cr = TX(cr);
    cb = TY(cb);
  }
  int penNative = fillNative;
  // Width 0 strokes one pixel in the fill colour, so no separate outline shows. Any other width
  // uses penColour, or black when that is null or empty. The test sees the width after scaling.
  if (penWidth != 0) penNative = color2(penColour && *penColour ? penColour : u"0,0,0").Native();
  int lineWidth = penWidth != 0 ? penWidth : 1;
  // The sector runs the other way from DrawArc: clockwise for a positive sweep.
  double a0 = startAngle * kPi / 180, a1 = (double(startAngle) - sweepAngle) * kPi / 180;
  double cx = x + 0.5, cy = y + 0.5;
  raster_.Cairo();
  cairo_save(cr_);
  if (!isPrn_) {
    // On screen only the clip rectangle (right and bottom exclusive) receives the sector.
    cairo_rectangle(cr_, cl, ct, double(cr) - cl, double(cb) - ct);
    cairo_clip(cr_);
  }
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  cairo_new_path(cr_);
  cairo_move_to(cr_, cx, cy);
  cairo_line_to(cr_, cx + radius * std::cos(a0), cy - radius * std::sin(a0));
  // The mirror of the choice in DrawArc. Start 90 and sweep 90 give a1 = 0, so the sector covers
  // the quarter from the top to the right.
  if (sweepAngle >= 0) cairo_arc(cr_, cx, cy, radius, -a0, -a1);
  else cairo_arc_negative(cr_, cx, cy, radius, -a0, -a1);
  cairo_close_path(cr_);
  Raster::SetSource(cr_, fillNative);
  cairo_fill_preserve(cr_);
  Raster::SetSource(cr_, penNative);
  cairo_set_line_width(cr_, lineWidth > 0 ? lineWidth : 1);
  // Round joins keep the tip of a narrow sector from growing into a long spike under a wide pen.
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr_);
  cairo_restore(cr_);
}

// ============================================================================
// Bitmaps and images
// ============================================================================

void DeCon2::DrawBmpRsc(int resourceId, int x, int y, int width, int height, int cl, int ct,
                        int cr, int cb) {
  // Programs on this system carry no resources: resource bitmaps are the files
  // "rsc/<number>.bmp" in the program's folder.
  BmpApi b;
  std::u16string path = FromUtf8(ProgramFolder() + "/rsc/" + std::to_string(resourceId) + ".bmp");
  // Raised before the file is loaded, so a bitmap that cannot be loaded still counts towards
  // RightX. The page transform is not applied in this method.
  RaiseRightX(x + width);
  if (!b.LoadFile(path.c_str())) return;
  int l = std::max(x, cl), t = std::max(y, ct);
  int r = int(std::min<long long>((long long)x + width, cr));
  int bt = int(std::min<long long>((long long)y + height, cb));
  if (r <= l || bt <= t) return;
  // The source offset equals the part cut away and both sizes are the same, so pixels map one to
  // one. With x = 10 and cl = 15, drawing starts at 15 from source column 5.
  b.DrawPart(GetHdc(), l, t, r - l, bt - t, l - x, t - y, r - l, bt - t, l, t, r, bt);
}

void DeCon2::DrawBmp(bmp* bitmap, int x, int y, int width, int height, int srcX, int srcY,
                     int srcWidth, int srcHeight, int cl, int ct, int cr, int cb) {
  if (TransformOn()) {
    if (!ToDevice(&x, &y, &cl, &ct, &cr, &cb)) return;
    // -1 is passed on to DrawPart as it is; scaling would turn it into another value.
    if (width != -1) width = LX(width);
    if (height != -1) height = LY(height);
  }
  RaiseRightX(x + width);
  if (!bitmap) return;
  bitmap->DrawPart(GetHdc(), x, y, width, height, srcX, srcY, srcWidth, srcHeight, cl, ct, cr,
                   cb);
}

int DeCon2::DrawImg(HIMG image, int x, int y, int width, int height, int srcX, int srcY,
                    int srcWidth, int srcHeight, int cl, int ct, int cr, int cb,
                    const zchar* text) {
  if (TransformOn()) {
    if (!ToDevice(&x, &y, &cl, &ct, &cr, &cb)) return 1;
    width = LX(width);
    height = LY(height);
  }
  // Raised before the clip tests, so an image wholly outside the clip still counts towards RightX.
  // One whose anchor lies beyond the page has already returned.
  RaiseRightX(x + width);
  if (cr < x || cb < y || (long long)x + width < cl || (long long)y + height < ct) return 1;
  if (!(ct < cb && cl < cr)) return 1;
  auto prt = reinterpret_cast<Zimg2PrtImgFn>(Zimg2Proc("PrtImg"));
  // Without the library procedure the image is skipped; the result is 1 on every path, so it says
  // nothing about whether anything was drawn.
  if (!prt) return 1;
  // Declared outside the condition because the pointer passed to prt must stay valid during the
  // call. Null and empty text both arrive as null.
  std::string ansi;
  if (text && *text) ansi = ToAnsi(text);
  prt(image, x, y, width, height, srcX, srcY, srcWidth, srcHeight, GetHdc(), owner_, cl, ct, cr,
      cb, text && *text ? ansi.c_str() : nullptr);
  return 1;
}
