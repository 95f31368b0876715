// The makers of the built-in native classes.
#include "BuiltinObjs.h"

#include "RepObj.h"
#include "ScrCtx.h"
#include "SysObj.h"
#include "WebObj.h"

void SetBuiltinObjects(ScrCtx& ctx) {
  ctx.makeExt[kExtRep] = NvoClsReporte;
  ctx.makeExt[kExtSys] = NvoClsSystem;
  ctx.makeExt[kExtWeb] = NvoClsWeb;
}
