// The two exports of ZObut.so.
#include "ZDefs.h"
#include "controls/common/CtlLib.h"
#include "controls/small/but/ObjBut.h"

// The text argument is ignored; the control must be released by DelObjDLL below, which names the
// same class.
ZEXPORT BotonVrt* NvoObjDLL(const zchar*, ObjBs* host, MnjWin* win, HostCtx* ctx) {
  return CtlNvoObj<ObjBut>(host, win, ctx);
}

ZEXPORT void DelObjDLL(BotonVrt* ctl) { CtlDelObj<ObjBut>(ctl); }
