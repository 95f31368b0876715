// Images of the image library: decoding through gdk-pixbuf and painting onto cairo.
#pragma once

#include <cstddef>
#include <string>

#include "ZHandles.h"

namespace zimg2 {

// A whole image file from disk (a UTF-8 POSIX path) or from memory; null when unreadable.
HIMG LoadFile(const std::string& path);
HIMG LoadBytes(const void* bytes, size_t length);
void Free(HIMG image);
// 0, 0 for a null image.
void Size(HIMG image, int* width, int* height);
// Number of distinct frames (1 for a still image) and the frame shown after elapsedMs.
int FrameCount(HIMG image);
int FrameAt(HIMG image, long long elapsedMs);

// Paints the frame due now; see include/draw/Zimg2.h for the rectangles and the text.
void Paint(HIMG image, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
           int srcHeight, HDC dc, int clipLeft, int clipTop, int clipRight, int clipBottom,
           const char* text);
// As Paint with a chosen frame.
void PaintFrame(HIMG image, int frame, int x, int y, int width, int height, int srcX,
                int srcY, int srcWidth, int srcHeight, HDC dc, int clipLeft, int clipTop,
                int clipRight, int clipBottom, const char* text);

// An 8-bit ANSI (1252) path with "\" or "/" separators as a UTF-8 POSIX path.
std::string AnsiPathToPosix(const char* path);

}  // namespace zimg2
