// The document page wizard's entry and generator: which definition serves, the mode and
// switches, the layout, the "Inactive document" page and the hand-over of the text.
#include <new>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/wizards/document/WzrdDocCtx.h"
#include "zfrn/wizards/document/WzrdDocGen.h"
#include "zfrn/xml/SchemaText.h"

namespace {

// Room for a typical page, so that it is written without growing the text.
constexpr size_t kOutReserve = 100000;

void Head(WzrdDocCtx* c) {
  WzrdOut& o = c->outTxt;
  o.Raw(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>").Eol();
  o.Open(u"pag").Att(u"xmlns", kPageNamespace).Att(u"tit", c->group).End().Eol();
}

// Steps 1 to 3: the definition's texts, the extra inputs and the switches.
void ReadDef(WzrdDocCtx* c) {
  EXml* d = c->defElm;
  c->defMode = 1;
  c->rootGrp = GetChildTxt(d, u"grand");
  c->type = GetChildTxt(d, u"type");
  c->group = GetChildTxt(d, u"group");
  c->typeCode = GetChildTxt(d, u"typeCode");
  c->gender = GetChildTxt(d, u"gender");
  c->folioField = GetChildTxt(d, u"foliofield");
  const std::u16string rootDoc = GetChildTxt(d, u"rootDoc");
  c->supplierSide = c->gender == u"P" ? 1 : 0;
  if (!rootDoc.empty()) {
    c->defMode = 2;
    c->rootGrp = rootDoc;
  }
  if (EXml* extra = d->GetChild(u"extraInputs", 0, 0, 0)) WzrdDocExtraIn(c, extra, c->extraElm);
  c->extraCode = GetChildTxt(d, u"extraCode");
  c->docPage = GetChildTxt(d, u"docPage");
  c->local = WzrdChildVal(d, u"local");
  WzrdDocReadSw(c);
}

}  // namespace

void WzrdDocInactive(WzrdDocCtx* c, int classic) {
  WzrdOut& o = c->outTxt;
  o.Tabs(classic ? 2 : 1).Empty(u"br").Empty(u"sp");
  o.Open(u"txt").Att(u"dim", u"9").End().Xml(WzrdDocTr(c, u"Inactive document")).Close(u"txt");
  o.Empty(u"sp").Eol();
  o.Tabs(classic ? 1 : 0).Close(u"grp").Eol();
  o.Close(u"pag").Eol();
}

int WzrdDocGen(WzrdDocCtx* c, EXml* out) {
  WzrdElm extra(Frn().xml);
  if (!extra) return 0;
  c->extraElm = extra.Get();
  ReadDef(c);
  c->outTxt.Clear();
  c->outTxt.Str().reserve(kOutReserve);
  Head(c);
  if (WzrdDocIsCurrent(c)) {
    WzrdDocMainGrp(c);
    if (c->defMode == 1 && c->type.empty()) {
      WzrdDocInactive(c, 0);
      out->SetVal(c->outTxt.Txt().c_str());
      return 0;
    }
    WzrdDocPage(c);
  } else {
    WzrdDocClassicGrp(c);
    if (c->type.empty()) {
      WzrdDocInactive(c, 1);
      out->SetVal(c->outTxt.Txt().c_str());
      return 0;
    }
    WzrdDocClassic(c);
  }
  out->SetVal(c->outTxt.Txt().c_str());
  if (c->defMode == 2 && WzrdDocPrintPag(c, c->outTxt, c->extraElm)) out->AddChild(u"Fmt", c->outTxt.Txt().c_str());
  return 1;
}

int WzrdDoc(Vnt2* wnd, EXml* out, EXml* wrapper, EXml* def) {
  if (!out) return 0;
  EXml* d = def && def->GetChildCount(nullptr) > 0 ? def : nullptr;
  if (!d && wrapper) d = wrapper->GetChildAt(1);
  if (!d) return 0;
  try {
    WzrdElm panel(Frn().xml);
    if (!panel) return 0;
    WzrdDocCtx c;
    c.pageWnd = wnd;
    c.defElm = d;
    c.panelElm = panel.Get();
    return WzrdDocGen(&c, out);
  } catch (const std::bad_alloc&) {
    // What was already stored in the output stays; the guards free the scratch elements.
    return 0;
  }
}
