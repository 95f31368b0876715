// The globals of one control library.
#include "controls/common/CtlLib.h"

#include "HostCtx.h"
#include "xml/XmlTbl.h"

namespace {

// Written by every NvoObjDLL call, read on the user-interface thread only.
MnjWin* g_win = nullptr;
HostCtx* g_ctx = nullptr;

}  // namespace

void CtlSetGlobals(MnjWin* win, HostCtx* ctx) {
  g_win = win;
  g_ctx = ctx;
}

MnjWin* CtlWin() { return g_win; }
HostCtx* CtlCtx() { return g_ctx; }

EXml* CtlNvoElm() {
  return g_ctx && g_ctx->Xml && g_ctx->Xml->NvoElm ? g_ctx->Xml->NvoElm() : nullptr;
}

EXml* CtlNvoElmCopy(EXml* src) {
  return g_ctx && g_ctx->Xml && g_ctx->Xml->NvoElmCopy ? g_ctx->Xml->NvoElmCopy(src) : nullptr;
}

void CtlDelElm(EXml* elm) {
  if (elm && g_ctx && g_ctx->Xml && g_ctx->Xml->DelElm) g_ctx->Xml->DelElm(elm);
}
