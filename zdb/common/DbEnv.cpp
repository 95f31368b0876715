// The library context and tree helpers.
#include "DbEnv.h"

#include <string>

#include "shared/ztext.h"

namespace zdb {

DbEnv& Env() {
  static DbEnv env;
  return env;
}

ApiTbl* Api() { return Env().host ? Env().host->Api : nullptr; }
CncTbl* Cnc() { return Env().host ? Env().host->Cnc : nullptr; }
XmlTbl* Xml() { return Env().host ? Env().host->Xml : nullptr; }
MnjScrDrv* Drv() { return Env().drv; }

EXml* NvoElm() {
  XmlTbl* x = Xml();
  return x && x->NvoElm ? x->NvoElm() : nullptr;
}

void DelElm(EXml* elm) {
  XmlTbl* x = Xml();
  if (elm && x && x->DelElm) x->DelElm(elm);
}

const zchar* KidVal(EXml* elm, size_t index) {
  EXml* k = elm ? elm->GetChildAt(index) : nullptr;
  return k ? k->GetVal() : u"";
}

int KidInt(EXml* elm, size_t index) {
  EXml* k = elm ? elm->GetChildAt(index) : nullptr;
  return k ? k->GetValInt() : 0;
}

std::u16string Dec(long long v) { return FromUtf8(std::to_string(v)); }

void Wipe(std::u16string& secret) {
  // Through a volatile pointer: stores to memory that is about to be emptied may otherwise
  // be dropped as dead.
  volatile zchar* p = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

}  // namespace zdb
