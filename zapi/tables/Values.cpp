// Byte blocks, value accessors and the packed date-time value.
#include "tables/Values.h"

#include <cstring>

#include "shared/Dates.h"

namespace zapi {

// The table's packed record is the foundation's DateVal as it lies in memory.
static_assert(sizeof(PackedDate) == sizeof(DateVal));
// Equal size alone would not notice two swapped fields. DateUnpack and DatePack apply DateVal's
// masks to PackedDate's fields, so each field must match.
static_assert(offsetof(PackedDate, day) == offsetof(DateVal, day));
static_assert(offsetof(PackedDate, time) == offsetof(DateVal, time));
static_assert(offsetof(PackedDate, zone) == offsetof(DateVal, zone));

// A null place only asks for the size. For 3 characters bytesOut is 6 and a new block has 8 bytes.
// A block the caller supplies must hold 2 x chars bytes and gets no terminator.
void MemWideToBytes(const zchar* text, char** place, size_t chars, size_t* bytesOut) {
  size_t bytes = 2 * chars;
  if (bytesOut) *bytesOut = bytes;
  if (!place) return;
  if (!*place) {
    *place = new char[bytes + 2];
    (*place)[bytes] = 0;
    (*place)[bytes + 1] = 0;
  }
  if (text && bytes) std::memcpy(*place, text, bytes);
}

void MemBytesToWide(const void* bytes, zchar** place, size_t length, size_t* charsOut) {
  // Rounds down, so an odd last byte is copied but not counted.
  if (charsOut) *charsOut = length / 2;
  if (!place) return;
  if (!*place) {
    // An odd length needs one more character, or its last byte would eat the terminator.
    size_t chars = (length + 1) / 2 + 1;
    *place = new zchar[chars];
    (*place)[chars - 1] = 0;
    // With length 5 the block has 4 characters: the fifth byte fills half of character 2, which is
    // cleared here so its other half is 0, and character 3 is the terminator.
    if (length % 2) (*place)[chars - 2] = 0;
  }
  if (bytes && length) std::memcpy(*place, bytes, length);
}

void ValSetI16(int value, int16_t* out) {
  // Keeps the low 16 bits: 70000 is stored as 4464.
  if (out) *out = static_cast<int16_t>(static_cast<uint16_t>(value));
}
// Reads unsigned, so a -1 stored by ValSetI16 comes back as 65535.
int ValGetI16(const uint16_t* p) { return p ? *p : 0; }
void ValSetI32(int value, int32_t* out) {
  if (out) *out = value;
}
int ValGetI32(const int32_t* p) { return p ? *p : 0; }
double ValSetF64(double value, double* out) {
  if (out) *out = value;
  return value;
}
double ValGetF64(const double* p) { return p ? *p : 0.0; }
float ValSetF32(float value, float* out) {
  if (out) *out = value;
  return value;
}
float ValGetF32(const float* p) { return p ? *p : 0.0f; }

void DateUnpack(const PackedDate* packed, PlainDate* out) {
  if (!out) return;
  if (!packed) {
    *out = PlainDate{0, 0, 0};
    return;
  }
  out->day = static_cast<int32_t>(packed->day & DateVal::kDayMask);
  out->ms = static_cast<int32_t>(packed->time & DateVal::kTimeMask);
  int zone = packed->zone & DateVal::kZoneMask;
  // The upper half of the range stands for negative zones: 124 becomes 124 - 128 = -4, while 63
  // stays 63.
  out->zone = static_cast<int8_t>(zone >= 64 ? zone - 128 : zone);
}

void DatePack(const PlainDate* plain, PackedDate* out) {
  // A null source leaves the target untouched, whereas DateUnpack zeroes it.
  if (!plain || !out) return;
  // Bits outside the mask are kept from the target, here and for time and zone below, so the
  // target must hold a valid value beforehand. A day too large for the mask loses its high bits.
  out->day = (out->day & ~DateVal::kDayMask) | (static_cast<uint32_t>(plain->day) & DateVal::kDayMask);
  out->time =
      (out->time & ~DateVal::kTimeMask) | (static_cast<uint32_t>(plain->ms) & DateVal::kTimeMask);
  out->zone = static_cast<uint16_t>((out->zone & ~DateVal::kZoneMask) |
                                    (static_cast<uint16_t>(plain->zone) & DateVal::kZoneMask));
}

}  // namespace zapi
