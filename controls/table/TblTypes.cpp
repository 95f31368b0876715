// The table's codes and their names.
#include "controls/table/TblTypes.h"

#include "shared/ztext.h"

namespace tbl {

namespace {

// ORDER TypeCode
const zchar* const kTypeNames[] = {u"string", u"number",  u"date",     u"time",
                                   u"capital", u"folio", u"timestamp"};
// TypeName uses the code as an index, so a new code needs its name at the same place in the table.
static_assert(sizeof kTypeNames / sizeof kTypeNames[0] == kTimestamp + 1);

}  // namespace

int TypeCodeOf(const zchar* type) {
  if (!type) return kText;
  // "string" needs no test, because it ends in the same fallback as unknown names.
  for (int c = kNumber; c <= kTimestamp; ++c)
    if (TxtCmp(type, kTypeNames[c]) == 0) return c;
  return kText;
}

const zchar* TypeName(int code) {
  return code > kText && code <= kTimestamp ? kTypeNames[code] : kTypeNames[kText];
}

int AnswerTypeCode(int answerType) {
  switch (answerType) {
    case 2: return kNumber;
    case 3: return kDate;
    case 4: return kTime;
    case 6: return kTimestamp;
    default: return kText;
  }
}

// These numbers are not TypeCode values: 4 is "time" here, but TypeName(4) gives "capital". The
// two must not be mixed.
const zchar* IndexTypeName(int indexType) {
  switch (indexType) {
    case 0: return u"capital";
    case 2: return u"number";
    case 3: return u"date";
    case 4: return u"time";
    case 6: return u"timestamp";
    default: return u"string";
  }
}

}  // namespace tbl
