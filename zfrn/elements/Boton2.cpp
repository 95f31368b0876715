// The small drawn button: pressing and releasing it, its bevel and its close mark.
#include "zfrn/elements/Boton2.h"

#include <algorithm>
#include <string>

#include "draw/DevCon.h"
#include "draw/color.h"
#include "win/MnjWin.h"
#include "zfrn/elements/Paint3d.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

// Draws a small bevelled button from shades of one background colour and tracks whether it is held
// down. A press inside the box sets Pressed, which Paint reads to swap the bevel colours, and a
// release clears it and requests a repaint. With the close mark, a release inside a book also
// toggles the window's split view.
Boton2::Boton2(Vnt2* wnd, Base* parent) : Base(wnd, parent) {}

int Boton2::GetCols() {
  int a, b;
  ParseInt2(OwnAtt(u"dim"), &a, &b);
  return std::max(a, 1);
}

void Boton2::PlaceInFlow(int* col, int* row, int* right, int, int avail, int, int wrap,
                         DevCon*) {
  PlaceByCols(this, col, row, right, avail, wrap);
}

int Boton2::HandleMouseLDown(VnEvntM* m) {
  if (!m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  if (!HasPoint(this, x, y)) return 0;
  Pressed = 1;
  MarkDone(m, this);
  return 1;
}

int Boton2::HandleMouseLUp(VnEvntM* m) {
  Pressed = 0;
  Invalidate(this);
  Base* book = Parent ? Parent->Parent : nullptr;
  if (Glyph == 1 && book && book->GetElmType() == kKindBook && Wnd) Wnd->ToggleSplit();
  // A null event still releases the button; only marking it as done is left out.
  if (m) MarkDone(m, this);
  return 1;
}

void Boton2::Paint(int, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  MnjWin* win = Frn().win;
  if (!dc || !win) return;
  const zchar* own = OwnAtt(u"bclr");
  // An own non-empty colour comes first, then one found through the ancestors, then the fixed
  // default.
  const zchar* b = own && *own ? own : GetAttUp(this, u"bclr", 1);
  if (!b) b = u"246,246,246";
  color* base = win->NvoClrTxt(b);
  if (!base) return;
  auto shade = [&](int pct) {
    // Each shade scales its own copy, so base keeps its value for the next one. The copies belong
    // to this method and are given back at its end.
    color* c = win->NvoClrCopy(base);
    if (c) c->ScalePct(pct);
    return c;
  };
  color* s67 = shade(67);
  color* s33 = shade(33);
  color* s80 = shade(-80);
  auto text = [](color* c) { return c ? std::u16string(c->GetTxt()) : std::u16string(u"0,0,0"); };
  // The drawing calls work from these text copies; a shade that could not be created is drawn as
  // black.
  const std::u16string tB = text(base), t67 = text(s67), t33 = text(s33), t80 = text(s80);
  int x, y, w, h;
  GetWndBox(this, &x, &y, &w, &h);
  // Two rings: raised, or sunk while pressed.
  const std::u16string& o1 = Pressed ? t33 : t80;
  const std::u16string& o2 = Pressed ? t80 : t33;
  const std::u16string& i1 = Pressed ? t67 : tB;
  const std::u16string& i2 = Pressed ? tB : t67;
  Paint3dFrameTxt(x, y, w, h, 0, o1.c_str(), o2.c_str(), dc, cl, ct, cr, cb);
  Paint3dFrameTxt(x, y, w, h, 1, i1.c_str(), i2.c_str(), dc, cl, ct, cr, cb);
  if (Glyph == 1) {
    auto line = [&](const std::u16string& clr, int dx, int dy, int len) {
      if (HPEN pen = dc->GetPenStr(1, clr.c_str())) dc->SelPen(pen);
      dc->DrawLineH(x + dx, y + dy, len, cl, ct, cr, cb);
    };
    // The mark, then the face around it.
    const struct {
      // Runs are offsets from the box corner plus a length. Mark and face together cover columns 2
      // to 9 of each row once: in row 3 the mark takes 3-4 and 7-8, the face 2, 5-6 and 9.
      int dx, dy, len;
    } mark[] = {{3, 3, 2}, {7, 3, 2}, {4, 4, 4}, {5, 5, 2}, {4, 6, 4}, {3, 7, 2}, {7, 7, 2}},
      face[] = {{2, 2, 8}, {2, 3, 1}, {5, 3, 2}, {9, 3, 1}, {2, 4, 2}, {8, 4, 2}, {2, 5, 3},
                {7, 5, 3}, {2, 6, 2}, {8, 6, 2}, {2, 7, 1}, {5, 7, 2}, {9, 7, 1}};
    for (const auto& s : mark) line(t33, s.dx, s.dy, s.len);
    for (const auto& s : face) line(tB, s.dx, s.dy, s.len);
    // Fills the rows below the mark down to the inner ring; a button lower than 11 pixels has
    // none.
    for (int r = 8; r <= h - 3; ++r) line(tB, 2, r, 8);
  }
  for (color* c : {base, s67, s33, s80}) win->DelClr(c);
}
