// The pages of parse-time texts and slot arrays.
#include "zfrn/xml/SlotPool.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t kFirstPage = 16 * 1024;
constexpr size_t kLargestPage = 1024 * 1024;
constexpr size_t kHeader = 16;  // a page's header, rounded up so its data stays 8-aligned

unsigned char* AlignUp(unsigned char* p, size_t align) {
  auto v = reinterpret_cast<uintptr_t>(p);
  return reinterpret_cast<unsigned char*>((v + align - 1) & ~(static_cast<uintptr_t>(align) - 1));
}

}  // namespace

SlotPool* SlotPool::New() { return new (std::nothrow) SlotPool; }

// Blocks with a page of their own are in the same list, so one walk frees everything; next is read
// before its page goes.
SlotPool::~SlotPool() {
  for (Page* p = pages_; p;) {
    Page* next = p->next;
    std::free(p);
    p = next;
  }
}

// Cuts from the newest page when the aligned block fits. next_ stays null until the first ordinary
// page exists, which sends the call to AllocSlow.
void* SlotPool::Alloc(size_t bytes, size_t align) {
  unsigned char* at = AlignUp(next_, align);
  if (next_ && at <= end_ && static_cast<size_t>(end_ - at) >= bytes) {
    next_ = at + bytes;
    return at;
  }
  return AllocSlow(bytes, align);
}

void* SlotPool::AllocSlow(size_t bytes, size_t align) {
  static_assert(sizeof(Page) <= kHeader);
  if (!pageSize_) pageSize_ = kFirstPage;
  // With a 16 KB page size, requests above 4096 bytes get their own block; smaller ones surely fit
  // the fresh page below.
  if (bytes > pageSize_ / 4) {
    // A block of its own, kept behind the newest page so that the newest page's free
    // space stays in use.
    auto* page = static_cast<Page*>(std::malloc(kHeader + bytes));
    if (!page) return nullptr;
    page->size = bytes;
    if (pages_) {
      page->next = pages_->next;
      pages_->next = page;
    } else {
      page->next = nullptr;
      pages_ = page;
    }
    return reinterpret_cast<unsigned char*>(page) + kHeader;
  }
  auto* page = static_cast<Page*>(std::malloc(kHeader + pageSize_));
  if (!page) return nullptr;
  page->size = pageSize_;
  page->next = pages_;
  pages_ = page;
  next_ = reinterpret_cast<unsigned char*>(page) + kHeader;
  end_ = next_ + pageSize_;
  // Page sizes run 16 KB, 32 KB and so on up to 1 MB, then stay there.
  if (pageSize_ < kLargestPage) pageSize_ *= 2;
  unsigned char* at = AlignUp(next_, align);
  next_ = at + bytes;
  return at;
}

zchar* SlotPool::NewText(size_t len) {
  // Keeps (len + 1) * sizeof(zchar) from overflowing.
  if (len >= (SIZE_MAX / sizeof(zchar)) - 1) return nullptr;
  return static_cast<zchar*>(Alloc((len + 1) * sizeof(zchar), alignof(zchar)));
}

// If 100 bytes were handed out and 40 are used, next_ moves back by 60. After a later cut from the
// page the ends differ and nothing changes.
void SlotPool::Trim(void* block, size_t bytes, size_t used) {
  auto* b = static_cast<unsigned char*>(block);
  if (used <= bytes && b + bytes == next_) next_ = b + used;
}
