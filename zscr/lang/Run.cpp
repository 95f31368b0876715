// The run step of the script manager.
#include "Run.h"

#include "Class.h"
#include "Funcion.h"
#include "HostCtx.h"
#include "ScrCtx.h"
#include "api/ApiTbl.h"
#include "scr/ScrDebug.h"
#include "shared/ztext.h"

namespace {
constexpr int kWaitSleepMs = 5;  // between passes of a run that waits

void Sleep(int ms) {
  ApiTbl* api = ScrApi();
  if (api && api->ThrSleep) api->ThrSleep(ms);
}
}  // namespace

void PushCall(Objeto* obj, Funcion* f) {
  if (!obj || !f) return;
  f->BeginCall(0, nullptr);
  obj->PushCall(f);
}

int RunStep(Objeto* obj, int mode, int restart, int* done, int* steps, ScrDebug* dbg, EXml* result,
            int* waiting) {
  if (waiting) *waiting = 0;
  if (!obj) {
    *done = 1;
    return 1;
  }
  Funcion* f = obj->TopCall();
  if (dbg) {
    // Breakpoints set in the debugger panel take effect from the next statement on.
    obj->SetBreaks(dbg->GetBrkLines(), dbg->GetBrkCnt());
    obj->MarkBreaks();
  }
  if (!f) {
    *done = 1;
    return 1;
  }
  *done = 0;
  ScrTakeFault(nullptr, nullptr);  // nothing left over from work outside a run
  int wait = 0;
  int ok = 1;
  for (;;) {
    if (!ok) {
      if (!*done) return 0;
      break;
    }
    if (*done) break;
    if ((dbg && dbg->GetStopped()) || wait) {
      if (waiting) *waiting = wait;
      if (!*done) return ok;
      break;
    }
    ok = f->ExecToXml(mode, restart, done, &wait, steps, obj, dbg, result);
    *steps = 0;
    restart = 0;
  }
  if (!(dbg && dbg->GetStopped())) obj->PopCall();
  if (*done) f->ResetCall();
  return ok;
}

int RunMainOf(Objeto* obj, ScrDebug* dbg) {
  if (!obj) return 1;
  if (dbg) dbg->SetStopLine(0);
  if (TxtCmp(obj->GetName(), u"Main") != 0) return 1;
  Funcion* f = obj->FindFun(u"Main");
  if (!f) return 1;
  PushCall(obj, f);
  HostCtx* host = GetScrCtx().host;
  for (int restart = 1;; restart = 0) {
    int done = 0, steps = 0, waiting = 0;
    const int ok = RunStep(obj, kModeRun, restart, &done, &steps, dbg, nullptr, &waiting);
    if (done) return 1;
    if (dbg && dbg->GetStopped()) return 1;
    if (!ok && !waiting) return 0;  // a failed statement is not run again
    Sleep(kWaitSleepMs);
    if (host && host->SrvMode) return 0;
  }
}
