// The self-test harness node.
#include "ScrEj.h"

#include <string>

#include "shared/ztext.h"

// The nodes under test root codes of their own: the harness runs none.
ScrEj::ScrEj() : Valor(0, nullptr, nullptr, nullptr) { LeaveCode(); }

ScrEj::~ScrEj() {
  for (Variable* v : vars_) delete v;
}

Variable* ScrEj::AddVar(const zchar* name, int len) {
  std::u16string n = name ? name : u"";
  if (name && len >= 0 && static_cast<size_t>(len) < n.size()) n.resize(len);
  // The check uses the cut name: a3x with len 2 is refused once a3 is declared.
  if (name && FindVar(n.c_str(), -1, 0, 0)) return nullptr;
  // A null name still takes a slot, a null one, which FindVar has to skip.
  Variable* v = name ? new Variable(n.c_str()) : nullptr;
  vars_.push_back(v);
  return v;
}

Variable* ScrEj::FindVar(const zchar* name, int len, int, int) {
  if (!name || vars_.empty()) return nullptr;
  const size_t n = TxtLen(name);
  for (Variable* v : vars_) {
    if (!v) continue;
    if (len == -1) {
      if (TxtCmp(v->GetName(), name) == 0) return v;
    } else if (len >= 1 && static_cast<size_t>(len) <= n) {
      // The length test is needed because TxtCmpN looks at len characters only: a with len 1 would
      // otherwise match a3.
      if (TxtLen(v->GetName()) == static_cast<size_t>(len) && TxtCmpN(v->GetName(), name, len) == 0)
        return v;
    }
  }
  return nullptr;
}

void ScrEj::SetErr(int id, int, int pos) {
  // Later errors are dropped until ClrErr sets the id back to 0.
  if (errId_) return;
  errId_ = id;
  errPos_ = pos;
}
