// ObjClr: the picker's colour, picking, records, layout and painting.
//
// Sections: construction and records | input | layout | painting
#include "controls/small/clr/ObjClr.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "controls/small/clr/Hls.h"
#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/VnEvnt.h"
#include "xml/EXml.h"

namespace clr {

// Null text gives four zeros, because the array is cleared before the loop and the loop needs a
// non-null p.
void ReadInts(const zchar* text, int out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = 0;
  const zchar* p = text;
  for (int i = 0; p && i < 4; ++i) {
    const long v = TxtToLong(p, nullptr, 10);
    // Limits the long before it is narrowed to int; the colour range is applied later by
    // Component, so 300 becomes 255.
    out[i] = static_cast<int>(std::clamp<long>(v, -1000000, 1000000));
    p = TxtChr(p, ',');
    if (p) ++p;
  }
}

}  // namespace clr

namespace {

const CtlAttDefault kDefaults[] = {
    {u"brdr", u"1,0"},           {u"clr", u"10,40,100"},     {u"bclr", u"255,255,255"},
    {u"clrBrdr", u"210,210,210"}, {u"fnt", u"Arial,15"},
};

int Component(int v) { return std::clamp(v, 0, 255); }

}  // namespace

// ---- Construction and records ---------------------------------------------------------------

ObjClr::ObjClr(ObjBs* host) : CtlSmall(host, u"clr", kDefaults, std::size(kDefaults)) {
  if (!Host) return;
  Host->SetAtt(u"id", u"clrPicker");
  Host->SetAtt(u"dim", u"23,185");
}

int ObjClr::GetTxtHeight() {
  const zchar* dim = Host ? Host->GetAtt(u"dim", 0, 0) : nullptr;
  return ctl::PairNum(dim, 1) + Margins[1] + Margins[3];
}

// The three components stay within 0 to 255, so the longest text, "255,255,255", fills the 12
// characters of ValTxt exactly, terminator included. A wider record needs a larger buffer.
int ObjClr::WriteValRec(EXml* rec, const zchar*, int, int, EXml*) {
  const std::string t = std::to_string(Red) + "," + std::to_string(Green) + "," + std::to_string(Blue);
  TxtCpyN(ValTxt, FromUtf8(t).c_str(), std::size(ValTxt));
  if (rec) rec->SetVal(ValTxt);
  return 1;
}

// A null value reads as zeros and so sets black, not the initial colour.
int ObjClr::ReadValRec(int, int, int, int, int, EXml* value, int, int, int, EXml*, int, int) {
  // A fourth number is read and ignored.
  int v[4];
  clr::ReadInts(value ? value->GetVal() : nullptr, v);
  Red = Component(v[0]);
  Green = Component(v[1]);
  Blue = Component(v[2]);
  if (Host) Host->Redraw(0);
  return 1;
}

int ObjClr::PasteTxt(const zchar*) { return FocusState != 0 ? 1 : 0; }

// ---- Input -------------------------------------------------------------------------------------

int ObjClr::SetFocusState(int state, int, int) {
  // Only a change between zero and positive gets through: a negative state, a repeat, or a second
  // positive state while one is set is ignored without a repaint.
  if (state < 0 || state == FocusState || (state > 0 && FocusState != 0)) return 1;
  FocusState = state;
  if (Host) Host->Redraw(0);
  return 1;
}

int ObjClr::OnMouseDown(VnEvntM* m) {
  if (!Host || !m) {
    ctl::Consume(m);
    return 1;
  }
  if (CanFocus() == 0) {
    ctl::Consume(m);
    return 1;
  }
  if (Host->IsModifiable() == 0) {
    Host->SetFocus();
    SetFocusState(1, 0, 0);
  }
  int kind = 0, mx = 0, my = 0;
  m->GetMouse(&kind, &mx, &my);
  int ox = 0, oy = 0;
  Origin(&ox, &oy);
  const int last = kSide - 1;
  bool picked = false;
  // Both edges count, so the offsets run from 0 to 180, the full range of hue and saturation.
  if (mx >= ox && mx <= ox + last && my >= oy && my <= oy + last) {
    // Hue grows to the right and saturation upwards, at the fixed luminance 90. A press 90 right
    // and 90 down gives 64,191,191, the colour a new picker starts with.
    clr::HlsToRgb(mx - ox, clr::kHlsMax / 2, clr::kHlsMax - (my - oy), &Red, &Green, &Blue);
    picked = true;
  } else if (mx >= ox + kBarX && mx <= ox + kRightX + 5 && my >= oy && my <= oy + last) {
    // The hit area reaches past the bar over the pointer. Hue and saturation are worked out again
    // from the stored RGB, so a pick of pure white or black loses them, and later bar picks give
    // greys.
    int h, l, s;
    clr::RgbToHls(Red, Green, Blue, &h, &l, &s);
    clr::HlsToRgb(h, clr::kHlsMax - (my - oy), s, &Red, &Green, &Blue);
    picked = true;
  }
  // The host runs "OnMouseL" after the press; running it here as well would run it twice.
  if (picked) Host->Redraw(0);
  ctl::Consume(m);
  return 1;
}

// ---- Layout ------------------------------------------------------------------------------------

void ObjClr::CalcLayout(int* left, int* top, int* right, int* bottom, int* columns, int* height,
                        int* descent, DevCon* dc) {
  const zchar* dim = Host ? Host->GetAtt(u"dim", 0, 0) : nullptr;
  if (columns) *columns = ctl::PairNum(dim, 0);
  if (descent) *descent = 0;
  // Must come before the heights, which add the top and bottom margins.
  MeasureFace(dc, Margins);
  TxtHeight = kSide + Margins[1] + Margins[3];
  if (height) *height = TxtHeight;
  if (descent) *descent = TxtHeight / 6 + Margins[3];
  int* out[4] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i)
    if (out[i]) *out[i] = Margins[i];
}

// Paint works out the same origin for itself; the two must agree, or a press picks another colour
// than the one drawn under it.
void ObjClr::Origin(int* ox, int* oy) {
  const FaceBox box = PlaceFace(TxtHeight);
  *ox = box.x + Margins[0];
  *oy = box.y + box.above + Margins[1];
}

// ---- Painting ------------------------------------------------------------------------------------

void ObjClr::Paint(int focused, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                   int clipBottom) {
  if (!dc || !Host) return;
  const int clip[4] = {clipLeft, clipTop, clipRight, clipBottom};
  // Gets the address of focused and may change it, so it is built before focused is used for
  // painting.
  FaceClrs colours(*this, &focused);
  const FaceBox box = PlaceFace(TxtHeight);
  DrawFace(dc, box, Margins, clip);
  // With a nonzero state the standard box stands in for the square, bar and pointer.
  if (state != 0) {
    Host->PaintStdBox(0, 0, colours.TxtTxt(), colours.BkTxt(), dc, clipLeft, clipTop, clipRight,
                      clipBottom);
    PaintStrips(box, focused, dc, clip);
    return;
  }
  const int ox = box.x + Margins[0], oy = box.y + box.above + Margins[1];
  const int innerW = box.w - Margins[0] - Margins[2], innerH = TxtHeight - Margins[1] - Margins[3];
  const int last = kSide - 1;
  for (int i = 0; i <= last; ++i)
    for (int j = 0; j <= last; ++j) {
      int r, g, b;
      // The same mapping as in OnMouseDown, run for each pixel; change both together.
      clr::HlsToRgb(i, clr::kHlsMax / 2, clr::kHlsMax - j, &r, &g, &b);
      dc->DrawPixelRgb(ox + i, oy + j, r, g, b, clipLeft, clipTop, clipRight, clipBottom);
    }
  Host->PaintBkgnd(ox + last, oy, kBarW, innerH, focused, dc, clipLeft, clipTop, clipRight, clipBottom);

  int h, l, s;
  // This one conversion places the cross by h and s, the pointer by l, and colours the bar by h
  // and s.
  clr::RgbToHls(Red, Green, Blue, &h, &l, &s);
  for (int row = 0; row <= last; ++row) {
    int r, g, b;
    // Row 0 is luminance 180, white, and row 180 is black.
    clr::HlsToRgb(h, clr::kHlsMax - row, s, &r, &g, &b);
    dc->SelPen(dc->GetPenRgb(1, r, g, b));
    dc->DrawLineH(ox + kBarX, oy + row, kBarW, clipLeft, clipTop, clipRight, clipBottom);
  }
  // Clears the strip right of the bar before the pointer is drawn there; in the other order it
  // would wipe the pointer out.
  if (innerW > kRightX)
    Host->PaintBkgnd(ox + kRightX, oy, innerW - kRightX, innerH, focused, dc, clipLeft, clipTop,
                     clipRight, clipBottom);

  PaintCross(dc, ox, oy, h, s, clip);
  dc->SelPen(dc->GetPenRgb(1, 0, 0, 0));
  // Five lines of 1, 3, 5, 7 and 9 pixels form a triangle whose tip points at the bar on row 180 -
  // l. For l 90 the tip is on row 90 and the last line covers rows 86 to 94.
  for (int i = 0; i < 5; ++i)
    dc->DrawLineV(ox + kRightX + i, oy + last - l - i, 2 * i + 1, clipLeft, clipTop, clipRight,
                  clipBottom);
  PaintStrips(box, focused, dc, clip);
}

// A black cross on the square at the colour's hue and saturation, leaving 9 by 9 pixels free
// around its centre; arms and bars are cut at the square's edges.
void ObjClr::PaintCross(DevCon* dc, int ox, int oy, int h, int s, const int clip[4]) {
  const int max = clr::kHlsMax;
  // Saturation 180 is the top row, so the vertical position runs against s.
  const int cx = ox + h, cy = oy + max - s;
  dc->SelBrush(dc->GetBrushRgb(0, 0, 0));
  auto fill = [&](int x, int y, int w, int hh) {
    if (w > 0 && hh > 0) dc->FillRect(x, y, w, hh, clip[0], clip[1], clip[2], clip[3]);
  };
  // The horizontal arms lie on three rows, two at the top and bottom rows.
  const int rowTop = s == max ? cy : cy - 1;
  // At the top edge the rows are cy and cy + 1, at the bottom edge cy - 1 and cy, so neither
  // leaves the square.
  const int rows = s == max || s == 0 ? 2 : 3;
  if (h > 4) {
    // The arm shortens near the left edge: h 6 leaves 2 pixels, on columns 0 and 1 of the square.
    const int n = std::min(5, h - 4);
    fill(cx - 4 - n, rowTop, n, rows);
  }
  if (h < max - 4) fill(cx + 5, rowTop, std::min(5, max - 4 - h), rows);
  const int colLeft = h == 0 ? cx : cx - 1;
  const int cols = h == 0 || h == max ? 2 : 3;
  // Bars above and below follow the same rule with s: at s 174 the upper one is 2 pixels high and
  // starts on row 0.
  if (s < max - 4) {
    const int n = std::min(5, max - 4 - s);
    fill(colLeft, cy - 4 - n, cols, n);
  }
  if (s > 4) fill(colLeft, cy + 5, cols, std::min(5, s - 4));
}
