// NodeList: the child list of a syntax node, one pointer in the node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "NodeArena.h"

// Pointers to the children, in order, not owned by the list (the node deletes them). A
// node that has none holds only the null pointer, a node that has one holds its pointer
// (children are aligned, so the low bit is clear); from two on the word points at the
// pointers, marked in its low bit, with the count and the room in front of them, in the
// same block. The first block of a node's list comes from the arena of its tokens where it
// has one (which outlives the node), else from the heap; a list that grows beyond it grows
// on the heap, where the room it leaves goes back, until the parse of its node settles it
// into a block of the arena that fits it.
template <class T>
class NodeList {
public:
  NodeList() = default;
  ~NodeList() { Free(); }
  NodeList(const NodeList&) = delete;
  NodeList& operator=(const NodeList&) = delete;

  size_t size() const { return IsBlock() ? Head()->n : one_ ? 1 : 0; }
  bool empty() const { return !one_; }
  T* operator[](size_t i) const { return IsBlock() ? Ptrs()[i] : one_; }
  T* back() const { return IsBlock() ? Ptrs()[Head()->n - 1] : one_; }
  T* const* begin() const { return IsBlock() ? Ptrs() : &one_; }
  T* const* end() const { return IsBlock() ? Ptrs() + Head()->n : &one_ + (one_ ? 1 : 0); }
  T* const* data() const { return begin(); }
  // The children as a pointer and a count, for code that reads them many times.
  struct View {
    T* const* p;
    size_t n;
    T* operator[](size_t i) const { return p[i]; }
    size_t size() const { return n; }
    T* const* begin() const { return p; }
    T* const* end() const { return p + n; }
    T* const* data() const { return p; }
  };
  View view() const {
    if (IsBlock()) return {Ptrs(), Head()->n};
    return {&one_, one_ ? size_t{1} : size_t{0}};
  }

  // a: the arena of the node's tokens, or null. True when the list moved from the arena
  // onto the heap with it.
  bool push_back(T* v, NodeArena* a) {
    if (!one_) {
      one_ = v;
      return false;
    }
    bool moved = false;
    if (!IsBlock()) {
      Grow(2, a);
    } else if (Head()->n == Head()->room) {
      moved = Head()->inArena;
      Grow(2 * Head()->n, nullptr);
    }
    Ptrs()[Head()->n] = v;
    ++Head()->n;
    return moved;
  }
  void reserve(size_t room, NodeArena* a) {
    if (room > 1 && (!IsBlock() || room > Head()->room)) Grow(room, a);
  }
  // A list that grew on the heap moves into a block of the arena a that fits it: true
  // when it moved.
  bool Settle(NodeArena* a) {
    if (!a || !IsBlock() || Head()->inArena) return false;
    Grow(Head()->n, a);
    return true;
  }

private:
  struct Hd {
    uint32_t n;
    uint32_t room : 31;
    uint32_t inArena : 1;  // the block is in an arena: it is only dropped
  };
  static_assert(sizeof(Hd) == sizeof(void*));
  bool IsBlock() const { return bits_ & 1; }
  T** Ptrs() const { return reinterpret_cast<T**>(bits_ & ~uintptr_t{1}); }
  Hd* Head() const { return reinterpret_cast<Hd*>(Ptrs()) - 1; }
  void Free() {
    if (!IsBlock()) return;
    if (Head()->inArena) NodeArena::Drop(Head());
    else ::operator delete(Head());
  }
  // A block of room pointers (at least the count) holding the list.
  void Grow(size_t room, NodeArena* a) {
    const size_t bytes = sizeof(Hd) + room * sizeof(T*);
    Hd* h = static_cast<Hd*>(a ? a->Take(bytes) : ::operator new(bytes));
    T** to = reinterpret_cast<T**>(h + 1);
    const size_t n = size();
    T* const* from = begin();
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
    Free();
    h->n = static_cast<uint32_t>(n);
    h->room = static_cast<uint32_t>(room);
    h->inArena = a != nullptr;
    bits_ = reinterpret_cast<uintptr_t>(to) | 1;
  }

  union {
    T* one_ = nullptr;  // the only child, or with the low bit the block's pointers
    uintptr_t bits_;
  };
};
