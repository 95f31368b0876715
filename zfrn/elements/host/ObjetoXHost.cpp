// The host interface of the plug-in host element, slots 0 to 63: the window, attributes
// with style resolution, fonts, child items, focus, edit events, caret, painting geometry,
// the text editor, scripts and scrolling. The drop-down slots are in ObjetoXDrop.cpp, the
// files, formats and painters in ObjetoXFiles.cpp.
#include <string>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/elements/textarea/ATxt.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Two nulls do not match: a missing name or value compares unequal to everything, so callers can
// pass attributes straight in without a null test.
bool Is(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }
bool Found(const zchar* v) { return v && *v; }
// Only the first character counts, so "0", "No" and "n" are all off, while a missing or empty
// value is not.
bool IsOff(const zchar* v) { return v && (v[0] == u'0' || v[0] == u'N' || v[0] == u'n'); }

// The rows of an item rowset: "r<i>" per child element, the child's attributes with "txt"
// as "c0", the child's own children below the row in the same way.
void AddRows(EXml* into, Elm* from, int depth) {
  // The depth limit bounds the recursion; children nested deeper than kMaxXmlDepth get no rows.
  if (!into || !from || depth >= kMaxXmlDepth) return;
  // Counts accepted children, not positions: with a Base, a plain Elm and another Base, the rows
  // are r0 and r1, without a gap for the skipped one.
  size_t row = 0;
  for (size_t i = 0; i < from->GetChildCnt(); ++i) {
    Elm* c = from->GetChild(i);
    if (!c || !dynamic_cast<Base*>(c)) continue;
    const std::u16string name = u"r" + FromUtf8(std::to_string(row++));
    EXml* r = into->AddChild(name.c_str(), nullptr);
    if (!r) continue;
    for (size_t k = 0; k < c->GetAttCnt(); ++k) {
      const Att* a = c->GetAtt(k);
      if (!a || !a->GetName()) continue;
      const zchar* n = Is(a->GetName(), u"txt") ? u"c0" : a->GetName();
      // An attribute holding fewer than two strings has no text slot to read; it still goes into
      // the row, with an empty value.
      const zchar* v = a->StrCnt() >= 2 ? a->GetStr(kSlotText) : nullptr;
      r->SetAttVal(n, v ? v : u"");
    }
    AddRows(r, c, depth + 1);
  }
}

// The style sheet asked from the parent (mode 0). A page answers only by style name and by
// tag (modes 1 and 2), so for a control placed straight on a page the walk that mode 0
// makes through a group is spelled out: the page's own value for "grp", then the style's
// rules, or the rules of the tag.
const zchar* ParentStyleAtt(Base* parent, const zchar* n, const zchar* t, const zchar* s) {
  // Parents that are not pages take the ordinary mode 0 walk; the rest of the function applies to
  // pages only.
  auto* p = Base::AsP(parent);
  if (!p || !p->PageFlag) return BaseP::FindStyleAtt(parent, n, t, s, 0);
  if (Is(t, u"grp") && Found(parent->OwnAtt(n))) return parent->OwnAtt(n);
  // Without a style name one query by tag is enough. With one, mode 1 is asked first and mode 2
  // only when that finds nothing, so the order decides which rule wins.
  if (!Found(s)) return BaseP::FindStyleAtt(parent, n, t, u"", 1);
  const zchar* r = BaseP::FindStyleAtt(parent, n, t, s, 1);
  return Found(r) ? r : BaseP::FindStyleAtt(parent, n, t, s, 2);
}

// The font counterpart of ParentStyleAtt. v holds size, bold, underline, italic and j in that
// order, with -1 for a value not yet known. On a page, both queries work on the same face and v,
// so the second starts from what the first left there.
void ParentStyleFnt(Base* parent, zchar* face, int* v, const zchar* t, const zchar* s) {
  auto* p = Base::AsP(parent);
  if (!p || !p->PageFlag) {
    BaseP::FindStyleFnt(parent, face, &v[0], &v[1], &v[2], &v[3], &v[4], t, s, 0);
    return;
  }
  BaseP::FindStyleFnt(parent, face, &v[0], &v[1], &v[2], &v[3], &v[4], t, Found(s) ? s : u"", 1);
  if (Found(s)) BaseP::FindStyleFnt(parent, face, &v[0], &v[1], &v[2], &v[3], &v[4], t, s, 2);
}

}  // namespace

// ==== The window and the page ================================================================

Zwnd* ObjetoX::GetZwnd() { return Wnd ? Wnd->GetZwnd() : nullptr; }

// Queues the action in the window's events and then wakes the window. The result is that of Wake,
// or 0 when there is no window or event queue to use.
int ObjetoX::ExecEditSearch() {
  if (!Wnd || !Wnd->GetEvnts()) return 0;
  Wnd->GetEvnts()->AddAction(5, 0, u"edita_busca", nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr);
  Zwnd* z = Wnd->GetZwnd();
  return z ? z->Wake(0) : 0;
}

int ObjetoX::SetPrnHdr(DevCon* dc) {
  const zchar* name = Wnd ? Wnd->GetEmpName() : nullptr;
  if (!dc || !Found(name)) return 0;
  dc->SetPagHdr(name, 2, 1);
  return 1;
}

// Passes the control's current item on to the parent under this element's id. An element without
// an id, or whose parent is not a BaseE, reports nothing and gives 0. The id is copied first, so
// the text passed on stays valid even if the receiver changes this element's attributes.
int ObjetoX::NotifyLinks(int a, int b, int c, int d, int e) {
  const zchar* id = OwnAtt(u"id");
  EXml* item = ctl_ ? ctl_->GetCurItem() : nullptr;
  BaseE* p = Base::AsE(Parent);
  if (!Found(id) || !p) return 0;
  const std::u16string keep = id;
  return p->RecvLinkData(1, a, b, c, d, e, keep.c_str(), item);
}

// Deletes from the end, so the indexes of the remaining children do not shift.
void ObjetoX::DelItems() {
  while (GetChildCnt() > 0) DelElm(GetChildCnt() - 1);
}

// -1 means the name is not one handled here; 0 covers both a finished load and the case where no
// rowset could be created.
int ObjetoX::LoadElmnLst(const zchar* name) {
  if (!Is(name, u"elmn")) return -1;
  XmlTbl* xml = Frn().xml;
  EXml* rows = xml && xml->NvoElm ? xml->NvoElm() : nullptr;
  if (!rows) return 0;
  AddRows(rows, this, 0);
  if (ctl_) ctl_->SetItems(rows);
  // The rowset is temporary and belongs to this method, so the control must not hold pointers into
  // it once SetItems has returned.
  xml->DelElm(rows);
  return 0;
}

// 1 repaints the parent, 2 the edit root above, and other values this element. 99 also returns the
// scroll position to the start, but leaves NeedH and NeedV alone, unlike ResetScroll.
void ObjetoX::Redraw(int target) {
  switch (target) {
    case 1:
      Invalidate(Parent);
      return;
    case 2:
      Invalidate(EdtRootAbove());
      return;
    case 99:
      ScrollX = ScrollY = 0;
      FirstCol = FirstRow = 0;
      Invalidate(this);
      return;
    default:
      Invalidate(this);
      return;
  }
}

// ==== Attributes and fonts ===================================================================

const zchar* ObjetoX::GetStyleAtt(const zchar* name, const zchar* tag) {
  // An own value that is not empty wins over any style. An empty one still lets the styles answer,
  // which differs from GetAtt, where an empty value is final.
  const zchar* own = OwnAtt(name);
  if (Found(own) || !Parent) return own;
  const zchar* style = OwnAtt(u"style");
  const bool hidden = IsOff(OwnAtt(u"visible"));
  const zchar* n = name;
  const zchar* t = tag;
  bool mapped = false;
  // The "Ex" names ask for the plain colour of the surrounding group, so both the name and the tag
  // are replaced before the lookup.
  if (Is(name, u"clrEx")) {
    n = u"clr";
    t = u"grp";
    mapped = true;
  } else if (Is(name, u"bclrEx")) {
    n = u"bclr";
    t = u"grp";
    mapped = true;
  }
  // A hidden element shows the surrounding group, whatever style it names.
  const zchar* st = mapped && hidden ? nullptr : style;
  const zchar* v = ParentStyleAtt(Parent, n, t, st);
  if (Found(v)) {
    // With this setting on, the resolved value becomes the element's own attribute, and later
    // calls return it at the first test. It is copied before SetAtt because v may point into
    // storage that the call changes. Mapped names are not stored.
    if (!mapped && Wnd) {
      const zchar* wb = Wnd->GetCfg(u"temp", u"to_z80zpl", 0);
      if (wb && wb[0] == u'Y') {
        const std::u16string keep = v;
        Elm::SetAtt(name, keep.c_str());
        return OwnAtt(name);
      }
    }
    return v;
  }
  // The second lookup, by "grp", is for an unstyled element whose own tag gave nothing: a missing
  // "clr" is asked again from the group. Borders and elements naming a style stop here, as does a
  // lookup that already used "grp".
  if (Is(t, u"grp") || Found(style) || Is(n, u"brdr") || Is(n, u"clrBrdr")) return v;
  return ParentStyleAtt(Parent, n, u"grp", st);
}

// The outputs run size, bold, underline, italic; GetElmFnt and ParseFnt put italic before
// underline, so the arguments cannot be swapped between them unchanged.
const zchar* ObjetoX::GetFnt(const zchar* tag, int* size, int* bold, int* underline, int* italic,
                             int* j) {
  if (!tag) tag = ctl_ ? ctl_->GetTypeName() : GetTag();
  int v[5] = {-1, -1, -1, -1, -1};  // size, bold, underline, italic, j
  zchar face[kFntFaceMax] = {};
  const zchar* own = OwnAtt(u"fnt");
  if (Found(own)) {
    std::u16string f;
    int s = -1, b = 0, u = 0, i = 0, jj = 0;
    ParseFntText(own, &f, &s, &b, &u, &i, &jj);
    // A face of "-1" stands for none.
    if (TxtChr(own, u',') && !f.empty() && f != u"-1") TxtCpyN(face, f.c_str(), kFntFaceMax);
    // A size of 0 or less counts as unset, which leaves it open to the styles and finally to the
    // default of 16.
    v[0] = s > 0 ? s : -1;
    v[1] = b;
    v[2] = u;
    v[3] = i;
    v[4] = jj;
  }
  // Captures by reference, so each call tests the face and values as the latest step left them.
  auto complete = [&] { return FntComplete(face, &v[0], &v[1], &v[2], &v[3], &v[4]); };
  if (!complete() && Parent) {
    const zchar* style = OwnAtt(u"style");
    // Remembers whether the face came from the element's own "fnt"; only a face supplied by the
    // styles goes to SetFntCache.
    const bool hadFace = face[0] != 0;
    ParentStyleFnt(Parent, face, v, tag, style);
    // The group's rules are consulted only if the tag's rules left something open, and not twice
    // when the tag is already "grp".
    if (!complete() && !Is(tag, u"grp")) ParentStyleFnt(Parent, face, v, u"grp", style);
    if (!hadFace && face[0]) SetFntCache(face);
  }
  // The returned pointer refers to this member, so the next GetFnt on the same element can
  // invalidate it; callers that need the face longer must copy it.
  faceBuf_ = face[0] ? face : u"Arial";
  const int dflt[5] = {16, 0, 0, 0, 0};
  int* out[5] = {size, bold, underline, italic, j};
  for (int k = 0; k < 5; ++k) {
    // Values still at -1 take their default: v = {-1, 1, -1, 0, -1} gives size 16, bold 1 and 0
    // for the rest. Null outputs are skipped.
    if (out[k]) *out[k] = v[k] == -1 ? dflt[k] : v[k];
  }
  return faceBuf_.c_str();
}

// Only a null moves the search on, so an empty attribute is returned as it stands. CloseDropDown
// depends on this: an empty "OnEnter" is not the same as a missing one, and keeps "OnChange" from
// running.
const zchar* ObjetoX::GetAtt(const zchar* name, int inherit, int fmtKind) {
  const zchar* v = OwnAtt(name);
  if (!v && inherit) v = GetAttUp(this, name, 1);
  if (v) return v;
  if (inherit && Is(name, u"fnt")) return u"Arial,16";
  if (Is(name, u"fmt") && Wnd && (fmtKind == 1 || fmtKind == 2))
    return Wnd->Translate(fmtKind == 1 ? u"_z_numberfmt" : u"_z_datefmt");
  return nullptr;
}

void ObjetoX::SetAtt(const zchar* name, const zchar* value) { Elm::SetAtt(name, value); }

void ObjetoX::DelAtt(const zchar* name) {
  if (name) Elm::SetAtt(name, nullptr);
}

const zchar* ObjetoX::GetParentAtt(const zchar* name) { return Parent ? Parent->OwnAtt(name) : nullptr; }

void ObjetoX::SetParentAtt(const zchar* name, const zchar* value) {
  // The qualified call goes directly to Elm's version, so an override in the parent's class does
  // not run.
  if (Parent) Parent->Elm::SetAtt(name, value);
}

void ObjetoX::DelParentAtt(const zchar* name) {
  if (Parent && name) Parent->Elm::SetAtt(name, nullptr);
}

// The parent's own value wins even when it is empty; the search goes higher only if the parent
// itself has a parent.
const zchar* ObjetoX::GetParentAttInh(const zchar* name) {
  if (!Parent) return nullptr;
  if (const zchar* own = Parent->OwnAtt(name)) return own;
  return Parent->Parent ? GetAttUp(Parent, name, 1) : nullptr;
}

int ObjetoX::IsModifiable() { return Base::IsModifiable(this); }
int ObjetoX::IsAvailable() { return Base::IsAvailable(this); }
int ObjetoX::IsVisible() { return Base::IsVisible(this); }

const zchar* ObjetoX::GetTag() { return GetName(); }

void ObjetoX::GetElmFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) {
  GetDefFnt(face, size, bold, italic, underline);
}

void ObjetoX::ParseFnt(const zchar* text, const zchar** face, int* size, int* bold, int* italic,
                       int* underline) {
  FntOnParent(text, &nameBuf_, face, size, bold, italic, underline);
}

// ==== Child items ============================================================================

int ObjetoX::GetChildCount() { return static_cast<int>(GetChildCnt()); }

const zchar* ObjetoX::GetChildAtt(int index, const zchar* name) {
  // The sign is tested before the cast, since -1 as a size_t would become a huge index.
  Base* c = index >= 0 ? GetChildAt(static_cast<size_t>(index)) : nullptr;
  return c ? c->OwnAtt(name) : nullptr;
}

// The first child with this id decides: if it lacks the attribute, later children with the same id
// are not tried.
const zchar* ObjetoX::FindChildAtt(const zchar* id, const zchar* name) {
  if (!id) return nullptr;
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (c && Is(c->OwnAtt(u"id"), id)) return c->OwnAtt(name);
  }
  return nullptr;
}

// Appends without looking for an existing id. After a duplicate, FindChildAtt and SetChildAtt
// still reach the earlier child, and the new one is reachable by index.
void ObjetoX::AddChild(const zchar* id) {
  Elm src;
  src.Elm::SetAtt(u"id", id);
  InsChild(GetChildCnt(), new Invisible(&src, Evnts, Wnd, this));
}

// Changes the first match only; an unknown id adds no child.
void ObjetoX::SetChildAtt(const zchar* id, const zchar* name, const zchar* value) {
  if (!id) return;
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (c && Is(c->OwnAtt(u"id"), id)) {
      c->Elm::SetAtt(name, value);
      return;
    }
  }
}

const zchar* ObjetoX::GetChildTxt(int index) {
  Base* c = index >= 0 ? GetChildAt(static_cast<size_t>(index)) : nullptr;
  return c && c->StrCnt() >= 2 ? c->GetStr(kSlotText) : nullptr;
}

const zchar* ObjetoX::GetChildTag(int index) {
  Base* c = index >= 0 ? GetChildAt(static_cast<size_t>(index)) : nullptr;
  return c ? c->GetName() : nullptr;
}

void ObjetoX::DelChildren() { DelItems(); }

void ObjetoX::AddChildElm(const zchar* tag, const zchar* text, const zchar* name1,
                          const zchar* value1, const zchar* name2, const zchar* value2) {
  Elm src;
  src.SetStr(kSlotName, tag);
  if (text) src.SetStr(kSlotText, text);
  if (name1) src.Elm::SetAtt(name1, value1);
  if (name2) src.Elm::SetAtt(name2, value2);
  InsChild(GetChildCnt(), new Invisible(&src, Evnts, Wnd, this));
}

// ==== Geometry, focus and edit events =========================================================

int ObjetoX::GetParentView(int* x, int* y, int* w, int* h, int* cellW, int* cellH) {
  // GetViewRect also delivers these two values, which the host interface does not pass on.
  int sx, sy;
  GetViewRect(Parent, x, y, w, h, &sx, &sy);
  BaseP* p = ParentP();
  const int cw = p ? p->GetCellW() : 0, ch = p ? p->GetCellH() : 0;
  if (cellW) *cellW = cw;
  if (cellH) *cellH = ch;
  return ch;
}

int ObjetoX::GetPageFocus() {
  Base* root = EdtRootAbove();
  return root ? root->GetFocus() : 0;
}

int ObjetoX::IsFocused() {
  BaseP* p = ParentP();
  return p ? p->IsFocusChild(this, 0, 0) : 0;
}

int ObjetoX::ShowFocus() {
  auto* g = Base::As<Grupo>(Parent);
  return g ? g->ShowFocus() : 0;
}

void ObjetoX::SetFocus() {
  BaseP* p = ParentP();
  if (!p) return;
  // The release has to come first, so that it cannot undo the focus set on the next line.
  p->KillFocusChild(this, 1, this);
  p->SetFocusChild(this, 1, this);
}

// Goes through the overload below, which hands the call to the parent; the result is 1 even when
// there is no parent to receive it.
int ObjetoX::NotifyAll() {
  NotifyAll(this, 0, 0);
  return 1;
}

void ObjetoX::NotifyAll(Base* sender, int a, int b) {
  if (BaseP* p = ParentP()) p->NotifyAll(sender, a, b);
}

void ObjetoX::ClrBarHilite() {
  if (BaseP* p = ParentP()) p->ClrBarHilite();
}

int ObjetoX::OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) {
  BaseP* p = ParentP();
  return p ? p->OpenPag(pag, param, doc, show) : 0;
}

void ObjetoX::SyncBookPart(int showIdx) {
  if (BaseP* p = ParentP()) p->SyncBookPart(showIdx);
}

void ObjetoX::ClearTxtUndo() {
  // Undo and redo are both emptied, as either could bring back text from before the clearing. The
  // group exists only after GetTxtEdt has created it.
  if (txtGrp_ && txtGrp_->Evnts) {
    txtGrp_->Evnts->ClrUndo();
    txtGrp_->Evnts->ClrRedo();
  }
  // The companion keeps its typing in its own undo stack, not in the page's edit events.
  if (area_) area_->Undos.Clear();
}

int ObjetoX::NvoEvntCVal(int code, int newValue, int oldValue) {
  BaseP* p = ParentP();
  return p ? p->NvoEvntCVal(code, newValue, oldValue, this) : 0;
}

int ObjetoX::NvoEvntCStr(int code, const zchar* newText, const zchar* oldText) {
  BaseP* p = ParentP();
  return p ? p->NvoEvntCStr(code, newText, oldText, this) : 0;
}

int ObjetoX::NvoEvntElm(int a, int b, int c, int d) {
  auto* g = dynamic_cast<VirtGrp*>(Parent);
  return g ? g->NvoEvntElm(this, a, b, c, d) : 0;
}

int ObjetoX::GetSelAnchor() { return Anchor; }
void ObjetoX::SetSelAnchor(int index) { Anchor = index; }
int ObjetoX::GetCaretPos() { return CaretIdx; }

void ObjetoX::GetPaintDim(int* col, int* row, int* x, int* y, int* w, int* h, int* extra,
                          int* cellX, int* cellW, int* rowY, int* rowH, int* rowSpacing,
                          int* vbarW, int* hbarH) {
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  // Values and outputs are paired by position, so both arrays must keep the same order. Cell[0] to
  // Cell[4] are cellX, cellW, rowY, rowH and rowSpacing.
  const int v[14] = {Col,     Row,     bx,      by,      bw,         bh,         LayoutKept,
                     Cell[0], Cell[1], Cell[2], Cell[3], Cell[4], VBarSpace(), HBarSpace()};
  int* out[14] = {col, row, x, y, w, h, extra, cellX, cellW, rowY, rowH, rowSpacing, vbarW, hbarH};
  for (int i = 0; i < 14; ++i) {
    if (out[i]) *out[i] = v[i];
  }
}

BotonVrt* ObjetoX::FindNextSameTag(int restart) {
  auto* g = dynamic_cast<VirtGrp*>(Parent);
  ObjetoX* next = g ? From(g->FindNextByTag(GetTag(), restart)) : nullptr;
  return next ? next->ctl_ : nullptr;
}

// ==== The text editor and scripts =============================================================

TxtEdt* ObjetoX::GetTxtEdt(int maxChars) {
  // A companion text area takes precedence, and maxChars then has no effect.
  if (area_) return area_->GetTxtEdt();
  int rows1 = 0, rows2 = 0;
  if (!txtGrp_) {
    txtGrp_ = new Grupo(nullptr, Wnd, this, 1, 20);
    txtGrp_->PlainEdt = 1;
    txtGrp_->EdtRootFlag = 1;
    // "nc" and "nr" are read once, when the group is created. On later calls rows1 and rows2 stay
    // 0, which leaves the line limits as they are.
    if (maxChars == 0) maxChars = TxtToInt(OwnAtt(u"nc"));
    ParseInt2(OwnAtt(u"nr"), &rows1, &rows2);
  }
  GrupoEdit::TxtLimits& lim = txtGrp_->Limits;
  // Positive sets the limit, negative removes it and 0 keeps it. A first call with 0 and "nc" of
  // 80 gives 80; a later call with -1 turns that into 0, meaning no limit.
  if (maxChars > 0) lim.MaxChars = maxChars;
  else if (maxChars < 0) lim.MaxChars = 0;
  if (rows1 > 0) lim.MaxLines = rows1;
  else if (rows1 < 0) lim.MaxLines = 0;
  if (rows2 > 0) lim.MaxLineLen = rows2;
  // Recomputed on each call, so the check switches off once the last of the three limits is gone.
  lim.On = lim.MaxChars > 0 || lim.MaxLines > 0 || lim.MaxLineLen > 0;
  return txtGrp_->GetTxtEdt();
}

// The text is passed on without a copy. Callers that read it from an attribute copy it first, as
// the drop-down code does, because a script may change that attribute while it runs.
void ObjetoX::RunScr(const zchar* text) {
  Base* pag = PagAbove();
  if (pag && text) Grupo::CallScr(pag, text);
}

int ObjetoX::MeasureRows(int first, int count, int* above, int* baseline, int* below, int avail) {
  BaseP* p = ParentP();
  int scratch = 0;
  return p ? p->MeasureRows(first, count, above, baseline, below, &scratch, avail) : 0;
}

// ==== Scrolling ================================================================================

int ObjetoX::ResetScroll() {
  // Clears the offsets, the first visible cell and the need for bars, but requests no repaint;
  // that is left to the caller.
  ScrollX = ScrollY = 0;
  FirstCol = FirstRow = 0;
  NeedH = NeedV = 0;
  return 0;
}

void ObjetoX::GetScrollState(int* barW, int* hOff, int* hPos, int* hasH, int* hShown, int* vOff,
                             int* vPos, int* hasV, int* vShown) {
  // Paired by position with the outputs below, so a value added or moved here needs the same
  // change there.
  const int v[9] = {BarSize, ScrollX, FirstCol, NeedH, ShowH, ScrollY, FirstRow, NeedV, ShowV};
  int* out[9] = {barW, hOff, hPos, hasH, hShown, vOff, vPos, hasV, vShown};
  for (int i = 0; i < 9; ++i) {
    if (out[i]) *out[i] = v[i];
  }
}

int ObjetoX::MoveScroll(int vertical, int op, int pos) { return Scroll(vertical, op, pos); }

void ObjetoX::SetScrollGrid(int fixCols, int fixRows, int fixLastCols, int fixLastRows, int cols,
                            int rows) {
  // These values are only stored; the bars are not recalculated here, while SetContentDim does so
  // through UpdScrollBars.
  FixLeadCols = fixCols;
  FixLeadRows = fixRows;
  FixTrailCols = fixLastCols;
  FixTrailRows = fixLastRows;
  KnownCols = cols;
  KnownRows = rows;
}

void ObjetoX::AddScrollBars(int which, int hidden) { BaseScr::AddScrollBars(which, hidden); }

void ObjetoX::AddTxtScrollBars(int which, int hidden) {
  // Has no effect before GetTxtEdt has created the group, and the request is not remembered for
  // later.
  if (txtGrp_) txtGrp_->AddScrollBars(which, hidden);
}

void ObjetoX::SetKeyHold(int on) {
  if (Wnd) Wnd->SetMouseOff(on);
}

void ObjetoX::SetMouseHold(int on) {
  if (Wnd) Wnd->SetMouseHold(on);
}

int ObjetoX::IsBtnFocused() {
  auto* p = Base::AsE(Parent);
  if (!p) return 0;
  // A parent that is an edit root answers with its own button focus; otherwise the question goes
  // to the grandparent and up, or gives 0 if there is none.
  if (auto* pp = Base::AsP(Parent); pp && pp->EdtRootFlag) return p->GetBtnFocus();
  return Parent->Parent ? Grupo::GetUpCtlState(Parent->Parent) : 0;
}

int ObjetoX::IsPosByScr() {
  auto* pag = Base::As<Grupo>(PagAbove());
  return pag ? pag->PosByScr : 0;
}
