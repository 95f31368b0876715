// DeCon2::DrawCtl and DrawRoundBox: the faces of controls, all in device pixels.
//
// Sections:
//   Colours and rings
//   Bevels (button, raised, two-tone) and plain borders
//   Rounded frames
//   Titled kinds
//   The two slots
#include <algorithm>
#include <cmath>
#include <climits>

#include "shared/ztext.h"
#include "zapi/draw/DeCon2.h"
#include "zapi/draw/RoundBox.h"
#include "zapi/draw/TextKit.h"
#include "zapi/draw/color2.h"

namespace {

// ============================================================================
// Colours and rings
// ============================================================================

const Rgb kGrey{150, 150, 150};
const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};

// Null and empty text both count as not given, so a colour or title argument may be either.
// RoundBorderColour is the exception and tells the two apart.
bool Given(const zchar* t) { return t && *t; }

Rgb Parse(const zchar* t) {
  Rgb c;
  color2(t).GetRgb(&c.r, &c.g, &c.b);
  return c;
}

// The match is exact: 254, 255, 255 is not white and keeps its own shades in Raised and Button.
bool IsWhite(const Rgb& c) { return c.r == 255 && c.g == 255 && c.b == 255; }

// C·p: the colour scaled towards black (p > 0) or white (p < 0).
Rgb Shade(const Rgb& c, int pct) {
  color2 k(c.r, c.g, c.b);
  k.ScalePct(pct);
  Rgb o;
  k.GetRgb(&o.r, &o.g, &o.b);
  return o;
}

// Integer division per channel, so 255 becomes 85 with d = 3 and 127 with d = 2. d must not be
// zero; the callers pass 2 or 3.
Rgb DivideBy(const Rgb& c, int d) { return {c.r / d, c.g / d, c.b / d}; }

// The geometry every painter works on, in device pixels.
struct Face {
  // Holds a reference to the context, so a Face must not outlive the DrawCtl call that makes it.
  // The clip is inclusive on its four sides. Row, Col, Ring and Fill take or compute long long
  // coordinates, so edge sums that are widened before adding do not overflow near the int limit.
  DeCon2& dc;
  int x, y, w, h;
  ClipBox clip;

  // Row y0, columns x0..x1, or column x0, rows y0..y1: drawn when the fixed coordinate
  // lies inside the clip, cut to it.
  void Row(long long y0, long long x0, long long x1, const Rgb& c) const {
    if (y0 < clip.t || y0 > clip.b) return;
    FillCut(dc, x0, y0, x1, y0, c, clip);
  }
  void Col(long long x0, long long y0, long long y1, const Rgb& c) const {
    if (x0 < clip.l || x0 > clip.r) return;
    FillCut(dc, x0, y0, x0, y1, c, clip);
  }
  // Frame ring i of a box `width` wide: top-left and bottom-right colours.
  void Ring(int i, const Rgb& tl, const Rgb& br, int width) const {
    // The sides share out the corners so that no pixel is painted twice. For a 10 by 6 box at 0,0
    // and i = 1, the left column covers rows 1 to 3, the top row columns 2 to 7, the right column
    // rows 1 to 4 and the bottom row columns 1 to 7. The top-right and bottom-left corners thus
    // take br. The width is a parameter because Raised and Button may draw one column narrower
    // than w.
    long long L = (long long)x + i, T = (long long)y + i;
    long long Rr = (long long)x + width - i - 1, B = (long long)y + h - i - 1;
    Col(L, T, B - 1, tl);
    Row(T, L + 1, Rr - 1, tl);
    Col(Rr, T, B, br);
    Row(B, L, Rr - 1, br);
  }
  void Fill(long long x0, long long y0, long long x1, long long y1, const Rgb& c) const {
    FillCut(dc, x0, y0, x1, y1, c, clip);
  }
};

// ============================================================================
// Bevels (button, raised, two-tone) and plain borders
// ============================================================================

// Kinds 2 and 3.
void TwoTone(const Face& f, int kind, int D, const zchar* outsideT, const zchar* borderT,
             const zchar* faceT) {
  // The border colour sets the tones if given, then the face; the outside colour is the last
  // resort.
  Rgb base = Parse(Given(borderT) ? borderT : Given(faceT) ? faceT : outsideT);
  Rgb s80 = Shade(base, 80), s66 = Shade(base, 66), s33 = Shade(base, 33), L = Shade(base, -60);
  // An odd thickness gives its extra ring to the outer half: D = 3 makes half = 2, so rings 0 and
  // 1 are outer and ring 2 is inner.
  int half = (D + 1) / 2;
  for (int i = 0; i < D; ++i) {
    bool outer = i < half;
    // Past the half the two colours change sides, which turns the slope of the bevel around. Kind
    // 2 trades two shades of the base; kind 3 trades a shade with the lightened tone L.
    if (kind == 2) f.Ring(i, outer ? s66 : s33, outer ? s33 : s66, f.w);
    else f.Ring(i, outer ? s33 : L, outer ? L : s33, f.w);
  }
  // Pixel lines mitre the corners where the two tones meet.
  color2 mitre = kind == 2 ? color2(s33.r, s33.g, s33.b) : color2(s80.r, s80.g, s80.b);
  int x = f.x, y = f.y, w = f.w, h = f.h;
  const ClipBox& c = f.clip;
  if (kind == 2) {
    // These lines go over finished rings, so they must come after the loop. For a 10 by 10 box at
    // 0,0 with D = 4, kind 2 runs from 0,0 to 2,2 and from 5,5 to 7,7.
    f.dc.DrawLinePix(x, y, x + half, y + half, &mitre, c.l, c.t, c.r, c.b);
    f.dc.DrawLinePix(x + w - 1 - D, y + h - 1 - D, x + w - 1 - half, y + h - 1 - half, &mitre,
                     c.l, c.t, c.r, c.b);
  } else {
    // Kind 3 mitres the other half of each corner: in the same box, from 2,2 to 4,4 and from 7,7
    // to 9,9.
    f.dc.DrawLinePix(x + half, y + half, x + D, y + D, &mitre, c.l, c.t, c.r, c.b);
    f.dc.DrawLinePix(x + w - 1 - half, y + h - 1 - half, x + w - 1, y + h - 1, &mitre, c.l, c.t,
                     c.r, c.b);
  }
}

// Kinds 1, 11 and 12; s is the column given up by an even width.
void Raised(const Face& f, int kind, int D, int s, const zchar* outsideT, const zchar* borderT,
            const zchar* faceT) {
  Rgb outside = Parse(outsideT), face = Parse(faceT);
  Rgb A, Bs, Cs, E, F;
  // A given border colour supplies the shades A, Bs, Cs and E, while F still comes from the
  // outside colour.
  if (Given(borderT)) {
    Rgb b = Parse(borderT);
    A = Shade(b, 90), Bs = Shade(b, 70), Cs = Shade(b, 40), E = Shade(b, -85);
    F = Shade(outside, 20);
  } else {
    // Pure white is replaced by the 150 grey before shading. The variables outside and face keep
    // their real values, because the flat inner rings and the spare column use them unshaded.
    bool outsideWhite = IsWhite(outside);
    Rgb o = outsideWhite ? kGrey : outside;
    Rgb fc = IsWhite(face) ? kGrey : face;
    A = Shade(fc, 80), Bs = Shade(o, 60), Cs = Shade(fc, 40);
    E = Shade(outsideWhite ? kGrey : kWhite, -90);
    F = Shade(o, 20);
  }
  int w = f.w - s;
  // The pattern is picked by the device thickness D, so scaling can change which one is used.
  // Button picks by the border as given instead.
  if (D == 1) {
    f.Ring(0, Bs, A, w);
  } else if (D == 2) {
    f.Ring(0, Bs, E, w);
    f.Ring(1, Cs, A, w);
  } else if (kind == 12) {
    // Kind 12 has three different pairs from the outside in, then flat rings: with D = 5, rings 3
    // and 4 are plain face.
    f.Ring(0, F, Cs, w);
    f.Ring(1, Cs, E, w);
    f.Ring(2, Bs, A, w);
    for (int i = 3; i < D; ++i) f.Ring(i, face, face, w);
  } else {
    // The second loop paints over the first from ring 2 inwards, so their order matters. D = 3
    // leaves Cs and E on ring 0, Bs and A on ring 1 and face on ring 2; D = 4 has Cs and E on both
    // rings 0 and 1.
    for (int i = 0; i < D; ++i) f.Ring(i, i < D / 2 ? Cs : Bs, i < D / 2 ? E : A, w);
    for (int i = 2; i < D; ++i) f.Ring(i, face, face, w);
  }
  // The rings stopped one column short, so the spare column at the right edge is painted here over
  // the full height. Without this it would keep whatever was drawn there before.
  if (s) f.Col((long long)f.x + f.w - 1, f.y, (long long)f.y + f.h - 1, outside);
}

// Kinds 0 and 20-24; B is the border as given, which counts the bands.
void Button(const Face& f, int kind, int D, int B, int s, const zchar* outsideT,
            const zchar* borderT, const zchar* faceT) {
  Rgb outside = Parse(outsideT), face = Parse(faceT);
  Rgb O, A, Bs, Cs, E, G;
  // With a border colour, O and G stay the true outside and face. Without one, white is swapped
  // for grey in both, and as G also paints the flat inner rings, a white face then gets grey ones.
  if (Given(borderT)) {
    Rgb b = Parse(borderT);
    A = Shade(b, 90), Bs = Shade(b, 70), Cs = Shade(b, 40), E = Shade(b, -80);
    O = outside;
    G = face;
  } else {
    bool faceWhite = IsWhite(face);
    O = IsWhite(outside) ? kGrey : outside;
    G = faceWhite ? kGrey : face;
    A = Shade(O, 80), Bs = Shade(G, 60), Cs = Shade(O, 40);
    E = Shade(faceWhite ? kGrey : kWhite, -90);
  }
  Rgb F = Shade(O, 20);
  int w = f.w - s;
  // A band is one unit of the given border after scaling: B = 2 and D = 8 give 4 rings a band, 0
  // to 3 and 4 to 7. With the transform off D equals B and a band is one ring. The test on B
  // matters for a negative border, which the transform turns into D = 1.
  int per = B > 0 ? D / B : 0;  // rings in each band
  auto band = [&](int n, const Rgb& tl, const Rgb& br) {
    for (int i = (n - 1) * per; i < n * per; ++i) f.Ring(i, tl, br, w);
  };
  // Kind 24 lies outside the pressed range, so it takes the unpressed branches, where its pairs
  // are those of kind 0 with top-left and bottom-right swapped.
  bool pressed = kind >= 20 && kind <= 23;
  bool focused = kind == 21 || kind == 22;
  bool inverse = kind >= 22 && kind <= 24;
  if (B == 1) {
    // The focused kinds 21 and 22 have to be caught first, since the last branch would otherwise
    // give them the bevel meant for 23 and 24.
    if (focused) band(1, F, F);
    else if (kind == 0 || kind == 20) band(1, A, Cs);
    else band(1, Cs, A);
  } else if (B == 2) {
    // A pressed kind spends its outer band on a flat F frame, which leaves one band for the bevel;
    // inverse decides its direction.
    if (pressed) {
      band(1, F, F);
      if (inverse) band(2, Cs, E);
      else band(2, E, Cs);
    } else if (kind == 0) {
      band(1, A, Cs);
      band(2, E, Bs);
    } else {
      band(1, Cs, A);
      band(2, Bs, E);
    }
  } else if (B >= 3) {
    // From three units up, the unpressed kinds use the third band for flat G, while the pressed
    // kinds carry the bevel through it.
    if (!pressed && kind == 0) {
      band(1, A, Cs), band(2, E, Bs), band(3, G, G);
    } else if (!pressed) {
      band(1, Cs, A), band(2, Bs, E), band(3, G, G);
    } else if (kind == 20 || kind == 21) {
      band(1, Bs, F), band(2, A, Cs), band(3, E, Bs);
    } else {
      band(1, F, Bs), band(2, Cs, A), band(3, Bs, E);
    }
    // Rings past the first three units are flat: B = 4 and D = 12 make bands of 3 rings, so this
    // starts at 3 * 12 / 4 = 9, right after band 3.
    for (int i = 3 * D / B; i < D; ++i) f.Ring(i, G, G, w);
    if (focused) {
      // The dotted focus frame sits on the innermost ring but no deeper than ring 4, so it stays
      // inside the border that the insets reserve.
      int m = std::min(D - 1, 4);
      const ClipBox& c = f.clip;
      // Already in device pixels: the context's transform must not apply again.
      int n = color2::NativeRgb(50, 50, 50);
      long long fx = (long long)f.x + m, fy = (long long)f.y + m;
      long long right = fx + (w - 2 * m) - 1, bottom = fy + (f.h - 2 * m) - 1;
      auto put = [&](long long px, long long py) {
        // Pixel is given no clip rectangle, so the test has to be made here for each dot.
        if (px >= c.l && px <= c.r && py >= c.t && py <= c.b)
          f.dc.Pixels().Pixel(int(px), int(py), n);
      };
      // Starting at 1 and stepping by 2 leaves the corners out: with fx = 4 and right = 15 the
      // dots fall on 5, 7, 9, 11 and 13.
      for (long long k = 1; fx + k < right; k += 2) put(fx + k, fy), put(fx + k, bottom);
      for (long long k = 1; fy + k < bottom; k += 2) put(fx, fy + k), put(right, fy + k);
    }
  }
  if (s) f.Col((long long)f.x + f.w - 1, f.y, (long long)f.y + f.h - 1, outside);
}

// Kinds 4 and 5 without a title: D rings of one colour.
Rgb PlainColour(const zchar* outsideT, const zchar* borderT, const zchar* faceT, int divisor) {
  // A given border colour is used as it is; the divisor applies to the fallback alone. A face
  // channel of 240 gives 80 with divisor 3 and 120 with 2.
  if (Given(borderT)) return Parse(borderT);
  return DivideBy(Parse(Given(faceT) ? faceT : outsideT), divisor);
}

// Kind 19: two 3-D frames, as Draw3dFrame draws them but already in device pixels.
void Classic(const Face& f) {
  auto frame = [&](int i, const Rgb& tl, const Rgb& br) {
    long long x = f.x, y = f.y, w = f.w, h = f.h;
    auto lineV = [&](long long cx, long long cy, long long len, const Rgb& c) {
      // In a very small box the length reaches zero or less, and len - 1 would then turn the range
      // around. A box 1 pixel wide gives the top line of frame 0 a length of -1.
      if (len <= 0) return;
      f.Col(cx, cy, cy + len - 1, c);
    };
    auto lineH = [&](long long cx, long long cy, long long len, const Rgb& c) {
      if (len <= 0) return;
      f.Row(cy, cx, cx + len - 1, c);
    };
    lineV(x + i, y + i, h - 2 * i - 1, tl);
    lineH(x + i + 1, y + i, w - 2 * i - 2, tl);
    lineV(x + w - i - 1, y + i, h - 2 * i, br);
    lineH(x + i, y + h - i - 1, w - 2 * i - 1, br);
  };
  // Kind 19 takes neither the border nor the colour arguments: it is two one-pixel rings in fixed
  // colours.
  frame(0, {212, 208, 200}, {64, 64, 64});
  frame(1, kWhite, {128, 128, 128});
}

// ============================================================================
// Rounded frames
// ============================================================================

Rgb RoundBorderColour(const zchar* outsideT, const zchar* borderT, const zchar* faceT) {
  // Null derives the border from the face or outside colour, while an empty string means black, so
  // callers must not swap one for the other.
  if (borderT) return *borderT ? Parse(borderT) : kBlack;
  return Shade(Parse(Given(faceT) ? faceT : outsideT), 33);
}

Rgb FaceOrOutside(const zchar* outsideT, const zchar* faceT) {
  return Parse(Given(faceT) ? faceT : outsideT);
}

// ============================================================================
// Titled kinds
// ============================================================================

struct Title {
  // Points at the caller's string without copying it, so the string must last until the title is
  // drawn.
  const zchar* text;
  int len;
  int tw, th;
};

// Draws the title with its own colours, leaving the context's colours as they were.
void DrawTitle(const Face& f, const Title& t, long long x, long long y, const Rgb& fg,
               const Rgb& bg) {
  // The setters return the replaced colour as one int, taken apart below with red in the low byte,
  // then green, then blue. Restoring both keeps a title from changing the colours of the caller's
  // later text.
  int oldTxt = f.dc.SetTxtClrRgb(fg.r, fg.g, fg.b);
  int oldBk = f.dc.SetBkClrRgb(bg.r, bg.g, bg.b);
  const ClipBox& c = f.clip;
  // The inclusive clip is passed on with its right and bottom one further out. The sum is made in
  // long long and capped, so a clip edge of INT_MAX stays there instead of overflowing.
  f.dc.TextOut(t.text, t.len, int(x), int(y), c.l, c.t,
               int(std::min<long long>((long long)c.r + 1, INT_MAX)),
               int(std::min<long long>((long long)c.b + 1, INT_MAX)), true);
  f.dc.SetTxtClrRgb(oldTxt & 0xFF, (oldTxt >> 8) & 0xFF, (oldTxt >> 16) & 0xFF);
  f.dc.SetBkClrRgb(oldBk & 0xFF, (oldBk >> 8) & 0xFF, (oldBk >> 16) & 0xFF);
}

void GroupBox(const Face& f, const Title& t, int D, int T, const Rgb& frame, const Rgb& outside,
              const Rgb& face, const Rgb& text) {
  long long x = f.x, y = f.y, w = f.w, h = f.h, tw = t.tw, th = t.th;
  // e centres the frame's top line in the band of T rows and a centres the title. T is the larger
  // of D and th, so at least one of them is 0. With D = 2 and th = 16, T is 16, e = 7, a = 0 and n
  // = max(2, 14) = 14: the gap opens 16 pixels from x and the text starts at 32.
  long long n = std::max<long long>(D * 5 / 4, th - D), e = (T - D) / 2, a = (T - th) / 2;
  long long gapL = x + D + n, titleL = gapL + th, titleR = titleL + tw, gapR = titleR + th;
  for (int i = 0; i < D; ++i) {
    long long top = y + e + i, right = x + w - 1 - i, bottom = y + h - 1 - i;
    f.Col(x + i, top, bottom, frame);
    f.Col(right, top, bottom, frame);
    f.Row(bottom, x + i, right, frame);
    // This line runs onto column gapL itself, and the face fill that starts there repaints it, so
    // the fills must come after the loop.
    f.Row(top, x + i + 1, gapL, frame);
    f.Row(top, gapR, right, frame);
  }
  // The fills cover the T rows around the title: outside colour above the frame line and above the
  // title, face in the gaps and below. When a = 0 the fill above the title gets a last row before
  // its first, so Fill has to cope with empty ranges.
  f.Fill(x, y, titleL - 1, y + e - 1, outside);
  f.Fill(titleR, y, x + w - 1, y + e - 1, outside);
  f.Fill(titleL, y, titleR - 1, y + a - 1, outside);
  f.Fill(gapL, y + e, titleL - 1, y + e + D - 1, face);
  f.Fill(titleR, y + e, gapR - 1, y + e + D - 1, face);
  f.Fill(x + D, y + e + D, titleL - 1, y + T - 1, face);
  f.Fill(titleR, y + e + D, x + w - D - 1, y + T - 1, face);
  f.Fill(titleL, y + a + th, titleR - 1, y + T - 1, face);
  DrawTitle(f, t, titleL, y + a, text, face);
}

// The band of a titled panel: the frame colour around the title, rows y..y+T-1.
void TitleBand(const Face& f, const Title& t, long long n, long long a, int T, const Rgb& c) {
  long long x = f.x, y = f.y;
  // The four pieces leave out the title's own rectangle, which the callers hand to DrawTitle
  // afterwards.
  f.Fill(x, y, x + n - 1, y + T - 1, c);
  f.Fill(x + n + t.tw, y, x + f.w - 1, y + T - 1, c);
  f.Fill(x + n, y, x + n + t.tw - 1, y + a - 1, c);
  f.Fill(x + n, y + a + t.th, x + n + t.tw - 1, y + T - 1, c);
}

void TitledPanel(const Face& f, const Title& t, int D, int T, const Rgb& frame, const Rgb& face) {
  long long x = f.x, y = f.y, w = f.w, h = f.h, th = t.th;
  // n is the title's distance from the left edge, D less than in GroupBox: D = 2 and th = 16 give
  // max(18, 30) = 30, against 32 there.
  long long n = std::max<long long>(D * 5 / 4 + th, 2 * th - D), a = (T - th) / 2;
  for (int i = 0; i < D; ++i) {
    long long bottom = y + h - 1 - i;
    // The sides start at the title height, which is within the band's T rows, so no gap opens
    // under the band; the overlap has the same colour.
    f.Col(x + i, y + th, bottom, frame);
    f.Col(x + w - 1 - i, y + th, bottom, frame);
    f.Row(bottom, x + i, x + w - 1 - i, frame);
  }
  TitleBand(f, t, n, a, T, frame);
  DrawTitle(f, t, x + n, y + a, face, frame);
}

void RoundGroupBox(const Face& f, const Title& t, int D, int T, const RoundPainter& p,
                   const Rgb& text) {
  long long x = f.x, y = f.y, w = f.w, h = f.h, tw = t.tw, th = t.th;
  long long R = p.radius, Bw = p.border, E = p.Depth();
  // The layout follows GroupBox, but n grows with the radius so that the gap opens past the
  // corner. th = 16 and D = 2 give R = 12 and n = max(15, 14) = 15, which puts the gap 17 pixels
  // in.
  long long n = std::max<long long>(R * 5 / 4, th - D), e = (T - D) / 2, a = (T - th) / 2;
  long long top = y + e;
  long long gapL = x + D + n, titleL = gapL + th, titleR = titleL + tw, gapR = titleR + th;
  p.PaintCorner(f.dc, int(x), int(top), RoundPainter::kTopLeft, f.clip);
  p.PaintCorner(f.dc, int(x + w - R), int(top), RoundPainter::kTopRight, f.clip);
  p.PaintCorner(f.dc, int(x), int(y + h - R), RoundPainter::kBottomLeft, f.clip);
  p.PaintCorner(f.dc, int(x + w - R), int(y + h - R), RoundPainter::kBottomRight, f.clip);
  const Rgb& b = p.edge;
  // With a zero border these strips would end before they begin. The top one comes in two parts
  // that leave the title's gap open.
  if (Bw > 0) {
    f.Fill(x + R, top, gapL - 1, top + Bw - 1, b);
    f.Fill(gapR, top, x + w - R - 1, top + Bw - 1, b);
    f.Fill(x + R, y + h - Bw, x + w - R - 1, y + h - 1, b);
    f.Fill(x, top + R, x + Bw - 1, y + h - R - 1, b);
    f.Fill(x + w - Bw, top + R, x + w - 1, y + h - R - 1, b);
  }
  const Rgb& fc = p.fill;
  // Fill colour across the border's thickness on both sides of the title is what breaks the line
  // there.
  f.Fill(gapL, top, titleL - 1, top + Bw - 1, fc);
  f.Fill(titleR, top, gapR - 1, top + Bw - 1, fc);
  // These four strips run between the corners and fill the depth from the border to E, the inset
  // that DrawCtl reports.
  f.Fill(x + R, top + Bw, x + w - R - 1, top + E - 1, fc);
  f.Fill(x + R, y + h - E, x + w - R - 1, y + h - Bw - 1, fc);
  f.Fill(x + Bw, top + R, x + E - 1, y + h - R - 1, fc);
  f.Fill(x + w - E, top + R, x + w - Bw - 1, y + h - R - 1, fc);
  f.Fill(x + E, top + E, x + w - E - 1, top + E + (T - e - D) - 1, fc);
  f.Fill(titleL, y, titleR - 1, y + a - 1, fc);
  f.Fill(x, y, x + w - 1, top - 1, p.outside);
  f.Fill(titleL, y + a + th, titleR - 1, y + T - 1, p.outside);
  DrawTitle(f, t, titleL, y + a, text, fc);
}

void RoundTitledPanel(const Face& f, const Title& t, int D, int T, const RoundPainter& p) {
  long long x = f.x, y = f.y, w = f.w, h = f.h, th = t.th;
  long long R = p.radius, Bw = p.border, E = p.Depth();
  long long n = std::max<long long>(D * 5 / 4 + th, 2 * th - D), a = (T - th) / 2;
  p.PaintCorner(f.dc, int(x), int(y + h - R), RoundPainter::kBottomLeft, f.clip);
  p.PaintCorner(f.dc, int(x + w - R), int(y + h - R), RoundPainter::kBottomRight, f.clip);
  const Rgb& b = p.edge;
  TitleBand(f, t, n, a, T, b);
  if (Bw > 0) {
    f.Fill(x, y + T, x + Bw - 1, y + h - R - 1, b);
    f.Fill(x + w - Bw, y + T, x + w - 1, y + h - R - 1, b);
    f.Fill(x + R, y + h - Bw, x + w - R - 1, y + h - 1, b);
  }
  // The sides begin at y + T because the band above is already solid border colour.
  f.Fill(x + Bw, y + T, x + E - 1, y + h - R - 1, p.fill);
  f.Fill(x + w - E, y + T, x + w - Bw - 1, y + h - R - 1, p.fill);
  f.Fill(x + R, y + h - E, x + w - R - 1, y + h - Bw - 1, p.fill);
  DrawTitle(f, t, x + n, y + a, p.fill, b);
  // The band's top corners: solid border colour, rounded against the outside.
  RoundPainter top(p.radius, p.border, p.radius, p.outside, b, b);
  // These corners go on last because TitleBand has filled them square; painted earlier, they would
  // be covered.
  top.PaintCorner(f.dc, int(x), int(y), RoundPainter::kTopLeft, f.clip);
  top.PaintCorner(f.dc, int(x + w - R), int(y), RoundPainter::kTopRight, f.clip);
}

// A border, radius or font size as device pixels, rounded half up.
int LengthHalfUp(const DeCon2& dc, int v) {
  // The horizontal scale serves both directions, so a border has one thickness on its four sides
  // even where the page scales differ. The limits are tested before the cast because converting an
  // out-of-range double to int is undefined.
  if (!dc.TransformOn()) return v;
  double d = dc.LenX(v) + 0.5;
  return d >= INT_MAX ? INT_MAX : d <= INT_MIN ? INT_MIN : int(d);
}

}  // namespace

// ============================================================================
// The two slots
// ============================================================================

void DeCon2::DrawCtl(int kind, int x, int y, int width, int height, int border,
                     const zchar* outsideColour, const zchar* borderColour,
                     const zchar* faceColour, const zchar* textColour, int radius,
                     const zchar* title, const zchar* face, int fontSize, int bold,
                     int* insetLeft, int* insetTop, int* insetRight, int* insetBottom, int draw,
                     int cl, int ct, int cr, int cb) {
  auto batch = raster_.Scope();
  int D = border;
  if (TransformOn()) {
    // Beyond the page nothing is drawn and the insets keep the caller's values.
    if (!ToDevice(&x, &y, &cl, &ct, &cr, &cb)) return;
    width = LX(width);
    height = LY(height);
    D = LengthHalfUp(*this, border);
    // A border that was asked for stays at least one pixel: a length of 0.4 becomes 0.9, is cut to
    // 0 and is raised to 1 here.
    if (border != 0 && D < 1) D = 1;
    radius = LengthHalfUp(*this, radius);
    fontSize = LengthHalfUp(*this, fontSize);
  }
  // Button counts its bands by the unscaled border, so that value is kept beside D.
  int B = border;
  auto insets = [&](int l, int t, int r, int b) {
    // Null is allowed for an inset the caller does not need. The values are device pixels, not
    // page units.
    if (insetLeft) *insetLeft = l;
    if (insetTop) *insetTop = t;
    if (insetRight) *insetRight = r;
    if (insetBottom) *insetBottom = b;
  };
  Face f{*this, x, y, width, height, {cl, ct, cr, cb}};
  bool titled = Given(title) && kind >= 4 && kind <= 7;

  switch (kind) {
    case 0: case 20: case 21: case 22: case 23: case 24: {
      // An even width gives its last column to the outside colour, so the rings span an odd
      // number. Width 80 with D = 2 draws on 79 columns and reports a right inset of 3.
      int s = (width % 2 == 0 && D > 0) ? 1 : 0;
      insets(D, D, D + s, D);
      // The insets are set before this test, so a call with draw = 0 measures without painting.
      if (draw && D > 0) Button(f, kind, D, B, s, outsideColour, borderColour, faceColour);
      break;
    }
    case 1: case 11: case 12: {
      int s = (kind != 1 && width % 2 == 0 && D > 0) ? 1 : 0;
      insets(D, D, D + s, D);
      if (draw && D > 0) Raised(f, kind, D, s, outsideColour, borderColour, faceColour);
      break;
    }
    case 2: case 3:
      insets(D, D, D, D);
      if (draw && D > 0) TwoTone(f, kind, D, outsideColour, borderColour, faceColour);
      break;
    case 19:
      if (draw) Classic(f);
      break;
    case 4: case 5: case 6: case 7: {
      if (!titled) {
        if (kind <= 5) {
          insets(D, D, D, D);
          if (draw && D > 0) {
            Rgb c = PlainColour(outsideColour, borderColour, faceColour, 3);
            for (int i = 0; i < D; ++i) f.Ring(i, c, c, width);
          }
        } else {
          // The inset is three quarters of the radius but no less than the border: radius 20 and D
          // = 2 give 15.
          int R = std::max(radius * 3 / 4, D);
          insets(R, R, R, R);
          if (draw) {
            RoundPainter p(std::max(D, radius), std::min(D, R), R, Parse(outsideColour),
                           RoundBorderColour(outsideColour, borderColour, faceColour),
                           FaceOrOutside(outsideColour, faceColour));
            p.Paint(*this, x, y, width, height, f.clip);
          }
        }
        break;
      }
      // The title's font is made for this call only.
      ZNatFont* font = text_->Make(face, fontSize, 0, bold ? 700 : 0, 0, 0);
      // The font must be selected before the title is measured, because the layout below is built
      // on tw and th.
      SelFnt(font);
      Title t{title, int(std::min<size_t>(TxtLen(title), INT_MAX)), 0, 0};
      t.tw = TextWidth(t.text, t.len);
      t.th = TextHeight();
      Rgb outside = Parse(outsideColour), fc = Parse(faceColour), tc = Parse(textColour);
      if (kind == 4) {
        int T = std::max(D, t.th);
        insets(D, T, D, D);
        if (draw && D > 0)
          GroupBox(f, t, D, T, PlainColour(outsideColour, borderColour, faceColour, 3), outside,
                   fc, tc);
      } else if (kind == 5) {
        // Without a border the band is six rows taller than the text, three above and three below,
        // and it is still drawn. Kind 4 draws nothing, title included, when D is 0.
        int T = (D == 0 && t.th > 0) ? t.th + 6 : std::max(D, t.th);
        insets(D, T, D, D);
        if (draw) TitledPanel(f, t, D, T, PlainColour(outsideColour, borderColour, faceColour, 2), fc);
      } else {
        // Titled round kinds take their rounding from the title's height, not from the radius
        // argument: th = 16 and D = 2 give r0 = 12, R = 12 and E = 9.
        int r0 = t.th * 3 / 4, R = std::max(r0, D), E = std::max(r0 * 3 / 4, D);
        int T = std::max(D, t.th);
        insets(E, T, E, E);
        if (draw) {
          RoundPainter p(R, std::min(D, E), E, outside,
                         RoundBorderColour(outsideColour, borderColour, faceColour), fc);
          if (kind == 6) RoundGroupBox(f, t, D, T, p, tc);
          else RoundTitledPanel(f, t, D, T, p);
        }
      }
      // Deselecting comes before freeing, or the context would hold a dead pointer. The font that
      // returns is the one in place before the first SelFnt since the last restore.
      RestoreSavedFont();
      TextKit::Free(font);
      break;
    }
    default:
      return;  // kinds without a face: nothing drawn, insets untouched
  }
  // Every painter ends by putting the context's saved pen and brush back.
  if (draw) {
    RestoreSavedPen();
    RestoreSavedBrush();
  }
}

void DeCon2::DrawRoundBox(int x, int y, int width, int height, int depth, int radius,
                          int border, const zchar* outsideColour, const zchar* borderColour,
                          const zchar* fillColour, int cl, int ct, int cr, int cb) {
  // A null colour means no drawing at all, while empty text goes on to Parse.
  if (!outsideColour || !borderColour || !fillColour) return;
  auto batch = raster_.Scope();
  if (TransformOn()) {
    if (!ToDevice(&x, &y, &cl, &ct, &cr, &cb)) return;
    width = LX(width);
    height = LY(height);
    int given = border;
    border = LengthHalfUp(*this, border);
    // The same floor as in DrawCtl: a border that was not zero does not vanish through scaling.
    if (given != 0 && border < 1) border = 1;
    radius = LengthHalfUp(*this, radius);
  }
  RoundPainter p(radius, border, depth, Parse(outsideColour), Parse(borderColour),
                 Parse(fillColour));
  p.Paint(*this, x, y, width, height, {cl, ct, cr, cb});
  RestoreSavedBrush();
}
