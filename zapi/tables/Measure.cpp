// Text measuring through the drawing context's fonts, so that a text measured here has
// the size a drawing context gives it.
#include "tables/Measure.h"

#include <memory>
#include <mutex>

#include "shared/ztext.h"
#include "zapi/draw/TextKit.h"

namespace zapi {

namespace {

struct MsrContext {
  std::mutex m;
  std::unique_ptr<TextKit> kit;  // made on first use
  ZNatFont* made = nullptr;      // owned: the font of `font`
  MsrFont font;
};

MsrContext& Ctx() {
  static MsrContext c;
  return c;
}

void ApplyFont(MsrContext& c) {
  if (c.made) TextKit::Free(c.made);
  // A height as the drawing context reads it: positive the cell height, 0 the default.
  c.made = c.kit->Make(c.font.face.c_str(), c.font.height, 0, c.font.weight >= 700 ? 700 : 400,
                       c.font.italic, c.font.underline);
}

void OpenLocked(MsrContext& c) {
  if (c.kit) return;
  c.kit = std::make_unique<TextKit>();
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
  if (c.made) TextKit::Free(c.made);
  c.made = nullptr;
  c.kit.reset();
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
    w = c.kit->Width(c.made, text, static_cast<int>(n));
    h = c.made->height;
  }
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}

}  // namespace zapi
