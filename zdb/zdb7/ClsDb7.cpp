// The class "ZDB7".
#include "ClsDb7.h"

#include <new>

#include "ObjDb7.h"
#include "common/DbEnv.h"
#include "shared/ztext.h"

namespace {

// In the order they are tested.
const zchar* const kMethods[] = {
    u"connect", u"rst",    u"def",      u"open",     u"rel",    u"lim",    u"table",  u"tableX",
    u"stmt",    u"native", u"get",      u"n",        u"N",      u"NR",     u"ok",     u"ins",
    u"del",     u"search", u"update",   u"write",    u"exec",   u"close",  u"readPage", u"sp",
    u"zde",     u"setZde", u"copy",     u"erase",    u"file",   u"edittable", u"iov", u"load",
    u"save",    u"odbc",   u"query",    u"fetch",    u"createDB", u"deleteDB", u"mailer", u"test",
    u"date",    u"time",   u"sat",      u"shell"};
// Adding or dropping a name stops the build until this count is changed with it.
static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == 44);

}  // namespace

ObjExtern* ClsDb7::NvoObj(ScrPage page) {
  ObjExtern* obj = new (std::nothrow) ObjDb7Edt(page, this);
  // A failed allocation returns null and registers nothing. Without a driver the object is still
  // handed out, just not put on the tick list; CloseCnc later passes -1 to leave that list.
  if (obj)
    if (MnjScrDrv* d = zdb::Drv()) d->SetTimerObj(page, obj, 0);
  return obj;
}

// The destructor is virtual, so deleting through the base pointer also runs ObjDbBase's cleanup of
// its trees.
void ClsDb7::DelObj(ObjExtern* obj) { delete obj; }

int ClsDb7::IsMethod(const zchar* name) {
  if (!name) return 0;
  // TxtCmp gives 0 on a match, hence the negation; "n" and "N" are separate entries.
  for (const zchar* m : kMethods)
    if (!TxtCmp(m, name)) return 1;
  return 0;
}
