// CellText: growing and filling the heap room.
#include "CellText.h"

#include <new>

void CellText::Grow(size_t want) {
  if (want > kMaxRoom) throw std::bad_alloc();
  const size_t n = size();
  // Doubling keeps repeated push_back cheap: a full inline text of 7 that wants 8 gets 14, while a
  // want of 40 gets exactly 40.
  size_t room = capacity() * 2;
  if (room < want) room = want;
  if (room > kMaxRoom) room = kMaxRoom;
  zchar* p = static_cast<zchar*>(::operator new((room + 1) * sizeof(zchar)));
  // The copy comes before rep_.h is written, since an inline text lies in those same bytes.
  std::memcpy(p, data(), n * sizeof(zchar));
  p[n] = 0;
  if (OnHeap()) Free();
  rep_.h.p = p;
  rep_.h.n = static_cast<uint32_t>(n);
  rep_.h.room = static_cast<uint32_t>(room) | kHeapBit;
}

void CellText::Free() { ::operator delete(rep_.h.p); }

void CellText::append(const zchar* s, size_t n) {
  if (!n) return;
  const size_t len = size();
  // Written as a subtraction so that a huge n cannot wrap the sum.
  if (n > kMaxRoom - len) throw std::bad_alloc();
  if (len + n > capacity()) {
    // A piece of this text moves with it.
    const zchar* old = data();
    const bool own = s >= old && s <= old + len;
    // Grow may free the old buffer, so the offset is kept and s is set again from it.
    const size_t at = own ? static_cast<size_t>(s - old) : 0;
    Grow(len + n);
    if (own) s = data() + at;
  }
  std::memmove(Data() + len, s, n * sizeof(zchar));
  SetSize(len + n);
}

void CellText::assign(const zchar* s, size_t n) {
  if (!n) {
    SetSize(0);
    return;
  }
  if (s >= data() && s <= data() + size()) {  // a piece of this text: moved to the front
    std::memmove(Data(), s, n * sizeof(zchar));
    SetSize(n);
    return;
  }
  if (n > capacity()) {
    // Emptied first so that Grow does not copy characters about to be replaced; if Grow throws,
    // the text stays empty.
    SetSize(0);
    Grow(n);
  }
  std::memcpy(Data(), s, n * sizeof(zchar));
  SetSize(n);
}
