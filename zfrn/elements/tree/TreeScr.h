// TreeScr: what the menu tree and the reference tree do alike as scrolling elements: the
// Ctrl keys that move the view, the wheel, the input a press on the tree takes, the start of
// their mouse handlers, the relayout after a hit and the default font.
#pragma once

#include "ZDefs.h"

class BaseScr;
class VnEvntM;

namespace TreeScr {

// Ctrl with PgUp, PgDn, Left, Right, Up, Down, End or Home (Shift allowed but for Up and
// Down) moves the view without moving the current node: a page, a column or a line; End
// goes to the last row and the first column, Home to the start. *take says whether the key
// is consumed: PgUp and PgDn only when the view moved, the others always, any other key
// never. 1 when the view moved.
int CtrlScroll(BaseScr* e, int key, int shift, bool* take);

// Three lines along the wheel (forward for a value above 0); 1 when the view moved.
int WheelScroll(BaseScr* e, int amount);

// A press takes the window's input for the element: its parent's part holding the input,
// the other elements told, the focus state set and the nearest edit root's design caret
// released.
void TakeInput(BaseScr* e);

// Whether a mouse handler goes on: an event, a tree, and no exit script run by the parent
// (the trees' handlers ignore an event that ran one); *x and *y the event's point (the wheel
// value in *y).
bool MouseAt(BaseScr* e, VnEvntM* m, bool hasTree, int* x, int* y);

// A hit changed the tree: the book shows its index part (1) or its page part (0), the tree is
// laid out and its parent repainted.
void HitChanged(BaseScr* e, int showIdx);

// "close" = "Y": only the current node's branch stays open.
bool SingleBranch(BaseScr* e);

// The parent's default font; without a parent Arial 16, plain.
void DefFnt(BaseScr* e, const zchar** face, int* size, int* bold, int* italic, int* underline);

}  // namespace TreeScr
