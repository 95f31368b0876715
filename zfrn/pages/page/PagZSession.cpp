// The page's session record (form values, variables and the z_session block) and the
// dispatch of the page wizards.
#include <string>

#include "db/Zdbs.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/page/WzrdEntry.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/base/VntCfg.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// The client version a server reads from the session record.
constexpr int kDllCliVer = 202606190;

// Turns a missing text into an empty one, so the attribute is still written when the source has
// none.
const zchar* Or(const zchar* s) { return s ? s : u""; }

bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

}  // namespace

// A null element, a null name and a missing child all give the empty text, so callers may pass an
// argument that was not supplied.
const zchar* GetChildTxt(EXml* elm, const zchar* name) {
  EXml* c = elm && name ? elm->GetChild(name, 0, 0, 0) : nullptr;
  return c ? c->GetVal() : u"";
}

// Adds to the request the edit group's values, a copy of each page variable, and a z_session block
// rebuilt from scratch.
void PagZ::AddFormVal(EXml* req, int a, int b) {
  XmlTbl* xml = Frn().xml;
  if (!req || !xml || !xml->NvoElm) return;
  if (EdtGrp) EdtGrp->AddFormVal(req, a, b);
  if (VarLst) {
    for (size_t i = 0; i < VarLst->GetChildCount(nullptr); ++i) {
      req->AddChildCopy(VarLst->GetChildAt(i), 0);
    }
  }
  EXml* ses = req->GetChild(u"z_session", 0, 1, 0);
  if (!ses) return;
  // A request that already carries the block is refilled, so a second call leaves no doubled
  // entries.
  ses->Clear();
  ses->AddChild(u"zplName", PagName.c_str());
  ses->AddChild(u"DllCliVer", nullptr)->SetValInt(kDllCliVer);

  // The configuration from a scratch copy: the main window's when this one has a parent.
  EXml* cfg = xml->NvoElm();
  if (Wnd && Wnd->GetOwner()) {
    Wnd->CopyCfgToXml(cfg);
  } else if (Wnd && Wnd->GetCfgDoc()) {
    XmlDct* doc = Wnd->GetCfgDoc();
    for (size_t i = 0; i < doc->GetChildCnt(); ++i) {
      Elm* top = doc->GetChild(i);
      if (top && Is(top->GetName(), u"config")) {
        CopyElmToXml(top, cfg);
        break;
      }
    }
  }
  // The user element is written even when the configuration has none; its three attributes are
  // then empty.
  EXml* user = ses->AddChild(u"user", nullptr);
  EXml* cu = cfg->GetChild(u"user", 0, 0, 0);
  // The password never leaves the client this way.
  for (const zchar* key : {u"name", u"role", u"language"}) {
    user->SetAtt(key, cu ? Or(cu->GetAttValOrNull(key)) : u"");
  }
  if (EXml* temp = cfg->GetChild(u"temp", 0, 0, 0)) {
    EXml* out = ses->AddChild(u"temp", nullptr);
    for (size_t i = 0; i < temp->GetAttCount(); ++i) {
      const zchar* n = temp->GetAttName(i);
      const zchar* v = temp->GetAttValAt(i);
      // Names that begin with an underscore and attributes without a value stay out of the record.
      if (n && *n && n[0] != u'_' && v && *v) out->SetAtt(n, v);
    }
  }
  // cu and temp point into this scratch element, so it goes only after both have been read.
  xml->DelElm(cfg);

  // The page's own parameter text wins; the window's command arguments serve only when that text
  // is empty.
  const int count = GetPrmCount();
  if (count > 0) {
    EXml* prm = ses->AddChild(u"pagParam", nullptr);
    // nParam counts empty parameters too, and the r names keep their positions. The text 5,,'a,b'
    // gives nParam 3, r0 = 5 and r2 = a,b, with no r1.
    prm->SetAtt(u"nParam", count);
    for (int i = 0; i < count; ++i) {
      // GetPrm returns a buffer that its next call overwrites, hence the copy.
      const std::u16string v = GetPrm(i);
      if (v.empty()) continue;
      const std::u16string n = u"r" + FromUtf8(std::to_string(i));
      prm->AddChild(n.c_str(), v.c_str());
    }
    return;
  }
  EXml* wndPrm = Wnd ? Wnd->GetCmdArgs() : nullptr;
  const size_t n = wndPrm ? wndPrm->GetChildCount(nullptr) : 0;
  if (n == 0) return;
  EXml* prm = ses->AddChild(u"pagParam", nullptr);
  prm->SetAtt(u"nParam", static_cast<int>(n));
  for (size_t i = 0; i < n; ++i) {
    EXml* c = wndPrm->GetChildAt(i);
    // An argument with no attributes, children or text is left out but still uses up its number.
    if (!c->GetAttCount() && !c->GetChildCount(nullptr) && !*c->GetVal()) continue;
    EXml* copy = prm->AddChildCopy(c, 0);
    const std::u16string name = u"r" + FromUtf8(std::to_string(i));
    if (copy) copy->SetName(name.c_str());
  }
}

// The first argument's value picks the wizard; an unknown kind leaves the result untouched.
void PagZ::RunWzrd(EXml* result, EXml* args) {
  XmlTbl* xml = Frn().xml;
  if (!result || !args || args->GetChildCount(nullptr) == 0 || !xml || !xml->NvoElm) return;
  const zchar* kind = args->GetChildAt(0)->GetValOrNull();
  if (!kind || !*kind) return;
  EXml* arg1 = args->GetChildCount(nullptr) > 1 ? args->GetChildAt(1) : nullptr;
  WzrdFns& w = Wzrds();
  // Kinds that hand the generator a session and the page's path.
  auto withCnc = [&](auto fn) {
    // The session lives for one call only. Without a window the generator gets a null one.
    Zdbs* cnc = Wnd ? Wnd->NvoCnc() : nullptr;
    fn(result, args, cnc, PagPath.c_str());
    if (Wnd) Wnd->DelCnc(cnc);
  };
  // The document-type definition of the document named by argument 1's "doc" child.
  auto docDef = [&](EXml* def) {
    def->AddChild(u"r", nullptr);
    EXml* r2 = def->AddChild(u"r2", nullptr);
    if (Wnd) Wnd->GetDocType(GetChildTxt(arg1, u"doc"), r2);
  };
  if (Is(kind, u"table")) {
    w.Table(result, args);
  } else if (Is(kind, u"tableW")) {
    withCnc(w.TableW);
  } else if (Is(kind, u"def_table")) {
    if (arg1) w.DefTable(result, arg1);
  } else if (Is(kind, u"report")) {
    withCnc(w.Rep);
  } else if (Is(kind, u"rstRepCols")) {
    withCnc(w.RstRepCols);
  } else if (Is(kind, u"view")) {
    // Without a cols child nothing is loaded and the result stays as it was.
    if (!arg1 || !arg1->GetChild(u"cols", 0, 0, 0)) return;
    EXml* arg2 = args->GetChildCount(nullptr) > 2 ? args->GetChildAt(2) : nullptr;
    // The model passes from load to view to delete. The default loader returns null, so the other
    // two must accept that.
    void* model = w.ViewLoad(arg1, arg2 ? arg2->GetVal() : nullptr);
    w.View(model, result);
    w.ViewDel(model);
  } else if (Is(kind, u"viewW")) {
    withCnc(w.ViewW);
  } else if (Is(kind, u"document")) {
    EXml* def = xml->NvoElm();
    docDef(def);
    w.Doc(Wnd, result, def, arg1);
    xml->DelElm(def);
  } else if (Is(kind, u"documentW")) {
    EXml* out = xml->NvoElm();
    EXml* def = xml->NvoElm();
    docDef(def);
    w.DocW(GetChildTxt(arg1, u"doc"), out, def);
    // Only the value of the scratch output reaches the result, not its name or children.
    result->SetVal(out->GetVal());
    xml->DelElm(out);
    xml->DelElm(def);
  } else if (Is(kind, u"indexW")) {
    withCnc(w.IndexW);
  }
}
