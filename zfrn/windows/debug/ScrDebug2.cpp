// The debugger state's variable pairs and breakpoint array.
#include "zfrn/windows/debug/ScrDebug2.h"

// Names and values are cleared and appended together, so one index below GetVarCnt fits both
// arrays. CopyFrom empties the state and refills it through AddVarVal and SetBrkLines.
void ScrDebug2::ClrData() {
  names_.clear();
  vals_.clear();
  brk_.clear();
}

const zchar* ScrDebug2::GetVarName(int i) {
  return i >= 0 && i < GetVarCnt() ? names_[i].c_str() : nullptr;
}

const zchar* ScrDebug2::GetVarVal(int i) {
  return i >= 0 && i < GetVarCnt() ? vals_[i].c_str() : nullptr;
}

void ScrDebug2::CopyFrom(ScrDebug* src) {
  // Clearing comes first, so copying from itself would lose everything.
  if (src == this) return;
  ClrData();
  if (!src) return;
  for (int i = 0; i < src->GetVarCnt(); ++i) AddVarVal(src->GetVarName(i), src->GetVarVal(i));
  SetBrkLines(src->GetBrkCnt(), src->GetBrkLines());
}

void ScrDebug2::AddVarVal(const zchar* name, const zchar* val) {
  // An empty value is kept; only a null one drops the pair.
  if (!name || !name[0] || !val) return;
  for (const std::u16string& n : names_)
    if (n == name) return;
  names_.emplace_back(name);
  vals_.emplace_back(val);
}

void ScrDebug2::SetBrkLines(int count, const int* lines) {
  if (!lines || count <= 0) {
    brk_.clear();
    return;
  }
  // The source may be our own array.
  std::vector<int> copy(lines, lines + count);
  brk_.swap(copy);
}
