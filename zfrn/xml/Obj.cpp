// The slot store and the decoding of document text.
#include "zfrn/xml/Obj.h"

#include <algorithm>
#include <new>

#include "shared/Escape.h"
#include "shared/ztext.h"

namespace {

constexpr zchar kCdataOpen[] = u"<![CDATA[";
constexpr zchar kCdataClose[] = u"]]>";
constexpr size_t kCdataMin = 12;

bool IsCdataBlockN(const zchar* text, size_t len) {
  return text && len >= kCdataMin && TxtCmpN(text, kCdataOpen, 9) == 0 &&
         TxtCmpN(text + len - 3, kCdataClose, 3) == 0;
}

// Characters that a document may hold; references to anything else stay as written.
bool IsXmlChar(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

int HexDigit(zchar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// A character reference at text[0] ("&#...;" or "&#x...;") within len characters: its
// code point and length, or 0 when there is none.
size_t CharRef(const zchar* text, size_t len, uint32_t* code) {
  if (len < 4 || text[0] != u'&' || text[1] != u'#') return 0;
  size_t i = 2;
  int base = 10;
  if (text[2] == u'x') {
    base = 16;
    i = 3;
  }
  size_t first = i;
  uint32_t v = 0;
  while (i < len) {
    int d = base == 16 ? HexDigit(text[i]) : (ChrIsDigit(text[i]) ? text[i] - u'0' : -1);
    if (d < 0) break;
    v = v * base + static_cast<uint32_t>(d);
    if (v > 0x10FFFF) return 0;
    ++i;
  }
  if (i == first || i >= len || text[i] != u';' || !IsXmlChar(v)) return 0;
  *code = v;
  return i + 1;
}

}  // namespace

bool IsCdataBlock(const zchar* text) { return IsCdataBlockN(text, TxtLen(text)); }

void DecodeXmlText(const zchar* text, size_t len, std::u16string& out) {
  out.reserve(out.size() + len);
  size_t i = 0;
  while (i < len) {
    zchar c = text[i];
    if (c != u'&') {
      out.push_back(c);
      ++i;
      continue;
    }
    // The table's texts are at most six characters; look them up in a bounded copy so that
    // a slice of a larger text is never read past its end.
    zchar probe[9] = {};
    size_t n = std::min<size_t>(len - i, 8);
    std::copy(text + i, text + i + n, probe);
    if (const SpaceSecObj* e = FindEntity(probe)) {
      out.push_back(e->chr);
      i += static_cast<size_t>(e->len);
      continue;
    }
    uint32_t code = 0;
    if (size_t refLen = CharRef(text + i, len - i, &code)) {
      if (code >= 0x10000) {
        code -= 0x10000;
        out.push_back(static_cast<zchar>(0xD800 + (code >> 10)));
        out.push_back(static_cast<zchar>(0xDC00 + (code & 0x3FF)));
      } else {
        out.push_back(static_cast<zchar>(code));
      }
      i += refLen;
      continue;
    }
    out.push_back(c);
    ++i;
  }
}

Obj::~Obj() { Clear(); }

const zchar* Obj::SetStr(size_t i, const zchar* text, size_t len) {
  if (i >= strs_.size()) strs_.resize(i + 1, nullptr);
  delete[] strs_[i];
  strs_[i] = nullptr;
  if (!text) return nullptr;
  zchar* copy = new (std::nothrow) zchar[len + 1];
  if (!copy) return nullptr;
  std::copy(text, text + len, copy);
  copy[len] = 0;
  strs_[i] = copy;
  return copy;
}

const zchar* Obj::SetStr(size_t i, const zchar* text) { return SetStr(i, text, TxtLen(text)); }

void Obj::SetInt(size_t i, int64_t value) {
  if (i >= ints_.size()) ints_.resize(i + 1, 0);
  ints_[i] = value;
}

void Obj::Copy(const Obj* src) {
  Clear();
  if (!src) return;
  ints_ = src->ints_;
  for (size_t i = 0; i < src->strs_.size(); ++i) {
    if (src->strs_[i]) SetStr(i, src->strs_[i]);
    else if (i >= strs_.size()) strs_.resize(i + 1, nullptr);
  }
}

void Obj::Clear() {
  for (zchar* s : strs_) delete[] s;
  strs_.clear();
  strs_.shrink_to_fit();
  ints_.clear();
  ints_.shrink_to_fit();
  delete[] scratch_;
  scratch_ = nullptr;
}

const zchar* Obj::GetTxt(int escape) {
  if (strs_.size() < 2) return nullptr;
  const zchar* text = strs_[kSlotText];
  if (!escape || !text || IsCdataBlock(text)) return text;
  int len = static_cast<int>(TxtLen(text));
  int cap = 2 * len + 100;
  zchar* buf = new (std::nothrow) zchar[static_cast<size_t>(cap) + len];
  if (!buf) return nullptr;
  buf[0] = 0;
  EscXml(text, &buf, &cap);
  delete[] scratch_;
  scratch_ = buf;
  return scratch_;
}

const zchar* Obj::SetTxt(int decode, const zchar* text, size_t len) {
  if (!decode) return SetStr(kSlotText, text, len);
  if (!text) return nullptr;
  if (IsCdataBlockN(text, len) || std::find(text, text + len, u'&') == text + len) {
    return SetStr(kSlotText, text, len);
  }
  std::u16string out;
  DecodeXmlText(text, len, out);
  return SetStr(kSlotText, out.data(), out.size());
}
