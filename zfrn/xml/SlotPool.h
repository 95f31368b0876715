// SlotPool: the block that holds the texts and slot arrays a parse gives its nodes.
#pragma once

#include <atomic>
#include <cstddef>

#include "ZDefs.h"

// One parse makes tens of thousands of small texts (names, values, white space, text runs)
// and slot arrays; they are cut from a few large pages instead of one heap block each. The
// pool is shared by reference: every node that keeps something of it holds one reference,
// so a node that outlives its document (moved into another tree) keeps its texts, and the
// last node to go frees the pages. Texts a node receives later are its own heap copies.
class SlotPool {
public:
  // A new pool with one reference, held by its creator; null when memory runs out.
  static SlotPool* New();
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;

  void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  // bytes of storage aligned to align (a power of two, at most 8); null when memory runs out.
  void* Alloc(size_t bytes, size_t align);
  // An uninitialised text of len characters and its NUL; null when memory runs out.
  zchar* NewText(size_t len);
  // Gives back the end of the block last handed out when it ends up shorter: bytes was
  // its size, used what it keeps. Anything else is left as it is.
  void Trim(void* block, size_t bytes, size_t used);

private:
  struct Page {
    Page* next;
    size_t size;  // usable bytes after the header
  };

  SlotPool() = default;
  ~SlotPool();
  void* AllocSlow(size_t bytes, size_t align);

  std::atomic<size_t> refs_{1};
  Page* pages_ = nullptr;          // newest first
  unsigned char* next_ = nullptr;  // free space of the newest page
  unsigned char* end_ = nullptr;
  size_t pageSize_ = 0;            // the size of the next ordinary page
};
