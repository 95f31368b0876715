// The chart under test: ZOgrf.so on a recording host (support/SmallCtl.h), and values of
// categories and series written as XML text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/SmallCtl.h"

class GrfTest : public SmallCtlTest {
protected:
  GrfTest() : SmallCtlTest("ZOgrf", u"grf") {}
};

// A value of the type with categories named by the letters of cats (no names when empty)
// and one series per text of values: its numbers separated by blanks.
inline std::u16string Value(const std::u16string& type, int categories,
                            std::initializer_list<std::u16string> series,
                            const std::u16string& extra = u"") {
  std::u16string v = u"<v type=\"" + type + u"\"" + extra + u"><categories>";
  for (int i = 0; i < categories; ++i) v += u"<c name=\"" + std::u16string(1, u'A' + i) + u"\"/>";
  v += u"</categories><series>";
  for (const std::u16string& s : series) {
    v += u"<s>";
    size_t at = 0;
    while (at < s.size()) {
      size_t blank = s.find(u' ', at);
      if (blank == std::u16string::npos) blank = s.size();
      v += u"<n>" + s.substr(at, blank - at) + u"</n>";
      at = blank + 1;
    }
    v += u"</s>";
  }
  return v + u"</series></v>";
}
