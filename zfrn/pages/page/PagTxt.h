// The text compares of the page's command and variable paths, walked in place: a script
// asks them for every call, so neither side is measured first.
#pragma once

#include <cstddef>
#include <string>

#include "ZDefs.h"

// Equal texts, null only to null.
inline bool SameTxt(const zchar* a, const zchar* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// s holds exactly the text t (null: the empty text).
inline bool SameTxt(const std::u16string& s, const zchar* t) {
  if (!t) return s.empty();
  size_t i = 0;
  for (; i < s.size(); ++i)
    if (t[i] != s[i]) return false;
  return t[i] == 0;
}

// held is exactly text, both set: setting text again would leave the element as it is.
inline bool HoldsTxt(const zchar* held, const zchar* text) {
  if (!held || !text) return false;
  size_t i = 0;
  while (text[i] && held[i] == text[i]) ++i;
  return held[i] == text[i];
}
