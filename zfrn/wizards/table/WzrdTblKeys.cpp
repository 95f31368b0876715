// The key-column lookup over a table's stored maintenance page.
#include "zfrn/wizards/table/WzrdTblKeys.h"

#include <string>

#include "db/Zdbs.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// The stored page's location: the folder part of the calling page's, then zd_<tbl>.zpl.
std::u16string StoredPage(const zchar* path, const zchar* tbl) {
  std::u16string loc = path ? path : u"";
  const size_t sep = loc.find_last_of(u"\\/");
  // With path "a\b.zpl" and tbl "T" this keeps "a\" and the result is "a\zd_T.zpl"; a path without
  // a separator keeps nothing and gives "zd_T.zpl".
  loc.resize(sep == std::u16string::npos ? 0 : sep + 1);
  return loc + u"zd_" + tbl + u".zpl";
}

}  // namespace

void WzrdTblKeys(const zchar* col, const zchar* bot, const zchar* tbl, const zchar* tblPg, int pk, EXml* result,
                 Zdbs* cnc, const zchar* path, EXml* colElm) {
  // The name reaches a local path: only a plain table name stays inside the page's folder.
  if (!result || !cnc || !tbl || !WzrdIsName(tbl, WzrdName::Table)) return;
  WzrdElm page(Frn().xml), def(Frn().xml);
  if (!page || !def) return;
  const std::u16string name = StoredPage(path, tbl);
  // An absent page leaves the element empty; the check on cols and index below then decides
  // whether anything is appended.
  if (const zchar* text = cnc->GetPagDft(name.c_str(), nullptr)) ParseTxtExml(text, page.Get());
  WzrdDefTable(def.Get(), page.Get());
  EXml* cols = def->GetChild(u"cols", 0, 0, 0);
  EXml* index = def->GetChild(u"index", 0, 0, 0);
  if (!cols || !index) return;

  // key stays null while no column has pk 1, and llave1 is then left out. A pk 1 column without a
  // col child gives "", which also ends the search and is written as an empty llave1.
  const zchar* key = nullptr;
  for (size_t i = 0; !key && i < cols->GetChildCount(nullptr); ++i) {
    EXml* c = cols->GetChildAt(i);
    EXml* p = c->GetChild(u"pk", 0, 0, 0);
    if (!p || p->GetValInt() != 1) continue;
    EXml* n = c->GetChild(u"col", 0, 0, 0);
    key = n ? n->GetVal() : u"";
  }
  // Empty index values are skipped, so first is the first non-empty one in entry order, or null,
  // and then llave2 is left out.
  const zchar* first = nullptr;
  for (size_t j = 0; !first && j < index->GetChildCount(nullptr); ++j) {
    EXml* e = index->GetChildAt(j);
    for (size_t k = 0; !first && k < e->GetChildCount(nullptr); ++k)
      if (*e->GetChildAt(k)->GetVal()) first = e->GetChildAt(k)->GetVal();
  }

  // The child count, read before the entry is added, serves as its number: a result with two
  // children gets r2.
  EXml* r = result->GetChildByCode(u'r', static_cast<int>(result->GetChildCount(nullptr)), 0, 1, 0);
  if (!r) return;
  r->SetAttVal(u"col", col ? col : u"");
  if (key) {
    r->SetAttVal(u"llave1", key);
    if (colElm) colElm->SetAttVal(u"llave1", key);
  }
  if (first) {
    r->SetAttVal(u"llave2", first);
    if (colElm) colElm->SetAttVal(u"llave2", first);
  }
  r->SetAttVal(u"bot", bot ? bot : u"");
  r->SetAttVal(u"tbl", tbl);
  r->SetAttVal(u"tblPg", tblPg ? tblPg : u"");
  r->SetAttInt(u"pk", pk);
}
