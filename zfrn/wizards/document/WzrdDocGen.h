// The pieces of the document page generator: the page bodies of both layouts, the extra
// inputs a definition supplies, the scripts, and the generator that joins them.
#pragma once

#include <string>

#include "ZDefs.h"

class EXml;
class WzrdOut;
struct WzrdDocCtx;

// Writes the page for the run's definition into out's value (and in mode 2 the print
// page as its child "Fmt"). 0 for the "Inactive document" page and after a failure.
int WzrdDocGen(WzrdDocCtx* c, EXml* out);

// ---- Current layout ---------------------------------------------------------------------
// The start of the group MainGrp and its first br.
void WzrdDocMainGrp(WzrdDocCtx* c);
// The rest of the current page, from "General information" to the style sheet.
void WzrdDocPage(WzrdDocCtx* c);

// ---- Classic layout ---------------------------------------------------------------------
// The start tag of the classic grey group.
void WzrdDocClassicGrp(WzrdDocCtx* c);
// The classic page after its group's start tag: rows, grid, panels, buttons, the group's
// end, then the classic script and the end of the page.
void WzrdDocClassic(WzrdDocCtx* c);
// The classic script and the end of the page.
void WzrdDocClassicScr(WzrdDocCtx* c);
// The panel lists kept in panelElm (children izq and der, rows r0 ...), their rows written
// by kind, and the block that writes the queued rows in pairs and consumes them.
void WzrdDocAddIzq(WzrdDocCtx* c, int kind, const zchar* label, const zchar* id, int available, const zchar* handler);
void WzrdDocAddDer(WzrdDocCtx* c, int kind, const zchar* label, const zchar* id, int available, const zchar* handler);
void WzrdDocRowIzq(WzrdDocCtx* c, int kind, const zchar* label, const zchar* id, int available, const zchar* handler);
void WzrdDocRowDer(WzrdDocCtx* c, int kind, const zchar* label, const zchar* id, int available, const zchar* handler);
void WzrdDocPanels(WzrdDocCtx* c);
// The accounts and journal functions of the classic script. 1.
int WzrdDocAccScr(WzrdDocCtx* c, int accounts);

// ---- Both ---------------------------------------------------------------------------------
// The "Inactive document" ending after the group's start: classic 0 or 1.
void WzrdDocInactive(WzrdDocCtx* c, int classic);

// ---- Scripts ------------------------------------------------------------------------------
// The current script after the style sheet: the script element and the end of the page.
void WzrdDocCurScr(WzrdDocCtx* c);
// The item grid functions (the current or the classic variant by the layout). 1.
int WzrdDocItemsScr(WzrdDocCtx* c, int dueDate, int advance, int tax, int price, const std::u16string& nd);
// The classic variant of the item grid functions, by side.
void WzrdDocItemsClassic(WzrdDocCtx* c, int dueDate, int advance, int tax);
// The portfolio functions, classic variant when classic is 1. 1.
int WzrdDocPrtfScr(WzrdDocCtx* c, int classic);

// ---- Print page ---------------------------------------------------------------------------
// The print page of a mode 2 definition into out (replacing what it held). 1.
int WzrdDocPrintPag(WzrdDocCtx* c, WzrdOut& out, EXml* extraElm);

// ---- Extra inputs -----------------------------------------------------------------------
// Reads the items of extraInputs into rows of extraElm, one child per section.
void WzrdDocExtraIn(WzrdDocCtx* c, EXml* extraInputs, EXml* extraElm);
// The page fields of a section (null: none) at indent tabs; the number of rows written.
int WzrdDocExtraFld(WzrdDocCtx* c, EXml* section, WzrdOut& out, int indent);
// The printable fields of a section for the print page; br carries exe and rem equal to
// the marker when it is non-empty. The number of rows written.
int WzrdDocExtraPrt(WzrdDocCtx* c, EXml* section, WzrdOut& out, int indent, const zchar* marker);
// The extra inputs' lines of the standard function fn ("DataDelete", "EnableObj",
// "XmlToPag", "PagToXml"); 0 for an empty name, else 1.
int WzrdDocExtraCode(WzrdDocCtx* c, EXml* extraElm, WzrdOut& out, const zchar* fn, int lock);
// The report lines of a section's printable fields, on one line; the number written.
int WzrdDocExtraRep(WzrdDocCtx* c, EXml* section, WzrdOut& out, int indent);
// The section element of extraElm with that name, or null.
EXml* WzrdDocExtraSec(WzrdDocCtx* c, const zchar* name);
