// strSplit: a text cut into parts at a separator, with optional quoted parts.
#pragma once

#include <string>
#include <vector>

#include "ZDefs.h"

// In place: every group of a backslash, "#" and three decimal digits with a value of 1 to
// 255 becomes the one character of that code (the decoding every text stored in a value
// cell goes through).
void DecodeNumCodes(std::u16string& text);

// The parts of text at sep (empty: CR). In quote mode a part that begins with a single or
// double quote runs to its closing quote, and the quotes are dropped.
std::vector<std::u16string> SplitParts(const zchar* text, const zchar* sep, bool quoteMode);

// The whole built-in: which form the arguments choose and its value.
struct StrSplitResult {
  bool node = false;                 // the node form: one child per part
  std::vector<std::u16string> parts;  // node form
  std::u16string txt;                // index form: the part, or the count for n < 0
};
StrSplitResult StrSplit(const zchar* text, const zchar* sep, const zchar* third, const zchar* fourth);
