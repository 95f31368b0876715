// Numbered: names made of a prefix and a number, for the large definitions of benchmarks.
#pragma once

#include <string>
#include <string_view>

#include "shared/ztext.h"

// A prefix and a number ("c", 12 gives "c12"), appended in steps: GCC's -O3 range analysis
// misreads a short "literal + temporary" as an overlapping copy (-Wrestrict).
inline std::u16string Numbered(std::u16string_view prefix, long long n) {
  std::u16string s(prefix);
  s += FromUtf8(std::to_string(n));
  return s;
}
