// The report's data statements: the statement tree that the data function's statements are
// written from, the parameter statements of the screen, the Exec function that runs what
// was queued, and the data function's statements with the parameter values spliced in.
#pragma once

#include <string_view>

class EXml;
class WzrdOut;
struct WzrdRepCtx;

// The data sources of level (the definition's _z_body, then each source's hijos) as r0, r1
// ... of out, each with stmt, data and source and the children hijos and padres (the keys
// of the source and its ancestors, top first). Called with _z_body, an empty element and
// null.
void WzrdRepStmtTree(WzrdRepCtx& ctx, EXml* level, EXml* out, EXml* padres);
// The statements that fetch the parameters' choices and first keys, after one reset line
// of their data sets. 1 when some parameter has data to fetch, else 0 and nothing written.
int WzrdRepPrmStmts(WzrdOut& out, EXml* prms);
// The function Exec(dat1, ..., dat10) at two tabs: runs the queued statements, reports a
// lost connection or the first named data set that failed; the connection's result.
void WzrdRepExecFun(WzrdOut& out);
// For each statement of the tree level at depth, cmd="..." with the parameter references
// _z@(id) replaced by the parameter's script variable entering as a safe literal, then
// zdb.stmt of cmd into the data set named by the source's path; then its sub-sources.
void WzrdRepDataStmts(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, EXml* prms, int depth);
// The statement text with its parameter references replaced, as written between the
// quotes of cmd="...".
void WzrdRepStmtRefs(WzrdOut& out, std::u16string_view stmt, EXml* prms);
