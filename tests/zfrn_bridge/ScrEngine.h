// The script engine that pages of a test load by name (Zscr.so), let go after the test.
#pragma once

#include "support/ApiTblDouble.h"
#include "zfrn/windows/frame/FrnCtx.h"

// Deletes the script manager, then frees its library through the test's platform double.
inline void DropScrEngine(ApiTblDouble& api) {
  FrnCtx& f = Frn();
  if (f.scr && f.delMnjScr) f.delMnjScr(f.scr);
  f.scr = nullptr;
  if (f.scrLib) api.tbl.LibFree(f.scrLib);
  f.scrLib = nullptr;
  f.nvoMnjScr = nullptr;
  f.delMnjScr = nullptr;
}
