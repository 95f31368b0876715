// CRC-32 through zlib, fed in blocks that fit its 32-bit length.
// zlib names a macro of its own ZEXPORT, so its header comes before the project's.
#include <zlib.h>
#undef ZEXPORT

#include "files/Crc.h"

namespace zapi {

uint32_t Crc32(const void* bytes, size_t length) {
  if (!bytes) return 0;
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* p = static_cast<const Bytef*>(bytes);
  while (length > 0) {
    uInt n = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
    crc = crc32(crc, p, n);
    p += n;
    length -= n;
  }
  return static_cast<uint32_t>(crc);
}

uint32_t CrcCalc(const void* bytes, int length) {
  if (!bytes || length <= 0) return 0;
  return Crc32(bytes, static_cast<size_t>(length));
}

uint32_t CrcCalcWide(const zchar* text, size_t chars) {
  if (!text || chars == 0) return 0;
  return Crc32(text, chars * 2);
}

}  // namespace zapi
