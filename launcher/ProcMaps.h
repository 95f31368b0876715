// The process's own mappings, read from /proc/self/maps into static storage, and safe reads
// of its own memory: both usable inside the crash handler (system calls only, no allocation).
#pragma once

#include <cstddef>
#include <cstdint>

namespace launcher {

enum MapProt : uint32_t { kProtRead = 1, kProtWrite = 2, kProtExec = 4, kProtShared = 8 };

struct MapEntry {
  uintptr_t start = 0, end = 0;  // [start, end)
  uint64_t offset = 0;           // file offset of start
  uint32_t prot = 0;             // MapProt bits
  const char* path = nullptr;    // into the maps text, not terminated; empty when anonymous
  uint32_t pathLen = 0;
  bool IsFile() const { return pathLen && path[0] == '/'; }
};

// A loaded ELF image: the file mapped at base (its header) and its other mappings to end.
struct Module {
  uintptr_t base = 0, end = 0;
  const char* path = nullptr;  // not terminated
  uint32_t pathLen = 0;
};

// Every instance views the one static copy of the list: Load replaces it for all.
class ProcMaps {
public:
  static constexpr int kMaxEntries = 16384;

  // Reads the mappings as they are now; 0 when /proc/self/maps cannot be read.
  int Load();

  int Count() const { return count_; }
  const MapEntry& At(int i) const { return entries_[i]; }
  const MapEntry* Find(uintptr_t addr) const;  // the mapping holding addr, or null
  // The ELF image holding addr: a file mapping whose file is also mapped from offset 0 with
  // an ELF header there. Anonymous memory and pseudo-files ("[vdso]") have none.
  bool ModuleOf(uintptr_t addr, Module* out) const;
  // Every ELF image with code, in address order; at most max.
  int Modules(Module* out, int max) const;

  const char* Text() const { return text_; }
  size_t TextLen() const { return textLen_; }

private:
  bool ModuleAt(int i, Module* out) const;  // entry i maps an ELF header

  char* text_ = nullptr;  // static storage of the last Load
  size_t textLen_ = 0;
  MapEntry* entries_ = nullptr;
  int count_ = 0;
};

// Copies n bytes of this process's memory at addr into buf without faulting; the count that
// could be read (a range not mapped or not readable stops the copy).
size_t ReadSelf(uintptr_t addr, void* buf, size_t n);

// The GNU build id of the ELF image at base, read from its notes in memory; its length
// (0 when it has none), at most max bytes copied.
size_t BuildId(uintptr_t base, uint8_t* out, size_t max);

// The part of a path after its last "/".
const char* BaseName(const char* path, size_t len, size_t* outLen);

}  // namespace launcher
