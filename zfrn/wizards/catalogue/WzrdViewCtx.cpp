// The catalogue wizard's record: the style map, the layout tree and the key list.
#include "zfrn/wizards/catalogue/WzrdViewCtx.h"

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// Copies the named attribute of the css child onto the entry when it is not empty.
void Take(EXml* entry, EXml* css, const zchar* name) {
  const zchar* v = css->GetAttVal(name);
  // An empty attribute leaves what an earlier css child with the same id may have put on the
  // entry.
  if (*v) entry->SetAttVal(name, v);
}

}  // namespace

WzrdViewCtx* WzrdViewLoad(WzrdViewCtx* ctx, EXml* view, const zchar* styleText) {
  if (!ctx) return ctx;
  XmlTbl* xml = Frn().xml;
  // Without the table or its NvoElm the trees stay null; the steps below allow for that, and
  // WzrdView then returns 0.
  if (xml && xml->NvoElm) {
    ctx->layout = xml->NvoElm();
    ctx->styles = xml->NvoElm();
    ctx->keys = xml->NvoElm();
  }
  if (ctx->styles && styleText && *styleText) ParseTxtExml(styleText, ctx->styles);
  EXml* pag = ctx->styles ? ctx->styles->GetChild(u"pag", 0, 0, 0) : nullptr;
  EXml* css = pag ? pag->GetChild(u"css", 0, 0, 0) : nullptr;
  for (size_t i = 0; css && i < css->GetChildCount(nullptr); ++i) {
    EXml* c = css->GetChildAt(i);
    const std::u16string id = c->GetAttVal(u"id");
    if (id != u"MainGrp" && id != u"IntGrp") continue;
    EXml* e = ctx->styles->GetChild(id.c_str(), 0, 1, 0);
    Take(e, c, u"fnt");
    Take(e, c, u"hSpace");
    // MainGrp gives only its own font and spacing; the fonts of the txt, inp and edt entries come
    // from the children of IntGrp.
    if (id != u"IntGrp") continue;
    for (size_t j = 0; j < c->GetChildCount(nullptr); ++j) {
      EXml* k = c->GetChildAt(j);
      const std::u16string obj = k->GetAttVal(u"obj");
      if (obj == u"txt" || obj == u"inp" || obj == u"edt") Take(ctx->styles->GetChild(obj.c_str(), 0, 1, 0), k, u"fnt");
    }
  }
  ctx->view = view;
  ctx->eol = u"\r";
  ctx->indent = u"\t";
  return ctx;
}

void WzrdViewCtx::BuildLayout(int depth, EXml* dst, size_t* index, EXml* cl, int* per) {
  if (!dst || !cl) return;
  if (depth == 0) dst->SetAttVal(u"dscr", GetChildTxt(view, u"dscr"));
  while (*index < cl->GetChildCount(nullptr)) {
    EXml* col = cl->GetChildAt(*index);
    EXml* o = col->GetChild(u"obj", 0, 0, 0);
    const std::u16string kind = !o ? u"" : *o->GetVal() ? o->GetVal() : u"grp";
    // Returns without moving index, so the depth 0 loop meets this same grp column next and opens
    // it as a sibling.
    if (kind == u"grp" && depth == 1) return;
    if (depth == 1 && *per != 0) {
      EXml* z = dst->AddChild(u"z_per", nullptr);
      z->SetAttVal(u"id", u"z_per");
      z->SetAttVal(u"obj", u"inp");
      z->SetAttVal(u"name", *per == 1 ? u"Year" : u"Year Month");
      z->SetAttVal(u"type", u"1");
      z->SetAttVal(u"nc", *per == 1 ? u"2" : u"4");
      z->SetAttVal(u"nd", u"0");
      z->SetAttVal(u"dscr", u"Specify the date period you want to work");
      z->SetAttVal(u"style", u"Bold");
      z->SetAttVal(u"fmt", u"5");
      z->SetAttVal(u"evnts", u"OnChange=Srch(ini)");
      *per = 0;
    }
    // The column's child elements become attributes of the layout element, the same form the z_per
    // input above is given by hand.
    EXml* e = dst->AddChild(GetChildTxt(col, u"id"), nullptr);
    for (size_t i = 0; i < col->GetChildCount(nullptr); ++i)
      e->SetAttVal(col->GetChildAt(i)->GetName(), col->GetChildAt(i)->GetVal());
    if (kind == u"grp") {
      e->SetAttVal(u"obj", u"grp");  // an obj without a value opens a group too
      ++*index;
      BuildLayout(1, e, index, cl, per);
      // The call leaves index on the next grp column or past the end, and the common step below
      // would skip one. With columns g1, a, b, g2 it returns at 3, goes to 2 here and back to 3,
      // so g2 is read next.
      --*index;
    }
    ++*index;
  }
}

void WzrdViewCtx::BuildKeys() {
  if (!keys || !cols) return;
  // One pass over the columns per position, so the list follows pk and not column order: pk 2, 1,
  // 4 gives the second column, then the first, and stops at the missing 3.
  for (int p = 1;; ++p) {
    EXml* found = nullptr;
    for (size_t i = 0; i < cols->GetChildCount(nullptr) && !found; ++i) {
      EXml* c = cols->GetChildAt(i);
      EXml* pk = c->GetChild(u"pk", 0, 0, 0);
      if (pk && pk->GetValInt() == p) found = c;
    }
    if (!found) return;
    EXml* k = keys->AddChild(GetChildTxt(found, u"id"), GetChildTxt(found, u"type"));
    k->SetAttVal(u"obj", GetChildTxt(found, u"obj"));
  }
}
