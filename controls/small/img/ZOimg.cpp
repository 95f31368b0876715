// The two exports of ZOimg.so.
#include "ZDefs.h"
#include "controls/common/CtlLib.h"
#include "controls/small/img/ObjImg.h"

// Creates and destroys the image box through two exported functions that rely on the shared
// control templates.
ZEXPORT BotonVrt* NvoObjDLL(const zchar*, ObjBs* host, MnjWin* win, HostCtx* ctx) {
  return CtlNvoObj<ObjImg>(host, win, ctx);
}

ZEXPORT void DelObjDLL(BotonVrt* ctl) { CtlDelObj<ObjImg>(ctl); }
