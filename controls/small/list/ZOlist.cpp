// ZOlist.so: the list box for the "list" tag.
#include "controls/common/CtlLib.h"
#include "controls/small/list/ObjListBx.h"

ZEXPORT BotonVrt* NvoObjDLL(const zchar*, ObjBs* host, MnjWin* win, HostCtx* ctx) {
  return CtlNvoObj<ObjListBx>(host, win, ctx);
}

ZEXPORT void DelObjDLL(BotonVrt* ctl) { CtlDelObj<ObjListBx>(ctl); }
