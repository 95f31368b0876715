// The library context of a database client library (its host record and host adapter),
// and tree helpers over the host's XML factory.
#pragma once

#include <memory>
#include <string>

#include "HostCtx.h"
#include "ZDefs.h"
#include "api/ApiTbl.h"
#include "api/CncTbl.h"
#include "scr/MnjScrDrv.h"
#include "xml/XmlTbl.h"

namespace zdb {

// One per deliverable: each library links this code as its own copy. The entry points
// write it before any object exists; every other thread only reads it.
struct DbEnv {
  HostCtx* host = nullptr;
  MnjScrDrv* drv = nullptr;  // the engine's host adapter; null for the framework's sessions
};
DbEnv& Env();

// Shortcuts into the record; null when it is not set.
ApiTbl* Api();
CncTbl* Cnc();
XmlTbl* Xml();
MnjScrDrv* Drv();

// Elements made and freed through the factory (null without one).
EXml* NvoElm();
void DelElm(EXml* elm);
struct ElmDel {
  void operator()(EXml* e) const { DelElm(e); }
};
using ElmPtr = std::unique_ptr<EXml, ElmDel>;
inline ElmPtr MakeElm() { return ElmPtr(NvoElm()); }

// The value of a child, "" when there is none.
const zchar* KidVal(EXml* elm, size_t index);
int KidInt(EXml* elm, size_t index);
// Decimal text of a number.
std::u16string Dec(long long v);
// Overwrites a secret's characters before emptying it, so that its memory never goes back
// holding it.
void Wipe(std::u16string& secret);

}  // namespace zdb
