// PodArr: an array of plain records in storage of the C heap, grown and cut in place.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>

// The token table's arrays are written once, grown as they fill and cut to what they hold
// at the end: realloc does both without copying where it can (a large block is remapped),
// where a vector copies every record each time.
template <class T>
class PodArr {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
  PodArr() = default;
  ~PodArr() { std::free(p_); }
  PodArr(const PodArr&) = delete;
  PodArr& operator=(const PodArr&) = delete;
  PodArr(PodArr&& o) noexcept : p_(o.p_), n_(o.n_), room_(o.room_) { o.p_ = nullptr, o.n_ = o.room_ = 0; }
  PodArr& operator=(PodArr&& o) noexcept {
    if (this != &o) {
      std::free(p_);
      p_ = o.p_, n_ = o.n_, room_ = o.room_;
      o.p_ = nullptr, o.n_ = o.room_ = 0;
    }
    return *this;
  }

  T* data() { return p_; }
  const T* data() const { return p_; }
  size_t size() const { return n_; }
  size_t capacity() const { return room_; }
  bool empty() const { return n_ == 0; }
  T& operator[](size_t i) { return p_[i]; }
  const T& operator[](size_t i) const { return p_[i]; }
  const T* begin() const { return p_; }
  const T* end() const { return p_ + n_; }

  // Room for n records (no fewer than it holds), the records held kept; throws
  // std::bad_alloc.
  void Reserve(size_t n) {
    if (n == 0) {
      std::free(p_);
      p_ = nullptr;
      room_ = 0;
      return;
    }
    void* q = std::realloc(p_, n * sizeof(T));
    if (!q) throw std::bad_alloc();
    p_ = static_cast<T*>(q);
    room_ = n;
  }
  // The first n records (within the room) are what it holds.
  void SetSize(size_t n) { n_ = n; }
  // The room down to the size; a cut that cannot be made leaves the room as it is.
  void shrink_to_fit() {
    if (room_ == n_) return;
    if (n_ == 0) {
      Reserve(0);
      return;
    }
    if (void* q = std::realloc(p_, n_ * sizeof(T))) {
      p_ = static_cast<T*>(q);
      room_ = n_;
    }
  }

private:
  T* p_ = nullptr;
  size_t n_ = 0;
  size_t room_ = 0;  // records the storage holds
};
