// The web report page's writers: the catalogue fields of the parameter list, the browser
// document that webPage builds, and the nested report tables of its ReportResp. The entry
// WzrdRepWeb is declared with the other page writers in WzrdRep.h.
#pragma once

#include <string>

#include "ZDefs.h"

class EXml;

// For each parameter whose stmt begins "_z_catalog(" exactly: llave2 (its link), pag, tbl
// and llave1 (the first three arguments; one argument leaves llave1 unset) and bSearch 1.
void WzrdRepWebCtlg(EXml* prms);

// The addXml lines of the browser document, from the head to "</body>", into out.
void WzrdRepWebDoc(std::u16string& out, const zchar* rep, const zchar* title, EXml* cols, EXml* prms);

// The JavaScript lines that turn the reply tree 'temp' into nested tables, one per node of
// nodes, into out; each nested call writes its tables inside the loop of its parent's rows.
// counter: null makes one for the walk. parentCols: the parent table's column count, which
// the enclosing cell of a nested table spans less one (at least 1). Below level 30 and
// indent 60 only; deeper levels write nothing. 1.
int WzrdRepWebTbl(int level, int indent, EXml* nodes, std::u16string& out, const zchar* title, EXml* counter,
                  const zchar* parentNum, int parentCols = 0);
