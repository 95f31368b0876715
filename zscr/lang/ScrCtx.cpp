// The engine-wide context.
#include "ScrCtx.h"

#include "HostCtx.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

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

EXml* ScrNvoElm() {
  XmlTbl* x = ScrXml();
  return x && x->NvoElm ? x->NvoElm() : nullptr;
}

EXml* ScrNvoElmCopy(EXml* src) {
  XmlTbl* x = ScrXml();
  return x && x->NvoElmCopy ? x->NvoElmCopy(src) : nullptr;
}

// Without the factory that made it an element still goes through its virtual destructor.
void ScrDelElm(EXml* elm) {
  if (!elm) return;
  XmlTbl* x = ScrXml();
  if (x && x->DelElm) x->DelElm(elm);
  else delete elm;
}

namespace {
thread_local int t_faultSite = 0;
thread_local int t_faultCode = 0;
}  // namespace

void ScrRaiseFault(int site, int code) {
  if (t_faultSite) return;
  t_faultSite = site;
  t_faultCode = code;
}

int ScrTakeFault(int* site, int* code) {
  if (!t_faultSite) return 0;
  if (site) *site = t_faultSite;
  if (code) *code = t_faultCode;
  t_faultSite = t_faultCode = 0;
  return 1;
}

namespace {
thread_local int t_bindOnly = 0;
}  // namespace

CloneBindOnly::CloneBindOnly() { ++t_bindOnly; }
CloneBindOnly::~CloneBindOnly() { --t_bindOnly; }
bool CloneBindOnly::On() { return t_bindOnly > 0; }
