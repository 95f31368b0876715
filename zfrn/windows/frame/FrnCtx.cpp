// The framework's one process-wide context.
#include "zfrn/windows/frame/FrnCtx.h"

FrnCtx& Frn() {
  static FrnCtx ctx;
  return ctx;
}
