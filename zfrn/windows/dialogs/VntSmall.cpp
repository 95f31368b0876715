// The services every small window shares: what belongs to the whole run goes to the opener.
#include "zfrn/windows/dialogs/VntSmall.h"

#include "win/Zwnd.h"
#include "zfrn/elements/Base.h"
#include "zfrn/windows/base/VnEvnt.h"

// Gives the small windows their shared behaviour: a request that concerns the whole run is passed
// to the opener, and the rest gets a neutral result. The kind fixed at construction decides the
// cases where windows differ, such as who may obtain connections or whose queue takes an action.
// Forwarding tests the opener first, so a window without one still answers.
VntSmall::VntSmall(SmallKind kind, Vnt2* parent) : Vnt2(parent), kind_(kind) {}

int VntSmall::OnKeyEvnt(VnEvntK* e) {
  MarkDone(e);
  return 1;
}

int VntSmall::OnMouseEvnt(VnEvntM* e) {
  MarkDone(e);
  return 1;
}

void VntSmall::SetCursor(int shape) {
  if (kind_ != SmallKind::kDialog && zwnd_) zwnd_->SetCursorShape(shape);
}

void VntSmall::PaintRoot(Base* root, DevCon* dc, int left, int top, int right, int bottom) {
  if (!root || !dc) return;
  int w = 0, h = 0;
  if (zwnd_) zwnd_->GetClientDim(&w, &h);
  // The root is placed and sized anew on every paint, and Layout must follow before Paint so that
  // the content fits the current client area.
  root->X = 0;
  root->Y = 0;
  root->W = w < 0 ? 0 : w;
  root->H = h < 0 ? 0 : h;
  root->Layout(dc);
  root->Paint(0, 0, dc, left, top, right, bottom);
}

int* VntSmall::GetBreaks(int, int* count) {
  // The count is zeroed along with the null result, so a caller looping over it reads nothing.
  if (count) *count = 0;
  return nullptr;
}

void VntSmall::GetClientDim(int* width, int* height) {
  // Zeroed first, so that without a platform window the caller gets 0 by 0.
  if (width) *width = 0;
  if (height) *height = 0;
  if (zwnd_) zwnd_->GetClientDim(width, height);
}

Zwnd* VntSmall::NvoWndPopup(const zchar* title, int x, int y, int width, int height,
                            VntZ* sink) {
  if (kind_ != SmallKind::kSubMenu || !owner_) return nullptr;
  return owner_->NvoWndPopup(title, x, y, width, height, sink);
}

Zwnd* VntSmall::NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                          VntZ* sink) {
  if (kind_ != SmallKind::kSubMenu || !owner_) return nullptr;
  return owner_->NvoWndDlg(mode, caption, x, y, width, height, sink);
}

const zchar* VntSmall::GetSrvPag() { return owner_ ? owner_->GetSrvPag() : nullptr; }

void VntSmall::SetSrvPag(const zchar* text, int n) {
  if (owner_) owner_->SetSrvPag(text, n);
}

void VntSmall::Exit() {
  if (owner_) owner_->Exit();
}

int VntSmall::PostOwn(int code, int num, const zchar* t1, const zchar* t2, const zchar* t3) {
  if (evnts_) {
    evnts_->AddAction(code, num, t1, t2, t3, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr);
  }
  // Woken even when there is no queue, and the result is 1 either way.
  if (zwnd_) zwnd_->Wake(0);
  return 1;
}

int VntSmall::PostAction(int code, int num, const zchar* t1, const zchar* t2, const zchar* t3) {
  if (kind_ != SmallKind::kSubMenu) return PostOwn(code, num, t1, t2, t3);
  // A sub-menu opened from another sub-menu passes the action up again, until a window of another
  // kind takes it.
  return owner_ ? owner_->PostAction(code, num, t1, t2, t3) : 0;
}

Zdbs* VntSmall::NvoCnc() {
  // Message boxes and tool tips get null even when they have an opener.
  const bool asks = kind_ == SmallKind::kSubMenu || kind_ == SmallKind::kDropDown ||
                    kind_ == SmallKind::kDialog;
  return asks && owner_ ? owner_->NvoCnc() : nullptr;
}

void VntSmall::DelCnc(Zdbs* cnc) {
  // Must name the same kinds as NvoCnc, so that a connection goes back to the opener it was asked
  // from.
  const bool asks = kind_ == SmallKind::kSubMenu || kind_ == SmallKind::kDropDown ||
                    kind_ == SmallKind::kDialog;
  if (asks && owner_) owner_->DelCnc(cnc);
}

EXml* VntSmall::GetSession() { return owner_ ? owner_->GetSession() : nullptr; }

void VntSmall::ClrSession() {
  if (owner_) owner_->ClrSession();
}

const zchar* VntSmall::Translate(const zchar* text) {
  // Without an opener the result is null, not the text passed in.
  return owner_ ? owner_->Translate(text) : nullptr;
}

int VntSmall::GetDocType(const zchar* code, EXml* out) { return owner_ ? owner_->GetDocType(code, out) : 0; }
