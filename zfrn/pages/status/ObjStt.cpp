// The status items: placement in the bar's row, texts, painting, the busy indicator and
// the size grip.
//
// Sections:
//   Shared item code
//   Message item
//   Note item
//   Progress item
//   Size grip
#include "zfrn/pages/status/ObjStt.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/elements/BaseScr.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/progress/VntProg.h"

namespace {

constexpr const zchar* kDefClr = u"75,75,75";
constexpr const zchar* kDefBclr = u"246,246,246";
constexpr const zchar* kHiliteFg = u"255,255,255";
constexpr const zchar* kHiliteBg = u"0,0,128";

// A copy that the item owns (delete[]); null stays null.
zchar* Dup(const zchar* s) {
  if (!s) return nullptr;
  const size_t n = TxtLen(s);
  auto* d = new zchar[n + 1];
  std::memcpy(d, s, n * sizeof(zchar));
  d[n] = 0;
  return d;
}

// Both sizes are zeroed first, so a missing device context or text gives 0 by 0 and not the
// numbers of an earlier measurement.
void Measure(DevCon* dc, const zchar* text, int* w, int* h) {
  *w = *h = 0;
  if (dc && text) dc->GetTxtDim(w, h, text, -1);
}

// The two shades of a background colour the frames and the grip are drawn with.
struct Shades {
  // Two colours are made from the same text because ScalePct changes the object it is called on.
  // Without a window manager both stay null, which the painting code has to allow for.
  Shades(const zchar* bclr) {
    if (MnjWin* win = Frn().win) {
      dark = win->NvoClrTxt(bclr);
      light = win->NvoClrTxt(bclr);
    }
    if (dark) dark->ScalePct(60);
    if (light) light->ScalePct(-80);
  }
  ~Shades() {
    if (MnjWin* win = Frn().win) {
      win->DelClr(dark);
      win->DelClr(light);
    }
  }
  Shades(const Shades&) = delete;
  Shades& operator=(const Shades&) = delete;
  color* dark = nullptr;
  color* light = nullptr;
};

}  // namespace

// ============================================================================
// Shared item code
// ============================================================================

ObjStt::ObjStt(EvntLst* lst, Vnt2* wnd, Base* parent, const zchar* tag) : BaseE(lst, wnd, parent) {
  SetStr(kSlotName, tag);
}

void ObjStt::LoadXml(Elm* src, int) { SetAttsFrom(src, 0); }

// A null source only drops the font cache; the present attributes stay. Otherwise Clear runs
// before the copies, so no attribute of the old definition survives.
void ObjStt::SetAttsFrom(Elm* src, int) {
  ClrFntCache();
  if (!src) return;
  Clear();
  Obj::Copy(src);
  CopyAtts(src);
}

// The default for kinds that show no text: nothing is stored and no change is reported.
int ObjStt::SetTxt(const zchar*) { return 0; }

const zchar* ObjStt::Clr() {
  const zchar* v = GetAttUp(this, u"clr", 0);
  return v ? v : kDefClr;
}

const zchar* ObjStt::Bclr() {
  const zchar* v = GetAttUp(this, u"bclr", 0);
  return v ? v : kDefBclr;
}

int ObjStt::BarW() const { return Parent ? Parent->W : 0; }

int ObjStt::SelItemFnt(DevCon* dc) {
  return dc ? dc->SelFnt(dc->GetFnt(u"Arial", kFntSize, 0, 0, 0, 0)) : 0;
}

// Intersects the item's box with the bar's visible area. An item at x 900, 130 wide, in an area
// from 0 to 1000 gives a width of 1000 - 900 = 100. Without any overlap the size becomes 0, never
// negative, and ProgressBar::ShowWnd relies on that to skip an item without room.
void ObjStt::GetItemBox(int* x, int* y, int* w, int* h) {
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  // The bar's inner area: its content origin and visible size.
  if (Parent) {
    int ox, oy, vw, vh;
    BaseScr::GetViewRect(Parent, &ox, &oy, &vw, &vh, nullptr, nullptr);
    const int l = std::max(bx, ox), t = std::max(by, oy);
    const int r = std::min(bx + bw, ox + vw), b = std::min(by + bh, oy + vh);
    bx = l;
    by = t;
    bw = std::max(r - l, 0);
    bh = std::max(b - t, 0);
  }
  *x = bx;
  *y = by;
  *w = bw;
  *h = bh;
}

void ObjStt::FillStr(DevCon* dc, const zchar* clr, int x, int y, int w, int h, int cl, int ct,
                     int cr, int cb) {
  if (w <= 0 || h <= 0) return;
  dc->SelBrush(dc->GetBrushStr(clr));
  dc->FillRect(x, y, w, h, cl, ct, cr, cb);
}

// Each item takes one column of the bar. Its width is entered in Cols, the columns before it are
// measured to get its left edge, and col moves on for the next item while row stays. With 700
// measured before column 2 and a width of 130, X is 700, right becomes at least 830 and col
// becomes 3.
void ObjStt::PlaceInFlow(int* col, int* row, int* right, int, int avail, int, int,
                         DevCon* dc) {
  const int width = std::max(ItemWidth(dc), 0);
  BaseP* bar = ParentP();
  const int c = col ? *col : 0;
  const int r = row ? *row : 0;
  int m = 0;
  if (auto* g = dynamic_cast<Grupo*>(bar)) g->Cols.SetCol(c, width, 0, 0);
  if (bar) {
    int before = 0, after = 0;
    m = std::max(bar->MeasureCols(0, c, &before, &after, avail), 0);
  }
  Col = c;
  Row = r;
  X = m;
  W = width;
  Cell[0] = m;
  Cell[1] = width;
  // The right edge only grows, so a narrower item can't take back the extent that an earlier one
  // reached.
  if (right && *right < m + width) *right = m + width;
  if (col) *col = c + 1;
  if (bar) bar->AddCellExtent(r, -99, -99, -99, -99, c + 1);
}

// ============================================================================
// Message item
// ============================================================================

MensajeDePie::MensajeDePie(EvntLst* lst, Vnt2* wnd, Base* parent)
    : ObjStt(lst, wnd, parent, u"sttMnsj") {}

MensajeDePie::~MensajeDePie() {
  delete[] Msg;
  delete[] Info;
}

// Empty or missing parts are left out together with their separator: "A", "B", no language and "S"
// give "A - B - S v95 ". With no part at all the caption is still " v95 ", so Info is not null
// once this has run.
void MensajeDePie::BuildInfo() {
  std::u16string info;
  auto cfg = [&](const zchar* section, const zchar* key) -> std::u16string {
    const zchar* v = Wnd ? Wnd->GetCfg(section, key, 0) : nullptr;
    return v ? v : u"";
  };
  for (const std::u16string& part : {cfg(u"emp", u"name"), cfg(u"user", u"name"),
                                     cfg(u"user", u"language"), cfg(u"server", u"source")}) {
    if (part.empty()) continue;
    if (!info.empty()) info += u" - ";
    info += part;
  }
  info += u" v95 ";
  delete[] Info;
  Info = Dup(info.c_str());
  Invalidate(this);
}

int MensajeDePie::SetTxt(const zchar* text) {
  // The comparison comes before the delete, so handing in Msg itself returns 0 and does not copy
  // from freed memory.
  if (text && Msg && TxtCmp(text, Msg) == 0) return 0;
  delete[] Msg;
  Msg = Dup(text);
  return 1;
}

// The message takes what the others leave, and Gap pushes the caption to the right edge. In a bar
// of 1000 with others of 203 the width is 797; texts of 200 and 300 and a Pad of 6 leave a Gap of
// 291.
int MensajeDePie::ItemWidth(DevCon* dc) {
  SelItemFnt(dc);
  Measure(dc, Msg ? Msg : u"", &MsgW, &MsgH);
  Measure(dc, Info, &InfoW, &InfoH);
  // Without a message the caption's height stands in, since Paint places its fills around the text
  // line by MsgH.
  if (!Msg || !*Msg) MsgH = InfoH;
  const int barW = BarW();
  int others = 0;
  size_t count = Parent ? Parent->GetChildCnt() : 0;
  for (size_t i = 1; i < count; ++i) {
    // These are the widths from the items' last placement. The message comes first in the row, so
    // a width that changes to its right is seen only by the next layout.
    if (Base* c = Parent->GetChildAt(i)) others += c->W;
  }
  int width = std::max(barW - others, 0);
  if (count < 2 || others == 0) {
    // The others have no widths before the bar's first layout: another paint gives them
    // theirs. Asked once: alone, or beside items that stay empty, the next layout would
    // only ask again, and an idle window would never stop painting.
    if (Parent && count >= 2 && !AskedPaint) Invalidate(Parent);
    AskedPaint = 1;
    width = barW;
  } else {
    // Once the others have widths the request is armed again, so losing them later can ask for one
    // more paint.
    AskedPaint = 0;
  }
  // Paint draws no text at 100 or less. Zero text widths let the gap fill the space instead: a
  // width of 90 with a Pad of 6 gives a Gap of 84.
  if (width <= 100) MsgW = InfoW = 0;
  Pad = barW - others < 1 ? 0 : 6;
  Gap = std::max(width - MsgW - InfoW - Pad, 0);
  return width;
}

void MensajeDePie::Paint(int, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  int x, y;
  GetWndBox(this, &x, &y, nullptr, nullptr);
  SelItemFnt(dc);
  const zchar* bg = Bclr();
  dc->SetTxtClrStr(Hilite ? kHiliteFg : Clr());
  dc->SetBkClrStr(Hilite ? kHiliteBg : bg);
  if (W > 100) {
    if (Msg && *Msg) dc->DrawTxt(Msg, x + Pad, y + 3, cl, ct, cr, cb, -1, 0);
    if (Info && *Info) dc->DrawTxt(Info, x + Pad + MsgW + Gap, y + 3, cl, ct, cr, cb, -1, 0);
  }
  // The fills stay inside the item's box.
  const int inner = std::max(W - Pad, 0);
  // The four fills cover what the texts leave open: the left padding, the three pixels above the
  // text line, everything below it, and the gap between message and caption.
  FillStr(dc, bg, x, y, Pad, H, cl, ct, cr, cb);
  FillStr(dc, bg, x + Pad, y, inner, 3, cl, ct, cr, cb);
  FillStr(dc, bg, x + Pad, y + MsgH + 3, inner, H - MsgH - 3, cl, ct, cr, cb);
  // With Hilite set, the gap takes the highlight colour too, so message, gap and caption form one
  // band.
  FillStr(dc, Hilite ? kHiliteBg : bg, x + Pad + MsgW, y + 3, std::min(Gap, inner), MsgH, cl, ct,
          cr, cb);
}

// ============================================================================
// Note item
// ============================================================================

NotaDePie::NotaDePie(EvntLst* lst, Vnt2* wnd, Base* parent) : ObjStt(lst, wnd, parent, u"sttNote") {}

NotaDePie::~NotaDePie() { delete[] Txt; }

int NotaDePie::SetTxt(const zchar* text) {
  // Null and empty compare as equal, so clearing an empty note returns here without a layout or a
  // repaint.
  if (TxtCmp(text ? text : u"", Txt ? Txt : u"") == 0) return 0;
  delete[] Txt;
  Txt = Dup(text ? text : u"");
  if (Parent) {
    // The note's width follows its text: the others move.
    Parent->Layout(nullptr);
    // The second pass is for the message item: it is placed before the note and in the first pass
    // still reckons with the note's old width.
    Parent->Layout(nullptr);
    int x, y, w, h;
    BaseScr::GetViewRect(Parent, &x, &y, &w, &h, nullptr, nullptr);
    if (Wnd) {
      // The whole visible bar is marked, not just the note, because its neighbours move as well.
      int* rect = Wnd->GetPaintRect();
      rect[0] = x;
      rect[1] = y;
      rect[2] = w;
      rect[3] = h;
      if (Zwnd* z = Wnd->GetZwnd()) z->Invalidate(x, y, w, h);
    }
  }
  return 1;
}

// An empty note takes no room, not even its padding. A text 48 wide gives 48 + 2 * 6 = 60 in a bar
// of 300 or more, and 0 in a bar of 299.
int NotaDePie::ItemWidth(DevCon* dc) {
  SelItemFnt(dc);
  Measure(dc, Txt, &TxtW, &TxtH);
  if (BarW() < kNarrowBar) return 0;
  return TxtW ? TxtW + 2 * kPad : 0;
}

void NotaDePie::Paint(int, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc || W == 0) return;
  int x, y;
  GetWndBox(this, &x, &y, nullptr, nullptr);
  SelItemFnt(dc);
  const zchar* bg = Bclr();
  dc->SetTxtClrStr(Clr());
  dc->SetBkClrStr(bg);
  const int t = H - TxtH;
  // Centres the text one pixel low. With H 22 and TxtH 15, t is 7 and u is 7 - 3 + 1 = 5; the fill
  // below gets 3 - 1 = 2 rows, and 5 + 15 + 2 is the full 22.
  const int u = t - t / 2 + 1;
  if (Txt && *Txt) dc->DrawTxt(Txt, x + kPad, y + u, cl, ct, cr, cb, -1, 0);
  FillStr(dc, bg, x, y, kPad, H, cl, ct, cr, cb);
  FillStr(dc, bg, x + kPad, y, W - kPad, u, cl, ct, cr, cb);
  FillStr(dc, bg, x + kPad, y + TxtH + u, W - kPad, t / 2 - 1, cl, ct, cr, cb);
  FillStr(dc, bg, x + TxtW + kPad, y + u, kPad, TxtH, cl, ct, cr, cb);
  // The sunken frame.
  Shades s(bg);
  // The frame is drawn after the fills, which cover the same pixels and would wipe it out.
  if (s.dark) {
    dc->SelPen(dc->GetPen(1, s.dark));
    dc->DrawLineV(x + 1, y + 2, H - 2, cl, ct, cr, cb);
    dc->DrawLineH(x + 1, y + 2, W - 2, cl, ct, cr, cb);
  }
  if (s.light) {
    dc->SelPen(dc->GetPen(1, s.light));
    dc->DrawLineV(x + W - 2, y + 2, H - 2, cl, ct, cr, cb);
    dc->DrawLineH(x + 1, y + H - 1, W - 2, cl, ct, cr, cb);
  }
}

// ============================================================================
// Progress item
// ============================================================================

ProgressBar::ProgressBar(EvntLst* lst, Vnt2* wnd, Base* parent)
    : ObjStt(lst, wnd, parent, u"sttProgress") {}

ProgressBar::~ProgressBar() {
  // Wnd_ is cleared before the delete, so code that runs during the window's destruction no longer
  // finds it through the item.
  VntProg* w = Wnd_;
  Wnd_ = nullptr;
  delete w;
}

int ProgressBar::ItemWidth(DevCon*) { return BarW() < kNarrowBar ? 0 : kWidth; }

void ProgressBar::Paint(int, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc || Busy != 0) return;  // the progress window covers the item
  int x, y;
  GetWndBox(this, &x, &y, nullptr, nullptr);
  FillStr(dc, Bclr(), x, y, W, H, cl, ct, cr, cb);
}

// Nested operations share one window: start, start, stop, stop counts 1, 2, 1, 0, showing it at
// the first and hiding it at the last.
void ProgressBar::SetState(int code) {
  switch (code) {
    case kStart:
      if (++Busy == 1) ShowWnd();
      break;
    case kStop:
      if (--Busy >= 1) return;
      // A stop without a start would leave -1, and the next start would then reach 0 and show
      // nothing; the reset prevents that.
      Busy = 0;
      ShowWnd();
      break;
    case kStopAll:
      Busy = 0;
      ShowWnd();
      break;
    default: break;
  }
}

void ProgressBar::ShowWnd() {
  int x, y, w, h;
  GetItemBox(&x, &y, &w, &h);
  // An idle indicator always hides, also when the item has lost its room meanwhile.
  if (Busy == 0) {
    // The window is hidden, not deleted, and the next start uses it again.
    if (Wnd_ && Wnd_->GetZwnd()) Wnd_->GetZwnd()->Show(0);
    return;
  }
  if (w == 0 || h == 0) return;
  // The window is given the address of Wnd_, so the item must stay at its place in memory while
  // the window lives.
  if (!Wnd_) Wnd_ = new VntProg(Wnd, &Wnd_);
  Zwnd* z = Wnd_->GetZwnd();
  if (!z) return;
  z->SetDimEx(x, y, w, h, 0, 1, 0);
  z->PaintNow();
}

// ============================================================================
// Size grip
// ============================================================================

FigDePie::FigDePie(EvntLst* lst, Vnt2* wnd, Base* parent) : ObjStt(lst, wnd, parent, u"sttFig") {}

// Pixels with the same i + r lie on one diagonal rising to the right. Each stripe is one light
// diagonal and two dark ones, repeated every four: in column 12, row 5 gives 17, light, and rows 6
// and 7 give 18 and 19, dark. Above row 5 all is background.
int FigDePie::GripPixel(int i, int r) {
  switch (i + r) {
    case 17: case 21: case 25: return 1;
    case 18: case 19: case 22: case 23: case 26: case 27: return 2;
    default: return 0;
  }
}

void FigDePie::Paint(int, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  int x, y;
  GetWndBox(this, &x, &y, nullptr, nullptr);
  const zchar* bg = Bclr();
  Shades s(bg);
  for (int i = 0; i < kWidth; ++i) {
    for (int r = 0; r < H; ++r) {
      const int p = GripPixel(i, r);
      // A null shade falls through to the background pixel below, so without a window manager the
      // grip is a plain area.
      color* c = p == 1 ? s.light : p == 2 ? s.dark : nullptr;
      // Pixel clips of the string form are exclusive on the right and at the bottom.
      if (c) dc->DrawPixel(x + i, y + r, c, cl, ct, cr, cb);
      else dc->DrawPixelStr(x + i, y + r, bg, cl, ct, cr + 1, cb + 1);
    }
  }
}
