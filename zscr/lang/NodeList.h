// NodeList: the child list of a syntax node, one pointer in the node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// Pointers to the children, in order, not owned by the list (the node deletes them). A
// node that has none holds only the null pointer; the count and the room sit in front of
// the pointers, in the same block. Most lists hold one or two children, for which the
// first block is the allocator's smallest.
template <class T>
class NodeList {
public:
  NodeList() = default;
  ~NodeList() {
    if (p_) ::operator delete(Head());
  }
  NodeList(const NodeList&) = delete;
  NodeList& operator=(const NodeList&) = delete;

  size_t size() const { return p_ ? Head()->n : 0; }
  bool empty() const { return !p_ || !Head()->n; }
  T* operator[](size_t i) const { return p_[i]; }
  T* back() const { return p_[size() - 1]; }
  T* const* begin() const { return p_; }
  T* const* end() const { return p_ + size(); }
  T* const* data() const { return p_; }

  void push_back(T* v) {
    const size_t n = size();
    if (!p_ || n == Head()->room) Grow(n < 2 ? 2 : 2 * n);
    p_[n] = v;
    Head()->n = static_cast<uint32_t>(n + 1);
  }
  void reserve(size_t room) {
    if (!p_ || room > Head()->room) Grow(room);
  }

private:
  struct Hd {
    uint32_t n;
    uint32_t room;
  };
  static_assert(sizeof(Hd) == sizeof(void*));
  Hd* Head() const { return reinterpret_cast<Hd*>(p_) - 1; }
  void Grow(size_t room) {
    void* b = ::operator new(sizeof(Hd) + room * sizeof(T*));
    Hd* h = static_cast<Hd*>(b);
    T** to = reinterpret_cast<T**>(h + 1);
    const size_t n = size();
    for (size_t i = 0; i < n; ++i) to[i] = p_[i];
    if (p_) ::operator delete(Head());
    h->n = static_cast<uint32_t>(n);
    h->room = static_cast<uint32_t>(room);
    p_ = to;
  }

  T** p_ = nullptr;
};
