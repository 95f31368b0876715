// ZOatxt.so: the text area for the "atxt" tag.
#include "controls/common/CtlLib.h"
#include "controls/small/atxt/ObjAtxt.h"

ZEXPORT BotonVrt* NvoObjDLL(const zchar*, ObjBs* host, MnjWin* win, HostCtx* ctx) {
  return CtlNvoObj<ObjAtxt>(host, win, ctx);
}

ZEXPORT void DelObjDLL(BotonVrt* ctl) { CtlDelObj<ObjAtxt>(ctl); }
