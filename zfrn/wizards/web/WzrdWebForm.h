// The form builders of generated web pages: the translated label, inputs, selects, text
// areas, the field buttons, the label-and-field rows and the caption's tool bar.
//
// Fragment builders (WzrdWebTr, WzrdWebInp, WzrdWebInpChg, WzrdWebTxtArea, WzrdWebSrchBut,
// WzrdWebImpBut) append payload inside a line the caller has opened; line builders emit
// whole lines. Slots named "ignored" exist for the callers and have no effect. Texts may be
// null (read as empty) unless a slot says otherwise.
//
// Input type codes: 0 text, 1 number (right-aligned), 2 date and 3 time (size 8), 4
// "string", 5 checkbox, any other number. Defaults: "_z_year", "_z_month", "_z_day",
// "_z_dateyear", "_z_datemonth", "_z_date" (computed when the page script runs; the end of
// period flag takes the last day), "_z_white" (empty), any other text as it stands.
// Change handler: empty gives Change(id), "_z_id" the page function id(), any other text
// is the handler.
#pragma once

#include <string>

#include "ZDefs.h"

class EXml;

// tr("label") with the label entity-escaped, in the backslash form of the literal.
void WzrdWebTr(const zchar* text, std::u16string& out);

void WzrdWebInp(const zchar* id, int type, const zchar* size, std::u16string& out, const zchar* dflt,
                int endPeriod, int autofocus, int disabled, const zchar* dataSet, const zchar* field,
                const zchar* handler, int fromRecord, int ignored, int width, const zchar* cls);
void WzrdWebInpChg(const zchar* id, int type, const zchar* size, std::u16string& out, int width, int disabled,
                   int ignored1, const zchar* ignored2, const zchar* cls);

// A select with its options: static ones from the children of opts (value the child's
// text, text its name) unless opts is null, empty or starts with a child "events"; else a
// page-script loop over the data set's rows. level (at most 14) gives 2*level blanks.
void WzrdWebSel(const zchar* id, int type, unsigned level, std::u16string& out, const zchar* dflt, int last,
                int ignored1, const zchar* dataSet, const zchar* valueField, const zchar* handler,
                int fromRecord, int ignored2, const zchar* keyField, const zchar* text1, const zchar* text2,
                EXml* opts, int noBlank);
// A code select: options "name - code" from the data set, keyed by z_code, no blank.
void WzrdWebSelCode(const zchar* id, int ignored1, int ignored2, std::u16string& out, int ignored3,
                    const zchar* dataSet, int ignored4, const zchar* nameField, int ignored5, const zchar* dflt);

void WzrdWebRowInp(const zchar* id, int type, const zchar* label, const zchar* dflt, const zchar* field,
                   int endPeriod, int ownHandler, int searchBut, const zchar* tableBut, std::u16string& out,
                   unsigned level, int fromRecord, int ignored, const zchar* size, int autofocus);
void WzrdWebRowCmb(const zchar* id, int type, const zchar* label, const zchar* dflt, const zchar* valueField,
                   int last, int ownHandler, int searchBut, const zchar* tableBut, std::u16string& out,
                   unsigned level, int fromRecord, int ignored1, int ignored2, int ignored3,
                   const zchar* keyField, const zchar* text1, const zchar* text2, EXml* opts, int ignored4,
                   int ignored5, int blank);

void WzrdWebTxtArea(const zchar* id, const zchar* rows, const zchar* cols, std::u16string& out, int ignored,
                    int disabled);
// A row with an 80-column text area; a null label writes no label cell.
void WzrdWebRowTxtArea(const zchar* id, const zchar* rows, int ignored1, std::u16string& out, int ignored2,
                       int ignored3, int ignored4, const zchar* label);

// The search (_zs_ + id) and table-edit (_zf_ + id) image buttons of a field.
void WzrdWebSrchBut(const zchar* id, std::u16string& out);
void WzrdWebImpBut(const zchar* id, std::u16string& out);

// The caption bar contents: the title, the exit button _z_butc and the asked buttons.
void WzrdWebToolBar(std::u16string& out, const zchar* title, int first, int previous, int next, int last,
                    int del, int apply, int help);
