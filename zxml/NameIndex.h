// The two name indexes of an element: attribute names and child names, hashed by FNV-1a.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ZDefs.h"

// 64-bit FNV-1a over the UTF-16 code units taken as little-endian bytes.
struct FnvHash {
  using is_transparent = void;
  size_t operator()(std::u16string_view s) const noexcept {
    uint64_t h = 0xcbf29ce484222325ull;
    for (zchar c : s) {
      h = (h ^ (c & 0xFF)) * 0x100000001b3ull;
      h = (h ^ (c >> 8)) * 0x100000001b3ull;
    }
    return static_cast<size_t>(h);
  }
};

inline constexpr size_t kIndexStartBuckets = 8;

// Attribute name -> position of the first attribute entered under it. An empty index
// holds no memory; its buckets are made with the first entry.
class AttIndex {
public:

  // The position entered for the name, or -1.
  ptrdiff_t Find(std::u16string_view name) const {
    auto it = map_.find(name);
    return it == map_.end() ? -1 : static_cast<ptrdiff_t>(it->second);
  }
  // Enters (name, pos) unless the name is there; gives the position that holds it.
  size_t Enter(std::u16string_view name, size_t pos) {
    if (map_.empty()) map_.reserve(kIndexStartBuckets);
    return map_.try_emplace(std::u16string(name), pos).first->second;
  }
  // Removes the name's entry when it points at pos.
  void Remove(std::u16string_view name, size_t pos) {
    auto it = map_.find(name);
    if (it != map_.end() && it->second == pos) map_.erase(it);
  }

private:
  std::unordered_map<std::u16string, size_t, FnvHash, std::equal_to<>> map_;
};

// The positions of one child name in ascending order, the first one held inline so that a
// name borne by one child costs no allocation beyond its map entry.
class PosList {
public:
  size_t Size() const { return more_.empty() ? (has_ ? 1 : 0) : more_.size(); }
  size_t At(size_t i) const { return more_.empty() ? one_ : more_[i]; }
  void Insert(size_t pos);
  bool Erase(size_t pos);  // false when pos is not listed

private:
  size_t one_ = 0;
  bool has_ = false;           // one_ is a position (while more_ is empty)
  std::vector<size_t> more_;   // every position once there are two or more
};

// Child name -> the positions of the children bearing it. Empty, it holds no memory.
class ChildIndex {
  using Map = std::unordered_map<std::u16string, PosList, FnvHash, std::equal_to<>>;

public:
  // The map entry that a position was entered under; its key stays put while it exists.
  using Key = const std::u16string*;

  const PosList* Find(std::u16string_view name) const {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : &it->second;
  }
  Key Enter(std::u16string_view name, size_t pos);
  void Remove(Key key, size_t pos);
  void Clear() { map_.clear(); }

private:
  Map map_;
};
