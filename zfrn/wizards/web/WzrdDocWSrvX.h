// The server exchange of the web document page's client object Doc: the requests it
// sends through the page's Server channel and the handling of their answers, written at
// their places in the object's method order.
#pragma once

struct WzrdDocWCtx;

// Folio, GetPrvDoc, Code, Save and Delete.
void WzrdDocWSrvRequests(WzrdDocWCtx& c);
// SrvResp, FolioResp, CodeResp, SaveResp, DeleteResp, DataResp and setDoc.
void WzrdDocWSrvAnswers(WzrdDocWCtx& c);
// PrvDocDisplay (before PrvDocClose).
void WzrdDocWSrvPrvDoc(WzrdDocWCtx& c);
// PrvItemsDisplay and PrvItemsClose.
void WzrdDocWSrvPrvItems(WzrdDocWCtx& c);
// SearchSrv.
void WzrdDocWSrvSearch(WzrdDocWCtx& c);
