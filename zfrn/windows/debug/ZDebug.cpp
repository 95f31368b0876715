// The watch panel: layout of the pairs, its place in the parent's flow, the bars' mouse and
// painting of the rows with their dotted separators.
#include "zfrn/windows/debug/ZDebug.h"

#include <algorithm>

#include "draw/DevCon.h"
#include "win/MnjWin.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Shows the stopped run's variables from a copy of its own. Layout measures the pairs and stores
// the row height, the widest name and the content size; PlaceInFlow calls it before choosing the
// panel's height, and Paint places the rows by the stored measures. New pairs therefore need a
// Layout before the repaint, as Refresh does. The mouse handlers pass events on only to the scroll
// bar under the point.
constexpr const zchar* kWhite = u"255,255,255";
constexpr const zchar* kGrey = u"155,155,155";

}  // namespace

ZDebug::ZDebug(ScrDebug* stopped, EvntLst* lst, Vnt2* wnd, Base* parent)
    : ScrLeaf(lst, wnd, parent) {
  SetStr(kSlotName, u"debug");
  if (stopped) dbg_.CopyFrom(stopped);
  AddScrollBars(2, 0);
}

Base* ZDebug::GetElmAt(int x, int y) { return GetScrollBarAt(x, y); }

void ZDebug::SelectFnt(DevCon* dc) {
  const zchar* face = nullptr;
  GetDefFnt(&face, nullptr, nullptr, nullptr, nullptr);
  dc->SelFnt(dc->GetFnt(face && *face ? face : u"Courier New", kFntSize, 0, 0, 0, 0));
}

void ZDebug::Layout(DevCon* dc) {
  MnjWin* win = Frn().win;
  DevCon* own = nullptr;
  // own stays null for a caller's context, so only one made here is deleted at the end.
  if (!dc && win) dc = own = win->NvoDevCon(nullptr);
  if (!dc) return;
  SelectFnt(dc);
  int cw = 0, lh = 0;
  dc->GetFntDim(&cw, &lh);
  charW_ = std::max(cw, 1);
  // The extra pixel holds the dotted line under a row: a font height of 18 gives rows of 19, and
  // Paint fills 18 of them.
  lineH_ = std::max(lh, 0) + 1;
  wideName_ = 0;
  int height = 0;
  for (int i = 0; i < dbg_.GetVarCnt(); ++i) {
    int nw = 0, nh = 0, vw = 0, vh = 0;
    dc->GetTxtDim(&nw, &nh, dbg_.GetVarName(i), -1);
    dc->GetTxtDim(&vw, &vh, dbg_.GetVarVal(i), -1);
    wideName_ = std::max(wideName_, nw);
    height += std::max(nh, vh) + 1;
  }
  ContentW = wideName_;
  ContentH = height;
  FaceOfBox(0, 0, dc, 0, 0, 0, 0);
  UpdScrollBars(dc);
  if (own) win->DelDevCon(own);
}

void ZDebug::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                         DevCon* dc) {
  Layout(dc);
  // The rows above as their sizes ask; rows that take the rest count nothing here, since
  // they take what is left after this one.
  int left = 0;
  if (BaseP* p = ParentP()) {
    int vh = 0, a, b, c, s = 0;
    GetViewRect(p, nullptr, nullptr, nullptr, &vh, nullptr, nullptr);
    const int r = row ? *row : 0;
    const int above = p->MeasureRows(0, r, &a, &b, &c, &s, 0) + r * s;
    // Never negative, even when the rows above already fill the view; the panel then gets height
    // 0.
    left = std::max(vh - above, 0);
  }
  // With 300 pixels left, content of 60 gives 65, while content of 200 is held to 100 and has to
  // scroll.
  const int height = std::min(ContentH + 5, left / 3);
  H = height;
  PlaceCell(col, row, right, avail, scroll, wrap, -1, height, -99, 1);
}

int ZDebug::GetRowsHeight(int, int count, int* extra) {
  if (extra) *extra = 0;
  return count * lineH_;
}

int ZDebug::HandleMouseLDown(VnEvntM* m) {
  int kind, x, y;
  if (!m) return 0;
  m->GetMouse(&kind, &x, &y);
  Base* bar = GetScrollBarAt(x, y);
  return bar ? bar->HandleMouseLDown(m) : 0;
}

int ZDebug::HandleMouseDblClk(VnEvntM* m) {
  int kind, x, y;
  if (!m) return 0;
  m->GetMouse(&kind, &x, &y);
  Base* bar = GetScrollBarAt(x, y);
  return bar ? bar->HandleMouseDblClk(m) : 0;
}

int ZDebug::HandleMouseMove(VnEvntM* m) {
  int kind, x, y;
  if (!m) return 0;
  m->GetMouse(&kind, &x, &y);
  Base* bar = GetScrollBarAt(x, y);
  return bar ? bar->HandleMouseMove(m) : 0;
}

void ZDebug::Paint(int inverse, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  dc->SetTxtClrStr(u"0,0,0");
  dc->SetBkClrStr(kWhite);
  SelectFnt(dc);
  FaceOfBox(inverse, 1, dc, cl, ct, cr, cb);
  dc->SelBrush(dc->GetBrushRgb(255, 255, 255));
  int left, top, width, height;
  GetTextArea(&left, &top, &width, &height);
  // Texts and fills stay inside the client area.
  const int kl = std::max(cl, left), kt = std::max(ct, top);
  // The clip edges are inclusive: a left of 10 and a width of 100 end at 109.
  const int kr = std::min(cr, left + width - 1), kb = std::min(cb, top + height - 1);
  // The bars are still painted when the clip misses the text area.
  if (kr < kl || kb < kt) {
    PaintScrollBars(dc, cl, ct, cr, cb);
    return;
  }
  const int sx = ScrollX, sy = ScrollY, lh = lineH_, wn = wideName_;
  const int rowH = std::max(lh - 1, 0);
  const int right = left + width;
  // Without pairs this stays at the top, so the last fill covers the whole area.
  int end = top - sy;
  for (int i = 0; i < dbg_.GetVarCnt(); ++i) {
    const int y = top + i * lh - sy;
    // Set before the skip below, so rows outside the clip still count towards the end.
    end = y + lh;
    if (y > kb || y + lh <= kt) continue;
    const zchar* name = dbg_.GetVarName(i);
    const zchar* val = dbg_.GetVarVal(i);
    int nw = 0, nh = 0, vw = 0, vh = 0;
    dc->GetTxtDim(&nw, &nh, name, -1);
    dc->GetTxtDim(&vw, &vh, val, -1);
    // With left 0, no scrolling and a widest name of 80, names start at 5 and values at 95.
    const int nx = left - sx + kNameGap, vx = left + wn - sx + kValueGap;
    dc->DrawTxt(name, nx, y, kl, kt, kr, kb, -1, 0);
    dc->DrawTxt(val, vx, y, kl, kt, kr, kb, -1, 0);
    dc->FillRect(left - sx, y, kNameGap, rowH, kl, kt, kr, kb);
    // From the name's end to the value: a name 30 wide in that example is filled from 35 for 60
    // pixels, up to 95.
    dc->FillRect(nx + nw, y, wn - nw + kValueGap - kNameGap, rowH, kl, kt, kr, kb);
    if (right > vx + vw) dc->FillRect(vx + vw, y, right - (vx + vw), rowH, kl, kt, kr, kb);
    dc->DrawDotsV(left + wn - sx + kValueGap - kNameGap, y, rowH, kGrey, kl, kt, kr, kb);
    // Drawn on the one pixel the row's fills leave free, across the visible width whatever the
    // sideways scroll.
    dc->DrawDotsH2(left, top + (i + 1) * lh - sy - 1, width, kGrey, kWhite, kl, kt, kr, kb);
  }
  if (end < top + height) {
    const int from = std::max(end, top);
    dc->FillRect(left, from, width, top + height - from, kl, kt, kr, kb);
  }
  PaintScrollBars(dc, cl, ct, cr, cb);
}

void ZDebug::Refresh(ScrDebug* stopped) {
  // A null state keeps the pairs already shown.
  if (stopped) dbg_.CopyFrom(stopped);
  Layout(nullptr);
  Invalidate(this);
}
