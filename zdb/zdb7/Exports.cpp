// The exports of Zdb7.so: the script class of the older generation.
#include <mutex>
#include <new>

#include "ClsDb7.h"
#include "common/DbEnv.h"
#include "scr/MnjScrDrv.h"

ZEXPORT ClsExtern* NvaClsDb7(HostCtx* host, MnjScrDrv* drv) {
  static std::once_flag once;
  std::call_once(once, [&] {
    zdb::Env().host = host;
    zdb::Env().drv = drv;
  });
  return new (std::nothrow) ClsDb7();
}

ZEXPORT void DelClsDb7(ClsExtern* cls) { delete cls; }
