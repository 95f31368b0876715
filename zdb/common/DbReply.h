// The data methods over a database object's reply tree: walking a path of data-set names,
// clearing, reading and counting.
#pragma once

#include <cstddef>

#include "ZDefs.h"
#include "scr/Script.h"

class EXml;

namespace zdb {

// From root through the first children named by the values of call's children 0 .. upto-1;
// null at a missing step.
EXml* WalkPath(EXml* root, EXml* call, size_t upto);

// rst: without names the whole reply is emptied, else the element the names lead to (its
// name stays); a missing step does nothing.
void RstData(EXml* reply, EXml* call);

// How get answers.
enum class GetForm {
  Escaped,    // backslash-escaped (zdb.get of the current generation)
  Plain,      // as stored (zdb.getNoScp)
  PlainOlder, // as stored; nothing at the last step clears the result (older generation)
};
// get: the whole reply without names; else the attribute, or a copy of the child, that the
// last name gives at the element the other names lead to. A child whose value says the
// local copy of a page is current ("_z_sameCrc") takes that page's text first, once, when
// the page it names ("sPag") stays inside the page folders; otherwise the marker stays.
void GetData(EXml* reply, EXml* call, ScrPage owner, GetForm form, EXml* result);

// The number of children at the path (all names walked); -1 at a missing step.
long CountAt(EXml* reply, EXml* call);
// The number of row children ("r" and decimal digits only) at the path; -1 when missing.
long CountRowsAt(EXml* reply, EXml* call);

}  // namespace zdb
