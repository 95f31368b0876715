// ZOcmb.so: the combo box for the "cmb" tag.
#include "controls/common/CtlLib.h"
#include "controls/textentry/ObjCmbBx.h"

ZEXPORT BotonVrt* NvoObjDLL(const zchar*, ObjBs* host, MnjWin* win, HostCtx* ctx) {
  return CtlNvoObj<ObjCmbBx>(host, win, ctx, 0);
}

ZEXPORT void DelObjDLL(BotonVrt* ctl) { CtlDelObj<ObjCmbBx>(ctl); }
