// Helpers of the text-entry controls.
#include "controls/common/EntryHelp.h"

#include <string>

#include "controls/common/CtlDates.h"
#include "controls/common/FmtEntry.h"
#include "shared/ztext.h"

namespace ctl {

namespace {

// Page texts go into a style attribute as they stand, so only what cannot end or change a
// declaration is written: a colour of digits, commas and blanks (the empty one included)
// or "#" and hexadecimal digits; a face without ; { } " ' < > \ or control characters.
bool CssColourOk(const zchar* c) {
  if (c[0] == '#') {
    for (const zchar* p = c + 1; *p; ++p)
      if (!((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f') || (*p >= 'A' && *p <= 'F')))
        return false;
    return true;
  }
  for (const zchar* p = c; *p; ++p)
    if (!((*p >= '0' && *p <= '9') || *p == ',' || *p == ' ')) return false;
  return true;
}

bool CssFaceOk(const zchar* f) {
  for (const zchar* p = f; *p; ++p)
    if (*p < 0x20 || *p == 0x7F || *p == ';' || *p == '{' || *p == '}' || *p == '"' ||
        *p == '\'' || *p == '<' || *p == '>' || *p == '\\')
      return false;
  return true;
}

}  // namespace

int WriteCssStyle(const zchar* txtClr, const zchar* bkClr, const zchar* face, int size,
                  int bold, int italic, int, zchar* out) {
  if (!out) return 0;
  std::u16string css;
  if (face && *face && CssFaceOk(face)) css += u"font-family:" + std::u16string(face) + u"; ";
  const long long px = static_cast<long long>(size) * 85;
  if (px >= 200) css += u"font-size:" + FromUtf8(std::to_string(px / 100)) + u"px; ";
  if (bold) css += u"font-weight:bold; ";
  if (italic) css += u"font-style:italic; ";
  auto colour = [&](const zchar* name, const zchar* c) {
    if (!c || !CssColourOk(c)) return;
    if (c[0] == '#') css += std::u16string(name) + u":" + c + u"; ";
    else css += std::u16string(name) + u":rgb(" + c + u"); ";
  };
  colour(u"color", txtClr);
  colour(u"background-color", bkClr);
  TxtCpyN(out, css.c_str(), kCssSize);
  return css.empty() ? 0 : 1;
}

void ConvTimeTxt(zchar* out, const zchar* mask, const zchar* text) {
  zchar sep;
  const int kind = ParseTimeMask(mask, &sep);
  int h, m, s;
  ParseTimeTxt(text, &h, &m, &s, nullptr);
  FmtTimeTxt(out, h, m, s, 0, kind, sep);
}

void FmtNumTxtEdt(zchar* out, int outSize, const zchar* text, int decimals, const zchar* fmt,
                  int fixed) {
  FmtNumTxt(out, outSize, text, decimals, fmt, fixed, 1);
}

void ConvDateTimeTxtEdt(zchar* out, const zchar* outMask, const zchar* inMask, const zchar* text,
                        int mode) {
  ConvDateTimeTxt(out, kDateTxtSize, outMask, inMask, text, mode);
}

HtmlFnt::HtmlFnt(const zchar* fnt) {
  if (!fnt) return;
  const std::u16string f = fnt;
  const size_t comma = f.find(u',');
  face = f.substr(0, comma);
  if (comma == std::u16string::npos) return;
  const std::u16string rest = f.substr(comma + 1);
  size = TxtToInt(rest.c_str());
  bold = rest.find(u'b') != std::u16string::npos;
  italic = rest.find(u'i') != std::u16string::npos;
}

}  // namespace ctl
