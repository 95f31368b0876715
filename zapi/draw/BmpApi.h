// BmpApi: bitmaps over cairo image surfaces, read from and written to BMP files.
#pragma once

#include <cairo.h>

#include "draw/bmp.h"
#include "zapi/draw/BmpFile.h"

struct ZNatBitmap {
  cairo_surface_t* surface = nullptr;  // RGB24
};

// On a true-colour display a palette has nothing to map; it only marks that one was made.
struct ZNatPalette {
  int entries = 0;
};

// What the bitmaps need of the windowing layer (screen grabs, window rectangles, the
// clipboard). The window manager installs it; without it captures and copies do nothing.
struct BmpPlatform {
  // The screen's size in pixels.
  bool (*screenSize)(int* width, int* height) = nullptr;
  // A window's rectangle on screen, whole or its client area.
  bool (*windowRect)(HWND window, int whole, int* x, int* y, int* width, int* height) = nullptr;
  // A new RGB24 surface holding that rectangle of the screen, or null.
  cairo_surface_t* (*grabScreen)(int x, int y, int width, int height) = nullptr;
  // Puts the image on the clipboard on behalf of owner; false when it cannot.
  bool (*putClipboard)(HWND owner, cairo_surface_t* image) = nullptr;
};
void SetBmpPlatform(const BmpPlatform& platform);

// ORDER bmp
class BmpApi final : public bmp {
public:
  BmpApi() = default;
  ~BmpApi();
  BmpApi(const BmpApi&) = delete;
  BmpApi& operator=(const BmpApi&) = delete;

  int LoadFile(const zchar* path) override;
  void CaptureVnt(HWND window, int wholeWindow) override;
  HPALETTE CaptureScreen(int x, int y, int width, int height) override;
  int Draw(HDC dc, int x, int y, int width, int height) override;
  int DrawPart(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
               int srcHeight, int clipLeft, int clipTop, int clipRight,
               int clipBottom) override;
  int SaveFile(const zchar* path) override;
  void CopyToClip(HWND owner) override;

  // The size recorded by the last load (captures leave it).
  int Width() const { return width_; }
  int Height() const { return height_; }
  HBITMAP Bitmap() const { return bitmap_; }
  // Why the last load failed (kOk after a success).
  BmpResult LastLoad() const { return lastLoad_; }
  // Loads from the bytes of a whole BMP file.
  int LoadBytes(const uint8_t* data, size_t size);

private:
  void SetBitmap(cairo_surface_t* surface);
  void FreePalette();
  int Blit(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
           int srcHeight);

  HBITMAP bitmap_ = nullptr;
  HPALETTE palette_ = nullptr;
  int height_ = 0;
  int width_ = 0;
  BmpResult lastLoad_;
};
