// The group container: construction, the children's broadcasts, the input routing that
// groups share with every container, the attribute services and the text-editing face.
//
// Sections:
//   Construction
//   Broadcasts (every child, first answer, parent)
//   Input and focus
//   Attributes, ids and records
//   Children by tag
//   Group services
//   Text-editing face
#include "zfrn/pages/group/Grupo.h"

#include <string>

#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

// ============================================================================
// Construction
// ============================================================================

Grupo::Grupo(EvntLst* lst, Vnt2* wnd, Base* parent, int cellW, int cellH)
    : GrupoEdit(lst, wnd, parent) {
  // This mark pairs with the MarkAs(this, false) that ends the destructor, so it stands while
  // children are deleted there.
  MarkAs(this, true);
  SetIdRole(IdRole::kGroup);
  if (!lst) OwnNewLst();
  SetStr(kSlotWsStart, u"\r");
  SetStr(kSlotWsEnd, u"\r");
  SetStr(kSlotName, u"grp");
  int d[4];
  // The four numbers are columns, a second count passed through untouched, cell width and cell
  // height. A cellW or cellH of -1 means not given: the size becomes 10 and column 0 or row 0 gets
  // an entry with -1. With cellW -1 and cellH 25, d[2] is 10, d[3] is 25, and Cols alone gets an
  // entry.
  ParseDim(OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  if (cellW == -1) {
    d[2] = 10;
    Cols.SetCol(0, -1, 0, 0);
  } else {
    d[2] = cellW;
  }
  if (cellH == -1) {
    d[3] = 10;
    Rows.SetRow(0, -1, 0, 0, 0);
  } else {
    d[3] = cellH;
  }
  // SetDim takes all four values, so the two counts go back as ParseDim gave them.
  SetDim(d[0], d[1], d[2], d[3]);
}

Grupo::~Grupo() {
  ReleaseColours();
  // The children go before the picture and the list they may still reach.
  DelChildren();
  Corners.clear();
  RowEnds.clear();
  delete[] ImgName;
  ImgName = nullptr;
  if (Img) {
    if (MnjWin* win = Frn().win) win->DelImg(Img);
    Img = nullptr;
  }
  // The mark is cleared last, after the children and the picture are gone.
  MarkAs(this, false);
}

// ============================================================================
// Broadcasts (every child, first answer, parent)
// ============================================================================

namespace {

// Children are visited by index, so that a child that removes itself cannot break the walk.
template <class F>
void EachChild(Base* g, F f) {
  // The count is read anew on each round, so the bound stays right when f adds or removes
  // children.
  for (size_t i = 0; i < g->GetChildCnt(); ++i) {
    if (Base* c = g->GetChildAt(i)) f(c);
  }
}

// Asks the children in order and stops at the first answer that is not zero or null; later
// children are not asked. The return type follows f, so one walk serves int, Base* and text
// answers, and {} gives 0 or null when no child answers.
template <class F>
auto FirstAnswer(Base* g, F f) -> decltype(f(static_cast<Base*>(nullptr))) {
  for (size_t i = 0; i < g->GetChildCnt(); ++i) {
    Base* c = g->GetChildAt(i);
    if (!c) continue;
    if (auto r = f(c)) return r;
  }
  return {};
}

// The whole attribute is parsed for one number; i must lie between 0 and 3.
int Dim(Base* e, int i) {
  int d[4];
  ParseDim(e->OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  return d[i];
}

// Every lookup by id asks each group on its way: compared in place.
bool SameId(const zchar* own, const zchar* id) {
  // An empty id matches nothing, so a lookup for "" does not stop at a group whose id is empty.
  if (!own || !id || !*own) return false;
  while (*own && *own == *id) ++own, ++id;
  // Both texts must end together: "ab" against "abc" leaves the loop with 'c' still unread and
  // fails.
  return !*own && !*id;
}

}  // namespace

void Grupo::ExecStart() { EachChild(this, [](Base* c) { c->ExecStart(); }); }
void Grupo::Reload() { EachChild(this, [](Base* c) { c->Reload(); }); }
void Grupo::CloseDropDown(int accept) { EachChild(this, [&](Base* c) { c->CloseDropDown(accept); }); }

void Grupo::WriteTxtIdx(TxtBuf* buf) {
  EachChild(this, [&](Base* c) {
    if (BaseE* e = Base::AsE(c)) e->WriteTxtIdx(buf);
  });
}

void Grupo::ToggleSplit() {
  EachChild(this, [](Base* c) {
    if (BaseE* e = Base::AsE(c)) e->ToggleSplit();
  });
}

void Grupo::AddFormVal(EXml* req, int a, int b) {
  EachChild(this, [&](Base* c) {
    if (BaseE* e = Base::AsE(c)) e->AddFormVal(req, a, b);
  });
}

// The sender is skipped where it is a direct child. It is also handed down, so a nested group can
// skip it among its own children.
void Grupo::RecvNotify(Base* sender) {
  EachChild(this, [&](Base* c) {
    if (c != sender) c->RecvNotify(sender);
  });
}

// Unlike the FirstAnswer calls, this reaches all children even after one has accepted. The answers
// are folded to 0 or 1: 0, 4, 0 gives 1.
int Grupo::ExecCmd(int code, int arg, const zchar* text) {
  int any = 0;
  EachChild(this, [&](Base* c) { any |= c->ExecCmd(code, arg, text) != 0; });
  return any;
}

// An answer counts when it is exactly 1; another non-zero value is turned into 0 and the walk goes
// on.
int Grupo::OpenHome() {
  return FirstAnswer(this, [](Base* c) { return c->OpenHome() == 1 ? 1 : 0; });
}

Base* Grupo::GetActivePag(int flag) {
  return FirstAnswer(this, [&](Base* c) { return c->GetActivePag(flag); });
}

const zchar* Grupo::GetEdtPagName() {
  return FirstAnswer(this, [](Base* c) -> const zchar* {
    BaseE* e = Base::AsE(c);
    return e ? e->GetEdtPagName() : nullptr;
  });
}

// The child that answers is the one expected to fill col and line. When none does, the result is 0
// and the group itself writes nothing to them.
int Grupo::GetCaretLnCol(int* col, int* line) {
  return FirstAnswer(this, [&](Base* c) {
    BaseE* e = Base::AsE(c);
    return e ? e->GetCaretLnCol(col, line) : 0;
  });
}

// Defines a slot without arguments that asks the BaseE children in order; a child of another kind
// counts as answering 0.
#define ZELV_FIRST_ANSWER(slot)                                 \
  int Grupo::slot() {                                           \
    return FirstAnswer(this, [](Base* c) {                      \
      BaseE* e = Base::AsE(c);                                        \
      return e ? e->slot() : 0;                                 \
    });                                                         \
  }
// An edit command ends at the first child that reports it done, so two children do not both undo
// or paste. GetBtnFocus is a query but follows the same rule, and GetUpCtlState asks the edit root
// for it.
ZELV_FIRST_ANSWER(ExecUndo)
ZELV_FIRST_ANSWER(ExecRedo)
ZELV_FIRST_ANSWER(ExecCopy)
ZELV_FIRST_ANSWER(ExecPaste)
ZELV_FIRST_ANSWER(ExecCut)
ZELV_FIRST_ANSWER(ExecDel)
ZELV_FIRST_ANSWER(ExecFind)
ZELV_FIRST_ANSWER(GetBtnFocus)
#undef ZELV_FIRST_ANSWER

int Grupo::WriteValRec(ValRecArgs* args) {
  return FirstAnswer(this, [&](Base* c) {
    BaseE* e = Base::AsE(c);
    return e ? e->WriteValRec(args) : 0;
  });
}

int Grupo::ReadValRec(ValRecArgs* args) {
  return FirstAnswer(this, [&](Base* c) {
    BaseE* e = Base::AsE(c);
    return e ? e->ReadValRec(args) : 0;
  });
}

// The group sorts nothing itself: id, command and parameters go down unchanged until a child
// returns non-zero.
int Grupo::SortRows(const zchar* id, const zchar* cmd, const zchar* arg, EXml* params) {
  return FirstAnswer(this, [&](Base* c) {
    BaseE* e = Base::AsE(c);
    return e ? e->SortRows(id, cmd, arg, params) : 0;
  });
}

void Grupo::OpenEditor(Base** page, Base** elm, Base** overlay) {
  // Decided once, before the walk. With a page or overlay already set, the first child alone is
  // asked; otherwise all children are, even if an early one fills page on the way. A preset elm
  // does not count.
  const bool one = (page && *page) || (overlay && *overlay);
  if (one) {
    if (BaseE* e = Base::AsE(GetChildAt(0))) e->OpenEditor(page, elm, overlay);
    return;
  }
  EachChild(this, [&](Base* c) {
    if (BaseE* e = Base::AsE(c)) e->OpenEditor(page, elm, overlay);
  });
}

// Children of other kinds are passed over without being asked. The first container that returns
// non-zero ends the walk, so the exits of those after it do not run.
int Grupo::ExecOnExit() {
  return FirstAnswer(this, [](Base* c) {
    const int k = c->GetElmType();
    if (k != kKindGroup && k != kKindBook && k != kKindPagHolder) return 0;
    BaseP* p = Base::AsP(c);
    return p && p->ExecOnExit() ? 1 : 0;
  });
}

// The focus parts go up with this group in place of the element, so that the window's
// content root always sees its own direct child.
void Grupo::SetFocusChild(Base* child, int on, Base*) {
  // A null child stays null, so clearing the focus does not turn into focusing this group. For a
  // field in group B inside group A, B reports itself to A, and A reports itself to its own
  // parent.
  if (BaseP* p = ParentP()) p->SetFocusChild(child ? this : nullptr, on, this);
}

void Grupo::KillFocusChild(Base* child, int all, Base*) {
  if (BaseP* p = ParentP()) p->KillFocusChild(child ? this : nullptr, all, this);
}

// The child passed in is ignored: the parent is asked about this group. Without a parent the
// answer is 0.
int Grupo::IsFocusChild(Base*, int a, int b) {
  BaseP* p = ParentP();
  return p ? p->IsFocusChild(this, a, b) : 0;
}

// The notice climbs to the topmost container, and a group without a parent turns it round through
// RecvNotify, which goes down to all but the sender.
void Grupo::NotifyAll(Base* sender, int a, int b) {
  if (BaseP* p = ParentP()) p->NotifyAll(sender, a, b);
  else RecvNotify(sender);
}

void Grupo::ClrBarHilite() {
  if (BaseP* p = ParentP()) p->ClrBarHilite();
}

int Grupo::OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) {
  BaseP* p = ParentP();
  return p ? p->OpenPag(pag, param, doc, show) : 0;
}

void Grupo::SyncBookPart(int showIdx) {
  if (BaseP* p = ParentP()) p->SyncBookPart(showIdx);
}

int Grupo::IsPwdInput() {
  BaseP* p = ParentP();
  return p ? p->IsPwdInput() : 0;
}

// ============================================================================
// Input and focus
// ============================================================================

Base* Grupo::GetElmAt(int x, int y) {
  // Scroll bars win over the children beneath them. Children are tried from last to first, so the
  // later one wins where two overlap. Null means that no bar or child is under the point, not that
  // the point is outside the group.
  if (Base* bar = GetScrollBarAt(x, y)) return bar;
  for (size_t i = GetChildCnt(); i-- > 0;) {
    Base* c = GetChildAt(i);
    if (!c || !HasPoint(c, x, y)) continue;
    Base* deeper = c->GetElmAt(x, y);
    return deeper ? deeper : c;
  }
  return nullptr;
}

namespace {

bool Done(VnEvnt* e) { return e && e->State == kEvntDone; }

// A press goes to the scroll bar under the point alone, else to the children under it.
int PressAt(Grupo* g, VnEvntM* m, int (Base::*slot)(VnEvntM*)) {
  // The event's State ends the walk, not the return value: overlapping children get the press in
  // order until one marks it done. The result is that of the last child called.
  if (!m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  if (Base* bar = g->GetScrollBarAt(x, y)) return (bar->*slot)(m);
  int r = 0;
  for (size_t i = 0; i < g->GetChildCnt() && !Done(m); ++i) {
    Base* c = g->GetChildAt(i);
    if (c && Base::HasPoint(c, x, y)) r = (c->*slot)(m);
  }
  return r;
}

// Releases and moves reach every child until one takes them: a child that captured the
// button is not necessarily under the pointer.
int ToEvery(Grupo* g, VnEvntM* m, int (Base::*slot)(VnEvntM*)) {
  int r = 0;
  for (size_t i = 0; i < g->GetChildCnt() && !Done(m); ++i) {
    if (Base* c = g->GetChildAt(i)) r = (c->*slot)(m);
  }
  return r;
}

}  // namespace

int Grupo::HandleMouseLDown(VnEvntM* m) { return PressAt(this, m, &Base::HandleMouseLDown); }
int Grupo::HandleMouseRDown(VnEvntM* m) { return PressAt(this, m, &Base::HandleMouseRDown); }
int Grupo::HandleMouseDblClk(VnEvntM* m) { return PressAt(this, m, &Base::HandleMouseDblClk); }
int Grupo::HandleMouseLUp(VnEvntM* m) { return ToEvery(this, m, &Base::HandleMouseLUp); }
int Grupo::HandleMouseMove(VnEvntM* m) { return ToEvery(this, m, &Base::HandleMouseMove); }

// The children have the first chance. If none marks the event done, the group scrolls three steps,
// with direction 1 for a positive amount and 0 otherwise. When no step moves anything, the event
// stays unmarked and 0 is returned, so an enclosing group can scroll instead.
int Grupo::HandleMouseWheel(VnEvntM* m) {
  if (!m) return 0;
  ToEvery(this, m, &Base::HandleMouseWheel);
  if (Done(m)) return 1;
  // For a wheel event the third value is read as the amount, where PressAt reads it as y.
  int kind, x, amount;
  m->GetMouse(&kind, &x, &amount);
  int moved = 0;
  for (int i = 0; i < 3; ++i) moved |= Scroll(1, amount > 0 ? 1 : 0, 0);
  if (!moved) return 0;
  LastWheel = amount;
  Invalidate(this);
  MarkDone(m);
  return 1;
}

// Run-mode keys are GrupoInput's; design-mode keys go to a group that holds the caret.
int Grupo::HandleKey(VnEvntK* key, int design, Base** out) {
  if (!key) return 0;
  if (design) return GetCaretState() ? HandleKeyDsgn(key, design, out) : 0;
  return HandleKeyRun(key, design, out);
}

// A child's non-zero focus value takes precedence; OwnFocus counts when no child has one.
int Grupo::GetFocus() {
  const int f = FirstAnswer(this, [](Base* c) { return c->GetFocus(); });
  return f ? f : OwnFocus;
}

// An edit root accepts at once when flag is set, even with no children; otherwise some child has
// to accept.
int Grupo::CanFocus(int flag) {
  if (EdtRootFlag && flag) return 1;
  return FirstAnswer(this, [&](Base* c) { return c->CanFocus(flag); });
}

// With deep set the innermost focused element comes back, otherwise the direct child on the way to
// it. For field F in panel P inside this group, deep gives F and 0 gives P. A child that holds the
// focus but names no inner element is returned itself.
Base* Grupo::GetFocusElm(int deep) {
  return FirstAnswer(this, [&](Base* c) -> Base* {
    if (Base* f = c->GetFocusElm(deep)) return deep ? f : c;
    return c->GetFocus() ? c : nullptr;
  });
}

// ============================================================================
// Attributes, ids and records
// ============================================================================

int Grupo::GetCols() { return measuring_ ? mDim_[0] : Dim(this, 0); }
// While measuring_ is set the numbers come from mDim_, so a change to the attribute is not seen.
// At other times each call parses "dim" afresh.
int Grupo::GetCellW() { return measuring_ ? mDim_[2] : Dim(this, 2); }
int Grupo::GetCellH() { return measuring_ ? mDim_[3] : Dim(this, 3); }

// The other three values are read first and written back, since SetDim replaces all four.
void Grupo::SetCols(int cols) {
  int d[4];
  ParseDim(OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  SetDim(cols, d[1], d[2], d[3]);
}

int Grupo::GetBrdr() {
  int a, b;
  ParseInt2(OwnAtt(u"brdr"), &a, &b);
  return a;
}

// Every lookup by id asks each group on its way; the name is known to be bare, so the
// attributes are compared as they stand, without the general search's trimming.
const zchar* Grupo::GetId() {
  for (size_t i = 0, n = GetAttCnt(); i < n; ++i) {
    const Att* a = Elm::GetAtt(i);
    const zchar* name = a->GetName();
    // The test on name[2] keeps names such as "idx" out, and the order of the tests keeps a
    // shorter name from being read past its end.
    if (name && name[0] == u'i' && name[1] == u'd' && !name[2]) return a->GetStr(kSlotText);
  }
  return nullptr;
}

int Grupo::IsEmpty() { return GetCols() == 0 || DeletedMark; }

// The last of several children is reported as -1: with four children, a caret in child 3 gives -1
// and in child 1 gives 1. A result of 0 means the first child or no caret at all.
int Grupo::GetCaretPos(int) {
  int index;
  if (!GetCaretChild(this, &index)) return 0;
  const size_t n = GetChildCnt();
  if (n > 1 && static_cast<size_t>(index) == n - 1) return -1;
  return index;
}

// The result is 1 on all paths, even when no child took the position. An empty group takes the
// caret itself. Code -3 goes to the child with the caret, -8 to the anchor child, other negative
// codes to the last child.
int Grupo::SetCaretPos(int pos) {
  const size_t n = GetChildCnt();
  if (n == 0) {
    SetCaretState(1);
    return 1;
  }
  int index;
  if (pos == -3) {
    if (BaseE* c = Base::AsE(GetCaretChild(this, &index))) c->SetCaretPos(-3);
  } else if (pos == -8) {
    // A negative Anchor must become 0 before the cast, which would otherwise turn it into a huge
    // index.
    if (BaseE* c = Base::AsE(GetChildAt(static_cast<size_t>(Anchor < 0 ? 0 : Anchor)))) c->SetCaretPos(-8);
  } else if (pos < 0) {
    if (BaseE* c = Base::AsE(GetChildAt(n - 1))) c->SetCaretPos(pos);
  } else {
    // The position is offered unchanged, not reduced by the children already passed, until one
    // returns non-zero.
    FirstAnswer(this, [&](Base* c) {
      BaseE* e = Base::AsE(c);
      return e ? e->SetCaretPos(pos) : 0;
    });
  }
  return 1;
}

// The first match in depth-first order answers, so a later duplicate id is not reached. A match
// returns 1 even with a null result. The group makes no use of col and row; they are for the
// elements below.
int Grupo::GetAttById(const zchar* id, const zchar* name, EXml* result, const zchar* col,
                      const zchar* row) {
  if (SameId(GetId(), id)) {
    // A read changes nothing on screen: no repaint.
    if (result) result->SetVal(OwnAtt(name));
    return 1;
  }
  return FirstAnswer(this, [&](Base* c) {
    BaseE* e = Base::AsE(c);
    return e ? e->GetAttById(id, name, result, col, row) : 0;
  });
}

int Grupo::SetAttById(const zchar* id, const zchar* name, const zchar* value, EXml* result,
                      const zchar* col, const zchar* row) {
  if (SameId(GetId(), id)) {
    // The qualified name calls Elm's version directly, past any override.
    Elm::SetAtt(name, value);
    Invalidate(this);
    return 1;
  }
  return FirstAnswer(this, [&](Base* c) {
    BaseE* e = Base::AsE(c);
    return e ? e->SetAttById(id, name, value, result, col, row) : 0;
  });
}

int Grupo::RecvLinkData(int upward, int a, int b, int c, int d, int e, const zchar* srcId,
                        EXml* item) {
  // Upward data climbs until it meets a group with PageFlag set, which then spreads it downward.
  // If the parents run out first, the result is 0.
  if (upward && !PageFlag) {
    BaseE* p = Base::AsE(Parent);
    return p ? p->RecvLinkData(upward, a, b, c, d, e, srcId, item) : 0;
  }
  int r = 0;
  EachChild(this, [&](Base* ch) {
    // The 0 for upward matters: with the flag still set, a child would send the data back up here
    // without end. The result is that of the last BaseE child.
    if (BaseE* be = Base::AsE(ch)) r = be->RecvLinkData(0, a, b, c, d, e, srcId, item);
  });
  return r;
}

// ============================================================================
// Children by tag
// ============================================================================

Base* Grupo::FindNextByTag(const zchar* tag, int restart) {
  // TagCursor keeps the index of the last match between calls, and is shared by all tags. For
  // children a, b, a, a search for "a" gives 0, then 2, then null with the cursor at 3; further
  // calls give null until restart is set.
  if (restart) TagCursor = -1;
  const int n = static_cast<int>(GetChildCnt());
  if (!tag) return nullptr;
  for (int i = TagCursor + 1; i < n; ++i) {
    Base* c = GetChildAt(static_cast<size_t>(i));
    if (c && c->GetName() && TxtCmp(c->GetName(), tag) == 0) {
      TagCursor = i;
      return c;
    }
  }
  TagCursor = n;
  return nullptr;
}

// ============================================================================
// Group services
// ============================================================================

void Grupo::ClrCopyMark() {
  // Nested "grp" groups are walked with a list, not by recursion.
  std::vector<Grupo*> todo{this};
  // The size is read on each round because the walk appends to the list. Growth may move the
  // vector's storage, but g is a copied pointer and stays valid. Groups under another tag are not
  // entered.
  for (size_t k = 0; k < todo.size() && todo.size() < 1000000; ++k) {
    Grupo* g = todo[k];
    g->CopyIdx = 0;
    EachChild(g, [&](Base* c) {
      Grupo* cg = Base::As<Grupo>(c);
      if (cg && c->GetName() && TxtCmp(c->GetName(), u"grp") == 0) todo.push_back(cg);
    });
  }
}

int Grupo::GetUpCtlState(Base* e) {
  BaseE* root = Base::AsE(GetEdtRoot(e));
  return root ? root->GetBtnFocus() : 0;
}

// ============================================================================
// Text-editing face
// ============================================================================

const zchar* GrupoTxtEdt::GetTxt() { return g_->GetTxt(); }
// This face keeps the edited content in g_ and forwards to it, so g_ must outlive the calls.
void GrupoTxtEdt::SetTxt(const zchar* text) { g_->SetTxt(text); }
int GrupoTxtEdt::GetCaretState() { return g_->GetCaretState(); }

// Takes the caret from the child that holds it; with no such child there is nothing to end and the
// result is 0.
int GrupoTxtEdt::EndEdt() {
  int index;
  Base* c = Base::GetCaretChild(g_, &index);
  return c ? c->SetCaretState(0) : 0;
}

int GrupoTxtEdt::IsOverwrite() { return g_->Wnd ? g_->Wnd->IsOverwrite() : 0; }

// With a caret this is the text length before it, not the whole length. For texts of 5 and 7 with
// the caret at 3 in the second, the result is 5 + 3 = 8; without a caret it is 12. Children that
// are not text add nothing.
int GrupoTxtEdt::GetTxtLen() {
  int sum = 0;
  for (size_t i = 0; i < g_->GetChildCnt(); ++i) {
    Base* c = g_->GetChildAt(i);
    if (!c) continue;
    BaseE* e = Base::AsE(c);
    const bool text = c->GetElmType() == kKindText && e;
    if (c->GetCaretState()) return sum + (text ? e->GetCaretPos(1) : 0);
    if (text) sum += e->GetLen();
  }
  return sum;
}

int GrupoTxtEdt::SetCaretPos(int code) { return g_->SetCaretPos(code); }
int GrupoTxtEdt::SetCaretState(int state) { return g_->SetCaretState(state); }
void GrupoTxtEdt::Clear() { g_->DelSel(1); }

// Goes straight to HandleTxtKey, past the choice between run and design mode in Grupo::HandleKey.
int GrupoTxtEdt::HandleKey(VnEvntK* key, int state, Base** out) {
  return g_->HandleTxtKey(key, state, out);
}

int GrupoTxtEdt::HandleMouseLDown(VnEvntM* m) { return g_->HandleMouseLDown(m); }
int GrupoTxtEdt::HandleMouseLUp(VnEvntM* m) { return g_->HandleMouseLUp(m); }
int GrupoTxtEdt::HandleMouseMove(VnEvntM* m) { return g_->HandleMouseMove(m); }
int GrupoTxtEdt::HandleMouseWheel(VnEvntM* m) { return g_->HandleMouseWheel(m); }
int GrupoTxtEdt::HandleMouseDblClk(VnEvntM* m) { return g_->HandleMouseDblClk(m); }
int GrupoTxtEdt::SetFocus(int state, int a, int b) { return g_->SetFocus(state, a, b); }
void GrupoTxtEdt::Layout() { g_->Layout(nullptr); }

// This is the anchor inside the child with the caret. The group's own Anchor is a different value,
// used by SetCaretPos as a child index.
int GrupoTxtEdt::GetSelAnchor() {
  int index;
  BaseE* c = Base::AsE(Base::GetCaretChild(g_, &index));
  return c ? c->Anchor : 0;
}

void GrupoTxtEdt::GetRect(int* x, int* y, int* width, int* height) {
  Base::GetWndBox(g_, x, y, width, height);
}

void GrupoTxtEdt::Place(int a, int b, int x, int y, int width, int height, int v1, int v2,
                        int v3, int v4, int v5, DevCon* dc) {
  g_->Col = a;
  g_->Row = b;
  g_->X = x;
  g_->Y = y;
  // A negative size is stored as 0: a width of -4 gives W = 0.
  g_->W = width < 0 ? 0 : width;
  g_->H = height < 0 ? 0 : height;
  const int v[5] = {v1, v2, v3, v4, v5};
  for (int i = 0; i < 5; ++i) g_->Cell[i] = v[i];
  // Layout comes last, when position, size and cell values are all in place.
  g_->Layout(dc);
}

// Rewrites the cell height alone; the other three values go back as they were read.
void GrupoTxtEdt::SetCellH(int height) {
  int d[4];
  ParseDim(g_->OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  g_->SetDim(d[0], d[1], d[2], height);
}

void GrupoTxtEdt::SetAtt(const zchar* name, const zchar* value) { g_->Elm::SetAtt(name, value); }

int GrupoTxtEdt::IsOnScrollBar(int x, int y) { return g_->GetScrollBarAt(x, y) != nullptr; }

void GrupoTxtEdt::PaintElm(int focused, int state, DevCon* dc, int cl, int ct, int cr, int cb) {
  g_->Paint(focused, state, dc, cl, ct, cr, cb);
}

// Draws nothing for a group; painting goes through PaintElm.
void GrupoTxtEdt::PaintArea(int, int, int, int, color*, color*, DevCon*, int, int, int, int) {}
