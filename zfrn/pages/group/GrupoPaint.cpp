// Group painting: the frame, the content background, the children, the gathered cell fills
// and the design grid, the rulers, the background picture and the default font.
//
// Sections:
//   Paint
//   Cells
//   Rulers
//   Background picture
//   Fonts
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// The grid walk never goes beyond this many columns or rows.
constexpr int kMaxGridCells = 1000;
// Ruler units drawn at most along one edge.
constexpr int kMaxRulerUnits = 100000;
// The corner where the two rulers meet.
constexpr int kCorner = 22;

// Only the first character counts, so "0", "N", "No" and "no" all hide; a null or empty value does
// not.
bool Hidden(const zchar* v) { return v && (v[0] == u'0' || v[0] == u'N' || v[0] == u'n'); }

// A null element gives a null colour, which FillBox takes as nothing to paint, so callers can pass
// Parent without testing it first.
const zchar* Resolved(Base* e, const zchar* name) { return e ? e->GetAtt(name) : nullptr; }

// The window's mark that switches the design grid off.
int DsgnGridOff(Vnt2* wnd) { return wnd ? wnd->IsGridOff() : 0; }

}  // namespace

// ============================================================================
// Paint
// ============================================================================

void Grupo::FillBox(const zchar* clr, int x, int y, int w, int h, DevCon* dc, int cl, int ct,
                    int cr, int cb) {
  // An empty or negative size is a normal input here. PaintRuler passes hEnd - hStart, which with
  // ContentW 300 and ScrollX 320 is at most -20 once the content has scrolled out of the strip.
  if (!dc || !clr || w <= 0 || h <= 0) return;
  HBRUSH brush = dc->GetBrushStr(clr);
  if (!brush) return;
  dc->SelBrush(brush);
  dc->FillRect(x, y, w, h, cl, ct, cr, cb);
}

// Painting runs in layers that must keep their order: face, content background, ordinary children,
// cell kinds, free cells, centring bands. Cell fills and grid points are gathered by PaintCells
// and reach the device only in FlushCells, so each group of cells ends with a flush.
void Grupo::Paint(int inverse, int design, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  GrpMeasureScope scope(this);
  int x, y;
  GetWndBox(this, &x, &y, nullptr, nullptr);
  // In run mode a hidden group paints its box in the parent's background and stops, which also
  // keeps its children off the screen. In design mode it is painted like any other group, so it
  // can still be seen and selected.
  if (!design && Hidden(OwnAtt(u"visible"))) {
    FillBox(Resolved(Parent, u"bclr"), x, y, W, H, dc, cl, ct, cr, cb);
    return;
  }
  if (Frame) PaintRuler(dc);
  // The clip edges are inclusive: with x 10 and W 100 the last column is 109, so a clip starting
  // at 110 misses the group.
  if (x > cr || x + W - 1 < cl || y > cb || y + H - 1 < ct) return;

  // The scroll offset is taken off the origin and added to the size, so the far limit of the
  // content area stays in place while its start moves left or up. With ScrollX 30 the origin goes
  // 30 to the left and PaintW grows by 30.
  PaintX = x + MarginL + CenterX + Frame - ScrollX;
  PaintY = y + MarginT + CenterY + Frame - ScrollY;
  PaintW = W + ScrollX - VBarSpace() - MarginL - MarginR - CenterX - CenterX2;
  PaintH = H + ScrollY - HBarSpace() - MarginT - MarginB - CenterY - CenterY2;

  // Children get the design marks only where a design grid belongs.
  int marks = 0;
  // The marks are never printed and never passed on by a plain editor. Otherwise the nearest edit
  // root above decides: the parent itself if it is one, else the root found from the grandparent,
  // and a PlainEdt there switches the marks off.
  if (design && !dc->IsPrn() && !PlainEdt) {
    marks = 1;
    if (Parent) {
      BaseP* p = ParentP();
      Base* root = p && p->EdtRootFlag ? p : GetEdtRoot(Parent->Parent);
      Grupo* g = Base::As<Grupo>(root);
      marks = g && g->PlainEdt ? 0 : 1;
    }
  }

  PaintScrollBars(dc, cl, ct, cr, cb);

  // Frame and title as one control face.
  const std::u16string fill = inverse ? GetAtt(u"bclr") : GetAtt(u"clr");
  // From here on this is the background of the content, so an inverse paint takes it from "clr"
  // and the fill from "bclr". The content rectangle below is filled with it too.
  const std::u16string own = inverse ? GetAtt(u"clr") : GetAtt(u"bclr");
  std::u16string outside;
  if (Parent) {
    // The parent's colour is read with the same inverse swap. A parent without one falls back to
    // the group's own background, and a group without a parent leaves the text empty.
    const zchar* pb = Resolved(Parent, inverse ? u"clr" : u"bclr");
    outside = pb ? pb : own;
  }
  // An absent border colour is kept apart from an empty one: DrawCtl gets null for the first and
  // an empty text for the second.
  const zchar* brdrClr = GetAtt(u"clrBrdr");
  const std::u16string borderClr = brdrClr ? brdrClr : u"";
  const zchar* tc = GetAtt(u"fntClrBrdr");
  const std::u16string titleClr = tc && *tc ? tc : own;
  std::u16string face;
  int size;
  FrameFnt(&face, &size);
  int bw, kind;
  ParseInt2(GetAtt(u"brdr"), &bw, &kind);
  int d[4];
  ParseDim(OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  // The four margins go in by address, so the inner box below must be computed after this call to
  // agree with the face just drawn.
  dc->DrawCtl(kind, x, y, W, H, bw, outside.c_str(), brdrClr ? borderClr.c_str() : nullptr,
              titleClr.c_str(), fill.c_str(), std::max(d[2], d[3]), OwnAtt(u"tit"),
              face.c_str(), size, 1, &MarginL, &MarginT, &MarginR, &MarginB, 1, cl, ct, cr, cb);

  // The inner box is the caller's clip cut down to the content, with inclusive edges. With x 0, W
  // 200, margins of 2, no frame and no scroll bar it spans 2 to 197.
  const int il = std::max(cl, x + MarginL + Frame);
  const int it = std::max(ct, y + MarginT + Frame);
  const int ir = std::min(cr, x + W - 1 - VBarSpace() - MarginR);
  const int ib = std::min(cb, y + H - 1 - HBarSpace() - MarginB);
  // A fixed-size group also keeps children and background out of the far centring bands. The cell
  // fills and the bands use the wider ir and ib, since the bands lie beyond this limit.
  const int kr = FixedSize ? ir - CenterX2 : ir;
  const int kb = FixedSize ? ib - CenterY2 : ib;
  if (MnjWin* win = Frn().win) {
    // The colour is created for this one fill and given back with DelClr even when the box turns
    // out empty and nothing is filled.
    if (color* g = win->NvoClrTxt(own.c_str())) {
      if (kr >= il && kb >= it) {
        if (HBRUSH brush = dc->GetBrush(g)) {
          dc->SelBrush(brush);
          dc->FillRect(il, it, kr - il + 1, kb - it + 1, il, it, kr, kb);
        }
      }
      win->DelClr(g);
    }
  }

  // Tabs, blanks and line breaks wait for a second pass, which starts with an empty pending fill
  // and empty grid lists and with the shared colours in place.
  auto cellKind = [](Base* c) {
    const int k = c->GetElmType();
    return k == kKindTab || k == kKindBlanco || k == kKindCrLf;
  };
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (c && !cellKind(c)) c->Paint(inverse, marks, dc, il, it, kr, kb);
  }
  // The cell pass needs FillClr, BkClr and GridClr, and they depend on inverse, so they are made
  // anew here.
  ResetPaintCache(inverse);
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (c && cellKind(c)) c->Paint(inverse, marks, dc, il, it, kr, kb);
  }
  FlushCells(1, dc, il, it, ir, ib);
  // The flush just before released the shared colours. Without this second reset BkClr would be
  // null and the centring bands below would be skipped.
  ResetPaintCache(inverse);

  // The free cells after the last cell of every row, then the area below the rows.
  const int rows = Rows.Count();
  for (int r = 0; r < rows; ++r) {
    const RowTbl::Entry* e = Rows.Get(r);
    // Fill kind 0 paints no area, because the background is already there; the call only gathers
    // grid points for one row, from its end column to the content edge. A row without an entry
    // starts at column 0.
    PaintCells(e ? e->endCol : 0, r, -1, 1, marks, 0, 0, dc, il, it, ir, ib);
  }
  PaintCells(0, rows, -1, -1, marks, 0, 0, dc, il, it, ir, ib);

  // Run mode fills the centring bands around the content in the background colour.
  if (!design && BkClr) {
    if (HBRUSH brush = dc->GetBrush(BkClr)) {
      dc->SelBrush(brush);
      const int x0 = x + MarginL + Frame, y0 = y + MarginT + Frame;
      // A band is drawn only for a nonzero offset. With x0 2, CenterX 50 and ContentW 300 the left
      // band covers 2 to 51 and the right one starts at 352.
      auto band = [&](int offset, int bx, int by, int w, int h) {
        if (offset != 0 && w > 0 && h > 0) dc->FillRect(bx, by, w, h, il, it, ir, ib);
      };
      band(CenterY, x0, y0, W, CenterY);
      band(CenterY2, x0, y0 + CenterY + ContentH, W, CenterY2);
      band(CenterX, x0, y0 + CenterY, CenterX, ContentH);
      band(CenterX2, x0 + CenterX + ContentW, y0 + CenterY, CenterX2, ContentH);
      // A brush was selected behind the back of FlushCells, so the remembered kind no longer tells
      // which brush is active and must be dropped.
      SelKind = -1;
    }
  }
  FlushCells(1, dc, il, it, ir, ib);
}

// ============================================================================
// Cells
// ============================================================================

void Grupo::ReleaseColours() {
  MnjWin* win = Frn().win;
  // Each pointer is cleared as it is released, so a second call finds nothing to give back.
  for (color** c : {&FillClr, &BkClr, &GridClr}) {
    if (*c && win) win->DelClr(*c);
    *c = nullptr;
  }
}

// Starts a new gathering round. The old colours go first because their pointers are overwritten
// below; without a window the colours stay null and only the lists and the pending fill are reset.
void Grupo::ResetPaintCache(int inverse) {
  ReleaseColours();
  Pending = PendingFill{};
  SelKind = -1;
  Corners.clear();
  RowEnds.clear();
  MnjWin* win = Frn().win;
  if (!win) return;
  const zchar* f = GetAtt(inverse ? u"bclr" : u"clr");
  const zchar* b = GetAtt(inverse ? u"clr" : u"bclr");
  // A missing attribute falls back to black for the fill and white for the background, whichever
  // way inverse has swapped the two.
  FillClr = win->NvoClrTxt(f ? f : u"0,0,0");
  BkClr = win->NvoClrTxt(b ? b : u"255,255,255");
  // The grid colour is a shaded copy, so the background colour itself stays unshaded for the
  // fills.
  GridClr = BkClr ? win->NvoClrCopy(BkClr) : nullptr;
  if (GridClr) GridClr->Shade(128);
}

// Adds a block of cells from column a and row r, n columns wide and m rows high. For n and m, -1
// means as far as the content area and 0 means none. The kind q picks the colour in FlushCells: 1
// is FillClr, 0 fills nothing, another value is BkClr. Callers must have run ResetPaintCache
// first.
void Grupo::PaintCells(int a, int r, int n, int m, int g, int e, int q, DevCon* dc, int cl,
                       int ct, int cr, int cb) {
  int b0, a0, x1, x2, x3;
  int s = 0;
  const int ox = MeasureCols(0, a, &b0, &a0, PaintW);
  const long long oy = static_cast<long long>(MeasureRows(0, r, &x1, &x2, &x3, &s, PaintH)) +
                       static_cast<long long>(r + 1) * s;
  const int w = n < 0 ? PaintW : n == 0 ? 0 : MeasureCols(a, n, &b0, &a0, PaintW);
  int ss;
  const int h = m < 0 ? PaintH : m == 0 ? 0 : MeasureRows(r, m, &x1, &x2, &x3, &ss, PaintH);
  const int cx = PaintX + ox;
  // The offset is summed in 64 bits and clamped, so a very long page cannot wrap round to a
  // position back in view.
  const int cy = static_cast<int>(std::clamp<long long>(PaintY + oy, INT_MIN, INT_MAX));
  // Touching blocks of the same kind, top and height grow into one rectangle. A pending fill at 10
  // with width 24 ends at 34, so a block starting there with width 8 makes it 32 wide.
  if (Pending.kind == q && Pending.y == cy && Pending.h == h && Pending.x + Pending.w == cx) {
    Pending.w += w;
  } else {
    // The flush keeps the colours (release 0) because more cells are still to come in this round.
    if (Pending.w != 0 && Pending.h != 0) FlushCells(0, dc, cl, ct, cr, cb);
    Pending = {q, cx, cy, w, h};
  }

  if (!g || DsgnGridOff(Wnd)) return;
  // The grid walk: a corner point per cell, from the given cell while inside the content.
  const int cellW = GetCellW();
  long long used = -1;
  long long colOff = ox;
  long long rawCol = 0;
  // ColWidth carries its state from call to call through used, so the columns before a are walked
  // in order as well, not just skipped.
  for (int c = 0; c < a; ++c) rawCol += ColWidth(c, PaintW, cellW, &used);
  int walked = 0;
  long long endOff = ox;
  for (int c = a; c < kMaxGridCells && (n == -1 || c < a + n); ++c) {
    // The raw sum may drop below zero, so the corner is held at the content's left edge while
    // rawCol itself keeps the true sum.
    colOff = std::max<long long>(rawCol, 0);
    if (colOff >= PaintW) break;
    long long rowOff = oy;
    for (int j = r; j < kMaxGridCells && rowOff < PaintH && (m == -1 || j < r + m); ++j) {
      Corners.push_back({PaintX + static_cast<int>(colOff), PaintY + static_cast<int>(rowOff)});
      int t1, t2, t3, t4;
      rowOff += MeasureRows(j, 1, &t1, &t2, &t3, &t4, PaintH);
    }
    rawCol += ColWidth(c, PaintW, cellW, &used);
    endOff = std::max<long long>(rawCol, 0);
    ++walked;
  }
  if (e) {
    const long long top = walked ? oy : 0;
    // The mark sits one pixel inside the end of the last walked column; FlushCells draws it as a
    // short vertical line.
    RowEnds.push_back({PaintX + static_cast<int>(endOff) - 1, PaintY + static_cast<int>(top)});
  }
}

void Grupo::FlushCells(int release, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (Pending.w == 0 || Pending.h == 0) return;
  if (dc) {
    if (Pending.kind != SelKind) {
      color* c = Pending.kind == 1 ? FillClr : BkClr;
      HBRUSH brush = c ? dc->GetBrush(c) : nullptr;
      if (brush) dc->SelBrush(brush);
      SelKind = brush ? Pending.kind : -1;
    }
    // If no brush could be made, the fill is dropped instead of being painted with whatever brush
    // happens to be selected.
    if (Pending.kind != 0 && SelKind == Pending.kind) {
      dc->FillRect(Pending.x, Pending.y, Pending.w, Pending.h, cl, ct, cr, cb);
    }
  }
  Pending = PendingFill{};
  SelKind = -1;
  if (dc) {
    // Points are drawn after the fill so that it cannot cover them. The lists are not emptied
    // here: later flushes draw them again over their own fills, until ResetPaintCache clears them.
    for (const Point& p : Corners) dc->DrawPixel(p.first, p.second, GridClr, cl, ct, cr, cb);
    for (const Point& p : RowEnds) dc->DrawLineV(p.first, p.second, 4, cl, ct, cr, cb);
  }
  if (release) ReleaseColours();
}

// ============================================================================
// Rulers
// ============================================================================

void Grupo::PaintRuler(DevCon* dc) {
  if (!dc || !Parent) return;
  // Zero means the scale has not been read yet; after that it is kept. Missing, empty, zero or
  // non-finite values become 50, while a negative value stays and makes both unit loops below do
  // nothing.
  if (RulerScale[0] == 0) {
    double v = 0;
    if (const Att* a = Parent->FindAtt(u"scale")) {
      const zchar* t = a->GetStr(kSlotText);
      v = t && *t ? TxtToDbl(t) : 50;
    }
    if (v == 0 || !std::isfinite(v)) v = 50;
    RulerScale[0] = RulerScale[1] = v;
  }
  int x, y;
  GetWndBox(this, &x, &y, nullptr, nullptr);
  const int rx = x + MarginL, ry = y + MarginT;
  const int right = x + W - 1 - MarginR, bottom = y + H - 1 - MarginB;
  const zchar* band = Resolved(Parent, u"clr");

  // Each band: 4 pixels, a 14-pixel scale strip that is white over the content, 4 pixels.
  const int hEnd = std::min(rx + W, rx + kCorner + CenterX + ContentW - ScrollX);
  const int vEnd = std::min(ry + H, ry + kCorner + CenterY + ContentH - ScrollY);
  const int hStart = rx + kCorner + CenterX;
  const int vStart = ry + kCorner + CenterY;
  FillBox(band, rx, ry, W, 22, dc, rx, ry, right, bottom);
  FillBox(band, rx, ry, 22, H, dc, rx, ry, right, bottom);
  // The clip starts after the corner, so neither white strip can run into the square where the
  // rulers meet.
  FillBox(u"255,255,255", hStart, ry + 4, hEnd - hStart, 14, dc, rx + 22, ry, right, bottom);
  FillBox(u"255,255,255", rx + 4, vStart, 14, vEnd - vStart, dc, rx, ry + 22, right, bottom);

  dc->SelPen(dc->GetPenRgb(1, 0, 0, 0));
  dc->SetTxtClrStr(u"0,0,0");
  dc->SetBkClrStr(u"255,255,255");
  dc->SelFnt(dc->GetFnt(u"Arial", 12, 0, 0, 0, 0));

  // Units count from 0 but are labelled from 1. The measured size is returned too, because the
  // caller centres the text with it.
  auto label = [&](int u, int* tw, int* th) {
    const std::u16string t = FromUtf8(std::to_string(u + 1));
    dc->GetTxtDim(tw, th, t.c_str(), -1);
    return t;
  };
  const double sh = RulerScale[0];
  if (sh > 0) {
    // Unlike the strip, the units scroll with the content; the clip at rx + 22 cuts off those that
    // have moved under the corner.
    const int origin = rx + 22 + CenterX - ScrollX;
    const int edge = x + W - MarginR;
    // With a tiny scale the edge may never be reached, so the count is capped: at 0.001 pixels per
    // unit, 100000 units cover only 100 pixels.
    for (int u = 0; u < kMaxRulerUnits; ++u) {
      // Multiplying afresh for each unit keeps rounding errors from adding up: a scale of 37.5
      // gives starts at 0, 37, 75 and 112.
      const int start = origin + static_cast<int>(u * sh);
      if (start >= edge) break;
      // With a scale of 50 and a unit starting at 100, the long tick falls on 150, the short ones
      // on 112 and 137, and the label is centred on 125.
      dc->DrawLineV(start + static_cast<int>(sh), ry + 8, 7, rx + 22, ry, right, bottom);
      dc->DrawLineV(start + static_cast<int>(sh / 4), ry + 10, 3, rx + 22, ry, right, bottom);
      dc->DrawLineV(start + static_cast<int>(3 * sh / 4), ry + 10, 3, rx + 22, ry, right, bottom);
      int tw = 0, th = 0;
      const std::u16string t = label(u, &tw, &th);
      dc->DrawTxt(t.c_str(), start + static_cast<int>(sh / 2) - tw / 2, ry + 11 - th / 2, rx + 22,
                  ry, right, bottom, -1, 1);
    }
  }
  const double sv = RulerScale[1];
  if (sv > 0) {
    const int origin = ry + 22 + CenterY - ScrollY;
    const int edge = y + H - MarginB;
    for (int u = 0; u < kMaxRulerUnits; ++u) {
      const int start = origin + static_cast<int>(u * sv);
      if (start >= edge) break;
      dc->DrawLineH(rx + 8, start + static_cast<int>(sv), 7, rx, ry + 22, right, bottom);
      dc->DrawLineH(rx + 10, start + static_cast<int>(sv / 4), 3, rx, ry + 22, right, bottom);
      dc->DrawLineH(rx + 10, start + static_cast<int>(3 * sv / 4), 3, rx, ry + 22, right, bottom);
      int tw = 0, th = 0;
      const std::u16string t = label(u, &tw, &th);
      // The value 11 is the middle of the band: 4 pixels of edge plus half of the 14-pixel strip.
      dc->DrawTxt(t.c_str(), rx + 11 - tw / 2, start + static_cast<int>(sv / 2) - th / 2, rx,
                  ry + 22, right, bottom, -1, 1);
    }
  }
}

// ============================================================================
// Background picture
// ============================================================================

void Grupo::ApplyAtts() {
  const zchar* img = OwnAtt(u"img");
  // An absent or empty attribute leaves a picture that is already loaded as it is.
  if (img && *img) LoadBkImg(img);
}

int Grupo::LoadBkImg(const zchar* name) {
  if (!name) return 0;
  // The old picture is held until the new load has finished and is deleted at the end, so Img
  // never points to a deleted picture.
  HIMG old = Img;
  Img = nullptr;
  // A leading underscore marks a frame picture. It is cut off before the name is stored, and
  // LoadImg gets 0 instead of 1 as its second argument.
  FramePic = name[0] == u'_';
  // This compares pointers, not texts: PaintBkgnd passes ImgName itself, which must not be copied
  // onto itself and freed.
  if (name != ImgName) {
    const zchar* keep = FramePic ? name + 1 : name;
    zchar* copy = new zchar[TxtLen(keep) + 1];
    TxtCpy(copy, keep);
    delete[] ImgName;
    ImgName = copy;
  }
  uint32_t crc = 0;
  Img = LoadImg(ImgName, FramePic ? 0 : 1, &crc);
  // An ordinary picture is requested even when a local copy was loaded, with that copy's checksum
  // or 0 if there is none. A frame picture is requested only when it could not be loaded.
  if ((!FramePic || !Img) && Wnd) Wnd->ReadSrvFile(ImgName, Img ? crc : 0, 0, nullptr);
  if (old) {
    if (MnjWin* win = Frn().win) win->DelImg(old);
  }
  Invalidate(this);
  return 1;
}

// Delivers picture bytes to the group whose stored name matches. They are saved first and then
// loaded back from the file, so a failed save returns 0 with the old picture still in place. With
// another name the children are asked in order until one answers nonzero.
int Grupo::SetImgData(const zchar* name, int size, const void* bytes) {
  if (ImgName && name && TxtCmp(ImgName, name) == 0) {
    const int local = FramePic ? 0 : 1;
    if (!SaveImgFile(name, bytes, size, local)) return 0;
    uint32_t crc = 0;
    HIMG fresh = LoadImg(ImgName, local, &crc);
    if (Img) {
      if (MnjWin* win = Frn().win) win->DelImg(Img);
    }
    Img = fresh;
    Invalidate(this);
    return 1;
  }
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (!c) continue;
    if (const int r = c->SetImgData(name, size, bytes)) return r;
  }
  return 0;
}

int Grupo::PaintBkgnd(int x, int y, int w, int h, int foreground, DevCon* dc, int cl, int ct,
                      int cr, int cb) {
  if (!Img && ImgName) LoadBkImg(ImgName);
  FillBox(GetAtt(foreground ? u"clr" : u"bclr"), x, y, w, h, dc, cl, ct, cr, cb);
  return 1;
}

// ============================================================================
// Fonts
// ============================================================================

void Grupo::GetDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) {
  // The font is built from the outside in: defaults, then the parent's answer through the same
  // method, then the parts set in the group's own "fnt". A group without a parent returns the
  // plain defaults.
  const zchar* f = u"Arial";
  int v[4] = {16, 0, 0, 0};  // size, bold, italic, underline
  if (Parent) {
    if (ObjBs* host = AsCtlHost(Parent)) {
      int j = 0;
      // The host hands back underline before italic, hence v[3] ahead of v[2].
      f = host->GetFnt(nullptr, &v[0], &v[1], &v[3], &v[2], &j);
    } else {
      if (BaseP* p = ParentP()) p->GetDefFnt(&f, &v[0], &v[1], &v[2], &v[3]);
      int s, b, u, it, j;
      const std::u16string spec = GetAtt(u"fnt");
      const zchar* own = ParseFnt(spec.c_str(), &s, &b, &u, &it, &j);
      if (own && *own) f = own;
      // A size below 5 counts as not set. For the flags only a negative value does, so an own bold
      // of 0 switches off an inherited bold while -1 keeps it.
      if (s >= 5) v[0] = s;
      if (b >= 0) v[1] = b;
      if (it >= 0) v[2] = it;
      if (u >= 0) v[3] = u;
    }
  }
  if (face) *face = f ? f : u"Arial";
  int* out[4] = {size, bold, italic, underline};
  for (int i = 0; i < 4; ++i) {
    if (out[i]) *out[i] = v[i];
  }
}

void Grupo::SetFntItem(int part, int value, const zchar* face) {
  // One part written over the current "fnt": 0 face, 1 size, 2 bold, 3 italic, 4 underline.
  auto setPart = [&](int k, int v, const zchar* newFace) {
    // The attribute is read again on each call, so a series of calls builds up one font with every
    // part added to the result of the one before.
    const zchar* cur = GetAtt(u"fnt");
    const std::u16string text = cur ? cur : u"";
    std::u16string f;
    int p[5];  // size, bold, underline, italic, j
    ParseFntText(text.c_str(), &f, &p[0], &p[1], &p[2], &p[3], &p[4]);
    switch (k) {
      case 0: f = newFace ? newFace : u""; break;
      case 1: p[0] = v; break;
      case 2: p[1] = v; break;
      case 3: p[3] = v; break;
      case 4: p[2] = v; break;
      default: return;
    }
    SetFnt(f.empty() ? nullptr : f.c_str(), p[0], p[1], p[2], p[3], p[4]);
  };

  const zchar* cur = GetAtt(u"fnt");
  std::u16string ownFace;
  int own[5];  // size, bold, underline, italic, j
  ParseFntText(cur ? std::u16string(cur).c_str() : u"", &ownFace, &own[0], &own[1], &own[2],
               &own[3], &own[4]);
  // With no face of its own, the group takes all other parts first, each from its own value if set
  // and otherwise from the parent. Setting italic under an inherited Arial 16 bold thus stores
  // Arial, 16 and bold before the italic flag.
  if (ownFace.empty()) {
    // The inherited font becomes the group's own first.
    const zchar* pf = u"Arial";
    int ps = 16, pb = 0, pi = 0, pu = 0;
    if (BaseP* p = ParentP()) p->GetDefFnt(&pf, &ps, &pb, &pi, &pu);
    const std::u16string inherited = pf ? pf : u"Arial";
    // The part being changed is left out here because the final setPart writes it.
    if (part != 0) setPart(0, 0, inherited.c_str());
    if (part != 1) setPart(1, own[0] >= 5 ? own[0] : ps, nullptr);
    if (part != 2) setPart(2, own[1] >= 0 ? own[1] : pb, nullptr);
    if (part != 3) setPart(3, own[3] >= 0 ? own[3] : pi, nullptr);
    if (part != 4) setPart(4, own[2] >= 0 ? own[2] : pu, nullptr);
  }
  setPart(part, value, face);
  Invalidate(this);
}
