// The debugger-state double.
#include "support/ScrDebugDouble.h"

// names and vals are cleared together because they are paired by index; the five flags keep their
// values.
void ScrDebugDouble::ClrData() {
  names.clear();
  vals.clear();
  brk.clear();
}

const zchar* ScrDebugDouble::GetVarName(int i) {
  return i >= 0 && i < GetVarCnt() ? names[i].c_str() : nullptr;
}

const zchar* ScrDebugDouble::GetVarVal(int i) {
  return i >= 0 && i < GetVarCnt() ? vals[i].c_str() : nullptr;
}

void ScrDebugDouble::CopyFrom(ScrDebug* src) {
  ClrData();
  if (!src) return;
  for (int i = 0; i < src->GetVarCnt(); ++i) AddVarVal(src->GetVarName(i), src->GetVarVal(i));
  SetBrkLines(src->GetBrkCnt(), src->GetBrkLines());
}

void ScrDebugDouble::AddVarVal(const zchar* name, const zchar* val) {
  // A name already listed keeps its first value: adding x=1 and then x=2 leaves 1.
  if (!name || !name[0] || !val) return;
  for (const std::u16string& n : names)
    if (n == name) return;
  names.emplace_back(name);
  vals.emplace_back(val);
}

// Null lines or a count of 0 or less leaves the list empty.
void ScrDebugDouble::SetBrkLines(int count, const int* lines) {
  brk.assign(lines && count > 0 ? lines : nullptr, lines && count > 0 ? lines + count : nullptr);
}

void ScrDebugDouble::Break(int line) {
  if (line < 0) return;
  // Break(3) on an empty list gives 0, 0, 0, 1.
  if (static_cast<int>(brk.size()) <= line) brk.resize(line + 1, 0);
  brk[line] = 1;
}

// The pointer is good until the pairs next change.
const std::u16string* ScrDebugDouble::Var(const std::u16string& name) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return &vals[i];
  return nullptr;
}
