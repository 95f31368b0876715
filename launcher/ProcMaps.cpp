// /proc/self/maps read into static storage, module lookup and memory reads of the process.
#include "launcher/ProcMaps.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstring>

namespace launcher {

namespace {

// Big enough for a GTK process under the sanitizers; a longer list is cut at a line end.
constexpr size_t kTextCap = 4u << 20;
// Paths in MapEntry and Module point into this buffer, so the next Load, from whichever instance,
// invalidates them.
char gText[kTextCap];
MapEntry gEntries[ProcMaps::kMaxEntries];

const char* SkipSpaces(const char* p, const char* end) {
  while (p < end && *p == ' ') ++p;
  return p;
}

// Stops at the first character that is not a lower-case hex digit and returns its position, so the
// caller can check the delimiter. No digits gives 0.
const char* ReadHex(const char* p, const char* end, uint64_t* v) {
  uint64_t r = 0;
  for (; p < end; ++p) {
    char c = *p;
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) break;
    // "1f" gives 1, then 1 << 4 | 15 = 31.
    r = r << 4 | static_cast<uint64_t>(d);
  }
  *v = r;
  return p;
}

const char* SkipField(const char* p, const char* end) {
  while (p < end && *p != ' ') ++p;
  return SkipSpaces(p, end);
}

// "start-end perms offset dev inode   path"
bool ParseLine(const char* p, const char* end, MapEntry* e) {
  uint64_t start, stop, off;
  p = ReadHex(p, end, &start);
  if (p >= end || *p != '-') return false;
  p = ReadHex(p + 1, end, &stop);
  p = SkipSpaces(p, end);
  // The four permission characters are indexed directly below, so they must all lie before end.
  if (end - p < 4) return false;
  // "r-xp" gives 1 | 4 = 5, "rw-s" gives 1 | 2 | 8 = 11.
  e->prot = (p[0] == 'r' ? +kProtRead : 0) | (p[1] == 'w' ? +kProtWrite : 0) |
            (p[2] == 'x' ? +kProtExec : 0) | (p[3] == 's' ? +kProtShared : 0);
  p = SkipField(p, end);
  p = ReadHex(p, end, &off);
  p = SkipSpaces(p, end);
  p = SkipField(p, end);  // device
  p = SkipField(p, end);  // inode
  e->start = start;
  e->end = stop;
  e->offset = off;
  // The rest of the line is the path, inner spaces included; for an anonymous mapping p has
  // reached end and the length is 0.
  e->path = p;
  e->pathLen = static_cast<uint32_t>(end - p);
  return stop > start;
}

// Paths are not terminated, so equal lengths are required before the bytes are compared.
bool SamePath(const MapEntry& a, const MapEntry& b) {
  return a.pathLen == b.pathLen && std::memcmp(a.path, b.path, a.pathLen) == 0;
}

}  // namespace

int ProcMaps::Load() {
  text_ = gText;
  entries_ = gEntries;
  // Cleared before the open, so a failed Load leaves an empty list rather than the previous one.
  textLen_ = 0;
  count_ = 0;
  int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  for (;;) {
    // One read may return only part of the list, so reading goes on until end of file, an error or
    // a full buffer.
    ssize_t n = read(fd, gText + textLen_, kTextCap - textLen_);
    if (n <= 0) break;
    textLen_ += static_cast<size_t>(n);
    if (textLen_ == kTextCap) break;
  }
  close(fd);
  if (textLen_ == kTextCap)  // keep whole lines only
    while (textLen_ && gText[textLen_ - 1] != '\n') --textLen_;

  const char* p = gText;
  const char* end = gText + textLen_;
  while (p < end && count_ < kMaxEntries) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!eol) eol = end;
    // A rejected line leaves count_ alone, and the next line overwrites its slot.
    if (ParseLine(p, eol, &gEntries[count_])) ++count_;
    p = eol + 1;
  }
  return count_ > 0;
}

// Binary search for the first mapping that ends above addr. With [0x1000,0x2000) and
// [0x3000,0x4000), address 0x2000 lands on the second, whose start is higher, so the result is
// null.
const MapEntry* ProcMaps::Find(uintptr_t addr) const {
  int lo = 0, hi = count_;  // the kernel lists mappings in address order
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (entries_[mid].end <= addr) lo = mid + 1;
    else hi = mid;
  }
  if (lo < count_ && entries_[lo].start <= addr) return &entries_[lo];
  return nullptr;
}

bool ProcMaps::ModuleAt(int i, Module* out) const {
  const MapEntry& e = entries_[i];
  if (!e.IsFile() || e.offset != 0 || !(e.prot & kProtRead)) return false;
  unsigned char magic[SELFMAG];
  // Read through ReadSelf because touching a mapped page beyond the end of a shortened file would
  // raise SIGBUS.
  if (ReadSelf(e.start, magic, SELFMAG) != SELFMAG || std::memcmp(magic, ELFMAG, SELFMAG) != 0)
    return false;
  out->base = e.start;
  out->end = e.end;
  out->path = e.path;
  out->pathLen = e.pathLen;
  // The header's own mapping is often read-only, with the code in a later one, so the flag is
  // gathered over the whole image.
  bool code = e.prot & kProtExec;
  // The image's other segments follow its header; a later mapping of the file from offset 0
  // is another load of it.
  for (int j = i + 1; j < count_; ++j) {
    const MapEntry& n = entries_[j];
    if (!SamePath(n, e)) continue;
    if (n.offset == 0) break;
    out->end = n.end;
    code = code || (n.prot & kProtExec);
  }
  // out is already filled even when this is false; callers must go by the result.
  return code;
}

bool ProcMaps::ModuleOf(uintptr_t addr, Module* out) const {
  const MapEntry* e = Find(addr);
  if (!e || !e->IsFile()) return false;
  // Searching backwards finds the nearest header at or before addr, which picks the right load
  // when a file is mapped twice.
  for (int i = static_cast<int>(e - entries_); i >= 0; --i) {
    if (!SamePath(entries_[i], *e) || entries_[i].offset != 0) continue;
    Module m;
    if (ModuleAt(i, &m) && addr >= m.base && addr < m.end) {
      *out = m;
      return true;
    }
    return false;
  }
  return false;
}

int ProcMaps::Modules(Module* out, int max) const {
  int n = 0;
  for (int i = 0; i < count_ && n < max; ++i)
    if (ModuleAt(i, &out[n])) ++n;
  return n;
}

// The kernel does the copy, so a bad address comes back as an error or a short count instead of a
// signal.
size_t ReadSelf(uintptr_t addr, void* buf, size_t n) {
  if (!n) return 0;
  iovec local{buf, n};
  iovec remote{reinterpret_cast<void*>(addr), n};
  ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  return got > 0 ? static_cast<size_t>(got) : 0;
}

size_t BuildId(uintptr_t base, uint8_t* out, size_t max) {
  Elf64_Ehdr eh;
  if (ReadSelf(base, &eh, sizeof eh) != sizeof eh || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_phentsize != sizeof(Elf64_Phdr))
    return 0;
  Elf64_Phdr ph[64];
  size_t count = eh.e_phnum < 64 ? eh.e_phnum : 64;
  if (ReadSelf(base + eh.e_phoff, ph, count * sizeof ph[0]) != count * sizeof ph[0]) return 0;
  uintptr_t bias = base;
  for (size_t i = 0; i < count; ++i)
    if (ph[i].p_type == PT_LOAD && ph[i].p_offset == 0) {
      // Bias is load address minus link address: an image linked at 0x400000 and loaded there gets
      // 0, one linked at 0 gets base.
      bias = base - (ph[i].p_vaddr & ~static_cast<uint64_t>(0xfff));
      break;
    }
  for (size_t i = 0; i < count; ++i) {
    if (ph[i].p_type != PT_NOTE) continue;
    alignas(8) uint8_t notes[4096];
    size_t len = ReadSelf(bias + ph[i].p_vaddr, notes, ph[i].p_memsz < sizeof notes ? ph[i].p_memsz : sizeof notes);
    size_t at = 0;
    while (at + sizeof(Elf64_Nhdr) <= len) {
      Elf64_Nhdr nh;
      std::memcpy(&nh, notes + at, sizeof nh);
      size_t name = at + sizeof nh;
      // Name and descriptor are each padded to 4 bytes: a length of 5 takes 8, 20 stays 20.
      size_t desc = name + ((nh.n_namesz + 3) & ~3u);
      size_t next = desc + ((nh.n_descsz + 3) & ~3u);
      if (next > len) break;
      // The name size counts the terminating zero, hence 4 for "GNU".
      if (nh.n_type == NT_GNU_BUILD_ID && nh.n_namesz == 4 && std::memcmp(notes + name, "GNU", 4) == 0) {
        size_t n = nh.n_descsz < max ? nh.n_descsz : max;
        std::memcpy(out, notes + desc, n);
        return n;
      }
      at = next;
    }
  }
  return 0;
}

// For "/usr/lib/libc.so" from stops at 9 and the length is 7. Without a slash the whole path is
// returned.
const char* BaseName(const char* path, size_t len, size_t* outLen) {
  size_t from = len;
  while (from && path[from - 1] != '/') --from;
  *outLen = len - from;
  return path + from;
}

}  // namespace launcher
