// The framework's one process-wide context.
#include "zfrn/windows/frame/FrnCtx.h"

#include <cstdio>
#include <cstdlib>

#include "zfrn/pages/page/PagZ.h"

FrnCtx& Frn() {
  static FrnCtx ctx;
  return ctx;
}

void FrnTrace(const char* step) {
  if (FrnTraceFn t = Frn().trace) t(step);
}

void FrnEndProcess(int code) {
  if (ProcEndFn end = Frn().procEnd) {
    end(code);
    return;
  }
  // Under a worker of a given-up page load the exit's destructors and unloading must not
  // run: the process ends at once.
  if (PagZ::LiveFetches() > 0) {
    std::fflush(nullptr);
    std::_Exit(code);
  }
  std::exit(code);
}
