// Benchmark files: UTF-8 conversion, file access and the plain-XSD form of the page schema.
#include "XmlFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <regex>
#include <set>

#include "zfrn/xml/SchemaText.h"

// Text is UTF-16 in memory and UTF-8 on disk, and FromUtf8 and ToUtf8 are the crossing between
// them. PageFile and PageSchemaXsd encode through ToUtf8 and return bytes, ready for WriteFile,
// which like ReadFile moves bytes unchanged. WriteUtf8File joins encoding and writing for long
// texts. No state is kept between calls, and each file function closes the handle it opened.
std::u16string FromUtf8(const std::string& bytes) {
  // Written through a pointer into room for the longest result (one unit per byte).
  std::u16string out;
  out.resize(bytes.size());
  char16_t* w = out.data();
  size_t i = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  while (i < n) {
    // Runs of ASCII, the bulk of markup, eight bytes at a time.
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, b + i, 8);
      // A set top bit in any of the eight bytes ends the run. The code below then takes one
      // character, and the fast loop is tried again.
      if (word & 0x8080808080808080ull) break;
      for (int k = 0; k < 8; ++k) w[k] = static_cast<char16_t>(b[i + k]);
      w += 8;
      i += 8;
    }
    if (i >= n) break;
    unsigned c = b[i];
    if (c < 0x80) {
      *w++ = static_cast<char16_t>(c);
      ++i;
      continue;
    }
    // The lead byte gives the number of continuation bytes; a stray continuation byte (0x80 to
    // 0xBF) gets -1 and is malformed. E2 82 AC: extra is 2, cp goes 2, 0x82, 0x20AC.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    uint32_t cp = extra == 3 ? c & 7 : extra == 2 ? c & 15 : c & 31;
    bool ok = extra > 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= n || (b[i + k] & 0xC0) != 0x80) ok = false;
      else cp = cp << 6 | (b[i + k] & 0x3F);
    }
    if (!ok || cp > 0x10FFFF) {
      *w++ = 0xFFFD;
      // Only one byte is skipped, so decoding resumes at the very next one: E2 82 41 gives U+FFFD
      // twice and then "A".
      ++i;
      continue;
    }
    i += static_cast<size_t>(extra) + 1;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 make D83D DE00.
      cp -= 0x10000;
      *w++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *w++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *w++ = static_cast<char16_t>(cp);
    }
  }
  out.resize(static_cast<size_t>(w - out.data()));
  return out;
}

std::string ToUtf8(const zchar* text, size_t len) {
  std::string out;
  out.reserve(len + len / 8);
  for (size_t i = 0; i < len; ++i) {
    uint32_t c = text[i];
    // The length test comes before the look at the next unit, so a high surrogate at the end reads
    // nothing past len.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < len && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool ReadFile(const std::string& path, std::string* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  // A failed ftell gives -1: the buffer is emptied here and the size test below returns false. An
  // empty file succeeds with no bytes.
  bytes->resize(size > 0 ? static_cast<size_t>(size) : 0);
  bool ok = size >= 0 && std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
  std::fclose(f);
  return ok;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the test so that the file is closed even after a short write; it also
  // reports errors met while flushing.
  return std::fclose(f) == 0 && ok;
}

bool WriteUtf8File(const std::string& path, const zchar* text, size_t len) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = true;
  // Counted in UTF-16 units, so an encoded piece takes at most three times as many bytes, however
  // long the text is.
  constexpr size_t kChunk = 64 * 1024;
  for (size_t at = 0; ok && at < len;) {
    size_t n = std::min(kChunk, len - at);
    // A surrogate pair is never split between two chunks.
    if (at + n < len && text[at + n - 1] >= 0xD800 && text[at + n - 1] < 0xDC00) --n;
    std::string part = ToUtf8(text + at, n);
    ok = std::fwrite(part.data(), 1, part.size(), f) == part.size();
    at += n;
  }
  return std::fclose(f) == 0 && ok;
}

std::string PageFile(const std::u16string& page) {
  std::string bytes = ToUtf8(page.data(), page.size());
  size_t at = bytes.find("encoding='UTF-16'");
  // 17 is the length of the text replaced. The limit of 64 keeps the change to the declaration at
  // the start; the same words further into the page stay.
  if (at != std::string::npos && at < 64) bytes.replace(at, 17, "encoding='UTF-8'");
  return bytes;
}

std::string PageSchemaXsd() {
  std::string ns = ToUtf8(kPageNamespace, std::char_traits<char16_t>::length(kPageNamespace));
  std::string xsd = ToUtf8(kXsdNamespace, std::char_traits<char16_t>::length(kXsdNamespace));
  const std::regex tag("<(/?)([A-Za-z]+)");
  const std::regex builtin("(type|base)='(string|integer)'");
  const std::regex number("type='number'");
  const std::regex occurs(" (minOccurs|maxOccurs)='[^']*'");
  const std::regex attName("<xs:attribute name='([^']*)'");
  std::string out;
  std::set<std::string> seen;  // attributes of the complex type being written
  const auto& lines = PageSchemaLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = ToUtf8(lines[i].data(), lines[i].size());
    // The first schema line is replaced whole. Its default namespace is also the target, so type
    // names left without a prefix refer to the page's own types.
    if (i == 0) {
      out += "<xs:schema xmlns:xs='" + xsd + "' xmlns='" + ns + "' targetNamespace='" + ns +
             "' elementFormDefault='qualified'>\n";
      continue;
    }
    // This must come first, as the tests below look for tags already under "xs:". Closing tags
    // match too: "</element>" becomes "</xs:element>".
    line = std::regex_replace(line, tag, "<$1xs:$2");
    line = std::regex_replace(line, builtin, "$1='xs:$2'");
    line = std::regex_replace(line, number, "type='xs:string'");
    // A global declaration (one blank deep) carries no occurrence bounds.
    if (line.rfind(" <xs:element ", 0) == 0) line = std::regex_replace(line, occurs, "");
    // A closing tag does not match, so the set is emptied only where a type opens.
    if (line.find("<xs:complexType") != std::string::npos) seen.clear();
    std::smatch m;
    // A repeated attribute name within one type drops the whole line; the first declaration stays.
    if (std::regex_search(line, m, attName) && !seen.insert(m[1]).second) continue;
    out += line + "\n";
  }
  return out;
}
