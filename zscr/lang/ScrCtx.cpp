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
struct KeptArg {
  EXml* elm = nullptr;  // made by the host's factory
  bool lent = false;
};
KeptArg& Kept() {
  static KeptArg k;
  return k;
}
}  // namespace

ScrArgElm::ScrArgElm() {
  KeptArg& ctx = Kept();
  if (ctx.lent) {
    elm_ = ScrNvoElm();
    return;
  }
  if (!ctx.elm) ctx.elm = ScrNvoElm();
  elm_ = ctx.elm;
  kept_ = ctx.lent = elm_ != nullptr;
}

// What a callee did to the element beyond its value (none of ours does) is not carried
// into the next call: such an element is let go.
ScrArgElm::~ScrArgElm() {
  if (!kept_) {
    ScrDelElm(elm_);
    return;
  }
  KeptArg& ctx = Kept();
  ctx.lent = false;
  if (elm_->GetNameOrNull() || elm_->GetAttCount() || elm_->GetChildCount(nullptr) || elm_->GetUserData()) {
    ctx.elm = nullptr;
    ScrDelElm(elm_);
  }
}

void ScrDropKept() {
  KeptArg& ctx = Kept();
  if (ctx.lent) return;  // still in a call's hands: it goes back when the call ends
  ScrDelElm(ctx.elm);
  ctx.elm = nullptr;
}

int g_scrFaultSite = 0;
namespace {
int g_scrFaultCode = 0;
}  // namespace

void ScrRaiseFault(int site, int code) {
  if (g_scrFaultSite) return;
  g_scrFaultSite = site;
  g_scrFaultCode = code;
}

int ScrTakeFault(int* site, int* code) {
  if (!g_scrFaultSite) return 0;
  if (site) *site = g_scrFaultSite;
  if (code) *code = g_scrFaultCode;
  g_scrFaultSite = g_scrFaultCode = 0;
  return 1;
}
