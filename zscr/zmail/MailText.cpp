// Code page 1252, configuration reading and message encodings of the mail library.
#include "MailText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "shared/ztext.h"

namespace zmail {

namespace {

// Bytes 0x80-0x9F of code page 1252; 0 where 1252 leaves the byte undefined.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A zero table entry falls through to the last line, so 0x80 gives U+20AC while 0x81 gives U+0081.
char16_t AnsiChar(unsigned char b) {
  if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80]) return kCp1252High[b - 0x80];
  return b;
}

char AnsiByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  // The table is looked up by value: U+20AC matches entry 0 and gives 0x80. Since c is at least
  // 0x80 here, the zero entries cannot match.
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
  if (c >= 0x80 && c < 0xA0) return static_cast<char>(c);  // the undefined bytes
  return '?';
}

// ParseMailCfg uses this both to collect attribute names and to see whether the element name goes
// on after "<mail", so "<mail-x" counts as another element.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '-' || c == '.' || c == ':';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Entity references of an attribute value: the five named ones and numeric ones.
std::string DecodeEntities(std::string_view v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '&') {
      out += v[i];
      continue;
    }
    size_t semi = v.find(';', i);
    // The distance limit keeps a stray "&" from pairing with a far-off semicolon. The "&" is then
    // copied as it is and the scan goes on with the next character.
    if (semi == std::string_view::npos || semi - i > 10) {
      out += v[i];
      continue;
    }
    std::string_view ent = v.substr(i + 1, semi - i - 1);
    std::u16string ch;
    if (ent == "amp") ch = u"&";
    else if (ent == "lt") ch = u"<";
    else if (ent == "gt") ch = u">";
    else if (ent == "quot") ch = u"\"";
    else if (ent == "apos") ch = u"'";
    else if (ent.size() > 1 && ent[0] == '#') {
      unsigned long code = 0;
      bool hex = ent[1] == 'x' || ent[1] == 'X';
      std::string digits(ent.substr(hex ? 2 : 1));
      char* end = nullptr;
      code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
      // The digits must be consumed to their end, so "&#65;" gives "A", while "&#0;" and "&#6x;"
      // leave ch empty and stay in the text as written.
      if (!digits.empty() && end && !*end && code > 0 && code < 0xFFFF)
        ch = std::u16string(1, static_cast<char16_t>(code));
    }
    if (ch.empty()) {
      out += v[i];
      continue;
    }
    out += ToUtf8(ch);
    // Going on behind the semicolon means that decoded text is not scanned again: "&amp;lt;" gives
    // "&lt;", not "<".
    i = semi;
  }
  return out;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  std::u16string wide;
  wide.reserve(ansi.size());
  for (char c : ansi) wide += AnsiChar(static_cast<unsigned char>(c));
  return ToUtf8(wide);
}

std::string Utf8ToAnsi(std::string_view utf8) {
  std::u16string wide = FromUtf8(utf8);
  std::string out;
  out.reserve(wide.size());
  for (char16_t c : wide) out += AnsiByte(c);
  return out;
}

std::string DecodeCfgBytes(std::string_view b) {
  auto u16 = [&](size_t from, bool big) {
    std::u16string w;
    // An odd last byte is dropped. Whatever the byte order, lo is the first byte of the pair and
    // hi the second, so the little-endian case puts hi on top.
    for (size_t i = from; i + 1 < b.size(); i += 2) {
      auto lo = static_cast<unsigned char>(b[i]), hi = static_cast<unsigned char>(b[i + 1]);
      w += static_cast<char16_t>(big ? (lo << 8 | hi) : (hi << 8 | lo));
    }
    return ToUtf8(w);
  };
  // The marks have to be tested first: FF FE 3C 00 has no zero among its first two bytes, so the
  // guess for unmarked UTF-16 would miss it.
  if (b.size() >= 2 && b[0] == '\xFF' && b[1] == '\xFE') return u16(2, false);
  if (b.size() >= 2 && b[0] == '\xFE' && b[1] == '\xFF') return u16(2, true);
  if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") return std::string(b.substr(3));
  // UTF-16 without a mark: the first character is ASCII ("<"), so one byte of it is zero.
  if (b.size() >= 2 && b[0] != 0 && b[1] == 0) return u16(0, false);
  if (b.size() >= 2 && b[0] == 0 && b[1] != 0) return u16(0, true);
  // Valid UTF-8 stays as it is; anything else is read as 1252.
  std::u16string probe = FromUtf8(b);
  if (probe.find(u'\xFFFD') == std::u16string::npos) return std::string(b);
  return AnsiToUtf8(b);
}

// cfg is cleared only once an element is accepted, so a false result leaves it as it was. After a
// true result, fields without an attribute are empty, and malformed text keeps the attributes read
// before it.
bool ParseMailCfg(std::string_view x, MailCfg* cfg) {
  for (size_t at = x.find("<mail"); at != std::string_view::npos; at = x.find("<mail", at + 1)) {
    size_t i = at + 5;
    if (i < x.size() && IsNameChar(x[i])) continue;  // "<mailbox" and the like
    *cfg = MailCfg{};
    while (i < x.size()) {
      while (i < x.size() && IsBlank(x[i])) ++i;
      if (i >= x.size() || x[i] == '>' || x[i] == '/') return true;
      size_t nameAt = i;
      while (i < x.size() && IsNameChar(x[i])) ++i;
      std::string_view name = x.substr(nameAt, i - nameAt);
      while (i < x.size() && IsBlank(x[i])) ++i;
      if (name.empty() || i >= x.size() || x[i] != '=') return true;  // malformed: stop here
      ++i;
      while (i < x.size() && IsBlank(x[i])) ++i;
      if (i >= x.size() || (x[i] != '"' && x[i] != '\'')) return true;
      char quote = x[i++];
      size_t end = x.find(quote, i);
      if (end == std::string_view::npos) return true;
      // Decoding waits until the closing quote is found, so a value can hold its own quote
      // character as "&quot;" without ending early.
      std::string value = DecodeEntities(x.substr(i, end - i));
      i = end + 1;
      // Names must match in case, unknown ones are passed over, and a repeated attribute
      // overwrites the earlier value.
      if (name == "server") cfg->server = value;
      else if (name == "port") cfg->port = value;
      else if (name == "sender") cfg->sender = value;
      else if (name == "user") cfg->user = value;
      else if (name == "password") cfg->password = value;
    }
    return true;
  }
  return false;
}

bool ReadMailCfg(const std::string& path, MailCfg* cfg) {
  // Binary mode matters on Windows, where text mode would alter line-end bytes and so damage
  // UTF-16 before DecodeCfgBytes sees it.
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string bytes;
  char buf[4096];
  size_t n;
  // A configuration file is small; a huge one is no configuration.
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() < (4u << 20))
    bytes.append(buf, n);
  std::fclose(f);
  return ParseMailCfg(DecodeCfgBytes(bytes), cfg);
}

std::string Base64(std::string_view bytes, bool wrap) {
  static const char kAlpha[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve(bytes.size() * 4 / 3 + bytes.size() / 38 + 4);
  size_t line = 0;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes fill 24 bits from the top, and missing ones stay zero. "M" gives 0x4D0000, whose
    // first two digits are 19 and 16, hence "TQ==".
    uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    size_t left = bytes.size() - i;
    if (left > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (left > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlpha[v >> 18 & 63];
    out += kAlpha[v >> 12 & 63];
    out += left > 1 ? kAlpha[v >> 6 & 63] : '=';
    out += left > 2 ? kAlpha[v & 63] : '=';
    line += 4;
    // Nineteen groups fill a line. The last condition avoids a trailing break: 57 bytes give one
    // line without CR LF, 58 give a break and four more characters.
    if (wrap && line >= 76 && i + 3 < bytes.size()) {
      out += "\r\n";
      line = 0;
    }
  }
  return out;
}

std::string HeaderText(std::string_view utf8) {
  std::string clean(utf8);
  bool plain = true;
  for (char& c : clean) {
    // Replacing comes before the range test, so a line end alone does not force encoding; a tab
    // still does.
    if (c == '\r' || c == '\n') c = ' ';
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) plain = false;
  }
  if (plain) return clean;
  // Encoded words hold at most 75 characters: 45 bytes give 60 of base64 plus the frame.
  // Cutting only between UTF-8 sequences keeps each word decodable on its own.
  std::string out;
  size_t i = 0;
  while (i < clean.size()) {
    // With 23 two-byte characters (46 bytes), byte 45 is a continuation byte, so the first word
    // takes 44 bytes and the second 2. The n > 1 bound keeps the loop advancing over a run of
    // stray continuation bytes.
    size_t n = std::min<size_t>(45, clean.size() - i);
    while (n > 1 && i + n < clean.size() &&
           (static_cast<unsigned char>(clean[i + n]) & 0xC0) == 0x80)
      --n;
    // CR LF and a blank fold the header line. Decoders drop white space between adjacent encoded
    // words, so the pieces join without a gap.
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + Base64(std::string_view(clean).substr(i, n), false) + "?=";
    i += n;
  }
  return out;
}

std::string CrLfLines(std::string_view t) {
  std::string out;
  out.reserve(t.size() + t.size() / 32);
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r') {
      out += "\r\n";
      // The LF of a pair is consumed here, or CR LF would become two line ends. Text already in CR
      // LF form therefore comes out unchanged.
      if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else if (t[i] == '\n') {
      out += "\r\n";
    } else {
      out += t[i];
    }
  }
  return out;
}

}  // namespace zmail
