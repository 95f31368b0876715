// The content group of drop-down list windows: its colours and the mouse on its list.
#include "zfrn/windows/dropdown/GrpCmb.h"

#include "draw/color.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"
#include "win/Zwnd.h"
#include "zfrn/windows/dropdown/VntCmb.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Routes the mouse of a drop-down list to the element under the point and holds the list's five
// colours. A press is remembered in pressed_, and the next release that reaches the group goes to
// that element, wherever the pointer is by then. Presses, releases and double clicks aimed at the
// group itself call the Grupo handler by its qualified name, because a virtual call would enter
// the same method again without end.
color* Shaded(MnjWin* win, const zchar* text, int pct) {
  color* c = win ? win->NvoClrTxt(text) : nullptr;
  if (c) c->ScalePct(pct);
  return c;
}

}  // namespace

GrpCmb::GrpCmb(const zchar* txtClr, const zchar* bkClr, VntCmb* wnd)
    : Grupo(nullptr, wnd, nullptr, 10, -1) {
  Elm::SetAtt(u"clr", txtClr);
  Elm::SetAtt(u"bclr", bkClr);
  if (MnjWin* win = Frn().win) {
    light_ = Shaded(win, bkClr, -80);
    text_ = win->NvoClrTxt(txtClr);
    sel_ = win->NvoClrRgb(10, 36, 106);
    back_ = win->NvoClrTxt(bkClr);
    dark_ = Shaded(win, bkClr, 50);
  }
}

GrpCmb::~GrpCmb() {
  // Cleared first, since it may point to one of the children deleted next.
  pressed_ = nullptr;
  DelChildren();
  if (MnjWin* win = Frn().win) {
    for (color* c : {light_, text_, sel_, back_, dark_}) {
      if (c) win->DelClr(c);
    }
  }
}

Base* GrpCmb::Under(int x, int y) {
  Base* e = GetElmAt(x, y);
  return e ? e : this;
}

int GrpCmb::HandleMouseLDown(VnEvntM* m) {
  if (!m) return 0;
  int kind = 0, x = 0, y = 0;
  m->GetMouse(&kind, &x, &y);
  Base* e = Under(x, y);
  const int k = e->GetElmType();
  // A press on a menu or submenu element leaves the open drop-down standing; a press elsewhere
  // closes it before the element sees the event.
  if (k != kKindMenu && k != kKindSubMenu) CloseDropDown(0);
  pressed_ = e;
  if (e == this) Grupo::HandleMouseLDown(m);
  else e->HandleMouseLDown(m);
  MarkDone(m, e);
  return 1;
}

int GrpCmb::HandleMouseLUp(VnEvntM* m) {
  if (!m) return 0;
  int kind = 0, x = 0, y = 0;
  m->GetMouse(&kind, &x, &y);
  Base* e = pressed_;
  pressed_ = nullptr;
  if (!e) {
    // With no remembered press, a release counts only inside the group.
    if (!HasPoint(this, x, y)) return 0;
    e = Under(x, y);
  }
  return e == this ? Grupo::HandleMouseLUp(m) : e->HandleMouseLUp(m);
}

int GrpCmb::HandleMouseDblClk(VnEvntM* m) {
  if (!m) return 0;
  int kind = 0, x = 0, y = 0;
  m->GetMouse(&kind, &x, &y);
  if (!HasPoint(this, x, y)) return 0;
  Base* e = Under(x, y);
  return e == this ? Grupo::HandleMouseDblClk(m) : e->HandleMouseDblClk(m);
}

int GrpCmb::HandleMouseMove(VnEvntM* m) {
  if (!m) return 0;
  int kind = 0, x = 0, y = 0;
  m->GetMouse(&kind, &x, &y);
  if (!HasPoint(this, x, y)) {
    if (Wnd && Wnd->GetZwnd()) Wnd->GetZwnd()->ReleaseMouse();
    return 0;
  }
  Base* e = GetElmAt(x, y);
  return e && e != this ? e->HandleMouseMove(m) : 0;
}
