// The positional list of the older generation's file method.
#pragma once

#include <string>

#include "ZDefs.h"

class EXml;

// The widest range an item such as "a1...a9" expands to; a wider one stays as written.
inline constexpr long kMaxListRange = 10000;

// Splits text at ',' into the children r0, r1 ... of out (emptied first) and gives their
// number. A ',' after a backslash does not split; a quote that is not after a backslash
// opens a stretch (closed by the next quote not escaped by a single backslash) in which
// ',' does not split; an item in quotes loses them. An item of more than six characters
// such as "a1...a3" becomes one item per number: a1, a2, a3.
int SplitList(const zchar* text, EXml* out);

// A text made safe to stand between quotes in a request item ("file:'" ... "'"): a
// backslash goes in front of every quote, and a run of backslashes is doubled where it
// stands right before a quote or at the end (where it would escape the closing quote).
// Both the splitter above and the name:value item parser then read the quoted stretch
// back as one item. A text without quotes and without a trailing backslash is unchanged.
std::u16string EscQuoted(const std::u16string& text);
