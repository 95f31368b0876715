// The parts of the web document page that follow its client objects: the shared client
// blocks and the data section with the page functions, the HTML body, the printed
// document and the page script's server functions.
#pragma once

struct WzrdDocWCtx;

// The client grid objects: Prod, InvAux, AuxStock, PrvDoc, PrvItems, Advance, Portfolio
// and Journal, each under its switch.
void WzrdDocWGrids(WzrdDocWCtx& c);
// The client library, PrintObj, the frame state, the page's instances, the data section
// and the page functions, up to the end of the script block.
void WzrdDocWAfterObjects(WzrdDocWCtx& c);
// The client function PrintDoc, among the page functions.
void WzrdDocWPrintDoc(WzrdDocWCtx& c);
// The HTML body: panels, grids, summary, actions, dialogs and the start call.
void WzrdDocWBody(WzrdDocWCtx& c);
// The page script's server functions after webPage: Page, Server and the functions it
// dispatches to.
void WzrdDocWServer(WzrdDocWCtx& c);
