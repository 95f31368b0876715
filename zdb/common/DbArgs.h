// Readers of a call's arguments: the name:value item parser and comma lists.
#pragma once

#include <string>
#include <vector>

#include "ZDefs.h"

class EXml;

namespace zdb {

// Clears out, then turns the items of every non-empty argument (the children of call) into
// attributes of out. Items are split at ',' and name and value at the item's first ':';
// a quote that is not the text's first character and not after a backslash starts a
// stretch in which ',' and ':' do not count. One pair of enclosing quotes leaves a value;
// backslashes stay. A later item of the same name overwrites, a word without ':' gives an
// attribute without value, an empty name gives nothing.
void ParseArgItems(EXml* call, EXml* out);

// A text split at every ','; the empty text gives no items.
std::vector<std::u16string> SplitCommas(const zchar* text);

}  // namespace zdb
