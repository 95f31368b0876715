// The exports of the image library Zimg2, loaded by name ("Zimg2") when present.
#pragma once

#include "ZDefs.h"
#include "ZHandles.h"

// Paths and names are 8-bit texts in the ANSI code page (1252). A null handle is no image.
// The source rectangle of PrtImg is in image pixels and is cut to the image (an empty cut
// takes the whole image); the part is scaled into the destination and cut to the clip
// (inclusive right and bottom). A text that is a colour ("r,g,b" or "#RRGGBB") is the
// background that transparent pixels are laid on, as printers need; otherwise
// transparent pixels leave the device as it is.
using Zimg2NvoImgFn = HIMG (*)(const char* path);                                   // "NvoImg"
using Zimg2NvoImgFromBufFn = HIMG (*)(const void* bytes, unsigned length,
                                      const char* name);                            // "NvoImgFromBuf"
using Zimg2DelImgFn = void (*)(HIMG image);                                         // "DelImg"
using Zimg2DimImgFn = void (*)(HIMG image, int* width, int* height);                // "DimImg"
using Zimg2PrtImgFn = void (*)(HIMG image, int x, int y, int width, int height, int srcX,
                               int srcY, int srcWidth, int srcHeight, HDC dc, HWND owner,
                               int clipLeft, int clipTop, int clipRight, int clipBottom,
                               const char* text);                                   // "PrtImg"
