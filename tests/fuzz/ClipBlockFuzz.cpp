// Fuzz entry: the reader of the private clipboard block, on whatever bytes another program
// offers under the private target. What it accepts must be the block its own length names,
// zeros after it; what it refuses must be a block whose length does not fit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "zapi/win/Clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t n = 0;
  if (size >= 4) std::memcpy(&n, data, 4);
  bool fits = size >= 4 && n >= 4 && size_t(n) <= size;
  std::unique_ptr<zchar[]> block = PrivBlockOf(data, size);
  if (bool(block) != fits) std::abort();
  if (!block) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.get());
  if (std::memcmp(bytes, data, size_t(n)) != 0) std::abort();
  for (size_t i = size_t(n); i < 2 * (size_t(n) + 1); ++i)  // the whole buffer is readable
    if (bytes[i] != 0) std::abort();
  return 0;
}
