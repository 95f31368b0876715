// Fuzz entry: the BMP reader on hostile bytes; what it accepts must write and read back
// to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "zapi/draw/BmpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Images the reader would accept but that take long to fill are left to the unit tests.
  if (size >= 26) {
    int32_t w, h;
    std::memcpy(&w, data + 18, 4);
    std::memcpy(&h, data + 22, 4);
    if (w > 0 && h != INT32_MIN && int64_t(w) * std::llabs(h) > (1 << 22)) return 0;
  }
  BmpPixels px;
  if (!DecodeBmp(data, size, &px).ok()) return 0;
  if (px.rgb.size() != size_t(px.width) * size_t(px.height)) std::abort();
  std::vector<uint8_t> again = EncodeBmp24(px);
  BmpPixels back;
  if (!DecodeBmp(again.data(), again.size(), &back).ok() || back.rgb != px.rgb) std::abort();
  return 0;
}
