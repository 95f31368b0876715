// The rounded-box painter: corners by pixel coverage, straight parts by fills.
#pragma once

class DeCon2;

// Colour components as parsed (not clamped).
struct Rgb {
  int r = 0, g = 0, b = 0;
};

// An inclusive clip rectangle in device pixels.
struct ClipBox {
  int l, t, r, b;
};

// Coverage of the pixel whose left edge is a and top edge b (hundredths of a pixel from
// the circle's centre) by the circle of radius r (hundredths), in 1/10000 of the pixel.
int CircleCoverage(int r, int a, int b);

// Fills columns x0..x1 and rows y0..y1 (inclusive) cut to the clip.
void FillCut(DeCon2& dc, long long x0, long long y0, long long x1, long long y1, const Rgb& c,
             const ClipBox& clip);

struct RoundPainter {
  enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

  int radius = 0;  // R: the corner squares are R x R pixels
  int border = 0;  // Bw: the border's thickness, at most the depth
  int depth = 0;   // E: how deep the band inside the border is painted (0: R)
  Rgb outside, edge, fill;

  // Sets the painter up as the frame slots do: border = min(border, depth).
  RoundPainter(int r, int bw, int e, const Rgb& out, const Rgb& brd, const Rgb& fil);

  int Depth() const { return depth ? depth : radius; }
  // One corner square whose top-left pixel is (sx, sy).
  void PaintCorner(DeCon2& dc, int sx, int sy, Corner which, const ClipBox& clip) const;
  // The whole box: four corners, the border strips and the fill band.
  void Paint(DeCon2& dc, int x, int y, int width, int height, const ClipBox& clip) const;
  // The straight parts only: border strips and fill bands.
  void PaintStraight(DeCon2& dc, int x, int y, int width, int height, const ClipBox& clip) const;
};
