// color: the colour object that crosses library boundaries.
#pragma once

#include "ZDefs.h"

// ORDER color: the slots below are a cross-library vtable; never reorder them.
// Components are plain ints and are never clamped; a native colour takes each modulo 256.
// Colour texts are "r,g,b" in decimal or "#RRGGBB" (upper-case hexadecimal digits).
class ZIFACE color {
public:
  virtual ~color() {}                                      // 0
  virtual void GetRgb(int* red, int* green, int* blue) const = 0;  // 1 null outputs skipped
  virtual const zchar* GetTxt() = 0;                       // 2 "r,g,b", valid until the next call
  virtual void SetRgb(int red, int green, int blue) = 0;   // 3
  virtual void SetTxt(const zchar* text) = 0;              // 4 null gives 0,0,0
  virtual void Shade(int amount) = 0;                      // 5 darker by amount, wrapping above 255
  virtual int ScalePct(int percent) = 0;                   // 6 >= 0 towards black, < 0 towards white;
                                                           //   1 when changed
  virtual int IsEqual(const color* other) = 0;             // 7 1 when the components match
};
inline constexpr int kColorSlots = 8;
