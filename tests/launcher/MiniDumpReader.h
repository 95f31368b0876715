// A reader of minidump files for the tests, written from the file format's layout (offsets
// spelled out here, independent of the writer's records).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MiniDumpReader {
public:
  struct Stream {
    uint32_t type = 0, size = 0, rva = 0;
  };
  struct Thread {
    uint32_t id = 0;
    uint64_t stackStart = 0;
    uint32_t stackSize = 0, stackRva = 0;
    uint32_t contextFlags = 0;
    uint64_t rip = 0, rsp = 0, rbp = 0;
  };
  struct Module {
    uint64_t base = 0;
    uint32_t size = 0;
    std::string name;  // the path, from UTF-16
    uint32_t cvSignature = 0;
    std::string buildId;  // raw bytes after the signature
  };
  struct Range {
    uint64_t start = 0, size = 0, rva = 0;
  };

  // Maps the file (dumps are sparse: mostly holes); false with the reason when it is not a
  // well-formed dump.
  bool Load(const std::string& path, std::string* why);

  const Stream* Find(uint32_t type) const;
  // Bytes of the dumped process's memory, from the memory list; false when not all are there.
  bool ReadMemory(uint64_t addr, size_t n, std::string* out) const;
  const Thread* ThreadById(uint32_t id) const;
  const Module* ModuleNamed(const std::string& baseName) const;

  uint32_t version = 0;
  uint64_t flags = 0;
  std::vector<Stream> streams;
  std::vector<Thread> threads;
  std::vector<Module> modules;
  std::vector<Range> memory;
  uint32_t exceptionThread = 0, exceptionCode = 0;
  uint64_t exceptionAddress = 0;
  Thread exceptionContext;  // registers of the exception's context
  uint16_t arch = 0;
  uint32_t platform = 0, processId = 0;
  std::string maps;

private:
  // Calls each(offset) for the records of a list stream (a 32-bit count, then records of
  // size bytes) until one returns false.
  template <class Each>
  bool EachRecord(const Stream& st, uint32_t size, std::string* why, Each each) const;
  bool ReadContext(uint32_t size, uint32_t rva, Thread* t, std::string* why) const;
  bool Fits(uint64_t at, uint64_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
  uint16_t U16(uint64_t at) const;
  uint32_t U32(uint64_t at) const;
  uint64_t U64(uint64_t at) const;

  // A read-only mapping of the file, unmapped with its owner.
  struct Mapping {
    Mapping() = default;
    Mapping(Mapping&& o) noexcept : data(o.data), size(o.size) { o.data = nullptr; }
    Mapping& operator=(Mapping&&) = delete;
    ~Mapping();
    void* data = nullptr;
    size_t size = 0;
  };

  Mapping map_;
  std::string_view bytes_;  // the mapped file
};
