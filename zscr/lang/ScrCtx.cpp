// The engine-wide context.
#include "ScrCtx.h"

#include "HostCtx.h"

ScrCtx& GetScrCtx() {
  static ScrCtx ctx;
  return ctx;
}

XmlTbl* ScrXml() {
  HostCtx* h = GetScrCtx().host;
  return h ? h->Xml : nullptr;
}

ApiTbl* ScrApi() {
  HostCtx* h = GetScrCtx().host;
  return h ? h->Api : nullptr;
}

MnjFrnScr* ScrBridge() { return GetScrCtx().bridge; }
