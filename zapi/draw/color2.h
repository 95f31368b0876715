// color2: the platform's colour object, three unclamped components and a text buffer.
#pragma once

#include "draw/color.h"

// ORDER color
class color2 final : public color {
public:
  color2() = default;
  color2(int red, int green, int blue) : r_(red), g_(green), b_(blue) {}
  explicit color2(const zchar* text) { SetTxt(text); }

  void GetRgb(int* red, int* green, int* blue) const override;
  const zchar* GetTxt() override;
  void SetRgb(int red, int green, int blue) override;
  void SetTxt(const zchar* text) override;
  void Shade(int amount) override;
  int ScalePct(int percent) override;
  int IsEqual(const color* other) override;

  // The native colour value: red + green * 256 + blue * 65536, each modulo 256.
  int Native() const { return NativeRgb(r_, g_, b_); }
  static int NativeRgb(int red, int green, int blue);

private:
  int r_ = 0;
  int g_ = 0;
  int b_ = 0;
  zchar txt_[50] = {};  // filled by GetTxt
};
