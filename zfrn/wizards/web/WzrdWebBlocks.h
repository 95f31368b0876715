// The shared blocks of every generated web page: the style sheet, the search and message
// dialogs with the modal frame they share, the message methods of the page's Doc, the
// catalogue frame, and the script pieces the record pages share (globals, event functions,
// arrow keys, closeFrame, Resize). Each appends whole addXml lines to the output text.
#pragma once

#include <string>
#include <string_view>

#include "ZDefs.h"

// The 50 style rules, one line each, for the page's style element.
void WzrdWebCss(std::u16string& out);
// The hidden search dialog (12 lines), for the page body.
void WzrdWebSearchDlg(std::u16string& out);
// Doc.prototype.MssgDisplay and MssgClose (6 lines), after the page's Doc.
void WzrdWebMsgScr(std::u16string& out);
// The hidden message dialog (16 lines), for the page body. Its exit button is _z_butcM,
// which every page's Click and KeyDown treat as the tool bar's _z_butc.
void WzrdWebDlgDiv(std::u16string& out);
// The catalogue frame: its state line, its two client functions (12 lines) and its div
// with the iframe (3 lines).
void WzrdWebFrameVars(std::u16string& out);
void WzrdWebFrameScr(std::u16string& out);
void WzrdWebFrameDiv(std::u16string& out);

// The modal dialog frame that the search, message and auxiliary dialogs share: the three
// outer divs and the caption bar with its title span and exit button (7 lines) ...
void WzrdWebDlgOpen(std::u16string& out, const zchar* name, const zchar* titleId, const zchar* title,
                    const zchar* exitId);
// ... the dialog's rows in between, then the three lines closing the outer divs.
void WzrdWebDlgClose(std::u16string& out);

// The client globals zml, scr and doc (3 lines), before the page's data section.
void WzrdWebGlobals(std::u16string& out);
// The page's event functions that hand each event to doc or scr (8 lines).
void WzrdWebEventScr(std::u16string& out);
// The part of Doc.prototype.KeyDown from the screen's own key handling to the arrow keys
// on the search controls and the tool bar (12 lines); the caller closes the arrow-key block.
void WzrdWebKeyDirScr(std::u16string& out);
// closeFrame: it empties and hides the catalogue frame, hands a chosen value to the page
// by the two whole lines top (a header value) and cell (a grid cell), and gives the focus back.
void WzrdWebFrameClose(std::u16string& out, std::u16string_view top, std::u16string_view cell);
// Resize up to the search dialog's fit (10 lines); the caller fits its own dialogs, then
// the close fits the message dialog and ends the function (2 lines).
void WzrdWebResizeOpen(std::u16string& out);
void WzrdWebResizeClose(std::u16string& out);
