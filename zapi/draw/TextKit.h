// TextKit: fonts by description, text extents and text output through pango.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <string>

#include "ZDefs.h"

// A font made for one context. Metrics are device pixels and follow the convention of a
// positive height: ascent + descent equals the requested height.
struct ZNatFont {
  PangoFontDescription* desc = nullptr;
  PangoAttrList* attrs = nullptr;  // underline and the features that keep widths additive
  double xscale = 1;               // horizontal stretch for a requested average width
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int avgWidth = 0;
  int intLead = 0;
  int extLead = 0;
  uint64_t measureId = 0;  // the same for fonts that measure alike: the measure cache's key
};

class TextKit {
public:
  TextKit();
  ~TextKit();
  TextKit(const TextKit&) = delete;
  TextKit& operator=(const TextKit&) = delete;

  // height > 0 cell height, < 0 character height, 0 the default (16); width 0 the face's
  // own average width. A face that is not installed falls back as fontconfig decides.
  ZNatFont* Make(const zchar* face, int height, int width, int weight, int italic,
                 int underline);
  static void Free(ZNatFont* font);

  // The advance width of text[0, length) in device pixels; INT_MAX when wider.
  int Width(const ZNatFont* font, const zchar* text, int length);
  // Draws text[0, length) with its cell's top left at (x, y) in the colour.
  void Draw(cairo_t* cr, const ZNatFont* font, const zchar* text, int length, int x, int y,
            int native);

private:
  void Prepare(const ZNatFont* font, const zchar* text, int length);
  // The advance width of a piece short enough for pango, in its units: measured once per
  // font and text, then kept. prepared tells whether the layout now holds the piece.
  int64_t Units(const ZNatFont* font, const zchar* text, int length, bool* prepared);
  void DrawPrepared(cairo_t* cr, const ZNatFont* font, double x, int y, int native);

  PangoContext* ctx_ = nullptr;
  PangoLayout* layout_ = nullptr;  // reused for every measure and draw
  std::string utf8_;
};
