// The entity table and the three escape notations: XML entities, backslash form, JSON.
#pragma once

#include <cstddef>

#include "ZDefs.h"

// One entry of the entity table: a character and its replacement text.
struct SpaceSecObj {
  zchar chr = 0;
  const zchar* txt = nullptr;  // static text, e.g. u"&amp;"
  int len = 0;                 // length of txt in characters
};

// The table: five named entities, then 37 numeric Latin-1 references, in this order.
struct SpaceSecMat {
  int count = 0;
  const SpaceSecObj* items = nullptr;
};
// The one constant table of this library (safe to use from any thread).
const SpaceSecMat& EntityTable();
inline constexpr int kEntityCount = 42;
inline constexpr int kNamedEntityCount = 5;

// Fills *buf with text, the five XML characters replaced by their entities, NUL-terminated.
// The caller allocates *buf (new[]) with room for *cap + length(text) characters; the
// routine may replace it (delete[] the old, new[] a bigger one, raising *cap). The caller
// frees whatever buffer it finally holds. A null text leaves the buffer untouched.
void EscXml(const zchar* text, zchar** buf, int* cap);
// Decodes the five named entities in place; numeric references and lone "&" stay.
void UnescXml(zchar* text);
// At text (which starts with "&"): the first table entry whose text stands there, or null.
// The document parser's entity lookup.
const SpaceSecObj* FindEntity(const zchar* text);

// The backslash set: backslash, double quote, single quote, CR and LF.
inline bool IsBackslashChr(zchar c) {
  return c == '\\' || c == '"' || c == '\'' || c == '\r' || c == '\n';
}
// Length of the text plus its characters in the backslash set; 0 for null or empty.
int GetEscLen(const zchar* text);
// Copies src with a backslash before each character of the backslash set, writing at most
// size characters including the terminator. A null source writes nothing.
void EscTxt(const zchar* src, zchar* dst, int size);
// In place: drops each backslash that precedes a character of the backslash set.
void UnescTxt(zchar* text);

// JSON escape of text appended through put(c) for each output character: quote, slash and
// backslash get a backslash; LF, CR and TAB their letters; every other control character
// \u00XX, so the output is always valid JSON.
template <class Put>
void EscJson(const zchar* text, Put put);
// JSON unescape in place: \" \\ \/ \n \r \t \b \f and \uXXXX are decoded; any other
// backslash stays with the character after it. Returns the new length.
size_t UnescJson(zchar* text);

template <class Put>
void EscJson(const zchar* text, Put put) {
  static const char kHex[] = "0123456789abcdef";
  if (!text) return;
  for (const zchar* p = text; *p; ++p) {
    zchar c = *p;
    switch (c) {
      case u'"': put(u'\\'); put(u'"'); break;
      case u'/': put(u'\\'); put(u'/'); break;
      case u'\\': put(u'\\'); put(u'\\'); break;
      case u'\n': put(u'\\'); put(u'n'); break;
      case u'\r': put(u'\\'); put(u'r'); break;
      case u'\t': put(u'\\'); put(u't'); break;
      default:
        if (c < 0x20) {
          put(u'\\'); put(u'u'); put(u'0'); put(u'0');
          put(static_cast<zchar>(kHex[c >> 4])); put(static_cast<zchar>(kHex[c & 15]));
        } else {
          put(c);
        }
    }
  }
}
