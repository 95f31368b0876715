// The tool-tip window: its size from the text, and its painting.
#include "zfrn/windows/dialogs/VntToolTip.h"

#include "draw/DevCon.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Sizes a popup from its text and paints it. The constructor makes the platform window 0 by 0,
// measures the text in a device context, then resizes, fits and shows the window. Painting selects
// the same face and size as the measuring, so the box matches the drawn text. The destructor gives
// the platform window back to the window manager.
const zchar* kFace = u"MS Sans Serif";
constexpr int kSize = 13;

}  // namespace

VntToolTip::VntToolTip(int x, int y, const zchar* text, Vnt2* parent)
    : VntSmall(SmallKind::kToolTip, parent), txt_(text ? text : u"") {
  if (parent) zwnd_ = parent->NvoWndPopup(u"", x, y, 0, 0, this);
  int tw = 0, th = 0;
  MnjWin* win = Frn().win;
  if (DevCon* dc = win ? win->NvoDevCon(zwnd_ ? zwnd_->GetHnd() : nullptr) : nullptr) {
    dc->SelFnt(dc->GetFnt(kFace, kSize, 0, 0, 0, 0));
    if (!txt_.empty()) dc->GetTxtDim(&tw, &th, txt_.c_str(), -1);
    win->DelDevCon(dc);
  }
  boxW_ = tw + kPadW;
  boxH_ = th + kPadH;
  // The box is measured even without a platform window; placing and showing need one.
  if (!zwnd_) return;
  zwnd_->SetDimEx(x, y, boxW_, boxH_, 0, 1, 0);
  zwnd_->FitWorkArea();
  zwnd_->Show(1);
}

VntToolTip::~VntToolTip() {
  // Set before DelVnt, so that code run while the platform window goes finds the object already
  // dying.
  dying_ = 1;
  if (zwnd_) {
    if (MnjWin* win = Frn().win) win->DelVnt(zwnd_);
    zwnd_ = nullptr;
  }
}

int VntToolTip::OnKillFocus(unsigned, ZWParam, ZLParam) {
  if (Vnt2* p = Parent()) p->SetFocus(nullptr, 1);
  return 0;
}

int VntToolTip::OnPaint(DevCon* dc, int, int, int, int) {
  if (!dc) return 0;
  int w = 0, h = 0;
  if (zwnd_) zwnd_->GetClientDim(&w, &h);
  dc->SetTxtClrRgb(0, 0, 0);
  dc->SetBkClrRgb(255, 255, 225);
  dc->SelFnt(dc->GetFnt(kFace, kSize, 0, 0, 0, 0));
  // Opaque, clipped to the client area.
  if (!txt_.empty()) dc->DrawTxt(txt_.c_str(), 3, 1, 0, 0, w - 1, h - 1, -1, 0);
  dc->SelBrush(dc->GetBrushRgb(255, 255, 225));
  // These three fills cover the margin around the text: for a text 80 by 13 the box is 86 by 16,
  // the strips take x 1-2 and 83-84 and row 14, and the border takes the outer edge.
  dc->FillRect(1, 1, 2, h - 2, 0, 0, w - 1, h - 1);
  dc->FillRect(w - 3, 1, 2, h - 2, 0, 0, w - 1, h - 1);
  dc->FillRect(1, h - 2, w - 2, 1, 0, 0, w - 1, h - 1);
  dc->SelPen(dc->GetPenRgb(1, 0, 0, 0));
  dc->DrawRect(0, 0, w, h, 0, 0, w - 1, h - 1);
  return 0;
}

Vnt2* NvoVntToolTip(Vnt2* parent, int x, int y, const zchar* text) {
  try {
    return new VntToolTip(x, y, text, parent);
  } catch (...) {
    return nullptr;
  }
}
