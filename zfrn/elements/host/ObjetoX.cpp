// The plug-in host element: construction and the control's lifetime, the element slots
// that go to the control, values, records and attributes by id, layout, placement,
// painting and the default font.
#include "zfrn/elements/host/ObjetoX.h"

#include <algorithm>
#include <string>
#include <vector>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/textarea/ATxt.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/dropdown/VntCmb.h"
#include "zfrn/windows/frame/CtlLib.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/Elmn.h"

namespace {

// Two null texts don't count as equal here, but two empty ones do; SameId is stricter and turns
// empty ids down as well.
bool Is(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }
bool Found(const zchar* v) { return v && *v; }
// An id argument matches the element's id only when both are non-empty and equal.
bool SameId(const zchar* mine, const zchar* asked) {
  return Found(mine) && Found(asked) && TxtCmp(mine, asked) == 0;
}

}  // namespace

// ==== 1. Construction ========================================================================

ObjetoX::ObjetoX(const zchar* tag, const zchar* dll, EvntLst* lst, Vnt2* wnd, Base* parent)
    : BaseScr(lst, wnd, parent) {
  // The mark is set before the control is made, so a call back from the control's constructor
  // meets an element already marked as this class. The destructor takes it off as its last step.
  MarkAs(this, true);
  SetIdRole(IdRole::kLeaf);  // mode 12 of slot 81 answers by the focus: the lookups walk for it
  // The companion exists for the tag "atxt" alone and is made ahead of the control, so that the
  // control's constructor can already reach it through GetArea.
  if (Is(tag, u"atxt")) area_ = new ATxt(lst, wnd, this);
  PropContFlag = 1;
  SetStr(kSlotName, tag ? tag : u"");
  // A tag without a library record gives null here, and the element then stays without a control.
  // The slots below therefore test ctl_ before they pass a call on.
  lib_ = GetCtlLibLst()->Find(tag);
  // The control may call back into the host from its constructor: the element is whole.
  ctl_ = lib_ ? lib_->NvoCtl(this, dll) : nullptr;
  // From here on lib_ and ctl_ are either both set or both null; the destructor needs the record
  // to free the control.
  if (!ctl_) lib_ = nullptr;
}

ObjetoX::~ObjetoX() {
  // The order matters: the drop-down window closes while the control still exists, and the control
  // is freed while the text group and the companion still exist, since it may use them through the
  // host. Once ctl_ is null, slots called later take their branch for no control.
  CloseDropWnd();
  // The record that made the control frees it, whatever type name the control reports.
  if (ctl_ && lib_ && lib_->GetDel()) lib_->GetDel()(ctl_);
  ctl_ = nullptr;
  delete txtGrp_;
  txtGrp_ = nullptr;
  delete area_;
  area_ = nullptr;
  MarkAs(this, false);
}

ObjetoX* ObjetoX::From(Base* e) { return As<ObjetoX>(e); }

// The conversion from ObjetoX to its second base ObjBs shifts the pointer, so it has to go through
// From; a plain reinterpretation of the Base pointer would be wrong. Null stays null.
ObjBs* AsCtlHost(Base* e) { return ObjetoX::From(e); }

// ==== 2. Element slots =======================================================================

const zchar* ObjetoX::GetAtt(const zchar* name) {
  // While the library makes the control there is none to ask yet.
  return ctl_ ? ctl_->GetAtt(name) : BaseP::GetAtt(name);
}

// Reads the element's own "dim", not the control's resolved reading that GetAtt gives. With
// "10,3,8,16" this answers 10 and GetRows answers 3.
int ObjetoX::GetCols() {
  int a = 0, b = 0;
  ParseInt2(OwnAtt(u"dim"), &a, &b);
  return a;
}

int ObjetoX::GetRows() {
  int a = 0, b = 0;
  ParseInt2(OwnAtt(u"dim"), &a, &b);
  return b;
}

// Rewrites the first two numbers and carries the tail over as text. With "10,3,8,16" and a call
// for 12 columns and 3 rows, c2 stands on the comma before 8, rest is ",8,16" and the result is
// "12,3,8,16". With fewer than two commas rest stays empty.
void ObjetoX::SetDim2(int cols, int rows) {
  // The numbers after the second comma (cell sizes) stay as they are.
  const zchar* dim = OwnAtt(u"dim");
  std::u16string rest;
  if (dim) {
    const zchar* c1 = TxtChr(dim, u',');
    const zchar* c2 = c1 ? TxtChr(c1 + 1, u',') : nullptr;
    if (c2) rest = c2;
  }
  // The new text is complete before SetAtt runs, because dim points at the old value that SetAtt
  // replaces.
  const std::u16string v = FromUtf8(std::to_string(cols) + "," + std::to_string(rows)) + rest;
  Elm::SetAtt(u"dim", v.c_str());
}

void ObjetoX::SetRows(int rows) { SetDim2(GetCols(), rows); }
void ObjetoX::SetCols(int cols) { SetDim2(cols, GetRows()); }

void ObjetoX::ExecStart() {
  if (ctl_) ctl_->ExecStart();
}

void ObjetoX::Reload() {
  if (ctl_) ctl_->Reload();
}

// The inner editors follow the caret state only while the control has the focus; the element's own
// state is set in either case.
int ObjetoX::SetCaretState(int code) {
  if (ctl_ && ctl_->GetFocusState()) {
    if (txtGrp_) txtGrp_->SetCaretState(code);
    if (area_) area_->SetCaretState(code);
  }
  return BaseScr::SetCaretState(code);
}

// The text group resumes before the base class, outside design mode and only for focus states 2
// and 3. Without a control the state counts as 0, so just the base class runs.
void ObjetoX::ResumeFocus(int design) {
  const int f = ctl_ ? ctl_->GetFocusState() : 0;
  if (!design && txtGrp_ && (f == 2 || f == 3)) txtGrp_->ResumeFocus(txtGrp_->GetCaretState());
  BaseScr::ResumeFocus(design);
}

// The counterpart acts on focus state 1: each editor is suspended with the caret state it holds at
// that moment, then the base class follows, which also runs in design mode.
void ObjetoX::SuspendFocus(int design) {
  if (!design && ctl_ && ctl_->GetFocusState() == 1) {
    if (txtGrp_) txtGrp_->SuspendFocus(txtGrp_->GetCaretState());
    if (area_) area_->SuspendFocus(area_->GetCaretState());
  }
  BaseScr::SuspendFocus(design);
}

// A caller without a device context gets one made for the window and released at the end; one
// passed in is never released here. Without a window system object dc stays null and is handed to
// the control that way.
void ObjetoX::Layout(DevCon* dc) {
  MnjWin* win = Frn().win;
  DevCon* own = nullptr;
  if (!dc && win) {
    Zwnd* z = Wnd ? Wnd->GetZwnd() : nullptr;
    dc = own = win->NvoDevCon(z ? z->GetHnd() : nullptr);
  }
  // A bar that came or went changes the room the control measures in: once more then.
  for (int pass = 0; pass < 2; ++pass) {
    // Two passes are the limit. If the first adds a bar, the second measures in the smaller room;
    // a change reported by the second is not followed up, so a bar that keeps coming and going
    // cannot loop forever.
    if (ctl_) ctl_->MeasureContent(&ContentW, &ContentH, dc, 0);
    if (!UpdScrollBars(dc)) break;
  }
  if (own) win->DelDevCon(own);
}

void ObjetoX::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                          DevCon* dc) {
  // These are the values used when there is no control or it leaves them alone: no margins, the
  // width from "dim" and a height of -99, which PlaceCell then receives as it is.
  int l = 0, t = 0, r = 0, b = 0, cols = GetCols(), height = -99, kept = 0;
  if (ctl_) ctl_->CalcLayout(&l, &t, &r, &b, &cols, &height, &kept, dc);
  MarginL = l;
  MarginT = t;
  MarginR = r;
  MarginB = b;
  // Kept in the element as well as passed to PlaceCell, because painting needs the value after the
  // layout is over.
  LayoutKept = kept;
  PlaceCell(col, row, right, avail, scroll, wrap, cols, height, kept, 0);
}

int ObjetoX::GetFocus() { return ctl_ ? ctl_->GetFocusState() : 0; }

int ObjetoX::SetFocus(int state, int key, int flag) {
  return ctl_ ? ctl_->SetFocusState(state, key, flag) : 0;
}

int ObjetoX::CanFocus(int) { return ctl_ ? ctl_->CanFocus() : 0; }

void ObjetoX::RecvNotify(Base* sender) {
  // The element's own notification is not handed back to its control, which would otherwise be
  // told of its own change.
  if (ctl_ && sender != this) ctl_->RecvNotify(sender, 0, 0);
}

// The id is not checked here; row and column go straight to the control as its new position.
int ObjetoX::ExecById(const zchar*, const zchar* row, const zchar* col, int internal,
                      const zchar* val) {
  return ctl_ ? ctl_->SetCurPos(row, col, internal, val) : 0;
}

Base* ObjetoX::GetFocusElm(int) { return ctl_ && ctl_->GetFocusState() ? this : nullptr; }

void ObjetoX::ShowCaret(int scroll) {
  // The element's own caret comes first. The editors are asked only when the element itself holds
  // none.
  if (GetCaretState()) {
    BaseScr::ShowCaret(scroll);
    return;
  }
  if (txtGrp_) txtGrp_->ShowCaret(scroll);
  if (area_) area_->ShowCaret(scroll);
}

const zchar* ObjetoX::GetId() {
  // An "id" that is present but empty still wins over "var", and SameId then matches no request.
  // "var" counts only when "id" is null.
  if (const zchar* id = OwnAtt(u"id")) return id;
  return OwnAtt(u"var");
}

const zchar* ObjetoX::GetVal(int flag, int, int c) { return ctl_ ? ctl_->GetVal(flag, 0, c) : nullptr; }

void ObjetoX::SetValXml(EXml* node) {
  if (ctl_) ctl_->SetValXml(node);
}

void ObjetoX::SetVal(const zchar* text) {
  if (ctl_) ctl_->SetVal(text);
}

// The element's own children are deleted before src is read, so src must be another element. A
// null src just empties the list; otherwise the copies keep the source's order.
void ObjetoX::KeepItems(Elm* src) {
  DelItems();
  if (!src) return;
  for (size_t i = 0; i < src->GetChildCnt(); ++i) {
    if (Elm* c = src->GetChild(i)) InsChild(GetChildCnt(), new Invisible(c, Evnts, Wnd, this));
  }
}

// Lays the page's values over what the control set when it was made. If the control wrote "dim"
// and the page gives only "id", "dim" survives, since nothing here removes an attribute. The font
// cache is cleared after the copying because "fnt" may be among the new values.
void ObjetoX::LoadXml(Elm* src, int) {
  if (!src) return;
  Obj::Copy(src);
  // The control's defaults ("id", "dim") stay unless the page gives the attribute.
  for (size_t i = 0; i < src->GetAttCnt(); ++i) {
    const Att* a = src->GetAtt(i);
    if (!a || !a->GetName()) continue;
    // An attribute of the same name is overwritten in place, so a name is not added twice; a new
    // one goes to the end.
    Att* own = FindAtt(a->GetName());
    if (!own) own = InsAtt(GetAttCnt(), new Att);
    own->Copy(a);
  }
  Elm::TouchTree();  // an "id" or "var" may have been written over in place
  ClrFntCache();
  // Only the answer 1 keeps the child elements. Any other answer, and an element without a
  // control, keeps just the text.
  if (ctl_ && ctl_->HasChildElms() == 1) KeepItems(src);
  else KeepText(src);
}

void ObjetoX::KeepText(Elm* src) {
  DelItems();
  for (size_t i = 0; src && i < src->GetChildCnt(); ++i) {
    Elm* c = src->GetChild(i);
    const zchar* name = c ? c->GetName() : nullptr;
    // A text child is recognised by a null or empty name together with at least two strings; named
    // children and shorter ones are left out.
    if (c && (!name || !*name) && c->StrCnt() >= 2)
      InsChild(GetChildCnt(), new Invisible(c, Evnts, Wnd, this));
  }
}

int ObjetoX::ExecCmd(int code, int arg, const zchar* text) {
  return ctl_ ? ctl_->ExecCmd(code, arg, text) : 0;
}

const zchar* ObjetoX::GetToolTip(int*, int*) {
  return ctl_ && IsVisible() ? ctl_->GetToolTip() : nullptr;
}

int ObjetoX::SetImgData(const zchar* name, int size, const void* bytes) {
  return ctl_ ? ctl_->SetImgData(name, size, bytes) : 0;
}

void ObjetoX::Paint(int focused, int showHidden, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  // Only the first character decides: "0", "No" and "n" hide the element, while "1" or a missing
  // attribute shows it.
  const zchar* vis = GetAtt(u"visible", 0, 0);
  const bool hidden = vis && (vis[0] == u'0' || vis[0] == u'N' || vis[0] == u'n');
  if (hidden && !showHidden) {
    // The fill colour is the first non-empty one of the tag's "bclrEx" style, the parent's "bclr"
    // and a fixed light grey, so a hidden element leaves no stale pixels behind.
    const zchar* bk = GetStyleAtt(u"bclrEx", GetTag());
    if (!Found(bk)) bk = Parent ? Parent->GetAtt(u"bclr") : nullptr;
    if (!Found(bk)) bk = u"246,246,246";
    int x, y, w, h;
    GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr);
    dc->SelBrush(dc->GetBrushStr(bk));
    dc->FillRect(x, y, w, h, cl, ct, cr, cb);
    return;
  }
  if (ctl_) ctl_->Paint(focused, showHidden, dc, cl, ct, cr, cb);
}

const zchar* ObjetoX::GetEdtPagName() {
  return ctl_ && GetCaretState() ? ctl_->GetEdtPagName() : nullptr;
}

// Unlike LoadXml, this leaves the present children alone unless the control takes child elements.
// The font cache is cleared even for a null source.
void ObjetoX::SetAttsFrom(Elm* src, int) {
  ClrFntCache();
  if (!src) return;
  CopyAtts(src);
  if (ctl_ && ctl_->HasChildElms() == 1) KeepItems(src);
}

void ObjetoX::ApplyAtts() {
  if (ctl_) ctl_->ApplyAtts();
}

int ObjetoX::DelTxt(int record, int pos, int count) {
  return ctl_ ? ctl_->DsgnDelTxt(record, pos, count) : 0;
}

int ObjetoX::DelSel(int) { return ctl_ ? ctl_->DsgnDelSel() : 0; }

// The element is copied whole or not at all; the range only decides whether there is something to
// copy. With Anchor 2 and CaretIdx 0 the range is 0 to 2 and the element is added; with both equal
// nothing is. Without selOnly an element of zero columns is skipped.
int ObjetoX::CopyXml(Elm* list, int selOnly) {
  if (!list) return 0;
  int a = 0, b = GetCols();
  if (selOnly) {
    if (Anchor < 0) return 0;
    a = std::min(Anchor, CaretIdx);
    b = std::max(Anchor, CaretIdx);
  }
  if (a == b) return 0;
  // The list is the new node's parent and takes it over.
  list->AddElm(new Elmn(GetElmType(), this, list));
  return 1;
}

int ObjetoX::IsEmpty() { return ctl_ ? ctl_->IsEmpty() : 0; }

// A hosted control counts as two positions with no text between them. CaretLen is reset to 0 here,
// and GetCaretPos builds its two special answers on it.
int ObjetoX::GetLen() {
  CaretLen = 0;
  return 2;
}

// With CaretLen 0, index 0 answers 0, index 1 answers -2 and index 2 answers -1. A raw call gets
// the plain index instead.
int ObjetoX::GetCaretPos(int raw) {
  if (raw) return CaretIdx;
  if (CaretIdx == CaretLen + 2) return -1;
  if (CaretIdx == CaretLen + 1) return -2;
  return CaretIdx;
}

int ObjetoX::SetCaretPos(int pos) { return BaseScr::SetCaretPos(pos); }

int ObjetoX::MoveCaret(int key, int kind, int shift, int ctrl, int) {
  return MoveCtlCaret(key, kind, shift, ctrl);
}

int ObjetoX::SetCaretAt(int, int kind, int x, int) { return SetCtlCaretAt(kind, x); }

int ObjetoX::GetCaretExitPt(int key, int kind, int* x, int* y) {
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  return CaretExitBox(key, kind, x, y, CaretX, bx, by, bw, bh, ParentSpacing());
}

int ObjetoX::GetScrProp(const zchar* name, const zchar* part, zchar* buf, int size, EXml* out,
                        int* outFlag) {
  return ctl_ ? ctl_->GetScrProp(name, part, buf, size, out, outFlag) : 0;
}

void ObjetoX::SetScrProp(const zchar* name, const zchar* part, const zchar* value, EXml* elm) {
  if (ctl_) ctl_->SetScrProp(name, part, value, elm);
}

int ObjetoX::ApplyEvnt(int undo, Evento* ev) {
  // An event of another element kind is refused with 0 before the control sees it.
  return ctl_ && ev && ev->Kind == GetElmType() ? ctl_->DsgnApplyEvnt(undo) : 0;
}

// Redo takes the new value and undo the old one: for a change from 3 to 5, undo hands the control
// 3. A text change returns the control's own answer, a number change counts as done.
int ObjetoX::ApplyAttEvnt(int redo, Evento* ev) {
  if (!ctl_ || !ev) return 0;
  int r = 0;
  // Both the kind and the class must fit; an event that fails either test for text and for number
  // ends in the last branch with 0.
  if (auto* s = ev->Kind == kEvntCStrKind ? dynamic_cast<EvntCStr*>(ev) : nullptr) {
    r = ctl_->DsgnSetStr(s->Code, redo ? s->NewTxt : s->OldTxt, ev);
  } else if (auto* v = ev->Kind == kEvntCValKind ? dynamic_cast<EvntCVal*>(ev) : nullptr) {
    ctl_->DsgnSetVal(v->Code, redo ? v->NewVal : v->OldVal, ev);
    r = 1;
  } else {
    return 0;
  }
  // Repainting starts at the enclosing edit root and happens even when the control answered 0.
  Invalidate(EdtRootAbove());
  return r;
}

// ---- Records and attributes by id ----------------------------------------------------------

int ObjetoX::WriteValRec(ValRecArgs* args) {
  if (!args || !ctl_) return 0;
  // Mode 12 asks which element has the focus, so the requested id is ignored: the focused host
  // writes its own id into the record and answers 1. The other modes need a matching id.
  if (args->mode == 12) {
    if (!ctl_->GetFocusState()) return 0;
    const zchar* id = GetId();
    if (args->rec) args->rec->SetVal(id ? id : u"");
    return 1;
  }
  if (!SameId(GetId(), args->id)) return 0;
  return ctl_->WriteValRec(args->rec, args->extra, 0, args->mode, args->args);
}

int ObjetoX::ReadValRec(ValRecArgs* args) {
  if (!args || !ctl_ || !SameId(GetId(), args->id)) return 0;
  return ctl_->ReadValRec(args->ctx[0], args->ctx[1], args->ctx[2], args->ctx[3], args->ctx[4],
                          args->rec, 0, 0, args->mode, args->args, args->idxA, args->idxB);
}

// The answer 1 says that the id matched, not that the attribute exists; a missing attribute gives
// an empty result.
int ObjetoX::GetAttById(const zchar* id, const zchar* name, EXml* result, const zchar* childId,
                        const zchar* childAtt) {
  if (!SameId(GetId(), id)) return 0;
  if (!Found(childId)) {
    const zchar* v = OwnAtt(name);
    if (result) result->SetVal(v ? v : u"");
  } else if (!Found(childAtt)) {
    const zchar* v = FindChildAtt(childId, name);
    if (result) result->SetVal(v ? v : u"");
  }
  return 1;
}

int ObjetoX::SetAttById(const zchar* id, const zchar* name, const zchar* value, EXml* result,
                        const zchar* childId, const zchar* childAtt) {
  if (!SameId(GetId(), id)) return 0;
  if (!Found(childId)) {
    // Goes straight to the Elm version and not through this class's own SetAtt, then asks for the
    // repaint itself.
    Elm::SetAtt(name, value);
    Redraw(0);
    if (result) result->SetVal(u"");
    // An "img" element needs more than the stored attribute: its control is told of the new
    // picture as well.
    if (ctl_ && Is(GetTag(), u"img") && Is(name, u"img")) ctl_->SetImg(value);
  } else if (!Found(childAtt)) {
    SetChildAtt(childId, name, value);
    if (ctl_) {
      // The item's attribute is stored first, so the control finds the new value when it is told.
      // The content size is taken again after that and before the repaint.
      ctl_->OnChildAtt(childId, name, value);
      ctl_->MeasureContent(&ContentW, &ContentH, nullptr, 1);
    }
    Redraw(0);
  }
  return 1;
}

int ObjetoX::RecvLinkData(int, int a, int b, int c, int d, int e, const zchar* srcId,
                          EXml* item) {
  const zchar* link = OwnAtt(u"link");
  if (!Found(link)) return 0;
  // "cust,name" splits into the source "cust" and the column "name"; plain "cust" hands the
  // control a null column. A comma with nothing after it gives an empty column, not null.
  std::u16string name = link;
  std::u16string column;
  const size_t comma = name.find(u',');
  const bool hasColumn = comma != std::u16string::npos;
  if (hasColumn) {
    column = name.substr(comma + 1);
    name.resize(comma);
  }
  int r = 0;
  // Links that lead back here (a links b, b links a) end at the element already passing on.
  if (ctl_ && !linking_ && srcId && name == srcId) {
    // The flag is up before anything is passed on, because NotifyLinks can lead back into this
    // method. The control takes the item first, so elements linked to this one are notified after
    // it has changed.
    linking_ = 1;
    ctl_->RecvLinkData(a, b, c, d, e, item, hasColumn ? column.c_str() : nullptr);
    NotifyLinks(a, b, c, d, e);
    linking_ = 0;
    r = 1;
  }
  // Repaints for any non-empty link, also when the data came from another source; only the return
  // value tells whether it was taken.
  Redraw(0);
  return r;
}

int ObjetoX::ExecDefault(int flag) { return ctl_ ? ctl_->ExecDefault(flag) : 0; }
int ObjetoX::GetBtnFocus() { return ctl_ ? ctl_->GetBtnFocus() : 0; }

void ObjetoX::CopyValFrom(Base* other) {
  // Only another host hands its control over; any other element has none.
  ObjetoX* o = From(other);
  if (ctl_ && o && o->ctl_) ctl_->CopyValFrom(o->ctl_);
}

void ObjetoX::AddFormVal(EXml* req, int a, int b) {
  if (ctl_) ctl_->AddFormVal(req, a, b);
}

void ObjetoX::XchgValXml(EXml* node, int read) {
  if (ctl_) ctl_->XchgValXml(node, read);
}

int ObjetoX::WriteHtml(HtmlArgs* args) {
  // Without a control or arguments the answer is 1, not 0.
  if (!ctl_ || !args) return 1;
  return ctl_->WriteHtml(args->inputs, args->html, args->node);
}

int ObjetoX::SortRows(const zchar* id, const zchar* cmd, const zchar* arg, EXml* params) {
  return ctl_ ? ctl_->SortRows(id, cmd, arg, params) : 0;
}

void ObjetoX::SetId(const zchar* id) { Elm::SetAtt(u"id", id); }

int ObjetoX::GetBrdr() {
  int a = 0, b = 0;
  ParseInt2(OwnAtt(u"brdr"), &a, &b);
  return a;
}

int ObjetoX::GetTxtHeight(DevCon*) { return ctl_ ? ctl_->GetTxtHeight() : 0; }
int ObjetoX::MeasureTxt(DevCon* dc) { return ctl_ ? ctl_->SelectFnt(0, dc, nullptr) : 0; }

// ---- Fonts ----------------------------------------------------------------------------------

namespace {

// A font text over a font: a face when the text has a comma, a size above 4, the three
// flags from the text (a missing letter clears its flag). An empty text changes nothing.
void FntOver(const zchar* text, std::u16string* face, int* size, int* bold, int* italic,
             int* underline) {
  if (!Found(text)) return;
  std::u16string f;
  // The size starts at -1, so a text that names none leaves the inherited size. ParseFntText fills
  // underline before italic, while this function takes italic first; swapping them would compile
  // without complaint.
  int s = -1, b = 0, u = 0, i = 0, j = 0;
  ParseFntText(text, &f, &s, &b, &u, &i, &j);
  if (TxtChr(text, u',') && !f.empty()) *face = f;
  if (s > 4) *size = s;
  *bold = b > 0;
  *italic = i > 0;
  *underline = u > 0;
}

}  // namespace

void ObjetoX::FntOnParent(const zchar* text, std::u16string* buf, const zchar** face,
                          int* size, int* bold, int* italic, int* underline) {
  std::u16string f = u"Arial";
  int s = 16, b = 0, i = 0, u = 0;
  // The parent's font is the base and may itself come from further up, so fonts resolve along the
  // chain of containers. A null face from the parent becomes an empty one, not Arial.
  if (BaseP* p = ParentP()) {
    const zchar* pf = nullptr;
    p->GetDefFnt(&pf, &s, &b, &i, &u);
    f = pf ? pf : u"";
    FntOver(text, &f, &s, &b, &i, &u);
  }
  *buf = f;
  // The face points into buf and holds until buf is next written, which is why GetDefFnt passes a
  // member and not a local.
  if (face) *face = buf->c_str();
  if (size) *size = s;
  if (bold) *bold = b;
  if (italic) *italic = i;
  if (underline) *underline = u;
}

void ObjetoX::GetDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) {
  FntOnParent(GetAtt(u"fnt"), &defFace_, face, size, bold, italic, underline);
}

int ObjetoX::IsPwdInput() {
  // The first call fixes the answer for the element's life, so it should come after the page's
  // attributes are loaded.
  if (pwdState_ < 0) pwdState_ = Is(OwnAtt(u"type"), u"password") ? 1 : 0;
  return pwdState_;
}

void ObjetoX::SetFntItem(int part, int value, const zchar* face) {
  if (BaseP* p = ParentP()) p->SetFntItem(part, value, face);
}

void ObjetoX::SetCaret(int x, int y, int w, int h) {
  if (BaseP* p = ParentP()) p->SetCaret(x, y, w, h);
}

int ObjetoX::ScrollIntoView(int* x, int* y, int w, int h) {
  return BaseScr::ScrollIntoView(x, y, w, h);
}

// The element's own grid holds its children (the items and editors): cells of kCell.
int ObjetoX::MeasureCols(int, int count, int* before, int* after, int) {
  // The grid is even, so the first column doesn't matter: three columns are 30 pixels, and a count
  // of zero or less gives 0.
  if (before) *before = 0;
  if (after) *after = 0;
  return count > 0 ? kCell * count : 0;
}

int ObjetoX::MeasureRows(int, int count, int* above, int* baseline, int* below, int* spacing,
                         int) {
  for (int* p : {above, baseline, below, spacing}) {
    if (p) *p = 0;
  }
  return count > 0 ? kCell * count : 0;
}

int ObjetoX::PaintBkgnd(int x, int y, int w, int h, int foreground, DevCon* dc, int cl, int ct,
                        int cr, int cb) {
  BaseP* p = ParentP();
  return p ? p->PaintBkgnd(x, y, w, h, foreground, dc, cl, ct, cr, cb) : 0;
}

int ObjetoX::GetColsWidth(int first, int count) {
  return ctl_ ? ctl_->GetColsWidth(first, count) : 0;
}

int ObjetoX::GetRowsHeight(int first, int count, int*) {
  return ctl_ ? ctl_->GetRowsHeight(first, count) : 0;
}

// ---- Helpers ----------------------------------------------------------------------------------

Base* ObjetoX::EdtRootAbove() {
  if (!Parent) return nullptr;
  if (auto* p = Base::AsP(Parent); p && p->EdtRootFlag) return Parent;
  Base* up = Parent->Parent ? GetEdtRoot(Parent->Parent) : nullptr;
  return up ? up : Parent;
}

// Unlike EdtRootAbove there is no fallback to the parent: the answer is null when no page encloses
// the element.
Base* ObjetoX::PagAbove() {
  if (!Parent) return nullptr;
  if (auto* p = Base::AsP(Parent); p && p->PageFlag) return Parent;
  return Parent->Parent ? GetPag(Parent->Parent) : nullptr;
}

// The bars take their room from the right and the bottom, so x and y stay. w and h must not be
// null.
void ObjetoX::ClientRect(int* x, int* y, int* w, int* h) {
  GetWndBox(this, x, y, w, h);
  *w -= VBarSpace();
  *h -= HBarSpace();
}

int ObjetoX::InClient(int x, int y) {
  int cx, cy, cw, ch;
  ClientRect(&cx, &cy, &cw, &ch);
  // The right and bottom edges are outside. With x 10, width 100 and a bar of 16, the client width
  // is 84 and covers 10 to 93, so a point on the bar is not inside.
  return x >= cx && x < cx + cw && y >= cy && y < cy + ch;
}

void ObjetoX::RunAtt(const zchar* name) {
  const zchar* v = OwnAtt(name);
  if (Found(v)) {
    const std::u16string text = v;  // the script may change the attribute
    RunScr(text.c_str());
  }
}

Base* ObjetoX::CaretEditor() {
  if (txtGrp_ && txtGrp_->GetCaretState()) return txtGrp_;
  if (area_ && area_->GetCaretState()) return area_;
  return nullptr;
}
