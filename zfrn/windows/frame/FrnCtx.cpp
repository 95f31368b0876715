// The framework's one process-wide context.
#include "zfrn/windows/frame/FrnCtx.h"

#include <cstdlib>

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
  std::exit(code);
}
