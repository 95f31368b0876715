// Text helpers over UTF-16 code units.
#include "shared/ztext.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <wctype.h>

namespace {

// Fixed locales, made once: case folding and number reading never follow the process
// locale (GTK changes it at start).
locale_t CLocale() {
  // Made on the first call and never freed, so it is still valid when the UTF-8 locale is released
  // at exit.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// The C.UTF-8 locale is allocated; it is freed when the library that holds this copy of
// the helpers is unloaded, so that the leak checker finds nothing of it once a plug-in is
// closed. Case folding after that (another destructor at exit) uses the C locale.
locale_t gUtf8Locale = nullptr;
struct Utf8LocaleFree {
  ~Utf8LocaleFree() {
    // The global is switched to the C locale before the old one is freed, so it never holds a
    // freed handle. The comparison covers the fallback case, where the global already was the C
    // locale, which must not be freed.
    locale_t l = gUtf8Locale;
    gUtf8Locale = CLocale();
    if (l && l != gUtf8Locale) freelocale(l);
  }
};

locale_t Utf8Locale() {
  // The lambda's result is constructed directly in the static, so the destructor runs once at the
  // end and not on a temporary, which would free the new locale at once.
  static Utf8LocaleFree made = [] {
    gUtf8Locale = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!gUtf8Locale) gUtf8Locale = CLocale();
    return Utf8LocaleFree{};
  }();
  (void)made;
  // Returns the global and not something kept in the static, so calls made after the destructor
  // has run still get a usable locale.
  return gUtf8Locale;
}

// Copies the ASCII prefix of s that a number could use into buf; any other unit ends it.
// Returns the number of units copied.
size_t AsciiPrefix(const zchar* s, char* buf, size_t size) {
  size_t n = 0;
  // One unit becomes one char, so an offset in buf is the same offset in s; the number readers
  // rely on this to compute *end. The n + 1 leaves room for the terminator.
  while (n + 1 < size && s[n] != 0 && s[n] < 0x80) {
    buf[n] = static_cast<char>(s[n]);
    ++n;
  }
  buf[n] = 0;
  return n;
}

// Size of the stack buffers in the number readers: at most 511 units of the input are looked at.
constexpr size_t kNumBuf = 512;  // longer numbers than this are not numbers anyone writes

}  // namespace

size_t TxtLen(const zchar* s) {
  if (!s) return 0;
  const zchar* p = s;
  while (*p) ++p;
  return static_cast<size_t>(p - s);
}

// Orders by code unit with null as empty. Surrogates are therefore below U+E000, so a character
// beyond U+FFFF sorts before one at U+E000 or higher.
int TxtCmp(const zchar* a, const zchar* b) {
  static const zchar empty = 0;
  if (!a) a = &empty;
  if (!b) b = &empty;
  while (*a && *a == *b) ++a, ++b;
  return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

// Stops at a shared terminator, so n may exceed either length. With n set to the length of b this
// is a prefix test, which is how the entity lookup uses it.
int TxtCmpN(const zchar* a, const zchar* b, size_t n) {
  static const zchar empty = 0;
  if (!a) a = &empty;
  if (!b) b = &empty;
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a[i] == 0) break;
  }
  return 0;
}

// The largest size_t serves as "no limit"; the comparison ends at the first difference or at the
// terminators.
int TxtCmpNoCase(const zchar* a, const zchar* b) { return TxtCmpNoCaseN(a, b, static_cast<size_t>(-1)); }

int TxtCmpNoCaseN(const zchar* a, const zchar* b, size_t n) {
  static const zchar empty = 0;
  if (!a) a = &empty;
  if (!b) b = &empty;
  for (size_t i = 0; i < n; ++i) {
    // Both sides are folded to lower case before ordering, so "_" (95) sorts before "Z", which
    // counts as "z" (122). Folding goes unit by unit and never changes the length.
    zchar x = ChrLower(a[i]), y = ChrLower(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) break;
  }
  return 0;
}

// dst must have room for the whole of src and its terminator; there is no limit here. A null src
// makes dst empty.
zchar* TxtCpy(zchar* dst, const zchar* src) {
  zchar* d = dst;
  if (src)
    while ((*d = *src++) != 0) ++d;
  else
    *d = 0;
  return dst;
}

// size counts the terminator: "abcde" into size 4 gives "abc". The result is terminated whenever
// size is at least 1.
zchar* TxtCpyN(zchar* dst, const zchar* src, size_t size) {
  if (!dst || size == 0) return dst;
  size_t i = 0;
  if (src)
    for (; i + 1 < size && src[i]; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

const zchar* TxtChr(const zchar* s, zchar c) {
  if (!s) return nullptr;
  for (; *s; ++s)
    if (*s == c) return s;
  // Searching for 0 finds the terminator itself, as strchr does.
  return c == 0 ? s : nullptr;
}

const zchar* TxtStr(const zchar* s, const zchar* needle) {
  if (!s || !needle) return nullptr;
  if (!*needle) return s;
  // Tries every start position in turn. The inner loop cannot pass the end of s, because the
  // terminator there never equals a non-zero unit of the needle.
  for (; *s; ++s) {
    size_t i = 0;
    while (needle[i] && s[i] == needle[i]) ++i;
    if (!needle[i]) return s;
  }
  return nullptr;
}

zchar ChrLower(zchar c) {
  // ASCII is folded by arithmetic ('A' 65 becomes 97) without touching the locale.
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<zchar>(c + 32) : c;
  // A surrogate is half a character and has no case of its own, so characters beyond U+FFFF are
  // never folded.
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  wint_t r = towlower_l(c, Utf8Locale());
  // A mapping that does not fit one code unit is ignored and the character kept, so folding never
  // alters a text's length.
  return r <= 0xFFFF ? static_cast<zchar>(r) : c;
}

zchar ChrUpper(zchar c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? static_cast<zchar>(c - 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  wint_t r = towupper_l(c, Utf8Locale());
  return r <= 0xFFFF ? static_cast<zchar>(r) : c;
}

// Codes 9 to 13 are tab, LF, VT, FF and CR. Others such as the no-break space (160) do not count.
bool ChrIsSpace(zchar c) { return c == ' ' || (c >= 9 && c <= 13); }
bool ChrIsDigit(zchar c) { return c >= '0' && c <= '9'; }

bool ChrIsAlpha(zchar c) {
  // Setting bit 32 maps upper case onto lower case. The neighbours stay outside: "@" becomes 96,
  // just below "a", and "[" becomes 123, just above "z".
  if (c < 0x80) return (c | 32) >= 'a' && (c | 32) <= 'z';
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return iswalpha_l(c, Utf8Locale()) != 0;
}

long TxtToLong(const zchar* s, const zchar** end, int base) {
  // Set first so that a null s still leaves *end defined. When no number is found, *end stays at
  // s, which is how a caller tells "no number" from a real 0.
  if (end) *end = s;
  if (!s) return 0;
  char buf[kNumBuf];
  AsciiPrefix(s, buf, sizeof buf);
  char* e = buf;
  long v = strtol_l(buf, &e, base, CLocale());
  // For "12" followed by a non-ASCII letter, the prefix is "12", the value 12, and *end points at
  // that letter.
  if (end) *end = s + (e - buf);
  return v;
}

unsigned long TxtToULong(const zchar* s, const zchar** end, int base) {
  if (end) *end = s;
  if (!s) return 0;
  char buf[kNumBuf];
  AsciiPrefix(s, buf, sizeof buf);
  char* e = buf;
  // strtoul accepts a minus sign and negates in the unsigned type, so "-1" gives the largest
  // unsigned long.
  unsigned long v = strtoul_l(buf, &e, base, CLocale());
  if (end) *end = s + (e - buf);
  return v;
}

double TxtToDbl(const zchar* s, const zchar** end) {
  if (end) *end = s;
  if (!s) return 0;
  char buf[kNumBuf];
  AsciiPrefix(s, buf, sizeof buf);
  char* e = buf;
  // The C locale fixes the point as decimal sign: "1,5" reads as 1 with *end at the comma,
  // whatever the process locale says.
  double v = strtod_l(buf, &e, CLocale());
  if (end) *end = s + (e - buf);
  return v;
}

int TxtToInt(const zchar* s) {
  // Out of range saturates, as the C library's 32-bit conversions do.
  long v = TxtToLong(s, nullptr, 10);
  // Where long has 64 bits, "3000000000" arrives here whole and becomes 2147483647.
  if (v > 2147483647L) return 2147483647;
  if (v < -2147483647L - 1) return -2147483647 - 1;
  return static_cast<int>(v);
}

std::string ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // A high surrogate followed by a low one is joined: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // U+1F600. The extra ++i skips the second half.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form, so the replacement character goes
      // out instead.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // The lead byte carries the high bits and each following byte six more: U+00E9 gives C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string ToUtf8(const zchar* s) { return s ? ToUtf8(std::u16string_view(s, TxtLen(s))) : std::string(); }

std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  // Upper bound for the result: no sequence yields more units than it has bytes, four bytes giving
  // at most two.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // Most text is ASCII: a run of it goes over without the decoding below.
    size_t j = i;
    while (j < s.size() && static_cast<unsigned char>(s[j]) < 0x80) ++j;
    if (j > i) {
      const size_t at = out.size();
      out.resize(at + (j - i));
      for (size_t k = i; k < j; ++k) out[at + (k - i)] = static_cast<zchar>(static_cast<unsigned char>(s[k]));
      i = j;
      continue;
    }
    unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t c;
    size_t len;
    if (b < 0x80) { c = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
    else { out += u'\xFFFD'; ++i; continue; }
    // A sequence cut off by the end of the input is malformed, and this check keeps the loop below
    // within s.
    bool ok = i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by sequence length. C0 80 decodes to 0, below the two-byte minimum 0x80, and
    // is rejected.
    if (ok && (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    // Only one byte is skipped, so the rest is examined afresh: E2 82 41 gives two replacement
    // characters and then "A", not losing the letter.
    if (!ok) { out += u'\xFFFD'; ++i; continue; }
    if (c >= 0x10000) {
      // Reverse of the join in ToUtf8: U+1F600 less 0x10000 is F600, whose upper bits give D83D
      // and lower ten bits DE00.
      c -= 0x10000;
      out += static_cast<zchar>(0xD800 + (c >> 10));
      out += static_cast<zchar>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<zchar>(c);
    }
    i += len;
  }
  return out;
}
