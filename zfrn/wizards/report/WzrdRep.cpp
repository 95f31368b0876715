// The report wizard's entry and generator: the definition read and checked, the missing
// columns asked from the server, the style tables and fonts, the column tree with its
// cells, the parameter list, the statement tree and the title lines, then the page writers
// into a scratch products element whose products go into the result only when all of
// them were written.
#include "zfrn/wizards/report/WzrdRep.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "api/ApiTbl.h"
#include "db/Zdbs.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/report/WzrdRepCols.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepPrm.h"
#include "zfrn/wizards/report/WzrdRepStmt.h"
#include "zfrn/xml/XmlDct.h"

namespace {

using Str = std::u16string;

Str Txt(EXml* e, const zchar* name) {
  EXml* c = e ? e->GetChild(name, 0, 0, 0) : nullptr;
  return c ? c->GetVal() : u"";
}

// The css section of a parsed style page: its pag element's css child, or null.
EXml* CssOf(EXml* parsed) {
  EXml* pag = parsed ? parsed->GetChild(u"pag", 0, 0, 0) : nullptr;
  return pag ? pag->GetChild(u"css", 0, 0, 0) : nullptr;
}

// The fonts of the MainTitle and HeaderBold rules of a css section ("Arial,16" for a rule
// without one); the last rule of an id wins, rules for txt and inp are passed over.
void ReadFonts(EXml* css, WzrdRepRun& run) {
  for (size_t i = 0; css && i < css->GetChildCount(nullptr); ++i) {
    EXml* rule = css->GetChildAt(i);
    const Str obj = rule->GetAttVal(u"obj");
    if (obj == u"txt" || obj == u"inp") continue;
    const Str id = rule->GetAttVal(u"id");
    Str fnt = rule->GetAttVal(u"fnt");
    if (fnt.empty()) fnt = u"Arial,16";
    if (id == u"MainTitle") run.titleFnt = fnt;
    else if (id == u"HeaderBold") run.boldFnt = fnt;
  }
}

// A style table loaded from a parsed style page's css section; null without one.
EXml* StyleOf(XmlTbl* xml, EXml* parsed) {
  EXml* css = CssOf(parsed);
  if (!css || !xml || !xml->NvoElm) return nullptr;
  EXml* style = xml->NvoElm();
  WzrdCssLoad(css, style);
  return style;
}

// The frame command's result takes the products: the page text as its value and the
// children base, consult and html, each replacing what was there.
void Store(EXml* products, EXml* result) {
  result->SetVal(products->GetVal());
  for (const zchar* name : {u"base", u"consult", u"html"}) {
    EXml* src = products->GetChild(name, 0, 0, 0);
    if (src) result->GetChild(name, 0, 1, 1)->Copy(src);
  }
}

void SetFnt(ApiTbl* api, const Str& fnt) {
  if (api && api->MsrSetFnt) api->MsrSetFnt(fnt.empty() ? nullptr : fnt.c_str());
}

}  // namespace

int WzrdRep(EXml* result, EXml* args, Zdbs* cnc, const zchar* path) {
  EXml* def = result && args ? args->GetChildAt(1) : nullptr;
  if (!def) return 0;
  WzrdRepCtx ctx;
  ctx.result = result;
  ctx.def = def;
  ctx.cnc = cnc;
  const Str fmt = WzrdChildTxt(args, 2), prm = WzrdChildTxt(args, 3);
  try {
    return WzrdRepGen(ctx, path, fmt.c_str(), prm.c_str());
  } catch (...) {
    return 0;
  }
}

WzrdRepWork::WzrdRepWork(WzrdRepCtx& c)
    : ctx(c), xml(Frn().xml), prms(xml), stmts(xml), tree(xml), titles(xml), reply(xml), stylePage(xml), products(xml) {}

WzrdRepWork::~WzrdRepWork() {
  for (EXml** s : {&ctx.prmStyle, &ctx.fmtStyle}) {
    if (*s && xml && xml->DelElm) xml->DelElm(*s);
    *s = nullptr;
  }
}

int WzrdRepPrep(WzrdRepWork& w, const zchar* path, const zchar* fmtStyle, const zchar* prmStyle) {
  WzrdRepCtx& ctx = w.ctx;
  WzrdRepRun& run = w.run;
  ApiTbl* api = Frn().api;
  EXml* def = ctx.def;
  EXml* cols = def ? def->GetChild(u"cols", 0, 0, 0) : nullptr;
  if (!cols || !w.Ok()) return 0;

  // Missing columns: one tree request with the whole definition.
  if (cols->GetChildCount(nullptr) == 0) {
    def->SetAttVal(u"mode", u"2");
    if (!ctx.cnc) return 0;
    ctx.cnc->ExecTreeReq(def, w.reply.Get(), path ? path : u"");
    cols = w.reply->GetChild(u"cols", 0, 0, 0);
    if (!cols) return 0;
  }

  // Fonts and style tables.
  ParseTxtExml(fmtStyle, w.stylePage.Get());
  ReadFonts(CssOf(w.stylePage.Get()), run);
  if (prmStyle && *prmStyle) {
    WzrdElm parsed(w.xml);
    if (parsed) ParseTxtExml(prmStyle, parsed.Get());
    ctx.prmStyle = StyleOf(w.xml, parsed.Get());
  }
  if (fmtStyle && *fmtStyle) ctx.fmtStyle = StyleOf(w.xml, w.stylePage.Get());

  // The data-source tree and the column tree, checked before anything is written.
  EXml* tree = w.tree.Get();
  WzrdRepQuery(def, tree);
  WzrdRepColTree(ctx, tree, cols, nullptr, nullptr);
  if (!WzrdRepTreeFits(tree) || !WzrdRepNamesOk(def, cols)) return 0;
  ctx.ratioQ = WzrdChildVal(def, u"ratioQ");
  run.body = def->GetChild(u"_z_body", 0, 0, 0);
  run.rep = Txt(def, u"rep");
  run.extraCode = Txt(def, u"extraCode");
  run.css = Txt(def, u"css");
  run.cssRep = Txt(def, u"cssRep");
  run.repFto = Txt(def, u"repFto");

  w.msr.emplace(api);
  run.limits = def->GetChild(u"limits", 0, 0, 0);
  run.header = def->GetChild(u"header", 0, 0, 0);
  if (!run.header) return 0;
  run.nTitles = static_cast<int>(run.header->GetChildCount(nullptr));
  run.landscape = WzrdChildVal(def, u"Landscape");
  ctx.bZ80 = WzrdChildVal(def, u"bZ80");
  ctx.bZ7 = WzrdChildVal(def, u"bZ7");

  if (!WzrdRepPrmList(ctx, run.limits, w.prms.Get(), &run.labelW, &run.fieldW)) return 0;
  run.pageW = std::max(50, static_cast<int>(std::trunc(run.labelW * 1.1 + 1)) + run.fieldW + 6);
  if (run.body) WzrdRepStmtTree(ctx, run.body, w.stmts.Get(), nullptr);
  WzrdRepColCells(ctx, tree);

  SetFnt(api, run.titleFnt);
  WzrdRepTitles(ctx, run.header, w.titles.Get(), &run.titleW);
  SetFnt(api, u"Arial,16");
  EXml* first = w.titles->GetChildAt(0);
  run.title = first ? first->GetAttVal(u"tit") : run.rep;
  run.cols = tree;
  run.defCols = cols;
  run.prms = w.prms.Get();
  run.stmts = w.stmts.Get();
  run.titles = w.titles.Get();
  return 1;
}

int WzrdRepGen(WzrdRepCtx& ctx, const zchar* path, const zchar* fmtStyle, const zchar* prmStyle) {
  EXml* result = ctx.result;
  if (!result) return 0;
  WzrdRepWork w(ctx);
  if (!WzrdRepPrep(w, path, fmtStyle, prmStyle)) return 0;
  const WzrdRepRun& run = w.run;
  EXml* products = w.products.Get();

  // The writers put their products into the scratch element.
  ctx.result = products;
  struct ResultBack {
    WzrdRepCtx& ctx;
    EXml* result;
    ~ResultBack() { ctx.result = result; }
  } back{ctx, result};
  Str page, base;
  if (!WzrdRepScreen(ctx, run, page)) return 0;
  products->SetVal(page.c_str());
  if (!WzrdRepFormat(ctx, run, base)) return 0;
  products->GetChild(u"base", 0, 1, 0)->SetVal(base.c_str());
  products->GetChild(u"consult", 0, 1, 0);
  const zchar* rep = run.rep.c_str();
  const zchar* title = run.title.c_str();
  if (!ctx.ratioQ) {
    if (!WzrdRepConsult(ctx, rep, title, run.cols, run.prms, run.labelW, run.pageW, run.extraCode.c_str(), 0, nullptr))
      return 0;
  } else {
    WzrdElm counter(w.xml);
    if (!counter) return 0;
    EXml* r0 = counter->GetChild(u"r0", 0, 1, 0);
    for (size_t i = 0; i < run.cols->GetChildCount(nullptr); ++i) {
      r0->SetValInt(static_cast<int>(i) + 1);
      EXml* child = run.cols->GetChildAt(i)->GetChild(u"child", 0, 1, 0);
      if (child->GetChildCount(nullptr) &&
          !WzrdRepConsult(ctx, rep, title, child, run.prms, run.labelW, run.pageW, run.extraCode.c_str(), 1,
                          counter.Get()))
        return 0;
    }
  }
  products->GetChild(u"html", 0, 1, 0);
  if (!WzrdRepWeb(ctx, rep, title, run.cols, run.prms, products)) return 0;
  Store(products, result);
  return 1;
}
