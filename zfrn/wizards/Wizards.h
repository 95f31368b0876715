// The page wizards as the framework reaches them: the entries with the signatures of their
// slots in WzrdFns (zfrn/pages/page/WzrdEntry.h), the filling of those slots when the
// framework starts, and the runner of the frame command "wizard".
#pragma once

#include "ZDefs.h"

class Base;
class EXml;
class Vnt2;

// The document page wizard (slot Doc): the page of the explicit definition when it has
// children, else of the wrapper's child at index 1 (the window's document-type definition),
// as out's value; in mode 2 also the print page as out's child "Fmt". 0 for the "Inactive
// document" page and when no definition serves (out untouched), else non-zero.
int WzrdDoc(Vnt2* wnd, EXml* out, EXml* wrapper, EXml* def);

// Fills every built wizard's slot of Wzrds() and installs RunPagWzrd as the runner of the
// frame command "wizard". Called once when the framework starts; each wizard adds its
// slots here. Where an entry gives a result its slot has none for, the result is dropped,
// as the callers drop it.
void InstallWizards();

// Table maintenance page with its SQL statements from the table definition in argument 1
// (the page text into result's value). 1/0; on 0 the result is untouched.
int WzrdTable(EXml* result, EXml* args);
// The definition read back from a stored table page (the parsed page holder); its fields
// are appended to result. 1/0.
int WzrdDefTable(EXml* result, EXml* page);

// The frame command "wizard": the calling page, as a PagZ, runs the wizard that argument 0
// names with the command's result and argument list (PagZ::RunWzrd). 1; nothing runs for
// anything but a page.
int RunPagWzrd(Base* pag, EXml* result, EXml* args);
