// Rounded boxes with corners blended by how much of each pixel the circles cover.
#include "zapi/draw/RoundBox.h"

#include <algorithm>
#include <cmath>

#include "zapi/draw/DeCon2.h"
#include "zapi/draw/color2.h"

namespace {

// Truncated square root of r^2 - v^2; 0 when that is not positive.
long long Chord(long long r, long long v) {
  long long q = r * r - v * v;
  if (q <= 0) return 0;
  // The floating-point root may land beside the exact integer, so the two loops move it until s *
  // s <= q < (s + 1) * (s + 1).
  long long s = (long long)std::sqrt(double(q));
  while (s * s > q) --s;
  while ((s + 1) * (s + 1) <= q) ++s;
  return s;
}

int Native(const Rgb& c) { return color2::NativeRgb(c.r, c.g, c.b); }

}  // namespace

// The arc inside the pixel is taken as a straight line between the points where the circle crosses
// the pixel's edges, and the area on the centre's side is returned. Callers mirror the other
// quadrants, so a and b are distances outwards from the centre. With r = 300, a = 200, b = 0 the
// crossings are xTop = 300 and xBottom = 282, which gives (291 - 200) * 100 = 9100.
int CircleCoverage(int r, int a, int b) {
  long long xTop = Chord(r, b), xBottom = Chord(r, (long long)b + 100);
  long long yLeft = Chord(r, a), yRight = Chord(r, (long long)a + 100);
  long long A = a, B = b, cov = 0;
  if (!(xBottom <= xTop && yRight <= yLeft && A < xTop)) cov = 0;
  else if (A + 100 <= xBottom) cov = 10000;
  else if (xTop <= A + 100 && A <= xBottom) cov = ((xTop + xBottom) / 2 - A) * 100;
  else if (yLeft >= B && yLeft <= B + 100 && yRight >= B && yRight <= B + 100)
    cov = ((yLeft + yRight) / 2 - B) * 100;
  else if (xTop <= A + 100 && B <= yLeft && yLeft <= B + 100) cov = (yLeft - B) * (xTop - A) / 2;
  else if (A <= xBottom && B <= yRight && yRight <= B + 100)
    cov = 10000 - (A + 100 - xBottom) * (B + 100 - yRight) / 2;
  return int(std::clamp<long long>(cov, 0, 10000));
}

void FillCut(DeCon2& dc, long long x0, long long y0, long long x1, long long y1, const Rgb& c,
             const ClipBox& clip) {
  x0 = std::max<long long>(x0, clip.l);
  y0 = std::max<long long>(y0, clip.t);
  x1 = std::min<long long>(x1, clip.r);
  y1 = std::min<long long>(y1, clip.b);
  // Strips without room arrive with reversed ends, for example x0 + R > x1 - R - 1 in a box
  // narrower than two radii, and must draw nothing.
  if (x1 < x0 || y1 < y0) return;
  dc.Pixels().Fill(int(x0), int(y0), int(x1 + 1), int(y1 + 1), Native(c));
}

RoundPainter::RoundPainter(int r, int bw, int e, const Rgb& out, const Rgb& brd, const Rgb& fil)
    : radius(r), border(std::min(bw, e ? e : r)), depth(e), outside(out), edge(brd), fill(fil) {}

void RoundPainter::PaintCorner(DeCon2& dc, int sx, int sy, Corner which,
                               const ClipBox& clip) const {
  // With R = 10 and a depth of 4, deep is 6: the 6 x 6 pixels nearest the circle's centre keep
  // what was there.
  int R = radius, Bw = border, deep = R - Depth();
  bool left = which == kTopLeft || which == kBottomLeft;
  bool top = which == kTopLeft || which == kTopRight;
  int rOut = R * 100, rIn = (R - Bw) * 100;
  for (int l = 0; l < R; ++l) {
    long long py = (long long)sy + l;
    if (py < clip.t || py > clip.b) continue;
    // dy and dx count outwards from the circle's centre, so mirroring the top and left corners
    // lets one quadrant of coverage serve all four.
    int dy = top ? R - 1 - l : l;
    for (int j = 0; j < R; ++j) {
      long long px = (long long)sx + j;
      if (px < clip.l || px > clip.r) continue;
      int dx = left ? R - 1 - j : j;
      if (Depth() != R && dx < deep && dy < deep) continue;  // deeper than the band
      Rgb c = outside;
      if (!(100LL * dx >= 100LL * R + 100LL * Bw || 100LL * dy >= 100LL * R + 100LL * Bw)) {
        long long co = CircleCoverage(rOut, dx * 100, dy * 100);
        // Capping ci at co keeps the border's share, co - ci, from going negative; the three
        // shares add up to 10000. With co = 9100, ci = 0, an edge component of 0 and 255 outside,
        // the result is 900 * 255 / 10000 = 22.
        long long ci = rIn > 0 ? std::min<long long>(CircleCoverage(rIn, dx * 100, dy * 100), co) : 0;
        auto mix = [&](int b, int o, int f) {
          return int(((co - ci) * b + (10000 - co) * o + ci * f) / 10000);
        };
        c = {mix(edge.r, outside.r, fill.r), mix(edge.g, outside.g, fill.g),
             mix(edge.b, outside.b, fill.b)};
      }
      dc.Pixels().Pixel(int(px), int(py), Native(c));
    }
  }
}

void RoundPainter::PaintStraight(DeCon2& dc, int x, int y, int width, int height,
                                 const ClipBox& clip) const {
  long long R = radius, Bw = border, E = Depth();
  long long x0 = x, y0 = y, x1 = (long long)x + width, y1 = (long long)y + height;
  if (Bw > 0) {
    FillCut(dc, x0 + R, y0, x1 - R - 1, y0 + Bw - 1, edge, clip);
    FillCut(dc, x0 + R, y1 - Bw, x1 - R - 1, y1 - 1, edge, clip);
    FillCut(dc, x0, y0 + R, x0 + Bw - 1, y1 - R - 1, edge, clip);
    FillCut(dc, x1 - Bw, y0 + R, x1 - 1, y1 - R - 1, edge, clip);
  }
  // The fill runs from the border's inner side to depth E. When the border is as thick as E the
  // ranges are reversed and FillCut drops them.
  FillCut(dc, x0 + R, y0 + Bw, x1 - R - 1, y0 + E - 1, fill, clip);
  FillCut(dc, x0 + R, y1 - E, x1 - R - 1, y1 - Bw - 1, fill, clip);
  FillCut(dc, x0 + Bw, y0 + R, x0 + E - 1, y1 - R - 1, fill, clip);
  FillCut(dc, x1 - E, y0 + R, x1 - Bw - 1, y1 - R - 1, fill, clip);
}

void RoundPainter::Paint(DeCon2& dc, int x, int y, int width, int height,
                         const ClipBox& clip) const {
  int R = radius;
  if (R > 0) {
    PaintCorner(dc, x, y, kTopLeft, clip);
    PaintCorner(dc, x + width - R, y, kTopRight, clip);
    PaintCorner(dc, x, y + height - R, kBottomLeft, clip);
    PaintCorner(dc, x + width - R, y + height - R, kBottomRight, clip);
  }
  // The strips keep R pixels away from the box's corners, so they do not overwrite the blended
  // squares.
  PaintStraight(dc, x, y, width, height, clip);
}
