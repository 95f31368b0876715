// Single-byte code pages as two tables built once from iconv; UTF-8 through the text helpers.
#include "tables/CodePage.h"

#include <iconv.h>

#include <cstring>
#include <memory>
#include <vector>

#include "shared/ztext.h"

namespace zapi {

namespace {

struct ByteTable {
  zchar toWide[256];
  // int16_t, so that the byte values 0 to 255 and the -1 mark both fit.
  std::vector<int16_t> toByte = std::vector<int16_t>(65536, -1);  // -1: not in the code page
};

// Converts the 256 bytes one at a time and fills both directions together. When iconv does not
// know the charset, the loop still runs and each byte maps to its own number.
std::unique_ptr<ByteTable> BuildTable(const char* charset) {
  auto t = std::make_unique<ByteTable>();
  iconv_t cd = iconv_open("UTF-16LE", charset);
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8];
    char* ip = &in;
    char* op = reinterpret_cast<char*>(out);
    size_t il = 1, ol = sizeof out;
    zchar wide = static_cast<zchar>(b);  // undefined bytes keep their number
    // A result counts only when it is exactly one UTF-16 unit. CP1252 byte 0x80 comes out as AC
    // 20, so wide is 0x20AC.
    if (cd != reinterpret_cast<iconv_t>(-1) && iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) &&
        sizeof out - ol == 2)
      wide = static_cast<zchar>(out[0] | (out[1] << 8));
    t->toWide[b] = wide;
    // The first byte that gives a character keeps it when a later one gives the same.
    if (t->toByte[wide] < 0) t->toByte[wide] = static_cast<int16_t>(b);
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return t;
}

const ByteTable& TableOf(int selector) {
  // Both tables are built on the first call, whichever selector it has, and the language lets one
  // thread do it while others wait.
  static const std::unique_ptr<ByteTable> ansi = BuildTable(kAnsiCharset);
  static const std::unique_ptr<ByteTable> oem = BuildTable(kOemCharset);
  return selector == 1 ? *oem : *ansi;
}

bool IsUtf8(int selector) { return selector == 2; }

bool IsHigh(zchar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(zchar c) { return c >= 0xDC00 && c <= 0xDFFF; }

size_t WholeLen(size_t given, size_t textLen) {
  // The second test catches a 32-bit -1 that was widened to a 64-bit size_t without its sign.
  return given == static_cast<size_t>(-1) || given == 0xFFFFFFFFu ? textLen + 1 : given;
}

}  // namespace

std::string WideToCp(std::u16string_view text, int selector) {
  if (IsUtf8(selector)) return ToUtf8(text);
  const ByteTable& t = TableOf(selector);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    zchar c = text[i];
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      out += '?';  // one mark for the whole pair
      ++i;
      continue;
    }
    int16_t b = t.toByte[c];
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

std::u16string CpToWideStr(std::string_view bytes, int selector) {
  if (IsUtf8(selector)) return FromUtf8(bytes);
  const ByteTable& t = TableOf(selector);
  std::u16string out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = t.toWide[static_cast<unsigned char>(bytes[i])];
  return out;
}

// The result counts the terminator when the source length did: "ab" with chars -1 converts 3
// characters and needs 3 bytes, while chars 2 gives 2 bytes and no terminator.
int CpToMb(const zchar* text, char* out, size_t chars, int outBytes, int selector) {
  if (!text) return 0;
  size_t n = WholeLen(chars, TxtLen(text));
  if (n == 0) return 0;
  std::string s = WideToCp(std::u16string_view(text, n), selector);
  if (!out || outBytes <= 0) return static_cast<int>(s.size());
  if (s.size() > static_cast<size_t>(outBytes)) return 0;
  std::memcpy(out, s.data(), s.size());
  return static_cast<int>(s.size());
}

int CpToWide(const char* bytes, zchar* out, size_t length, int outChars, int selector) {
  if (!bytes) return 0;
  size_t n = WholeLen(length, std::strlen(bytes));
  if (n == 0) return 0;
  std::u16string s = CpToWideStr(std::string_view(bytes, n), selector);
  if (!out || outChars <= 0) return static_cast<int>(s.size());
  if (s.size() > static_cast<size_t>(outChars)) return 0;
  // outChars and the result count characters, memcpy counts bytes.
  std::memcpy(out, s.data(), s.size() * sizeof(zchar));
  return static_cast<int>(s.size());
}

namespace {

// Byte for byte: every byte of a single-byte code page maps to one character and back to
// one byte, so the target is exactly as long as the source.
int Recode(const char* source, char* target, int from, int to) {
  if (!source || !target) return 0;
  std::string s = WideToCp(CpToWideStr(source, from), to);
  // The result is complete in s before target is touched, which lets both be the same buffer; the
  // extra byte is the terminator.
  std::memcpy(target, s.c_str(), s.size() + 1);
  return 1;
}

}  // namespace

int CpOemToAnsi(const char* source, char* target) { return Recode(source, target, 1, 0); }
int CpAnsiToOem(const char* source, char* target) { return Recode(source, target, 0, 1); }

}  // namespace zapi
