// IdIndex: a page's elements by id, in the order the lookups by id (slots 81-84) ask them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zfrn/elements/BaseE.h"
#include "zfrn/pages/page/PagTxt.h"
#include "zfrn/xml/Elm.h"

// The lookups by id walk the page's groups depth first and take the first element that
// answers. The index keeps that walk flattened: the elements that answer only their own id
// under their id, and those that may answer any id (IdRole::kAny) in a list of their own,
// each with its place in the walk, so that a lookup asks only the elements the walk could
// get an answer from, in the walk's order. It is built at the first lookup after the
// element trees changed (Elm::TreeStamp) and checks each element's id before asking it;
// whatever it cannot vouch for (a stale entry, an element that changed the trees while it
// was asked, a tree deeper than the walks go) it reports as kUnsure and the caller walks.
class IdIndex {
public:
  enum class Slots : uint8_t {
    kValue,  // WriteValRec, ReadValRec: groups answer through their children
    kAtt,    // GetAttById, SetAttById: groups answer their own id first
  };
  enum class Found : uint8_t { kAnswer, kNone, kUnsure };

  // Asks, in walk order, the elements under root (not root itself) that the walk would ask
  // for id, until one gives a non-zero answer (*answer). ask(BaseE*) gives the answer.
  template <class Ask>
  Found Each(Base* root, const zchar* id, Slots slots, Ask ask, int* answer);

  // True when Each(root, id, kValue, ...) would find kNone without asking anyone nor
  // changing the index: it is current, no element answers any id, and id was the last id
  // asked and none has it. A script asking one missing id over and over skips the walk.
  bool NoneForValue(const Base* root, const zchar* id) const {
    return lastNone_ && Current(root) && SameTxt(lastId_, id);
  }

  size_t Builds() const { return builds_; }  // how often the index was made (tests)

private:
  struct Entry {
    BaseE* elm;  // not owned
    IdRole role;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
  };
  struct Eq {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
  };

  bool Current(const Base* root) const { return root == root_ && stamp_ == Elm::TreeStamp(); }
  void Build(Base* root);
  const std::vector<uint32_t>* Places(std::u16string_view id) {
    return hasLast_ && id == lastId_ ? lastPlaces_ : FindPlaces(id);
  }
  const std::vector<uint32_t>* FindPlaces(std::u16string_view id);  // asks the map, kept as the last
  // own is id exactly, compared in place without measuring own first.
  static bool SameId(const zchar* own, std::u16string_view id) {
    if (!own || id.empty()) return false;
    size_t i = 0;
    while (i < id.size() && own[i] == id[i]) ++i;
    return i == id.size() && own[i] == 0;
  }

  const Base* root_ = nullptr;  // not owned: the tree the index was made from
  uint64_t stamp_ = 0;          // Elm::TreeStamp when it was made
  size_t builds_ = 0;
  bool usable_ = false;          // false: the tree is deeper than the walks go
  std::vector<Entry> order_;     // the walk's elements, depth first
  std::vector<uint32_t> any_;    // places in order_ of the kAny elements
  std::unordered_map<std::u16string, std::vector<uint32_t>, Hash, Eq> byId_;  // ascending
  // A script asks one id over and over: the last answer of Places, until the next Build.
  std::u16string lastId_;
  const std::vector<uint32_t>* lastPlaces_ = nullptr;
  bool hasLast_ = false;
  bool lastNone_ = false;  // hasLast_, and no element answers lastId_ nor any id (kAny)
};

template <class Ask>
IdIndex::Found IdIndex::Each(Base* root, const zchar* id, Slots slots, Ask ask, int* answer) {
  if (!Current(root)) Build(root);
  if (!usable_) return Found::kUnsure;
  const std::u16string_view want = id ? std::u16string_view(id) : std::u16string_view();
  const std::vector<uint32_t>* hits = want.empty() ? nullptr : Places(want);
  const size_t nh = hits ? hits->size() : 0, na = any_.size();
  const size_t builds = builds_;
  // The two lists merged by place: the walk's order.
  for (size_t i = 0, j = 0; i < nh || j < na;) {
    const bool byId = j == na || (i < nh && (*hits)[i] < any_[j]);
    const Entry& e = order_[byId ? (*hits)[i++] : any_[j++]];
    if (byId) {
      if (slots == Slots::kValue && e.role == IdRole::kGroup) continue;  // its children answer
      if (!SameId(e.elm->GetId(), want)) return Found::kUnsure;
    }
    if (const int r = ask(e.elm)) {
      *answer = r;
      return Found::kAnswer;
    }
    // An element that changed the trees, or a lookup made while it was asked, leaves the
    // rest of the lists unproven.
    if (builds != builds_ || !Current(root)) return Found::kUnsure;
  }
  return Found::kNone;
}
