// Placement and painting of the menu bar's titles and of its last item.
#include <algorithm>

#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/elements/Paint3d.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/menu/UMenu.h"
#include "zfrn/pages/menu/menu.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Sizes and paints the bar's titles and its last item. Placement first writes the column width,
// and for a title the row height, into the bar's Cols and Rows and then lets PlaceByCols set the
// position. Painting a title fills strips around the label instead of the whole box, so the
// label's own area is covered only by the text drawing. It reads hot_, selected_ and popup_ but
// changes none of them.
const zchar* Val(Elm* e, const zchar* name) {
  Att* a = e ? e->FindAtt(name) : nullptr;
  const zchar* v = a ? a->GetStr(kSlotText) : nullptr;
  return v && *v ? v : nullptr;
}

void Measure(DevCon* dc, const zchar* t, int len, int* w, int* h) {
  *w = *h = 0;
  if (dc && t && *t) dc->GetTxtDim(w, h, t, len);
}

// The colour text of bclr shaded by a percentage (positive darker, negative lighter).
std::u16string Shade(const zchar* text, int pct) {
  // Without a window, or when no colour can be made of the text, the text comes back unchanged.
  // The result is copied before DelClr gives the colour back.
  MnjWin* win = Frn().win;
  color* c = win && text ? win->NvoClrTxt(text) : nullptr;
  if (!c) return text ? text : u"";
  c->ScalePct(pct);
  std::u16string out = c->GetTxt();
  win->DelClr(c);
  return out;
}

}  // namespace

void UMenuG::PlaceInFlow(int* col, int* row, int* right, int, int avail, int, int, DevCon* dc) {
  int tw = 0, th = 0;
  if (dc) {
    dc->SelFnt(dc->GetFnt(u"Arial", 16, 0, 0, 0, 0));
    Measure(dc, Val(node_, u"name"), -1, &tw, &th);
  }
  if (GrpMenu* bar = Bar()) {
    const int c = col ? *col : 0, r = row ? *row : 0;
    // A label of 40 by 16 asks for a column of 50 and a row of 28.
    bar->Cols.SetCol(c, std::max(tw + 10, 6), 6, kSizeDefault);
    bar->Rows.Grow(r);
    bar->Rows.SetRow(r, th + 12, 3, 0, 3);
  }
  PlaceByCols(this, col, row, right, avail, 0);
}

void UMenuI::PlaceInFlow(int* col, int* row, int* right, int, int avail, int, int, DevCon*) {
  W = -1;
  if (GrpMenu* bar = Bar()) bar->Cols.SetCol(col ? *col : 0, -1, 0, 0);
  PlaceByCols(this, col, row, right, avail, 0);
}

void UMenuG::Paint(int, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  int x, y, w, h;
  GetWndBox(this, &x, &y, &w, &h);
  const zchar* bk = OwnAtt(u"cBk");
  const zchar* fg = OwnAtt(u"cPn");
  HFONT normal = dc->GetFnt(u"Arial", 16, 0, 0, 0, 0);
  HFONT under = dc->GetFnt(u"Arial", 16, 0, 0, 0, 1);
  dc->SelBrush(dc->GetBrushStr(bk));
  dc->SelFnt(normal);
  const zchar* name = Val(node_, u"name");
  int tw = 0, th = 0;
  Measure(dc, name, -1, &tw, &th);
  dc->SetTxtClrStr(fg);
  dc->SetBkClrStr(bk);
  // An open title shows its label pressed in by one pixel.
  const int shift = popup_ ? 1 : 0;
  const int tx = x + (w - tw) / 2 + shift;
  const int ty = y + (h - th) / 2 + shift;
  // Above, below, left and right of the label. In a 50 by 28 box a 40 by 16 label starts at 5,6
  // and leaves strips of 6, 6, 5 and 5 pixels; pressed in, they are 7, 5, 6 and 4.
  dc->FillRect(x, y, w, ty - y, cl, ct, cr, cb);
  dc->FillRect(x, ty + th, w, y + h - ty - th, cl, ct, cr, cb);
  dc->FillRect(x, ty, tx - x, th, cl, ct, cr, cb);
  dc->FillRect(tx + tw, ty, x + w - tx - tw, th, cl, ct, cr, cb);
  if (name) dc->DrawTxt(name, tx, ty, cl, ct, cr, cb, -1, 0);
  const zchar* hk = Val(node_, u"hk");
  const zchar* at = name && hk ? TxtChr(name, hk[0]) : nullptr;
  if (at) {
    int bw = 0, bh = 0;
    const int before = static_cast<int>(at - name);
    if (before > 0) Measure(dc, name, before, &bw, &bh);
    dc->SelFnt(under);
    dc->DrawTxt(at, tx + bw, ty, cl, ct, cr, cb, 1, 0);
    dc->SelFnt(normal);
  }
  if (hot_ || selected_ || popup_) {
    const std::u16string dark = Shade(bk, 50), light = Shade(bk, -80);
    HPEN d = dc->GetPenStr(1, dark.c_str()), l = dc->GetPenStr(1, light.c_str());
    // The two pens change places while the popup is open, so the raised frame looks sunken, like
    // the shifted label.
    Paint3dFrame(x, y, w, h, 2, 3, 0, 3, popup_ ? d : l, popup_ ? l : d, dc, cl, ct, cr, cb);
  }
}

void UMenuI::Paint(int, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  int x, y, w, h;
  GetWndBox(this, &x, &y, &w, &h);
  const zchar* bk = OwnAtt(u"cBk");
  // Everything but a box 25 pixels wide, 32 pixels left of the right edge; its bottom line
  // is filled too.
  dc->SelBrush(dc->GetBrushStr(bk));
  dc->FillRect(x, y, w - 36, h, cl, ct, cr, cb);
  dc->FillRect(x + w - 36, y, 4, h, cl, ct, cr, cb);
  dc->FillRect(x + w - 7, y, 4, h, cl, ct, cr, cb);
  dc->FillRect(x + w - 3, y, 3, h, cl, ct, cr, cb);
  dc->FillRect(x + w - 32, y + h - 1, 25, 1, cl, ct, cr, cb);
  dc->SelBrush(dc->GetBrushStr(OwnAtt(u"cPn")));
  const zchar* exe = Wnd ? Wnd->GetCfg(u"start", u"exeT", 0) : nullptr;
  // Without a window or a setting, or with a value other than "1", the maker's address is shown.
  const zchar* site = exe && TxtCmp(exe, u"1") == 0 ? kProductSite : kMakerSite;
  dc->SelFnt(dc->GetFnt(u"Arial", 18, 0, 0, 0, 0));
  int tw = 0, th = 0;
  Measure(dc, site, -1, &tw, &th);
  // The text ends 10 pixels before the right edge: 80 wide in a box of 200, it starts at 110.
  dc->DrawTxt(site, x + w - tw - 10, y + h / 2 - th + 10, cl, ct, cr, cb, -1, 0);
}
