// The exports of Zdb7.so: the script class of the older generation.
#include <mutex>
#include <new>

#include "ClsDb7.h"
#include "common/DbEnv.h"
#include "scr/MnjScrDrv.h"

// The library stays loaded after a script manager goes, so a class takes the host and
// driver of the manager that asks for it now, never those of the first one.
ZEXPORT ClsExtern* NvaClsDb7(HostCtx* host, MnjScrDrv* drv) {
  {
    static std::mutex m;
    std::lock_guard<std::mutex> l(m);
    zdb::Env().host = host;
    zdb::Env().drv = drv;
  }
  return new (std::nothrow) ClsDb7();
}

ZEXPORT void DelClsDb7(ClsExtern* cls) { delete cls; }
