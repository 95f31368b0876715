// Integer conversions between RGB (0 to 255) and the picker's HLS space, whose hue,
// luminance and saturation run from 0 to 180.
#pragma once

namespace clr {

inline constexpr int kHlsMax = 180;

// Hue 120 when the colour is a grey (saturation 0).
void RgbToHls(int r, int g, int b, int* h, int* l, int* s);
void HlsToRgb(int h, int l, int s, int* r, int* g, int* b);

}  // namespace clr
