// The exports of Zdb8.so: the script class, the driver factory and the session manager.
#include <mutex>
#include <new>

#include "ClsDb8.h"
#include "Zdb8s2.h"
#include "common/DbEnv.h"
#include "db/MnjDrv.h"
#include "db/MnjZdbs.h"
#include "scr/MnjScrDrv.h"

// The library stays loaded after a script manager goes, so a class takes the host and
// driver of the manager that asks for it now, never those of the first one.
ZEXPORT ClsExtern* NvaClsDb8(HostCtx* host, MnjScrDrv* drv) {
  {
    static std::mutex m;
    std::lock_guard<std::mutex> l(m);
    zdb::Env().host = host;
    zdb::Env().drv = drv;
  }
  return new (std::nothrow) ClsDb8();
}

ZEXPORT void DelClsDb8(ClsExtern* cls) { delete cls; }

ZEXPORT MnjDrv* NvoMnjDrv(HostCtx* host, MnjScrDrv* drv) {
  zdb::Env().host = host;
  zdb::Env().drv = drv;
  return new (std::nothrow) MnjDrvZdb();
}

ZEXPORT void DelMnjDrv(MnjDrv* drv) { delete drv; }

ZEXPORT MnjZdbs* NvoMnjZdb8s(HostCtx* host, int) {
  zdb::Env().host = host;
  return new (std::nothrow) MnjZdb8s2();
}

ZEXPORT void DelMnjZdb8s(MnjZdbs* manager) { delete manager; }
