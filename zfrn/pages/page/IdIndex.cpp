// The page's index by id: made from one walk of the element tree.
#include "zfrn/pages/page/IdIndex.h"

#include <utility>

const std::vector<uint32_t>* IdIndex::FindPlaces(std::u16string_view id) {
  auto it = byId_.find(id);
  lastPlaces_ = it == byId_.end() ? nullptr : &it->second;
  lastId_.assign(id);
  hasLast_ = true;
  lastNone_ = !lastPlaces_ && any_.empty() && usable_;
  return lastPlaces_;
}

void IdIndex::Build(Base* root) {
  ++builds_;
  root_ = root;
  stamp_ = Elm::TreeStamp();
  usable_ = false;
  hasLast_ = lastNone_ = false;
  order_.clear();
  any_.clear();
  byId_.clear();
  if (!root) return;
  // Depth first as the groups ask their children: into groups only, an element that is
  // not a BaseE answers nothing and is passed over.
  struct Level {
    Base* group;
    size_t next;
  };
  std::vector<Level> stack{{root, 0}};
  while (!stack.empty()) {
    Level& top = stack.back();
    if (top.next >= top.group->GetChildCnt()) {
      stack.pop_back();
      continue;
    }
    BaseE* e = Base::AsE(top.group->GetChildAt(top.next++));
    if (!e) continue;
    const IdRole role = e->GetIdRole();
    const auto place = static_cast<uint32_t>(order_.size());
    order_.push_back({e, role});
    if (role == IdRole::kAny) {
      any_.push_back(place);
      continue;
    }
    if (const zchar* id = e->GetId(); id && *id) {
      auto it = byId_.find(std::u16string_view(id));
      if (it == byId_.end()) it = byId_.emplace(std::u16string(id), std::vector<uint32_t>()).first;
      it->second.push_back(place);
    }
    if (role == IdRole::kGroup) {
      if (stack.size() >= static_cast<size_t>(kMaxElmDepth)) return;  // unusable
      stack.push_back({e, 0});
    }
  }
  usable_ = true;
}
