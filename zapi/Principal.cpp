// Zapi.so's export Principal: start-up, the framework's life, and shut-down, in order.
#include <exception>
#include <new>

#include "api/ApiTbl.h"
#include "api/CncTbl.h"
#include "api/Entry.h"
#include "files/Caches.h"
#include "shared/Dates.h"
#include "tables/Loader.h"
#include "tables/Platform.h"
#include "tables/Slots.h"
#include "tables/TableFill.h"
#include "tables/Threads.h"

namespace zapi {

namespace {

// Fixed answers; the framework asks codes 1 and 0 at start and does not use them.
int HostQryCb(int code) {
  if (code == 0) return 1;
  if (code == 2) return 2;
  return 0;
}

int Run(void* instance, void* previous, int startFlag, const zchar* baseFolder) {
  PlatformState& s = State();
  s.instance = instance;
  s.previous = previous;
  s.startFlag = startFlag;
  s.baseDir = baseFolder;
  SetTimeGet(TimeGet);

  void* frn = LibLoad(u"Zfrn", 1);
  auto param = reinterpret_cast<FrnParamFn>(LibGetProc(frn, "Param"));
  param(startFlag);
  auto principal = reinterpret_cast<FrnPrincipalFn>(LibGetProc(frn, "Principal"));

  s.api = new ApiTbl;
  s.cnc = new CncTbl;
  FillApiTbl(s.api);
  CacheInit();
  s.winMgr = WinMgrNvo(instance, previous);
  FillCncTbl(s.cnc);
  WinMgrRegister(s.winMgr);

  int result = principal(HostQryCb, s.winMgr, s.api, s.cnc);

  WinMgrDel(s.winMgr);
  s.winMgr = nullptr;
  CacheFree();
  delete s.api;
  delete s.cnc;
  s.api = nullptr;
  s.cnc = nullptr;
  LibFree(frn);
  return result;
}

}  // namespace

}  // namespace zapi

// The launcher's entry: its result is the process exit code.
ZEXPORT int Principal(void* instance, void* previous, int startFlag, const zchar* baseFolder) {
  try {
    return zapi::Run(instance, previous, startFlag, baseFolder);
  } catch (...) {
    return 0;  // nothing throws across the export
  }
}
