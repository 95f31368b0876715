// Sub-menu popup windows: construction, painting, keys handed on by their owner, the mouse,
// and going.
#include "zfrn/pages/menu/VntSubMenu.h"

#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/pages/menu/GrpSubMenu.h"
#include "zfrn/pages/menu/MenuNav.h"
#include "zfrn/pages/menu/UMenuMedio.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Arrow key codes that OnKeyEvnt compares with the event's code; a key other than these two that
// the group leaves goes back as not handled.
enum : int { kVkUp = 38, kVkDown = 40 };

}  // namespace

// Without a parent no window is made here, so later uses of zwnd_ test it first.
VntSubMenu::VntSubMenu(int x, int y, menu* node, const zchar* txtClr, const zchar* bkClr,
                       UMenuMedio* owner, Vnt2* parent)
    : VntSmall(SmallKind::kSubMenu, parent), item_(owner), node_(node) {
  // The window starts 0 by 0 at the given point.
  if (parent) zwnd_ = parent->NvoWndPopup(u"", x, y, 0, 0, this);
  grp_ = new GrpSubMenu(txtClr, bkClr, this);
  grp_->Elm::SetAtt(u"bclr", bkClr);
  grp_->Elm::SetAtt(u"brdr", u"2,0");
  // Shown last, once the group and its colour and border are set, so that a paint caused by
  // showing finds them.
  if (zwnd_) zwnd_->Show(1);
}

VntSubMenu::~VntSubMenu() {
  // The group goes while the window still exists; grp_ is then cleared because the attribute, key
  // and mouse handlers test it.
  delete grp_;
  grp_ = nullptr;
  if (zwnd_) {
    if (MnjWin* win = Frn().win) win->DelVnt(zwnd_);
    zwnd_ = nullptr;
  }
  // A parent that is itself being destroyed must not be given the focus.
  if (Vnt2* p = Parent(); p && !p->IsDying()) p->OnSetFocus(0, 0, 0);
  if (item_) item_->DetachPopup();
}

int VntSubMenu::OnPaint(DevCon* dc, int left, int top, int right, int bottom) {
  PaintRoot(grp_, dc, left, top, right, bottom);
  return 0;
}

Base* VntSubMenu::GetRootGrp() { return grp_; }

const zchar* VntSubMenu::GetRootAtt(const zchar* name, int inherited) {
  if (!grp_) return nullptr;
  // With inherited at 0 the group's own value wins; otherwise, or when it has none, GetAtt
  // answers.
  if (!inherited) {
    if (const zchar* own = grp_->OwnAtt(name)) return own;
  }
  return grp_->GetAtt(name);
}

int VntSubMenu::OnKeyEvnt(VnEvntK* e) {
  if (!e || !grp_) return 0;
  grp_->HandleKey(e, 0, nullptr);
  // The event's own state tells whether the group used the key, as HandleKey's result is not
  // looked at.
  if (e->State == kEvntDone || e->Keep) return 1;
  int kind = 0;
  const int code = e->GetKey(&kind);
  // Only a key press wraps; the release of the same arrow returns 0.
  if (kind != kKeyDown || (code != kVkUp && code != kVkDown)) return 0;
  // A first-level popup wraps: the arrows past the ends go round.
  if (code == kVkUp) MenuNav::FocusLast(grp_);
  else MenuNav::FocusFirst(grp_);
  MarkDone(e);
  return 1;
}

int VntSubMenu::OnMouseEvnt(VnEvntM* e) {
  if (!e) return 0;
  int kind = 0, x = 0, y = 0;
  e->GetMouse(&kind, &x, &y);
  if (grp_) {
    switch (kind) {
      case kMouseLDown: grp_->HandleMouseLDown(e); break;
      case kMouseLUp: grp_->HandleMouseLUp(e); break;
      case kMouseDblClk: grp_->HandleMouseDblClk(e); break;
      case kMouseRDown: grp_->HandleMouseRDown(e); break;
      case kMouseRUp: grp_->HandleMouseRUp(e); break;
      case kMouseMove: grp_->HandleMouseMove(e); break;
      default: break;
    }
  }
  // The item completes a press on it; a press on no item (the frame) must not stay queued.
  MarkDone(e);
  return 1;
}
