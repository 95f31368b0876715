// The two exports of ZOtbl.so.
#include "ZDefs.h"
#include "controls/common/CtlLib.h"
#include "controls/table/ObjTblEdtFile.h"

// Makes an ObjTblEdtFile; DelObjDLL must name the same class to delete it.
ZEXPORT BotonVrt* NvoObjDLL(const zchar*, ObjBs* host, MnjWin* win, HostCtx* ctx) {
  return CtlNvoObj<ObjTblEdtFile>(host, win, ctx);
}

ZEXPORT void DelObjDLL(BotonVrt* ctl) { CtlDelObj<ObjTblEdtFile>(ctl); }
