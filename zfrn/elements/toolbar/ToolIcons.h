// The built-in icons of toolbar buttons: thirteen small drawings made of lines, fills and
// pixels.
#pragma once

#include "ZDefs.h"

class DevCon;

inline constexpr int kToolIcons = 13;

// The icon's index, -1 for any other name (null included); names are tried in a fixed
// order, exactly (case matters).
int ToolIconIndex(const zchar* name);
// The name of icon i (0 to kToolIcons - 1); null beyond.
const zchar* ToolIconName(int i);

// Draws the named icon with its top-left corner at (x, y) in the icon colour (a colour
// text such as "75,75,75"), inside a 16 x 16 square cut by the clip (left, top, right,
// bottom, inclusive). Colour objects come from the window manager of the framework context.
// 0 when the name is no built-in icon or the colour cannot be made.
int PaintToolIcon(DevCon* dc, const zchar* name, int x, int y, const zchar* clr, int clipLeft,
                  int clipTop, int clipRight, int clipBottom);
