// Text measuring through pango on its cairo font map (no display needed).
#include "tables/Measure.h"

#include <pango/pangocairo.h>

#include <mutex>

#include "shared/ztext.h"

namespace zapi {

namespace {

// Pixel size of height 0 ("the system's default size").
constexpr int kDefaultPx = 16;

struct MsrContext {
  std::mutex m;
  PangoFontMap* map = nullptr;      // owned: the default map is per thread, this one is not
  PangoContext* context = nullptr;  // owned
  PangoLayout* layout = nullptr;    // owned
  MsrFont font;
};

MsrContext& Ctx() {
  static MsrContext c;
  return c;
}

void ApplyFont(MsrContext& c) {
  PangoFontDescription* d = pango_font_description_new();
  std::string face = ToUtf8(c.font.face);
  pango_font_description_set_family(d, face.empty() ? "Sans" : face.c_str());
  int px = c.font.height == 0 ? kDefaultPx : (c.font.height < 0 ? -c.font.height : c.font.height);
  pango_font_description_set_absolute_size(d, px * PANGO_SCALE);
  pango_font_description_set_weight(d, c.font.weight >= 700 ? PANGO_WEIGHT_HEAVY : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, c.font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(c.layout, d);
  pango_font_description_free(d);
}

void OpenLocked(MsrContext& c) {
  if (c.context) return;
  c.map = pango_cairo_font_map_new();
  c.context = pango_font_map_create_context(c.map);
  c.layout = pango_layout_new(c.context);
  pango_layout_set_single_paragraph_mode(c.layout, TRUE);
  c.font = MsrFont{u"Arial", 16, 0, false, false};
  ApplyFont(c);
}

}  // namespace

MsrFont ParseMsrFont(const zchar* spec) {
  MsrFont f;
  if (!spec) {
    f.height = -1;
    f.italic = f.underline = true;
    return f;
  }
  std::u16string s(spec);
  size_t comma = s.find(u',');
  if (comma == std::u16string::npos) {
    f.face = s.substr(0, 299);
    return f;
  }
  f.face = s.substr(0, std::min<size_t>(comma, 299));
  const zchar* rest = s.c_str() + comma + 1;
  const zchar* end = nullptr;
  long size = TxtToLong(rest, &end);
  f.height = size <= 0 ? -1 : static_cast<int>(size);
  for (const zchar* p = end; *p; ++p) {
    if (*p == u's') f.underline = true;
    if (*p == u'b') f.weight = 900;
    if (*p == u'i') f.italic = true;
  }
  return f;
}

void MsrOpen() {
  MsrContext& c = Ctx();
  std::lock_guard lock(c.m);
  OpenLocked(c);
}

void MsrClose() {
  MsrContext& c = Ctx();
  std::lock_guard lock(c.m);
  if (c.layout) g_object_unref(c.layout);
  if (c.context) g_object_unref(c.context);
  if (c.map) g_object_unref(c.map);
  c.layout = nullptr;
  c.context = nullptr;
  c.map = nullptr;
}

void MsrSetFnt(const zchar* spec) {
  MsrContext& c = Ctx();
  std::lock_guard lock(c.m);
  OpenLocked(c);
  c.font = ParseMsrFont(spec);
  ApplyFont(c);
}

MsrFont MsrCurrentFont() {
  MsrContext& c = Ctx();
  std::lock_guard lock(c.m);
  return c.font;
}

int MsrGetDim(int* width, int* height, const zchar* text, int length) {
  int w = 0, h = 0;
  if (text) {
    MsrContext& c = Ctx();
    std::lock_guard lock(c.m);
    OpenLocked(c);
    size_t n = TxtLen(text);
    if (length >= 0 && static_cast<size_t>(length) < n) n = static_cast<size_t>(length);
    std::string utf8 = ToUtf8(std::u16string_view(text, n));
    pango_layout_set_text(c.layout, utf8.data(), static_cast<int>(utf8.size()));
    pango_layout_get_pixel_size(c.layout, &w, &h);
  }
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}

}  // namespace zapi
