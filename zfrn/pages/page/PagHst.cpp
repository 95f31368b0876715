// The page history: adding with the same-name rule, moving, clearing.
#include "zfrn/pages/page/PagHst.h"

#include "shared/ztext.h"

namespace {

// Keeps visited pages in a list with one current index. Add, Move and Clear hold that index
// between 0 and Count() - 1, or at -1 while the list is empty. Move changes only the index, so
// entries ahead stay reachable until Add cuts them off.
zchar AsciiLower(zchar c) { return c >= u'A' && c <= u'Z' ? static_cast<zchar>(c + 32) : c; }

bool SameAscii(const std::u16string& a, const zchar* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  // Both texts must end together, so "pag" does not match "page".
  return i == a.size() && !b[i];
}

}  // namespace

void PagHst::Add(const zchar* name, const zchar* params, const zchar* kind) {
  const zchar* n = name ? name : u"";
  if (const Entry* cur = Current(); cur && SameAscii(cur->name, n)) return;
  // With A, B, C and index 1, this drops C; a new D then lands at index 2.
  entries_.resize(static_cast<size_t>(index_ + 1));
  entries_.push_back({n, params ? params : u"", kind ? kind : u""});
  index_ = Count() - 1;
}

void PagHst::Clear() {
  entries_.clear();
  entries_.shrink_to_fit();
  index_ = -1;
}

int PagHst::Move(int op) {
  const int last = Count() - 1;
  switch (op) {
    case 1:
      if (index_ >= last) return 0;
      ++index_;
      return 1;
    case 3:
      if (index_ <= 0) return 0;
      index_ = 0;
      return 1;
    case 4:
      if (index_ >= last) return 0;
      index_ = last;
      return 1;
    default:
      if (index_ <= 0) return 0;
      --index_;
      return 1;
  }
}

const PagHst::Entry* PagHst::Current() const {
  return index_ >= 0 && index_ < Count() ? &entries_[static_cast<size_t>(index_)] : nullptr;
}
