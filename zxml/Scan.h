// Character classes and quote handling shared by the list, token and parameter scanners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ZDefs.h"

// Legend of the class bits:
//   kWhite  TAB, LF, CR and the blank: what separates tokens
//   kOper   ! % ( ) * + , - / ; < = >: each is a token by itself
//   kQuote  the double and the single quote
enum : uint8_t { kWhite = 1, kOper = 2, kQuote = 4 };

extern const uint8_t kCharClass[128];

inline bool HasClass(zchar c, uint8_t bits) { return c < 128 && (kCharClass[c] & bits); }

// True when the character at i is escaped: an odd run of backslashes stands before it (an
// escaped backslash before a quote leaves the quote a quote).
inline bool IsEscaped(std::u16string_view s, size_t i) {
  size_t n = 0;
  while (n < i && s[i - 1 - n] == u'\\') ++n;
  return n & 1;
}

// Position of the quote that closes the one at open (same character, not escaped), or npos.
inline size_t CloseQuote(std::u16string_view s, size_t open) {
  for (size_t j = open + 1; j < s.size(); ++j)
    if (s[j] == s[open] && !IsEscaped(s, j)) return j;
  return std::u16string_view::npos;
}

// The text with the quotes around it removed when it has two or more characters and
// starts and ends with a single quote.
inline std::u16string_view Unquote(std::u16string_view v) {
  if (v.size() >= 2 && v.front() == u'\'' && v.back() == u'\'') return v.substr(1, v.size() - 2);
  return v;
}
