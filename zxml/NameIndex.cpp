// The child-name index: sorted position lists per name.
#include "zxml/NameIndex.h"

#include <algorithm>

void PosList::Insert(size_t pos) {
  if (more_.empty()) {
    if (!has_) {
      one_ = pos;
      has_ = true;
      return;
    }
    more_.reserve(2);
    more_.push_back(one_);
  }
  // Positions are mostly entered in ascending order: appending is the common case.
  if (more_.back() < pos)
    more_.push_back(pos);
  else
    more_.insert(std::lower_bound(more_.begin(), more_.end(), pos), pos);
}

bool PosList::Erase(size_t pos) {
  if (more_.empty()) {
    if (!has_ || one_ != pos) return false;
    has_ = false;
    return true;
  }
  auto it = std::lower_bound(more_.begin(), more_.end(), pos);
  if (it == more_.end() || *it != pos) return false;
  more_.erase(it);
  if (more_.size() == 1) {
    one_ = more_[0];
    has_ = true;
    more_.clear();
    more_.shrink_to_fit();
  }
  return true;
}

ChildIndex::Key ChildIndex::Enter(std::u16string_view name, size_t pos) {
  if (map_.empty()) map_.reserve(kIndexStartBuckets);
  auto it = map_.find(name);
  if (it == map_.end()) it = map_.try_emplace(std::u16string(name)).first;
  it->second.Insert(pos);
  return &it->first;
}

void ChildIndex::Remove(Key key, size_t pos) {
  if (!key) return;
  auto it = map_.find(*key);
  if (it == map_.end()) return;
  it->second.Erase(pos);
  if (it->second.Size() == 0) map_.erase(it);
}
