// Frames, control frames, dotted rectangles and CSS style texts.
#include "zfrn/elements/Paint3d.h"

#include <string>

#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/windows/frame/FrnCtx.h"

// The four lines never overlap: the first pen owns the top left corner, the second pen the other
// three. With w 10, h 6 and zero insets, left covers rows 0 to 4, top columns 1 to 8, right rows 0
// to 5 and bottom columns 0 to 8.
void Paint3dFrame(int x, int y, int w, int h, int l, int t, int r, int b, HPEN topLeft,
                  HPEN bottomRight, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  dc->SelPen(topLeft);
  dc->DrawLineV(x + l, y + t, h - t - b - 1, cl, ct, cr, cb);
  dc->DrawLineH(x + l + 1, y + t, w - l - r - 2, cl, ct, cr, cb);
  dc->SelPen(bottomRight);
  dc->DrawLineV(x + w - r - 1, y + t, h - t - b, cl, ct, cr, cb);
  dc->DrawLineH(x + l, y + h - b - 1, w - l - r - 1, cl, ct, cr, cb);
}

void Paint3dFrameTxt(int x, int y, int w, int h, int inset, const zchar* topLeft,
                     const zchar* bottomRight, DevCon* dc, int cl, int ct, int cr, int cb) {
  // Checked here although Paint3dFrame checks again, because the pens in the call's arguments are
  // made from dc first.
  if (!dc) return;
  Paint3dFrame(x, y, w, h, inset, inset, inset, inset, dc->GetPenStr(1, topLeft),
               dc->GetPenStr(1, bottomRight), dc, cl, ct, cr, cb);
}

namespace {

// The red, green and blue of a colour text through the window manager; false when it does
// not parse or there is no window manager.
bool RgbOf(const zchar* text, int* r, int* g, int* b) {
  MnjWin* win = Frn().win;
  color* c = win && text ? win->NvoClrTxt(text) : nullptr;
  // On failure r, g and b keep what the caller put there; PaintCtlFrame relies on this, so a face
  // colour that does not parse counts as black.
  if (!c) return false;
  c->GetRgb(r, g, b);
  win->DelClr(c);
  return true;
}

}  // namespace

void PaintCtlFrame(int x, int y, int w, int h, int thickness, int style, int kind,
                   const zchar* faceClr, const zchar* borderClr, DevCon* dc, int cl, int ct,
                   int cr, int cb) {
  if (!dc) return;
  int r = 0, g = 0, b = 0;
  RgbOf(faceClr, &r, &g, &b);
  int br = -1, bg = -1, bb = -1;
  const bool same = RgbOf(borderClr, &br, &bg, &bb) && br == r && bg == g && bb == b;
  HPEN F = dc->GetPenRgb(1, r, g, b);
  HPEN B = dc->GetPenStr(1, borderClr);
  // M is two thirds of the face, D one third, and L lies four fifths of the way to white: a
  // component of 100 gives 66, 33 and 224.
  HPEN M = dc->GetPenRgb(1, 2 * r / 3, 2 * g / 3, 2 * b / 3);
  HPEN D = dc->GetPenRgb(1, r / 3, g / 3, b / 3);
  HPEN Q = dc->GetPenRgb(1, r / 4, r / 4, r / 4);
  HPEN L = dc->GetPenRgb(1, r + 8 * (255 - r) / 10, g + 8 * (255 - g) / 10, b + 8 * (255 - b) / 10);
  auto ring = [&](int i, HPEN tl, HPEN rb) {
    Paint3dFrame(x, y, w, h, i, i, i, i, tl, rb, dc, cl, ct, cr, cb);
  };
  auto line = [&](HPEN pen, bool vertical, int px, int py, int len) {
    dc->SelPen(pen);
    if (vertical) dc->DrawLineV(px, py, len, cl, ct, cr, cb);
    else dc->DrawLineH(px, py, len, cl, ct, cr, cb);
  };
  // Kind -1 draws the top left edge of its bevel with this pen: the face colour, or the darker M
  // when border and face are equal.
  HPEN sameOrF = same ? M : F;
  switch (kind) {
    case -3:
      if (style == 4) {
        ring(0, dc->GetPenStr(1, u"215,210,210"), dc->GetPenStr(1, u"64,64,64"));
        ring(1, dc->GetPenRgb(1, 255, 255, 255), dc->GetPenStr(1, u"128,128,128"));
      }
      break;
    case 0:
      if (style == 3) {
        ring(0, M, Q);
        ring(1, D, D);
        ring(2, Q, M);
      } else {
        ring(0, M, D);
        ring(1, D, M);
      }
      break;
    case 1:
      ring(0, M, L);
      ring(1, D, F);
      if (style == 3) ring(2, Q, M);
      break;
    case 2:
      if (style == 5) {
        ring(0, Q, Q);
        ring(1, D, F);
        ring(2, M, L);
        ring(3, F, F);
        // The four rings take insets 0 to 3, so the dotted rectangle at inset 4 lies right inside
        // them.
        PaintDotRect(x, y, w, h, r, g, b, dc, cl, ct, cr, cb);
      }
      break;
    case 3:
      if (style == 2) {
        ring(0, F, F);
        ring(1, B, B);
        // These lines must follow ring 1: they repaint its top, and its sides down to row y +
        // thickness - 1, in the face colour, so the border colour shows only below.
        line(F, true, x + 1, y + 1, thickness - 1);
        line(F, true, x + w - 2, y + 1, thickness - 1);
        line(F, false, x + 2, y + 1, w - 4);
      }
      break;
    case 4: {
      // An outline open at the top.
      line(D, true, x, y, h - 1);
      line(D, true, x + w - 2, y, h - 2);
      line(D, false, x + 1, y + h - 2, w - 3);
      line(L, true, x + w - 1, y, h);
      line(L, false, x, y + h - 1, w);
      line(L, true, x + 1, y, h - 2);
      // The face colour goes on last, over the tops of side lines that began at y. With thickness
      // 10 the four side columns are covered for 10 / 2 + 1 = 6 rows.
      const int top = thickness / 2 + 1;
      for (int px : {x, x + 1, x + w - 2, x + w - 1}) line(F, true, px, y, top);
      line(F, false, x, y, w);
      line(F, false, x, y + 1, w);
      break;
    }
    case -2:
      if (style == 2) {
        ring(0, L, D);
        ring(1, F, M);
      }
      break;
    case -1:
      if (style == 2) {
        ring(0, sameOrF, D);
        ring(1, L, M);
      } else if (style == 3 || style == 4 || style == 5) {
        ring(0, Q, Q);
        ring(1, sameOrF, D);
        ring(2, L, M);
        if (style == 5) {
          ring(3, F, F);
          PaintDotRect(x, y, w, h, r, g, b, dc, cl, ct, cr, cb);
        }
      }
      break;
    default:
      break;
  }
}

void PaintDotRect(int x, int y, int w, int h, int red, int green, int blue, DevCon* dc,
                  int cl, int ct, int cr, int cb) {
  if (!dc) return;
  const int left = x + 4, right = x + w - 5, top = y + 4, bottom = y + h - 5;
  auto dot = [&](int px, int py, bool colour) {
    if (colour) dc->DrawPixelRgb(px, py, red, green, blue, cl, ct, cr, cb);
    else dc->DrawPixelRgb(px, py, 0, 0, 0, cl, ct, cr, cb);
  };
  for (int px = left; px < right; ++px) {
    const bool colour = (px - left) % 2 == 0;
    dot(px, top, colour);
    dot(px, bottom, colour);
  }
  for (int py = top; py < bottom; ++py) {
    for (int px : {left, right}) {
      // On the sides the colour goes where column and row are both even or both odd, while the
      // horizontal runs count from left. The sides come second, so this rule decides the top left
      // pixel.
      const bool evenX = px % 2 == 0;
      const int k = evenX ? py + 1 : py;
      // Adding 2 keeps the test right for negative rows: k = -3 gives -1, then 1, still odd.
      dot(px, py, (k % 2 + 2) % 2 == 1);
    }
  }
}

int FmtCssStyle(const zchar* clr, const zchar* bclr, const zchar* face, int size, int bold,
                int italic, zchar* buf, int bufSize) {
  if (!buf || bufSize <= 0) return 0;
  std::u16string s;
  if (face && *face) {
    s += u"font-family:";
    s += face;
    s += u"; ";
  }
  // Sizes become pixels at 85 percent, rounded down, and results under 2 are left out: 16 gives
  // 13px, 3 gives 2px, 2 gives nothing. The wide type prevents overflow.
  if (size != 0 && static_cast<long long>(size) * 85 >= 200) {
    s += u"font-size:";
    s += FromUtf8(std::to_string(static_cast<long long>(size) * 85 / 100));
    s += u"px; ";
  }
  if (bold) s += u"font-weight:bold; ";
  if (italic) s += u"font-style:italic; ";
  auto colour = [&](const zchar* prop, const zchar* text) {
    if (!text || !*text) return;
    s += prop;
    // A text with # is passed on as it is; another is taken as a component list, so 75,75,75
    // becomes rgb(75,75,75).
    if (text[0] == u'#') {
      s += text;
      s += u"; ";
    } else {
      s += u"rgb(";
      s += text;
      s += u"); ";
    }
  };
  colour(u"color:", clr);
  colour(u"background-color:", bclr);
  TxtCpyN(buf, s.c_str(), static_cast<size_t>(bufSize));
  // The result tells whether there was text to write, not whether it all fitted into bufSize.
  return s.empty() ? 0 : 1;
}
