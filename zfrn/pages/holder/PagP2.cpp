// The embedded page holder: the element face that forwards to the held page, its layout,
// painting and mouse, and the page-holder operations.
//
// Sections:
//   Construction and building
//   Element forwards
//   Layout, painting and mouse
//   Focus parts
//   Page holder
#include "zfrn/pages/holder/PagP2.h"

#include <algorithm>
#include <string>

#include "shared/ztext.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

// A null event counts as not handled, so the wheel code can test an event before and after
// offering it on.
bool Done(VnEvnt* e) { return e && e->State == kEvntDone; }

}  // namespace

// ============================================================================
// Construction and building
// ============================================================================

PagP2::PagP2(int rightPag, EvntLst* lst, Vnt2* wnd, Base* parent) : BasePag(lst, wnd, parent) {
  // The page gets the holder as its parent and becomes child 0, so pag_ and the child list name
  // the same object. pag_ is a typed shortcut to it; removal goes through the child list.
  pag_ = new PagZ(rightPag, lst, wnd, this);
  InsChild(0, pag_);
}

PagP2::~PagP2() {
  // The page goes first, while the holder still answers its focus and caret calls.
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    // The page is found by pointer, not by index 0, so it is removed wherever it stands in the
    // list by then. The loop stops at once because the deletion changes the list being walked.
    if (GetChild(i) == pag_) {
      DelElm(i);
      break;
    }
  }
  pag_ = nullptr;
}

PagP2* NvoPagP2(int rightPag, EvntLst* lst, Vnt2* wnd, Base* parent) {
  return new PagP2(rightPag, lst, wnd, parent);
}

// Takes over the source's own data and attributes; the held page is not touched here, its content
// comes through LoadPag or SetPagData. A null source leaves the holder as it was.
void PagP2::LoadXml(Elm* src, int) {
  if (!src) return;
  Obj::Copy(src);
  CopyAtts(src);
  // Comes after the copy, so that a font cached under the old attributes is not kept for the new
  // ones.
  ClrFntCache();
}

// ============================================================================
// Element forwards
// ============================================================================

int PagP2::GetCaretState() { return pag_ ? pag_->GetCaretState() : 0; }
int PagP2::SetCaretState(int code) { return pag_ ? pag_->SetCaretState(code) : 0; }

void PagP2::ResumeFocus(int design) {
  // The conditional binds last: (design || caret state) ? 1 : 0. A call with design 0 on a page
  // whose caret state is 2 therefore passes 1.
  if (pag_) pag_->ResumeFocus(design || pag_->GetCaretState() ? 1 : 0);
}

void PagP2::SuspendFocus(int design) {
  // Same rule as in ResumeFocus, so both calls treat a page with a caret state as being in design.
  if (pag_) pag_->SuspendFocus(design || pag_->GetCaretState() ? 1 : 0);
}

int PagP2::GetFocus() { return pag_ ? pag_->GetFocus() : 0; }
int PagP2::SetFocus(int state, int key, int flag) { return pag_ ? pag_->SetFocus(state, key, flag) : 0; }
int PagP2::CanFocus(int flag) { return pag_ ? pag_->CanFocus(flag) : 0; }
void PagP2::RecvNotify(Base* sender) {
  if (pag_) pag_->RecvNotify(sender);
}
Base* PagP2::GetFocusElm(int deep) { return pag_ ? pag_->GetFocusElm(deep) : nullptr; }
int PagP2::HandleKey(VnEvntK* key, int design, Base** out) {
  return pag_ ? pag_->HandleKey(key, design, out) : 0;
}
void PagP2::CloseDropDown(int accept) {
  if (pag_) pag_->CloseDropDown(accept);
}
// The caller's argument is ignored; the page is asked with 1, as ActivePag does.
Base* PagP2::GetActivePag(int) { return pag_ ? pag_->GetActivePag(1) : nullptr; }
int PagP2::ExecCmd(int code, int arg, const zchar* text) {
  return pag_ ? pag_->ExecCmd(code, arg, text) : 0;
}
int PagP2::SetImgData(const zchar* name, int size, const void* bytes) {
  return pag_ ? pag_->SetImgData(name, size, bytes) : 0;
}
const zchar* PagP2::GetEdtPagName() { return pag_ ? pag_->GetEdtPagName() : nullptr; }
int PagP2::GetCaretLnCol(int* col, int* line) { return pag_ ? pag_->GetCaretLnCol(col, line) : 0; }
void PagP2::ToggleSplit() {
  if (pag_) pag_->ToggleSplit();
}
void PagP2::OpenEditor(Base** page, Base** elm, Base** overlay) {
  if (pag_) pag_->OpenEditor(page, elm, overlay);
}
int PagP2::WriteValRec(ValRecArgs* args) { return pag_ ? pag_->WriteValRec(args) : 0; }
int PagP2::ReadValRec(ValRecArgs* args) { return pag_ ? pag_->ReadValRec(args) : 0; }
int PagP2::ExecDefault(int flag) { return pag_ ? pag_->ExecDefault(flag) : 0; }
int PagP2::ExecOnExit() { return pag_ ? pag_->ExecOnExit() : 0; }

// ============================================================================
// Layout, painting and mouse
// ============================================================================

// A holder without "dim" (the page schema gives "page" none) takes the rest of its row and
// the height of that row, which the page window's root gives the rest of the window.
void PagP2::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                        DevCon*) {
  // An explicit "dim" wins over the default of filling the rest of the row.
  if (FindAtt(u"dim")) {
    PlaceByDim(this, col, row, right, avail, scroll, wrap);
    return;
  }
  PlaceCell(col, row, right, avail, scroll, wrap, -1, -99, -99, 1);
}

// Gives the page the holder's whole box, with its origin, cell and scroll offsets at zero. Sizes
// are held at zero or above: a holder with W -5 gives a page 0 wide. The page's own Layout runs
// last, when the box it has to fill is set.
void PagP2::Layout(DevCon* dc) {
  if (!pag_) return;
  pag_->X = 0;
  pag_->Y = 0;
  pag_->W = std::max(W, 0);
  pag_->H = std::max(H, 0);
  pag_->Col = pag_->Row = 0;
  pag_->ScrollX = pag_->ScrollY = 0;
  pag_->Layout(dc);
}

void PagP2::Paint(int inverse, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  // The caller's second argument is dropped and the page's own caret state goes in its place, so
  // the page paints by its own state and not by that of the surrounding group.
  if (pag_) pag_->Paint(inverse, pag_->GetCaretState(), dc, cl, ct, cr, cb);
}

// Inside the page the answer is never null: a point that hits no element gives the page itself.
// Null means the point lies outside the page or there is none.
Base* PagP2::GetElmAt(int x, int y) {
  if (!pag_ || !HasPoint(pag_, x, y)) return nullptr;
  Base* e = pag_->GetElmAt(x, y);
  return e ? e : pag_;
}

namespace {

// Presses reach the page only where they fall inside it.
int PressIn(PagZ* pag, VnEvntM* m, int (Base::*fn)(VnEvntM*)) {
  // One hit test serves three kinds of press. The handler comes as a pointer to a Base member, and
  // calling a virtual one through it still runs the page's own override. A press outside the page
  // returns 0 and does not reach it.
  if (!pag || !m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  if (!Base::HasPoint(pag, x, y)) return 0;
  return (pag->*fn)(m);
}

}  // namespace

int PagP2::HandleMouseLDown(VnEvntM* m) { return PressIn(pag_, m, &Base::HandleMouseLDown); }
int PagP2::HandleMouseDblClk(VnEvntM* m) { return PressIn(pag_, m, &Base::HandleMouseDblClk); }
int PagP2::HandleMouseRDown(VnEvntM* m) { return PressIn(pag_, m, &Base::HandleMouseRDown); }

// Unlike presses, moves are passed on without a hit test, so the page also sees those outside its
// rectangle.
int PagP2::HandleMouseMove(VnEvntM* m) { return pag_ ? pag_->HandleMouseMove(m) : 0; }

int PagP2::HandleMouseWheel(VnEvntM* m) {
  if (!pag_ || !m) return 0;
  pag_->HandleMouseWheel(m);
  // The page and its content get the wheel first. The event's state, not the handler's return
  // value, decides whether the page itself is then scrolled; the result reports the state after
  // both attempts.
  if (!Done(m)) Grupo::WheelScroll(pag_, m);
  return Done(m);
}

// ============================================================================
// Focus parts
// ============================================================================

int PagP2::IsFocusChild(Base*, int a, int b) {
  BaseP* p = ParentP();
  // The parent has the holder as its child, not the page, so the question is asked about the
  // holder. Without a parent the answer is 0.
  return p ? p->IsFocusChild(this, a, b) : 0;
}

void PagP2::SetFocusChild(Base* child, int on, Base*) {
  // A child of any kind is replaced by the holder, but null stays null, so the parent can still
  // tell "no child" from "this one".
  if (BaseP* p = ParentP()) p->SetFocusChild(child ? this : nullptr, on, this);
}

void PagP2::KillFocusChild(Base*, int all, Base*) {
  // The holder is passed whatever the child argument was, which is why OpenPag can call this with
  // null.
  if (BaseP* p = ParentP()) p->KillFocusChild(this, all, this);
}

void PagP2::NotifyAll(Base* sender, int a, int b) {
  // The sender goes up unchanged. At a root the direction turns: the notice comes back down
  // through RecvNotify to the held page.
  if (BaseP* p = ParentP()) p->NotifyAll(sender, a, b);
  else RecvNotify(sender);
}

void PagP2::ClrBarHilite() {
  if (BaseP* p = ParentP()) p->ClrBarHilite();
}

// The element interface's four-argument form passes the request up and loads nothing here. The
// long form further down is the one that loads into the held page.
int PagP2::OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) {
  BaseP* p = ParentP();
  return p ? p->OpenPag(pag, param, doc, show) : 0;
}

void PagP2::SyncBookPart(int showIdx) {
  if (BaseP* p = ParentP()) p->SyncBookPart(showIdx);
}

void PagP2::GetDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) {
  ParentDefFnt(face, size, bold, italic, underline);
}

int PagP2::IsPwdInput() {
  BaseP* p = ParentP();
  return p ? p->IsPwdInput() : 0;
}

// ============================================================================
// Page holder
// ============================================================================

PagZ* PagP2::ActivePag() {
  // A null answer, or an active element that is not a PagZ, falls back to the held page, so the
  // result is null only when there is no held page.
  auto* act = pag_ ? dynamic_cast<PagZ*>(pag_->GetActivePag(1)) : nullptr;
  return act ? act : pag_;
}

PagZ* PagP2::PropPag() {
  PagZ* act = ActivePag();
  // Being active is not enough: an embedded page with caret state 0 leaves the property calls to
  // the held page.
  return act && act != pag_ && act->GetCaretState() ? act : pag_;
}

const zchar* PagP2::GetPagXml(int, int level) { return pag_ ? pag_->GetXmlTxt(level) : nullptr; }

const zchar* PagP2::GetPagName(int what, int level) {
  return pag_ ? GetActivePagName(pag_, what, level) : u"";
}

int PagP2::ReloadPag(int, int level, int) {
  if (!pag_) return 1;
  // Read before the load, which may change it, and put back afterwards.
  const int focus = pag_->GetFocus();
  // Held as a copy so that a.name stays valid through the load, whatever happens to the name the
  // page stores.
  const std::u16string name = GetActivePagName(pag_, 0, level);
  PagLoadArgs a;
  a.name = name.c_str();
  a.params = u"";
  a.wzrdKind = u"";
  a.pathKind = level;
  a.level = level;
  a.repaint = 0;
  // The load's result is not passed on; the method returns 1 in every case.
  pag_->LoadPag(a);
  pag_->SetFocus(focus, 0, 0);
  return 1;
}

int PagP2::SavePagAs(const zchar* name, int level, int noOverwrite, int* exists) {
  return pag_ ? pag_->SavePagAs(name, level, noOverwrite, exists) : 0;
}

int PagP2::SavePag(int level, int noOverwrite, int* exists) {
  return pag_ ? pag_->SavePag(level, noOverwrite, exists) : 0;
}

int PagP2::NewPag() { return pag_ ? pag_->NewPag() : 0; }

int PagP2::OpenHome(int, int, int) {
  if (pag_) pag_->OpenHome();
  // The bars are rebuilt even without a page, and the result is the window's, 0 when there is no
  // window.
  return Wnd ? Wnd->RebuildBars() : 0;
}

int PagP2::OpenPag(const zchar* name, const zchar* second, int, int useSecond, int repaint,
                   Base** out, int level, const zchar* host, const zchar* port,
                   const zchar* user, const zchar* password, const zchar* role,
                   const zchar* language, int keepPrm) {
  if (!pag_) return 0;
  SetCaret(0, 0, 0, 0);
  PagLoadArgs a;
  // useSecond chooses the name and pathKind together: 1 loads second with pathKind 1, 0 loads name
  // with pathKind 0. Keep the two choices in step.
  a.name = useSecond ? second : name;
  a.params = u"";
  a.wzrdKind = u"";
  a.pathKind = useSecond ? 1 : 0;
  a.repaint = repaint;
  a.level = level;
  a.host = host;
  a.port = port;
  a.user = user;
  a.password = password;
  a.role = role;
  a.language = language;
  a.keepPrm = keepPrm;
  // The result is returned unchanged; the focus work below runs whatever it is.
  const int r = pag_->LoadPag(a);

  // An active sub-page with nothing to edit leaves the input to the held page.
  Base* act = pag_->GetActivePag(1);
  auto* sub = dynamic_cast<PagZ*>(act);
  Base* shown = act ? act : pag_;
  // The input moves only if the active page is an embedded one, has caret state 0, and its EdtGrp
  // is null or empty. One child in EdtGrp is enough to leave the input where it is.
  if (sub && sub != pag_ && !sub->GetCaretState() &&
      !(sub->EdtGrp && sub->EdtGrp->GetChildCnt() > 0)) {
    // The old focus is dropped before the parent chain is pointed at this holder again; only then
    // does the page take its own focus. shown follows, so out names the page that really has the
    // input.
    KillFocusChild(nullptr, 0, pag_);
    SetFocusChild(pag_, 1, pag_);
    pag_->SetFocus(1, 0, 0);
    pag_->SetCaretState(0);
    shown = pag_;
  }
  if (out) *out = shown;
  return r;
}

void PagP2::SetDsgnMode(int on, int level, int keepTxt) {
  if (pag_) pag_->SetDsgnMode(on, level, keepTxt);
}

void PagP2::InsNewElm(const zchar* name, int, int) {
  if (!pag_) return;
  PagZ* act = ActivePag();
  if (act != pag_ && act->GetCaretState()) act->InsNewElm(name);
  pag_->InsNewElm(name);
}

GrpR* PagP2::GetRepGrp(int level) { return pag_ ? PagZ::GetRepGrpActive(pag_, level) : nullptr; }

int PagP2::EdtCmd(int (VirtGrp::*cmd)()) {
  // Calls through a pointer to a VirtGrp slot, so the page's override runs. Its result is dropped:
  // 1 comes back even when the command did nothing.
  if (PagZ* p = ActivePag()) (p->*cmd)();
  return 1;
}

int PagP2::UndoEdt(int, int, int) { return EdtCmd(&VirtGrp::UndoEdt); }
int PagP2::RedoEdt(int, int, int) { return EdtCmd(&VirtGrp::RedoEdt); }
int PagP2::CopyEdt(int, int, int) { return EdtCmd(&VirtGrp::CopyEdt); }
int PagP2::PasteEdt(int, int, int) { return EdtCmd(&VirtGrp::PasteEdt); }
int PagP2::CutEdt(int, int, int) { return EdtCmd(&VirtGrp::CutEdt); }
int PagP2::DelEdt(int, int, int) { return EdtCmd(&VirtGrp::DelEdt); }

int PagP2::FindEdt(int, int, int) {
  // Search goes to the held page, not to the active one as the other edit commands do.
  if (pag_) pag_->FindEdt();
  return 1;
}

int PagP2::SetSelFnt(int, int, int) {
  if (PagZ* p = ActivePag()) p->ToggleFntJ();
  return 1;
}

int* PagP2::GetScrObj(int* count, int level, int) {
  // Zeroed first, so a null result without a page comes with a count of 0.
  if (count) *count = 0;
  return pag_ ? PagZ::GetBreaksActive(pag_, count, level) : nullptr;
}

int PagP2::SetPagCaretPos(int pos) {
  if (!pag_ || !pag_->GetCaretState()) return 0;
  return pag_->SetCaretPos(pos);
}

int PagP2::SetPagData(const zchar* name, const zchar* text, const zchar* path, const int* bps,
                      int count, int activate, int design, int flag) {
  if (!pag_) return 1;
  auto* sub = dynamic_cast<PagZ*>(pag_->GetActivePag(1));
  // Only one page leaves design mode here: the active embedded page if there is one, otherwise the
  // held page, which also loses its overlay.
  if (sub && sub != pag_) {
    sub->SetDsgnMode(0, 0, 0);
  } else {
    // The overlay is deleted and its pointer cleared before the mode change, so nothing called
    // from there can follow a dead pointer. Deleting null does nothing.
    delete pag_->OvlPag;
    pag_->OvlPag = nullptr;
    // The new text replaces the page at once: leaving design mode need not rebuild it.
    if (pag_->GetCaretState()) pag_->SetDsgnMode(0, 0, 1);
  }
  pag_->SetCaret(0, 0, 0, 0);
  // The page takes text before name, the reverse of this method's own order. Both have the same
  // type, so the compiler would not notice a swap.
  pag_->SetPagData(text, name, path, bps, count, activate, design, flag);
  // PagName is read after the page has taken its data, so the history gets the name the page now
  // has.
  pag_->Hst.Add(pag_->PagName.c_str(), u"", u"");
  return 1;
}

const zchar* PagP2::GetTit() {
  const Att* a = pag_ ? pag_->FindAtt(u"tit") : nullptr;
  return a ? a->GetStr(kSlotText) : nullptr;
}

void PagP2::SetTit(const zchar* text) {
  // The qualified call runs Elm's version directly and bypasses any override in the page's class.
  if (pag_) pag_->Elm::SetAtt(u"tit", text);
}

const zchar* PagP2::GetPagAtt(const zchar* name, int, int) {
  PagZ* p = ActivePag();
  const Att* a = p ? p->FindAtt(name) : nullptr;
  return a ? a->GetStr(kSlotText) : nullptr;
}

void PagP2::SetPagAtt(const zchar* name, const zchar* value, int) {
  PagZ* p = ActivePag();
  if (!p) return;
  p->Elm::SetAtt(name, value);
  if (name && TxtCmp(name, u"scale") == 0) {
    Base* first = p->GetChildAt(0);
    // The cast also accepts classes derived from Grupo, so the element kind is checked as well.
    // Both ruler scales are zeroed so that values from the old page scale are not kept.
    if (auto* g = dynamic_cast<Grupo*>(first); g && first->GetElmType() == kKindGroup) {
      g->RulerScale[0] = g->RulerScale[1] = 0;
    }
  }
  Invalidate(p);
}

// The script properties of elements and groups: of an embedded page that holds the design
// caret, else of the held page; the setters repaint the held page.
int PagP2::GetObjProp(const zchar* prop, const zchar* part, zchar* buf, int size, EXml* result,
                      int* flag) {
  // Emptied before anything else, so the caller finds an empty string when there is no page to
  // ask.
  if (buf && size > 0) buf[0] = 0;
  PagZ* p = PropPag();
  return p ? p->GetObjProp(prop, part, buf, size, result, flag) : 0;
}

int PagP2::SetObjProp(const zchar* prop, const zchar* part, const zchar* value, EXml* result) {
  PagZ* p = PropPag();
  if (!p) return 0;
  // The page's own result is dropped: 1 says that a page was asked, not that the property was
  // changed.
  p->SetObjProp(prop, part, value, result);
  Invalidate(pag_);
  return 1;
}

int PagP2::GetGrpProp(const zchar* prop, const zchar* part, zchar* buf, int size) {
  if (buf && size > 0) buf[0] = 0;
  PagZ* p = PropPag();
  if (!p) return 0;
  // Here too 1 only says that a page was asked; unlike GetObjProp, the page's answer is not passed
  // on.
  p->GetGrpProp(prop, part, nullptr, buf, size);
  return 1;
}

int PagP2::SetGrpProp(const zchar* prop, const zchar* part, const zchar* value) {
  PagZ* p = PropPag();
  if (!p) return 0;
  p->SetGrpProp(prop, part, nullptr, value);
  Invalidate(pag_);
  return 1;
}

int PagP2::LoadXmlVals(EXml* record) { return pag_ ? pag_->LoadXmlVals(record) : 0; }

int PagP2::GetVar(int, EXml* result, EXml* path) { return pag_ ? pag_->GetVar(result, path) : 0; }

int PagP2::RunDebug(int mode, ScrDebug* dbg, int level) {
  return pag_ ? pag_->RunDebug(mode, dbg, level) : 0;
}

// Loads into the held page even when an embedded one is active. The load's result is dropped, and
// the login fields stay as PagLoadArgs sets them up.
void PagP2::LoadPagByName(const zchar* name) {
  if (!pag_) return;
  PagLoadArgs a;
  a.name = name;
  a.params = u"";
  a.pathKind = 2;
  a.startFlag = 1;
  a.repaint = 1;
  pag_->LoadPag(a);
}
