// Byte blocks, typed value accessors and the packed date-time of the service table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "api/ApiTbl.h"

namespace zapi {

// bytesOut = 2 x chars. With place: when *place is null a block of 2 x chars + 2 bytes (the
// last two 0) is made with new[]; then the text's bytes are copied into *place.
void MemWideToBytes(const zchar* text, char** place, size_t chars, size_t* bytesOut);
// charsOut = length / 2. With place: when *place is null a zero-terminated block that holds
// every byte is made with new[]; then the bytes are copied into *place.
void MemBytesToWide(const void* bytes, zchar** place, size_t length, size_t* charsOut);

// A null target stores nothing; a null source reads as 0.
void ValSetI16(int value, int16_t* out);
int ValGetI16(const uint16_t* p);
void ValSetI32(int value, int32_t* out);
int ValGetI32(const int32_t* p);
double ValSetF64(double value, double* out);
double ValGetF64(const double* p);
float ValSetF32(float value, float* out);
float ValGetF32(const float* p);

void DateUnpack(const PackedDate* packed, PlainDate* out);
void DatePack(const PlainDate* plain, PackedDate* out);

}  // namespace zapi
