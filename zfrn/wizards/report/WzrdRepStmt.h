// The report's data statements: the statement tree that the data function's statements are
// written from.
#pragma once

class EXml;
struct WzrdRepCtx;

// The data sources of level (the definition's _z_body, then each source's hijos) as r0, r1
// ... of out, each with stmt, data and source and the children hijos and padres (the keys
// of the source and its ancestors, top first). Called with _z_body, an empty element and
// null.
void WzrdRepStmtTree(WzrdRepCtx& ctx, EXml* level, EXml* out, EXml* padres);
