// NodeArena: the room of the syntax nodes of one token table, freed all at once with it.
#pragma once

#include <cstddef>

// Nodes are taken one after another from blocks that grow up to a bound, and none is given
// back on its own: a node that goes is only destroyed (its own heap parts are freed), and
// its room stays unused until the arena goes. Under the address sanitizer every node
// carries its size in front of it, so that a node gone, the room between nodes and the end
// of a block are poisoned; blocks go back to the heap, where the sanitizer catches a node
// read after its table is gone.
class NodeArena {
public:
  static constexpr size_t kAlign = 8;

  NodeArena() = default;
  ~NodeArena();
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;

  // Room for an object of n bytes, aligned to kAlign; throws std::bad_alloc as new does.
  void* Take(size_t n);
  // The object at p, taken from some arena, is destroyed.
  static void Drop(void* p);
  // Bytes of the blocks held.
  size_t Held() const { return held_; }

private:
  struct Block {
    Block* next;
    size_t size;
  };
  // A new block of size bytes, its room poisoned: in front (the one to fill) or behind it.
  char* NewBlock(size_t size, bool front);
  // The object of need bytes (its size in front of it included) at at.
  static void* Place(char* at, size_t need);

  static constexpr size_t kFirstBlock = 1024;
  static constexpr size_t kMaxBlock = 64 * 1024;  // below the allocator's own mapping bound

  Block* blocks_ = nullptr;  // newest first
  char* at_ = nullptr;       // the free room of the newest block
  char* end_ = nullptr;
  size_t next_ = kFirstBlock;
  size_t held_ = 0;
};
