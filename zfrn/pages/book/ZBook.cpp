// The book element: building its parts, layout and painting of the split, focus and keys
// between the index and the page part, and the element operations it passes to its parts.
//
// Sections:
//   Construction and building
//   Layout and painting
//   Focus and the active part
//   Keys and mouse
//   Element operations passed to the parts
#include "zfrn/pages/book/ZBook.h"

#include <algorithm>

#include "shared/ztext.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/tree/TreeV2.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/pages/holder/PagP2.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

// Holds an index tree, a splitter and a page part side by side and decides which of them is shown
// and which takes the input. PagActive names the active side; together with Single and the page's
// content it gives ShowCase, which both Layout and Paint follow. Code that changes what is shown
// therefore lays out first and invalidates afterwards. Keys are offered to the parts before the
// book acts on Escape and Tab itself, while other operations go to the active part, to both, or up
// to the parent.
constexpr int kSplitW = 3;      // the splitter between the parts
constexpr int kMinPagW = 100;   // the page part a drag always leaves
constexpr int kKeyTab = 9;      // the character, and the virtual key of Ctrl+Tab
constexpr int kKeyEsc = 27;
constexpr int kVkLeftKey = 37;  // Left: the focus comes from the right

bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }
bool Done(VnEvnt* e) { return e && e->State == kEvntDone; }

void RebuildBars(Vnt2* wnd) {
  if (wnd) wnd->RebuildBars();
}

}  // namespace

// ============================================================================
// Construction and building
// ============================================================================

ZBook::ZBook(EvntLst* lst, Vnt2* wnd, Base* parent) : BasePag(lst, wnd, parent) {
  SetStr(kSlotName, u"vSplit");
}

// The children cannot be left to the base destructors: by then virtual calls would no longer reach
// ZBook's versions.
ZBook::~ZBook() {
  // The parts go while the book still answers their focus calls.
  while (GetChildCnt() > 0) DelElm(GetChildCnt() - 1);
  Idx = nullptr;
  Split = nullptr;
  Part = nullptr;
}

ZBook* NvoZBook(EvntLst* lst, Vnt2* wnd, Base* parent) { return new ZBook(lst, wnd, parent); }

// Replaces the whole content; a null source leaves an empty book. Parts are created in source
// order, so a child's position need not match its role, while Idx, Split and Part find it by role.
void ZBook::LoadXml(Elm* src, int valFlag) {
  while (GetChildCnt() > 0) DelElm(GetChildCnt() - 1);
  // These point at children that were just removed and must not outlive them.
  Idx = nullptr;
  Split = nullptr;
  Part = nullptr;
  Elm::Clear();
  if (!src) return;
  Obj::Copy(src);
  CopyAtts(src);
  // Runs after the attributes are copied, so that fonts cached under the old ones are not used
  // again.
  ClrFntCache();
  for (size_t i = 0; i < src->GetChildCnt(); ++i) {
    Elm* c = src->GetChild(i);
    const zchar* tag = c && c->StrCnt() > 0 ? c->GetName() : nullptr;
    Base* made = nullptr;
    if (Is(tag, u"tree")) {
      made = Idx = NvoTreeV2(Evnts, Wnd, this);
    } else if (Is(tag, u"vLine") || Is(tag, u"vLineSplit")) {
      made = Split = new Separad(Evnts, Wnd, this, kSplitW);
    } else if (Is(tag, u"Page") || Is(tag, u"page")) {
      made = Part = NvoPagP2(1, Evnts, Wnd, this);
    }
    // Children with other tags, or without a name, are not carried over.
    if (!made) continue;
    // Inserted before it loads, so the part already has its place in the book while it reads its
    // source.
    InsChild(GetChildCnt(), made);
    made->SetStr(kSlotWsStart, c->GetStr(kSlotWsStart));
    if (made == Split) {
      // The splitter has no loading of its own: it keeps the source's attributes (its
      // colour) under its own name.
      Split->Obj::Copy(c);
      Split->CopyAtts(c);
      Split->SetStr(kSlotName, u"vLine");
    } else {
      made->LoadXml(c, valFlag);
    }
  }
}

// Opens the page named by "rpage"; without that attribute nothing happens. A source without a page
// element still gets a page part here. ActivateIdx comes last, so the index ends up active
// whatever the focus call did.
void ZBook::ExecStart() {
  const zchar* rpage = OwnAtt(u"rpage");
  if (!rpage || !*rpage) return;
  if (!Part) Part = static_cast<PagP2*>(InsChild(GetChildCnt(), NvoPagP2(1, Evnts, Wnd, this)));
  if (PagName != rpage) PagName = rpage;
  ReloadPag(0, 1, 0);
  SetFocus(1, 0, 0);
  ActivateIdx();
}

PagZ* ZBook::PartPag() const { return Part ? Part->GetPag() : nullptr; }

int ZBook::PartHasContent() const {
  PagZ* p = PartPag();
  return p && !p->IsEmptyPag() ? 1 : 0;
}

// Counts by position, not role: children after the third are left out of the loops that use it.
Base* ZBook::Part3(size_t i) const { return i < 3 ? GetChildAt(i) : nullptr; }

// Changes only state and focus. A caller that needs the new arrangement on screen lays out and
// invalidates itself.
void ZBook::ActivateIdx() {
  PagActive = 0;
  // The tree walks only while it holds the input; a page part that kept the focus would
  // otherwise leave the active index deaf to keys.
  if (Idx && !Idx->GetFocus()) Idx->SetFocus(1, 0, 0);
}

// ============================================================================
// Layout and painting
// ============================================================================

int ZBook::ShowCase() const {
  // 0 shows the page alone, 1 the index alone, 2 both. Single with an active, filled page gives 0;
  // Single with the index active gives 1; without Single a filled page gives 2. A page part
  // without content gives 1 in every mode.
  const bool content = PartHasContent();
  if (Single && PagActive && content) return 0;
  if ((Single && !PagActive) || !content) return 1;
  return 2;
}

void ZBook::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                        DevCon*) {
  PlaceByDim(this, col, row, right, avail, scroll, wrap);
}

void ZBook::Layout(DevCon* dc) {
  int idxW = 0, sepW = 0, pagW = 0;
  switch (ShowCase()) {
    case 0:
      pagW = W;
      break;
    case 1:
      idxW = W;
      break;
    default:
      // With W 800 and SplitPos 200 the splitter starts at 200 and the page at 203, 597 px wide.
      idxW = SplitPos;
      sepW = kSplitW;
      pagW = W - SplitPos - kSplitW;
      break;
  }
  int x = 0;
  // Parts that are not shown are laid out too, with width 0. The clamp matters when the book has
  // become narrower than SplitPos: W 150 with SplitPos 200 gives -53, which becomes 0.
  auto place = [&](Base* e, int w) {
    if (!e) return;
    e->X = x;
    e->Y = 0;
    e->W = std::max(w, 0);
    e->H = std::max(H, 0);
    x += e->W;
    e->Layout(dc);
  };
  place(Idx, idxW);
  place(Split, sepW);
  place(Part, pagW);
}

void ZBook::Paint(int inverse, int design, DevCon* dc, int cl, int ct, int cr, int cb) {
  const int show = ShowCase();
  PagZ* pag = PartPag();
  // The page part gets its own page's caret state as its design flag, not the flag passed in.
  const int pagDsgn = pag ? pag->GetCaretState() : 0;
  if (show != 0) {
    if (Idx) Idx->Paint(inverse, design, dc, cl, ct, cr, cb);
  }
  if (show == 2 && Split) Split->Paint(inverse, design, dc, cl, ct, cr, cb);
  if (show != 1 && Part) Part->Paint(inverse, pagDsgn, dc, cl, ct, cr, cb);
}

void ZBook::ToggleSplit() {
  Single = !Single;
  Layout(nullptr);
  Invalidate(this);
}

// Keeps the pointer and index width at the start of the drag; DragSplit measures from these, not
// from its previous call, so time spent at a limit does not shift the splitter against the
// pointer.
void ZBook::BeginSplitDrag(int x) {
  DragX = x;
  DragW = SplitPos;
}

void ZBook::DragSplit(int x) {
  // A negative DragX means that no drag is running.
  if (DragX < 0) return;
  // Neither side may vanish past its edge: the index stops at 0, the page part at 100 px.
  const int to = std::min(DragW + (x - DragX), W - kMinPagW);
  // The lower limit is applied last and wins in a narrow book. From DragX 203 and DragW 200, a
  // pointer at 253 gives 250; with W 800 the largest value is 700, and with W 60 the result is 0.
  SplitPos = std::max(to, 0);
  Layout(nullptr);
  Invalidate(this);
}

void ZBook::EndSplitDrag() {
  DragX = -1;
  DragW = -1;
}

// ============================================================================
// Focus and the active part
// ============================================================================

int ZBook::SetCaretState(int code) {
  CaretState = 0;
  // The first child receives codes 1 and 2 as 3 and 4. The next two get the plain code until one
  // takes the caret, and 0 after that: if the first refuses and the second accepts code 1, the
  // third gets 0. A fourth child is asked only when none of them took it.
  const int first = code == 1 ? 3 : code == 2 ? 4 : code;
  int took = 0;
  if (Base* c = GetChildAt(0)) took = c->SetCaretState(first) ? 1 : 0;
  for (size_t i = 1; i < 3; ++i) {
    if (Base* c = GetChildAt(i)) took |= c->SetCaretState(took ? 0 : code) ? 1 : 0;
  }
  if (!took && (code == 1 || code == 2)) {
    if (Base* c = GetChildAt(3)) took = c->SetCaretState(code) ? 1 : 0;
  }
  return took;
}

void ZBook::ResumeFocus(int design) {
  for (size_t i = 0; i < 3; ++i) {
    if (Base* c = Part3(i)) c->ResumeFocus(design);
  }
}

void ZBook::SuspendFocus(int design) {
  for (size_t i = 0; i < 3; ++i) {
    if (Base* c = Part3(i)) c->SuspendFocus(design);
  }
}

int ZBook::GetFocus() {
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (c && c->GetFocus()) return 1;
  }
  return 0;
}

// Switching off reaches all children and returns 0. Switching on first resets PagActive when no
// child holds the focus, then tries the ways below in order.
int ZBook::SetFocus(int state, int key, int flag) {
  const int n = static_cast<int>(GetChildCnt());
  if (!state) {
    for (int i = 0; i < n; ++i) {
      if (Base* c = GetChildAt(static_cast<size_t>(i))) c->SetFocus(0, key, flag);
    }
    return 0;
  }
  if (!GetFocus()) PagActive = 0;
  // Coming in by Left, the children are tried from last to second. The first is never tried here,
  // and 0 is returned when the others refuse.
  if (key == kVkLeftKey && flag < 2) {
    for (int i = n - 1; i >= 1; --i) {
      Base* c = GetChildAt(static_cast<size_t>(i));
      if (c && c->SetFocus(state, key, flag)) return 1;
    }
    return 0;
  }
  // A child that already holds the focus decides alone; its answer is returned even when it is 0.
  for (int i = 0; i < n; ++i) {
    Base* c = GetChildAt(static_cast<size_t>(i));
    if (c && c->GetFocus()) return c->SetFocus(state, key, flag);
  }
  for (int i = 0; i < n; ++i) {
    Base* c = GetChildAt(static_cast<size_t>(i));
    if (c && c->SetFocus(state, key, flag)) return 1;
  }
  return 0;
}

int ZBook::CanFocus(int flag) {
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (c && c->CanFocus(flag)) return 1;
  }
  return 0;
}

Base* ZBook::GetFocusElm(int deep) {
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (Base* f = c ? c->GetFocusElm(deep) : nullptr) return f;
  }
  return nullptr;
}

int ZBook::IsFocusChild(Base* child, int a, int b) {
  BaseP* p = ParentP();
  // The answer needs the whole chain: the parent must see the book as its focus child, and the
  // child must be the active part.
  if (!p || !p->IsFocusChild(this, a, b) || !child) return 0;
  Base* active = PagActive ? static_cast<Base*>(Part) : Idx;
  return child == active ? 1 : 0;
}

void ZBook::SetFocusChild(Base* child, int on, Base* via) {
  // The parent knows only the book, so the book stands in for its child; a null child is passed on
  // as null.
  if (BaseP* p = ParentP()) p->SetFocusChild(child ? this : nullptr, on, via);
  const bool isPart = child && child == Part;
  // A part that gives up the focus hands the active role to the other side: Part on gives 1, Part
  // off 0, the index on 0, the index off 1.
  PagActive = on ? isPart : !isPart;
}

void ZBook::KillFocusChild(Base* child, int, Base*) {
  if (child) child->SetFocus(0, 0, 0);
  Invalidate(this);
}

void ZBook::SyncBookPart(int showIdx) {
  if (showIdx == 1) {
    ActivateIdx();
    Invalidate(this);
    RebuildBars(Wnd);
    return;
  }
  // The focus is dropped from the root before it is read below, since that call may change what
  // the parts report.
  if (Wnd) {
    if (auto* root = dynamic_cast<BaseP*>(Wnd->GetRootGrp())) root->KillFocusChild(nullptr, 1, this);
  }
  const bool idxFocus = Idx && Idx->GetFocus();
  const bool pagFocus = Part && Part->GetFocus();
  // 0 means index only or neither, 1 page only, 2 both. An unchanged state returns early, without
  // rebuilding the bars.
  const int now = idxFocus && pagFocus ? 2 : pagFocus ? 1 : 0;
  if (now == FocusSt) return;
  // Both focused counts as the index and is stored as 0, so 2 is never stored here. PagActive
  // changes only when the side chosen does not hold the focus already.
  if (idxFocus || !PartHasContent()) {
    FocusSt = 0;
    if (!idxFocus) PagActive = 0;
  } else {
    FocusSt = 1;
    if (!pagFocus && PartHasContent()) PagActive = 1;
  }
  RebuildBars(Wnd);
}

int ZBook::QueueOnExit() {
  PagZ* pag = PartPag();
  const zchar* call = pag ? pag->OnExitScr() : nullptr;
  if (!call) return 0;
  // The text is copied first, so the queue call does not depend on the page keeping its own string
  // unchanged.
  const std::u16string text = call;
  Grupo::QueueScr(pag, pag->ScrObj, text.c_str(), static_cast<int>(pag->Breaks.size()),
                  pag->Breaks.data());
  return 1;
}

// Returns 1 only when a script was queued; an inactive or empty page part is not asked.
int ZBook::ExecOnExit() {
  if (!PagActive || !PartHasContent()) return 0;
  return QueueOnExit();
}

// ============================================================================
// Keys and mouse
// ============================================================================

int ZBook::HandleKey(VnEvntK* key, int design, Base** out) {
  if (!key) return 0;
  PagZ* pag = PartPag();
  const bool pagDsgn = pag && pag->InDsgnMode();
  const bool dsgn = design || pagDsgn;
  // The parts in three stages; the stage lives in the event, so that a kept event comes
  // back to the same part.
  if (key->State == 0) {
    key->State = 1;
    key->Progress = 0;
  }
  if (key->State == 1) {
    for (; key->Progress >= 0 && key->Progress < 3; ++key->Progress) {
      Base* to = nullptr;
      // In design mode the index and splitter are skipped, so that only an active page part is
      // offered the key.
      if (key->Progress == 0 && !dsgn && GetFocus()) to = Idx;
      if (key->Progress == 1 && !dsgn) to = Split;
      if (key->Progress == 2 && PagActive) to = Part;
      if (!to) continue;
      const int r = Grupo::OfferKey(to, key, key->Progress == 2 ? design : 0, out);
      // Leaves without advancing Progress, so an event that comes back resumes at this part. A
      // negative answer also stops the offer but is reported as 0.
      if (r != 0) return r > 0 ? 1 : 0;
    }
    key->State = 2;
  }
  if (key->State != 2) return Done(key);

  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  const bool esc = kind == kKeyChar && code == kKeyEsc;
  const bool tabChar = kind == kKeyChar && code == kKeyTab && !ctrl;
  const bool ctrlTab = kind == kKeyDown && code == kKeyTab && ctrl;

  // Outside design mode Escape returns to the index directly, without queueing the page's exit
  // script.
  if (esc && PagActive && !pagDsgn) {
    ActivateIdx();
    Layout(nullptr);
    Invalidate(this);
    RebuildBars(Wnd);
    MarkDone(key);
    return 1;
  }
  // The key is used up even when the page part is empty and the index stays active.
  if ((tabChar || ctrlTab) && !PagActive) {
    // An empty page part does not take the input.
    if (PartHasContent()) PagActive = 1;
    Layout(nullptr);
    Invalidate(this);
    RebuildBars(Wnd);
    MarkDone(key);
    return 1;
  }
  if ((esc && pagDsgn) || (tabChar && PagActive)) {
    // With an exit script queued, the page stays active and the layout is unchanged. Only without
    // one does the book switch to the index at once.
    if (!QueueOnExit()) {
      ActivateIdx();
      if (pag) pag->SetCaretState(0);
      Layout(nullptr);
      Invalidate(this);
      RebuildBars(Wnd);
    }
    MarkDone(key);
    return 1;
  }
  return Done(key);
}

int ZBook::PressAt(VnEvntM* m, int (Base::*fn)(VnEvntM*)) {
  if (!m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  // The parts see the press while PagActive still has its old value, and the first one to finish
  // the event ends the loop. The switch below happens whether or not a part finished it.
  for (size_t i = 0; i < 3 && !Done(m); ++i) {
    Base* c = Part3(i);
    if (c && HasPoint(c, x, y)) (c->*fn)(m);
  }
  // The part pressed in takes the keys, as Tab and Escape hand them over; an empty page
  // part does not take them.
  if (Part && HasPoint(Part, x, y) && !PagActive && PartHasContent()) {
    PagActive = 1;
    Invalidate(this);
  } else if (Idx && HasPoint(Idx, x, y) && PagActive) {
    ActivateIdx();
    Invalidate(this);
  }
  RebuildBars(Wnd);
  return Done(m);
}

// A pointer to a virtual member still dispatches by the object, so PressAt reaches the override of
// the part that was hit.
int ZBook::HandleMouseLDown(VnEvntM* m) { return PressAt(m, &Base::HandleMouseLDown); }
int ZBook::HandleMouseDblClk(VnEvntM* m) { return PressAt(m, &Base::HandleMouseDblClk); }
int ZBook::HandleMouseRDown(VnEvntM* m) { return PressAt(m, &Base::HandleMouseRDown); }

int ZBook::HandleMouseWheel(VnEvntM* m) {
  // The wheel follows the active part, not the pointer. The first child gets it when the index is
  // active or there is no page part.
  Base* to = PagActive && Part ? static_cast<Base*>(Part) : GetChildAt(0);
  return to ? to->HandleMouseWheel(m) : 0;
}

Base* ZBook::GetElmAt(int x, int y) {
  for (size_t i = 0; i < 3; ++i) {
    Base* c = Part3(i);
    if (!c || !HasPoint(c, x, y)) continue;
    Base* e = c->GetElmAt(x, y);
    // A part that reports no inner element answers for itself.
    return e ? e : c;
  }
  return nullptr;
}

// ============================================================================
// Element operations passed to the parts
// ============================================================================

void ZBook::RecvNotify(Base* sender) {
  if (Idx) Idx->RecvNotify(sender);
  if (Part) Part->RecvNotify(sender);
}

void ZBook::CloseDropDown(int accept) {
  if (Idx) Idx->CloseDropDown(accept);
  if (Part) Part->CloseDropDown(accept);
}

int ZBook::SetImgData(const zchar* name, int size, const void* bytes) {
  int r = Idx ? Idx->SetImgData(name, size, bytes) : 0;
  // Both parts are offered the data even if the index used it, since both may show the same
  // picture.
  if (Part) r |= Part->SetImgData(name, size, bytes);
  return r;
}

Base* ZBook::GetActivePag(int flag) {
  // Flag 1 asks for the page only while it is active; other values return it either way.
  if (flag == 1 && !PagActive) return nullptr;
  return PartPag();
}

int ZBook::OpenHome() {
  OpenHome(0, 0, 0);
  return 1;
}

int ZBook::ExecCmd(int code, int arg, const zchar* text) {
  int r = 0;
  // Only the active side runs the command; there is no second try on the other side when it
  // returns 0.
  if (!PagActive && Idx) r |= Idx->ExecCmd(code, arg, text);
  if (PagActive && Part) r |= Part->ExecCmd(code, arg, text);
  return r ? 1 : 0;
}

int ZBook::GetCaretLnCol(int* col, int* line) {
  if (!Part) {
    if (col) *col = 0;
    if (line) *line = 0;
    return 0;
  }
  return Part->GetCaretLnCol(col, line);
}

int ZBook::ExecFind() {
  // A cast of a null pointer gives null, so a missing index and one that is not a BaseE both
  // return 0.
  auto* idx = dynamic_cast<BaseE*>(Idx);
  return idx ? idx->ExecFind() : 0;
}

void ZBook::OpenEditor(Base** page, Base** elm, Base** overlay) {
  // With the index active the output pointers are left untouched. Otherwise page receives the
  // current page, and the new editor page replaces it only when that page has a caret state.
  if (!PagActive) return;
  PagZ* pag = PartPag();
  if (page) *page = pag;
  if (!pag || !pag->GetCaretState()) return;
  auto* ed = new PagZ(0, Evnts, Wnd, this);
  if (page) *page = ed;
  if (overlay) *overlay = ed;
  if (elm) *elm = nullptr;
  PagLoadArgs a;
  a.name = u"_zs_editor";
  a.params = u"";
  a.repaint = 0;
  ed->LoadPag(a);
}

int ZBook::WriteValRec(ValRecArgs* args) {
  // Without an active page the call returns 1 and leaves args untouched, as ReadValRec does.
  PagZ* pag = PagActive ? PartPag() : nullptr;
  return pag ? pag->WriteValRec(args) : 1;
}

int ZBook::ReadValRec(ValRecArgs* args) {
  PagZ* pag = PagActive ? PartPag() : nullptr;
  return pag ? pag->ReadValRec(args) : 1;
}

int ZBook::ExecDefault(int flag) { return Part ? Part->ExecDefault(flag) : 0; }

void ZBook::NotifyAll(Base* sender, int a, int b) {
  // With a parent the notice only goes up; the book informs its own parts itself only when it
  // stands at the top.
  if (BaseP* p = ParentP()) p->NotifyAll(sender, a, b);
  else RecvNotify(sender);
}

void ZBook::ClrBarHilite() {
  if (BaseP* p = ParentP()) p->ClrBarHilite();
}

int ZBook::OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) {
  PagZ* p = PartPag();
  if (!p) return 0;
  PagLoadArgs a;
  a.name = pag;
  a.params = param;
  // The document's text slot is read only when it has more than one string; otherwise the kind
  // stays null.
  a.wzrdKind = doc && doc->StrCnt() > 1 ? doc->GetStr(kSlotText) : nullptr;
  a.repaint = 1;
  a.async = 1;
  const int r = p->LoadPag(a);
  // A page still on its way counts as content: it is what the page part will show.
  PagActive = show && (p->Pending || PartHasContent()) ? 1 : 0;
  Layout(nullptr);
  Invalidate(this);
  return r;
}

void ZBook::GetDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) {
  ParentDefFnt(face, size, bold, italic, underline);
}

int ZBook::IsPwdInput() {
  BaseP* p = ParentP();
  return p ? p->IsPwdInput() : 0;
}

int ZBook::MeasureCols(int, int, int* before, int* after, int) {
  if (before) *before = 0;
  if (after) *after = 0;
  return 0;
}
