// MenuNav: how the groups of menus offer keys to their items and move the input focus
// among them: the run-mode routing and focus moves of groups, as the menu bar and the popup
// groups use them.
#pragma once

class Base;
class Grupo;
class VnEvntK;

namespace MenuNav {

// Offers the key to the group's children from the event's progress index on, each on a
// fresh copy: a copy kept or done ends the offer, passing its mark to the event (a kept
// event resumes at the same child next time). When every child has seen it, the state
// becomes 2. 1 when the event is done.
int OfferToChildren(Grupo* g, VnEvntK* key, int design, Base** out);

// The focus state the group's holder reports (0 without one).
int HolderState(Grupo* g);

// The old holder releases and the first (last) child that takes the holder's state (1 when
// there is none) gets it; the group is repainted. The new holder, or null.
Base* FocusFirst(Grupo* g);
Base* FocusLast(Grupo* g);
// The holder lets go and the first child after (before) it that can take the holder's state
// (0 taken as 1 and 2 as 3) takes it; the group is repainted. Without a holder: the first
// (last) child when takeEnd is set, else null. When no child after (before) it can take the
// state: FocusFirst (FocusLast) with wrap, else null, the holder keeping its state.
Base* FocusNext(Grupo* g, int wrap, int takeEnd);
Base* FocusPrev(Grupo* g, int wrap, int takeEnd);

// A group's SetFocus: state 1 with no holder gives the first child (or the last for
// direction 37 with flag 1) the focus; otherwise every child gets the state in order (the
// reverse for 37 with flag 1), stopping at the first that accepts unless the state is 0.
// 1 when a child accepted.
int SetGroupFocus(Grupo* g, int state, int dir, int flag);

}  // namespace MenuNav
