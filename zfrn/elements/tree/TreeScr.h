// TreeScr: what the menu tree and the reference tree do alike as scrolling elements: the
// Ctrl keys that move the view, the wheel, and the input a press on the tree takes.
#pragma once

class BaseScr;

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

}  // namespace TreeScr
