// ZOinp.so: the input field for the "inp" tag.
#include "controls/common/CtlLib.h"
#include "controls/textentry/ObjInp.h"

ZEXPORT BotonVrt* NvoObjDLL(const zchar*, ObjBs* host, MnjWin* win, HostCtx* ctx) {
  return CtlNvoObj<ObjInp>(host, win, ctx);
}

ZEXPORT void DelObjDLL(BotonVrt* ctl) { CtlDelObj<ObjInp>(ctl); }
