// The two name indexes of an element: attribute names and child names, hashed by FNV-1a.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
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

// The positions of one child name in ascending order, in one word: a single position is
// held in the word itself, two or more in a block of their own.
class PosList {
public:
  PosList() = default;
  ~PosList() { Free(); }
  PosList(PosList&& o) noexcept : w_(o.w_) { o.w_ = 0; }
  PosList& operator=(PosList&& o) noexcept {
    std::swap(w_, o.w_);
    return *this;
  }
  PosList(const PosList&) = delete;
  PosList& operator=(const PosList&) = delete;

  bool Empty() const { return w_ == 0; }
  size_t Size() const { return (w_ & 1) ? 1 : w_ ? Blk()[0] : 0; }
  size_t At(size_t i) const { return (w_ & 1) ? w_ >> 1 : Blk()[2 + i]; }
  void Insert(size_t pos);  // may throw bad_alloc, leaving the list as it was
  bool Erase(size_t pos);   // false when pos is not listed

private:
  // A block is {count, room, positions...}; its address is even, a single position odd.
  size_t* Blk() const { return reinterpret_cast<size_t*>(w_); }
  void Free();

  uintptr_t w_ = 0;
};

// Child name -> the positions of the children bearing it: an open-addressing table of
// 16-byte slots (hash tag, key offset, positions) over one block of key texts, so that a
// lookup touches the slot and the key's text and nothing else. Empty, it holds no memory.
class ChildIndex {
public:
  // What a position was entered under: the name's hash tag, never 0. A position is listed
  // under one name only, so the tag and the position find the entry again even after the
  // child was renamed or the table moved its slots.
  using Key = uint32_t;
  static constexpr Key kNone = 0;

  ChildIndex() = default;
  ChildIndex(ChildIndex&& o) noexcept { Swap(o); }
  ChildIndex& operator=(ChildIndex&& o) noexcept {
    ChildIndex t(std::move(o));
    Swap(t);
    return *this;
  }

  const PosList* Find(std::u16string_view name) const;
  // May throw bad_alloc, leaving the index as it was.
  Key Enter(std::u16string_view name, size_t pos);
  void Remove(Key key, size_t pos);
  // Forgets every entry; keeps the table's room for the entries that follow.
  void Clear();

private:
  struct Slot {
    Key tag = kNone;    // kNone: the slot is free
    uint32_t off = 0;   // the key's place in keys_: its length in two units, then its text
    PosList list;
  };
  static_assert(sizeof(Slot) == 16);

  static Key Tag(std::u16string_view name);
  size_t Home(Key tag) const {
    return static_cast<size_t>((uint64_t{tag} * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  size_t KeyLen(uint32_t off) const { return keys_[off] | (size_t{keys_[off + 1]} << 16); }
  bool KeyIs(uint32_t off, std::u16string_view name) const;
  void Grow();
  void FreeSlot(size_t i);
  void Compact() noexcept;
  void Swap(ChildIndex& o) noexcept;

  std::unique_ptr<Slot[]> slots_;   // null until the first entry
  std::vector<zchar> keys_;         // the key texts, in the order they were entered
  size_t mask_ = 0;                 // room - 1
  uint32_t count_ = 0;              // slots in use (keys_ holds at most 2^32 units)
  uint32_t garbage_ = 0;            // units of keys_ no slot refers to any more
  unsigned shift_ = 64;             // 64 - log2(room)
};
