// The class "ZDB9" and its driver factory.
#include "ClsDb8.h"

#include <new>

#include "ObjDb8.h"
#include "common/DbEnv.h"
#include "shared/ztext.h"

namespace {

// In the order they are tested.
const zchar* const kMethods[] = {
    u"connect", u"close", u"native", u"rst",   u"read",     u"save",     u"copy",      u"file",
    u"wsc",     u"stmt",  u"sp",     u"xsp",   u"test",     u"get",      u"getNoScp",  u"N",
    u"NA",      u"edittable", u"getConfig", u"setConfig", u"date", u"exec"};
// Adding or removing a name fails to compile until this count is changed too.
static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == 22);

}  // namespace

ObjExtern* ClsDb8::NvoObj(ScrPage page) {
  ObjExtern* obj = new (std::nothrow) ObjDb8Edt(page, this);
  // Without a driver the object is still returned, but gets no timer; a failed allocation returns
  // null.
  if (obj)
    if (MnjScrDrv* d = zdb::Drv()) d->SetTimerObj(page, obj, 0);
  return obj;
}

void ClsDb8::DelObj(ObjExtern* obj) { delete obj; }

// Matches whole names exactly. A name listed here without a branch in ObjDb8::Dispatch, such as
// "native", is queued for the server.
int ClsDb8::IsMethod(const zchar* name) {
  if (!name) return 0;
  for (const zchar* m : kMethods)
    if (!TxtCmp(m, name)) return 1;
  return 0;
}

ClsExtern* MnjDrvZdb::NvoCls(int kind) { return kind == 0 ? new (std::nothrow) ClsDb8() : nullptr; }

void MnjDrvZdb::DelCls(ClsExtern* cls) { delete cls; }
