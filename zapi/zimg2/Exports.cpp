// The exports of Zimg2.so, as the window manager and the drawing context look them up.
#include "ZDefs.h"
#include "draw/Zimg2.h"
#include "zapi/zimg2/ZImg.h"

ZEXPORT HIMG NvoImg(const char* path) {
  if (!path || !*path) return nullptr;
  return zimg2::LoadFile(zimg2::AnsiPathToPosix(path));
}

ZEXPORT HIMG NvoImgFromBuf(const void* bytes, unsigned length, const char* /*name*/) {
  return zimg2::LoadBytes(bytes, length);
}

ZEXPORT void DelImg(HIMG image) { zimg2::Free(image); }

ZEXPORT void DimImg(HIMG image, int* width, int* height) { zimg2::Size(image, width, height); }

ZEXPORT void PrtImg(HIMG image, int x, int y, int width, int height, int srcX, int srcY,
                    int srcWidth, int srcHeight, HDC dc, HWND /*owner*/, int clipLeft,
                    int clipTop, int clipRight, int clipBottom, const char* text) {
  zimg2::Paint(image, x, y, width, height, srcX, srcY, srcWidth, srcHeight, dc, clipLeft,
               clipTop, clipRight, clipBottom, text);
}

// The exports keep the types the callers cast them to.
static_assert(sizeof(Zimg2PrtImgFn) == sizeof(&PrtImg));
