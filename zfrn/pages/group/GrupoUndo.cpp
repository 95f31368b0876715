// Edit events of groups: opening the event path of a child, recording removals and
// attribute changes, undo and redo along the recorded paths, re-inserting recorded
// elements, and the tidy step that removes emptied children and joins neighbours.
//
// Sections:
//   Recording
//   Undo and redo
//   Tidying
#include <algorithm>
#include <string>

#include "shared/ztext.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/Line.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/elements/tree/TreeV2.h"
#include "zfrn/pages/group/Grupo.h"

namespace {

// The parent link and the child list are set together, so a path can be followed in both
// directions.
void Link(EvntGrp* eg, Evento* ev) {
  ev->SetParent(eg);
  eg->AddElm(ev);
}

}  // namespace

// ============================================================================
// Recording
// ============================================================================

EvntGrp* GrupoEdit::NvoEvntGrp(EvntLst* lst, int* index, Base* child) {
  // Builds the path for one event: a group of events per level, from the page root down to this
  // group, each holding the index of the next. A text at index 2 of a group at index 1 gives root,
  // group 1, and then the caller's event with index 2. Nothing is recorded during undo or redo, or
  // replaying would feed the chains it is reading.
  if (!lst || lst->Replaying) return nullptr;
  int i = IndexInGrp(this, child);
  if (i < 0) {
    // A child that is not in the list is accepted only while the group is empty, and then gets
    // index 0.
    if (GetChildCnt() > 0) return nullptr;
    i = 0;
  }
  if (index) *index = i;
  // The top of the path is the group that made the list or the edit root. Its event goes to the
  // head of the undo chain, and the redo chain is cleared because it no longer fits the changed
  // page.
  if (OwnsLst || EdtRootFlag) {
    auto* root = new EvntGrp(lst->NewAction);
    root->Next = lst->UndoChain;
    lst->UndoChain = root;
    lst->ClrRedo();
    // The flag is used up by the first path, so only that one carries the mark; UndoEdt stops
    // after it and thus takes back all paths of one action together.
    lst->NewAction = 0;
    return root;
  }
  GrupoEdit* parent = PlainGrp(Parent);
  if (!parent) return nullptr;
  int j = 0;
  // The recursion goes up first, so the groups above exist before this level is linked in. It also
  // returns this group's index in its parent, which the new level stores.
  EvntGrp* up = parent->NvoEvntGrp(lst, &j, this);
  if (!up) return nullptr;
  auto* eg = new EvntGrp(up->Mark, j);
  Link(up, eg);
  return eg;
}

// Must run while the child is still in the list, since its index is looked up there. Returns 1
// once a path was opened, even for a kind that adds no event.
int GrupoEdit::NvoEvntElm(Base* child, int atIndex, int pos, int start, int len) {
  if (!child) return 0;
  int i = 0;
  EvntGrp* eg = NvoEvntGrp(Evnts, &i, child);
  if (!eg) return 0;
  int undoIdx = 0, undoPos = 0;
  if (atIndex) {
    undoIdx = i;
    undoPos = pos;
  } else if (i > 0) {
    // Undo puts the element back behind its left neighbour: child 3 after a text of length 7 is
    // recorded as index 2, position 7. For the first child both stay 0.
    undoIdx = i - 1;
    BaseE* prev = Base::AsE(GetChildAt(static_cast<size_t>(i - 1)));
    undoPos = prev ? prev->GetLen() : 0;
  }
  switch (child->GetElmType()) {
    case kKindCtl:
      // Kind 32 is also the watch panel, which is no control: only a host is copied.
      if (!AsCtlHost(child)) break;
      eg->NvoEvnt(1, i, pos, undoIdx, undoPos, child, -1, -1);
      break;
    // Kind 6 is listed with the copied kinds, but no element answers it.
    case kKindGroup: case 6: case kKindTree: case kKindCrLf: case kKindVLine: case kKindHLine:
      eg->NvoEvnt(1, i, pos, undoIdx, undoPos, child, -1, -1);
      break;
    case kKindText:
      // Only a text can be recorded in part, from start over len. Cell kinds below pass a length
      // but no start, and the other kinds are copied whole.
      eg->NvoEvnt(1, i, pos, undoIdx, undoPos, child, start, len);
      break;
    case kKindTab: case kKindBlanco:
      eg->NvoEvnt(1, i, pos, undoIdx, undoPos, child, -1, len);
      break;
    default:
      break;  // the path stays on the undo chain without an event
  }
  return 1;
}

int GrupoEdit::NvoEvntCVal(int code, int newValue, int oldValue, Base* elm) {
  int i = 0;
  EvntGrp* eg = NvoEvntGrp(Evnts, &i, elm);
  if (!eg) return 0;
  // The event takes the mark of its path, as the nested groups do.
  Link(eg, new EvntCVal(eg->Mark, i, code, newValue, oldValue));
  return 1;
}

int GrupoEdit::NvoEvntCStr(int code, const zchar* newText, const zchar* oldText, Base* elm) {
  int i = 0;
  EvntGrp* eg = NvoEvntGrp(Evnts, &i, elm);
  if (!eg) return 0;
  Link(eg, new EvntCStr(eg->Mark, i, code, newText, oldText));
  return 1;
}

// ============================================================================
// Undo and redo
// ============================================================================

namespace {

// The group that holds the page's chains: up from g to the group that made the list or the
// edit root.
GrupoEdit* ChainRoot(GrupoEdit* g) {
  // Stops under the same conditions as NvoEvntGrp, so the replay starts at the level where the
  // recorded path begins.
  for (int i = 0; g && i < kMaxElmDepth; ++i) {
    if (g->OwnsLst || g->EdtRootFlag) return g;
    GrupoEdit* up = PlainGrp(g->Parent);
    if (!up) return g;
    g = up;
  }
  return g;
}

// Marks the list as replaying for as long as it lives.
class ReplayScope {
public:
  // A counter instead of a flag lets scopes nest: recording resumes only when the outermost one
  // has ended.
  explicit ReplayScope(EvntLst* lst) : lst_(lst) {
    if (lst_) ++lst_->Replaying;
  }
  ~ReplayScope() {
    if (lst_) --lst_->Replaying;
  }
  // A copy would lower the counter twice, so copying is ruled out.
  ReplayScope(const ReplayScope&) = delete;
  ReplayScope& operator=(const ReplayScope&) = delete;

private:
  EvntLst* lst_;
};

}  // namespace

int GrupoEdit::UndoEdt() {
  if (!GetCaretState()) return ExecUndo();
  EvntLst* lst = Evnts;
  GrupoEdit* root = ChainRoot(this);
  ReplayScope scope(lst);
  while (lst && lst->UndoChain) {
    Evento* head = lst->UndoChain;
    // The path moves to the redo chain before it is applied, so the chains are already in order
    // when the page changes.
    lst->UndoChain = head->Next;
    head->Next = lst->RedoChain;
    lst->RedoChain = head;
    UndoEvnt(root, head);
    // The marked path was the first one recorded in its action and so comes last here. With C, B
    // and the marked A on the chain, all three are undone and the loop stops after A.
    if (head->Mark) break;
  }
  ApplyAtts();
  return 1;
}

int GrupoEdit::RedoEdt() {
  if (!GetCaretState()) return ExecRedo();
  EvntLst* lst = Evnts;
  GrupoEdit* root = ChainRoot(this);
  ReplayScope scope(lst);
  while (lst && lst->RedoChain) {
    Evento* head = lst->RedoChain;
    lst->RedoChain = head->Next;
    head->Next = lst->UndoChain;
    lst->UndoChain = head;
    RedoEvnt(root, head);
    // In redo order the marked path comes first, so the loop ends when the next path is marked and
    // would begin another action.
    if (!lst->RedoChain || lst->RedoChain->Mark) break;
  }
  ApplyAtts();
  Cleanup();
  return 1;
}

namespace {

// Walks the event groups down the page: each one names the child group it belongs to.
template <class Apply>
int Replay(GrupoEdit* g, Evento* eg, int redo, Apply apply) {
  for (int depth = 0; g && eg && depth < kMaxElmDepth; ++depth) {
    g->CaretXMem = -1;
    if (eg->Kind != kEvntGrpKind || eg->GetChildCnt() == 0) return 1;
    // Only the first event of each group is followed, which is enough because a recorded path has
    // a single branch.
    Evento* x = dynamic_cast<Evento*>(eg->GetChild(0));
    if (!x) return 1;
    const int idx = redo ? x->RedoIdx : x->UndoIdx;
    // An index past the end stops a redo. An undo goes on with a null child, because the element
    // to be put back may belong after the last one.
    if (redo && g->GetChildCnt() > 0 && idx >= static_cast<int>(g->GetChildCnt())) return 1;
    Base* child = idx >= 0 ? g->GetChildAt(static_cast<size_t>(idx)) : nullptr;
    // The descent goes on only while the event is a group and the page has a plain group at that
    // index; otherwise the event is applied at this level.
    GrupoEdit* inner = x->Kind == kEvntGrpKind ? PlainGrp(child) : nullptr;
    if (inner) {
      g = inner;
      eg = x;
      continue;
    }
    apply(g, x, child);
    return 1;
  }
  return 1;
}

}  // namespace

int GrupoEdit::UndoEvnt(GrupoEdit* g, Evento* eg) {
  // Undo reverses by kind of event: attribute changes take their old value, removed elements are
  // inserted again, and an inserted element is told to withdraw.
  return Replay(g, eg, 0, [](GrupoEdit* grp, Evento* x, Base* child) {
    BaseE* c = Base::AsE(child);
    if (x->AttEvnt) {
      if (c) c->ApplyAttEvnt(0, x);
    } else if (x->Removed) {
      grp->ReplayElmEvnt(1, x);
    } else if (c) {
      c->ApplyEvnt(1, x);
    }
  });
}

int GrupoEdit::RedoEvnt(GrupoEdit* g, Evento* eg) {
  // The mirror of UndoEvnt: a recorded removal is carried out again on the child, and a recorded
  // insertion is inserted again.
  return Replay(g, eg, 1, [](GrupoEdit* grp, Evento* x, Base* child) {
    BaseE* c = Base::AsE(child);
    const bool any = grp->GetChildCnt() > 0;
    if (x->AttEvnt) {
      if (any && c) c->ApplyAttEvnt(1, x);
    } else if (x->Removed) {
      if (any && c) c->ApplyEvnt(0, x);
    } else {
      grp->ReplayElmEvnt(0, x);
    }
  });
}

void GrupoEdit::ReplayElmEvnt(int undo, Evento* x) {
  if (!x) return;
  int idx = undo ? x->UndoIdx : x->RedoIdx;
  const int pos = undo ? x->UndoPos : x->RedoPos;
  const int n = static_cast<int>(GetChildCnt());
  // An index equal to the child count is valid and appends at the end.
  if (idx < 0 || idx > n) return;
  if (idx < n) {
    // The child at the index is split at the recorded position so that the element can go between
    // its parts. With index 2 and position 3 the insertion point becomes 3, behind the first part;
    // position 0 inserts before the child.
    if (BaseE* c = Base::AsE(GetChildAt(static_cast<size_t>(idx)))) {
      c->SetCaretPos(pos);
      c->SplitAtCaret(idx, 0);
      BaseE::ClrSel(c);
    }
    if (pos != 0) ++idx;
  }
  const size_t at = static_cast<size_t>(idx);
  BaseE* made = nullptr;
  switch (x->Kind) {
    case kKindGroup:
      made = static_cast<BaseE*>(InsChild(at, new Grupo(Evnts, Wnd, this, GetCellW(), GetCellH())));
      made->SetAttsFrom(x, 0);
      break;
    case kKindBlanco:
      made = static_cast<BaseE*>(InsChild(at, NvoBlanco(Evnts, Wnd, this, 1)));
      made->SetAttsFrom(x, 0);
      break;
    case kKindCrLf:
      made = static_cast<BaseE*>(InsChild(at, NvoCR_LF(Evnts, Wnd, this)));
      made->SetAttsFrom(x, 0);
      break;
    case kKindTree:
      made = static_cast<BaseE*>(InsChild(at, NvoTreeV2(Evnts, Wnd, this)));
      made->SetAttsFrom(x, 0);
      break;
    case kKindVLine: case kKindHLine:
      made = static_cast<BaseE*>(InsChild(at, NvoLine(x->Kind == kKindVLine, Evnts, Wnd, this)));
      made->SetAttsFrom(x, 0);
      break;
    case kKindCtl: {
      // Only a Grupo can create controls; in another edit group nothing is made and the method
      // returns below.
      Grupo* g = Base::As<Grupo>(this);
      Base* ctl = g ? g->NvoCtl(idx, x->GetName(), nullptr) : nullptr;
      // Only a plug-in host takes the recorded attributes; anything else is left alone.
      if (ctl && AsCtlHost(ctl)) {
        made = static_cast<BaseE*>(ctl);
        made->SetAttsFrom(x, 1);
      }
      break;
    }
    case kKindTab:
      made = static_cast<BaseE*>(NvoTab(idx, 1));
      made->SetAttsFrom(x, 0);
      break;
    case kKindText: {
      Texto* t = NvoTexto(idx);
      // The event holds a run, or a whole text whose first run counts.
      Elm* src = x->GetName() && TxtCmp(x->GetName(), u"txt") == 0 ? x : x->GetChild(0);
      ElemTxt::LoadStyle(t, nullptr, src);
      made = t;
      break;
    }
    default:
      break;
  }
  if (!made) return;
  made->ApplyAtts();
  // The new element needs its attributes and a layout before the caret is put into it. Cleanup
  // comes last and joins what the split had separated: "ab", a restored "cd" and "ef" become one
  // text again.
  Layout(nullptr);
  SetCaretState(0);
  made->SetCaretPos(-1);
  Cleanup();
  Invalidate(this);
}

int GrupoEdit::ApplyEvnt(int, Evento* ev) {
  if (!ev || ev->Kind != kKindGroup || ev->AttEvnt) return 0;
  // The group is only marked, not removed, so the parent's child list does not change under the
  // caller.
  DeletedMark = 1;
  return 1;
}

int GrupoEdit::ApplyAttEvnt(int redo, Evento* ev) {
  if (!ev) return 0;
  if (auto* v = dynamic_cast<EvntCVal*>(ev)) {
    const int value = redo ? v->NewVal : v->OldVal;
    int a = 0, b = 0;
    // Both halves of "brdr" are read because an event covers just one: undoing the second from 5
    // to 3 on "2,5" writes "2,3".
    ParseInt2(OwnAtt(u"brdr"), &a, &b);
    auto brdr = [&](int x, int y) {
      const std::u16string t = FromUtf8(std::to_string(x) + "," + std::to_string(y));
      Elm::SetAtt(u"brdr", t.c_str());
    };
    switch (v->Code) {
      case kAttUnfont: SetAttNum(u"unfont", value); break;
      case kAttBrdr1: brdr(value, b); break;
      case kAttBrdr2: brdr(a, value); break;
      case kAttNoScrHrz: SetNoScrHrz(value); break;
      default: break;
    }
  } else if (auto* s = dynamic_cast<EvntCStr*>(ev)) {
    const zchar* text = redo ? s->NewTxt : s->OldTxt;
    const zchar* name = nullptr;
    switch (s->Code) {
      case kAttDim: name = u"dim"; break;
      case kAttClr: name = u"clr"; break;
      case kAttBclr: name = u"bclr"; break;
      case kAttFnt: name = u"fnt"; break;
      case kAttClrBrdr: name = u"clrBrdr"; break;
      case kAttTit: name = u"tit"; break;
      default: break;
    }
    // A code outside the list leaves name null, so no attribute is touched.
    if (name) Elm::SetAtt(name, text);
  } else if (ev->Kind == 92) {
    return 1;
  } else {
    return 0;
  }
  ClrFntCache();
  Invalidate(Parent ? Parent : this);
  return 1;
}

// ============================================================================
// Tidying
// ============================================================================

void GrupoEdit::DelChild(EvntLst* lst, int index) {
  if (index < 0 || static_cast<size_t>(index) >= GetChildCnt()) return;
  Base* c = GetChildAt(static_cast<size_t>(index));
  // A nested group is emptied first, then recorded and deleted. The event needs the child's index,
  // so recording cannot move behind DelElm. A null lst deletes without an event.
  if (GrupoEdit* g = PlainGrp(c)) g->DelSel(1);
  if (lst) NvoEvntElm(c, 0, 0, 0, -1);
  DelElm(static_cast<size_t>(index));
  // With no child left to hold the caret, the group takes it itself.
  if (GetChildCnt() == 0) SetCaretState(1);
}

int GrupoEdit::MergeSiblings() {
  int joined = 0;
  // The index does not advance after a join, so three texts in a row collapse into the first
  // before the walk moves on.
  for (size_t i = 0; i + 1 < GetChildCnt();) {
    Base* a = GetChildAt(i);
    Base* b = GetChildAt(i + 1);
    Texto* ta = Base::As<Texto>(a);
    Texto* tb = Base::As<Texto>(b);
    if (ta && tb) {
      Texto::JoinTxt(ta, tb);
      DelElm(i + 1);
      joined = 1;
      continue;
    }
    CellElm* ca = Base::As<CellElm>(a);
    CellElm* cb = Base::As<CellElm>(b);
    // Cells join only with their own kind, a tab with a tab and a blank with a blank, and the
    // first one takes over the columns of both.
    if (ca && cb && a->GetElmType() == b->GetElmType()) {
      const int na = ca->GetCols();
      ca->SetN(na + cb->GetCols());
      // Caret state and position are read before DelElm removes the second element. With 3 columns
      // in the first and the caret at 1 in the second, the caret lands at 4.
      const bool caret = cb->GetCaretState() != 0;
      const int at = na + cb->CaretIdx;
      DelElm(i + 1);
      Layout(nullptr);
      if (caret) {
        ca->SetCaretState(1);
        ca->SetCaretPos(at);
      }
      joined = 1;
      continue;
    }
    ++i;
  }
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    // Runs are merged after the joins, so those that met at a seam are included. This step does
    // not affect the return value.
    if (Texto* t = Base::As<Texto>(GetChildAt(i))) t->MergeRuns();
  }
  return joined;
}

int GrupoEdit::Cleanup() {
  int changed = 0;
  bool lostCaret = false;  // a removed child held the caret
  for (size_t i = 0; i < GetChildCnt();) {
    Base* c = GetChildAt(i);
    GrupoEdit* g = PlainGrp(c);
    // Inner groups are tidied first, so a group that loses its last child there can be removed in
    // this same pass.
    if (g) changed |= g->Cleanup();
    BaseE* e = Base::AsE(c);
    // Plain groups directly inside an edit root stay even when they are empty.
    const bool keep = g && EdtRootFlag;
    if (!e || keep || !e->IsEmpty()) {
      ++i;
      continue;
    }
    const bool heldCaret = c->GetCaretState() != 0;
    if (g) g->DelSel(1);
    DelElm(i);
    changed = 1;
    if (heldCaret) {
      lostCaret = true;
      // After the deletion the next sibling has moved to index i, so the caret goes to its start,
      // or to the previous child if the removed one was the last.
      if (BaseE* next = Base::AsE(GetChildAt(i))) next->SetCaretPos(0);
      else if (i > 0) {
        if (BaseE* prev = Base::AsE(GetChildAt(i - 1))) prev->SetCaretPos(-1);
      }
    }
  }
  // An empty group takes the caret only if a removed child had it; otherwise it would draw the
  // caret away from where it is.
  if (GetChildCnt() == 0 && lostCaret) SetCaretState(1);
  changed |= MergeSiblings();
  if (!changed) return 0;
  Layout(nullptr);
  Invalidate(this);
  int index;
  // Joining and layout may have moved the element with the caret, so its caret is placed again
  // after both.
  if (BaseE* c = Base::AsE(GetCaretChild(this, &index))) c->SetCaretPos(-3);
  return 1;
}

// Inserts elm at a line and column, both counted from 0, and adds the line breaks and blanks
// needed to reach them. An element that spans the column is not split; elm goes behind it.
int GrupoEdit::PlaceAt(int col, int line, Base* elm) {
  if (!elm) return 0;
  size_t at = GetChildCnt();
  int ln = 0, cols = 0;
  bool found = false;
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (!c) continue;
    // The place is the first child at or beyond the column, or the line break that ends the line
    // when the line is too short.
    if (ln == line && (cols >= col || c->GetElmType() == kKindCrLf)) {
      at = i;
      found = true;
      break;
    }
    if (c->GetElmType() == kKindCrLf) {
      ++ln;
      cols = 0;
    } else {
      cols += c->GetCols();
    }
  }
  if (!found) {
    // Past the last child: the missing line breaks are appended, and a new line is empty.
    if (ln < line) cols = 0;
    for (; ln < line; ++ln) InsChild(GetChildCnt(), NvoCR_LF(Evnts, Wnd, this));
    at = GetChildCnt();
  }
  // The gap up to the column is filled with one blank: a line of 3 columns and a target of 8 get a
  // blank of 5.
  if (cols < col) {
    InsChild(at, NvoBlanco(Evnts, Wnd, this, col - cols));
    ++at;
  }
  InsChild(at, elm);
  // The join may merge elm itself into its left neighbour, so a caller should not count on elm
  // still being in the list. The result tells only whether something was joined, not whether elm
  // was placed.
  return MergeSiblings();
}
