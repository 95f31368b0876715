// Loading of the database class libraries and the host adapter.
#include "DbLibs.h"

#include <mutex>

#include "HostCtx.h"
#include "MnjScrDrv2.h"
#include "ScrCtx.h"
#include "api/ApiTbl.h"
#include "scr/ClsExtern.h"

namespace {
struct DbLibState {
  bool tried = false;  // loaded (or failed to) since the last FreeDbLibs
  void* module = nullptr;
  NvaClsDbFn nva = nullptr;
  DelClsDbFn del = nullptr;
};

// Loading and the adapter happen once each even when two threads ask first.
std::mutex g_mutex;
DbLibState g_libs[3];  // by DbLib
MnjScrDrv2* g_drv = nullptr;

// Desktop mode loads Zdb8 / Zdb7; server mode the variants its platform flag selects.
const zchar* LibName(int lib, const HostCtx* host, const ApiTbl* api) {
  const bool z8 = lib == kDbZdb8;
  if (!host || !host->SrvMode) return z8 ? u"Zdb8" : u"Zdb7";
  if (api && api->SrvLibFlag) return z8 ? u"ZQdb8" : u"ZQdb7";
  return z8 ? u"ZSdb8" : u"ZSdb7";
}

DbLibState* Load(int lib) {
  if (lib != kDbZdb8 && lib != kDbZdb7) return nullptr;
  DbLibState& s = g_libs[lib];
  if (s.tried) return &s;
  s.tried = true;
  ApiTbl* api = ScrApi();
  if (!api || !api->LibLoad || !api->LibGetProc) return &s;
  // A missing library or export ends the process through the loader's fatal path.
  s.module = api->LibLoad(LibName(lib, GetScrCtx().host, api), 1);
  if (!s.module) return &s;
  const bool z8 = lib == kDbZdb8;
  s.nva = reinterpret_cast<NvaClsDbFn>(api->LibGetProc(s.module, z8 ? "NvaClsDb8" : "NvaClsDb7"));
  s.del = reinterpret_cast<DelClsDbFn>(api->LibGetProc(s.module, z8 ? "DelClsDb8" : "DelClsDb7"));
  return &s;
}
}  // namespace

MnjScrDrv* GetScrDrv() {
  std::lock_guard<std::mutex> l(g_mutex);
  if (!g_drv) g_drv = new MnjScrDrv2();
  return g_drv;
}

ClsExtern* NvaClsDb(int lib) {
  NvaClsDbFn nva;
  {
    std::lock_guard<std::mutex> l(g_mutex);
    DbLibState* s = Load(lib);
    nva = s ? s->nva : nullptr;
  }
  return nva ? nva(GetScrCtx().host, GetScrDrv()) : nullptr;
}

void DelClsDb(int lib, ClsExtern* cls) {
  if (!cls) return;
  DelClsDbFn del = nullptr;
  {
    std::lock_guard<std::mutex> l(g_mutex);
    if (lib == kDbZdb8 || lib == kDbZdb7) del = g_libs[lib].del;
  }
  if (del) del(cls);
  else delete cls;
}

void DelScrDrv() {
  std::lock_guard<std::mutex> l(g_mutex);
  delete g_drv;
  g_drv = nullptr;
}

void FreeDbLibs() {
  std::lock_guard<std::mutex> l(g_mutex);
  ApiTbl* api = ScrApi();
  for (int lib : {kDbZdb8, kDbZdb7}) {
    DbLibState& s = g_libs[lib];
    if (s.module && api && api->LibFree) api->LibFree(s.module);
    s = DbLibState{};
  }
}
