// The child-name index: sorted position lists per name in an open-addressing table.
#include "zxml/NameIndex.h"

#include <algorithm>
#include <cstring>
#include <new>

// ---- PosList -----------------------------------------------------------------------------

namespace {

constexpr size_t kFirstBlockRoom = 4;

size_t* NewBlock(size_t room) {
  size_t* b = new size_t[2 + room];
  b[1] = room;
  return b;
}

}  // namespace

void PosList::Free() {
  if (w_ && !(w_ & 1)) delete[] Blk();
  w_ = 0;
}

void PosList::Insert(size_t pos) {
  if (!w_) {
    w_ = (uintptr_t{pos} << 1) | 1;
    return;
  }
  if (w_ & 1) {
    size_t one = w_ >> 1;
    size_t* b = NewBlock(kFirstBlockRoom);
    // An equal position goes before the one listed, as in the block below.
    b[0] = 2;
    b[2] = std::min(one, pos);
    b[3] = one < pos ? pos : one;
    w_ = reinterpret_cast<uintptr_t>(b);
    return;
  }
  size_t* b = Blk();
  size_t n = b[0];
  if (n == b[1]) {
    size_t* nb = NewBlock(2 * n);
    std::memcpy(nb + 2, b + 2, n * sizeof(size_t));
    delete[] b;
    b = nb;
    w_ = reinterpret_cast<uintptr_t>(b);
  }
  size_t* at = b + 2;
  // Positions are mostly entered in ascending order: appending is the common case.
  size_t i = at[n - 1] < pos ? n : static_cast<size_t>(std::lower_bound(at, at + n, pos) - at);
  std::memmove(at + i + 1, at + i, (n - i) * sizeof(size_t));
  at[i] = pos;
  b[0] = n + 1;
}

bool PosList::Erase(size_t pos) {
  if (!w_) return false;
  if (w_ & 1) {
    if ((w_ >> 1) != pos) return false;
    w_ = 0;
    return true;
  }
  size_t* b = Blk();
  size_t n = b[0];
  size_t* at = b + 2;
  size_t* it = std::lower_bound(at, at + n, pos);
  if (it == at + n || *it != pos) return false;
  std::memmove(it, it + 1, (at + n - it - 1) * sizeof(size_t));
  b[0] = --n;
  if (n == 1) {
    size_t one = at[0];
    delete[] b;
    w_ = (uintptr_t{one} << 1) | 1;
  }
  return true;
}

// ---- ChildIndex --------------------------------------------------------------------------

namespace {

constexpr size_t kKeyHead = 2;  // units before a key's text: its length, low half first

}  // namespace

ChildIndex::Key ChildIndex::Tag(std::u16string_view name) {
  uint64_t h = FnvHash()(name);
  Key t = static_cast<Key>(h ^ (h >> 32));
  return t ? t : 1;
}

bool ChildIndex::KeyIs(uint32_t off, std::u16string_view name) const {
  return KeyLen(off) == name.size() &&
         std::memcmp(keys_.data() + off + kKeyHead, name.data(), name.size() * sizeof(zchar)) == 0;
}

const PosList* ChildIndex::Find(std::u16string_view name) const {
  if (!count_) return nullptr;
  Key tag = Tag(name);
  for (size_t i = Home(tag);; i = (i + 1) & mask_) {
    const Slot& s = slots_[i];
    if (s.tag == kNone) return nullptr;
    if (s.tag == tag && KeyIs(s.off, name)) return &s.list;
  }
}

// Doubles the room (makes the first table when there is none); the slots keep their keys.
void ChildIndex::Grow() {
  size_t room = slots_ ? 2 * (mask_ + 1) : kIndexStartBuckets;
  std::unique_ptr<Slot[]> fresh(new Slot[room]);
  unsigned shift = 64;
  for (size_t r = room; r > 1; r >>= 1) --shift;
  std::swap(slots_, fresh);
  size_t oldRoom = fresh ? mask_ + 1 : 0;
  mask_ = room - 1;
  shift_ = shift;
  for (size_t j = 0; j < oldRoom; ++j) {
    Slot& s = fresh[j];
    if (s.tag == kNone) continue;
    size_t i = Home(s.tag);
    while (slots_[i].tag != kNone) i = (i + 1) & mask_;
    slots_[i] = std::move(s);
  }
}

ChildIndex::Key ChildIndex::Enter(std::u16string_view name, size_t pos) {
  Key tag = Tag(name);
  if (count_) {
    for (size_t i = Home(tag);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.tag == kNone) break;
      if (s.tag == tag && KeyIs(s.off, name)) {
        s.list.Insert(pos);
        return tag;
      }
    }
  }
  // A new name: the table stays at most four fifths full.
  if (!slots_ || 5 * (size_t{count_} + 1) > 4 * (mask_ + 1)) Grow();
  size_t at = keys_.size(), need = at + kKeyHead + name.size();
  if (need > UINT32_MAX) throw std::bad_alloc();
  if (need > keys_.capacity()) keys_.reserve(std::max(need, 2 * keys_.capacity()));
  keys_.push_back(static_cast<zchar>(name.size() & 0xFFFF));
  keys_.push_back(static_cast<zchar>(name.size() >> 16));
  keys_.insert(keys_.end(), name.begin(), name.end());
  size_t i = Home(tag);
  while (slots_[i].tag != kNone) i = (i + 1) & mask_;
  Slot& s = slots_[i];
  s.tag = tag;
  s.off = static_cast<uint32_t>(at);
  s.list.Insert(pos);  // the first position is held inline: no allocation
  ++count_;
  return tag;
}

// Frees slot i and moves up the slots after it that would otherwise be cut off from home.
void ChildIndex::FreeSlot(size_t i) {
  garbage_ += static_cast<uint32_t>(kKeyHead + KeyLen(slots_[i].off));
  --count_;
  for (size_t j = (i + 1) & mask_; slots_[j].tag != kNone; j = (j + 1) & mask_) {
    size_t home = Home(slots_[j].tag);
    if (((j - home) & mask_) >= ((j - i) & mask_)) {
      slots_[i] = std::move(slots_[j]);
      i = j;
    }
  }
  slots_[i] = Slot();
  if (!count_) {
    keys_.clear();
    garbage_ = 0;
  } else if (garbage_ > 1024 && 2 * size_t{garbage_} > keys_.size()) {
    Compact();
  }
}

void ChildIndex::Remove(Key key, size_t pos) {
  if (key == kNone || !count_) return;
  for (size_t i = Home(key);; i = (i + 1) & mask_) {
    Slot& s = slots_[i];
    if (s.tag == kNone) return;
    if (s.tag == key && s.list.Erase(pos)) {
      if (s.list.Empty()) FreeSlot(i);
      return;
    }
  }
}

// Rewrites the key texts without the ones no slot refers to; without memory it keeps them.
void ChildIndex::Compact() noexcept {
  std::vector<zchar> fresh;
  try {
    fresh.reserve(keys_.size() - garbage_);
  } catch (const std::bad_alloc&) {
    return;
  }
  for (size_t i = 0; i <= mask_; ++i) {
    Slot& s = slots_[i];
    if (s.tag == kNone) continue;
    size_t len = kKeyHead + KeyLen(s.off);
    size_t at = fresh.size();
    fresh.insert(fresh.end(), keys_.begin() + s.off, keys_.begin() + s.off + len);
    s.off = static_cast<uint32_t>(at);
  }
  keys_.swap(fresh);
  garbage_ = 0;
}

void ChildIndex::Clear() {
  if (slots_)
    for (size_t i = 0; i <= mask_; ++i) slots_[i] = Slot();
  keys_.clear();
  count_ = 0;
  garbage_ = 0;
}

void ChildIndex::Swap(ChildIndex& o) noexcept {
  std::swap(slots_, o.slots_);
  keys_.swap(o.keys_);
  std::swap(mask_, o.mask_);
  std::swap(count_, o.count_);
  std::swap(garbage_, o.garbage_);
  std::swap(shift_, o.shift_);
}
