// Fuzz entry: kept printer-settings blocks on hostile bytes. A block the reader takes apart
// packs back to the same bytes, and its page settings read back without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "zapi/print/PrnMode.h"

using namespace zapi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  PrnMode m;
  if (!PrnMode::Unpack(data, static_cast<int>(size), &m)) return 0;
  std::vector<unsigned char> again = m.Pack();
  if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();

  int v[8] = {};
  ReadPrnMode(&m.head, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
  if (v[4] < 0 || v[4] > 3) std::abort();
  int width = 0, length = 0;
  if (m.PagePaper(&width, &length) && (width <= 0 || length <= 0)) std::abort();

  // Page settings written into the block and read back are the ones written.
  WritePrnMode(&m.head, v[0], v[1], v[2], v[3], 0, v[5], v[6], v[7]);
  int back[8] = {};
  ReadPrnMode(&m.head, &back[0], &back[1], &back[2], &back[3], &back[4], &back[5], &back[6], &back[7]);
  if (back[0] != v[0] || back[5] != v[5] || back[6] != v[6]) std::abort();
  return 0;
}
