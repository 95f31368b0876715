// Colour texts, shades and scales.
#include "zapi/draw/color2.h"

#include <cstdint>
#include <string>

#include "shared/ztext.h"

namespace {

// Hexadecimal digits of colour texts are upper case only; anything else counts as 0.
int HexDigit(zchar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 0;
}

// Components stay plain ints; arithmetic that can leave the int range wraps.
int Wrap(int64_t v) { return static_cast<int>(static_cast<uint32_t>(v)); }

}  // namespace

int color2::NativeRgb(int red, int green, int blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

void color2::GetRgb(int* red, int* green, int* blue) const {
  if (red) *red = r_;
  if (green) *green = g_;
  if (blue) *blue = b_;
}

const zchar* color2::GetTxt() {
  // Three ints of at most 11 characters each and two commas fit the 50-unit buffer.
  std::string s = std::to_string(r_) + "," + std::to_string(g_) + "," + std::to_string(b_);
  size_t i = 0;
  for (; i < s.size() && i + 1 < sizeof(txt_) / sizeof(txt_[0]); ++i) txt_[i] = zchar(s[i]);
  txt_[i] = 0;
  return txt_;
}

void color2::SetRgb(int red, int green, int blue) {
  r_ = red;
  g_ = green;
  b_ = blue;
}

// "#RRGGBB..." when at least 7 units long; otherwise "r[,g][,...,b]" where the text after
// the first comma gives green and after every later comma blue (the last one wins).
void color2::SetTxt(const zchar* text) {
  r_ = g_ = b_ = 0;
  if (!text) return;
  if (text[0] == u'#' && TxtLen(text) >= 7) {
    r_ = HexDigit(text[1]) * 16 + HexDigit(text[2]);
    g_ = HexDigit(text[3]) * 16 + HexDigit(text[4]);
    b_ = HexDigit(text[5]) * 16 + HexDigit(text[6]);
    return;
  }
  r_ = TxtToInt(text);
  int commas = 0;
  for (const zchar* p = text; *p; ++p) {
    if (*p != u',' || p[1] == 0) continue;
    (commas++ == 0 ? g_ : b_) = TxtToInt(p + 1);
  }
}

void color2::Shade(int amount) {
  for (int* c : {&r_, &g_, &b_}) {
    int64_t d = int64_t(*c) - amount;
    *c = Wrap(d >= 0 ? d : 255 - d / 3);
  }
}

int color2::ScalePct(int percent) {
  if (percent >= 0) {
    if (r_ == 0 && g_ == 0 && b_ == 0) return 0;
    for (int* c : {&r_, &g_, &b_}) *c = Wrap(int64_t(*c) * percent / 100);
  } else {
    if (r_ == 255 && g_ == 255 && b_ == 255) return 0;
    for (int* c : {&r_, &g_, &b_}) *c = Wrap(*c - (255 - int64_t(*c)) * percent / 100);
  }
  return 1;
}

int color2::IsEqual(const color* other) {
  if (!other) return 0;
  int r = 0, g = 0, b = 0;
  other->GetRgb(&r, &g, &b);
  return r == r_ && g == g_ && b == b_ ? 1 : 0;
}
