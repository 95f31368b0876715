// The progress window: its platform window and picture, painting, and the services it
// answers for its opener.
#include "zfrn/windows/progress/VntProg.h"

#include <string>

#include "draw/DevCon.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/frame/FrnCtx.h"

VntProg::VntProg(Vnt2* parent, VntProg** holder) : Vnt2(parent), holder_(holder) {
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

int VntProg::OnKeyEvnt(VnEvntK* e) {
  MarkDone(e);
  return 1;
}

int VntProg::OnMouseEvnt(VnEvntM* e) {
  MarkDone(e);
  return 1;
}

int* VntProg::GetBreaks(int, int* count) {
  if (count) *count = 0;
  return nullptr;
}

int VntProg::SavePagAs(const zchar*, int, int, int* exists) {
  if (exists) *exists = 0;
  return 0;
}

void VntProg::GetClientDim(int* width, int* height) {
  if (owner_) {
    owner_->GetClientDim(width, height);
    return;
  }
  if (width) *width = 0;
  if (height) *height = 0;
}

// ---- Run-wide services: the opener's ---------------------------------------------------

const zchar* VntProg::GetSrvPag() { return owner_ ? owner_->GetSrvPag() : u""; }

const zchar* VntProg::GetCfg(const zchar* section, const zchar* key, int raw) {
  return owner_ ? owner_->GetCfg(section, key, raw) : nullptr;
}

int VntProg::SetCfg(const zchar* section, const zchar* key, const zchar* value) {
  return owner_ ? owner_->SetCfg(section, key, value) : 0;
}

const zchar* VntProg::GetCmdArg(int what) { return owner_ ? owner_->GetCmdArg(what) : nullptr; }
const zchar* VntProg::GetEmpName() { return owner_ ? owner_->GetEmpName() : u""; }
Zdbs* VntProg::NvoCnc() { return owner_ ? owner_->NvoCnc() : nullptr; }

void VntProg::DelCnc(Zdbs* cnc) {
  if (owner_) owner_->DelCnc(cnc);
}

EXml* VntProg::GetSession() { return owner_ ? owner_->GetSession() : nullptr; }
const zchar* VntProg::Translate(const zchar* text) { return owner_ ? owner_->Translate(text) : text; }
