// Key offering and focus moves among the items of menu groups.
#include "zfrn/pages/menu/MenuNav.h"

#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/VnEvnt.h"

namespace MenuNav {

namespace {

// GrpSubMenu passes these two values as plain numbers, so a change here has to be made there too.
constexpr int kBack = 37;     // a move backwards
constexpr int kForward = 38;  // a move forwards

bool IsDone(VnEvnt* e) { return e && e->State == kEvntDone; }

int Count(Grupo* g) { return static_cast<int>(g->GetChildCnt()); }

int IndexOf(Grupo* g, Base* c) {
  for (int i = 0; i < Count(g); ++i) {
    if (g->GetChildAt(static_cast<size_t>(i)) == c) return i;
  }
  return -1;
}

// Gives the focus to the first child from i on in the direction step that takes it.
Base* TakeFrom(Grupo* g, int i, int step, int state, int dir) {
  // A child must pass CanFocus and also accept in SetFocus; one that refuses is passed over and
  // the search goes on to the edge of the group.
  for (; i >= 0 && i < Count(g); i += step) {
    Base* c = g->GetChildAt(static_cast<size_t>(i));
    if (c && c->CanFocus(state) && c->SetFocus(state, dir, 1)) return c;
  }
  return nullptr;
}

Base* FocusEnd(Grupo* g, bool last) {
  Base* holder = g->GetFocusElm(0);
  // The state is read before the holder is released below, because it is handed to the new child.
  // With no holder, or a holder in state 0, the child gets 1; unlike in FocusStep, a 2 stays 2.
  const int state = holder ? holder->GetFocus() : 1;
  const int dir = last ? kBack : kForward;
  if (holder) holder->SetFocus(0, dir, 1);
  Base* got = TakeFrom(g, last ? Count(g) - 1 : 0, last ? -1 : 1, state ? state : 1, dir);
  Base::Invalidate(g);
  return got;
}

Base* FocusStep(Grupo* g, int wrap, int takeEnd, bool back) {
  Base* holder = g->GetFocusElm(0);
  const int step = back ? -1 : 1;
  const int dir = back ? kBack : kForward;
  if (!holder) {
    // With nothing selected, takeEnd decides: 0 gives null, otherwise the search starts at the
    // first child going forwards or the last going back, with state 1.
    if (!takeEnd) return nullptr;
    return TakeFrom(g, back ? Count(g) - 1 : 0, step, 1, dir);
  }
  int state = holder->GetFocus();
  if (state == 0) state = 1;
  if (state == 2) state = 3;
  // The first child after (before) the holder that can take the state; the holder lets go.
  const int at = IndexOf(g, holder);
  for (int i = at + step; i >= 0 && i < Count(g); i += step) {
    Base* c = g->GetChildAt(static_cast<size_t>(i));
    if (!c || !c->CanFocus(state)) continue;
    holder->SetFocus(0, dir, 1);
    c->SetFocus(state, dir, 1);
    Base::Invalidate(g);
    return c;
  }
  // The holder still has its focus here, so FocusEnd can read its state and release it. With three
  // children and the holder at 2, a forward step runs out at 3 and wrapping searches again from 0.
  if (!wrap) return nullptr;
  return back ? FocusEnd(g, true) : FocusEnd(g, false);
}

}  // namespace

// Offers the key to the children in order, each on a copy, until one finishes or keeps it.
// Progress records the child reached, so a key that comes back in a state other than 0 resumes
// there: if child 2 of 5 keeps it, the next call starts at child 2 again.
int OfferToChildren(Grupo* g, VnEvntK* key, int design, Base** out) {
  if (!g || !key) return 0;
  if (key->State == 0) {
    key->State = 1;
    key->Progress = 0;
  }
  for (int i = key->Progress; i < Count(g); ++i) {
    key->Progress = i;
    Base* c = g->GetChildAt(static_cast<size_t>(i));
    if (!c) continue;
    VnEvntK* copy = key->GetCopy();
    c->HandleKey(copy, design, out);
    if (copy->Keep) {
      key->Keep = 1;
      key->SetKeep();
      return 0;
    }
    if (IsDone(copy)) {
      MarkDone(key);
      return 1;
    }
    key->DelCopy();
  }
  // Once every child has passed, Progress stands at the end, so offering the same key again
  // reaches no child unless its State is put back to 0.
  key->Progress = Count(g);
  key->State = 2;
  return 0;
}

int HolderState(Grupo* g) {
  Base* holder = g ? g->GetFocusElm(0) : nullptr;
  return holder ? holder->GetFocus() : 0;
}

Base* FocusFirst(Grupo* g) { return g ? FocusEnd(g, false) : nullptr; }

Base* FocusLast(Grupo* g) {
  if (!g) return nullptr;
  Base* got = FocusEnd(g, true);
  // Success also needs the group to report a holder afterwards; FocusFirst makes no such check.
  return got && g->GetFocusElm(0) ? got : nullptr;
}

Base* FocusNext(Grupo* g, int wrap, int takeEnd) { return g ? FocusStep(g, wrap, takeEnd, false) : nullptr; }
Base* FocusPrev(Grupo* g, int wrap, int takeEnd) { return g ? FocusStep(g, wrap, takeEnd, true) : nullptr; }

int SetGroupFocus(Grupo* g, int state, int dir, int flag) {
  if (!g) return 0;
  // Direction 37 counts as backwards only together with flag 1; with another flag the children are
  // walked forwards and receive 37 unchanged.
  const bool backwards = dir == kBack && flag == 1;
  if (state == 1 && !g->GetFocusElm(0)) {
    if (backwards) return FocusLast(g) ? 1 : 0;
    if (FocusFirst(g)) return 1;
  }
  int accepted = 0;
  const int n = Count(g);
  for (int k = 0; k < n; ++k) {
    Base* c = g->GetChildAt(static_cast<size_t>(backwards ? n - 1 - k : k));
    if (!c) continue;
    if (c->SetFocus(state, backwards ? kBack : dir, backwards ? 0 : flag)) {
      accepted = 1;
      // A non-zero state stops at the first child that accepts it, while state 0 goes on through
      // all of them so that none keeps the focus.
      if (state) break;
    }
  }
  // When no child accepts, a group with EdtRootFlag holds the state itself in OwnFocus; every
  // other way to the end of the method clears that field.
  if (!accepted && g->EdtRootFlag && state) {
    g->OwnFocus = state;
    return 1;
  }
  g->OwnFocus = 0;
  return accepted;
}

}  // namespace MenuNav
