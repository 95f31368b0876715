// The chart library's own number and text helpers: the shared forms, each with the
// difference the axis labels need.
#pragma once

#include "ZDefs.h"

class DevCon;

namespace grf {

// Axis number texts are built in this many characters, label lines in kLineTxtSize;
// longer texts are cut.
inline constexpr int kNumTxtSize = 30;
inline constexpr int kLineTxtSize = 300;
inline constexpr int kNumValSize = 300;

// Always the automatic precision, whatever decimals asks for: "0" below 1e-9, else fixed
// with 15 minus the integer digits (at most 10, 2 when negative), trailing zeros and a
// bare point removed. A text longer than size - 1 is cut.
zchar* FmtDbl(zchar* dst, int size, int decimals, double x);
// A plain number text in the display form of the format, always with fixed decimals and
// thousands grouping; a zero is never blanked.
void FmtNumTxt(zchar* out, int outSize, const zchar* text, int decimals, const zchar* fmt);
// The fixed print form with "." and ","; out holds kNumValSize characters.
void FmtNumVal(zchar* out, const zchar* text, int decimals);
// The text placed horizontally in its box (0 or more the left margin, 9999 centred, a
// negative value the right margin) at the box's top; the rest of the box is filled with
// the selected brush.
void DrawTxtAligned(const zchar* text, int hPlace, int x, int y, int width, int height,
                    DevCon* dc, int clipLeft, int clipTop, int clipRight, int clipBottom);

}  // namespace grf
