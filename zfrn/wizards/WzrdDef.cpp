// The name check, the definition accessors and the scratch guards.
#include "zfrn/wizards/WzrdDef.h"

#include "api/ApiTbl.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

bool WzrdIsName(std::u16string_view text, WzrdName kind) {
  if (text.empty()) return false;
  // Starting at 0 lets the first character be tested like the others. With kind Table, "a.b"
  // passes, while "a..b" fails at the second point because prev is then a point.
  zchar prev = 0;
  for (zchar c : text) {
    const bool ok = c == u'_' || ChrIsDigit(c) || ChrIsAlpha(c) ||
                    (c == u',' && kind == WzrdName::List) ||
                    (c == u'.' && (kind == WzrdName::Table || kind == WzrdName::Page) && prev != u'.') ||
                    (c == u'-' && kind == WzrdName::Page);
    if (!ok) return false;
    prev = c;
  }
  return true;
}

const zchar* WzrdChildTxt(EXml* elm, int n) {
  // The index is tested before the cast, since a negative int would turn into a huge size_t.
  EXml* c = elm && n >= 0 ? elm->GetChildAt(static_cast<size_t>(n)) : nullptr;
  return c ? c->GetVal() : u"";
}

int WzrdChildVal(EXml* elm, const zchar* name) {
  EXml* c = elm && name ? elm->GetChild(name, 0, 0, 0) : nullptr;
  return c ? c->GetValInt() : 0;
}

WzrdElm::WzrdElm(XmlTbl* xml) : xml_(xml) {
  if (xml_ && xml_->NvoElm) elm_ = xml_->NvoElm();
}

WzrdElm::~WzrdElm() {
  // The element goes back to the table that made it, so that table must outlive the guard.
  if (elm_ && xml_ && xml_->DelElm) xml_->DelElm(elm_);
}

WzrdMsr::WzrdMsr(ApiTbl* api) : api_(api) {
  if (api_ && api_->MsrOpen) api_->MsrOpen();
}

WzrdMsr::~WzrdMsr() {
  if (api_ && api_->MsrClose) api_->MsrClose();
}
