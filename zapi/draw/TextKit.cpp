// Fonts through fontconfig and pango: sizes by cell height, additive widths, drawing.
#include "zapi/draw/TextKit.h"

#include <pango/pangocairo.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "shared/ztext.h"
#include "zapi/draw/Raster.h"

namespace {

constexpr int kDefaultHeight = 16;
constexpr double kRefSize = 100;  // pixels at which a face's proportions are read

// A face's vertical proportions per pixel of size, read once per process.
struct FaceShape {
  double ascent, descent, gap;
};

PangoContext* NewContext(bool hintMetrics) {
  PangoContext* ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(opt, hintMetrics ? CAIRO_HINT_METRICS_ON
                                                       : CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(opt, hintMetrics ? CAIRO_HINT_STYLE_SLIGHT
                                                     : CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(ctx, opt);
  cairo_font_options_destroy(opt);
  return ctx;
}

FaceShape ShapeOf(const std::string& family, int weight, bool italic) {
  static std::mutex mu;
  static std::map<std::tuple<std::string, int, bool>, FaceShape> shapes;
  std::lock_guard<std::mutex> lock(mu);
  auto key = std::make_tuple(family, weight, italic);
  auto it = shapes.find(key);
  if (it != shapes.end()) return it->second;
  PangoContext* ctx = NewContext(false);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, family.c_str());
  pango_font_description_set_weight(d, PangoWeight(weight));
  pango_font_description_set_style(d, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(d, kRefSize * PANGO_SCALE);
  PangoFontMetrics* m = pango_context_get_metrics(ctx, d, nullptr);
  double asc = pango_font_metrics_get_ascent(m) / double(PANGO_SCALE);
  double desc = pango_font_metrics_get_descent(m) / double(PANGO_SCALE);
  double height = pango_font_metrics_get_height(m) / double(PANGO_SCALE);
  pango_font_metrics_unref(m);
  pango_font_description_free(d);
  g_object_unref(ctx);
  if (asc + desc <= 0) asc = 0.9 * kRefSize, desc = 0.2 * kRefSize;
  FaceShape s{asc / kRefSize, desc / kRefSize,
              height > asc + desc ? (height - asc - desc) / kRefSize : 0};
  shapes.emplace(key, s);
  return s;
}

// Pango keeps extents in ints of 1/1024 pixel, so one run past about two million pixels
// overflows. Longer texts are measured and drawn in pieces that no glyph of the font can
// carry past kPieceUnits, with their widths summed in 64 bits.
constexpr int64_t kPieceUnits = int64_t{1} << 30;
constexpr int kEmsPerUnit = 8;  // generous bound of one code unit's advance, in cells

int PieceLength(const ZNatFont* font) {
  int64_t perUnit = int64_t{kEmsPerUnit} * std::max(font->height, 1) * PANGO_SCALE;
  return int(std::max<int64_t>(2, kPieceUnits / perUnit));
}

// The end of the piece that starts at from: at most max units, never between the two
// halves of a surrogate pair.
int PieceEnd(const zchar* text, int length, int from, int max) {
  if (length - from <= max) return length;
  int end = from + max;
  if (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
  return end;
}

// Widths by font and text, kept per thread beside every context of it: layouts borrow a new
// context for each text they measure, and a page's layouts and paints measure a text once.
// Texts longer than a paragraph are measured each time; the rest is cleared when its keys
// pass about 4 MB.
constexpr int kKeptLength = 1024;
constexpr size_t kKeptUnits = size_t{1} << 21;

struct Measured {
  std::unordered_map<std::u16string, int64_t> widths;
  size_t units = 0;    // code units held in the keys
  std::u16string key;  // the lookup's key, reused
};

Measured& Kept() {
  thread_local Measured m;
  return m;
}

// One number per distinct font: fonts made again with the same face, size and looks share
// their measures (the measuring context remakes its font at every font change).
uint64_t MeasureId(const std::string& family, double size, int weight, bool italic,
                   bool underline, double xscale) {
  static std::mutex mu;
  static std::map<std::tuple<std::string, double, int, bool, bool, double>, uint64_t> ids;
  std::lock_guard<std::mutex> lock(mu);
  auto key = std::make_tuple(family, size, weight, italic, underline, xscale);
  auto it = ids.find(key);
  if (it != ids.end()) return it->second;
  const uint64_t id = ids.size() + 1;
  ids.emplace(key, id);
  return id;
}

int Saturate(double px) {
  if (!(px < double(INT_MAX))) return px > 0 ? INT_MAX : 0;
  return int(std::lround(px));
}

}  // namespace

TextKit::TextKit() {
  ctx_ = NewContext(true);
  layout_ = pango_layout_new(ctx_);
  pango_layout_set_single_paragraph_mode(layout_, TRUE);
}

TextKit::~TextKit() {
  if (layout_) g_object_unref(layout_);
  if (ctx_) g_object_unref(ctx_);
}

ZNatFont* TextKit::Make(const zchar* face, int height, int width, int weight, int italic,
                        int underline) {
  auto* f = new ZNatFont;
  std::string family = face && *face ? ToUtf8(face) : std::string("Sans");
  int w = weight <= 0 ? 400 : weight < 100 ? 100 : weight > 1000 ? 1000 : weight;
  FaceShape shape = ShapeOf(family, w, italic != 0);
  double cell = shape.ascent + shape.descent;
  // Heights beyond a page are refused by pango; keep them within what a device can show.
  if (height > 10000) height = 10000;
  if (height < -10000) height = -10000;
  double size;
  if (height > 0) {
    f->height = height;
    size = height / cell;
  } else {
    size = height < 0 ? -height : kDefaultHeight / cell;
    f->height = int(std::lround(size * cell));
  }
  if (f->height < 1) f->height = 1;
  if (size < 0.5) size = 0.5;
  f->ascent = int(std::lround(f->height * shape.ascent / cell));
  f->descent = f->height - f->ascent;
  f->intLead = f->height - int(std::lround(size));
  if (f->intLead < 0) f->intLead = 0;
  f->extLead = int(std::lround(shape.gap * size));

  f->desc = pango_font_description_new();
  pango_font_description_set_family(f->desc, family.c_str());
  pango_font_description_set_weight(f->desc, PangoWeight(w));
  pango_font_description_set_style(f->desc, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(f->desc, size * PANGO_SCALE);

  // Kerning and ligatures off: the width of a text is the sum of its parts', which the
  // painters that draw a text piece by piece rely on.
  f->attrs = pango_attr_list_new();
  pango_attr_list_insert(f->attrs, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
  if (underline) pango_attr_list_insert(f->attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));

  PangoFontMetrics* m = pango_context_get_metrics(ctx_, f->desc, nullptr);
  int natural = int(std::lround(pango_font_metrics_get_approximate_char_width(m) /
                                double(PANGO_SCALE)));
  pango_font_metrics_unref(m);
  if (natural < 1) natural = 1;
  f->avgWidth = natural;
  if (width > 0) {
    f->xscale = double(width) / natural;
    f->avgWidth = width;
  }
  f->measureId = MeasureId(family, size, w, italic != 0, underline != 0, f->xscale);
  return f;
}

void TextKit::Free(ZNatFont* font) {
  if (!font) return;
  pango_font_description_free(font->desc);
  pango_attr_list_unref(font->attrs);
  delete font;
}

void TextKit::Prepare(const ZNatFont* font, const zchar* text, int length) {
  utf8_ = ToUtf8(std::u16string_view(text, size_t(length)));
  pango_layout_set_font_description(layout_, font->desc);
  pango_layout_set_attributes(layout_, font->attrs);
  pango_layout_set_text(layout_, utf8_.data(), int(utf8_.size()));
}

int64_t TextKit::Units(const ZNatFont* font, const zchar* text, int length, bool* prepared) {
  *prepared = true;
  auto measure = [&] {
    Prepare(font, text, length);
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return int64_t{logical.width};
  };
  if (length > kKeptLength) return measure();
  Measured& kept = Kept();
  kept.key.assign(reinterpret_cast<const zchar*>(&font->measureId),
                  sizeof font->measureId / sizeof(zchar));
  kept.key.append(text, size_t(length));
  if (auto it = kept.widths.find(kept.key); it != kept.widths.end()) {
    *prepared = false;
    return it->second;
  }
  const int64_t units = measure();
  if (kept.units + kept.key.size() > kKeptUnits) {
    kept.widths.clear();
    kept.units = 0;
  }
  kept.widths.emplace(kept.key, units);
  kept.units += kept.key.size();
  return units;
}

int TextKit::Width(const ZNatFont* font, const zchar* text, int length) {
  if (!font || !text || length <= 0) return 0;
  int64_t units = 0;
  for (int from = 0, max = PieceLength(font); from < length;) {
    int end = PieceEnd(text, length, from, max);
    bool prepared;
    units += Units(font, text + from, end - from, &prepared);
    from = end;
  }
  return Saturate(double(units) / PANGO_SCALE * font->xscale);
}

void TextKit::Draw(cairo_t* cr, const ZNatFont* font, const zchar* text, int length, int x,
                   int y, int native) {
  if (!cr || !font || !text || length <= 0) return;
  double left, top, right, bottom;
  cairo_clip_extents(cr, &left, &top, &right, &bottom);
  // Pieces left of the clip are only measured; drawing stops at its right edge.
  double at = x;
  for (int from = 0, max = PieceLength(font); from < length && at < right;) {
    int end = PieceEnd(text, length, from, max);
    bool prepared;
    double width =
        double(Units(font, text + from, end - from, &prepared)) / PANGO_SCALE * font->xscale;
    if (at + width >= left) {
      if (!prepared) Prepare(font, text + from, end - from);
      DrawPrepared(cr, font, at, y, native);
    }
    at += width;
    from = end;
  }
}

// Draws the text Prepare last set with its cell's top left at (x, y).
void TextKit::DrawPrepared(cairo_t* cr, const ZNatFont* font, double x, int y, int native) {
  double baseline = pango_layout_get_baseline(layout_) / double(PANGO_SCALE);
  cairo_save(cr);
  Raster::SetSource(cr, native);
  cairo_translate(cr, x, y + font->ascent - baseline);
  if (font->xscale != 1) cairo_scale(cr, font->xscale, 1);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, layout_);
  cairo_restore(cr);
}
