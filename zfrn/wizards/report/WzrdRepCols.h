// The report's column tree: the definition's flat column list turned into nested tables,
// the columns laid out on character cells with their alignments, the widest row, the
// measured title lines, and the limits and names every report writer relies on.
#pragma once

#include "ZDefs.h"

class EXml;
struct WzrdRepCtx;

// Fills level with the tables whose columns cols lists: one node per table, named by its
// data path, with `data`, the table fields, `cols`, `child` and `parents`. Called with the
// root, null and null; recursive calls pass a node's parents and name.
void WzrdRepColTree(WzrdRepCtx& ctx, EXml* level, EXml* cols, EXml* parents, const zchar* encName);
// Writes nSp, xSp, acel and xcel on every column entry of the tree: the anchor sweep, then
// the placement, over one anchor table per call.
void WzrdRepColCells(WzrdRepCtx& ctx, EXml* root);
// Raises every alignment anchor to the furthest point its columns ask for; each call sweeps
// its level twice, so a table at depth d is visited 2^(d+1) times.
void WzrdRepColSweep(WzrdRepCtx& ctx, EXml* level, int depth, EXml* anchors);
// Places every column against the anchors the sweep left (the anchors stay as they are).
void WzrdRepColPlace(WzrdRepCtx& ctx, EXml* level, int depth, EXml* anchors);
// Raises *max to the largest acel of the tree.
void WzrdRepMaxCel(WzrdRepCtx& ctx, int* max, EXml* level, int depth);
// The title lines of header as r0, r1 ... with tit and w2 (cells of 10 units, measured in the
// current measuring font), raising *max to the widest w2.
void WzrdRepTitles(WzrdRepCtx& ctx, EXml* header, EXml* list, int* max);

// The most tables on one level and the deepest tree the report writers take: beyond them
// the section numbers 10 * parent + i + 1 stop being unique (an eleventh sibling meets the
// next parent's first), and deeper trees overflow them while the anchor sweep doubles.
inline constexpr int kWzrdRepMaxTables = 10;
inline constexpr int kWzrdRepMaxLevels = 9;
// 1 when no level of the tree holds more than kWzrdRepMaxTables tables and it is at most
// kWzrdRepMaxLevels deep.
int WzrdRepTreeFits(EXml* level, int depth = 0);

// 1 when every name of the definition that the writers put unescaped into attributes,
// script literals and JavaScript is a name: rep and repFto (page names), each col of cols,
// each segment of a column's data path, the event names of its evnts (blanks around them
// allowed) and every data-source name of _z_body.
int WzrdRepNamesOk(EXml* def, EXml* cols);
