// The catalogue wizard's main flow: the view read and checked, the form measured and
// written, the tools, the style sheet and the page script; and the wizard slots.
#include <memory>

#include "api/ApiTbl.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/catalogue/ViewScript.h"
#include "zfrn/wizards/catalogue/WzrdObj.h"
#include "zfrn/wizards/catalogue/WzrdViewCtx.h"
#include "zfrn/xml/SchemaText.h"

namespace {

std::u16string Txt(EXml* e, const zchar* name) { return GetChildTxt(e, name); }

// The view as the script writer reads it; false when a name that goes unescaped into
// attributes, script literals or SQL is none, or when there is no key.
bool ReadView(WzrdViewCtx& ctx, ViewDef& d) {
  EXml* v = ctx.view;
  d.tbl = Txt(v, u"tbl");
  d.per = WzrdChildVal(v, u"per");
  d.sysTable = Txt(v, u"sysTable");
  d.vfyDelSql = Txt(v, u"vfyDelSql");
  d.extraCode = Txt(v, u"extraCode");
  d.initialCode = Txt(v, u"initialCode");
  d.bZ7 = WzrdChildVal(v, u"bZ7");
  d.changesLog = v->GetChild(u"changesLog", 0, 0, 0);
  const std::u16string css = Txt(v, u"css");
  // An empty css passes, because WzrdView then writes css.zpl in its place; a css that is given
  // has to be a page name.
  if (!WzrdIsName(d.tbl, WzrdName::Table) || (!css.empty() && !WzrdIsName(css, WzrdName::Page))) return false;
  for (size_t i = 0; i < ctx.cols->GetChildCount(nullptr); ++i) {
    EXml* e = ctx.cols->GetChildAt(i);
    ViewCol c;
    c.id = Txt(e, u"id");
    EXml* o = e->GetChild(u"obj", 0, 0, 0);
    c.obj = o ? o->GetVal() : u"";
    c.name = Txt(e, u"name");
    c.type = Txt(e, u"type");
    c.defView = Txt(e, u"defView");
    c.objParams = Txt(e, u"objParams");
    c.addlElm = Txt(e, u"addlElm");
    c.pk = WzrdChildVal(e, u"pk");
    const std::u16string tblPg = Txt(e, u"tblPg");
    // An empty id passes here, since a group, button or image column may lack one; the data test
    // below refuses it for a column that holds data.
    if (!c.id.empty() && !WzrdIsName(c.id)) return false;
    if (!tblPg.empty() && !WzrdIsName(tblPg, WzrdName::Page)) return false;
    d.addl = d.addl || (!c.addlElm.empty() && c.addlElm[0] == u'Y');
    const bool data = !c.obj.empty() && c.obj != u"grp" && c.obj != u"but" && c.obj != u"img" && c.addlElm != u"Y";
    if (data && c.id.empty()) return false;
    // The index is taken before the push, so it is the place the column is about to get in d.cols:
    // columns grp, inp, but, edt give data 1 and 3.
    if (data) d.data.push_back(d.cols.size());
    d.cols.push_back(std::move(c));
  }
  for (size_t i = 0; i < ctx.keys->GetChildCount(nullptr); ++i) {
    EXml* k = ctx.keys->GetChildAt(i);
    ViewCol c;
    c.id = k->GetName();
    c.type = k->GetVal();
    c.obj = k->GetAttVal(u"obj");
    // BuildKeys adds the keys in pk order from 1 without a gap, so the place in the list plus one
    // is the pk again.
    c.pk = static_cast<int>(i) + 1;
    if (!WzrdIsName(c.id)) return false;
    d.keys.push_back(std::move(c));
  }
  return !d.keys.empty();
}

void Tool(WzrdOut& t, const zchar* name, const zchar* call, const zchar* img, const zchar* tip = u"") {
  t.Tabs(2).Open(u"tool").Att(u"name", name).Att(u"OnMouseL", call).Att(u"img", img);
  if (*tip) t.Att(u"tooltip", tip);
  t.EndEmpty().Eol();
}

}  // namespace

int WzrdView(WzrdViewCtx* ctx, EXml* out) {
  if (!ctx || !out || !ctx->view || !ctx->layout || !ctx->styles || !ctx->keys) return 0;
  try {
    ctx->cols = ctx->view->GetChild(u"cols", 0, 0, 0);
    if (!ctx->cols) return 0;
    WzrdMsr msr(Frn().api);
    // A copy, because BuildLayout sets it to 0 once the period input is in the tree; ReadView
    // later reads the view's own value into d.per.
    int per = WzrdChildVal(ctx->view, u"per");
    size_t index = 0;
    ctx->BuildLayout(0, ctx->layout, &index, ctx->cols, &per);
    // Has to come before ReadView, which fills d.keys from this list and refuses the view when the
    // list is empty.
    ctx->BuildKeys();
    ViewDef d;
    if (!ReadView(*ctx, d)) return 0;
    // Made after BuildLayout, because the form's objects follow the elements of the layout tree.
    auto form = std::make_unique<WzrdPag>(ctx->layout, ctx->styles);

    WzrdOut t(4096);
    t.Line(0, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
    t.Open(u"pag").Att(u"xmlns", kPageNamespace).Att(u"tit", Txt(ctx->view, u"dscr")).End().Eol();
    form->WritePag(t);
    t.Line(1, u"<tools>");
    Tool(t, u"endleft", u"Srch(ini)", u"_TL_First.png");
    Tool(t, u"left", u"Srch(prv)", u"_TL_Previous.png");
    Tool(t, u"right", u"Srch(nxt)", u"_TL_Next.png");
    Tool(t, u"endright", u"Srch(end)", u"_TL_Last.png");
    Tool(t, u"delete", u"Delete()", u"_TL_Delete.png", u"Deletes the current record");
    t.Line(1, u"</tools>");
    const std::u16string css = Txt(ctx->view, u"css");
    t.Tabs(1).Open(u"css").Att(u"pag", css.empty() ? u"css.zpl" : css).EndEmpty().Eol();
    t.Tabs(1).Raw(u"<script>").BeginCData().Eol();
    if (!WriteViewScript(d, t)) return 0;
    t.Tabs(1).EndCData().Raw(u"</script>").Eol();
    t.Line(0, u"</pag>");
    // The only write to out: a refusal or an exception leaves before it, so out keeps its old
    // value.
    out->SetVal(t.Txt().c_str());
    return 1;
  } catch (...) {
    return 0;
  }
}

void* WzrdViewNew(EXml* view, const zchar* styleText) {
  try {
    return WzrdViewLoad(new WzrdViewCtx, view, styleText);
  } catch (...) {
    return nullptr;
  }
}

// The result is dropped, so a caller of this slot can tell a refusal only by out being unchanged.
void WzrdViewRun(void* model, EXml* out) { WzrdView(static_cast<WzrdViewCtx*>(model), out); }

void WzrdViewDel(void* model) {
  auto* ctx = static_cast<WzrdViewCtx*>(model);
  if (!ctx) return;
  if (XmlTbl* xml = Frn().xml; xml && xml->DelElm) {
    // The record holds plain pointers, so deleting it frees no tree; the three trees it made go
    // first, while cols and view belong to the view definition and stay.
    for (EXml* e : {ctx->layout, ctx->styles, ctx->keys})
      if (e) xml->DelElm(e);
  }
  delete ctx;
}
