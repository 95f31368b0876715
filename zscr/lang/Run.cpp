// The run step of the script manager.
#include "Run.h"

#include "Class.h"
#include "Funcion.h"
#include "scr/ScrDebug.h"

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
