// The small readers and writers that the script properties of texts and groups share:
// answers into the caller's buffer, colour components through the window manager, and the
// parts of a font text as the property pages see them.
#pragma once

#include <string>

#include "ZDefs.h"

// Copies the answer into a buffer of size characters, cut to fit with its NUL.
void PropAnswer(zchar* buf, int size, const std::u16string& text);
// A number in decimal.
std::u16string PropNum(long long value);
// The red, green and blue of a colour text; -1 each (and 0) when the text is missing,
// empty or no colour.
int PropRgb(const zchar* text, int rgb[3]);
// The colour text of three components; empty (and *ok 0) without a window manager.
std::u16string PropRgbTxt(const int rgb[3], int* ok = nullptr);
// The component a colour part names by its first letter: 0 r, 1 g, 2 b; -1 another.
int PropComp(const zchar* part);

// A font text as the property pages split it: the face before the first comma, the size
// after it, and the letters b, i and s after it; of c and j the last one decides j.
struct FntParts {
  std::u16string face;
  int size = 0, bold = 0, italic = 0, underline = 0, j = 0;
};
FntParts SplitFnt(const zchar* fnt);
// The font text of the parts (FmtFntSpec).
std::u16string JoinFnt(const FntParts& f);
