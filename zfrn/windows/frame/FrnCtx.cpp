// The framework's one process-wide context.
#include "zfrn/windows/frame/FrnCtx.h"

FrnCtx& Frn() {
  static FrnCtx ctx;
  return ctx;
}

void FrnTrace(const char* step) {
  if (FrnTraceFn t = Frn().trace) t(step);
}
