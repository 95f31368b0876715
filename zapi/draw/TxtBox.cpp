// DeCon2::DrawTxtBox: one line of text in a box, with selection, hot character, and the
// printer's ruled lines, condensed endings and fitted fonts.
#include <algorithm>
#include <climits>

#include "shared/ztext.h"
#include "zapi/draw/DeCon2.h"
#include "zapi/draw/RoundBox.h"
#include "zapi/draw/TextKit.h"
#include "zapi/draw/color2.h"

namespace {

// Letters match in either case: 32 comes off every code unit from 'a' up.
zchar Fold(zchar c) { return c >= 0x61 ? zchar(c - 32) : c; }

bool OnlyRule(const zchar* t, int n) {
  for (int i = 0; i < n; ++i)
    if (t[i] != u'-' && t[i] != u'_') return false;
  return true;
}

Rgb RgbOf(color* c) {
  Rgb v;
  c->GetRgb(&v.r, &v.g, &v.b);
  return v;
}

}  // namespace

// Splits the box into a left margin F, the text's width and a right margin G, with V rows above
// the line and p below it. Margins are filled as rectangles while text cells mostly get their
// background from opaque text output, so both must use the same widths and offsets. Unless both
// colours are given, no rectangle is filled.
void DeCon2::DrawTxtBox(const zchar* text, int selStart, int selEnd, zchar hotChar, int x,
                        int y, int width, int height, int padLeft, int padRight, int /*ignored*/,
                        int padBottom, color* textColour, color* backColour, const zchar* face,
                        int size, int bold, int italic, int underline, int align, int cl, int ct,
                        int cr, int cb) {
  if (!text) return;
  auto batch = raster_.Scope();
  if (TransformOn()) {
    if (!ToDevice(&x, &y, &cl, &ct, &cr, &cb)) return;
    width = LX(width);
    padLeft = LX(padLeft);
    padRight = LX(padRight);
    height = LY(height);
    padBottom = LY(padBottom);
  }
  const int n = int(std::min<size_t>(TxtLen(text), INT_MAX / 2));
  const bool printer = isPrn_ != 0;
  const bool colours = textColour && backColour;
  const ClipBox clip{cl, ct, cr, cb};
  const long long X = x, Y = y, W = width, H = height;

  // A rule of dashes on paper is a line, not characters.
  if (printer && n >= 3 && OnlyRule(text, n)) {
    if (!colours) return;
    // With H = 24 the line covers the two rows Y + 12 and Y + 13, and the background fills the
    // rows above and below.
    long long t = std::max<long long>(H / 12, 1), mid = Y + H / 2;
    Rgb bg = RgbOf(backColour), fg = RgbOf(textColour);
    FillCut(*this, X, Y, X + W - 1, mid - 1, bg, clip);
    FillCut(*this, X, mid + t, X + W - 1, Y + H - 1, bg, clip);
    FillCut(*this, X, mid, X + W - 1, mid + t - 1, fg, clip);
    return;
  }

  const int weight = bold ? 700 : 0;
  HFONT font = GetFnt(face, size, 0, weight, italic, underline);
  SelFnt(font);
  SetTxtClr(textColour);
  SetBkClr(backColour);

  // An empty, reversed or out-of-range selection counts as none, and so does any selection in an
  // empty text.
  bool sel = selStart >= 0 && selStart < n && selEnd >= 1 && selEnd <= n && selStart < selEnd;
  int textW = TextWidth(text, n), textH = TextHeight();
  int wS = 0, wE = 0, selW = 0, headW = textW;
  // Measuring from each end of the selection to the end of the text makes the parts add up to
  // textW: with textW = 50, wS = 30 and wE = 10, the head is 20, the selection 20 and the tail 10.
  if (sel) {
    wS = TextWidth(text + selStart, n - selStart);
    wE = TextWidth(text + selEnd, n - selEnd);
    selW = wS - wE;
    headW = textW - wS;
  }
  RaiseRightX(int(std::min<long long>(X + W, INT_MAX)));

  // hot == n stands for no hot character; otherwise it is the first match only.
  int hot = n;
  if (hotChar) {
    zchar want = Fold(hotChar);
    for (int i = 0; i < n; ++i)
      if (Fold(text[i]) == want) {
        hot = i;
        break;
      }
  }

  long long F, G;
  // W = 100, textW = 40 and padLeft = 5 give G = 55 and F = 5. In a tight box the padding gives
  // way: textW = 98 leaves G = 0 and F = 2.
  if (align == 0 || align == 999) {
    G = std::max<long long>(W - textW - padLeft, 0);
    F = std::max<long long>(W - G - textW, 0);
  } else if (align == 2) {
    // An odd pixel goes to the left margin: W = 100 and textW = 41 give F = 30 and G = 29.
    long long c = std::max<long long>((W - textW) / 2, 0);
    F = std::max<long long>(W - c - textW, 0);
    G = std::max<long long>(W - F - textW, 0);
  } else {
    F = std::max<long long>(W - textW - padRight, 0);
    G = std::max<long long>(W - F - textW, 0);
  }
  long long p = std::max(padBottom, 0);
  // The line rests on the bottom padding: H = 30, p = 2 and textH = 16 give V = 12. A line too
  // tall for the box starts at Y.
  long long V = std::max<long long>(H - p - textH, 0);

  Rgb bg, fg;
  if (colours) {
    bg = RgbOf(backColour);
    fg = RgbOf(textColour);
    GetBrushRgb(bg.r, bg.g, bg.b);
    GetBrushRgb(fg.r, fg.g, fg.b);
    auto aboveBelow = [&](long long x0, long long w0, const Rgb& c) {
      if (w0 <= 0) return;
      if (V > 0) FillCut(*this, x0, Y, x0 + w0 - 1, Y + V - 1, c, clip);
      if (p > 0) FillCut(*this, x0, Y + H - p, x0 + w0 - 1, Y + H - 1, c, clip);
    };
    aboveBelow(X + F, headW, bg);
    aboveBelow(X + F + textW - wE, wE, bg);
    aboveBelow(X + F + headW, selW, fg);
    if (F > 0) FillCut(*this, X, Y, X + F - 1, Y + H - 1, bg, clip);
    // A selection that reaches the end of the text carries its colour on through the right margin.
    if (G > 0)
      FillCut(*this, X + F + textW, Y, X + F + textW + G - 1, Y + H - 1,
              sel && selEnd == n ? fg : bg, clip);
  }

  // Text is clipped to [cl, cr + 1) x [ct, cb + 1).
  const int tcr = int(std::min<long long>((long long)cr + 1, INT_MAX));
  const int tcb = int(std::min<long long>((long long)cb + 1, INT_MAX));
  auto out = [&](int from, int count, long long px, bool opaque, int clipRight) {
    TextOut(text + from, count, int(px), int(Y + V), cl, ct, clipRight, tcb, opaque);
  };
  auto normal = [&]() {
    if (colours) SetTxtClr(textColour), SetBkClr(backColour);
  };
  // Needs a normal() afterwards, because the colours stay set for whatever is drawn next.
  auto swapped = [&]() {
    if (colours) SetTxtClr(backColour), SetBkClr(textColour);
  };

  const int headLen = sel ? selStart : n;
  bool hotDone = false;
  if (headLen > 0) {
    if (printer && !sel && textW > W && align != 999 && align != 3) {
      // Condensed ending: the last characters give up r pixels each until it fits.
      long long overflow = textW - W;
      // Rounded up so that n characters are enough to absorb the overflow. Ten characters of 10
      // pixels in W = 85 overflow by 15, so r = 2 and eight characters are shifted; the last
      // starts at X + F + 77, the one before it at X + F + 69.
      long long r = (overflow + n - 1) / n;
      long long cum = 0;
      int j = 0;
      for (;; ++j) {
        int at = n - 1 - j;
        if (at < 0) break;
        long long cw = TextWidth(text + at, 1);
        cum += cw - r;
        long long pos = X + F + W - cum;
        // Characters are drawn from right to left, so each is clipped to its reduced cell plus one
        // pixel; otherwise its opaque cell would cover more of the neighbour already drawn.
        long long right = std::min<long long>(tcr, pos + cw - r + 1);
        out(at, 1, pos, true, int(std::clamp<long long>(right, INT_MIN, INT_MAX)));
        overflow -= r;
        if (overflow < 1) break;
      }
      int keep = std::max(n - j, 0);
      if (keep > 0) out(0, keep, X + F, true, tcr);
    } else if (printer && align == 3) {
      // Fitting: the size drops until the text fits the box (or falls below 6).
      int s = size;
      HFONT fit = nullptr;
      int fw = 0, fh = 0;
      // Both dimensions must be strictly smaller than the box. The size test ends the search even
      // when nothing fits, so the text may still be too large.
      for (;;) {
        fit = GetFnt(face, s, 0, weight, italic, underline);
        SelFnt(fit);
        fw = TextWidth(text, n);
        fh = TextHeight();
        if ((fw < W && fh < H) || s < 6) break;
        --s;
      }
      // The margins are worked out again for the fitted font, placed from the left as for align 0
      // but centred vertically: H = 30, fh = 16 and p = 2 give v = 6.
      long long g = std::max<long long>(W - fw - padLeft, 0);
      long long f = std::max<long long>(W - g - fw, 0);
      long long v = std::max<long long>(H - fh - p, 0) / 2;
      TextOut(text, headLen, int(X + f), int(Y + v), cl, ct, tcr, tcb, true);
      SelFnt(font);
    } else if (hot < headLen) {
      int h = TextWidth(text, hot);
      // The hot character moves one pixel right of any text before it, and the rest one more. With
      // h = 20, cw = 7 and headW = 60 they start at 21 and 29, and the rest ends at 61, which is
      // why the fill below runs to headW + shift.
      long long shift = h > 0 ? 1 : 0;
      if (hot > 0) out(0, hot, X + F, true, tcr);
      int cw = TextWidth(text + hot, 1);
      // The hot character and the rest are drawn without background; their cells get
      // the background first so that nothing under the box shows through.
      if (colours)
        FillCut(*this, X + F + h, Y + V, X + F + headW + shift, Y + V + textH - 1, bg,
                clip);
      SelFnt(GetFnt(face, size, 0, weight, italic, 1));
      out(hot, 1, X + F + h + shift, false, tcr);
      SelFnt(font);
      if (hot + 1 < headLen) out(hot + 1, headLen - hot - 1, X + F + h + cw + 1 + shift, false, tcr);
      hotDone = true;
    } else {
      out(0, headLen, X + F, true, tcr);
    }
  }
  if (sel) {
    out(selEnd, n - selEnd, X + F + textW - wE, true, tcr);
    swapped();
    out(selStart, selEnd - selStart, X + F + headW, true, tcr);
    normal();
  }
  // Covers a hot character the head branch did not handle, such as one in the selection or after
  // it. It is drawn again, underlined and opaque, over its plain form, so inside a selection the
  // colours must be swapped first.
  if (hot < n && !hotDone) {
    int h = TextWidth(text, hot);
    bool inside = sel && hot >= selStart && hot < selEnd;
    if (inside) swapped();
    SelFnt(GetFnt(face, size, 0, weight, italic, 1));
    out(hot, 1, X + F + h, true, tcr);
    SelFnt(font);
    if (inside) normal();
  }
}
