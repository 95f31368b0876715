// The thirteen built-in toolbar icons as tables of drawing steps.
#include "zfrn/elements/toolbar/ToolIcons.h"

#include <algorithm>
#include <iterator>

#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// One drawing step, relative to the icon's origin.
enum class Op : char {
  H,       // horizontal line (a, b) of length c, with the selected pen
  V,       // vertical line (a, b) of length c, with the selected pen
  L,       // line from (a, b) to (c, d) in the icon colour
  F,       // fill (a, b) of c x d with the selected brush
  P,       // pixel (a, b) in "50,50,50"
  Pen,     // pen of width a in the icon colour
  PenStr,  // pen of width a in the colour text of the step
  White,   // the white brush
  End,
};

struct Step {
  Op op;
  int a = 0, b = 0, c = 0, d = 0;
  const zchar* clr = nullptr;
};

constexpr Step H(int a, int b, int n) { return {Op::H, a, b, n}; }
constexpr Step V(int a, int b, int n) { return {Op::V, a, b, n}; }
constexpr Step L(int a, int b, int c, int d) { return {Op::L, a, b, c, d}; }
constexpr Step F(int a, int b, int w, int h) { return {Op::F, a, b, w, h}; }
constexpr Step P(int a, int b) { return {Op::P, a, b}; }
constexpr Step Pen(int width) { return {Op::Pen, width}; }
constexpr Step PenStr(int width, const zchar* clr) { return {Op::PenStr, width, 0, 0, 0, clr}; }
constexpr Step White() { return {Op::White}; }
constexpr Step End() { return {Op::End}; }

struct Icon {
  const zchar* name;
  bool paintClipOnly;  // drawn in the paint clip, not cut to its 16 x 16 square
  Step steps[40];
};

// The names are tried in this order.
const Icon kIcons[] = {
    {u"new", true,
     {White(), PenStr(1, u"50,50,50"), F(3, 2, 9, 2), F(3, 4, 10, 10), V(2, 1, 14), H(2, 14, 12),
      V(13, 4, 10), H(10, 4, 4), V(10, 1, 4), H(2, 1, 8), P(11, 2), P(12, 3), End()}},
    {u"open", false,
     {Pen(2), H(0, 13, 14), V(1, 2, 11), V(14, 5, 8), H(0, 2, 6), L(6, 1, 10, 4), L(6, 2, 10, 5),
      H(10, 5, 4), End()}},
    {u"save", false,
     {PenStr(1, u"50,50,50"), V(1, 1, 13), V(14, 1, 14), H(1, 1, 14), H(2, 14, 13), V(3, 2, 6),
      V(12, 2, 6), H(4, 8, 8), H(12, 3, 3), H(4, 10, 9), H(4, 11, 6), H(4, 12, 6), H(4, 13, 6),
      V(12, 10, 4), PenStr(1, u"128,128,0"), V(2, 2, 12), V(3, 8, 6), V(13, 4, 10), V(12, 8, 2),
      H(2, 9, 11), End()}},
    {u"left", false,
     {Pen(3), L(5, 2, 0, 7), L(6, 2, 1, 7), L(6, 3, 1, 8), L(0, 9, 5, 14), L(1, 9, 6, 14),
      L(1, 8, 6, 13), H(0, 8, 14), End()}},
    {u"top", false,
     {Pen(3), L(2, 6, 7, 1), L(3, 7, 8, 2), L(2, 7, 7, 2), L(8, 2, 13, 7), L(9, 2, 14, 7),
      L(9, 1, 14, 6), V(8, 1, 14), End()}},
    {u"bottom", false,
     {Pen(3), L(2, 9, 7, 14), L(3, 9, 8, 14), L(2, 10, 7, 15), L(8, 14, 13, 9), L(9, 14, 14, 9),
      L(9, 15, 14, 10), V(8, 1, 14), End()}},
    {u"endleft", false,
     {Pen(3), L(6, 2, 1, 7), L(7, 2, 2, 7), L(7, 3, 2, 8), L(1, 9, 6, 14), L(2, 9, 7, 14),
      L(2, 8, 7, 13), H(0, 8, 14), Pen(2), V(0, 1, 13), End()}},
    {u"endright", false,
     {Pen(3), L(7, 2, 12, 7), L(8, 2, 13, 7), L(7, 3, 12, 8), L(12, 9, 7, 14), L(13, 9, 8, 14),
      L(12, 8, 7, 13), H(0, 8, 13), Pen(2), V(15, 1, 13), End()}},
    {u"right", false,
     {Pen(3), L(8, 2, 13, 7), L(9, 2, 14, 7), L(8, 3, 13, 8), L(13, 9, 8, 14), L(14, 9, 9, 14),
      L(13, 8, 8, 13), H(0, 8, 14), End()}},
    {u"cut", false,
     {Pen(1), L(5, 1, 7, 6), L(5, 1, 8, 6), L(5, 2, 7, 7), L(8, 6, 11, 1), L(9, 6, 11, 1),
      L(8, 7, 11, 2), L(7, 7, 10, 2), V(3, 11, 3), V(6, 8, 6), V(9, 8, 6), V(12, 11, 3),
      H(4, 10, 2), H(4, 14, 2), H(10, 10, 2), H(10, 14, 2), End()}},
    {u"copy", false,
     {Pen(2), H(0, 15, 14), V(1, 0, 14), V(14, 5, 10), H(0, 0, 10), L(10, -1, 14, 5),
      H(10, 5, 4), V(10, 0, 4), End()}},
    {u"paste", false,
     {Pen(2), H(2, 15, 12), V(1, 0, 12), V(14, 5, 10), H(0, 0, 10), L(10, -1, 14, 5),
      H(10, 5, 4), V(10, 0, 4), L(2, 12, 7, 7), L(3, 12, 8, 7), L(3, 13, 8, 8), L(0, 14, 2, 15),
      L(0, 13, 0, 15), End()}},
    {u"home", false,
     {Pen(2), L(0, 6, 6, 0), L(1, 7, 7, 1), L(0, 7, 6, 1), L(6, 1, 13, 7), L(7, 1, 14, 7),
      L(7, 0, 14, 6), H(1, 15, 12), V(2, 6, 9), V(13, 6, 9), End()}},
};
static_assert(std::size(kIcons) == kToolIcons, "thirteen built-in icons");

// The icon square reaches 15 pixels right of and below the origin.
constexpr int kIconSpan = 15;

}  // namespace

const zchar* ToolIconName(int i) { return i >= 0 && i < kToolIcons ? kIcons[i].name : nullptr; }

int ToolIconIndex(const zchar* name) {
  if (!name) return -1;
  for (int i = 0; i < kToolIcons; ++i) {
    if (TxtCmp(name, kIcons[i].name) == 0) return i;
  }
  return -1;
}

int PaintToolIcon(DevCon* dc, const zchar* name, int x, int y, const zchar* clr, int clipLeft,
                  int clipTop, int clipRight, int clipBottom) {
  const int index = ToolIconIndex(name);
  MnjWin* win = Frn().win;
  if (index < 0 || !dc || !win) return 0;
  const Icon& icon = kIcons[index];
  color* c = win->NvoClrTxt(clr);
  if (!c) return 0;
  int cl = clipLeft, ct = clipTop, cr = clipRight, cb = clipBottom;
  if (!icon.paintClipOnly) {
    cl = std::max(cl, x);
    ct = std::max(ct, y);
    cr = std::min(cr, x + kIconSpan);
    cb = std::min(cb, y + kIconSpan);
  }
  for (const Step& s : icon.steps) {
    switch (s.op) {
      case Op::H: dc->DrawLineH(x + s.a, y + s.b, s.c, cl, ct, cr, cb); break;
      case Op::V: dc->DrawLineV(x + s.a, y + s.b, s.c, cl, ct, cr, cb); break;
      case Op::L: dc->DrawLineClr(x + s.a, y + s.b, x + s.c, y + s.d, c, cl, ct, cr, cb); break;
      case Op::F: dc->FillRect(x + s.a, y + s.b, s.c, s.d, cl, ct, cr, cb); break;
      case Op::P: dc->DrawPixelStr(x + s.a, y + s.b, u"50,50,50", cl, ct, cr, cb); break;
      case Op::Pen: dc->SelPen(dc->GetPen(s.a, c)); break;
      case Op::PenStr: dc->SelPen(dc->GetPenStr(s.a, s.clr)); break;
      case Op::White: dc->SelBrush(dc->GetBrushStr(u"255,255,255")); break;
      case Op::End: break;
    }
    if (s.op == Op::End) break;
  }
  win->DelClr(c);
  return 1;
}
