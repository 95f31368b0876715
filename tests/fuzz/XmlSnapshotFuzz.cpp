// Fuzz entry: the reader of the editor's binary snapshot, fed hostile blocks (the private
// clipboard format can be filled by any program).
//
// Input: the bytes are the block. A block that is read must write back to a block that
// reads again to the same copies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zfrn/xml/Elmn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::vector<uint8_t> block(data, data + size);  // exactly the bytes: an over-read shows
  ElmnLst lst;
  if (!lst.ReadBin(block.data(), block.size())) {
    if (lst.GetChildCnt()) std::abort();
    return 0;
  }
  size_t len = 0;
  const unsigned char* out = lst.WriteBin(&len);
  std::vector<uint8_t> first(out, out + len);
  ElmnLst back;
  if (!back.ReadBin(first.data(), first.size())) std::abort();
  size_t len2 = 0;
  const unsigned char* out2 = back.WriteBin(&len2);
  if (len2 != len || std::memcmp(out2, first.data(), len) != 0) std::abort();
  return 0;
}
