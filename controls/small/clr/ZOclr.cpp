// The two exports of ZOclr.so.
#include "ZDefs.h"
#include "controls/common/CtlLib.h"
#include "controls/small/clr/ObjClr.h"

// The host, window and context are passed on; the result must be released by this library's
// DelObjDLL.
ZEXPORT BotonVrt* NvoObjDLL(const zchar*, ObjBs* host, MnjWin* win, HostCtx* ctx) {
  return CtlNvoObj<ObjClr>(host, win, ctx);
}

ZEXPORT void DelObjDLL(BotonVrt* ctl) { CtlDelObj<ObjClr>(ctl); }
