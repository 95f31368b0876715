// The answer a database object gives a table through the data-source link: its cells, and
// the row provider that the table calls.
#pragma once

#include <cstddef>

#include "ZDefs.h"
#include "xml/EXml.h"

namespace zdb {

// answer[a][b][c], made on demand (missing cells become children named "r" and the index).
inline EXml* AnswerCell(EXml* answer, size_t a, size_t b, size_t c) {
  EXml* e = answer->GetOrAddChildAt(a);
  e = e ? e->GetOrAddChildAt(b) : nullptr;
  return e ? e->GetOrAddChildAt(c) : nullptr;
}

inline void SetAnswer(EXml* answer, size_t a, size_t b, size_t c, const zchar* text) {
  if (EXml* e = AnswerCell(answer, a, b, c)) e->SetVal(text);
}

inline void SetAnswerInt(EXml* answer, size_t a, size_t b, size_t c, int v) {
  if (EXml* e = AnswerCell(answer, a, b, c)) e->SetValInt(v);
}

// The provider bound to a table: the user data is the object whose Rows answers.
template <class T, int (T::*Rows)(EXml*, EXml*)>
int RowProvider(void* user, EXml* request, EXml* answer) {
  try {
    return user ? (static_cast<T*>(user)->*Rows)(request, answer) : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace zdb
