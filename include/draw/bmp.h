// bmp: the bitmap object of the platform layer (BMP files, captures, drawing, clipboard).
#pragma once

#include "ZDefs.h"
#include "ZHandles.h"

// ORDER bmp: the slots below are a cross-library vtable; never reorder them.
// There is no virtual destructor: bitmaps are freed only by the window manager (DelBmp).
class ZIFACE bmp {
public:
  virtual int LoadFile(const zchar* path) = 0;                     // 0 1 when loaded; else no bitmap
  virtual void CaptureVnt(HWND window, int wholeWindow) = 0;       // 1 window or client area
  virtual HPALETTE CaptureScreen(int x, int y, int width, int height) = 0;  // 2 null: nothing captured
  virtual int Draw(HDC dc, int x, int y, int width, int height) = 0;        // 3 0 without a bitmap
  // -1 for width, height, srcWidth or srcHeight means the recorded size; the clip's right
  // and bottom are exclusive here. 0 when nothing is drawn.
  virtual int DrawPart(HDC dc, int x, int y, int width, int height, int srcX, int srcY,
                       int srcWidth, int srcHeight, int clipLeft, int clipTop, int clipRight,
                       int clipBottom) = 0;                        // 4
  virtual int SaveFile(const zchar* path) = 0;                     // 5 0 written, 1 failed
  virtual void CopyToClip(HWND owner) = 0;                         // 6

protected:
  ~bmp() = default;
};
inline constexpr int kBmpSlots = 7;
