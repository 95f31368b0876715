// CellText: the text of a value cell in 16 bytes, half of what a standard string takes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ZDefs.h"

// Up to seven characters sit in the object itself, as in a standard string; a longer text
// goes to the heap. The operations are the few of std::u16string the cell uses, with its
// meaning: the room is kept by clear and by assignment, so a reused cell does not allocate
// again. A text always ends with a zero.
//
// Inline, the last character slot holds the room left (7 less the length), so that a full
// text's zero is that slot; on the heap, the same two bytes are the top of the room word,
// whose top bit marks the heap.
class CellText {
public:
  static constexpr size_t kInline = 7;
  static constexpr size_t kMaxRoom = 0x7FFFFFFE;  // beyond it a grow fails as memory does

  CellText() { SetInline(0); }
  ~CellText() {
    if (OnHeap()) Free();
  }
  CellText(const CellText&) = delete;
  CellText& operator=(const CellText& o) {
    if (this != &o) assign(o.data(), o.size());
    return *this;
  }
  CellText& operator=(const zchar* s) {
    assign(s, Len(s));
    return *this;
  }

  size_t size() const { return OnHeap() ? rep_.h.n : kInline - rep_.in[kInline]; }
  bool empty() const { return size() == 0; }
  size_t capacity() const { return OnHeap() ? (rep_.h.room & ~kHeapBit) : kInline; }
  const zchar* data() const { return OnHeap() ? rep_.h.p : rep_.in; }
  const zchar* c_str() const { return data(); }

  void clear() { SetSize(0); }
  // Shorter: the first n characters stay.
  void Truncate(size_t n) {
    if (n < size()) SetSize(n);
  }
  void reserve(size_t n) {
    if (n > capacity()) Grow(n);
  }
  // s may lie in this text.
  void append(const zchar* s, size_t n);
  void push_back(zchar c) {
    const size_t n = size();
    if (n == capacity()) Grow(n + 1);
    Data()[n] = c;
    SetSize(n + 1);
  }
  void assign(const zchar* s, size_t n);
  void swap(CellText& o) noexcept {
    Rep t = rep_;
    rep_ = o.rep_;
    o.rep_ = t;
  }
  // Empty, and the heap room given back.
  void Release() {
    if (OnHeap()) Free();
    SetInline(0);
  }

private:
  static_assert(std::endian::native == std::endian::little, "the heap mark shares the inline tail");
  static constexpr uint32_t kHeapBit = 0x80000000u;
  struct Heap {
    zchar* p;
    uint32_t n;
    uint32_t room;  // characters of room beside the zero, with kHeapBit
  };
  union Rep {
    Heap h;
    zchar in[kInline + 1];
  };
  static_assert(sizeof(Rep) == 16);

  static size_t Len(const zchar* s) {
    size_t n = 0;
    if (s)
      while (s[n]) ++n;
    return n;
  }
  bool OnHeap() const {
    uint16_t tail;
    std::memcpy(&tail, reinterpret_cast<const char*>(&rep_) + sizeof(Rep) - sizeof(tail), sizeof(tail));
    return tail & 0x8000u;
  }
  zchar* Data() { return OnHeap() ? rep_.h.p : rep_.in; }
  void SetInline(size_t n) {
    rep_.in[n] = 0;
    rep_.in[kInline] = static_cast<zchar>(kInline - n);
  }
  void SetSize(size_t n) {
    if (OnHeap()) {
      rep_.h.n = static_cast<uint32_t>(n);
      rep_.h.p[n] = 0;
    } else {
      SetInline(n);
    }
  }
  // Room for at least want characters, the text kept.
  void Grow(size_t want);
  void Free();

  Rep rep_;  // in while inline, h on the heap (OnHeap)
};
