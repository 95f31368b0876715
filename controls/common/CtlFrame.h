// CtlFrame: the framed face of the one-box controls (text area, list box, input field, edit
// and combo box): the frame that "brdr" asks for, the room it and the font take when the
// layout measures them, and the layout's out values.
#pragma once

#include "ZDefs.h"

class BotonVrt;
class DevCon;
class ObjBs;

namespace ctl {

// The frame kind of DevCon::DrawCtl by the second number of "brdr": 0 (or no "brdr") 4, 1
// 11, anything else 2.
int FrameKind(const zchar* brdr);
// The border width, the first number of "brdr"; 0 when absent or below 0.
int BorderWidth(const zchar* brdr);

// Where the measured frame's room goes: the control's own margins.
struct FrameRoom {
  int* left;
  int* top;
  int* right;
  int* bottom;
};
// Measures as the layout does: the control's font selected, the frame of "brdr" drawn over
// the element's box without painting (its room into room), then the font's line height,
// below-baseline and external leading. Without dc nothing is measured and the outs keep
// what they hold.
void MeasureFrame(BotonVrt* ctl, ObjBs* host, DevCon* dc, const zchar* brdr, FrameRoom room,
                  int* lineH, int* descent, int* extLead);

// The values CalcLayout hands out; each goes to its out when that is given.
struct LayoutVals {
  int left, top, right, bottom;  // the frame's room
  int cols, height, kept;        // the columns, the box height, the value kept for painting
};
void PutLayout(const LayoutVals& v, int* left, int* top, int* right, int* bottom, int* cols,
               int* height, int* kept);

}  // namespace ctl
