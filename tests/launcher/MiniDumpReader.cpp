// The tests' minidump reader.
#include "MiniDumpReader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "shared/ztext.h"

namespace {

// The stream types that Load decodes. Streams of other types are still entered in streams, but not
// looked into.
constexpr uint32_t kThreadList = 3, kModuleList = 4, kException = 6, kSystemInfo = 7,
                   kMemory64List = 9, kMiscInfo = 15, kLinuxMaps = 0x47670009;

// Returns false so that a refusal can be written as one return statement. why must point to a
// string.
bool Fail(std::string* why, const std::string& text) {
  *why = text;
  return false;
}

}  // namespace

// data is null when nothing was mapped or the mapping was moved away, so each mapping is released
// once.
MiniDumpReader::Mapping::~Mapping() {
  if (data) munmap(data, size);
}

// An offset outside the file reads as 0 and is not reported, as in U32 and U64; callers that must
// tell the two apart check Fits themselves. memcpy allows for unaligned offsets.
uint16_t MiniDumpReader::U16(uint64_t at) const {
  uint16_t v = 0;
  if (Fits(at, 2)) std::memcpy(&v, bytes_.data() + at, 2);
  return v;
}
uint32_t MiniDumpReader::U32(uint64_t at) const {
  uint32_t v = 0;
  if (Fits(at, 4)) std::memcpy(&v, bytes_.data() + at, 4);
  return v;
}
uint64_t MiniDumpReader::U64(uint64_t at) const {
  uint64_t v = 0;
  if (Fits(at, 8)) std::memcpy(&v, bytes_.data() + at, 8);
  return v;
}

// Accepts a context by its exact size and takes from it only the flags and three registers.
bool MiniDumpReader::ReadContext(uint32_t size, uint32_t rva, Thread* t, std::string* why) const {
  if (size != 1232 || !Fits(rva, size)) return Fail(why, "context is not an AMD64 context");
  t->contextFlags = U32(rva + 0x30);
  t->rsp = U64(rva + 0x98);
  t->rbp = U64(rva + 0xa0);
  t->rip = U64(rva + 0xf8);
  return true;
}

// The size must match exactly: three records of 48 bytes need a stream of 4 + 144 = 148. When each
// returns false it has to have set why itself, as nothing is added here.
template <class Each>
bool MiniDumpReader::EachRecord(const Stream& st, uint32_t size, std::string* why, Each each) const {
  uint32_t n = U32(st.rva);
  if (st.size != 4 + uint64_t{n} * size) return Fail(why, "list size of stream " + std::to_string(st.type));
  for (uint32_t i = 0; i < n; ++i)
    if (!each(st.rva + 4 + uint64_t{i} * size)) return false;
  return true;
}

// Checks the header and the directory first, then decodes the known streams. A stream that is
// absent leaves its fields at their defaults and is no error. The lists are appended to and a
// failure keeps what was read so far, so use a new reader for each file.
bool MiniDumpReader::Load(const std::string& path, std::string* why) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // An empty file is refused here because mmap cannot map a length of zero.
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) {
    if (fd >= 0) close(fd);
    return Fail(why, "cannot open " + path);
  }
  void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping stays valid after the descriptor is closed.
  close(fd);
  if (p == MAP_FAILED) return Fail(why, "cannot map " + path);
  map_.data = p;
  map_.size = static_cast<size_t>(st.st_size);
  bytes_ = std::string_view(static_cast<const char*>(p), map_.size);
  if (!Fits(0, 32) || U32(0) != 0x504d444d) return Fail(why, "no MDMP signature");
  version = U32(4);
  uint32_t count = U32(8), dir = U32(12);
  flags = U64(24);
  // A directory entry is 12 bytes: type, size and offset. The product is taken in 64 bits so that
  // a large count cannot wrap.
  if (!Fits(dir, uint64_t{count} * 12)) return Fail(why, "directory outside the file");
  for (uint32_t i = 0; i < count; ++i) {
    Stream st{U32(dir + i * 12), U32(dir + i * 12 + 4), U32(dir + i * 12 + 8)};
    if (!Fits(st.rva, st.size)) return Fail(why, "stream outside the file");
    streams.push_back(st);
  }

  if (const Stream* st = Find(kSystemInfo)) {
    arch = U16(st->rva);
    platform = U32(st->rva + 20);
  }
  if (const Stream* st = Find(kMiscInfo)) processId = U32(st->rva + 8);
  if (const Stream* st = Find(kLinuxMaps)) maps = std::string(bytes_.substr(st->rva, st->size));

  if (const Stream* st = Find(kThreadList)) {
    bool ok = EachRecord(*st, 48, why, [&](uint64_t at) {
      Thread t;
      t.id = U32(at);
      t.stackStart = U64(at + 24);
      t.stackSize = U32(at + 32);
      t.stackRva = U32(at + 36);
      if (!ReadContext(U32(at + 40), U32(at + 44), &t, why)) return false;
      threads.push_back(t);
      return true;
    });
    if (!ok) return false;
  }

  if (const Stream* st = Find(kModuleList)) {
    bool ok = EachRecord(*st, 108, why, [&](uint64_t at) {
      Module m;
      m.base = U64(at);
      m.size = U32(at + 8);
      uint32_t name = U32(at + 20);
      // The length is in bytes and leaves out the terminator. For "Zapi.so" it is 14, so the text
      // starts at name + 4 and the two zero bytes are at name + 18.
      uint32_t len = U32(name);
      if (!Fits(name + 4, len + 2) || U16(name + 4 + len) != 0) return Fail(why, "module name");
      m.name = ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(bytes_.data() + name + 4), len / 2));
      uint32_t cvSize = U32(at + 76), cvRva = U32(at + 80);
      // A size of 0 means the module has no record. Otherwise four bytes are the signature and the
      // rest is the id: a record of 24 bytes holds an id of 20.
      if (cvSize) {
        if (!Fits(cvRva, cvSize) || cvSize < 4) return Fail(why, "CodeView record");
        m.cvSignature = U32(cvRva);
        m.buildId = std::string(bytes_.substr(cvRva + 4, cvSize - 4));
      }
      modules.push_back(m);
      return true;
    });
    if (!ok) return false;
  }

  if (const Stream* st = Find(kException)) {
    exceptionThread = U32(st->rva);
    exceptionCode = U32(st->rva + 8);
    exceptionAddress = U64(st->rva + 24);
    if (!ReadContext(U32(st->rva + 160), U32(st->rva + 164), &exceptionContext, why)) return false;
  }

  if (const Stream* st = Find(kMemory64List)) {
    // The list stores one file offset for all ranges, whose bytes follow each other. With base
    // 0x1000 and sizes 0x200 and 0x300, the ranges lie at 0x1000 and 0x1200.
    uint64_t n = U64(st->rva), base = U64(st->rva + 8);
    if (st->size != 16 + n * 16) return Fail(why, "memory list size");
    for (uint64_t i = 0; i < n; ++i) {
      Range r{U64(st->rva + 16 + i * 16), U64(st->rva + 24 + i * 16), base};
      if (!Fits(base, r.size)) return Fail(why, "memory outside the file");
      base += r.size;
      memory.push_back(r);
    }
  }
  return true;
}

// Gives the first stream of the type, as a pointer into streams that holds while that list is
// unchanged.
const MiniDumpReader::Stream* MiniDumpReader::Find(uint32_t type) const {
  for (const Stream& s : streams)
    if (s.type == type) return &s;
  return nullptr;
}

// The bytes must lie within a single range: a request that crosses from one range into the next
// fails even if both are present. On failure out is left as it was.
bool MiniDumpReader::ReadMemory(uint64_t addr, size_t n, std::string* out) const {
  for (const Range& r : memory)
    if (addr >= r.start && addr + n <= r.start + r.size) {
      *out = std::string(bytes_.substr(r.rva + (addr - r.start), n));
      return true;
    }
  return false;
}

const MiniDumpReader::Thread* MiniDumpReader::ThreadById(uint32_t id) const {
  for (const Thread& t : threads)
    if (t.id == id) return &t;
  return nullptr;
}

// Compares what follows the last slash, or the whole name if there is none, and gives the first
// match or null.
const MiniDumpReader::Module* MiniDumpReader::ModuleNamed(const std::string& baseName) const {
  for (const Module& m : modules) {
    size_t slash = m.name.rfind('/');
    if (m.name.substr(slash == std::string::npos ? 0 : slash + 1) == baseName) return &m;
  }
  return nullptr;
}
