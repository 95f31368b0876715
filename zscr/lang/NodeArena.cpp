/*
 * Hands out node room by advancing a pointer through aligned 8 KB blocks, and frees it all
 * together. When the current block is too full, TakeMore gets another through NewBlock, which
 * fills in the head and links it into the list that Clear walks. Heap memory comes in runs of
 * blocks, so only a block with a nonzero size starts an allocation that may be deleted.
 */
#include "NodeArena.h"

#include <new>

#ifdef ZSCR_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {
#ifdef ZSCR_ARENA_ASAN
constexpr size_t kHead = NodeArena::kAlign;  // the node's size, poisoned while it lives
#else
constexpr size_t kHead = 0;
#endif

// Works only because kAlign is a power of two: 13 becomes 16, and 16 stays 16.
constexpr size_t Up(size_t n) { return (n + NodeArena::kAlign - 1) & ~(NodeArena::kAlign - 1); }

// Poisons or unpoisons n bytes at p for the address sanitizer (nothing without it).
void Mark(void* p, size_t n, bool poison) {
#ifdef ZSCR_ARENA_ASAN
  if (poison) ASAN_POISON_MEMORY_REGION(p, n);
  else ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
  (void)p, (void)n, (void)poison;
#endif
}
void Poison(void* p, size_t n) { Mark(p, n, true); }
void Unpoison(void* p, size_t n) { Mark(p, n, false); }
}  // namespace

// A run goes with its first block, every block of it being in the list.
NodeArena::~NodeArena() { Clear(); }

// The blocks of a run after its first stand nearer the list's front, so they are read before the
// first one's delete frees them all.
void NodeArena::Clear() {
  for (Block* b = blocks_; b;) {
    Block* next = b->next;
    if (b->size) {
      Unpoison(b, b->size);
      ::operator delete(b, std::align_val_t{kBlock});
    }
    b = next;
  }
  blocks_ = nullptr;
  at_ = end_ = runAt_ = runEnd_ = nullptr;
  run_ = 1;
  held_ = 0;
}

void* NodeArena::TakeMore(size_t n) {
  // A request for 0 bytes still takes 8, so each object has its own address.
  const size_t need = kHead + Up(n ? n : 1);
  if (static_cast<size_t>(end_ - at_) < need) {
    // A large object gets a block of its own; the block being filled stays in use.
    if (Up(sizeof(Block)) + need > kBlock) return Place(NewBlock(Up(sizeof(Block)) + need, false), need);
    at_ = NewBlock(kBlock, true);
    end_ = at_ + kBlock - Up(sizeof(Block));
  }
  char* p = at_;
  at_ += need;
  return Place(p, need);
}

NodeArena::Block* NodeArena::TakeBlock(size_t size) {
  if (size != kBlock) {
    auto* b = static_cast<Block*>(::operator new(size, std::align_val_t{kBlock}));
    b->size = size;
    held_ += size;
    return b;
  }
  // Runs hold 1, 2, 4, then 8 blocks. If the allocation throws, the fields are still unchanged.
  if (runAt_ == runEnd_) {
    const size_t bytes = run_ * kBlock;
    runAt_ = static_cast<char*>(::operator new(bytes, std::align_val_t{kBlock}));
    runEnd_ = runAt_ + bytes;
    Poison(runAt_, bytes);
    held_ += bytes;
    auto* first = reinterpret_cast<Block*>(runAt_);
    Unpoison(first, sizeof(Block));
    first->size = bytes;
    if (run_ < kMaxRun) run_ *= 2;
    runAt_ += kBlock;
    return first;
  }
  auto* b = reinterpret_cast<Block*>(runAt_);
  Unpoison(b, sizeof(Block));
  b->size = 0;
  runAt_ += kBlock;
  return b;
}

char* NodeArena::NewBlock(size_t size, bool front) {
  Block* b = TakeBlock(size);
  b->owner = owner_;
  b->tag = tag_;
  // A large block goes second, keeping the block being filled at the front.
  if (front || !blocks_) {
    b->next = blocks_;
    blocks_ = b;
  } else {
    b->next = blocks_->next;
    blocks_->next = b;
  }
  char* room = reinterpret_cast<char*>(b) + Up(sizeof(Block));
  Poison(room, size - Up(sizeof(Block)));
  return room;
}

void* NodeArena::Place(char* at, size_t need) {
#ifdef ZSCR_ARENA_ASAN
  Unpoison(at, kHead);
  *reinterpret_cast<size_t*>(at) = need - kHead;
  Poison(at, kHead);
#endif
  Unpoison(at + kHead, need - kHead);
  return at + kHead;
}

#ifdef ZSCR_ARENA_ASAN
void NodeArena::Drop(void* p) {
  char* c = static_cast<char*>(p);
  // The size must be readable before it tells how much to poison.
  Unpoison(c - kHead, kHead);
  const size_t n = *reinterpret_cast<size_t*>(c - kHead);
  Poison(c - kHead, kHead + n);
}
#endif
