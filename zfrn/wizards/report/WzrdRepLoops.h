// The report writers that walk the column tree table by table: the section numbers that
// tie a table's loop variables, values and format sections together, the print and export
// loops of the page script, the heading rows, detail and sum sections of the format page,
// and the sum loops of the data function.
#pragma once

#include <optional>

#include "zfrn/wizards/WzrdDef.h"

class EXml;
class WzrdOut;
struct WzrdRepCtx;

// The section number of the table at position i of a level at depth: 10 times the number
// of the enclosing table (the counter's r(depth-1); 0 at the top) + i + 1, stored as the
// counter's r(depth). The entry's limits (10 tables a level, 9 levels) keep it unique.
int WzrdRepSecNum(EXml* counter, int depth, int i);

// The loop counter of a walk: the caller's element, or one made for a walk that starts
// without one and freed when the walk ends.
class WzrdRepCounter {
public:
  explicit WzrdRepCounter(EXml* given);
  EXml* Get() const { return elm_; }

private:
  std::optional<WzrdElm> own_;
  EXml* elm_ = nullptr;  // not owned when given
};

// The arguments that reach a table's rows inside the current rows of its ancestors: for
// every depth j above it `"{key j}","r"&i{number j},`, then `"{own key}"`, the keys from the
// node's parents and the numbers from the counter.
void WzrdRepPath(WzrdOut& out, EXml* node, int depth, EXml* counter);

// ---- Page script loops ---------------------------------------------------------------------
// Print: one loop per table, rep.set of every column (after the code lines of the definition
// column at ctx.colPos, which counts on), the row section C{N}, the sub-table loops, "line"
// for a separator table, the totals and the footer CF{N} of a table of two columns or more.
void WzrdRepPrintLoops(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, EXml* cols, int depth, EXml* counter);
// Export: one title row per table, depth first (empty cells for earlier siblings, depth and
// skipped export columns, then the titles).
void WzrdRepExportTits(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, int depth);
// Export: one row per table row, in the loops of the print walk.
void WzrdRepExportRows(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, int depth, EXml* counter);

// ---- Format page lines ---------------------------------------------------------------------
// The heading rows of the tree, one per table, each followed by "<br/>", in the current
// measuring font for the first and "Arial,16" after it.
void WzrdRepHdrRows(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, int depth);
void WzrdRepHdrRow(WzrdRepCtx& ctx, int index, WzrdOut& out, EXml* level, int depth);
// The detail section C{N} and the sum section CF{N} of every table.
void WzrdRepDetLines(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, int depth, EXml* counter);
// The sum loops of the data function: every summed column added up over its table's rows
// and stored on the table; a level without any column writes its loops behind "//".
void WzrdRepSums(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, int depth, EXml* counter);
// 1 when a table of the level has a column.
int WzrdRepHasCols(WzrdRepCtx& ctx, EXml* level);
