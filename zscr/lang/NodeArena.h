// NodeArena: the room of the syntax nodes of one token table, freed all at once with it.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define ZSCR_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZSCR_ARENA_ASAN 1
#endif
#endif

// Nodes are taken one after another from blocks that grow up to a bound, and none is given
// back on its own: a node that goes is only destroyed (its own heap parts are freed), and
// its room stays unused until the arena goes. Under the address sanitizer every node
// carries its size in front of it, so that a node gone, the room between nodes and the end
// of a block are poisoned; blocks go back to the heap, where the sanitizer catches a node
// read after its table is gone. Blocks are of one size and aligned to it (a larger object
// gets one of its own, as aligned), so that an object finds the head of its block, and the
// arena's owner there, from its own address. They are cut from runs of blocks taken from
// the heap at once, growing to eight blocks, so that aligning costs the heap little.
class NodeArena {
public:
  static constexpr size_t kAlign = 8;
  static constexpr size_t kBlock = 8 * 1024;

  explicit NodeArena(void* owner = nullptr) : owner_(owner) {}
  ~NodeArena();
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;

  // Room for an object of n bytes, aligned to kAlign; throws std::bad_alloc as new does.
  // Most nodes fit in the block being filled: that is taken without a call.
  void* Take(size_t n) {
#ifndef ZSCR_ARENA_ASAN
    const size_t need = (n + kAlign - 1) & ~(kAlign - 1);
    if (n && static_cast<size_t>(end_ - at_) >= need) {
      char* p = at_;
      at_ += need;
      return p;
    }
#endif
    return TakeMore(n);
  }
  // The object at p, taken from some arena, is destroyed: only the sanitizer marks its room.
#ifdef ZSCR_ARENA_ASAN
  static void Drop(void* p);
#else
  static void Drop(void*) {}
#endif
  // Every object taken is gone (destroyed): the blocks go back to the heap and the arena
  // starts again as new, keeping its tag.
  void Clear();
  // Bytes of the blocks held.
  size_t Held() const { return held_; }
  // The owner of the arena that gave out p (Take's room, not a point inside it).
  static void* OwnerOf(const void* p) { return BlockOf(p)->owner; }
  // The tag the arena had when it gave out p.
  static uint32_t TagOf(const void* p) { return BlockOf(p)->tag; }
  // What is taken from now on carries the next tag (in blocks of its own).
  void NextTag() {
    ++tag_;
    at_ = end_ = nullptr;
  }

private:
  struct Block {
    Block* next;
    size_t size;  // of the run the block starts (a large object's block is one), else 0
    void* owner;
    uint32_t tag;
  };
  static const Block* BlockOf(const void* p) {
    return reinterpret_cast<const Block*>(reinterpret_cast<uintptr_t>(p) & ~(kBlock - 1));
  }
  static constexpr size_t kMaxRun = 8;  // blocks
  // Take past the fast case: a new block, a large object, or the sanitizer's marks.
  void* TakeMore(size_t n);
  // A new block of size bytes (kBlock, from the run, or a large object's own), its room
  // poisoned: in front (the one to fill) or behind it.
  char* NewBlock(size_t size, bool front);
  // The heap room for a block: the next of the run, or a new run (or a large block).
  Block* TakeBlock(size_t size);
  // The object of need bytes (its size in front of it included) at at.
  static void* Place(char* at, size_t need);

  void* owner_;
  Block* blocks_ = nullptr;  // newest first
  char* at_ = nullptr;       // the free room of the newest block
  char* end_ = nullptr;
  char* runAt_ = nullptr;    // the blocks of the newest run not yet in use
  char* runEnd_ = nullptr;
  size_t run_ = 1;           // blocks in the next run
  size_t held_ = 0;
  uint32_t tag_ = 0;
};
