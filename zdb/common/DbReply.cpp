// The data methods over the reply tree.
#include "DbReply.h"

#include <string>

#include "DbEnv.h"
#include "DbPaths.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

namespace zdb {

namespace {

constexpr zchar kSameCrc[] = u"_z_sameCrc";

bool IsRowName(const zchar* n) {
  if (!n || n[0] != u'r' || !n[1]) return false;
  for (const zchar* p = n + 1; *p; ++p)
    if (!ChrIsDigit(*p)) return false;
  return true;
}

// The local copy of a page stands in for the marker; it stays when the page cannot be read.
// The name comes from the server: only one that stays inside the page folders is read.
void TakeLocalPage(EXml* kid, ScrPage owner) {
  MnjScrDrv* drv = Drv();
  if (!drv) return;
  const std::u16string name = kid->GetAttVal(u"sPag");
  if (!IsConfinedName(name.c_str())) return;
  const zchar* text = nullptr;
  if (drv->ReadPag(owner, name.c_str(), &text) && text) kid->SetVal(text);
}

size_t ArgCount(EXml* call) { return call ? call->GetChildCount(nullptr) : 0; }

}  // namespace

EXml* WalkPath(EXml* root, EXml* call, size_t upto) {
  EXml* at = root;
  for (size_t i = 0; at && i < upto; ++i) at = at->GetChild(KidVal(call, i), 0, 0, 0);
  return at;
}

void RstData(EXml* reply, EXml* call) {
  if (!reply) return;
  if (EXml* at = WalkPath(reply, call, ArgCount(call))) at->Clear();
}

void GetData(EXml* reply, EXml* call, ScrPage owner, GetForm form, EXml* result) {
  if (!reply || !result) return;
  const size_t n = ArgCount(call);
  if (n == 0) {
    result->Copy(reply);
  } else if (EXml* at = WalkPath(reply, call, n - 1)) {
    const zchar* last = KidVal(call, n - 1);
    if (AXml* att = at->FindAtt(last)) {
      result->SetVal(att->GetVal());
    } else if (EXml* kid = at->GetChild(last, 0, 0, 0)) {
      if (!TxtCmp(kid->GetVal(), kSameCrc)) TakeLocalPage(kid, owner);
      result->Copy(kid);
    } else if (form == GetForm::PlainOlder) {
      result->Clear();
    } else {
      result->SetVal(u"");
    }
  } else {
    result->SetVal(u"");
  }
  if (form == GetForm::Escaped) result->EscTree();
}

long CountAt(EXml* reply, EXml* call) {
  EXml* at = WalkPath(reply, call, ArgCount(call));
  return at ? static_cast<long>(at->GetChildCount(nullptr)) : -1;
}

long CountRowsAt(EXml* reply, EXml* call) {
  EXml* at = WalkPath(reply, call, ArgCount(call));
  if (!at) return -1;
  long rows = 0;
  for (size_t i = 0; i < at->GetChildCount(nullptr); ++i)
    if (IsRowName(at->GetChildName(i))) ++rows;
  return rows;
}

}  // namespace zdb
