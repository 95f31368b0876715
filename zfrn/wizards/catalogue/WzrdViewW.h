// WzrdViewW: the web catalogue page of a view, a page file whose script serves one record
// of the view's table as grouped field panels; its requests go to the table's web page.
#pragma once

#include <string_view>

#include "ZDefs.h"

class EXml;
class Zdbs;

// Writes the page of the view definition at args' child 1 as result's value: 1. 0, result
// untouched, without child 1, cols or a column entry, with an empty or bad tbl or view,
// or a field whose id or tables fail the name check. cnc and path serve the key-column
// lookup of the fields' tables (no session: no lookups).
int WzrdViewW(EXml* result, EXml* args, Zdbs* cnc, const zchar* path);

// The grouped field list: one child per group (named by its id, its fields as attributes),
// the entries after it as its children until the next "grp"; an entry before the first
// "grp" a child without children.
void WzrdViewGrpLst(EXml* list, EXml* cols);
// The key order list: for positions 1, 2, ... up to the first missing, the first entry
// of that pk, named by its id, valued by its type text, with its obj as attribute.
void WzrdViewKeyLst(EXml* list, EXml* cols);
// The static options of a selection field: pairs code "=" or ":" caption, each a child
// of opts named by the caption with the code as value. Blanks before a code and after
// its separator are skipped and those ending a code dropped; a caption ends before the
// next pair's code, without the blanks and ";" between them; the last runs to the end.
void WzrdViewOptions(std::u16string_view text, EXml* opts);
