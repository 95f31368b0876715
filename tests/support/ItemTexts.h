// ItemTexts: a long sorted item list for list and combo searches.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "shared/ztext.h"

// count texts: "Item 00000" up, and "Zebra" last.
inline std::vector<std::u16string> ItemTexts(int count) {
  std::vector<std::u16string> v;
  char buf[24];
  for (int i = 0; i < count - 1; ++i) {
    snprintf(buf, sizeof buf, "Item %05d", i);
    v.push_back(FromUtf8(buf));
  }
  v.push_back(u"Zebra");
  return v;
}
