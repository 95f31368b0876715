// The exports of Zdb8.so: the script class, the driver factory and the session manager.
#include <mutex>
#include <new>

#include "ClsDb8.h"
#include "Zdb8s2.h"
#include "common/DbEnv.h"
#include "db/MnjDrv.h"
#include "db/MnjZdbs.h"
#include "scr/MnjScrDrv.h"

ZEXPORT ClsExtern* NvaClsDb8(HostCtx* host, MnjScrDrv* drv) {
  static std::once_flag once;
  std::call_once(once, [&] {
    zdb::Env().host = host;
    zdb::Env().drv = drv;
  });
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
