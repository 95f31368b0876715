// The positional list of the older generation's file method.
#pragma once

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
