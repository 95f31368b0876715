// LZO1X-1 compression and safe LZO1X decompression over liblzo2.
#pragma once

#include <cstddef>

#include "tables/Slots.h"

namespace zapi {

// Room LZO1X-1 may need for n input bytes (incompressible data grows a little).
constexpr size_t LzoBound(size_t n) { return n + n / 16 + 64 + 3; }
// Most bytes that c bytes of LZO1X data can decompress to: a length-extension byte adds at
// most 255 to a match, so a claim far beyond this is a forged header.
constexpr size_t LzoMaxExpand(size_t c) { return c * 256 + 256; }

// The service-table slots LzoCompress and LzoDecompress are declared with the other slots
// (tables/Slots.h): liblzo2 result codes, 0 = LZO_E_OK and negative on failure; the
// decompressor's length is in the target's capacity, out the decompressed length.

}  // namespace zapi
