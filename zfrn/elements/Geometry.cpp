// Window coordinates, hit tests, repaint requests, flow and row placement, the caret clip
// and scrolling into view.
#include <algorithm>
#include <vector>

#include "win/Zwnd.h"
#include "zfrn/elements/BaseScr.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

// Calls visit on the chain from the root down to e, at most kMaxElmDepth long. A chain of
// usual depth is gathered on the stack: a repaint of one element allocates nothing.
template <class Visit>
void EachFromRoot(Base* e, Visit visit) {
  constexpr size_t kShort = 32;
  Base* near[kShort];
  std::vector<Base*> far;
  size_t n = 0;
  for (Base* b = e; b && n < static_cast<size_t>(kMaxElmDepth); b = b->Parent, ++n) {
    if (n < kShort) {
      near[n] = b;
      continue;
    }
    if (far.empty()) far.assign(near, near + kShort);
    far.push_back(b);
  }
  Base* const* up = far.empty() ? near : far.data();
  for (size_t i = n; i-- > 0;) visit(up[i]);
}

struct View {
  int bx, by;  // box in window coordinates
  int ox, oy;  // content origin
  int vw, vh;  // visible content size
  int sx, sy;  // net scroll
};

// Walks from the root down: each level's box follows from the parent's origin and net
// scroll, its visible size is clipped by the parent's visible area.
View ViewOf(Base* e) {
  View v{};
  bool first = true;
  EachFromRoot(e, [&](Base* b) {
    BaseP* p = Base::AsP(b);
    if (first) {
      v.bx = b->X;
      v.by = b->Y;
    } else {
      v.bx = v.ox + b->X - (b->Fixed ? 0 : v.sx);
      v.by = v.oy + b->Y - (b->Fixed ? 0 : v.sy);
    }
    const int frame = p ? p->Frame : 0;
    const int ox = v.bx + frame + (p ? p->MarginL : 0);
    const int oy = v.by + frame + (p ? p->MarginT : 0);
    if (first) {
      v.vw = b->W;
      v.vh = b->H;
    } else {
      const int right = std::min(v.ox + v.vw, v.bx + b->W - (p ? p->VBarSpace() + p->MarginR : 0));
      const int bottom = std::min(v.oy + v.vh, v.by + b->H - (p ? p->HBarSpace() + p->MarginB : 0));
      v.vw = std::max(right - ox, 0);
      v.vh = std::max(bottom - oy, 0);
    }
    v.ox = ox;
    v.oy = oy;
    v.sx = p ? p->NetScrollX() : 0;
    v.sy = p ? p->NetScrollY() : 0;
    first = false;
  });
  return v;
}

// Where e's box sits in the window, the same sum ViewOf makes from the root down, taken
// upward: a repaint or a hit test needs no clip and no second pass.
void BoxOf(Base* e, int* x, int* y) {
  int bx = 0, by = 0;
  size_t n = 1;
  for (Base* b = e;; b = b->Parent, ++n) {
    bx += b->X;
    by += b->Y;
    Base* up = b->Parent;
    if (!up || n >= static_cast<size_t>(kMaxElmDepth)) break;
    BaseP* p = Base::AsP(up);
    if (!p) continue;
    bx += p->Frame + p->MarginL - (b->Fixed ? 0 : p->NetScrollX());
    by += p->Frame + p->MarginT - (b->Fixed ? 0 : p->NetScrollY());
  }
  *x = bx;
  *y = by;
}

void Set(int* p, int v) {
  if (p) *p = v;
}

}  // namespace

void Base::GetWndBox(Base* e, int* x, int* y, int* w, int* h) {
  if (!e) {
    for (int* p : {x, y, w, h}) Set(p, 0);
    return;
  }
  int bx, by;
  BoxOf(e, &bx, &by);
  Set(x, bx);
  Set(y, by);
  Set(w, e->W);
  Set(h, e->H);
}

void BaseP::GetOrigin(Base* e, int* x, int* y) {
  if (!e) {
    Set(x, 0);
    Set(y, 0);
    return;
  }
  const View v = ViewOf(e);
  Set(x, v.ox);
  Set(y, v.oy);
}

void BaseScr::GetViewRect(Base* e, int* ox, int* oy, int* vw, int* vh, int* sx, int* sy) {
  const View v = e ? ViewOf(e) : View{};
  Set(ox, v.ox);
  Set(oy, v.oy);
  Set(vw, v.vw);
  Set(vh, v.vh);
  Set(sx, v.sx);
  Set(sy, v.sy);
}

int Base::HasPoint(Base* e, int x, int y) {
  if (!e) return 0;
  int bx, by, bw, bh;
  GetWndBox(e, &bx, &by, &bw, &bh);
  return x >= bx && x < bx + bw && y >= by && y < by + bh;
}

void Base::Invalidate(Base* e) {
  Zwnd* z = e && e->Wnd ? e->Wnd->GetZwnd() : nullptr;
  if (!z) return;
  // The box where the element is painted: a fixed element does not move with the scroll.
  int x, y, w, h;
  GetWndBox(e, &x, &y, &w, &h);
  z->Invalidate(x, y, w, h);
}

void Base::PlaceByCols(Base* e, int* col, int* row, int* right, int avail, int wrap) {
  if (!e) return;
  BaseP* p = e->ParentP();
  int c = col ? *col : 0;
  int r = row ? *row : 0;
  const int n = std::max(e->GetCols(), 0);
  int before = 0, after = 0;
  int x = p ? std::max(p->MeasureCols(0, c, &before, &after, avail), 0) : 0;
  int width = p ? std::max(p->MeasureCols(c, n, &before, &after, avail), 0) : 0;
  if (p && wrap && x > 0 && x + width > avail) {
    ++r;
    c = 0;
    x = 0;
    width = std::max(p->MeasureCols(0, n, &before, &after, avail), 0);
  }
  if (right && *right < x + width) *right = x + width;
  e->Col = c;
  e->Row = r;
  e->X = x;
  e->W = width;
  e->Cell[0] = x;
  e->Cell[1] = width;
  if (p) p->AddCellExtent(r, -99, -99, -99, -99, c + n);
  if (col) *col = c + n;
  if (row) *row = r;
}

void Base::PlaceCellRow(int* bottom, int avail) {
  BaseP* p = ParentP();
  if (!p) return;
  int a, b, c, spacing = 0;
  const int top = p->MeasureRows(0, Row, &a, &b, &c, &spacing, avail);
  int s2 = 0;
  const int height = std::max(p->MeasureRows(Row, 1, &a, &b, &c, &s2, avail), 0);
  Y = top + (Row + 1) * spacing;
  H = height;
  Cell[2] = Y;
  Cell[3] = height;
  Cell[4] = spacing;
  if (bottom && *bottom < Y + H) *bottom = Y + H;
}

int GetAbsColX(Base* grp, int col) {
  BaseP* p = Base::AsP(grp);
  if (!p) return 0;
  int ox = 0, oy = 0;
  BaseP::GetOrigin(p, &ox, &oy);
  int before = 0, after = 0;
  return ox - p->NetScrollX() + std::max(p->MeasureCols(0, col, &before, &after, p->W), 0);
}

void BaseP::SetCaret(int x, int y, int w, int h) {
  if (!Parent) {
    if (Wnd) Wnd->ShowCaret(x, y, w, h);
    return;
  }
  int bx, by;
  GetWndBox(this, &bx, &by, nullptr, nullptr);
  const int left = bx + Frame + MarginL;
  const int right = bx + Frame + W - VBarSpace() - MarginR;
  const int top = by + Frame + MarginT;
  const int bottom = by + Frame + H - MarginB - HBarSpace();
  int nx = 0, ny = 0, nw = 0, nh = 0;
  if (x || y || w || h) {
    const int l = std::max(x, left), t = std::max(y, top);
    const int r = std::min(x + w, right), b = std::min(y + h, bottom);
    if (r > l && b > t) {
      nx = l;
      ny = t;
      nw = r - l;
      nh = b - t;
    }
  }
  if (BaseP* p = ParentP()) p->SetCaret(nx, ny, nw, nh);
  else if (Wnd) Wnd->ShowCaret(nx, ny, nw, nh);
}

int BaseP::ScrollIntoView(int* x, int* y, int w, int h) {
  if (!x || !y) return 0;
  int moved = 0;
  if (BaseScr* s = Base::As<BaseScr>(this)) {
    int ox, oy;
    GetOrigin(this, &ox, &oy);
    const int cx = *x - ox + NetScrollX();
    const int cy = *y - oy + NetScrollY();
    if (s->ScrollToShow(cx, cy, w, h)) {
      moved = 1;
      Layout(nullptr);
      Invalidate(this);
      GetOrigin(this, &ox, &oy);
      *x = cx + ox - NetScrollX();
      *y = cy + oy - NetScrollY();
    }
  }
  if (BaseP* p = ParentP()) moved |= p->ScrollIntoView(x, y, w, h);
  return moved;
}
