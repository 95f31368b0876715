// NameIndex: the hash and the table's growth.
#include "NameIndex.h"

#include <random>

namespace {
uint32_t Seed() {
  static const uint32_t seed = [] {
    std::random_device rd;
    return static_cast<uint32_t>(rd()) | 1u;
  }();
  return seed;
}
}  // namespace

uint32_t NameIndex::Hash(const zchar* s, size_t n) {
  // FNV-1a over the code units from a seeded start, then a final mix so that the low bits
  // (the slot) depend on every unit.
  uint32_t h = 2166136261u ^ Seed();
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<uint16_t>(s[i])) * 16777619u;
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

void NameIndex::Make(uint32_t room) {
  std::unique_ptr<uint32_t[]> old = std::move(t_);
  t_ = std::make_unique<uint32_t[]>(2 + 2 * static_cast<size_t>(room));
  t_[0] = room;
  t_[1] = 0;
  if (!old) return;
  const uint32_t mask = room - 1;
  for (uint32_t j = 0; j < old[0]; ++j) {
    const uint32_t e = old[2 + 2 * j], h = old[3 + 2 * j];
    if (!e) continue;
    uint32_t i = h & mask;
    while (t_[2 + 2 * i]) i = (i + 1) & mask;
    t_[2 + 2 * i] = e;
    t_[3 + 2 * i] = h;
    ++t_[1];
  }
}
