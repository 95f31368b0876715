// Helpers of the text-entry controls.
#include "controls/common/EntryHelp.h"

#include <string>

#include "controls/common/CtlDates.h"
#include "controls/common/FmtEntry.h"
#include "shared/ztext.h"
#include "xml/AXml.h"
#include "xml/EXml.h"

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
  // Widened before the product so that a large size cannot overflow an int. The division drops the
  // remainder: 12 gives 1020 and so 10px, 3 gives 255 and so 2px, while 2 gives 170 and writes
  // nothing, as do zero and negative sizes.
  const long long px = static_cast<long long>(size) * 85;
  if (px >= 200) css += u"font-size:" + FromUtf8(std::to_string(px / 100)) + u"px; ";
  if (bold) css += u"font-weight:bold; ";
  if (italic) css += u"font-style:italic; ";
  // A text such as 255,0,0 is wrapped as rgb(255,0,0); one that begins with # is written as it
  // stands.
  auto colour = [&](const zchar* name, const zchar* c) {
    if (!c || !CssColourOk(c)) return;
    if (c[0] == '#') css += std::u16string(name) + u":" + c + u"; ";
    else css += std::u16string(name) + u":rgb(" + c + u"); ";
  };
  colour(u"color", txtClr);
  colour(u"background-color", bkClr);
  // The style is built in full first and copied once, limited by kCssSize, which is the room out
  // must have.
  TxtCpyN(out, css.c_str(), kCssSize);
  return css.empty() ? 0 : 1;
}

void ConvTimeTxt(zchar* out, const zchar* mask, const zchar* text) {
  zchar sep;
  // The mask gives the form and the separator, the text only its hour, minute and second, so the
  // separator used in the text does not carry over.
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
  // For "Arial,12b" the face is Arial, the size 12 and bold 1. Without a comma substr takes the
  // whole text as the face and the numbers stay 0.
  const size_t comma = f.find(u',');
  face = f.substr(0, comma);
  if (comma == std::u16string::npos) return;
  const std::u16string rest = f.substr(comma + 1);
  size = TxtToInt(rest.c_str());
  // Only the lower-case letters count, and they may stand anywhere after the comma.
  bold = rest.find(u'b') != std::u16string::npos;
  italic = rest.find(u'i') != std::u16string::npos;
}

void SetHtmlBox(EXml* e, int x, int top, int w, int h) {
  if (!e) return;
  e->SetAttInt(u"x", x);
  e->SetAttInt(u"y", top);
  e->SetAttInt(u"w", w);
  e->SetAttInt(u"h", h);
}

std::vector<std::u16string> SplitCr(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t from = 0;
  for (;;) {
    const size_t cr = text.find(u'\r', from);
    // With npos as its length substr takes the rest of the text, which is the last line. A text
    // that ends in a carriage return therefore gives an empty last line; a line feed does not
    // split and stays in its line.
    lines.push_back(text.substr(from, cr == std::u16string::npos ? cr : cr - from));
    if (cr == std::u16string::npos) return lines;
    from = cr + 1;
  }
}

void TakeLinkRow(EXml* item, EXml* fields, bool stopAtEmpty, const std::function<void(const zchar*)>& set) {
  EXml* r0 = item ? item->GetChild(u"r0", 0, 0, 0) : nullptr;
  if (!r0) return;
  if (AXml* c0 = r0->FindAtt(u"c0")) {
    const zchar* v = c0->GetVal();
    const std::u16string copy = v ? v : u"";  // set may change the item
    set(copy.c_str());
  }
  for (size_t n = 0; fields; ++n) {
    EXml* field = r0->GetChild(u"field", n, 0, 0);
    if (!field) break;
    // Tested before the write, so the empty field itself is not copied and the children of fields
    // from n on keep what they held.
    if (stopAtEmpty) {
      const zchar* v = field->GetVal();
      if (!v || !*v) break;
    }
    if (EXml* keep = fields->GetOrAddChildAt(n)) keep->SetVal(field->GetVal());
  }
}

}  // namespace ctl
