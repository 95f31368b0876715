// The window content root: layout with fitted bars, painting, the mouse routing with press
// targets, the input part and the status bar's message and progress items.
//
// Sections:
//   Construction
//   Layout and painting
//   Mouse
//   Input part
//   Status bar
#include "zfrn/pages/root/GrpBaseP2.h"

#include <algorithm>
#include <vector>

#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/elements/toolbar/Tool.h"
#include "zfrn/pages/menu/UMenu.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/pages/status/ObjStt.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Runs the content of a window from its root group: it places the children, paints them in two
// passes and routes mouse and focus changes. A press remembers the element that took it in LPress
// or RPress, and ReleaseTo later delivers the release there if the element is still in the tree.
// Mouse events that are not kept are marked done after a press, release or double click, even when
// no element used them. Part records which child holds the input, while ResumePartFocus goes by
// the focus state of the bars themselves. The status bar functions at the end do nothing without a
// status bar.
bool Done(VnEvnt* e) { return e && e->State == kEvntDone; }

bool HasTag(Base* e, const zchar* tag) {
  return e && e->GetName() && TxtCmp(e->GetName(), tag) == 0;
}

// Null is not a bar, and FitBar relies on this for a line at the end of the children.
bool IsBar(Base* e) { return HasTag(e, u"toolBar") || HasTag(e, u"menuBar"); }

// Stops after the first match, because the deletion shifts the attributes behind it.
void DelOwnAtt(Base* e, const zchar* name) {
  for (size_t i = 0; i < e->GetAttCnt(); ++i) {
    Att* a = e->GetAtt(i);
    if (a && a->GetName() && TxtCmp(a->GetName(), name) == 0) {
      e->DelAtt(i);
      return;
    }
  }
}

// Whether e is root or one of its elements, found by address alone: an element that took a
// press or the mouse may have gone with a page rebuilt before the release.
bool InTree(Base* root, const Base* e) {
  if (!root || !e) return false;
  // An own stack replaces recursion, so a deep tree does not use up the call stack.
  std::vector<Base*> todo{root};
  while (!todo.empty()) {
    Base* b = todo.back();
    todo.pop_back();
    if (b == e) return true;
    for (size_t i = 0; i < b->GetChildCnt(); ++i) {
      if (Base* c = b->GetChildAt(i)) todo.push_back(c);
    }
  }
  return false;
}

// Cells that the root paints after the other children, as its cell pass.
bool IsCellKind(int kind) { return kind == kKindTab || kind == kKindBlanco || kind == kKindCrLf; }

}  // namespace

// ============================================================================
// Construction
// ============================================================================

GrpBaseP2::GrpBaseP2(Vnt2* wnd) : GrpBaseP(nullptr, wnd, nullptr, -1, -1) {}

GrpBaseP2::~GrpBaseP2() {
  // The references point into the own tree, which the group deletes.
  Capture = LPress = RPress = nullptr;
  MenuBar = ToolBar = nullptr;
  StatusBar = nullptr;
}

Base* GrpBaseP2::GetPagHolder() { return nullptr; }
Base* GrpBaseP2::GetCurPag(int) { return nullptr; }

// ============================================================================
// Layout and painting
// ============================================================================

void GrpBaseP2::FitBar(size_t index) {
  Base* c = GetChildAt(index);
  if (!c) return;
  int d[4];
  if (HasTag(c, u"hLine")) {
    // The line shows unless an empty bar follows it, directly or after one line break. For
    // "hLine", "br" and a tool bar without children, a is true because "br" is not a bar, but b is
    // false, so the line collapses.
    Base* n1 = GetChildAt(index + 1);
    Base* n2 = GetChildAt(index + 2);
    const bool a = (n1 && n1->GetChildCnt() > 0) || !IsBar(n1);
    const bool b = !HasTag(n1, u"br") || (n2 && n2->GetChildCnt() > 0) || !IsBar(n2);
    if (a && b) {
      DelOwnAtt(c, u"dim");  // a line without "dim" spans its row
    } else {
      ParseDim(c->OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
      // Only the first two values become 0. The branch above removes "dim" again once the bar has
      // content, so the line comes back at a later layout.
      c->SetDim(0, 0, d[2], d[3]);
    }
  } else if (IsBar(c)) {
    ParseDim(c->OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
    // The second value is set to 1 or 0 from the child count at each layout, so a bar that gains
    // its first child reappears without further help; the other three values are kept.
    c->SetDim(d[0], c->GetChildCnt() > 0 ? 1 : 0, d[2], d[3]);
  }
}

void GrpBaseP2::Layout(DevCon* dc) {
  GrpMeasureScope scope(this);
  MnjWin* win = Frn().win;
  DevCon* borrowed = nullptr;
  // A context passed in stays with the caller; only the one created here is deleted at the end.
  if (!dc && win) dc = borrowed = win->NvoDevCon(nullptr);
  int wx, wy;
  GetWndBox(this, &wx, &wy, nullptr, nullptr);

  // No ruler, no frame measure and no fixed content size; the bars fit before each place.
  FlowPasses(dc, wx, wy, false);
  if (borrowed) win->DelDevCon(borrowed);
}

void GrpBaseP2::Paint(int inverse, int design, DevCon* dc, int cl, int ct, int cr, int cb) {
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (c && !IsCellKind(c->GetElmType())) c->Paint(inverse, design, dc, cl, ct, cr, cb);
  }
  // The cell pass lies between this reset and FlushCells. The paint box must be set before the
  // first cell child paints, and the flush must follow the last one.
  ResetPaintCache(0);
  PaintX = 0;
  PaintY = 0;
  PaintW = cr;
  PaintH = cb;
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (c && IsCellKind(c->GetElmType())) c->Paint(inverse, design, dc, cl, ct, cr, cb);
  }
  FlushCells(1, dc, cl, ct, cr, cb);
}

// ============================================================================
// Mouse
// ============================================================================

int GrpBaseP2::Press(VnEvntM* m, Base** target, bool left) {
  if (!m) return 0;
  // Comes before the routing and also applies to a press outside the root.
  if (left) CloseDropDown(0);
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  if (HasPoint(this, x, y)) {
    if (left) Grupo::HandleMouseLDown(m);
    else Grupo::HandleMouseRDown(m);
  }
  // A kept event leaves the earlier target in place and is not marked done, so it can be routed
  // again.
  if (!m->Keep) {
    *target = m->Target;
    MarkDone(m);
  }
  // Runs for kept events too, since the routing may have moved the focus between the bars and the
  // page.
  ResumePartFocus();
  return Done(m);
}

int GrpBaseP2::HandleMouseLDown(VnEvntM* m) { return Press(m, &LPress, true); }

int GrpBaseP2::HandleMouseRDown(VnEvntM* m) { return Press(m, &RPress, false); }

int GrpBaseP2::ReleaseTo(VnEvntM* m, Base** target, bool left) {
  if (!m) return 0;
  // The pointer position is not tested: the release reaches the element even when the button goes
  // up elsewhere. A null target or one that has left the tree gets nothing, but the release still
  // counts as done.
  if (InTree(this, *target)) {
    if (left) (*target)->HandleMouseLUp(m);
    else (*target)->HandleMouseRUp(m);
  }
  // A kept release keeps its target, so the same element receives it when it comes again.
  if (!m->Keep) {
    *target = nullptr;
    MarkDone(m);
  }
  return Done(m);
}

int GrpBaseP2::HandleMouseLUp(VnEvntM* m) { return ReleaseTo(m, &LPress, true); }

int GrpBaseP2::HandleMouseRUp(VnEvntM* m) { return ReleaseTo(m, &RPress, false); }

int GrpBaseP2::HandleMouseDblClk(VnEvntM* m) {
  if (!m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  const bool in = HasPoint(this, x, y) != 0;
  // The elements get the double click first; the dialog below opens only if they neither finished
  // nor kept it.
  if (in) Grupo::HandleMouseDblClk(m);
  const zchar* name = nullptr;
  if (in) {
    Base* e = GetElmAt(x, y);
    // The root stands in when no element is hit. It has no parent, so the test below rules it out
    // and no dialog opens for it.
    if (!e) e = this;
    if (e->GetElmType() > 0 && e->IsDsgnElm() && e->Parent) {
      auto* root = dynamic_cast<BaseP*>(GetEdtRoot(e->Parent));
      BaseE* be = dynamic_cast<BaseE*>(e);
      if (root && root->PageFlag && be) name = be->GetEdtPagName();
    }
  }
  if (!m->Keep && !Done(m) && name && Wnd) Wnd->OpenDlg(name, nullptr, 0, nullptr);
  if (!m->Keep) MarkDone(m);
  return Done(m);
}

int GrpBaseP2::HandleMouseMove(VnEvntM* m) {
  if (!m) return 0;
  // Must precede the call below, which would otherwise use an element that is gone.
  if (Capture && !InTree(this, Capture)) Capture = nullptr;
  // The capture element gets the move even outside the root, and the tool tip is not updated.
  if (Capture) return Capture->HandleMouseMove(m);
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  if (!HasPoint(this, x, y)) {
    if (Wnd && Wnd->GetZwnd()) Wnd->GetZwnd()->ReleaseMouse();
    return 0;
  }
  Base* e = GetElmAt(x, y);
  if (!e) e = this;
  const int k = e->GetElmType();
  const bool toolHolds = ToolBar && ToolBar->GetFocus();
  const bool menuHolds = MenuBar && MenuBar->GetFocus();
  // The bar that holds the keyboard keeps its highlight: the other bar's items do not hover.
  if (((k == kKindMenu || k == kKindSubMenu || k == kKindTool) && toolHolds) ||
      (k == kKindTool && menuHolds)) {
    // With the focus in the tool bar, its own tools are stopped as well as the menu items. With
    // the focus in the menu bar only the tools are, so menu items still follow the pointer.
    MarkDone(m);
    return 1;
  }
  // Passing the move to the root itself would call this method again without end.
  if (e == this) return 0;
  e->HandleMouseMove(m);
  // The tip starts at the pointer, and the element may move it through these two values.
  int tx = x, ty = y;
  const zchar* tip = e->GetToolTip(&tx, &ty);
  if (Wnd) Wnd->SetTip(tx, ty, tip, e);
  return Done(m);
}

// ============================================================================
// Input part
// ============================================================================

void GrpBaseP2::ResumePartFocus() {
  if (Wnd && (Wnd->GetChild() || Wnd->GetRepVnt())) {
    SuspendFocus(0);
    return;
  }
  Base* pag = GetPagHolder();
  auto resume = [](Base* b, bool on) {
    if (!b) return;
    if (on) b->ResumeFocus(0);
    else b->SuspendFocus(0);
  };
  // The menu bar wins if both bars report the focus, so at most one part is resumed and the others
  // are suspended. With neither, the page holder gets the input.
  const bool menu = MenuBar && MenuBar->GetFocus();
  const bool tool = !menu && ToolBar && ToolBar->GetFocus();
  resume(MenuBar, menu);
  resume(ToolBar, tool);
  resume(pag, !menu && !tool);
}

int GrpBaseP2::IsFocusChild(Base* child, int, int) {
  if (!Wnd || !Wnd->HasFocus()) return 0;
  // Part decides here, not the focus state of the bar. It starts as kPartNone, so before the first
  // SetFocusChild neither bar nor page holder counts as holding the input.
  if (child == ToolBar && Part == kPartTool) return 1;
  if (child == MenuBar && Part == kPartMenu) return 1;
  if (child == GetPagHolder()) return Part == kPartPag;
  return 0;
}

void GrpBaseP2::SetFocusChild(Base* child, int on, Base*) {
  if (Wnd) Wnd->SetFocus(child, on);
  // Switching off any child gives the input to the page, even if that child was not the one
  // holding it.
  if (!on) Part = kPartPag;
  else if (child == ToolBar) Part = kPartTool;
  else if (child == MenuBar) Part = kPartMenu;
  else Part = kPartPag;
  // Comes last, after the window has been told of the change.
  ResumePartFocus();
}

// Part is left unchanged. With all set both bars lose the focus as well, but the page holder does
// so only when it is the child passed in.
void GrpBaseP2::KillFocusChild(Base* child, int all, Base*) {
  if (child) child->SetFocus(0, 0, 0);
  if (all) {
    if (MenuBar) MenuBar->SetFocus(0, 0, 0);
    if (ToolBar) ToolBar->SetFocus(0, 0, 0);
  }
  Invalidate(this);
}

void GrpBaseP2::NotifyAll(Base* sender, int, int) { RecvNotify(sender); }

void GrpBaseP2::ClrBarHilite() {
  // A missing bar ends the loop at once, and children of another class are skipped.
  for (size_t i = 0; MenuBar && i < MenuBar->GetChildCnt(); ++i) {
    if (auto* title = dynamic_cast<UMenu*>(MenuBar->GetChildAt(i))) title->ClrHot();
  }
  for (size_t i = 0; ToolBar && i < ToolBar->GetChildCnt(); ++i) {
    if (auto* tool = dynamic_cast<Tool*>(ToolBar->GetChildAt(i))) tool->Hover = 0;
  }
}

// ============================================================================
// Status bar
// ============================================================================

void GrpBaseP2::SetSttMsg(int mode, const zchar* text) {
  if (!StatusBar) return;
  auto* item = dynamic_cast<MensajeDePie*>(StatusBar->FindItem(u"sttMnsj"));
  if (!item) return;
  // Null and empty text count as equal here.
  const bool same = TxtCmp(item->GetMsg() ? item->GetMsg() : u"", text ? text : u"") == 0;
  // Showing "Saved" twice with 999 makes the second call return early, without a repaint. A later
  // 998 with "Saved" empties the item, but does nothing if another text has replaced it meanwhile.
  // Both codes end as highlight 1.
  if (mode == 999) {
    if (same && item->GetMsg()) return;
    mode = 1;
  } else if (mode == 998) {
    if (!same) return;
    mode = 1;
    text = u"";
  }
  const int was = item->Hilite;
  item->Hilite = mode;
  // SetTxt stands first in the condition so that it runs even when the changed mode alone would
  // call for the repaint.
  if (item->SetTxt(text) || mode != was) Invalidate(StatusBar);
}

void GrpBaseP2::SetSttProgress(int state) {
  if (!StatusBar) return;
  if (auto* p = dynamic_cast<ProgressBar*>(StatusBar->FindItem(u"sttProgress"))) p->SetState(state);
  // The bar repaints even when it has no progress item.
  Invalidate(StatusBar);
}
