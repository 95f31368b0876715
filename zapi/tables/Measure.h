// The text-measuring context of the service table: sizes text before any window exists.
#pragma once

#include <string>

#include "ZDefs.h"

namespace zapi {

void MsrOpen();   // "Arial", height 16, default weight
void MsrClose();
// "Face,size" followed by flag letters: 's' underline, 'b' bold (weight 900), 'i' italic. A
// size of 0 or less gives height -1; no comma gives height 0 (the default size) and no
// flags; null gives an empty face, height -1, italic and underline, the default weight.
void MsrSetFnt(const zchar* spec);
// The text's extent in pixels with the measuring font; length -1: the whole text; a null
// text gives 0 x 0. Measures with the default font when the context is not open.
int MsrGetDim(int* width, int* height, const zchar* text, int length);

// The font MsrSetFnt made of a spec, for tests.
struct MsrFont {
  std::u16string face;
  int height = 0;  // pixels; 0 the default size, -1 the smallest
  int weight = 0;  // 0 default, 900 bold
  bool italic = false;
  bool underline = false;
};
MsrFont ParseMsrFont(const zchar* spec);
MsrFont MsrCurrentFont();

}  // namespace zapi
