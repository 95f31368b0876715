// CRC-32 of the service table (the standard reflected CRC, computed by zlib).
#pragma once

#include <cstddef>
#include <cstdint>

#include "ZDefs.h"

namespace zapi {

uint32_t Crc32(const void* bytes, size_t length);
uint32_t CrcCalc(const void* bytes, int length);         // null or length <= 0: 0
uint32_t CrcCalcWide(const zchar* text, size_t chars);   // of the 2 x chars UTF-16LE bytes

}  // namespace zapi
