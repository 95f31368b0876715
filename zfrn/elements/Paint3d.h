// Drawing helpers shared by elements and controls: 3-D frames, the control frame painter,
// the dotted focus rectangle, and the CSS style text of HTML output.
#pragma once

#include "ZDefs.h"
#include "ZHandles.h"

class DevCon;

// One ring of one-pixel lines inside the box at the four insets: left and top with the
// first pen, right and bottom with the second; clip left, top, right, bottom inclusive.
void Paint3dFrame(int x, int y, int w, int h, int insetL, int insetT, int insetR, int insetB,
                  HPEN topLeft, HPEN bottomRight, DevCon* dc, int clipLeft, int clipTop,
                  int clipRight, int clipBottom);
// The same with pens made from two colour texts and one inset on all sides.
void Paint3dFrameTxt(int x, int y, int w, int h, int inset, const zchar* topLeft,
                     const zchar* bottomRight, DevCon* dc, int clipLeft, int clipTop,
                     int clipRight, int clipBottom);
// The frame of a control by kind and style, in shades of the face colour; kinds outside
// the table draw nothing.
void PaintCtlFrame(int x, int y, int w, int h, int thickness, int style, int kind,
                   const zchar* faceClr, const zchar* borderClr, DevCon* dc, int clipLeft,
                   int clipTop, int clipRight, int clipBottom);
// A dotted rectangle 4 pixels inside the box, alternating the colour with black.
void PaintDotRect(int x, int y, int w, int h, int red, int green, int blue, DevCon* dc,
                  int clipLeft, int clipTop, int clipRight, int clipBottom);
// The CSS declarations of the colours and the font into buf (size characters with the
// terminator); 1 when anything was written.
int FmtCssStyle(const zchar* clr, const zchar* bclr, const zchar* face, int size, int bold,
                int italic, zchar* buf, int bufSize);
