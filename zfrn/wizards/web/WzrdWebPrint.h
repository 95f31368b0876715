// The pieces only the web document page carries: its auxiliary grid dialogs and the print
// preview (style rule, Doc methods, the PrintObj object, the preview div and the server
// function that fetches the stored document).
#pragma once

#include <string>

#include "ZDefs.h"

// A modal grid dialog "div" + name with the grid "t" + name; "InvAux" adds the comments
// box; the button row holds "cancel" + name and "update" + name as asked (none: no row).
void WzrdWebAuxDlg(const zchar* name, std::u16string& out, int cancel, int update);
// The #divPrint rules, for the page's style element: the preview and its blue title cells.
void WzrdWebPrintCss(std::u16string& out);
// Doc.prototype.Print, PrintClose and PrintResp (11 lines); all adds the members all="Y"
// and assign="0" to the print request.
void WzrdWebPrintScr(std::u16string& out, int all);
// The client object PrintObj under its banner line.
void WzrdWebPrintObj(std::u16string& out);
// The preview div (10 lines), for the page body.
void WzrdWebPrintDiv(std::u16string& out);
// The page-script function Print(eIn) (9 lines), among the page's server functions.
void WzrdWebPrintSrv(std::u16string& out);
