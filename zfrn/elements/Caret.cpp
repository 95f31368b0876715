// The design caret and the selection: caret states, focus resumption, selection spreading,
// the design-mode mouse of editable leaves, caret moves and the control caret.
#include <algorithm>
#include <vector>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Virtual keys the caret moves know.
enum : int { kVkPgUp = 33, kVkPgDn = 34, kVkHome = 36, kVkLeft = 37, kVkUp = 38, kVkRight = 39,
             kVkDown = 40 };

// The request climbs through the positioned parents and reaches the window only from an element
// without one. Callers hide the caret by sending an all-zero rectangle.
void ToParentCaret(Base* e, int x, int y, int w, int h) {
  if (BaseP* p = e->ParentP()) p->SetCaret(x, y, w, h);
  else if (e->Wnd) e->Wnd->ShowCaret(x, y, w, h);
}

void CaretRectOf(Base* e, int* x, int* y, int* w, int* h) {
  *x = *y = *w = *h = 0;
  if (BaseE* be = Base::AsE(e)) {
    *x = be->CaretX;
    *y = be->CaretY;
    *w = be->CaretW;
    *h = be->CaretH;
  }
}

}  // namespace

// ---- Caret states -----------------------------------------------------------------------

int Base::SetCaretState(int code) {
  int x, y, w, h;
  CaretRectOf(this, &x, &y, &w, &h);
  const bool held = CaretState == 1 || CaretState == 2;
  auto show = [&] { ToParentCaret(this, x, y, w, h); CaretState = 1; return 1; };
  // Only a shown caret is taken down, so an element in state 0 or 2 does not hide one displayed
  // for another element.
  auto hide = [&] { if (CaretState == 1) ToParentCaret(this, 0, 0, 0, 0); };
  switch (code) {
    case 1:
      return show();
    case 2:
      hide();
      CaretState = 2;
      return 1;
    case 3:
      if (held) return show();
      CaretState = 0;
      return 0;
    case 4:
      if (held) {
        hide();
        CaretState = 2;
        return 1;
      }
      CaretState = 0;
      return 0;
    // Forgets the caret without sending a hide request, unlike the default branch.
    case 5:
      CaretState = 0;
      return 0;
    default:
      hide();
      CaretState = 0;
      return 0;
  }
}

// Undoes SuspendFocus: in design mode state 2 returns to 1 at the stored rectangle, otherwise
// focus 2 or 3 returns to 1. An element that held neither is left alone.
void Base::ResumeFocus(int design) {
  if (design) {
    if (CaretState == 2) {
      int x, y, w, h;
      CaretRectOf(this, &x, &y, &w, &h);
      ToParentCaret(this, x, y, w, h);
      CaretState = 1;
    }
    return;
  }
  const int f = GetFocus();
  if (f == 2 || f == 3) SetFocus(1, 0, 0);
}

void Base::SuspendFocus(int design) {
  if (design) {
    if (CaretState == 1) {
      ToParentCaret(this, 0, 0, 0, 0);
      CaretState = 2;
    }
    return;
  }
  if (GetFocus() == 1) SetFocus(2, 0, 0);
}

// ---- Selection --------------------------------------------------------------------------

namespace {

// One instance is passed by reference through all nested groups, so a selection begun in one group
// continues in the next.
struct SelWalk {
  bool started = false;  // the selection has started
  bool passed = false;   // the caret has been passed
};

// Gives each leaf of grp (nested groups walked in order) its share of the selection and
// sets the group's own anchor and caret indexes; returns the flags for the caller.
void ShareIn(Base* grp, SelWalk& s, int depth) {
  BaseE* g = Base::AsE(grp);
  if (g) {
    g->CaretIdx = -1;
    g->Anchor = -1;
  }
  const int n = static_cast<int>(grp->GetChildCnt());
  for (int i = 0; i < n; ++i) {
    Base* c = grp->GetChildAt(static_cast<size_t>(i));
    if (!c) continue;
    // The flags are copied before the child is visited; comparing them afterwards shows which
    // child contains the start or the caret, even when it lies deep in a nested group.
    const bool wasStarted = s.started, wasPassed = s.passed;
    if (c->GetElmType() == kKindGroup) {
      if (depth + 1 < kMaxElmDepth) ShareIn(c, s, depth + 1);
    } else if (BaseE* e = Base::AsE(c)) {
      // With leaves of length 4, 6 and 5, the start in the first and the caret in the third, the
      // first gets CaretIdx 4, the second Anchor 0 and CaretIdx 6, the third Anchor 0. With the
      // caret first and the start last, the middle leaf gets Anchor 6 and CaretIdx 0.
      const int a = e->GetLen();
      const bool holds = e->CaretState != 0;
      if (e->Selected) {
        // When one leaf has both the start and the caret, its own two indexes already describe the
        // selection and stay as they are.
        if (holds) s.passed = true;
        else e->CaretIdx = wasPassed ? 0 : a;
        s.started = true;
      } else if (holds) {
        s.passed = true;
        e->Anchor = wasStarted ? 0 : a;
      } else if (wasStarted && !wasPassed) {
        e->Anchor = 0;
        e->CaretIdx = a;
      } else if (wasPassed && !wasStarted) {
        e->Anchor = a;
        e->CaretIdx = 0;
      } else {
        e->Anchor = -1;
        e->CaretIdx = -1;
      }
    }
    if (g && s.started && !wasStarted) g->Anchor = i;
    if (g && s.passed && !wasPassed) g->CaretIdx = i;
  }
  if (g && n > 0 && (g->Anchor == -1) != (g->CaretIdx == -1)) {
    if (g->Anchor == -1) g->Anchor = n - 1;
    else g->CaretIdx = n - 1;
  }
}

}  // namespace

void Base::CalcSel(Base* e) {
  if (!e) return;
  if (e->GetElmType() == kKindGroup) {
    SelWalk s;
    ShareIn(e, s, 0);
    return;
  }
  BaseE* be = Base::AsE(e);
  if (!be) return;
  // A lone leaf with just one of the two marks gets the missing end at its length. With both marks
  // nothing changes, and with neither both indexes are cleared.
  if (!be->Selected) {
    if (be->CaretState) {
      be->Anchor = be->GetLen();
    } else {
      be->CaretIdx = -1;
      be->Anchor = -1;
    }
  } else if (!be->CaretState) {
    be->CaretIdx = be->GetLen();
  }
}

int Base::HasSel(Base* e) {
  if (!e) return 0;
  if (e->GetElmType() != kKindGroup) {
    BaseE* be = Base::AsE(e);
    return be && be->Selected ? 1 : 0;
  }
  std::vector<std::pair<Base*, int>> stack{{e, 0}};
  while (!stack.empty()) {
    // The entry is copied out, because pop_back destroys the one on the stack.
    auto [b, depth] = stack.back();
    stack.pop_back();
    for (size_t i = b->GetChildCnt(); i-- > 0;) {
      Base* c = b->GetChildAt(i);
      if (!c) continue;
      if (c->GetElmType() == kKindGroup) {
        if (depth + 1 < kMaxElmDepth) stack.push_back({c, depth + 1});
      } else if (BaseE* be = Base::AsE(c); be && be->Selected) {
        return 1;
      }
    }
  }
  return 0;
}

namespace {

// Modes tell where the element lies in its parent's range: 1 first, 2 between, 3 last, 4 the only
// one. dir is 1 when the anchor comes before the caret. Groups ignore the mode and work from their
// own indexes.
void SelectAt(Base* e, int select, int mode, int dir, int depth) {
  if (!e || depth >= kMaxElmDepth) return;
  if (!select) {
    BaseE::ClrSel(e);
    return;
  }
  if (e->GetElmType() != kKindGroup) {
    BaseE* be = Base::AsE(e);
    if (!be) return;
    const int a = be->GetLen();
    // The leaf with the caret keeps its caret index; only a missing anchor is filled in, at the
    // end the selection comes from.
    if (be->CaretState) {
      if (be->Anchor == -1) be->Anchor = dir ? 0 : a;
      return;
    }
    switch (mode) {
      case 1:
        if (dir == 1) be->CaretIdx = a;
        else be->Anchor = a;
        break;
      case 2:
        if (dir == 1) {
          be->Anchor = 0;
          be->CaretIdx = a;
        } else {
          be->Anchor = a;
          be->CaretIdx = 0;
        }
        break;
      case 3:
        if (dir == 0) be->CaretIdx = 0;
        else be->Anchor = 0;
        break;
      default:
        break;
    }
    return;
  }
  int ci = -1;
  if (!Base::GetCaretChild(e, &ci)) return;
  BaseE* g = Base::AsE(e);
  // Without an anchor the range shrinks to the child with the caret.
  const int ai = g && g->Anchor >= 0 ? g->Anchor : ci;
  const int lo = std::min(ci, ai), hi = std::max(ci, ai);
  // With the anchor at child 1 and the caret at child 3 of 5, down is 1: children 0 and 4 are
  // cleared, 1 gets mode 1, 2 gets mode 2 and 3 gets mode 3.
  const int down = lo == ai && ai != ci ? 1 : 0;
  const int n = static_cast<int>(e->GetChildCnt());
  for (int i = 0; i < n; ++i) {
    Base* c = e->GetChildAt(static_cast<size_t>(i));
    if (!c) continue;
    if (i < lo || i > hi) SelectAt(c, 0, 0, 0, depth + 1);
    else if (lo == hi) SelectAt(c, 1, 4, down, depth + 1);
    else if (i == lo) SelectAt(c, 1, 1, down, depth + 1);
    else if (i == hi) SelectAt(c, 1, 3, down, depth + 1);
    else SelectAt(c, 1, 2, down, depth + 1);
  }
}

}  // namespace

void Base::SelectRange(Base* e, int select, int mode, int dir) { SelectAt(e, select, mode, dir, 0); }

// ---- The design-mode mouse of editable leaves -------------------------------------------

Base* BaseE::EditArea() {
  // The parent is tested first, and the wider search then starts at the grandparent.
  BaseP* p = ParentP();
  if (p && p->EdtRootFlag) return p;
  return Parent ? GetEdtRoot(Parent->Parent) : nullptr;
}

int BaseE::DsgnMouseDown(VnEvntM* m) {
  if (!m) return 0;
  Base* root = EditArea();
  if (!root || !root->GetCaretState()) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  if (!HasPoint(this, x, y)) return 0;
  // The old caret is dropped before the new one is placed, since hiding it afterwards would take
  // down the new one.
  root->SetCaretState(0);
  SetCaretAt(0, kind, x, y);
  ClrSel(root);
  if (BaseP* rp = Base::AsP(root)) rp->MouseSel = 1;
  // Set after ClrSel, which would otherwise clear it again. Anchor and caret coincide, so the
  // selection starts empty and grows as the mouse moves.
  Anchor = CaretIdx;
  Selected = 1;
  Invalidate(root);
  MarkDone(m, this);
  return 1;
}

int BaseE::DsgnMouseMove(VnEvntM* m) {
  if (!m) return 0;
  Base* root = EditArea();
  BaseP* rp = Base::AsP(root);
  // MouseSel is set by a press in the same edit area, so moving without the button down changes
  // nothing.
  if (!root || !root->GetCaretState() || !rp || !rp->MouseSel) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  if (!HasPoint(this, x, y)) return 0;
  const int old = CaretIdx;
  root->SetCaretState(0);
  SetCaretAt(0, kind, x, y);
  if (CaretIdx != old) {
    // CalcSel works from the leaves' caret and Selected marks, so the caret is placed before it
    // runs, and once more after the indexes have been shared out.
    CalcSel(root);
    SetCaretAt(0, kind, x, y);
    Invalidate(root);
  }
  MarkDone(m, this);
  return 1;
}

int BaseE::DsgnMouseUp(VnEvntM* m) {
  if (!m) return 0;
  Base* root = EditArea();
  if (!root || !root->GetCaretState()) return 0;
  if (BaseP* rp = Base::AsP(root)) rp->MouseSel = 0;
  BaseE* pe = Base::AsE(Parent);
  // Differing anchor and caret children in the parent mean that the selection spans several of its
  // children.
  const bool parentSel = pe && pe->Anchor != -1 && pe->Anchor != pe->CaretIdx;
  // A click without a drag leaves both ends equal, so the empty selection is dropped and a plain
  // caret remains.
  if (CaretIdx == Anchor && !parentSel) {
    Anchor = -1;
    CaretState = 1;
  }
  Selected = 0;
  MarkDone(m, this);
  return 1;
}

// ---- Caret moves ------------------------------------------------------------------------

int BaseE::AnchorStep(int key, int kind, int shift, int* result) {
  // The first move with shift fixes the anchor at the caret. Selected marks the leaf where the
  // selection starts, so it is set only when the edit area has no such leaf yet.
  if (shift && Anchor == -1) {
    Anchor = CaretIdx;
    if (!HasSel(GetEdtRoot(this))) Selected = 1;
  }
  // A result of 0 tells the caller to carry on with the actual move.
  if (shift || Anchor == -1) return 0;
  const bool toStart =
      kind == kKeyDown && (key == kVkPgUp || key == kVkHome || key == kVkLeft || key == kVkUp);
  // Without shift the selection collapses instead of the caret moving: with Anchor 2 and CaretIdx
  // 5, Left goes to 2 and Right to 5.
  const int target = toStart ? std::min(Anchor, CaretIdx) : std::max(Anchor, CaretIdx);
  // Code -8 takes the position from Anchor, which must therefore still be set at this point.
  if (target == Anchor) {
    *result = SetCaretPos(-8);
  } else {
    // The caret already stands at that end: the selection still collapses.
    Anchor = -1;
    Selected = 0;
    *result = SetCaretPos(-3);
  }
  Invalidate(this);
  return 1;
}

void BaseE::ShowCaretAt(int x, int y, int w, int h, int scroll) {
  if (scroll) {
    // Scrolling shifts x and y along with the content, so the rectangle is stored only afterwards.
    // SetCaretState then reads the stored values back.
    if (BaseP* p = ParentP()) p->ScrollIntoView(&x, &y, w, h);
  }
  CaretX = x;
  CaretY = y;
  CaretW = w;
  CaretH = h;
  SetCaretState(1);
}

int BaseE::MoveCaretIn(int key, int kind, int shift, int ctrl) {
  // Remembered before AnchorStep and the move, either of which may change Anchor; the repaint
  // below depends on both states.
  const bool hadAnchor = Anchor != -1;
  int r = 0;
  if (AnchorStep(key, kind, shift, &r)) return r;
  if (kind == kKeyDown && key == kVkLeft) {
    // At either end 0 is returned and the caret stays, so the key counts as unhandled here.
    if (CaretIdx <= 0) return 0;
    SetCaretPos(ctrl ? 0 : CaretIdx - 1);
  } else if (kind == kKeyDown && key == kVkRight) {
    if (CaretIdx >= GetCols()) return 0;
    SetCaretPos(ctrl ? -1 : CaretIdx + 1);
  } else {
    return 0;
  }
  if (hadAnchor || Anchor != -1) Invalidate(this);
  return 1;
}

int BaseE::CaretDistBox(int key, int kind, int x, int y, int* dx, int* dy, int left, int top,
                        int w, int h) {
  // Distance to the nearest pixel inside: for a start of 10 and a length of 20, both 9 and 30 give
  // 1, and 15 gives 0.
  auto dist = [](int v, int lo, int len) {
    if (v >= lo && v < lo + len) return 0;
    return v < lo ? lo - v : v - (lo + len - 1);
  };
  if (dx) *dx = dist(x, left, w);
  if (dy) *dy = dist(y, top, h);
  // The result tells whether the box lies in the direction of the move: upwards its top must not
  // be below y, downwards its last row must not be above y. Other keys accept any box.
  if (kind == kKeyDown && (key == kVkUp || key == kVkPgUp)) return top <= y;
  if (kind == kKeyDown && (key == kVkDown || key == kVkPgDn)) return top + h - 1 >= y;
  return 1;
}

int BaseE::CaretExitBox(int key, int kind, int* x, int* y, int cx, int left, int top, int w,
                        int h, int spacing) {
  if (kind != kKeyDown || !x || !y) return 0;
  // Gives a point just outside the box on the side the caret leaves by. Vertical moves keep the
  // column cx, sideways moves use the middle height. A box at top 40 with height 20 and spacing 4
  // is left at y 39 or 64.
  switch (key) {
    case kVkUp:
    case kVkPgUp:
      *x = cx;
      *y = top - 1;
      return 1;
    case kVkDown:
    case kVkPgDn:
      *x = cx;
      *y = top + h + spacing;
      return 1;
    case kVkRight:
      *x = left + w;
      *y = top + h / 2;
      return 1;
    case kVkLeft:
      *x = left - 1;
      *y = top + h / 2;
      return 1;
    default:
      return 0;
  }
}

int BaseE::ParentSpacing() { return Parent ? TxtToInt(Parent->OwnAtt(u"hSpace")) : 0; }

// ---- The control caret ------------------------------------------------------------------

int BaseP::SetCaretPos(int pos) {
  // Negative positions are commands: some choose a fixed place, -8 returns to the anchor and
  // clears it, and the rest, such as -3, keep the current place. Plain positions are capped, so 7
  // becomes 2.
  switch (pos) {
    case -1: case -4: case -6: CaretIdx = 2; break;
    case -2: CaretIdx = 1; break;
    case -5: case -7: CaretIdx = 0; break;
    case -8:
      // The anchor can be -1 or a larger index, so it is brought into the three places a control
      // has.
      CaretIdx = std::clamp(Anchor, 0, 2);
      Anchor = -1;
      break;
    default:
      if (pos >= 0) CaretIdx = std::min(pos, 2);
      else if (CaretIdx < 0) CaretIdx = 0;
      break;
  }
  // Must be set before ShowCaret, which returns at once while the state is 0.
  CaretState = 1;
  ShowCaret(1);
  return 1;
}

void BaseP::ShowCaret(int scroll) {
  if (!CaretState) return;
  MnjWin* win = Frn().win;
  DevCon* dc = nullptr;
  if (win && Wnd && Wnd->GetZwnd()) dc = win->NvoDevCon(Wnd->GetZwnd()->GetHnd());
  int caretH = H, avg = 0;
  if (dc) {
    // Selects the element's font into the context, so it has to come before the metrics are read.
    // Without a context the box height and a 3 pixel width are used.
    MeasureTxt(dc);
    GetTxtHeight(dc);
    int lineH = 0, descent = 0, internal = 0, external = 0;
    dc->GetFntMetrics(&avg, &lineH, &descent, &internal, &external);
    if (lineH > 0) caretH = lineH;
  }
  int bx, by;
  GetWndBox(this, &bx, &by, nullptr, nullptr);
  // In overwrite mode the caret is as wide as an average character.
  const int cw = Wnd && Wnd->IsOverwrite() && avg > 0 ? avg : 3;
  int x = bx;
  // The last place is pulled in by the caret width to stay inside the box: a box at 100 with width
  // 60 and a 3 pixel caret gives 100, 130 and 157.
  if (CaretIdx >= 2) x = bx + W - cw;
  else if (CaretIdx == 1) x = bx + W / 2;
  // Centred vertically; a caret taller than the box starts at its top.
  int y = by + std::max(H - caretH, 0) / 2;
  ShowCaretAt(x, y, cw, caretH, scroll);
  if (dc) win->DelDevCon(dc);
}

int BaseP::MoveCtlCaret(int key, int kind, int shift, int ctrl) {
  // Ctrl without shift is left unhandled, before any selection is touched.
  if (ctrl && !shift) return 0;
  const bool hadAnchor = Anchor != -1;
  int r = 0;
  if (AnchorStep(key, kind, shift, &r)) return r;
  if (kind == kKeyDown && key == kVkLeft) {
    if (CaretIdx <= 0) return 0;
    SetCaretPos(CaretIdx - 1);
  } else if (kind == kKeyDown && key == kVkRight) {
    if (CaretIdx >= 2) return 0;
    SetCaretPos(CaretIdx + 1);
  } else {
    return 0;
  }
  // Without shift no repaint is needed here, because AnchorStep has already requested one if it
  // collapsed a selection.
  if (shift && (hadAnchor || Anchor != -1)) Invalidate(this);
  return 1;
}

int BaseP::SetCtlCaretAt(int, int x) {
  int bx, by;
  GetWndBox(this, &bx, &by, nullptr, nullptr);
  const int edges[3] = {bx, bx + W / 2, bx + W};
  int best = 0;
  for (int i = 1; i < 3; ++i) {
    // The strict comparison gives ties to the place further left: for a box at 100 with width 60,
    // x 115 chooses 0 and x 120 chooses 1.
    if (std::abs(edges[i] - x) < std::abs(edges[best] - x)) best = i;
  }
  return SetCaretPos(best);
}
