// ObjEdtTxt: painting the box and its text, and placing the host's editor inside it.
#include <algorithm>
#include <string>

#include "controls/common/CtlDates.h"
#include "controls/common/CtlFrame.h"
#include "controls/common/CtlItems.h"
#include "controls/common/CtlLib.h"
#include "controls/common/EntryHelp.h"
#include "controls/common/FmtEntry.h"
#include "controls/textentry/ObjEdtTxt.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/Dates.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"

namespace {

// A null first argument matches nothing, so an element without a "type" attribute fails all these
// comparisons without a check at the caller.
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }
// Null and empty both count as not given, which is what makes the fallbacks below work for an
// attribute answered with "".
bool Set(const zchar* v) { return v && *v; }

// The colours of one paint, freed with it.
struct Colours {
  // The window object both makes and frees the two colours. Without one they stay null, Disable
  // skips them, and the text getters give "".
  MnjWin* win = CtlWin();
  color* fg = nullptr;
  color* bg = nullptr;
  Colours(const zchar* txt, const zchar* back) {
    if (win) {
      fg = win->NvoClrTxt(txt);
      bg = win->NvoClrTxt(back);
    }
  }
  ~Colours() {
    if (win) {
      win->DelClr(fg);
      win->DelClr(bg);
    }
  }
  Colours(const Colours&) = delete;
  Colours& operator=(const Colours&) = delete;
  // The disabled look: "disFntClr" and "disClr" when set, else the background darker by 15.
  void Disable(const zchar* disFnt, const zchar* disBack) {
    // The text colour has no fallback shade: without "disFntClr" it stays as it was, while the
    // background always changes.
    if (fg && Set(disFnt)) fg->SetTxt(disFnt);
    if (!bg) return;
    if (Set(disBack)) bg->SetTxt(disBack);
    else bg->Shade(15);
  }
  const zchar* FgTxt() { return fg ? fg->GetTxt() : u""; }
  const zchar* BgTxt() { return bg ? bg->GetTxt() : u""; }
};

// The first letter of "just" decides, and "align" is read when "just" is null or empty. With
// "just" empty and "align" "Right" the result is 1; with "just" "Left" it is 999 whatever "align"
// says, because a set "just" is not passed over.
int Align(const zchar* just, const zchar* align) {
  const zchar* a = Set(just) ? just : align;
  switch (a ? a[0] : 0) {
    case 'R': return 1;
    case 'C': return 2;
    case 'V': return 3;
    default: return 999;
  }
}

}  // namespace

// Works from back to front: the frame and face first, then one of four ways to show the text, then
// the strips above and below. The colours must be final before the text branch, so the focus swap,
// the disabled look and the selection shade are applied in that order.
void ObjEdtTxt::PaintBox(int flag, int design, DevCon* dc, int clipLeft, int clipTop,
                         int clipRight, int clipBottom) {
  if (!dc || !Host) return;
  TxtEdt* ed = Edt();
  const bool editing = ed && ed->GetCaretState();
  // Focus is shown by swapped colours just while the caret is not in the editor; once editing
  // starts, the normal colours return.
  const bool hilite = FocusState == 1 && !editing && !design && Host->IsFocused();
  // A read-only field that holds the highlight is not treated as disabled, so its focus stays
  // visible. An unavailable one is disabled even then.
  const bool disabled = !Host->IsAvailable() || (!Host->IsModifiable() && !hilite);
  const zchar* brdr = GetAtt(u"brdr");
  const int border = ctl::BorderWidth(brdr);
  int kind = ctl::FrameKind(brdr);
  if (kind == 11 && (hilite || editing)) kind = 12;
  // A field without a border keeps its normal colours when disabled.
  const bool disLook = disabled && border != 0;

  std::u16string txtClr = GetAtt(u"clr"), backClr = GetAtt(u"bclr");
  if (hilite) std::swap(txtClr, backClr);
  Colours c(txtClr.c_str(), backClr.c_str());
  const std::u16string outside = GetAtt(u"bclrEx");
  const zchar* brdrClr = GetAtt(u"clrBrdr");
  std::u16string borderClr = brdrClr ? brdrClr : u"";
  if (disLook) {
    const zchar* disBrdr = GetAtt(u"disClrBrdr");
    if (Set(disBrdr)) borderClr = disBrdr;
    c.Disable(GetAtt(u"disFntClr"), GetAtt(u"disClr"));
  }
  const int anchor = Host->GetSelAnchor();
  // The anchor marks a selection when it is not -1 and differs from the caret position. Both
  // colours are then shaded and the strips are painted with flag 1, whatever the caller passed.
  if (anchor != -1 && anchor != Host->GetCaretPos()) {
    if (c.fg) c.fg->Shade(128);
    if (c.bg) c.bg->Shade(128);
    flag = 1;
  }

  const ctl::FacePlace b(Host, TxtHeight);
  int l = 0, t = 0, r = 0, bt = 0;
  // The frame starts below the upper strip and is shorter by b.free, leaving room for the strips
  // painted at the end.
  dc->DrawCtl(kind, b.x, b.y + b.above, b.w, b.h - b.free, border, outside.c_str(),
              brdrClr ? borderClr.c_str() : nullptr, backClr.c_str(), u"", 0, nullptr, nullptr, 0,
              0, &l, &t, &r, &bt, 1, clipLeft, clipTop, clipRight, clipBottom);
  // The clip rectangle cut down to the face inside its margins. Right and bottom are the last
  // pixels included, hence the -1: x 10, width 100 and right margin 2 give 107.
  const int left = std::max(clipLeft, b.x + marginLeft);
  const int top = std::max(clipTop, b.y + marginTop);
  const int right = std::min(clipRight, b.x + b.w - 1 - marginRight);
  const int bottom = std::min(clipBottom, b.y + b.h - 1 - marginBottom);
  const zchar* type = Own(u"type");
  const bool typed = Is(type, u"number") || Is(type, u"date") || Is(type, u"time") ||
                     Is(type, u"timestamp");
  const bool pwd = Is(type, u"password");

  // Design mode is tested first, so there a typed field is drawn by the host's standard box and
  // not by its own painter.
  if (design) {
    SelectFnt(0, dc, nullptr);
    const std::u16string fg = c.FgTxt(), bg = c.BgTxt();
    Host->PaintStdBox(0, 0, fg.c_str(), bg.c_str(), dc, clipLeft, clipTop, clipRight, clipBottom);
  } else if (!editing && typed) {
    PaintTyped(type, b.above, hilite, dc, left, top, right, bottom);
  } else if ((GetTxtLines() == 1 && !editing) || (pwd && editing)) {
    int size = 0, bold = 0, underline = 0, italic = 0, j = 0;
    const zchar* f = Host->GetFnt(GetTypeName(), &size, &bold, &underline, &italic, &j);
    const std::u16string face = f ? f : u"";
    std::u16string text = ed && ed->GetTxt() ? ed->GetTxt() : u"";
    // One asterisk replaces each UTF-16 unit, so "abc" is drawn as "***" and the length still
    // shows.
    if (pwd) text.assign(text.size(), u'*');
    const int innerH = b.h - marginTop - marginBottom - b.below - b.above;
    // The text box below starts one pixel right of the margin; this line fills that one column
    // with the background colour.
    dc->SelPen(dc->GetPen(1, c.bg));
    dc->DrawLineV(b.x + marginLeft, b.y + marginTop + b.above, innerH, left, top, right, bottom);
    dc->DrawTxtBox(text.c_str(), -1, 0, 0, b.x + marginLeft + 1, b.y + marginTop + b.above,
                   b.w - marginLeft - marginRight, innerH, 0, 0, 0, 0, c.fg, c.bg, face.c_str(),
                   size, bold, italic, underline, Align(GetAtt(u"just"), GetAtt(u"align")), left,
                   top, right, bottom);
  } else if (ed) {
    // The editor fills its own background: with the disabled look it takes that colour.
    if (disLook) ed->SetAtt(u"bclr", c.BgTxt());
    ed->PaintElm(hilite, editing, dc, left, top, right, bottom);
  }

  if (b.above > 0)
    Host->PaintBkgnd(b.x, b.y, b.w, b.above, flag, dc, clipLeft, clipTop, clipRight, clipBottom);
  if (b.below > 0)
    Host->PaintBkgnd(b.x, b.y + TxtHeight + b.above, b.w, b.below, flag, dc, clipLeft, clipTop,
                     clipRight, clipBottom);
}

// Returns 0 and draws nothing for a type without a painter of its own, "password" among them.
int ObjEdtTxt::PaintTyped(const zchar* type, int above, int hilite, DevCon* dc, int left, int top,
                          int right, int bottom) {
  if (Is(type, u"number")) PaintNumber(above, hilite, dc, left, top, right, bottom);
  else if (Is(type, u"date")) PaintDate(above, hilite, dc, left, top, right, bottom);
  else if (Is(type, u"time")) PaintTime(above, hilite, dc, left, top, right, bottom);
  else if (Is(type, u"timestamp")) PaintTimestamp(above, hilite, dc, left, top, right, bottom);
  else return 0;
  return 1;
}

void ObjEdtTxt::DrawTyped(const zchar* text, int widthLess, int padLeft, int padRight, int align,
                          int setBk, int above, int hilite, DevCon* dc, int left, int top,
                          int right, int bottom) {
  TxtEdt* ed = Edt();
  if (!dc || !Host || !ed) return;
  int ex = 0, ey = 0, ew = 0, eh = 0;
  // Just the width and height are taken from the editor, as PlaceEdt left them; the position comes
  // from the host's paint dimensions below.
  ed->GetRect(&ex, &ey, &ew, &eh);
  // The colours are worked out again from the attributes, so the selection shade that PaintBox put
  // on its own pair does not carry over to typed fields.
  std::u16string txtClr = GetAtt(u"clr"), backClr = GetAtt(u"bclr");
  if (hilite) std::swap(txtClr, backClr);
  Colours c(txtClr.c_str(), backClr.c_str());
  const bool disabled = !hilite && (!Host->IsModifiable() || !Host->IsAvailable());
  const zchar* brdr = GetAtt(u"brdr");
  if (disabled && brdr && ctl::PairNum(brdr, 0) != 0)
    c.Disable(GetAtt(u"disFntClr"), GetAtt(u"disClr"));
  if (setBk) dc->SetBkClr(c.bg);
  int size = 0, bold = 0, underline = 0, italic = 0, j = 0;
  const zchar* f = Host->GetFnt(GetTypeName(), &size, &bold, &underline, &italic, &j);
  const std::u16string face = f ? f : u"";
  int col, row, x, y, w, h;
  Host->GetPaintDim(&col, &row, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  dc->DrawTxtBox(text ? text : u"", 0, 0, 0, x + marginLeft, y + marginTop + above,
                 ew - widthLess, eh, padLeft, padRight, 0, 0, c.fg, c.bg, face.c_str(), size, bold,
                 italic, underline, align, left, top, right, bottom);
}

void ObjEdtTxt::PaintNumber(int above, int hilite, DevCon* dc, int left, int top, int right,
                            int bottom) {
  TxtEdt* ed = Edt();
  if (!ed) return;
  zchar plain[kBufSize];
  const zchar* fmt = GetAtt(u"fmt");
  // The first comma or dot becomes the decimal separator of the format in force, the element's
  // "fmt" or else the host's. With a comma as separator, "12.5" turns into "12,5" before UnfmtNum
  // reads it.
  const std::u16string typed = [&] {
    std::u16string s = ed->GetTxt() ? ed->GetTxt() : u"";
    zchar dec = 0;
    ctl::GetNumSeps(&dec, nullptr, Set(fmt) ? fmt : Host->GetNumberFmt());
    const size_t at = s.find_first_of(u",.");
    if (dec && at != std::u16string::npos) s[at] = dec;
    return s;
  }();
  // UnfmtNum and FmtNum both write into numBuf, so the plain number is copied out first; otherwise
  // FmtNum would overwrite the text it is reading.
  TxtCpyN(plain, UnfmtNum(typed.c_str()), kBufSize);
  std::u16string shown = FmtNum(plain, 1);
  const zchar* wz = GetAtt(u"WhiteZero");
  if (wz && wz[0] == '1') {
    // The test uses the plain number, not the grouped text, and a small tolerance instead of an
    // exact comparison with zero.
    const double v = TxtToDbl(plain);
    if (v < 1e-7 && v > -1e-7) shown.clear();
  }
  // Alignment 1 is what Align gives for "R": numbers stand at the right, one pixel narrower and
  // with a right padding of 1.
  DrawTyped(shown.c_str(), 1, 0, 1, 1, 0, above, hilite, dc, left, top, right, bottom);
}

void ObjEdtTxt::PaintTime(int above, int hilite, DevCon* dc, int left, int top, int right,
                          int bottom) {
  TxtEdt* ed = Edt();
  if (!ed) return;
  zchar t[16];
  ctl::ConvTimeTxt(t, Own(u"fmt"), ed->GetTxt());
  DrawTyped(t, 1, 2, 0, 0, 0, above, hilite, dc, left, top, right, bottom);
}

void ObjEdtTxt::PaintDate(int above, int hilite, DevCon* dc, int left, int top, int right,
                          int bottom) {
  TxtEdt* ed = Edt();
  if (!ed) return;
  // The element's own mask goes before the host's date format.
  const zchar* mask = Own(u"fmt", 2);
  if (!Set(mask)) mask = Host->GetDateFmt(0);
  int order = 0, yearForm = 0, y = 0, m = 0, d = 0;
  zchar sep = 0;
  // The mask must be parsed first: its order is needed both to take the editor's text apart and to
  // rebuild it, while separator and year form affect just the rebuilt text.
  ParseDateMask(mask, &order, &sep, &yearForm);
  ParseDateTxt(ed->GetTxt(), &y, &m, &d, order);
  zchar t[16];
  FmtDateTxt(t, y, m, d, order, sep, yearForm);
  DrawTyped(t, 0, 2, 0, 0, 1, above, hilite, dc, left, top, right, bottom);
}

void ObjEdtTxt::PaintTimestamp(int above, int hilite, DevCon* dc, int left, int top, int right,
                               int bottom) {
  TxtEdt* ed = Edt();
  if (!ed) return;
  // Unlike PaintDate, this takes the host's format without asking for the element's "fmt".
  const std::u16string mask = Host->GetDateFmt(1) ? Host->GetDateFmt(1) : u"";
  zchar t[ctl::kDateTxtSize];
  ctl::ConvDateTimeTxtEdt(t, mask.c_str(), mask.c_str(), ed->GetTxt(), 2);
  DrawTyped(t, 0, 2, 0, 0, 1, above, hilite, dc, left, top, right, bottom);
}

void ObjEdtTxt::PlaceEdt(DevCon* dc) {
  TxtEdt* ed = Edt();
  if (!ed || !Host) return;
  const ctl::FacePlace b(Host, TxtHeight);
  const int lines = GetTxtLines();
  // The lines share the height inside the margins, rounded down: height 40, margins 2 and 2 and 3
  // lines give 12. A line count of 0 gives 0 instead of a division by zero.
  ed->SetCellH(lines ? (TxtHeight - marginBottom - marginTop) / lines : 0);
  // The drop button and scroll bar space come off the width: 120 wide, margins 2 and 2, button 16
  // and no bar give 101.
  ed->Place(0, 0, 0, b.above, b.w - marginRight - marginLeft - btnWidth - b.vbar + 1,
            TxtHeight - marginTop - marginBottom - b.hbar, 0, 0, 0, 0, 0, dc);
  int size = 0, bold = 0, underline = 0, italic = 0, j = 0;
  const zchar* face = Host->GetFnt(GetTypeName(), &size, &bold, &underline, &italic, &j);
  std::u16string fnt = face ? face : u"";
  // Builds the form the "fnt" attribute takes: face, comma, size, then style letters, such as
  // "Arial,12bi" for bold italic. A negative size is written as 0.
  fnt += u"," + FromUtf8(std::to_string(size > 0 ? size : 0));
  if (bold == 1) fnt += u"b";
  if (italic == 1) fnt += u"i";
  if (underline == 1) fnt += u"s";
  if (fnt.size() > 59) fnt.resize(59);
  ed->SetAtt(u"fnt", fnt.c_str());
  ed->SetAtt(u"clr", GetAtt(u"clr"));
  // Also puts back the normal background after PaintBox has given the editor the disabled one.
  ed->SetAtt(u"bclr", GetAtt(u"bclr"));
}
