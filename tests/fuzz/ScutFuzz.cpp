// Fuzz entry: shortcut texts of menu items and tools, bounded and ending exactly at their
// terminator, so that a read past it is caught.
//
// Input: UTF-16LE text (an odd last byte is dropped).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "zfrn/pages/menu/ParseScut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const size_t n = size / 2;
  std::unique_ptr<zchar[]> text(new zchar[n + 1]);
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<zchar>(data[2 * i] | data[2 * i + 1] << 8);
  text[n] = 0;
  int shift = -1, ctrl = -1, alt = -1, key = -1;
  ParseScut(text.get(), &shift, &ctrl, &alt, &key);
  if ((shift | ctrl | alt) & ~1) std::abort();
  if (key < 0 || key > 0xFFFF) std::abort();
  return 0;
}
