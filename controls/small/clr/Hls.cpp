// The picker's HLS arithmetic: integer steps with rounding terms, hue in sixths of 180.
#include "controls/small/clr/Hls.h"

#include <algorithm>

namespace clr {

namespace {

constexpr int kRgbMax = 255;
constexpr int kUndefinedHue = 120;
constexpr int kSixth = kHlsMax / 6, kThird = kHlsMax / 3, kHalf = kHlsMax / 2;

// m1 is the low level and m2 the high one. Round the wheel the result climbs for a sixth, stays at
// m2 up to the half, falls for a sixth, then rests at m1; m1 0, m2 180 and h 15 give 90.
int HueToComponent(int m1, int m2, int h) {
  // One turn is enough, as HlsToRgb shifts the hue by 60 at most.
  if (h < 0) h += kHlsMax;
  if (h > kHlsMax) h -= kHlsMax;
  if (h < kSixth) return m1 + ((m2 - m1) * h + kSixth / 2) / kSixth;
  if (h < kHalf) return m2;
  if (h < kHlsMax - kThird) return m1 + ((m2 - m1) * (kHlsMax - kThird - h) + kSixth / 2) / kSixth;
  return m1;
}

}  // namespace

void RgbToHls(int r, int g, int b, int* h, int* l, int* s) {
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const int sum = mx + mn;
  *l = (sum * kHlsMax + kRgbMax) / (2 * kRgbMax);
  // Greys must leave here: d would be 0, and the hue steps below divide by it.
  if (mx == mn) {
    *s = 0;
    *h = kUndefinedHue;
    return;
  }
  const int d = mx - mn;
  if (*l <= kHalf) *s = (d * kHlsMax + sum / 2) / sum;
  else *s = (d * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
  const int dr = ((mx - r) * kSixth + d / 2) / d;
  const int dg = ((mx - g) * kSixth + d / 2) / d;
  const int db = ((mx - b) * kSixth + d / 2) / d;
  if (r == mx) *h = db - dg;
  else if (g == mx) *h = kThird + dr - db;
  else *h = 2 * kThird + dg - dr;
  // A red with more blue than green comes out negative: 255,0,128 gives -15, which wraps to 165.
  if (*h < 0) *h += kHlsMax;
  if (*h > kHlsMax) *h -= kHlsMax;
}

void HlsToRgb(int h, int l, int s, int* r, int* g, int* b) {
  if (s == 0) {
    *r = *g = *b = l * kRgbMax / kHlsMax;
    return;
  }
  const int m2 = l <= kHalf ? (l * (s + kHlsMax) + kHalf) / kHlsMax : l + s - (l * s + kHalf) / kHlsMax;
  const int m1 = 2 * l - m2;
  *r = (HueToComponent(m1, m2, h + kThird) * kRgbMax + kHalf) / kHlsMax;
  *g = (HueToComponent(m1, m2, h) * kRgbMax + kHalf) / kHlsMax;
  *b = (HueToComponent(m1, m2, h - kThird) * kRgbMax + kHalf) / kHlsMax;
}

}  // namespace clr
