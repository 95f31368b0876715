// CtlSmall: the shared slots and the framed face of the chart and the colour picker.
#include "controls/common/CtlSmall.h"

#include <algorithm>

#include "controls/common/CtlLib.h"
#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"
#include "xml/EXml.h"

CtlSmall::CtlSmall(ObjBs* host, const zchar* typeName, const CtlAttDefault* defaults,
                   size_t count)
    : CtlBase(host, typeName, defaults, count) {
  ElemIsAtt = true;
}

int CtlSmall::OnKey(VnEvntK* key, int, Base**) {
  // The values read are dropped, and the result is 0 with or without a key.
  if (key) {
    int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
    key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  }
  return 0;
}

void CtlSmall::AddFormVal(EXml* form, int, int) {
  if (!form || !Host) return;
  const zchar* id = Host->GetAtt(u"id", 0, 0);
  const zchar* val = GetVal(0, 0, 0);
  if (id && *id && val && *val) form->AddChild(id, val);
}

int CtlSmall::FaceKind(int* width) {
  const zchar* brdr = GetAtt(u"brdr");
  // The first number of "brdr" is the width and the second the style, so "2,1" gives width 2 and
  // kind 11.
  if (width) *width = std::max(0, ctl::PairNum(brdr, 0));
  const int style = ctl::PairNum(brdr, 1);
  return style == 0 ? 4 : style == 1 ? 11 : 2;
}

CtlSmall::FaceBox CtlSmall::PlaceFace(int txtHeight) {
  FaceBox b;
  if (!Host) return b;
  int row = 0;
  Host->GetPaintDim(nullptr, &row, &b.x, &b.y, &b.w, &b.h, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr);
  int rowAbove = 0, descent = 0, rowBelow = 0;
  // Needs the row that GetPaintDim has just filled in, so the two calls must keep their order.
  Host->MeasureRows(row, 1, &rowAbove, &descent, &rowBelow, 0);
  const int spare = std::max(0, b.h - txtHeight);
  // With h 40, txtHeight 16 and descent 5, spare is 24, below 5 and above 19, which leaves 16 for
  // FaceH. In a box lower than the text spare is 0 and the face takes the whole box.
  b.below = std::min(spare, std::max(0, descent));
  b.above = spare - b.below;
  return b;
}

void CtlSmall::MeasureFace(DevCon* dc, int margins[4]) {
  int x = 0, y = 0, w = 0, h = 0;
  if (Host)
    Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
  // The font is selected before DrawCtl is asked for the margins. Without a dc, margins keeps the
  // values the caller put in.
  SelectFnt(0, dc, nullptr);
  int border = 0;
  const int kind = FaceKind(&border);
  if (dc)
    dc->DrawCtl(kind, x, y, w, h, border, u"", u"", u"", u"", 0, nullptr, nullptr, 0, 0,
                &margins[0], &margins[1], &margins[2], &margins[3], 0, 0, 0, 0, 0);
}

void CtlSmall::DrawFace(DevCon* dc, const FaceBox& box, int margins[4], const int clip[4]) {
  int border = 0;
  const int kind = FaceKind(&border);
  // dc is used without a test here, unlike in MeasureFace, so the caller must have one.
  dc->DrawCtl(kind, box.x, box.FaceY(), box.w, box.FaceH(), border, GetAtt(u"bclrEx"),
              GetAtt(u"clrBrdr"), GetAtt(u"bclr"), nullptr, 0, nullptr, nullptr, 0, 0, &margins[0],
              &margins[1], &margins[2], &margins[3], 1, clip[0], clip[1], clip[2], clip[3]);
}

void CtlSmall::PaintStrips(const FaceBox& box, int focused, DevCon* dc, const int clip[4]) {
  if (!Host) return;
  if (box.above > 0)
    Host->PaintBkgnd(box.x, box.y, box.w, box.above, focused, dc, clip[0], clip[1], clip[2], clip[3]);
  // The lower strip begins where the face ends, which is y + h - below.
  if (box.below > 0)
    Host->PaintBkgnd(box.x, box.FaceY() + box.FaceH(), box.w, box.below, focused, dc, clip[0],
                     clip[1], clip[2], clip[3]);
}

// The window manager is kept in win_ so that the destructor returns the colours to the one that
// made them.
CtlSmall::FaceClrs::FaceClrs(CtlSmall& ctl, int* focused) : ctl_(ctl), win_(CtlWin()) {
  if (win_) {
    txt = win_->NvoClrTxt(ctl.GetAtt(u"clr"));
    bk = win_->NvoClrTxt(ctl.GetAtt(u"bclr"));
  }
  ObjBs* host = ctl.Host;
  if (!host) return;
  const int anchor = host->GetSelAnchor();
  // An anchor of -1, or one equal to the caret position, counts as no selection.
  if (anchor != -1 && anchor != host->GetCaretPos()) {
    *focused = 1;
    if (txt) txt->Shade(128);
    if (bk) bk->Shade(128);
  } else if (*focused == 0 && (!host->IsModifiable() || !host->IsAvailable())) {
    if (bk) bk->Shade(15);
  }
}

CtlSmall::FaceClrs::~FaceClrs() {
  if (!win_) return;
  win_->DelClr(txt);
  win_->DelClr(bk);
}

// Shading is applied to the colour objects only, so the fallback gives the attribute's text
// unshaded.
const zchar* CtlSmall::FaceClrs::TxtTxt() { return txt ? txt->GetTxt() : ctl_.GetAtt(u"clr"); }
const zchar* CtlSmall::FaceClrs::BkTxt() { return bk ? bk->GetTxt() : ctl_.GetAtt(u"bclr"); }
