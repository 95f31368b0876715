// The editing layer of groups: the edit-event list, child deletion, the design caret of a
// group and its plain text.
#include "zfrn/pages/group/GrupoEdit.h"

#include "zfrn/elements/Evento.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/text/Texto.h"

// Null for other container kinds as well as for leaves, so callers that descend through it stop at
// either.
GrupoEdit* PlainGrp(Base* e) {
  return e && e->GetElmType() == kKindGroup ? Base::As<GrupoEdit>(e) : nullptr;
}

int IndexInGrp(Base* g, Base* child) {
  for (size_t i = 0; i < g->GetChildCnt(); ++i) {
    if (g->GetChild(i) == child) return static_cast<int>(i);
  }
  return -1;
}

GrupoEdit::GrupoEdit(EvntLst* lst, Vnt2* wnd, Base* parent) : ObjGrp(lst, wnd, parent) {
  MarkAs(this, true);
}

GrupoEdit::~GrupoEdit() {
  // Children may still reach the list while they go.
  DelChildren();
  // A list handed in through the constructor belongs to someone else and is left alone.
  if (OwnsLst) {
    delete Evnts;
    Evnts = nullptr;
    OwnsLst = 0;
  }
  MarkAs(this, false);
}

void GrupoEdit::OwnNewLst() {
  if (OwnsLst) return;
  Evnts = new EvntLst;
  OwnsLst = 1;
}

void GrupoEdit::DelChildren() {
  // Takes the last child and reads the count afresh, so a deletion that removes more than one
  // child cannot leave a stale index.
  for (size_t n = GetChildCnt(); n > 0; n = GetChildCnt()) DelElm(n - 1);
  Cols.Clear();
  Rows.Clear();
}

// ---- Design caret -----------------------------------------------------------------------

int GrupoEdit::GetCaretState() {
  int index;
  if (GetCaretChild(this, &index)) return 1;
  return CaretState != 0;
}

int GrupoEdit::SetCaretState(int code) {
  const size_t n = GetChildCnt();
  if (n > 0) {
    CaretState = 0;
    int answered = 0;
    for (size_t i = 0; i < n; ++i) {
      Base* c = GetChildAt(i);
      if (!c) continue;
      // An empty group takes codes 3 and 4 only when it already holds the caret, so this pass
      // looks for the holder; once one answers, the rest get 5, which clears them. Without a
      // holder the first child gets the original code.
      int pass = code == 1 ? 3 : code == 2 ? 4 : code;
      if (answered) pass = 5;
      if (c->SetCaretState(pass)) answered = 1;
    }
    if (!answered && (code == 1 || code == 2)) {
      Base* first = GetChildAt(0);
      return first ? first->SetCaretState(code) : 0;
    }
    return answered;
  }
  // An empty group shows the caret itself, inside its border at the top left.
  auto toParent = [&](int x, int y, int w, int h) {
    if (BaseP* p = ParentP()) p->SetCaret(x, y, w, h);
    else SetCaret(x, y, w, h);
  };
  const bool held = CaretState != 0;
  if (code == 1 || (code == 3 && held)) {
    int x, y;
    GetWndBox(this, &x, &y, nullptr, nullptr);
    const int b = GetBrdr();
    toParent(x + b, y + b, 3, 20);
    CaretState = 1;
    return 1;
  }
  // State 2 still counts as holding the caret, though its rectangle is empty, so a later 3 shows
  // it again.
  if (code == 2 || (code == 4 && held)) {
    toParent(0, 0, 0, 0);
    CaretState = 2;
    return 1;
  }
  toParent(0, 0, 0, 0);
  CaretState = 0;
  return 0;
}

// ---- Plain text -------------------------------------------------------------------------

const zchar* GrupoEdit::GetTxt() {
  // The returned pointer is into txt_ and lasts until the next call. Nested groups and other kinds
  // add nothing.
  txt_.clear();
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (!c) continue;
    switch (c->GetElmType()) {
      case kKindTab: txt_ += u"   "; break;
      case kKindCrLf: txt_ += u'\r'; break;
      case kKindText:
        if (Texto* t = Base::As<Texto>(c)) txt_ += t->GetTxt();
        break;
      default: break;
    }
  }
  return txt_.c_str();
}
