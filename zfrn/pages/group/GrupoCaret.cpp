// The design caret of groups across their children: placing it at a point, the caret keys
// that cross from child to child with the Shift selection, and deleting the selection.
#include <algorithm>

#include "zfrn/elements/Evento.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/VnEvnt.h"

namespace {

enum : int { kVkPgUp = 33, kVkPgDn = 34, kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38,
             kVkRight = 39, kVkDown = 40 };

// The check catches the step left of child 0, where -1 would otherwise be cast to a huge index.
BaseE* ChildE(Base* g, int i) {
  return i >= 0 ? Base::AsE(g->GetChildAt(static_cast<size_t>(i))) : nullptr;
}

bool IsKind(Base* e, int kind) { return e && e->GetElmType() == kind; }

}  // namespace

// ---- Caret rectangle and placement ------------------------------------------------------

int GrupoEdit::CaretRectFrom(int* x, int* y, int* w, int* h, int fromCaret) {
  *x = *y = *w = *h = 0;
  BaseE* e = nullptr;
  if (fromCaret) {
    int ci;
    e = Base::AsE(GetCaretChild(this, &ci));
  } else {
    Base* f = GetFocusElm(1);
    if (f && f->IsDsgnElm()) e = Base::AsE(f);
  }
  if (!e || e == this) return 0;
  e->GetCaretRect(x, y, w, h);
  return 1;
}

void GrupoEdit::GetCaretRect(int* x, int* y, int* w, int* h) {
  int a, b, c, d;
  // CaretRectFrom writes through all four pointers, so the locals let a caller here pass null.
  CaretRectFrom(&a, &b, &c, &d, 1);
  if (x) *x = a;
  if (y) *y = b;
  if (w) *w = c;
  if (h) *h = d;
}

// Gives the caret to the nearest child. The vertical distance decides and the horizontal one only
// breaks a tie, so a child at dx 40, dy 0 beats one at dx 0, dy 5. An empty group shows the caret
// itself but still returns 0.
int GrupoEdit::SetCaretAt(int key, int kind, int x, int y) {
  const int n = static_cast<int>(GetChildCnt());
  const bool backwards = kind == kKeyDown && (key == kVkPgUp || key == kVkUp);
  const bool page = key == kVkPgUp || key == kVkPgDn;
  BaseE* best = nullptr;
  int bestDx = 0, bestDy = 0;
  for (int k = 0; k < n; ++k) {
    // The comparison below is strict, so of two equally near children the first visited wins;
    // going backwards makes that the later sibling for the upward keys.
    BaseE* c = ChildE(this, backwards ? n - 1 - k : k);
    if (!c) continue;
    int dx = 0, dy = 0;
    int cand = c->GetCaretDist(key, kind, x, y, &dx, &dy);
    // For the page keys the last child visited is a candidate even when it declines, so paging
    // past the content can still end in a child.
    if (page && k == n - 1) cand = 1;
    if (!cand) continue;
    if (!best || dy < bestDy || (dy == bestDy && dx < bestDx)) {
      best = c;
      bestDx = dx;
      bestDy = dy;
    }
    if (dx == 0 && dy == 0) break;
  }
  if (!best) {
    if (n == 0) SetCaretState(1);
    return 0;
  }
  SetCaretState(0);
  best->SetCaretAt(key, kind, x, y);
  return 1;
}

// Each child is tried with the same offset, not reduced by what precedes it, and the first that
// accepts it ends the search.
int GrupoEdit::SetCaretAtOffset(int offset) {
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    if (BaseE* c = Base::AsE(GetChildAt(i)); c && c->SetCaretAtOffset(offset)) return 1;
  }
  return 0;
}

// ---- Caret keys -------------------------------------------------------------------------

int GrupoEdit::MoveCaret(int key, int kind, int shift, int ctrl, int alt) {
  ResetTypeStyle();
  // Read before the key changes Anchor, because the repaint at the end must also cover a selection
  // that has just gone.
  const bool hadSel = Anchor >= 0 || HasSel(this);
  int ci = 0;
  BaseE* c = Base::AsE(GetCaretChild(this, &ci));
  if (!c) return 0;
  const int n = static_cast<int>(GetChildCnt());
  const bool down = kind == kKeyDown;
  int moved = 0;

  // The selection: Shift starts it at the caret child; without Shift it collapses to the
  // side the key points to, whose child then takes the key.
  bool collapsed = false;
  if (shift && Anchor < 0) {
    Anchor = ci;
    // The leaf the selection starts in keeps its mark, from which the page recomputes the
    // selection after the move; a leaf that does not take the key itself would lose it.
    Base* root = GetEdtRoot(this) ? GetEdtRoot(this) : this;
    if (c->GetElmType() != kKindGroup && c->Anchor == -1 && !HasSel(root)) {
      c->Anchor = c->CaretIdx;
      c->Selected = 1;
    }
  } else if (!shift && Anchor >= 0) {
    const bool toStart = down && (key == kVkPgUp || key == kVkHome || key == kVkLeft || key == kVkUp);
    // With Anchor 2 and the caret in child 5, Left goes on from child 2 and Right from child 5.
    const int side = toStart ? std::min(Anchor, ci) : std::max(Anchor, ci);
    Anchor = -1;
    collapsed = true;
    if (side != ci) {
      c->SetCaretState(0);
      if (BaseE* s = ChildE(this, side)) {
        c = s;
        ci = side;
      }
    }
    moved = c->MoveCaret(key, kind, 0, ctrl, alt);
    // The collapse uses up the key: if the child declines it, the caret goes to the child's start
    // (0) or end (-1), and none of the sibling steps below run.
    if (!moved) c->SetCaretPos(toStart ? 0 : -1);
    moved = 1;
  }

  // The caret child gets the key first; what it declines crosses to a sibling below, or is
  // declined by this group in turn with a 0.
  if (!moved && !collapsed) moved = c->MoveCaret(key, kind, shift, ctrl, alt);
  if (!moved && !collapsed && down) {
    auto enter = [&](BaseE* to, int code) {
      c->SetCaretState(0);
      to->SetCaretPos(code);
      moved = 1;
    };
    if (ctrl && (key == kVkHome || key == kVkPgUp || key == kVkEnd || key == kVkPgDn)) {
      const bool first = key == kVkHome || key == kVkPgUp;
      BaseE* to = ChildE(this, first ? 0 : n - 1);
      const int at = c->GetCaretPos(0);
      if (to && !(to == c && at == (first ? 0 : -1))) enter(to, first ? 0 : -1);
    } else if (key == kVkLeft || key == kVkRight) {
      const bool left = key == kVkLeft;
      const int step = left ? -1 : 1;
      int j = ci + step;
      while (j >= 0 && j < n && IsKind(GetChildAt(static_cast<size_t>(j)), kKindInvisible)) j += step;
      BaseE* to = ChildE(this, j);
      if (to) {
        // The caret is set on the near edge of the neighbour, which then takes the key, since
        // reaching that edge alone is not yet a step. If it declines, the caret returns to c
        // before the position codes below are tried.
        if (!ctrl) {
          c->SetCaretState(0);
          to->SetCaretPos(left ? -1 : 0);
          moved = to->MoveCaret(key, kind, shift, 0, alt);
          if (!moved) {
            to->SetCaretState(0);
            c->SetCaretState(1);
          }
        }
        if (!moved) {
          const bool br = IsKind(c, kKindCrLf);
          // A line break counts as the step itself, so from one the caret enters at the very edge,
          // the end (-1) going left or the start (0) going right. Other children use -2 and 1, and
          // Ctrl passes -7 and -6.
          const int code = left ? (ctrl ? -7 : br ? -1 : -2) : (ctrl ? -6 : br ? 0 : 1);
          enter(to, code);
        }
      }
    } else if (key == kVkPgUp || key == kVkPgDn || key == kVkUp || key == kVkDown) {
      int x = 0, y = 0;
      if (c->GetCaretExitPt(key, kind, &x, &y)) {
        // Up and Down keep the x of the first press. If the first Down leaves at x 120 and the
        // next starts from a child that reports 40, the search still uses 120. Other keys reset
        // CaretXMem to -1 below.
        if (key == kVkPgUp || key == kVkPgDn) {
          GetPgUpDnPos(key, kind, &x, &y);
        } else if (CaretXMem >= 0) {
          x = CaretXMem;
        } else {
          CaretXMem = x;
        }
        moved = SetCaretAt(key, kind, x, y);
      }
    } else if (key == kVkHome) {
      int ls = ci;
      while (ls > 0 && !IsKind(GetChildAt(static_cast<size_t>(ls - 1)), kKindCrLf)) --ls;
      BaseE* to = nullptr;
      int at = 0;
      for (int j = ls; j < n && !IsKind(GetChildAt(static_cast<size_t>(j)), kKindCrLf); ++j) {
        BaseE* e = ChildE(this, j);
        int cnt = 0;
        if (e && e->GetIndent(&cnt)) {
          to = e;
          at = cnt;
          break;
        }
      }
      // Home goes first to the indent of the line and, when the caret is already there or no child
      // has one, to the start of the line.
      const bool there = to == c && c->GetCaretPos(1) == at;
      if (!to || there) {
        to = ChildE(this, ls);
        at = 0;
      }
      if (to) enter(to, at);
    } else if (key == kVkEnd) {
      int last = ci;
      for (int j = ci + 1; j < n && !IsKind(GetChildAt(static_cast<size_t>(j)), kKindCrLf); ++j) last = j;
      if (last > ci) enter(ChildE(this, last), -1);
    }
  }

  if (!moved && !collapsed) {
    if (!(key == kVkUp || key == kVkDown)) CaretXMem = -1;
    return 0;
  }
  if (moved || (!ctrl && !shift && hadSel)) {
    int now = 0;
    if (GetCaretChild(this, &now) && Anchor >= 0) CaretIdx = now;
    SelectRange(this, shift, 0, 0);
    if (!shift) Anchor = -1;
    if (hadSel || Anchor >= 0) Invalidate(GetEdtRoot(this) ? GetEdtRoot(this) : this);
  }
  if (!(key == kVkUp || key == kVkDown)) CaretXMem = -1;
  return 1;
}

// ---- Deleting the selection -------------------------------------------------------------

int GrupoEdit::DelSel(int all) {
  const int n = static_cast<int>(GetChildCnt());
  int lo = 0, hi = n - 1;
  if (!all) {
    int ci = -1;
    const int end = GetCaretChild(this, &ci) ? ci : CaretIdx;
    if (Anchor < 0 || end < 0) {
      // The selection lies inside the caret child, when anywhere.
      BaseE* c = ChildE(this, ci);
      if (c && c->GetElmType() == kKindGroup) c->DelSel(0);
      return 1;
    }
    lo = std::min(Anchor, end);
    hi = std::min(std::max(Anchor, end), n - 1);
  }
  if (n == 0 || hi < lo) return 1;
  // Runs downwards because a deletion shifts the indexes above it. With Anchor 1 and the caret in
  // child 4, child 4 is cut, 3 and 2 are deleted and child 1 is cut.
  for (int i = hi; i >= lo; --i) {
    BaseE* c = ChildE(this, i);
    if (!c) continue;
    if ((i > lo && i < hi) || all) {
      DelChild(Evnts, i);
      continue;
    }
    // An end of the range cuts its own selected part. Texts, blanks, tabs and line breaks
    // that had nothing selected stay: the selection only touched their edge.
    if (!c->DelSel(0) && !c->CanMerge() && !IsKind(c, kKindCrLf)) DelChild(Evnts, i);
  }
  SelWhole = 0;
  Anchor = -1;
  for (size_t i = 0; i < GetChildCnt(); ++i) BaseE::ClrSel(GetChildAt(i));
  Cleanup();
  Layout(nullptr);
  Invalidate(this);
  int ci;
  // The caret may have gone with its child. It then goes to the start of the child now at lo, or
  // to the end of the last one: deleting 3 and 4 of five children leaves it at the end of child 2.
  if (!GetCaretChild(this, &ci) && GetChildCnt() > 0) {
    const size_t at = std::min(static_cast<size_t>(lo), GetChildCnt() - 1);
    if (BaseE* c = Base::AsE(GetChildAt(at))) c->SetCaretPos(static_cast<size_t>(lo) < GetChildCnt() ? 0 : -1);
  } else if (GetChildCnt() == 0) {
    SetCaretState(1);
  }
  return 1;
}
