// NameIndex: the names of one scope by hash, so that a declaration or a lookup costs the
// same however many names the scope already holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ZDefs.h"

// Entries are the scope's names numbered from 0 in declaration order; the scope keeps the
// names, the index only their numbers. The first entry of a name is the one found, as a walk
// in declaration order finds it. Scopes of fewer than kFrom names have no index (a walk over
// a few names is cheaper): Active() says whether Find may be asked.
class NameIndex {
public:
  static constexpr int kFrom = 8;

  bool Active() const { return t_ != nullptr; }

  // The first entry named exactly s[0..n) (s holds no NUL there), or -1. nameOf(entry)
  // gives an entry's NUL-terminated name.
  template <class NameOf>
  int Find(const zchar* s, size_t n, NameOf&& nameOf) const {
    if (!t_) return -1;
    const uint32_t h = Hash(s, n), mask = t_[0] - 1;
    for (uint32_t i = h & mask;; i = (i + 1) & mask) {
      const uint32_t e = t_[2 + 2 * i];
      if (!e) return -1;
      if (t_[3 + 2 * i] == h && Same(nameOf(static_cast<int>(e - 1)), s, n)) return static_cast<int>(e - 1);
    }
  }

  // The scope has grown to count entries, the last one new.
  template <class NameOf>
  void Grew(int count, NameOf&& nameOf) {
    if (count < kFrom) return;
    if (!t_) {
      Make(4 * static_cast<uint32_t>(kFrom));
      for (int e = 0; e < count; ++e) Put(e, nameOf);
      return;
    }
    Put(count - 1, nameOf);
  }

private:
  template <class NameOf>
  void Put(int e, NameOf& nameOf) {
    const zchar* name = nameOf(e);
    if (!name) name = u"";
    size_t n = 0;
    while (name[n]) ++n;
    if (2 * (t_[1] + 1) > t_[0]) Make(2 * t_[0]);
    const uint32_t h = Hash(name, n), mask = t_[0] - 1;
    for (uint32_t i = h & mask;; i = (i + 1) & mask) {
      uint32_t* slot = &t_[2 + 2 * i];
      if (!slot[0]) {
        slot[0] = static_cast<uint32_t>(e) + 1;
        slot[1] = h;
        ++t_[1];
        return;
      }
      if (slot[1] == h && Same(nameOf(static_cast<int>(slot[0] - 1)), name, n)) return;  // a later twin
    }
  }

  // name is exactly s[0..n).
  static bool Same(const zchar* name, const zchar* s, size_t n) {
    if (!name) name = u"";
    for (size_t i = 0; i < n; ++i)
      if (name[i] != s[i]) return false;
    return name[n] == 0;
  }
  // Seeded once per process, so that a page cannot pick names that all fall together.
  static uint32_t Hash(const zchar* s, size_t n);
  // A table of room slots (a power of two) holding the entries there are.
  void Make(uint32_t room);

  // Null without an index; else the room, the entries held, then (entry + 1, hash) per
  // slot, 0 marking a free slot.
  std::unique_ptr<uint32_t[]> t_;
};
