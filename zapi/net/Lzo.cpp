// The compression slots over liblzo2.
#include "net/Lzo.h"

#include <lzo/lzo1x.h>

namespace zapi {

namespace {

// Wraps LZO1X compression and decompression as plain functions that return the library's result
// codes. Both go through LzoReady first, whose static runs lzo_init once, even with concurrent
// first calls, and remembers the outcome.
bool LzoReady() {
  static const bool ready = lzo_init() == LZO_E_OK;
  return ready;
}

}  // namespace

extern "C" int LzoCompress(const void* source, size_t length, void* target, size_t* lengthOut) {
  if (!lengthOut || !target || (!source && length) || !LzoReady()) return LZO_E_ERROR;
  // The work memory lives on the caller's stack, so that concurrent callers share nothing.
  alignas(16) unsigned char work[LZO1X_1_MEM_COMPRESS];
  // Gives the library a real pointer when an empty input comes with a null source.
  static const unsigned char kNone[1] = {0};
  lzo_uint out = 0;
  int r = lzo1x_1_compress(source ? static_cast<const unsigned char*>(source) : kNone, length,
                           static_cast<unsigned char*>(target), &out, work);
  *lengthOut = out;
  return r;
}

extern "C" int LzoDecompress(const void* source, size_t length, void* target,
                             size_t* lengthInOut) {
  if (!lengthInOut || !target || (!source && length) || !LzoReady()) return LZO_E_ERROR;
  static const unsigned char kNone[1] = {0};
  // On entry this is the room in the target, on return the bytes written; the safe decoder reports
  // an error rather than write beyond it.
  lzo_uint out = *lengthInOut;
  int r = lzo1x_decompress_safe(source ? static_cast<const unsigned char*>(source) : kNone, length,
                                static_cast<unsigned char*>(target), &out, nullptr);
  *lengthInOut = out;
  return r;
}

}  // namespace zapi
