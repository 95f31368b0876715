// The chart library's number and text helpers, over the common control code.
#include "controls/small/grf/GrfFmt.h"

#include "controls/common/FmtEntry.h"
#include "shared/zstring2.h"
#include "shared/ztext.h"

namespace grf {

zchar* FmtDbl(zchar* dst, int size, int, double x) {
  if (!dst || size <= 0) return dst;
  zchar whole[800];  // the widest fixed form of a double, with its sign and point
  ::FmtDbl(whole, static_cast<int>(std::size(whole)), -1, x);
  TxtCpyN(dst, whole, static_cast<size_t>(size));
  return dst;
}

void FmtNumTxt(zchar* out, int outSize, const zchar* text, int decimals, const zchar* fmt) {
  ctl::FmtNumTxt(out, outSize, text, decimals, fmt, 1, 0);
}

void FmtNumVal(zchar* out, const zchar* text, int decimals) {
  ctl::FmtNumValN(out, kNumValSize, text, decimals);
}

void DrawTxtAligned(const zchar* text, int hPlace, int x, int y, int width, int height,
                    DevCon* dc, int clipLeft, int clipTop, int clipRight, int clipBottom) {
  ctl::DrawTxtAligned(text, hPlace, 0, x, y, width, height, dc, clipLeft, clipTop, clipRight,
                      clipBottom);
}

}  // namespace grf
