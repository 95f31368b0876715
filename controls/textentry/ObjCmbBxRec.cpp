// ObjCmbBx: records, the form value, paste, layout, painting with the drop button, and the
// web and report output.
#include <algorithm>
#include <string>

#include "controls/common/CtlFrame.h"
#include "controls/common/CtlItems.h"
#include "controls/common/CtlLib.h"
#include "controls/common/EntryHelp.h"
#include "controls/textentry/ObjCmbBx.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/AXml.h"
#include "xml/EXml.h"

namespace {

bool Set(const zchar* v) { return v && *v; }
std::u16string Str(const zchar* s) { return s ? std::u16string(s) : std::u16string(); }
std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }

// A text of digits alone is a cell number; one other character makes it an attribute name, so "12"
// is a cell while "c2" and "-1" are names. An empty text is not a name.
bool IsName(const zchar* col) {
  if (!col) return false;
  for (const zchar* p = col; *p; ++p)
    if (*p < '0' || *p > '9') return true;
  return false;
}

// The text of child i of a parameter list; null when there is none.
const zchar* Param(EXml* params, size_t i) {
  EXml* c = params && i < params->GetChildCount(nullptr) ? params->GetChildAt(i) : nullptr;
  return c ? c->GetVal() : nullptr;
}

constexpr int kDropBtn = 14;  // the drop button's width

}  // namespace

// ---- Records -----------------------------------------------------------------------------------

int ObjCmbBx::WriteValRec(EXml* out, const zchar*, int, int mode, EXml* params) {
  // Modes 1, 3 and 8 need no parameters; other modes read the row from parameter 1 and the column
  // from parameter 2. The 1 given back says that out was there, not that a cell was found.
  if (!out) return 0;
  switch (mode) {
    case 1: out->SetValInt(items_.Count()); return 1;
    case 3: out->SetVal(editStartVal.Get() ? editStartVal.Get() : u""); return 1;
    case 8: out->SetValInt(curIdx); return 1;
    default: break;
  }
  const size_t n = params ? params->GetChildCount(nullptr) : 0;
  int row = n > 1 ? TxtToInt(Param(params, 1)) : -1;
  const zchar* colTxt = n > 2 ? Param(params, 2) : nullptr;
  const int col = colTxt ? TxtToInt(colTxt) : -1;
  const bool byName = IsName(colTxt);
  // A missing or negative row means the current item, which can itself be -1, so the branches
  // below still test the row.
  if (row < 0) row = curIdx;
  // Tested ahead of edit mode, so a named column reads the item's attribute there too and not the
  // typed text.
  if (byName) {
    const zchar* v = row >= 0 ? items_.CellByName(row, colTxt) : nullptr;
    out->SetVal(v ? v : u"");
    return 1;
  }
  // In edit mode no column, or column 0, asks for the value itself, which need not be in the list.
  // The current item's cells follow as children 0, 1, 2 and on, ending before the first empty
  // cell.
  if (editMode_ && col <= 0) {
    const zchar* v = GetVal(0, 0, 0);
    out->SetVal(v ? v : u"");
    for (int i = 0;; ++i) {
      const zchar* cell = items_.Cell(curIdx, i);
      if (!Set(cell)) break;
      if (EXml* c = out->GetOrAddChildAt(static_cast<size_t>(i))) c->SetVal(cell);
    }
    return 1;
  }
  if (row < 0) {
    out->SetVal(u"");
    return 1;
  }
  // Without a column col is -1 and becomes cell 0. A null cell leaves out as the caller passed it,
  // while a named attribute that is not found empties it.
  if (const zchar* cell = items_.Cell(row, std::max(0, col))) out->SetVal(cell);
  return 1;
}

// Modes 3 and 7 replace the list, search it or write one cell, with the value, row and column in
// parameters 0, 2 and 3. Other modes take a new list from a node with children, or a new value
// from the node's text.
int ObjCmbBx::ReadValRec(int a, int b, int c, int d, int e, EXml* node, int, int, int mode,
                         EXml* params, int, int) {
  if (!Host) return 0;
  const zchar* dflt = Host->GetAtt(u"default", 0, 0);
  const std::u16string def = Str(dflt);
  if (mode == 3 || mode == 7) {
    const size_t n = params ? params->GetChildCount(nullptr) : 0;
    const std::u16string value = Str(n > 0 ? Param(params, 0) : nullptr);
    const zchar* rowTxt = n > 2 ? Param(params, 2) : nullptr;
    const zchar* colTxt = n > 3 ? Param(params, 3) : nullptr;
    const std::u16string colName = Str(colTxt);
    int row = rowTxt ? TxtToInt(rowTxt) : -1;
    const int col = colTxt ? TxtToInt(colTxt) : -1;
    const bool byName = IsName(colTxt);
    if (!rowTxt && !colTxt) {
      RecvLinkData(0, 0, 0, 0, 0, node, nullptr);
      if (Set(dflt)) SelectByText(def.c_str(), 1);
      Host->Redraw(0);
      typedCnt = 0;
      return 1;
    }
    // Row -2 with a named column is a search: value "7" and column "id" choose the first item
    // whose id is 7. Without a match the current item stays, and the links are told either way.
    if (row == -2 && byName) {
      for (int i = 0; i < items_.Count(); ++i) {
        EXml* r = items_.Row(i);
        AXml* att = r ? r->FindAtt(colName.c_str()) : nullptr;
        if (att && TxtCmp(att->GetVal(), value.c_str()) == 0) {
          curIdx = i;
          break;
        }
      }
      Host->NotifyLinks(0, 0, 0, 0, 0);
      Host->Redraw(0);
      return 1;
    }
    // Here a negative row means the current item, or row 0 when there is none, so the writes below
    // get a row of 0 or more.
    if (row < 0) row = curIdx >= 0 ? curIdx : 0;
    if (byName) {
      if (items_.SetNamed(row, colName.c_str(), value.c_str())) Host->Redraw(0);
    } else if (col >= 0) {
      if (items_.SetCell(row, col, value.c_str())) Host->Redraw(0);
    }
    return 1;
  }
  // Mode 8 is kept out so that its node is read for its text even when it has children.
  if (node && node->GetChildCount(nullptr) > 0 && mode != 8) {
    RecvLinkData(0, 0, 0, 0, 0, node, nullptr);
    if (Set(dflt)) {
      SelectByText(def.c_str(), 1);
    } else if (editMode_) {
      const std::u16string first = Str(items_.Cell(curIdx, 0));
      SetValEx(first.c_str(), 1, 0);
    }
    Host->Redraw(0);
    typedCnt = 0;
  } else {
    // Copied before the choice changes, since editStartVal must hold the old value for record mode
    // 3. A null value stays null and does not turn into an empty text.
    const zchar* cur = GetVal(0, 0, 0);
    const std::u16string prev = Str(cur);
    editStartVal.Set(cur ? prev.c_str() : nullptr);
    std::u16string text = node ? Str(node->GetVal()) : std::u16string();
    // "_z_last" stands for the first cell of the last item; with an empty list it is looked up as
    // ordinary text.
    if (text == u"_z_last" && items_.Count() > 0) text = Str(items_.Cell(items_.Count() - 1, 0));
    // Tabs and line breaks are dropped, not turned into blanks: "ab\tc\n" is looked up as "abc".
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](zchar ch) { return ch == '\t' || ch == '\n' || ch == '\r'; }),
               text.end());
    SelectByText(text.c_str(), 0);
    typedCnt = 0;
    // Mode 8 ends here, ahead of the NotifyLinks call that the other modes reach, mode 9 excepted.
    if (mode == 8) {
      Host->Redraw(0);
      return 1;
    }
  }
  if (mode == 9) {
    Host->DelItems();
    if (items_.List()) items_.List()->Clear();
  } else {
    Host->NotifyLinks(a, b, c, d, e);
  }
  Host->Redraw(0);
  return 1;
}

// The field becomes a child named by the host's id, so a control without an id adds nothing. With
// a current item, id="7" and name="Ann" give the children id, name, r0 (7) and r1 (Ann).
void ObjCmbBx::AddFormVal(EXml* form, int, int) {
  if (!form || !Host) return;
  const zchar* id = Host->GetAtt(u"id", 0, 0);
  if (!Set(id)) return;
  const zchar* v = GetVal(0, 0, 0);
  EXml* child = form->AddChild(id, v ? v : u"");
  EXml* row = curIdx >= 0 ? items_.Row(curIdx) : nullptr;
  if (!child || !row) return;
  for (size_t j = 0; j < row->GetAttCount(); ++j)
    child->AddChild(row->GetAttName(j), row->GetAttValAt(j));
  // The positional names come in a second pass, after all real names are in, so an attribute that
  // is itself called "r1" keeps its own value.
  for (size_t j = 0; j < row->GetAttCount(); ++j) {
    std::u16string name(1, u'r');
    name += Num(static_cast<long long>(j));
    if (!child->GetChild(name.c_str(), 0, 0, 0)) child->AddChild(name.c_str(), row->GetAttValAt(j));
  }
}

// ---- Paste and layout ---------------------------------------------------------------------------

int ObjCmbBx::PasteTxt(const zchar* text) {
  int res = 0;
  TxtEdt* ed = BeginPaste(text, &res);
  if (!ed) return res;
  std::u16string t = text;
  // The length limit comes before the cut at a tab or line break: "abc\ndef" with nc 5 becomes
  // "abc\nd" and then "abc". A negative nc counts as 0 and leaves nothing.
  if (const zchar* nc = Host->GetAtt(u"nc", 0, 0))
    t.resize(std::min(t.size(), static_cast<size_t>(std::max(0, TxtToInt(nc)))));
  t = t.substr(0, t.find_first_of(u"\t\n\r"));
  ed->SetTxt(t.c_str());
  return EndPaste(ed);
}

// Width and height are left untouched; the call just places the editor, which combo mode does
// without because it paints the item's cell itself.
void ObjCmbBx::MeasureContent(int*, int*, DevCon* dc, int) {
  if (editMode_) PlaceEdt(dc);
}

void ObjCmbBx::CalcLayout(int* left, int* top, int* right, int* bottom, int* cols, int* height,
                          int* kept, DevCon* dc) {
  if (!Host) return;
  const int columns = ctl::PairNum(Host->GetAtt(u"dim", 0, 0), 0);
  int lineH = 0, descent = 0, extLead = 0;
  ctl::MeasureFrame(this, Host, dc, GetAtt(u"brdr"), {&marginLeft, &marginTop, &marginRight, &marginBottom},
                    &lineH, &descent, &extLead);
  // TxtHeight is kept in the object because painting relies on it: margins of 3 and 3 around a 17
  // pixel line give 23. The layout must therefore have run before Paint.
  TxtHeight = marginTop + lineH + marginBottom;
  ctl::PutLayout({marginLeft, marginTop, marginRight, marginBottom, columns, TxtHeight,
                  descent + extLead + marginBottom},
                 left, top, right, bottom, cols, height, kept);
}

// ---- Painting -------------------------------------------------------------------------------------

void ObjCmbBx::DrawDropBtn(DevCon* dc, int x, int y, int w, int above, int clipLeft, int clipTop,
                           int clipRight, int clipBottom) {
  // With x 10, w 100 and a left margin of 3 the button starts at 93 and ends at 107.
  const int left = x + w - marginLeft - kDropBtn;
  const int top = y + marginTop + above;
  const int height = TxtHeight - marginTop - marginBottom;
  const zchar* bclr = GetAtt(u"bclr");
  dc->SelBrush(dc->GetBrushStr(Set(bclr) ? bclr : u"255,255,255"));
  dc->FillRect(left, top, kDropBtn, height, clipLeft, clipTop, clipRight, clipBottom);
  dc->SelPen(dc->GetPenStr(1, u"50,50,50"));
  dc->DrawLineV(left, top + 1, height - 2, clipLeft, clipTop, clipRight, clipBottom);
  // The arrow is 7 pixels wide and 4 rows high. Its rows are 7, 5, 3 and 1 wide, each starting one
  // pixel further right, which gives a triangle pointing down.
  const int tx = left + (kDropBtn - 7) / 2 + 1, ty = top + (height - 4) / 2;
  for (int i = 0; i < 4; ++i)
    dc->DrawLineH(tx + i, ty + i, 7 - 2 * i, clipLeft, clipTop, clipRight, clipBottom);
}

void ObjCmbBx::Paint(int flag, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                     int clipBottom) {
  if (!dc || !Host) return;
  if (!editMode_) {
    PaintCombo(flag, state, dc, clipLeft, clipTop, clipRight, clipBottom);
    return;
  }
  PaintBox(flag, state, dc, clipLeft, clipTop, clipRight, clipBottom);
  // The button is drawn after the box because it lies on top of it, and it is left out in any
  // state but 0.
  if (state == 0) {
    const ctl::FacePlace p(Host, TxtHeight);
    DrawDropBtn(dc, p.x, p.y, p.w, p.above, clipLeft, clipTop, clipRight, clipBottom);
  }
}

void ObjCmbBx::PaintCombo(int flag, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                          int clipBottom) {
  const ctl::FacePlace p(Host, TxtHeight);
  // Text and background colours trade places while the combo has the focus without a caret.
  const bool hilite = FocusState == 1 && !Host->GetCaretState() && state == 0 && Host->IsFocused();
  std::u16string txtClr = GetAtt(u"clr"), backClr = GetAtt(u"bclr");
  if (hilite) std::swap(txtClr, backClr);
  const zchar* outer = Host->GetParentAttInh(u"bclr");
  const std::u16string outside = Set(outer) ? outer : u"255,255,255";
  const zchar* brdrClr = GetAtt(u"clrBrdr");
  std::u16string borderClr = Str(brdrClr);
  MnjWin* win = CtlWin();
  // Both colours belong to this method and go back through DelClr at its end, so an early return
  // added below would have to release them too.
  color* fg = win ? win->NvoClrTxt(txtClr.c_str()) : nullptr;
  color* bg = win ? win->NvoClrTxt(backClr.c_str()) : nullptr;
  // The selected look wins: when it applies, the disabled look is not tried and flag turns 1,
  // which also reaches the background strips below.
  if (SelectedLook(fg, bg)) flag = 1;
  else if (!flag && (!Host->IsModifiable() || !Host->IsAvailable())) DisabledLook(fg, bg, &borderClr);
  const zchar* brdr = GetAtt(u"brdr");
  const int border = ctl::BorderWidth(brdr);
  int kind = ctl::FrameKind(brdr);
  if (kind == 11 && (hilite || Host->GetCaretState())) kind = 12;
  // Read after the two look calls, so that a change they make to bg also shows in the frame.
  // Without a window there is no bg and the attribute's text serves.
  const std::u16string face = bg ? Str(bg->GetTxt()) : backClr;
  int l = 0, t = 0, r = 0, b = 0;
  dc->DrawCtl(kind, p.x, p.y + p.above, p.w, p.h - p.above - p.below, border, outside.c_str(),
              brdrClr ? borderClr.c_str() : nullptr, face.c_str(), u"", 0, nullptr, nullptr, 0, 0,
              &l, &t, &r, &b, 1, clipLeft, clipTop, clipRight, clipBottom);
  if (state != 0) {
    const std::u16string f = fg ? Str(fg->GetTxt()) : txtClr;
    Host->PaintStdBox(0, 0, f.c_str(), face.c_str(), dc, clipLeft, clipTop, clipRight, clipBottom);
  } else {
    SelectFnt(0, dc, nullptr);
    dc->SetTxtClr(fg);
    dc->SetBkClr(bg);
    const std::u16string text = Str(items_.Cell(curIdx, 0));
    int tw = 0, th = 0;
    dc->GetTxtDim(&tw, &th, text.c_str(), -1);
    // An empty text may measure 0 high; the inner height then stands in, so the fill below still
    // clears the line. A height of 30, margins of 3 and 3 and 4 above give 20.
    if (th == 0) th = p.h - marginTop - marginBottom - p.above - p.below;
    const int tx = p.x + marginLeft, ty = p.y + marginTop + p.above;
    // The text is clipped to the inside of the frame, not to the button, so a long one runs under
    // the button, which is drawn later and covers it.
    const int il = std::max(clipLeft, tx), it = std::max(clipTop, ty);
    const int ir = std::min(clipRight, p.x + p.w - 1 - marginRight);
    const int ib = std::min(clipBottom, p.y + p.h - 1 - marginBottom - p.below);
    dc->DrawTxt(text.c_str(), tx, ty, il, it, ir, ib, -1, 0);
    dc->SelBrush(dc->GetBrush(bg));
    dc->FillRect(tx + tw, ty, p.w - kDropBtn - tw - marginLeft - marginRight + 1, th, clipLeft,
                 clipTop, clipRight, clipBottom);
    DrawDropBtn(dc, p.x, p.y, p.w, p.above, clipLeft, clipTop, clipRight, clipBottom);
  }
  // A host taller than the control leaves strips above and below the frame, which get the host's
  // background.
  if (p.above > 0)
    Host->PaintBkgnd(p.x, p.y, p.w, p.above, flag, dc, clipLeft, clipTop, clipRight, clipBottom);
  if (p.below > 0)
    Host->PaintBkgnd(p.x, p.y + TxtHeight + p.above, p.w, p.below, flag, dc, clipLeft, clipTop,
                     clipRight, clipBottom);
  if (win) {
    win->DelClr(fg);
    win->DelClr(bg);
  }
}

// ---- Web and report output ---------------------------------------------------------------------

int ObjCmbBx::WriteHtml(int mode, int, EXml* parent) {
  if (!Host || !parent) return 0;
  const zchar* vis = Host->GetAtt(u"visible", 0, 0);
  // A hidden control writes nothing but still reports 1, unlike a missing host or parent.
  if (vis && (vis[0] == 'N' || vis[0] == 'n' || vis[0] == '0')) return 1;
  std::u16string text;
  // Edit mode writes the editor's text as it is shown, not the stored form that GetVal gives.
  if (editMode_) {
    TxtEdt* ed = Edt();
    text = ed ? Str(ed->GetTxt()) : std::u16string();
  } else {
    text = Str(items_.Cell(curIdx, 0));
  }
  const bool disabled = !Host->IsModifiable() || !Host->IsAvailable();
  const zchar* brdr = GetAtt(u"brdr");
  const int border = ctl::BorderWidth(brdr);
  const std::u16string clr = GetAtt(u"clr"), bclr = GetAtt(u"bclr");
  const ctl::HtmlFnt fnt(Host->GetAtt(u"fnt", 1, 0));
  int x = 0, y = 0, w = 0, h = 0;
  Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  zchar css[ctl::kCssSize];
  css[0] = 0;
  ctl::WriteCssStyle(clr.c_str(), bclr.c_str(), fnt.face.c_str(), fnt.size, fnt.bold, fnt.italic, 0, css);
  EXml* child = nullptr;
  if (mode == 1) {
    child = parent->AddChild(u"input", nullptr);
    if (!child) return 0;
    child->SetAttVal(u"style", (u"width:" + Num(w) + u"px; ").c_str());
    child->SetAttVal(u"value", text.c_str());
    child->SetAttVal(u"type", u"text");
    if (*css) child->SetAttVal(u"style", css);
    if (disabled) child->SetAttVal(u"disabled", u"disabled");
  } else {
    child = parent->AddChild(u"font", text.c_str());
    if (!child) return 0;
    if (*css) child->SetAttVal(u"style", css);
    zchar back[ctl::kCssSize];
    back[0] = 0;
    ctl::WriteCssStyle(nullptr, bclr.c_str(), nullptr, 0, 0, 0, 0, back);
    // The inset border is a fallback, written when the background gave no style of its own.
    if (*back) child->SetAttVal(u"_style", back);
    else if (border) child->SetAttVal(u"_style", u"border-width:2px; border-style:inset; border-color:rgb(0,0,0); ");
  }
  child->SetAttInt(u"x", x);
  child->SetAttInt(u"y", y);
  child->SetAttInt(u"w", w);
  child->SetAttInt(u"h", h);
  return 1;
}
