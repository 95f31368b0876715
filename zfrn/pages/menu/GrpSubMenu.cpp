// The content group of sub-menu popups: its items, colours, keys and mouse moves.
#include "zfrn/pages/menu/GrpSubMenu.h"

#include <algorithm>

#include "draw/color.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/pages/menu/MenuNav.h"
#include "zfrn/pages/menu/USubMenu.h"
#include "zfrn/pages/menu/VntSubMenu.h"
#include "zfrn/pages/menu/menu.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

enum : int { kVkUp = 38, kVkDown = 40 };

// Comes back null when there is no window or when no colour could be made from the text, so every
// user of the five colours has to allow for null.
color* Shaded(MnjWin* win, const zchar* text, int pct) {
  color* c = win ? win->NvoClrTxt(text) : nullptr;
  if (c) c->ScalePct(pct);
  return c;
}

}  // namespace

GrpSubMenu::GrpSubMenu(const zchar* txtClr, const zchar* bkClr, VntSubMenu* wnd)
    : Grupo(nullptr, wnd, nullptr, 10, 20), node_(wnd ? wnd->GetNode() : nullptr) {
  SetStr(kSlotName, u"grp");
  Elm::SetAtt(u"clr", txtClr);
  Elm::SetAtt(u"bclr", bkClr);
  // Without a window all five colour fields stay null; the items are still built with them and the
  // destructor skips them.
  MnjWin* win = Frn().win;
  if (win) {
    light_ = Shaded(win, bkClr, -80);
    text_ = win->NvoClrTxt(txtClr);
    sel_ = win->NvoClrRgb(10, 36, 106);
    back_ = win->NvoClrTxt(bkClr);
    dark_ = Shaded(win, bkClr, 50);
  }
  Elm::SetAtt(u"brdr", u"4,19");
  for (size_t i = 0; node_ && i < node_->GetChildCnt(); ++i) {
    menu* child = node_->GetNode(i);
    if (!child) continue;
    int w = 0, h = 0;
    // The row comes from count_, not from i, so a null node leaves no empty row: nodes A, null, B
    // land in rows 0 and 1.
    const int row = count_;
    auto* item = new USubMenu(Evnts, wnd, this, row, child, text_, back_, dark_, nullptr, light_,
                              sel_, &w, &h);
    widest_ = std::max(widest_, w);
    heightSum_ += h;
    // Column 0 is set again for each item with the running maximum; item widths 80, 120, 90 set it
    // to 80, 120, 120.
    Cols.SetCol(0, widest_, 2, 2);
    Rows.Grow(row);
    Rows.SetRow(row, h, 0, 0, 0);
    InsChild(GetChildCnt(), item);
    ++count_;
  }
  Zwnd* z = wnd ? wnd->GetZwnd() : nullptr;
  if (z) {
    int x = 0, y = 0, cw = 0, ch = 0;
    z->GetDim(&x, &y, &cw, &ch);
    // The position read just before is kept and only the size changes. Two items 80 and 120 wide
    // and 20 high each give 125 by 45. FitWorkArea has to come after this, since it needs the
    // final size.
    z->SetDimEx(x, y, widest_ + 5, heightSum_ + 5, 0, 1, 0);
    z->FitWorkArea();
  }
}

GrpSubMenu::~GrpSubMenu() {
  // The items reach the colours while they close their popups.
  DelChildren();
  if (MnjWin* win = Frn().win) {
    for (color* c : {light_, text_, sel_, back_, dark_}) {
      if (c) win->DelClr(c);
    }
  }
}

int GrpSubMenu::SetFocus(int state, int dir, int flag) {
  return MenuNav::SetGroupFocus(this, state, dir, flag);
}

// Moves the selection one selectable item in the direction of step and hands the holder's state
// on, with 0 raised to 1 and 2 raised to 3. The holder is released only once a target is found, so
// at either end it keeps its selection and the result is null: from item 2 of 0..2, step 1 starts
// at 3 and the loop never runs.
Base* GrpSubMenu::FocusStep(int step) {
  Base* holder = GetFocusElm(0);
  if (!holder) return nullptr;
  int state = holder->GetFocus();
  if (state == 0) state = 1;
  if (state == 2) state = 3;
  int at = -1;
  const int n = static_cast<int>(GetChildCnt());
  for (int i = 0; i < n; ++i) {
    if (GetChildAt(static_cast<size_t>(i)) == holder) at = i;
  }
  for (int i = at + step; i >= 0 && i < n; i += step) {
    Base* c = GetChildAt(static_cast<size_t>(i));
    if (!c || !c->CanFocus(1)) continue;
    // 37 stands for backwards and 38 for forwards, as in MenuNav. They are not the arrow codes
    // above, although 38 is also kVkUp.
    holder->SetFocus(0, step < 0 ? 37 : 38, 1);
    c->SetFocus(state, step < 0 ? 37 : 38, 1);
    Invalidate(this);
    return c;
  }
  return nullptr;
}

Base* GrpSubMenu::FocusDown() { return FocusStep(1); }
Base* GrpSubMenu::FocusUp() { return FocusStep(-1); }

int GrpSubMenu::HandleKey(VnEvntK* key, int design, Base** out) {
  if (!key) return 0;
  // Only a key in state 0 is offered to the items; one that arrives in another state goes straight
  // to the arrow handling. A key marked Keep returns at once, before its state is touched.
  if (key->State == 0) {
    if (MenuNav::OfferToChildren(this, key, design && GetCaretState(), out)) return 1;
    if (key->Keep) return 0;
  }
  key->State = 1;
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  if (kind != kKeyDown || (code != kVkDown && code != kVkUp)) return 0;
  // With no item left in that direction the key is not marked done, and the caller gets 0.
  if (!(code == kVkDown ? FocusDown() : FocusUp())) return 0;
  MarkDone(key);
  return 1;
}

int GrpSubMenu::HandleMouseMove(VnEvntM* m) {
  if (!m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  Zwnd* z = Wnd ? Wnd->GetZwnd() : nullptr;
  Base* e = HasPoint(this, x, y) ? GetElmAt(x, y) : nullptr;
  if (e && e != this) {
    e->HandleMouseMove(m);
    // The item's answer is read from the event, so this test must come before MarkDone below,
    // which marks the move done in every case, even for a point outside the group.
    if (m->State == kEvntDone) {
      if (z) z->CaptureMouse();
    } else if (z) {
      z->ReleaseMouse();
    }
  } else if (z) {
    z->ReleaseMouse();
  }
  MarkDone(m, this);
  return 1;
}

int GrpSubMenu::HandleMouseWheel(VnEvntM*) { return 0; }
