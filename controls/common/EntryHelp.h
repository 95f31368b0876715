// Helpers of the text-entry controls: CSS style text, time texts in a mask, the
// fixed-argument forms of the number and date-time formatters, the pieces of their web
// output and the first row a linked control hands them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ZDefs.h"

class EXml;

namespace ctl {

// One line of CSS declarations for an HTML style attribute ("font-family:Arial; ..."),
// appended to the empty out buffer of kCssSize characters. Null colours and face write
// nothing; the size is written as 85 % of it in pixels when that is at least 2. A colour is
// written only as digits, commas and blanks or as "#" and hexadecimal digits, and a face
// only without ; { } " ' < > \ and control characters: any other text is left out. 1 when
// anything was written.
inline constexpr int kCssSize = 300;
int WriteCssStyle(const zchar* txtClr, const zchar* bkClr, const zchar* face, int size,
                  int bold, int italic, int unused, zchar* out);
// The face (before the comma), the size (the number after it) and "b" and "i" after it of a
// "fnt" text, for the web output; a null text gives an empty face and zeros.
struct HtmlFnt {
  explicit HtmlFnt(const zchar* fnt);
  std::u16string face;
  int size = 0, bold = 0, italic = 0;
};
// The element's box on an output element: attributes x, y (top), w and h. A null element
// takes nothing.
void SetHtmlBox(EXml* e, int x, int top, int w, int h);
// The lines of a text, split at each carriage return; "" gives one empty line.
std::vector<std::u16string> SplitCr(const std::u16string& text);
// The first row "r0" of a linked control's item: its "c0", when it has one, goes to set;
// then the row's "field" children's values go, in order, into the children of fields (made
// as needed; nothing without fields), up to the first missing one or, with stopAtEmpty, the
// first empty one. Nothing without the item or its row.
void TakeLinkRow(EXml* item, EXml* fields, bool stopAtEmpty, const std::function<void(const zchar*)>& set);
// A time text rewritten in a time mask; out holds 9 characters.
void ConvTimeTxt(zchar* out, const zchar* mask, const zchar* text);
// FmtNumTxt with blank zeros: an unfixed "0" is the empty text.
void FmtNumTxtEdt(zchar* out, int outSize, const zchar* text, int decimals, const zchar* fmt,
                  int fixed);
// ConvDateTimeTxt into an out buffer of kDateTxtSize characters.
inline constexpr int kDateTxtSize = 100;
void ConvDateTimeTxtEdt(zchar* out, const zchar* outMask, const zchar* inMask, const zchar* text,
                        int mode);

}  // namespace ctl
