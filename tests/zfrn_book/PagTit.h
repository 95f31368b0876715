// The title of a page in book tests; "<none>" for no page or no "tit".
#pragma once

#include <string>

#include "zfrn/pages/page/PagZ.h"

inline std::u16string TitOf(PagZ* p) {
  const Att* a = p ? p->FindAtt(u"tit") : nullptr;
  return a && a->GetStr(kSlotText) ? a->GetStr(kSlotText) : u"<none>";
}
