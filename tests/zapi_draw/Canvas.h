// A drawing context over an image surface, and pixel pictures of what it drew.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>

#include "zapi/draw/DeCon2.h"

// Native colours (red + green * 256 + blue * 65536) used by the pictures.
inline constexpr int kWhite = 0xFFFFFF;
inline constexpr int kBlack = 0x000000;
inline int Rgb3(int r, int g, int b) { return r | (g << 8) | (b << 16); }

class Canvas {
public:
  // A screen context on a width x height surface filled with `paper`.
  Canvas(int width, int height, int paper = kWhite);
  // A printer context with the given metrics on an image surface of the printable size.
  Canvas(const PrnMetrics& metrics, int paper = kWhite);
  ~Canvas();

  DeCon2& dc() { return *dc_; }
  int At(int x, int y);
  // Rows of the rectangle, one character per pixel: '.' white, '#' black, legend entries,
  // '?' for anything else; rows end with '\n'.
  std::string Art(int x0, int y0, int width, int height, const std::map<int, char>& legend = {});
  // Pixels of the whole surface that are not the paper colour.
  int Inked();
  int width() const { return w_; }
  int height() const { return h_; }

private:
  cairo_surface_t* surface_ = nullptr;
  std::unique_ptr<DeCon2> dc_;
  int w_ = 0;
  int h_ = 0;
  int paper_ = kWhite;
};
