// The page element: construction and destruction, the style sheet and its loading, the
// script object.
#include "zfrn/pages/page/PagZ.h"

#include <memory>
#include <string>

#include "api/ApiTbl.h"
#include "scr/MnjScr.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

PagZ::PagZ(int rightPag, EvntLst* lst, Vnt2* wnd, Base* parent)
    : Grupo(lst, wnd, parent, -1, -1), RightPag(rightPag) {
  SetStr(kSlotName, u"pag");
  PageFlag = 1;
  Css = this;
  EdtRootFlag = 1;
  if (XmlTbl* xml = Frn().xml) {
    ArgLst = xml->NvoElm();
    VarLst = xml->NvoElm();
    DlgLst = xml->NvoElm();
    CssLst = xml->NvoElm();
  }
  EdtGrp = new Grupo(Evnts, Wnd, this, 10, 20);
  InsChild(0, EdtGrp);
  EdtGrp->AddScrollBars(2, 0);
}

PagZ::~PagZ() {
  // A background load still running finishes first (its session waits are bounded); a
  // hand-back still queued for this page is refused from now on.
  {
    std::unique_lock<std::mutex> lock(thrMtx_);
    thrCv_.wait(lock, [this] { return working_ == 0; });
  }
  PagLink::Forget(this);
  if (Wnd) Wnd->DelPagTimers(this);
  PendReq.Clear();
  pendIn_.Wipe();
  delete OvlPag;
  OvlPag = nullptr;
  delete RepGrp;
  RepGrp = nullptr;
  DelScrObjs();
  // The children go before the lists they may still read.
  DelChildren();
  EdtGrp = nullptr;
  if (XmlTbl* xml = Frn().xml) {
    for (EXml** e : {&ArgLst, &VarLst, &DlgLst, &CssLst}) {
      if (*e) xml->DelElm(*e);
      *e = nullptr;
    }
  }
}

void PagZ::LoadXml(Elm* src, int valFlag) {
  EdtGrp = nullptr;
  Grupo::LoadXml(src, valFlag);
  for (size_t i = 0; i < GetChildCnt() && !EdtGrp; ++i) {
    Base* c = GetChildAt(i);
    if (c && c->GetElmType() == kKindGroup) EdtGrp = dynamic_cast<Grupo*>(c);
  }
}

void PagZ::DelScrObjs() {
  if (ScrObj && Frn().scr) Frn().scr->DelObjScr(ScrObj);
  ScrObj = nullptr;
  LibPags.clear();
}

void PagZ::SetBreaks(const int* bps, int count) {
  Breaks.assign(bps && count > 0 ? bps : nullptr, bps && count > 0 ? bps + count : nullptr);
}

Objeto* PagZ::GetPagScr(int* bpCount, const int** bps) {
  if (bpCount) *bpCount = static_cast<int>(Breaks.size());
  if (bps) *bps = Breaks.empty() ? nullptr : Breaks.data();
  return ScrObj;
}

int PagZ::CallScr(const zchar* call) {
  return QueueScr(this, ScrObj, call, static_cast<int>(Breaks.size()), Breaks.data());
}

// ---- Style sheet ------------------------------------------------------------------------

const zchar* PagZ::GetCssAtt(const zchar* name, const zchar* tag, const zchar* style,
                             int mode) {
  return CssRuleAtt(CssLst, name, tag, style, mode);
}

void PagZ::GetCssFnt(zchar* face, int* size, int* bold, int* underline, int* italic, int* j,
                     const zchar* tag, const zchar* style, int mode) {
  CssRuleFnt(CssLst, face, size, bold, underline, italic, j, tag, style, mode);
}

int PagZ::LoadCss(Elm* css) {
  if (!CssLst || !css) return 0;
  CssLst->Clear();
  Elm::WriteExml(css, CssLst);
  const Att* a = css->FindAtt(u"pag");
  const zchar* name = a ? a->GetStr(kSlotText) : nullptr;
  if (!name || !*name) return 0;
  // The sheet's copy lies in the local copy folder; a prefix that picks another folder is
  // refused, so a page cannot make the reader leave it.
  if (name[0] == u'_') return 0;
  zchar path[kPagPathMax];
  if (!Wnd || !GetPagPath(Wnd, name, kPathTemp, path)) return 0;
  for (zchar* c = path; *c; ++c) {
    if (*c == u'/') *c = u'\\';
  }
  ApiTbl* api = Frn().api;
  XmlTbl* xml = Frn().xml;
  if (!api || !xml) return 0;
  const int len = api->TxtGetLen(path);
  std::u16string text;
  if (len > 0) {
    std::unique_ptr<zchar[]> buf(new zchar[static_cast<size_t>(len) + 1]());
    uint32_t crc = 0;
    if (api->TxtLoad(path, buf.get(), static_cast<size_t>(len), &crc)) text = buf.get();
  }
  EXml* doc = xml->NvoElm();
  ParseTxtExml(text.c_str(), doc);
  EXml* pag = nullptr;
  if (doc->GetName() && TxtCmp(doc->GetName(), u"pag") == 0) pag = doc;
  if (!pag) pag = doc->GetChild(u"pag", 0, 0, 0);
  EXml* sheet = pag ? pag->GetChild(u"css", 0, 0, 0) : nullptr;
  if (sheet) CssLst->Copy(sheet);
  xml->DelElm(doc);
  return 1;
}
