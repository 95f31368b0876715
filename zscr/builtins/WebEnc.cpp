// webHtmlEnc and webUrlEnc.
#include "zscr/builtins/WebEnc.h"

#include <cstring>

#include "shared/zstring2.h"
#include "shared/ztext.h"

std::u16string WebHtmlEnc(const zchar* text) {
  if (!text || !*text) return u"";
  zstring2 plain, out;
  plain.SetTxt(text);
  // The backslash escapes go first, so that entities are made from the characters they stand for.
  plain.Unesc();
  out.AddEscXml(plain.GetTxt());
  return out.GetTxt();
}

std::u16string WebUrlEnc(const zchar* text) {
  if (!text || !*text) return u"";
  zstring2 plain;
  plain.SetTxt(text);
  plain.Unesc();
  static const char kReserved[] = "!\"#$%&'()*+,/:;<=>?@[\\]";
  static const char kHex[] = "0123456789ABCDEF";
  std::u16string out;
  // The loop runs over bytes, so é (C3 A9 in UTF-8) becomes %C3%A9; the unsigned type keeps the
  // test against 128 and the shift correct for such bytes.
  for (unsigned char b : ToUtf8(plain.GetTxt())) {
    if (b == ' ') {
      out += u'+';
    } else if (b >= 128 || std::strchr(kReserved, b)) {
      out += u'%';
      out += static_cast<zchar>(kHex[b >> 4]);
      out += static_cast<zchar>(kHex[b & 15]);
    } else {
      out += static_cast<zchar>(b);
    }
  }
  return out;
}
