// VtableEntry: the vtable entry a pointer to a virtual member names, for slot-order tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Itanium C++ ABI: a pointer to a virtual member holds 1 + the byte offset of its vtable
// entry. An interface without a destructor slot has slot k at entry k; a virtual
// destructor takes the first two entries, so there slot k (k >= 1) sits at entry k + 1.
// -1 for a member that is not virtual.
template <class F>
int VtableEntry(F f) {
  struct {
    uintptr_t ptr;
    ptrdiff_t adj;
  } raw;
  static_assert(sizeof(raw) == sizeof(f));
  std::memcpy(&raw, &f, sizeof raw);
  if ((raw.ptr & 1) == 0) return -1;
  return static_cast<int>((raw.ptr - 1) / sizeof(void*));
}
