// Shared helpers of the script properties.
#include "zfrn/elements/text/PropTxt.h"

#include <algorithm>

#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/elements/ObjBase.h"
#include "zfrn/windows/frame/FrnCtx.h"

// Turns script property values into text and back: answers go into a caller's buffer, colours pass
// through a temporary object of the window manager, and font texts are split into parts and joined
// again.
void PropAnswer(zchar* buf, int size, const std::u16string& text) {
  if (!buf || size <= 0) return;
  // One place is kept for the NUL: a size of 5 cuts "246,246" to "246,".
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buf);
  buf[n] = 0;
}

std::u16string PropNum(long long value) { return FromUtf8(std::to_string(value)); }

int PropRgb(const zchar* text, int rgb[3]) {
  rgb[0] = rgb[1] = rgb[2] = -1;
  MnjWin* win = Frn().win;
  if (!text || !*text || !win) return 0;
  color* c = win->NvoClrTxt(text);
  if (!c) return 0;
  c->GetRgb(&rgb[0], &rgb[1], &rgb[2]);
  win->DelClr(c);
  return 1;
}

std::u16string PropRgbTxt(const int rgb[3], int* ok) {
  if (ok) *ok = 0;
  MnjWin* win = Frn().win;
  color* c = win ? win->NvoClrRgb(rgb[0], rgb[1], rgb[2]) : nullptr;
  if (!c) return {};
  const zchar* t = c->GetTxt();
  // The text is copied before the colour object is given back.
  std::u16string out = t ? t : u"";
  win->DelClr(c);
  if (ok) *ok = 1;
  return out;
}

int PropComp(const zchar* part) {
  if (!part || !*part) return -1;
  return part[0] == u'r' ? 0 : part[0] == u'g' ? 1 : part[0] == u'b' ? 2 : -1;
}

FntParts SplitFnt(const zchar* fnt) {
  FntParts f;
  const std::u16string t = fnt ? fnt : u"";
  const size_t comma = t.find(u',');
  // Without a comma the position is npos, so the whole text becomes the face and the other parts
  // stay 0.
  f.face = t.substr(0, comma);
  if (comma == std::u16string::npos) return f;
  const std::u16string rest = t.substr(comma + 1);
  f.size = TxtToInt(rest.c_str());
  // Each letter counts wherever it stands after the comma: "Arial,16bj" gives size 16, bold 1 and
  // j 1.
  for (zchar c : rest) {
    if (c == u'b') f.bold = 1;
    else if (c == u'i') f.italic = 1;
    else if (c == u's') f.underline = 1;
    else if (c == u'j') f.j = 1;
    else if (c == u'c') f.j = 0;
  }
  return f;
}

std::u16string JoinFnt(const FntParts& f) {
  zchar buf[kFntSpecMax];
  FmtFntSpec(buf, f.face.c_str(), f.size, f.bold, f.underline, f.italic, f.j);
  return buf;
}
