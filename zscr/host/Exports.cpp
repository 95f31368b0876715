// The exports of Zscr.so: the script manager's factory and its destroy routine.
#include "BuiltinObjs.h"
#include "ClsVntFrn.h"
#include "DbLibs.h"
#include "MnjScr2.h"
#include "ScrCtx.h"
#include "SysObj.h"

// Keeps the bridge and the host record for every later call (replacing earlier ones) and
// installs the native classes every compile unit lists.
ZEXPORT MnjScr* NvoMnjScr(MnjFrnScr* bridge, HostCtx* host) {
  ScrDropKept();
  ScrCtx& ctx = GetScrCtx();
  ctx.bridge = bridge;
  ctx.host = host;
  ctx.makeExt[kExtFrnt] = NvoClsVntFrn;
  ctx.makeExt[kExtFrntP] = NvoClsVntFrnP;
  SetBuiltinObjects(ctx);
  ctx.nvaClsDb = NvaClsDb;
  ctx.delClsDb = DelClsDb;
  return new MnjScr2();
}

// The adapter, the manager, then the libraries loaded on the way. The bridge is gone by
// now (the framework deletes it first), so the engine forgets it.
ZEXPORT void DelMnjScr(MnjScr* manager) {
  ScrDropKept();
  DelScrDrv();
  delete manager;
  FreeDbLibs();
  SysMailFree();
  GetScrCtx().bridge = nullptr;
}
