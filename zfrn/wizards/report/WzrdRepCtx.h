// WzrdRepCtx: what one run of the report wizard shares among its writers, and the small
// writers every report writer uses (numbers, section suffixes, column counts, style rules);
// the preparation steps that rebuild the data-source tree and load the style tables.
#pragma once

#include <string>
#include <string_view>

#include "ZDefs.h"

class EXml;
class Zdbs;

struct WzrdRepCtx {
  long long cachedNum = -1;     // the last number WzrdAddInt converted
  bool cached = false;          // cachedNum holds a number (the cache starts empty)
  std::u16string cachedTxt;     // its decimal text
  EXml* result = nullptr;       // where the writers put their products (not owned): a scratch
                                // element while the pages are written, stored into the frame
                                // command's result when all of them succeeded
  EXml* def = nullptr;          // the report definition (not owned)
  EXml* prmStyle = nullptr;     // style table of the parameter screen page, or null
  EXml* fmtStyle = nullptr;     // style table of the format page, or null
  Zdbs* cnc = nullptr;          // the window's session, may be null (not owned)
  std::u16string work;          // the text WzrdCssAtts returned last
  int bZ80 = 0;
  int bZ7 = 0;
  int colPos = 0;               // next entry of the definition's cols whose code lines the loops write
  int ratioQ = 0;
};

// The integer value of the child at index, 0 when there is none.
int WzrdChildIntAt(EXml* elm, int index);
// Appends the decimal text of n, converted again only when n differs from the last one.
void WzrdAddInt(WzrdRepCtx& ctx, std::u16string& text, long long n);
// Appends three suffix characters: 0 to 9 as their digit, any other value v as the
// character of code 97 + v (taken as unsigned), so 10 gives the character of code 107.
void WzrdAddSecSfx(WzrdRepCtx& ctx, std::u16string& text, int a, int b, int c);
// Appends the decimal text of n, without the cache.
void WzrdAddNum(WzrdRepCtx& ctx, std::u16string& text, int n);
// Adds the number of nodes of a column tree to counter; the empty "child" elements it
// creates on the way stay in the tree.
void WzrdCountCols(EXml* elm, int& counter);
// The inline attributes (` name="value"` ...) of the style rule for the tag and the style
// name; "" without a style table, tag or rule. Valid until the next call on ctx.
const std::u16string& WzrdCssAtts(WzrdRepCtx& ctx, EXml* style, const zchar* tag, const zchar* name);

// Each event of an events text "name=text;name=text", names and texts as they stand: pieces
// that are empty, lack "=" or start with it are passed over. Stops at the first f(name,
// text) that gives false, and then gives false.
template <class F>
bool WzrdRepEvents(std::u16string_view evnts, F f) {
  size_t at = 0;
  while (at <= evnts.size()) {
    size_t end = evnts.find(u';', at);
    if (end == std::u16string_view::npos) end = evnts.size();
    const std::u16string_view piece = evnts.substr(at, end - at);
    at = end + 1;
    const size_t eq = piece.find(u'=');
    if (piece.empty() || eq == std::u16string_view::npos || eq == 0) continue;
    if (!f(std::u16string(piece.substr(0, eq)), std::u16string(piece.substr(eq + 1)))) return false;
  }
  return true;
}

// Rebuilds the definition's _z_body from its query lines (the column list is not used).
// Each statement's data path is split afresh, so a short path lands at its own place. 1.
int WzrdRepQuery(EXml* def, EXml* cols);
// Adds the rules of a css section to the style table (null adds nothing).
void WzrdCssLoad(EXml* css, EXml* style);
