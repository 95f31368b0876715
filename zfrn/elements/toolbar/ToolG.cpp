// Icon tools: placement, the shortcut key, hover, press and release, pictures and painting.
#include "zfrn/elements/toolbar/ToolG.h"

#include <algorithm>

#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/elements/BaseScr.h"
#include "zfrn/elements/toolbar/ToolIcons.h"
#include "zfrn/pages/group/GrupoEdit.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Gives an icon tool its column in the toolbar row, its mouse and shortcut handling, its picture
// and its painting. ApplyAtts picks the picture from "img", SetImgData replaces it when bytes
// under the same name arrive, and Paint shows it or falls back to a built-in drawing. TrackMouse
// sets and clears Hover together with the window's mouse capture, and Paint shifts the content by
// one pixel while Hover is set. A matching shortcut and a mouse release both end in Fire.
bool Is(const zchar* v, const zchar* what) { return v && TxtCmp(v, what) == 0; }

}  // namespace

ToolG::~ToolG() { SetImg(nullptr); }

// Takes ownership of img and deletes the picture held before. Pass a fresh handle or null: passing
// the current Img would keep a deleted handle.
void ToolG::SetImg(HIMG img) {
  if (Img && Frn().win) Frn().win->DelImg(Img);
  Img = img;
}

// ==== Placement =============================================================================

void ToolG::PlaceInFlow(int* col, int* row, int* right, int, int avail, int, int, DevCon*) {
  const zchar* name = Val(u"name");
  int width = kWidth;
  int iw = 0, ih = 0;
  if (Img && Frn().win && Frn().win->GetImgDim(Img, &iw, &ih)) {
    width = iw;
    // The toolbar's "dim" caps a picture's width with its third number.
    int d[4] = {0, 0, 0, 0};
    if (Parent) ParseDim(Parent->OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
    // A 40-pixel picture with a third number of 24 gives a width of 24; zero or a number above 40
    // leaves 40.
    if (d[2] > 0 && d[2] < width) width = d[2];
  } else if (!name || Is(name, u"line")) {
    width = kNarrow;
  }
  const int c = col ? *col : 0;
  const int r = row ? *row : 0;
  BaseP* bar = ParentP();
  if (auto* grp = Base::As<GrupoEdit>(Parent)) {
    grp->Cols.SetCol(c, width, kSizeDefault, kSizeDefault);
  }
  int before = 0, after = 0;
  X = bar ? std::max(bar->MeasureCols(0, c, &before, &after, avail), 0) : 0;
  // With a bar, W is what the bar measures for column c, which is why the group's column gets its
  // width first; width itself is used only without a bar.
  W = bar ? std::max(bar->MeasureCols(c, 1, &before, &after, avail), 0) : width;
  Col = c;
  Row = r;
  Cell[0] = X;
  Cell[1] = W;
  if (right && *right < X + W) *right = X + W;
  if (col) *col = c + 1;
  if (bar) bar->AddCellExtent(r, kMeasureUnset, kMeasureUnset, kMeasureUnset, kMeasureUnset, c + 1);
}

// ==== Focus, keys and mouse =================================================================

int ToolG::SetFocus(int state, int, int) {
  if (state == 0) Pressed = Hover = 0;
  return 0;
}

int ToolG::HandleKey(VnEvntK* key, int, Base**) {
  if (!key) return 0;
  int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  if (code == 17) return 0;  // Ctrl alone never matches
  // Brings offset codes back to the plain character: 1065 and 3065 both become 65, 'A'.
  if (code >= 1001 && code <= 1999) code -= 1000;
  else if (code >= 3001 && code <= 3999) code -= 3000;
  if (shift && code >= 'a' && code <= 'z') code -= 32;
  if (!((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))) code = 0;
  if (!code || !Val(u"scut")) return 0;
  ParseScut();  // read at each key, so a changed "scut" counts at once
  if (!!shift != !!ScShift || !!ctrl != !!ScCtrl || !!alt != !!ScAlt || code != ScKey) return 0;
  Fire();
  MarkDone(key);
  return 1;
}

// Returns 1 when the tool takes the event. A separator or unnamed tool takes it without touching
// Hover. Callers must have checked m for null.
int ToolG::TrackMouse(VnEvntM* m) {
  const zchar* name = Val(u"name");
  if (!name || Is(name, u"line")) return 1;
  int kind = 0, x = 0, y = 0;
  m->GetMouse(&kind, &x, &y);
  if (HasPoint(this, x, y) && Wnd && Wnd->HasFocus()) {
    if (!Hover) {
      Hover = 1;
      Wnd->SetCapture(this);
      Invalidate(this);
    }
    return 1;
  }
  if (Hover) {
    Pressed = Hover = 0;
    if (Wnd) Wnd->RelCapture();
    Invalidate(this);
  }
  return 0;
}

int ToolG::HandleMouseMove(VnEvntM* m) {
  if (!m || !TrackMouse(m)) return 0;
  MarkDone(m, this);
  return 1;
}

int ToolG::HandleMouseLDown(VnEvntM* m) {
  if (!m) return 0;
  // Dropping Hover and the capture first makes TrackMouse start afresh: it takes both again only
  // if the point is inside and the window has the focus.
  Pressed = Hover = 0;
  if (Wnd) Wnd->RelCapture();
  TrackMouse(m);
  Pressed = BtnDown = 1;
  Invalidate(this);
  MarkDone(m, this);
  return 1;
}

int ToolG::HandleMouseLUp(VnEvntM* m) {
  if (!m) return 0;
  // The action runs while Pressed, Hover and BtnDown still hold their values; they are reset only
  // afterwards.
  Fire();
  Pressed = Hover = BtnDown = 0;
  if (Wnd) Wnd->RelCapture();
  TrackMouse(m);
  Invalidate(this);
  MarkDone(m, this);
  return 1;
}

// ==== Loading and pictures ==================================================================

void ToolG::LoadXml(Elm* src, int) {
  if (src) Elm::Copy(src, 0);
}

const zchar* ToolG::GetToolTip(int*, int*) { return Val(u"tooltip"); }

void ToolG::ApplyAtts() {
  const zchar* img = Val(u"img");
  BuiltIn = img && img[0] == u'_';
  // For "_a.png" BuiltIn is 1 and ImgName is "a.png"; a lone "_" leaves the name empty, which
  // drops the picture below.
  ImgName = img ? img + (BuiltIn ? 1 : 0) : u"";
  if (ImgName.empty()) {
    SetImg(nullptr);
    Invalidate(this);
    return;
  }
  uint32_t crc = 0;
  HIMG got = LoadImg(ImgName.c_str(), BuiltIn ? 0 : 1, &crc);
  // The request carries the checksum of the copy just read, or 0 when there is none. The local
  // copy is shown meanwhile, and SetImgData takes the bytes that arrive.
  if ((!BuiltIn || !got) && Wnd) Wnd->ReadSrvFile(ImgName.c_str(), got ? crc : 0, 0, this);
  SetImg(got);
  Invalidate(this);
}

// Bytes for any name but the current ImgName are refused, so a late answer for an earlier "img"
// cannot replace the picture.
int ToolG::SetImgData(const zchar* name, int size, const void* bytes) {
  if (!name || ImgName.empty() || ImgName != name) return 0;
  SaveImgFile(name, bytes, size, BuiltIn ? 0 : 1);
  uint32_t crc = 0;
  SetImg(LoadImg(ImgName.c_str(), BuiltIn ? 0 : 1, &crc));
  Invalidate(this);
  return 1;
}

// ==== Painting ==============================================================================

void ToolG::Paint(int, int, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                  int clipBottom) {
  if (!dc) return;
  int x, y, w, h;
  GetWndBox(this, &x, &y, &w, &h);
  const zchar* bclr = ClrUp(u"bclr");
  const zchar* name = Val(u"name");
  dc->SelBrush(dc->GetBrushStr(bclr));
  // The attribute must be present but without a value; a tool lacking "name" altogether goes on
  // and may still show a picture.
  if (FindAtt(u"name") && !name) {
    // A blank cell: its background and nothing else.
    dc->FillRect(x, y, w, h, clipLeft, clipTop, clipRight, clipBottom);
    return;
  }
  dc->FillRect(x, y, w, 1, clipLeft, clipTop, clipRight, clipBottom);
  // Leaves a one-pixel frame unfilled: row y + 1, the bottom row and both side columns. For w = 23
  // the fill covers x + 1 to x + 21.
  dc->FillRect(x + 1, y + 2, w - 2, h - 3, clipLeft, clipTop, clipRight, clipBottom);
  const int o = Hover ? 1 : 0;
  if (Img) {
    // The picture from its top-left corner, cut to the tool.
    dc->DrawImg(Img, x + o, y + 1 + o, w, h, 0, 0, w, h, clipLeft, clipTop, clipRight + 1,
                clipBottom + 1, nullptr);
    return;
  }
  if (!name) return;
  const zchar* clr = ClrUp(u"clr");
  if (Is(name, u"line")) {
    MnjWin* win = Frn().win;
    color* c = win ? win->NvoClrTxt(clr) : nullptr;
    if (!c) return;
    dc->SelPen(dc->GetPen(2, c));
    const int cl = std::max(clipLeft, x + o + 3), ct = std::max(clipTop, y + o);
    const int cr = std::min(clipRight, x + o + 32), cb = std::min(clipBottom, y + o + 71);
    for (int n = 5; n <= 50; n += 5) dc->DrawLineV(x + o + 7, y + o + n, 1, cl, ct, cr, cb);
    win->DelClr(c);
    return;
  }
  if (ToolIconIndex(name) < 0) return;
  // The icon sits in the middle of the toolbar's visible height.
  int ox, oy, vw, vh = 0, sx, sy;
  if (Parent) BaseScr::GetViewRect(Parent, &ox, &oy, &vw, &vh, &sx, &sy);
  PaintToolIcon(dc, name, x + o + 3, y + o + vh / 2 - 6, clr, clipLeft, clipTop, clipRight,
                clipBottom);
}
