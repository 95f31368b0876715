// Names joined to the system's folders.
#include "shared/PathName.h"

#include <string_view>

// Cuts the name into steps at either slash and at the terminator, so the last step is tested too:
// "a/.." fails, while "a/..b" passes because only an exact ".." counts.
bool IsConfinedName(const zchar* name) {
  if (!name || !*name || name[0] == u'\\' || name[0] == u'/') return false;
  size_t stepStart = 0;
  for (size_t i = 0;; ++i) {
    const zchar c = name[i];
    if (c == u':' || c == u'*' || c == u'?') return false;
    if (c == u'\\' || c == u'/' || c == 0) {
      const std::u16string_view step(name + stepStart, i - stepStart);
      if (step == u"..") return false;
      if (!c) return true;
      stepStart = i + 1;
    }
  }
}
