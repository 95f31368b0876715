// Raster: pixel-exact writes onto a cairo target, directly into image memory when it can.
#pragma once

#include <cairo.h>

#include <cstdint>

// Colours here are native values: red + green * 256 + blue * 65536.
class Raster {
public:
  Raster() = default;
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;

  // Binds to the cairo context; its surface type, integer translation and clip decide
  // whether pixels go straight into memory (image surfaces) or become 1-pixel rectangles
  // (PDF and anything transformed).
  void Attach(cairo_t* cr);
  cairo_t* Cr() const { return cr_; }
  bool Direct() const { return data_ != nullptr; }

  // Device coordinates; pixels outside the surface or its clip are dropped.
  void Pixel(int x, int y, int native);
  // Columns x0..x1-1 and rows y0..y1-1.
  void Fill(int x0, int y0, int x1, int y1, int native);

  // Around cairo drawing: Cairo() makes pending memory writes visible to cairo, Memory()
  // makes cairo's drawing visible to memory writes.
  void Cairo();
  void Memory();

  // Ends a drawing slot: memory writes become visible to whoever uses the surface next.
  struct Batch {
    Raster& r;
    ~Batch() { r.Cairo(); }
  };
  Batch Scope() { return Batch{*this}; }

  // cairo source of a native colour.
  static void SetSource(cairo_t* cr, int native);

private:
  uint32_t Argb(int native) const;

  cairo_t* cr_ = nullptr;
  cairo_surface_t* surface_ = nullptr;
  unsigned char* data_ = nullptr;  // image memory when writes can go straight there
  int stride_ = 0;
  int dx_ = 0;                     // device = user + (dx_, dy_)
  int dy_ = 0;
  int left_ = 0;                   // writable device box [left_, right_) x [top_, bottom_)
  int top_ = 0;
  int right_ = 0;
  int bottom_ = 0;
  bool dirty_ = false;             // memory written since the last Cairo()
};
