// The test setting over the bounds of waits on the outside.
#include "shared/WaitBound.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

int WaitBoundMs(int boundMs) {
  static const int shorter = [] {
    const char* v = std::getenv("ZELV_DB_WAIT_MS");
    const long n = v ? std::strtol(v, nullptr, 10) : 0;
    return n > 0 && n < INT32_MAX ? static_cast<int>(n) : 0;
  }();
  return shorter ? std::min(shorter, boundMs) : boundMs;
}
