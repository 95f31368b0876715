// The scroll bar: range and thumb, mouse handling through its owner, and painting.
#include "zfrn/elements/Scroll.h"

#include <algorithm>
#include <cmath>

#include "draw/DevCon.h"
#include "zfrn/elements/BaseScr.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

constexpr zchar kLight[] = u"240,240,240";
constexpr zchar kDark[] = u"96,96,96";

// Mouse coordinates above this came from a point left or above the window.
constexpr int kMaxCoord = 30000;

// Rounds to the nearest, halves away from zero, so 5 / 2 gives 3; a zero divisor gives 0.
int RoundDiv(long long num, long long den) {
  if (den == 0) return 0;
  return static_cast<int>(std::llround(static_cast<double>(num) / static_cast<double>(den)));
}

bool Meets(int x, int y, int w, int h, int cl, int ct, int cr, int cb) {
  return w > 0 && h > 0 && x <= cr && x + w - 1 >= cl && y <= cb && y + h - 1 >= ct;
}

}  // namespace

Scroll* NvoScroll(Vnt2* wnd, BaseScr* owner, int orientation) {
  return new Scroll(wnd, owner, orientation);
}

Scroll::Scroll(Vnt2* wnd, BaseScr* owner, int orientation) : Base(wnd, owner), Orient(orientation) {
  Fixed = 1;
}

BaseScr* Scroll::Owner() const { return Base::As<BaseScr>(Parent); }

void Scroll::PlaceInFlow(int* col, int* row, int* right, int, int avail, int, int wrap, DevCon*) {
  PlaceByCols(this, col, row, right, avail, wrap);
}

// The track scaled by View / Full: a track of 200 with View 100 and Full 400 gives 50. Nothing
// caps the result at the track, so the room left for the thumb can come out negative.
int Scroll::ThumbLen(int least) const {
  if (Full == 0) return least;
  const long long len = static_cast<long long>(Track()) * View / Full;
  return static_cast<int>(std::max<long long>(len, least));
}

// Maps the position onto the pixels the thumb can travel: with 150 pixels of room, Total 100,
// Visible 20 and Position 40, the offset is 40 * 150 / 80 = 75. HandleMouseMove computes the
// inverse and must use the same least length.
void Scroll::PlaceThumb() {
  const int room = Track() - ThumbLen(kMinThumb);
  ThumbOff = Total > Visible ? RoundDiv(static_cast<long long>(Position) * room, Total - Visible) : 0;
}

void Scroll::SetRange(int total, int visible, int position, int full, int view) {
  if (total == Total && visible == Visible && position == Position) return;
  Total = total;
  Visible = visible;
  Position = position;
  Full = full;
  View = view;
  // During a drag the thumb follows the mouse; placing it from the rounded position would make it
  // jump under the pointer.
  if (DragStart == -1) PlaceThumb();
}

int Scroll::GetArea(int part, int* x, int* y, int* w, int* h) {
  if (Orient == kCorner || part < 0 || part > 4) return 0;
  int bx, by;
  GetWndBox(this, &bx, &by, nullptr, nullptr);
  const int t = Thickness(), track = Track();
  const int len = ThumbLen(kMinThumbShown);
  // ThumbOff was computed with the smaller kMinThumb and may predate a resize, so it is clamped to
  // where the shown thumb fits. The inner max keeps the clamp's bounds in order when the thumb is
  // longer than the track.
  const int off = std::clamp(ThumbOff, 0, std::max(track - len, 0));
  int start = 0, size = 0;  // along the bar
  // The areas meet without gaps: length 200, thickness 20, thumb 40 and offset 30 give the starts
  // 0, 20, 50, 90 and 180.
  switch (part) {
    case 0: start = 0; size = t; break;
    case 1: start = t; size = off; break;
    case 2: start = t + off; size = len; break;
    case 3: start = t + off + len; size = track - off - len; break;
    case 4: start = Length() - t; size = t; break;
  }
  size = std::max(size, 0);
  if (Orient == kVert) {
    *x = bx; *y = by + start; *w = t; *h = size;
  } else {
    *x = bx + start; *y = by; *w = size; *h = t;
  }
  return 1;
}

void Scroll::OwnerMoved() {
  BaseScr* owner = Owner();
  if (!owner) return;
  owner->Layout(nullptr);
  Invalidate(owner);
  owner->ShowCaret(0);
}

int Scroll::HandleMouseLDown(VnEvntM* m) {
  if (!m) return 0;
  int kind, mx, my;
  m->GetMouse(&kind, &mx, &my);
  BaseScr* owner = Owner();
  const int vert = Orient == kVert;
  for (int part = 0; part < 5; ++part) {
    int x, y, w, h;
    if (!GetArea(part, &x, &y, &w, &h)) break;
    // The right and bottom edges are exclusive, so a pixel on a boundary belongs to one area.
    if (!(mx >= x && mx < x + w && my >= y && my < y + h)) continue;
    int moved = 0;
    switch (part) {
      case 0:
        if (owner) moved = owner->Scroll(vert, 0, 1);
        BackDown = 1;
        if (Wnd) Wnd->SetCapture(this);
        break;
      case 1:
        if (owner) moved = owner->Scroll(vert, 2, 0);
        break;
      case 2:
        // Both starting points are kept so that the move is relative and the thumb does not jump
        // to the pointer. DragStart also marks the drag for HandleMouseMove and SetRange, while
        // Dragging picks the colour in Paint.
        DragStart = ThumbOff;
        DragOrigin = vert ? my : mx;
        Dragging = 1;
        if (Wnd) Wnd->SetCapture(this);
        break;
      case 3:
        if (owner) moved = owner->Scroll(vert, 3, 0);
        break;
      case 4:
        if (owner) moved = owner->Scroll(vert, 1, 0);
        FwdDown = 1;
        if (Wnd) Wnd->SetCapture(this);
        break;
    }
    if (moved) OwnerMoved();
    break;
  }
  // A press is consumed even where no area was hit, as on a corner piece.
  MarkDone(m, this);
  return 1;
}

int Scroll::HandleMouseMove(VnEvntM* m) {
  if (!m || DragStart == -1) return 0;
  int kind, mx, my;
  m->GetMouse(&kind, &mx, &my);
  int along = Orient == kVert ? my : mx;
  if (along > kMaxCoord) along = 0;
  const int room = Track() - ThumbLen(kMinThumb);
  // A thumb that began at 30 with the mouse at 100 stands at 50 when the mouse reaches 120.
  const int off = std::clamp(DragStart + along - DragOrigin, 0, std::max(room, 0));
  ThumbOff = off;
  Position = room > 0 ? RoundDiv(static_cast<long long>(Total - Visible) * off, room) : 0;
  BaseScr* owner = Owner();
  // The thumb can move by pixels while the owner stays put, which still needs a repaint.
  if (owner && owner->Scroll(Orient == kVert, 5, Position)) OwnerMoved();
  else Invalidate(owner);
  MarkDone(m, this);
  return 1;
}

int Scroll::HandleMouseLUp(VnEvntM* m) {
  // Taken before the flags are cleared, since it decides the result.
  const bool held = DragStart != -1 || BackDown || FwdDown;
  if (DragStart != -1) {
    // The thumb settles where the rounded position belongs: with 150 pixels of room over 3 steps,
    // a thumb dropped at 60 gives position 1 and goes back to 50.
    PlaceThumb();
    DragStart = -1;
  }
  DragOrigin = 0;
  BackDown = FwdDown = Dragging = 0;
  if (Wnd) Wnd->RelCapture();
  Invalidate(Owner());
  if (held && m) MarkDone(m, this);
  return held ? 1 : 0;
}

void Scroll::Paint(int, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  if (!Meets(bx, by, bw, bh, cl, ct, cr, cb)) return;
  auto fill = [&](int x, int y, int w, int h, int r, int g, int b) {
    if (w <= 0 || h <= 0) return;
    dc->SelBrush(dc->GetBrushRgb(r, g, b));
    dc->FillRect(x, y, w, h, cl, ct, cr, cb);
  };
  if (Orient == kCorner) {
    fill(bx, by, bw, bh, 240, 240, 240);
    return;
  }
  const int vert = Orient == kVert;
  auto button = [&](int part, bool down, bool back) {
    int x = 0, y = 0, w = 0, h = 0;
    GetArea(part, &x, &y, &w, &h);
    if (down) fill(x, y, w, h, 96, 96, 96);
    else fill(x, y, w, h, 240, 240, 240);
    // A triangle 7 pixels across and 4 deep, pointing along the bar.
    const int across = vert ? 7 : 4, deep = vert ? 4 : 7;
    const int ax = x + (w - across) / 2, ay = y + (h - deep) / 2;
    const zchar* ink = down ? kLight : kDark;
    for (int row = 0; row < 4; ++row) {
      // The tip is row 0 for the back button and row 3 for the forward one; a row spans 2 * step +
      // 1 pixels, from 1 to 7.
      const int step = back ? row : 3 - row;  // width grows away from the tip
      for (int k = -step; k <= step; ++k) {
        const int px = vert ? ax + 3 + k : ax + row;
        const int py = vert ? ay + row : ay + 3 + k;
        dc->DrawPixelStr(px, py, ink, cl, ct, cr + 1, cb + 1);
      }
    }
  };
  button(0, BackDown, true);
  for (int part : {1, 3}) {
    int x = 0, y = 0, w = 0, h = 0;
    GetArea(part, &x, &y, &w, &h);
    fill(x, y, w, h, 240, 240, 240);
  }
  int x = 0, y = 0, w = 0, h = 0;
  GetArea(2, &x, &y, &w, &h);
  if (w > 0 && h > 0) {
    if (Dragging) dc->SelBrush(dc->GetBrushRgb(96, 96, 96));
    else dc->SelBrush(dc->GetBrushRgb(215, 215, 215));
    dc->DrawRoundRect(x, y, w, h, cl, ct, cr, cb, 4);
  }
  button(4, FwdDown, false);
}
