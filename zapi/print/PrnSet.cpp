/*
 * Keeps one block of bytes on a window's top-level ancestor, so that windows under the same
 * ancestor read and replace the same settings.
 */
#include "zapi/print/PrnSet.h"

#include "zapi/win/Zwnd2.h"

namespace zapi {

namespace {

std::vector<unsigned char>* KeptBlock(Zwnd* window) {
  auto* z = dynamic_cast<Zwnd2*>(window);
  return z ? &z->TopLevel()->PrnSettings() : nullptr;
}

}  // namespace

const void* GetVntPrnSet(Zwnd* window, int* size) {
  std::vector<unsigned char>* kept = KeptBlock(window);
  if (size) *size = kept ? int(kept->size()) : 0;
  // The pointer leads into the kept vector, so it holds only until SetVntPrnSet next changes that
  // block.
  return kept && !kept->empty() ? kept->data() : nullptr;
}

void SetVntPrnSet(Zwnd* window, int size, const void* devmode) {
  std::vector<unsigned char>* kept = KeptBlock(window);
  if (!kept) return;
  if (!devmode || size <= 0) {
    kept->clear();
    return;
  }
  const auto* p = static_cast<const unsigned char*>(devmode);
  // A copy first: the bytes may be the kept block itself.
  std::vector<unsigned char> copy(p, p + size);
  kept->swap(copy);
}

}  // namespace zapi
