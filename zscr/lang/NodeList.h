// NodeList: the child list of a syntax node, one pointer in the node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "NodeArena.h"

// Pointers to the children, in order, not owned by the list (the node deletes them). A
// node that has none holds only the null pointer; the count and the room sit in front of
// the pointers, in the same block. Most lists hold one or two children, for which the
// first block is the allocator's smallest. The first block of a node's list comes from the
// arena of its tokens where it has one (which outlives the node), else from the heap; a
// list that grows beyond it grows on the heap, where the room it leaves goes back, until
// the parse of its node settles it into a block of the arena that fits it.
template <class T>
class NodeList {
public:
  NodeList() = default;
  ~NodeList() { Free(); }
  NodeList(const NodeList&) = delete;
  NodeList& operator=(const NodeList&) = delete;

  size_t size() const { return p_ ? Head()->n : 0; }
  bool empty() const { return !p_ || !Head()->n; }
  T* operator[](size_t i) const { return p_[i]; }
  T* back() const { return p_[size() - 1]; }
  T* const* begin() const { return p_; }
  T* const* end() const { return p_ + size(); }
  T* const* data() const { return p_; }

  // a: the arena of the node's tokens, or null.
  void push_back(T* v, NodeArena* a) {
    const size_t n = size();
    if (!p_) Grow(2, a);
    else if (n == Head()->room) Grow(2 * n, nullptr);
    p_[n] = v;
    Head()->n = static_cast<uint32_t>(n + 1);
  }
  void reserve(size_t room, NodeArena* a) {
    if (room && (!p_ || room > Head()->room)) Grow(room, a);
  }
  // A list that grew on the heap moves into a block of the arena a that fits it.
  void Settle(NodeArena* a) {
    if (a && p_ && !Head()->inArena && Head()->n) Grow(Head()->n, a);
  }

private:
  struct Hd {
    uint32_t n;
    uint32_t room : 31;
    uint32_t inArena : 1;  // the block is in an arena: it is only dropped
  };
  static_assert(sizeof(Hd) == sizeof(void*));
  Hd* Head() const { return reinterpret_cast<Hd*>(p_) - 1; }
  void Free() {
    if (!p_) return;
    if (Head()->inArena) NodeArena::Drop(Head());
    else ::operator delete(Head());
  }
  void Grow(size_t room, NodeArena* a) {
    const size_t bytes = sizeof(Hd) + room * sizeof(T*);
    Hd* h = static_cast<Hd*>(a ? a->Take(bytes) : ::operator new(bytes));
    T** to = reinterpret_cast<T**>(h + 1);
    const size_t n = size();
    for (size_t i = 0; i < n; ++i) to[i] = p_[i];
    Free();
    h->n = static_cast<uint32_t>(n);
    h->room = static_cast<uint32_t>(room);
    h->inArena = a != nullptr;
    p_ = to;
  }

  T** p_ = nullptr;
};
