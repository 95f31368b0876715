// ZOedt.so: the edit box for the "edt" tag, the combo box's class in edit mode.
#include "controls/common/CtlLib.h"
#include "controls/textentry/ObjCmbBx.h"

ZEXPORT BotonVrt* NvoObjDLL(const zchar*, ObjBs* host, MnjWin* win, HostCtx* ctx) {
  return CtlNvoObj<ObjCmbBx>(host, win, ctx, 1);
}

ZEXPORT void DelObjDLL(BotonVrt* ctl) { CtlDelObj<ObjCmbBx>(ctl); }
