// The two exports of ZOgrf.so.
#include "ZDefs.h"
#include "controls/common/CtlLib.h"
#include "controls/small/grf/ObjGrf.h"

// Creates and destroys the chart control for its host through the shared control library's
// templates.
ZEXPORT BotonVrt* NvoObjDLL(const zchar*, ObjBs* host, MnjWin* win, HostCtx* ctx) {
  return CtlNvoObj<ObjGrf>(host, win, ctx);
}

ZEXPORT void DelObjDLL(BotonVrt* ctl) { CtlDelObj<ObjGrf>(ctl); }
