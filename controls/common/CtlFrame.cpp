// The framed face of the one-box controls.
#include "controls/common/CtlFrame.h"

#include <algorithm>

#include "controls/common/CtlBase.h"
#include "ctl/BotonVrt.h"
#include "ctl/ObjBs.h"
#include "draw/DevCon.h"

namespace ctl {

// A missing "brdr" counts as style 0, so it gets the same frame kind as an explicit 0.
int FrameKind(const zchar* brdr) {
  const int style = brdr ? PairNum(brdr, 1) : 0;
  return style == 0 ? 4 : style == 1 ? 11 : 2;
}

int BorderWidth(const zchar* brdr) { return std::max(0, brdr ? PairNum(brdr, 0) : 0); }

// The order matters: the control's font must be selected in dc before its metrics are read. A
// missing control or host stops the measuring just as a missing dc does.
void MeasureFrame(BotonVrt* ctl, ObjBs* host, DevCon* dc, const zchar* brdr, FrameRoom room,
                  int* lineH, int* descent, int* extLead) {
  if (!dc || !host || !ctl) return;
  int x, y, w, h;
  host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  ctl->SelectFnt(0, dc, nullptr);
  // The texts are empty because only the frame's room is wanted, which comes back through the four
  // margin pointers.
  dc->DrawCtl(FrameKind(brdr), x, y, w, h, BorderWidth(brdr), u"", u"", u"", u"", 0, nullptr,
              nullptr, 0, 0, room.left, room.top, room.right, room.bottom, 0, 0, 0, 0, 0);
  // Average width and internal leading are fetched but not passed on.
  int avg = 0, intLead = 0;
  dc->GetFntMetrics(&avg, lineH, descent, &intLead, extLead);
}

void PutLayout(const LayoutVals& v, int* left, int* top, int* right, int* bottom, int* cols,
               int* height, int* kept) {
  if (left) *left = v.left;
  if (top) *top = v.top;
  if (right) *right = v.right;
  if (bottom) *bottom = v.bottom;
  if (cols) *cols = v.cols;
  if (height) *height = v.height;
  if (kept) *kept = v.kept;
}

}  // namespace ctl
