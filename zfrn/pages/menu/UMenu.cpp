// Titles of the menu bar: focus states, keys, the mouse and their popups.
#include "zfrn/pages/menu/UMenu.h"

#include "shared/ztext.h"
#include "win/Zwnd.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/menu/GrpSubMenu.h"
#include "zfrn/pages/menu/MenuNav.h"
#include "zfrn/pages/menu/VntSubMenu.h"
#include "zfrn/pages/menu/menu.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Moves one title of the bar between its focus states in answer to keys, clicks and mouse moves,
// and owns the popup window while it is open. The state is not stored but read off popup_ and
// selected_; keys and clicks change it through SetFocus, which opens or closes the popup and
// repaints. A key goes to the open popup first and is tried here only when it comes back unused.
// Before a key or click opens a title, the other titles let go and then the bar takes the input.
enum : int {
  kVkEnter = 13, kVkAlt = 18, kVkEscape = 27, kVkSpace = 32, kVkUp = 38, kVkDown = 40,
  kVkF4 = 115,
};

const zchar* Val(Elm* e, const zchar* name) {
  Att* a = e ? e->FindAtt(name) : nullptr;
  const zchar* v = a ? a->GetStr(kSlotText) : nullptr;
  return v && *v ? v : nullptr;
}

}  // namespace

UMenu::UMenu(EvntLst* lst, Vnt2* wnd, GrpMenu* bar, menu* node, const zchar* txtClr,
             const zchar* bkClr)
    : UMenuMedio(lst, wnd, bar), node_(node) {
  SetStr(kSlotName, u"title");
  Elm::SetAtt(u"cPn", txtClr);
  Elm::SetAtt(u"cBk", bkClr);
}

UMenu::~UMenu() {
  // Quietly: the window may be going too.
  if (VntSubMenu* p = popup_) {
    // Cleared before the window closes, so that a call back into this title finds no popup to
    // close again.
    popup_ = nullptr;
    Vnt2::CloseAndDelete(p);
  }
}

GrpMenu* UMenu::Bar() const { return dynamic_cast<GrpMenu*>(Parent); }

void UMenu::BarTakesInput() {
  if (GrpMenu* bar = Bar()) bar->TakeInput();
}

void UMenu::SuspendFocus(int) {
  if (!hot_) return;
  hot_ = 0;
  Invalidate(this);
}

int UMenu::GetFocus() {
  if (!popup_) return selected_ ? 1 : 0;
  GrpSubMenu* g = popup_->GetGrp();
  return g && g->GetFocus() ? 3 : 2;
}

int UMenu::CanFocus(int flag) { return node_ || flag <= 0 ? 1 : 0; }

Base* UMenu::GetFocusElm(int) { return selected_ || popup_ ? this : nullptr; }

// The result 1 says that the state was taken, not that a popup is there: without a window
// OpenPopup opens nothing, so HandleKey tests popup_ again afterwards.
int UMenu::SetFocus(int state, int, int) {
  if (state != 0 && !node_) return 0;
  const int wasHot = hot_, wasSel = selected_;
  const VntSubMenu* wasPopup = popup_;
  if (state <= 1) {
    if (popup_) {
      VntSubMenu* p = popup_;
      popup_ = nullptr;
      if (GrpSubMenu* g = p->GetGrp()) g->SetFocus(0, 0, 0);
      Vnt2::CloseAndDelete(p);
      hot_ = 0;
    }
    selected_ = state > 0 ? 1 : 0;
  } else {
    selected_ = 0;
    if (!popup_) OpenPopup();
    if (state == 3 && popup_) MenuNav::FocusFirst(popup_->GetGrp());
  }
  if (wasHot != hot_ || wasSel != selected_ || wasPopup != popup_) Invalidate(this);
  // Makes the next mouse move only record its position, so a pointer at rest does not undo a
  // change made by keyboard.
  lastX_ = lastY_ = 0;
  return 1;
}

void UMenu::CloseDropDown(int) {
  if (!popup_) return;
  SetFocus(0, 0, 0);
  Invalidate(this);
}

void UMenu::DetachPopup() { popup_ = nullptr; }

void UMenu::OpenPopup() {
  if (popup_ || !node_ || !Wnd) return;
  int zx = 0, zy = 0, zw = 0, zh = 0, ox = 0, oy = 0, bx = 0, by = 0, bw = 0, bh = 0;
  Zwnd* z = Wnd->GetZwnd();
  if (z) z->GetDim(&zx, &zy, &zw, &zh);
  Wnd->GetTipOffset(&ox, &oy);
  GetWndBox(this, &bx, &by, &bw, &bh);
  // One pixel right of the title's left edge and two above its bottom: a window at 100,50 without
  // offset and a title at 20,0 that is 24 high put the popup at 121,72.
  popup_ = new VntSubMenu(zx + ox + bx + 1, zy + oy + by + bh - 2, node_, OwnAtt(u"cPn"),
                          OwnAtt(u"cBk"), this, Wnd);
  if (auto* root = dynamic_cast<BaseP*>(Wnd->GetRootGrp())) root->ClrBarHilite();
  if (z) z->Invalidate(-1, -1, -1, -1);
}

// ---- Keys ----------------------------------------------------------------------------------

int UMenu::HandleKey(VnEvntK* key, int, Base**) {
  if (!key) return 0;
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  const bool down = kind == kKeyDown || kind == kKeySysDown;
  // Alt+F4 closes the popup but is not marked done here, so the key stays available to whoever
  // handles it next.
  if (code == kVkF4 && down && alt && !shift && !ctrl) CloseDropDown(0);
  if (popup_) {
    popup_->OnKeyEvnt(key);
    if (key->State == kEvntDone) return 1;
    if (key->Keep) return 0;
  }
  // One step back per Escape: from an open popup to the selected title, from there to no focus.
  if (code == kVkEscape && kind == kKeyChar && (popup_ || selected_)) {
    SetFocus(popup_ ? 1 : 0, 0, 0);
    MarkDone(key);
    return 1;
  }
  if (code == kVkAlt && kind == kKeySysUp) {
    SetFocus(selected_ ? 0 : 1, 0, 0);
    Invalidate(this);
    MarkDone(key);
    return 1;
  }
  const zchar* hk = Val(node_, u"hk");
  int h = hk ? hk[0] : 0;
  // Upper case, as the key codes of letters are: "f" (102) becomes 70, which matches Alt+F as a
  // system key, while 70 + 32 matches the typed small letter.
  if (h >= 'a' && h <= 'z') h -= 32;
  GrpMenu* bar = Bar();
  const int c = bar ? MenuNav::HolderState(bar) : 0;
  const bool near = selected_ || hot_;
  // Alt with the letter works while no title holds the focus, the letter alone once a title is
  // selected. With a popup open (holder state 2 or 3) letters are left to the popup's items.
  const bool byHotKey = h && ((alt && c == 0) || c == 1) &&
                        ((kind == kKeySysDown && code == h) ||
                         (kind == kKeyChar && (code == h || (h >= 'A' && h <= 'Z' && code == h + 32))));
  const bool open = (kind == kKeyChar && (code == kVkEnter || code == kVkSpace) && near) ||
                    (kind == kKeyDown && (code == kVkUp || code == kVkDown) && near) || byHotKey;
  if (!open || popup_ || !node_) return 0;
  // Another title that is still selected lets go first.
  if (bar) {
    for (size_t i = 0; i < bar->GetChildCnt(); ++i) {
      Base* t = bar->GetChildAt(i);
      if (t && t != this && t->GetFocus()) t->SetFocus(0, 0, 0);
    }
  }
  BarTakesInput();
  SetFocus(2, 0, 0);
  if (popup_) {
    if (GrpSubMenu* g = popup_->GetGrp()) g->SetFocus(1, 0, 0);
  }
  MarkDone(key);
  return 1;
}

// ---- Mouse ---------------------------------------------------------------------------------

int UMenu::HandleMouseLDown(VnEvntM* m) {
  if (!m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  if (!HasPoint(this, x, y)) return 0;
  if (Wnd && Wnd->GetZwnd()) Wnd->GetZwnd()->SetFocus();
  if (GrpMenu* bar = Bar()) {
    for (size_t i = 0; i < bar->GetChildCnt(); ++i) {
      Base* t = bar->GetChildAt(i);
      if (t && t != this && t->GetFocus()) t->SetFocus(0, 0, 0);
    }
  }
  // A click on a title that is already open leaves its popup open but is still used up.
  if (!popup_ && node_) {
    BarTakesInput();
    SetFocus(2, 0, 0);
  }
  MarkDone(m, this);
  return 1;
}

int UMenu::HandleMouseMove(VnEvntM* m) {
  if (!m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  if (!HasPoint(this, x, y)) {
    if (popup_) popup_->OnMouseMove(x, y);
    if (hot_) {
      hot_ = 0;
      Invalidate(this);
      if (Wnd) Wnd->RelCapture();
    }
    return 0;
  }
  if (lastX_ == 0 && lastY_ == 0) {
    lastX_ = x;
    lastY_ = y;
    return 0;
  }
  if (x == lastX_ && y == lastY_) return 0;
  const int wasHot = hot_, wasSel = selected_;
  const VntSubMenu* wasPopup = popup_;
  // An open menu follows the mouse along the bar.
  if (GrpMenu* bar = Bar()) {
    for (size_t i = 0; i < bar->GetChildCnt(); ++i) {
      Base* t = bar->GetChildAt(i);
      if (!t || t == this || t->GetElmType() != kKindMenu) continue;
      // The neighbour's state is carried over: if it was 3, its popup closes and this title opens
      // its own with the first item focused.
      if (const int st = t->GetFocus()) {
        t->SetFocus(0, 0, 0);
        SetFocus(st, 0, 0);
        break;
      }
    }
  }
  hot_ = selected_ ? 0 : 1;
  if (!Wnd || !Wnd->HasFocus() || Wnd->IsMenuLock()) hot_ = 0;
  selected_ = 0;
  if (wasHot != hot_ || wasSel != selected_ || wasPopup != popup_) Invalidate(this);
  // Stored last, since SetFocus above may have reset the position to 0,0.
  lastX_ = x;
  lastY_ = y;
  if (Wnd) Wnd->SetCapture(this);
  MarkDone(m, this);
  return 1;
}

int UMenuI::HandleMouseMove(VnEvntM* m) {
  MarkDone(m, this);
  return 1;
}
