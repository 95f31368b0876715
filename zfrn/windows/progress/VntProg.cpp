// The progress window: its platform window, its picture and its painting.
#include "zfrn/windows/progress/VntProg.h"

#include <string>

#include "draw/DevCon.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/windows/frame/FrnCtx.h"

VntProg::VntProg(Vnt2* parent, VntProg** holder)
    : VntSmall(SmallKind::kToolTip, parent), holder_(holder) {
  Zwnd* host = parent ? parent->GetZwnd() : nullptr;
  if (host) zwnd_ = host->NvoChildLite(kX, kY, kW, kH, this);
  // The framework's pictures lie beside the program.
  std::u16string path = kPicture;
  const zchar* prog = parent ? parent->GetCmdArg(0) : nullptr;
  if (prog && *prog) path = std::u16string(prog) + u"/" + kPicture;
  if (MnjWin* win = Frn().win) img_ = win->NvoImg(path.c_str());
}

VntProg::~VntProg() {
  if (holder_ && *holder_ == this) *holder_ = nullptr;
  MnjWin* win = Frn().win;
  if (win) {
    if (img_) win->DelImg(img_);
    if (zwnd_) {
      // Closing first detaches the native window, so that it no longer reaches this object.
      if (!nativeGone_) win->CloseVnt(zwnd_);
      win->DelVnt(zwnd_);
    }
  }
  img_ = nullptr;
  zwnd_ = nullptr;
}

int VntProg::OnDestroy(unsigned, ZWParam, ZLParam) {
  nativeGone_ = 1;
  return 1;
}

int VntProg::OnPaint(DevCon* dc, int left, int top, int right, int bottom) {
  if (!dc || !zwnd_ || !img_) return 0;
  int w = 0, h = 0;
  zwnd_->GetClientDim(&w, &h);
  if (w == 0 || h == 0 || right == 0 || bottom == 0) return 0;
  dc->DrawImg(img_, 0, 0, w, h, 0, 0, w, h, left, top, right, bottom, nullptr);
  return 0;
}
