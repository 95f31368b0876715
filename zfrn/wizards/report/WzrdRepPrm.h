// The report parameter list: the definition's limits turned into the one form every report
// writer reads (labels measured, field widths, fixed choices and catalogue arguments,
// field options and events), and the two statement tests the writers share.
#pragma once

#include <string_view>

class EXml;
struct WzrdRepCtx;

// A list statement: longer than 7 characters and beginning with "SELECT ", or longer than
// 4 and beginning with "ZSP ", letter case ignored.
bool WzrdRepIsListStmt(std::u16string_view stmt);
// A catalogue call: at least 12 characters, beginning with "_z_catalog(" exactly.
bool WzrdRepIsCtlg(std::u16string_view stmt);

// Fills list with r0, r1 ... from the children of limits (null gives none), raising
// *labelW (label cells) and *fieldW (set to 0 first). 0 when a parameter id or an event
// name is no plain name: they go unescaped into ids, script names and JavaScript.
int WzrdRepPrmList(WzrdRepCtx& ctx, EXml* limits, EXml* list, int* labelW, int* fieldW);
