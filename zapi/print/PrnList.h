// The printer list records that the service table's printer slots hand out.
#pragma once

#include <cstdint>

namespace zapi {

// A buffer of records opens with this head; the records follow it, then their texts
// (UTF-16, each terminated). Offsets count from the buffer's start, so the buffer may be
// copied.
struct PrnListHead {
  uint32_t magic;  // kPrnListMagic
  uint32_t count;  // records that follow
  uint32_t bytes;  // bytes of the whole buffer in use
  uint32_t reserved;
};
inline constexpr uint32_t kPrnListMagic = 0x354C505A;  // "ZPL5"

// One printer: its name, its port and its attributes (kPrnAttr* of Spooler.h).
struct PrnRecord {
  uint32_t nameOffset;
  uint32_t portOffset;
  uint32_t attributes;
  uint32_t reserved;
};

}  // namespace zapi
