// The table's codes: column types, the data source's answer and index types, and limits.
#pragma once

#include "ZDefs.h"

namespace tbl {

// Column type codes (cell 4 of a column's line; a record row keeps the code + 1).
enum TypeCode : int {
  kText = 0,
  kNumber = 1,
  kDate = 2,
  kTime = 3,
  kCapital = 4,
  kFolio = 5,
  kTimestamp = 6,
};

// The code of a "type" attribute value: any other value (and null) is text.
int TypeCodeOf(const zchar* type);
// The "type" value of a code: "number" ... "timestamp"; text and unknown codes "string".
const zchar* TypeName(int code);

// A column type of a data source's answer ([0][1][i]): 2 number, 3 date, 4 time,
// 6 timestamp; anything else text.
int AnswerTypeCode(int answerType);
// A search index's type of a data source's answer ([1][2][j+2]) as its type name: 0 capital,
// 1 string, 2 number, 3 date, 4 time, 6 timestamp; other values "string".
const zchar* IndexTypeName(int indexType);

// A row key or index from a script or a data load above this stores nothing.
inline constexpr int kMaxRowIndex = 1000000;
// Display positions a loop over rows or columns walks at most.
inline constexpr int kMaxDisplayPos = 100000;

}  // namespace tbl
