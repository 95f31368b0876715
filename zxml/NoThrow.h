// Keeps allocation failures inside the library: every interface call returns its failure
// value instead of letting an exception cross a library boundary.
#pragma once

#include <utility>

template <class R, class F>
R NoThrow(R failure, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (...) {
    return failure;
  }
}

template <class F>
void NoThrow(F&& body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (...) {
  }
}
