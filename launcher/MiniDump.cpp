// The minidump writer.
//
// Sections: the file writer; the threads; the memory plan; the streams; the whole dump.
// Everything lives in static storage, since the heap may be what the fault broke.
#include "launcher/MiniDump.h"

#include <cpuid.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "launcher/MiniDumpFormat.h"
#include "launcher/ProcMaps.h"
#include "launcher/SafeText.h"
#include "launcher/ThreadSnap.h"

namespace launcher {

namespace {

// ---------------------------------------------------------------------------------------
// The file writer: sequential, buffered, with later patches of earlier fields.

class Out {
public:
  // The writer is one static object, so each dump must start here: the offsets, the buffered count
  // and the failure flag of an earlier use are cleared.
  void Reset(int fd) {
    fd_ = fd;
    pos_ = 0;
    used_ = 0;
    ok_ = true;
  }

  // Counts buffered bytes too, so it is the file offset the next byte will get, whether or not a
  // flush has happened. The offsets stored in records rely on this.
  uint64_t Pos() const { return pos_ + used_; }
  bool Ok() const { return ok_; }

  // Flushes only when more bytes arrive at a full buffer, so data can stay buffered after the
  // call. A write error is not reported here; it shows in Ok() at the end.
  void Put(const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    while (n) {
      if (used_ == sizeof buf_) Flush();
      size_t k = sizeof buf_ - used_ < n ? sizeof buf_ - used_ : n;
      std::memcpy(buf_ + used_, b, k);
      used_ += k;
      b += k;
      n -= k;
    }
  }
  template <class T>
  void PutRec(const T& rec) {
    Put(&rec, sizeof rec);
  }
  // Pads with zeros to the next multiple of 4. At position 10, 10 & 3 is 2, so two zeros bring it
  // to 12.
  void Align4() {
    static const uint8_t zero[4] = {};
    if (Pos() & 3) Put(zero, 4 - (Pos() & 3));
  }
  // Leaves n bytes unwritten: they read as zeros.
  void Skip(uint64_t n) {
    Flush();
    pos_ += n;
  }
  // The flush comes first so that buffered old bytes for the same place cannot overwrite the patch
  // later. pos_ is left alone by the patch itself, so sequential output carries on where it was.
  void Patch(uint64_t at, const void* p, size_t n) {
    Flush();
    WriteAt(at, p, n);
  }
  void Flush() {
    if (used_) WriteAt(pos_, buf_, used_);
    pos_ += used_;
    used_ = 0;
  }
  // Gives the file its full length when it ends in skipped bytes.
  void Finish() {
    Flush();
    if (ftruncate(fd_, static_cast<off_t>(pos_)) != 0) ok_ = false;
  }

private:
  // Repeats after short writes until all n bytes are out. The first failure clears ok_, which
  // turns later writes into no-ops while positions still advance, so callers need no checks in
  // between.
  void WriteAt(uint64_t at, const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    while (n && ok_) {
      ssize_t w = pwrite(fd_, b, n, static_cast<off_t>(at));
      if (w <= 0) {
        ok_ = false;
        break;
      }
      b += w;
      at += static_cast<uint64_t>(w);
      n -= static_cast<size_t>(w);
    }
  }

  int fd_ = -1;
  uint64_t pos_ = 0;  // file offset of buf_[0]
  size_t used_ = 0;
  bool ok_ = true;
  uint8_t buf_[64 * 1024];
};

// Used by the Put helpers below; WriteMiniDump sets it before calling any of them.
Out* gOut = nullptr;

// An offset beyond 32 bits becomes 0, which is where the header lies and so never the place of a
// section.
uint32_t Rva32(uint64_t pos) { return pos <= 0xffffffffu ? static_cast<uint32_t>(pos) : 0; }

// A MINIDUMP_STRING: byte length, UTF-16 text, terminating zero. Returns its offset.
uint32_t PutString(const char* s, size_t len) {
  static char16_t wide[4096];
  size_t n = 0;
  // Leaves room for a surrogate pair plus the terminator: n is at most 4093 here, so the zero
  // lands at index 4095 at the latest. Longer text is cut.
  for (size_t i = 0; i < len && n + 2 < sizeof wide / sizeof wide[0];) {
    auto c = static_cast<uint8_t>(s[i]);
    uint32_t cp = c;
    int more = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    if ((c >= 0x80 && c < 0xc0) || c >= 0xf8) more = -1;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for one, two or three
    // continuation bytes. For C3 A9, C3 gives 3, and the loop below makes 3 << 6 | 0x29 = 0xE9.
    if (more > 0) cp = c & (0x3f >> more);
    ++i;
    for (int k = 0; k < more; ++k, ++i) {
      if (i >= len || (static_cast<uint8_t>(s[i]) & 0xc0) != 0x80) {
        // i stays on the byte that broke the sequence, so that byte is decoded afresh as the start
        // of the next character.
        more = -1;
        break;
      }
      cp = cp << 6 | (static_cast<uint8_t>(s[i]) & 0x3f);
    }
    if (more < 0) cp = 0xfffd;  // not UTF-8: kept visible as a replacement character
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 becomes 0xF600, giving 0xD83D and 0xDE00.
      cp -= 0x10000;
      wide[n++] = static_cast<char16_t>(0xd800 + (cp >> 10));
      wide[n++] = static_cast<char16_t>(0xdc00 + (cp & 0x3ff));
    } else {
      wide[n++] = static_cast<char16_t>(cp);
    }
  }
  gOut->Align4();
  uint32_t at = Rva32(gOut->Pos());
  // The stored length leaves out the terminating zero, although the zero is written.
  uint32_t bytes = static_cast<uint32_t>(n * 2);
  gOut->PutRec(bytes);
  wide[n] = 0;
  gOut->Put(wide, (n + 1) * 2);
  return at;
}

// ---------------------------------------------------------------------------------------
// The threads: the faulting one first, then every other that gave its registers.

ThreadRegs gFaultRegs;
// One place more than the snapshot capacity, since the faulting thread takes index 0. gStacks and
// the context locations use the same index.
const ThreadRegs* gThreadList[ThreadSnap::kMaxThreads + 1];
int gThreadCount = 0;

// Must run before PlanMemory and PutThreads, which walk this list. The faulting thread's registers
// come from its signal context instead of its snapshot, so that snapshot is skipped, as are
// repeated thread ids and snapshots not marked full or partial.
void ListThreads(const DumpFault& f) {
  gFaultRegs.tid = f.tid;
  RegsFromContext(f.context, &gFaultRegs);
  gThreadCount = 0;
  gThreadList[gThreadCount++] = &gFaultRegs;
  for (int i = 0; i < ThreadSnap::Count(); ++i) {
    const ThreadRegs& r = ThreadSnap::At(i);
    // The acquire load comes before the registers are used, so what the other thread stored before
    // publishing its state is visible here.
    int state = r.state.load(std::memory_order_acquire);
    if (r.tid == f.tid || (state != kSnapFull && state != kSnapPartial)) continue;
    bool seen = false;
    for (int k = 0; k < gThreadCount; ++k) seen = seen || gThreadList[k]->tid == r.tid;
    if (!seen) gThreadList[gThreadCount++] = &r;
  }
}

// The faulting thread counts as full whatever its state field says, because its registers were
// taken from a complete signal context.
bool IsFull(const ThreadRegs* r) {
  return r == &gFaultRegs || r->state.load(std::memory_order_acquire) == kSnapFull;
}

md::Context ContextOf(const ThreadRegs* r) {
  md::Context c{};
  const greg_t* g = r->gregs;
  auto u = [&](int reg) { return static_cast<uint64_t>(g[reg]); };
  c.rip = u(REG_RIP);
  c.rsp = u(REG_RSP);
  // A partial snapshot vouches only for the instruction and stack pointers. The flags say so, and
  // the other registers stay zero.
  if (!IsFull(r)) {
    c.flags = md::kContextControl;
    return c;
  }
  c.flags = md::kContextControl | md::kContextInteger | md::kContextSegments;
  c.rax = u(REG_RAX), c.rcx = u(REG_RCX), c.rdx = u(REG_RDX), c.rbx = u(REG_RBX);
  c.rbp = u(REG_RBP), c.rsi = u(REG_RSI), c.rdi = u(REG_RDI);
  c.r8 = u(REG_R8), c.r9 = u(REG_R9), c.r10 = u(REG_R10), c.r11 = u(REG_R11);
  c.r12 = u(REG_R12), c.r13 = u(REG_R13), c.r14 = u(REG_R14), c.r15 = u(REG_R15);
  c.eflags = static_cast<uint32_t>(u(REG_EFL));
  // Four 16-bit selectors share this one register slot, lowest first: cs in bits 0-15, gs in
  // 16-31, fs in 32-47, ss in 48-63.
  uint64_t seg = u(REG_CSGSFS);  // cs, gs, fs, and ss where the kernel saves it
  c.cs = static_cast<uint16_t>(seg);
  c.gs = static_cast<uint16_t>(seg >> 16);
  c.fs = static_cast<uint16_t>(seg >> 32);
  c.ss = static_cast<uint16_t>(seg >> 48);
  if (r->hasFx) {
    c.flags |= md::kContextFloat;
    std::memcpy(c.fltSave, r->fx, sizeof c.fltSave);
    // MXCSR sits at byte 24 of the FXSAVE area; the record wants it a second time in a field of
    // its own.
    std::memcpy(&c.mxCsr, r->fx + 24, sizeof c.mxCsr);
  }
  return c;
}

// ---------------------------------------------------------------------------------------
// The memory plan: ranges of the address space written in address order.

// The red zone below the stack pointer holds live data of leaf functions.
constexpr uint64_t kRedZone = 128;
constexpr uint64_t kFaultStackCap = 8u << 20;
constexpr uint64_t kOtherStackCap = 1u << 20;
// Private writable mappings larger than this are reservations (sanitizer shadows, arenas),
// not data worth a dump; the total keeps the dump within reach of 32-bit offsets.
constexpr uint64_t kMappingCap = 256u << 20;
constexpr uint64_t kMemoryBudget = 1u << 30;
constexpr int kMaxRanges = 8192;

struct Range {
  uint64_t start, end;
  uint64_t rva;  // where its bytes start in the file
};

// Start and end stay equal when no readable mapping holds the stack pointer; such a thread gets no
// stack memory in the dump.
struct StackPlan {
  uint64_t start = 0, end = 0;
};

Range gRanges[kMaxRanges];
int gRangeCount = 0;
StackPlan gStacks[ThreadSnap::kMaxThreads + 1];

bool Wanted(const MapEntry& e) {
  return (e.prot & kProtRead) && (e.prot & kProtWrite) && !(e.prot & kProtShared) &&
         e.end - e.start <= kMappingCap;
}

// Merges only with the last range, so callers must add in ascending order of start. Touching
// ranges join too: [0x1000, 0x3000) and [0x3000, 0x5000) become [0x1000, 0x5000), which lets
// Locate find a stack that spans both. Once the table is full, a range that cannot be merged is
// dropped.
void AddRange(uint64_t start, uint64_t end) {
  if (end <= start) return;
  if (gRangeCount && gRanges[gRangeCount - 1].end >= start) {
    if (end > gRanges[gRangeCount - 1].end) gRanges[gRangeCount - 1].end = end;
    return;
  }
  if (gRangeCount < kMaxRanges) gRanges[gRangeCount++] = Range{start, end, 0};
}

// Works in two passes: first the part of each thread's stack worth keeping, then the ranges over
// all mappings. Needs the list from ListThreads, and leaves each rva at 0 until PutMemory assigns
// it.
void PlanMemory(const ProcMaps& maps) {
  for (int t = 0; t < gThreadCount; ++t) {
    uint64_t sp = static_cast<uint64_t>(gThreadList[t]->gregs[REG_RSP]);
    gStacks[t] = StackPlan{};
    const MapEntry* e = maps.Find(sp);
    if (!e || !(e->prot & kProtRead)) continue;
    // Starts 128 bytes below the stack pointer, but not below the mapping: with sp 0x7f1080 in a
    // mapping from 0x7f0000, lo is 0x7f1000. The stack grows down, so the live frames lie from
    // there upwards and the cap cuts off the oldest callers.
    uint64_t lo = sp - kRedZone > e->start ? sp - kRedZone : e->start;
    uint64_t cap = t == 0 ? kFaultStackCap : kOtherStackCap;
    gStacks[t] = StackPlan{lo, e->end - lo > cap ? lo + cap : e->end};
  }
  gRangeCount = 0;
  uint64_t total = 0;
  for (int i = 0; i < maps.Count(); ++i) {
    const MapEntry& e = maps.At(i);
    // A mapping that would pass the budget is left out, yet a later, smaller one may still fit.
    // Stacks added below are not counted in the total.
    if (Wanted(e) && total + (e.end - e.start) <= kMemoryBudget) {
      total += e.end - e.start;
      AddRange(e.start, e.end);
      continue;
    }
    // Stacks in mappings left out still go in, in address order.
    bool done[ThreadSnap::kMaxThreads + 1] = {};
    // Each round picks the lowest remaining stack start inside this mapping, because AddRange
    // needs ascending starts while the threads are in no address order.
    for (;;) {
      int next = -1;
      for (int t = 0; t < gThreadCount; ++t) {
        const StackPlan& st = gStacks[t];
        bool inside = !done[t] && st.end > st.start && st.start >= e.start && st.start < e.end;
        if (inside && (next < 0 || st.start < gStacks[next].start)) next = t;
      }
      if (next < 0) break;
      done[next] = true;
      AddRange(gStacks[next].start, gStacks[next].end);
    }
  }
}

// The file location of [start, start + size) when one range holds it all.
md::Location Locate(uint64_t start, uint64_t size) {
  // Valid only after PutMemory has given the ranges their rva. A stack that is empty, not covered
  // by one range, or beyond 32-bit offsets gives the zero location.
  for (int i = 0; i < gRangeCount; ++i) {
    const Range& r = gRanges[i];
    if (start >= r.start && start + size <= r.end) {
      uint64_t at = r.rva + (start - r.start);
      if (at + size > 0xffffffffu || size > 0xffffffffu) break;
      return md::Location{static_cast<uint32_t>(size), static_cast<uint32_t>(at)};
    }
  }
  return md::Location{0, 0};
}

// Copies the bytes of one range; pages that cannot be read and pages of zeros are left as
// holes of the file (they read as zeros).
void CopyRange(const Range& r) {
  static uint8_t chunk[64 * 1024];
  gOut->Flush();
  uint64_t at = r.start;
  while (at < r.end) {
    uint64_t want = r.end - at < sizeof chunk ? r.end - at : sizeof chunk;
    size_t got = ReadSelf(at, chunk, want);
    if (!got) {
      // Moves to the next 4096-byte boundary: from 0x1234 to 0x2000. The step is clipped to the
      // range, since the file must advance by exactly the range's length for the planned offsets
      // to hold.
      uint64_t page = (at | 0xfff) + 1;  // skip the unreadable page
      uint64_t step = (page < r.end ? page : r.end) - at;
      gOut->Skip(step);
      at += step;
      continue;
    }
    size_t nonZero = 0;
    // Looks at eight bytes at a time and stops at the first non-zero word. The last copy may be
    // shorter, and the zeroed w pads it.
    for (size_t i = 0; i < got && !nonZero; i += 8) {
      uint64_t w = 0;
      std::memcpy(&w, chunk + i, got - i < 8 ? got - i : 8);
      nonZero = w != 0;
    }
    if (nonZero) gOut->Put(chunk, got);
    else gOut->Skip(got);
    at += got;
  }
}

// ---------------------------------------------------------------------------------------
// The streams.

struct Streams {
  static constexpr int kMax = 9;  // one per Put... call of WriteMiniDump
  md::Directory dir[kMax];
  int count = 0;
  // The size and offset are taken from positions in the file, so a stream is added after its bytes
  // have been put. Entries beyond kMax are dropped, as the directory's room in the file is fixed.
  void Add(uint32_t type, uint64_t start, uint64_t end) {
    if (count < kMax)
      dir[count++] = md::Directory{type, md::Location{static_cast<uint32_t>(end - start), Rva32(start)}};
  }
};

// Advances the caller's pointer past the number and one dot, so repeated calls read successive
// parts: "5.15.0-91" gives 5, 15, 0. Without digits the result is 0.
uint32_t ParseVersion(const char*& p) {
  uint32_t v = 0;
  while (*p >= '0' && *p <= '9') v = v * 10 + static_cast<uint32_t>(*p++ - '0');
  if (*p == '.') ++p;
  return v;
}

void PutSystemInfo(Streams* s) {
  md::SystemInfo si{};
  si.arch = 9;
  si.platform = 0x8201;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(0, &a, &b, &c, &d)) {
    // CPUID leaf 0 spells the vendor name in the order ebx, edx, ecx.
    si.vendor[0] = b;
    si.vendor[1] = d;
    si.vendor[2] = c;
  }
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    si.versionInfo = a;
    si.featureInfo = d;
    // Family and model are split over base and extended fields. For a = 0x906EA, the family is 6,
    // the model 0xE with extended part 9 gives 0x9E, and the stepping is 0xA, so the revision is
    // 0x9E0A.
    unsigned family = (a >> 8) & 0xf, model = (a >> 4) & 0xf;
    if (family == 0xf) family += (a >> 20) & 0xff;
    if (family >= 6) model |= ((a >> 16) & 0xf) << 4;
    si.level = static_cast<uint16_t>(family);
    si.revision = static_cast<uint16_t>(model << 8 | (a & 0xf));
  }
  uint64_t cpus[16] = {};
  // The raw call returns the number of mask bytes written, unlike the C library's wrapper, which
  // returns 0. On an error n is -1, n / 8 is 0 and the count stays 0.
  long n = syscall(SYS_sched_getaffinity, 0, sizeof cpus, cpus);
  int count = 0;
  for (long i = 0; i < n / 8; ++i) count += __builtin_popcountll(cpus[i]);
  si.cpuCount = static_cast<uint8_t>(count > 255 ? 255 : count);
  utsname u{};
  uname(&u);
  const char* v = u.release;
  si.major = ParseVersion(v);
  si.minor = ParseVersion(v);
  si.build = ParseVersion(v);

  char csd[3 * sizeof u.release + 4];
  SafeText t(csd, sizeof csd);
  t.Str(u.sysname).Chr(' ').Str(u.release).Chr(' ').Str(u.version).Chr(' ').Str(u.machine);
  // The string is put before the record, which needs its offset.
  si.csdVersionRva = PutString(t.Text(), t.Len());
  gOut->Align4();
  uint64_t at = gOut->Pos();
  gOut->PutRec(si);
  s->Add(md::kSystemInfo, at, gOut->Pos());
}

void PutMiscInfo(Streams* s) {
  md::MiscInfo mi{};
  mi.size = sizeof mi;
  mi.flags = 1;
  mi.processId = static_cast<uint32_t>(getpid());
  uint64_t at = gOut->Pos();
  gOut->PutRec(mi);
  s->Add(md::kMiscInfo, at, gOut->Pos());
}

// Thread records go in after their contexts; their stack fields are patched once the memory
// has its place. Returns the faulting thread's context.
md::Location PutThreads(Streams* s, uint64_t* recordsAt) {
  static md::Location contexts[ThreadSnap::kMaxThreads + 1];
  for (int t = 0; t < gThreadCount; ++t) {
    gOut->Align4();
    md::Context c = ContextOf(gThreadList[t]);
    contexts[t] = md::Location{sizeof c, Rva32(gOut->Pos())};
    gOut->PutRec(c);
  }
  uint64_t at = gOut->Pos();
  uint32_t count = static_cast<uint32_t>(gThreadCount);
  gOut->PutRec(count);
  *recordsAt = gOut->Pos();
  for (int t = 0; t < gThreadCount; ++t) {
    md::Thread rec{};
    rec.threadId = static_cast<uint32_t>(gThreadList[t]->tid);
    // Only the start is known now; PutMemory overwrites the whole stack field through recordsAt.
    rec.stack.start = gStacks[t].start;
    rec.context = contexts[t];
    gOut->PutRec(rec);
  }
  s->Add(md::kThreadList, at, gOut->Pos());
  return contexts[0];
}

void PutException(Streams* s, const DumpFault& f, md::Location context) {
  md::ExceptionStream ex{};
  ex.threadId = static_cast<uint32_t>(f.tid);
  ex.exception.code = static_cast<uint32_t>(f.sig);
  // Without signal information the flags and the address stay zero.
  if (f.info) {
    ex.exception.flags = static_cast<uint32_t>(f.info->si_code);
    ex.exception.address = reinterpret_cast<uint64_t>(f.info->si_addr);
  }
  ex.context = context;
  uint64_t at = gOut->Pos();
  gOut->PutRec(ex);
  s->Add(md::kException, at, gOut->Pos());
}

void PutModules(Streams* s, const ProcMaps& maps, const char* program) {
  constexpr int kMaxModules = 2048;
  // Static because of their size and because the heap may be broken; the records are collected
  // here while names and build ids go to the file, so that the record array can follow its count
  // without gaps.
  static Module mods[kMaxModules];
  static md::ModuleRec recs[kMaxModules];
  int n = maps.Modules(mods, kMaxModules);
  // The program first, as readers expect.
  size_t programLen = std::strlen(program);
  // Moves the program's entry to index 0 and shifts those before it up by one, keeping their
  // order. It starts at 1 because an entry already in front needs no move; without a match the
  // order stands.
  for (int i = 1; i < n; ++i)
    if (mods[i].pathLen == programLen && std::memcmp(mods[i].path, program, programLen) == 0) {
      Module m = mods[i];
      for (int k = i; k > 0; --k) mods[k] = mods[k - 1];
      mods[0] = m;
    }
  for (int i = 0; i < n; ++i) {
    md::ModuleRec& r = recs[i];
    r = md::ModuleRec{};
    r.base = mods[i].base;
    r.size = static_cast<uint32_t>(mods[i].end - mods[i].base);
    r.nameRva = PutString(mods[i].path, mods[i].pathLen);
    uint8_t id[64];
    size_t idLen = BuildId(mods[i].base, id, sizeof id);
    if (idLen) {
      gOut->Align4();
      // The record is a 4-byte signature followed by the id, so a 20-byte id makes 24 bytes. A
      // module without an id keeps an empty location.
      r.cvRecord = md::Location{static_cast<uint32_t>(4 + idLen), Rva32(gOut->Pos())};
      gOut->PutRec(md::kCvElfBuildId);
      gOut->Put(id, idLen);
    }
  }
  gOut->Align4();
  uint64_t at = gOut->Pos();
  uint32_t count = static_cast<uint32_t>(n);
  gOut->PutRec(count);
  gOut->Put(recs, sizeof recs[0] * static_cast<size_t>(n));
  s->Add(md::kModuleList, at, gOut->Pos());
}

// Execute is tested first, then write, then read. Write decides over read: rwx and -wx both give
// 0x40, while r-x gives 0x20 and --x 0x10.
uint32_t Protect(uint32_t prot) {
  bool r = prot & kProtRead, w = prot & kProtWrite, x = prot & kProtExec;
  if (x) return w ? 0x40 : r ? 0x20 : 0x10;
  if (w) return 0x04;
  return r ? 0x02 : 0x01;
}

// Describes every loaded map entry, including those whose bytes PlanMemory left out.
void PutMemoryInfo(Streams* s, const ProcMaps& maps) {
  gOut->Align4();
  uint64_t at = gOut->Pos();
  md::MemoryInfoListHeader h{sizeof h, sizeof(md::MemoryInfo), static_cast<uint64_t>(maps.Count())};
  gOut->PutRec(h);
  for (int i = 0; i < maps.Count(); ++i) {
    const MapEntry& e = maps.At(i);
    md::MemoryInfo mi{};
    mi.base = mi.allocationBase = e.start;
    mi.regionSize = e.end - e.start;
    mi.allocationProtect = mi.protect = Protect(e.prot);
    mi.state = 0x1000;  // committed
    // Entries without a path share a value with bracketed names such as [heap] or [stack]; the
    // rest are split by whether they are files.
    mi.type = !e.pathLen || e.path[0] == '[' ? 0x20000 : e.IsFile() ? 0x1000000 : 0x40000;
    gOut->PutRec(mi);
  }
  s->Add(md::kMemoryInfoList, at, gOut->Pos());
}

void PutText(Streams* s, uint32_t type, const char* text, size_t len) {
  gOut->Align4();
  uint64_t at = gOut->Pos();
  gOut->Put(text, len);
  s->Add(type, at, gOut->Pos());
}

void PutProcStatus(Streams* s) {
  static char status[16 * 1024];
  size_t len = 0;
  int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ssize_t n;
    // One read may return only part of the text, so it repeats until the end, an error or a full
    // buffer. If the file cannot be opened, an empty stream is still added.
    while (len < sizeof status && (n = read(fd, status + len, sizeof status - len)) > 0)
      len += static_cast<size_t>(n);
    close(fd);
  }
  PutText(s, md::kLinuxProcStatus, status, len);
}

// Last in the file: its data runs to the end, in the order of its descriptors.
void PutMemory(Streams* s, uint64_t threadRecordsAt) {
  gOut->Align4();
  uint64_t at = gOut->Pos();
  // The data begins right after the descriptor array, whose size is known from the range count, so
  // every offset can be computed before any byte is copied.
  uint64_t descriptorsEnd = at + sizeof(md::Memory64Header) + sizeof(md::Memory64Descriptor) * static_cast<uint64_t>(gRangeCount);
  md::Memory64Header h{static_cast<uint64_t>(gRangeCount), descriptorsEnd};
  gOut->PutRec(h);
  uint64_t rva = descriptorsEnd;
  for (int i = 0; i < gRangeCount; ++i) {
    gRanges[i].rva = rva;
    rva += gRanges[i].end - gRanges[i].start;
    md::Memory64Descriptor d{gRanges[i].start, gRanges[i].end - gRanges[i].start};
    gOut->PutRec(d);
  }
  // The stream's size covers the header and descriptors only; the memory bytes are found through
  // the header's base offset.
  s->Add(md::kMemory64List, at, gOut->Pos());
  for (int t = 0; t < gThreadCount; ++t) {
    // Possible only now that the ranges have their rva. The patches do not move the output
    // position, so the copying below still begins at descriptorsEnd.
    md::MemoryDescriptor stack{gStacks[t].start, Locate(gStacks[t].start, gStacks[t].end - gStacks[t].start)};
    gOut->Patch(threadRecordsAt + sizeof(md::Thread) * static_cast<uint64_t>(t) + offsetof(md::Thread, stack),
                &stack, sizeof stack);
  }
  for (int i = 0; i < gRangeCount; ++i) CopyRange(gRanges[i]);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The whole dump.

int WriteMiniDump(int fd, const DumpFault& fault) {
  static Out out;
  out.Reset(fd);
  gOut = &out;
  // A negative wait skips the collection, so no new snapshots are asked for.
  if (fault.snapWaitMs >= 0) ThreadSnap::Collect(fault.tid, fault.snapWaitMs);
  static ProcMaps maps;
  maps.Load();  // after the others are parked: the map no longer moves
  static char program[4096];
  ssize_t pn = readlink("/proc/self/exe", program, sizeof program - 1);
  program[pn > 0 ? pn : 0] = 0;

  ListThreads(fault);
  PlanMemory(maps);

  Streams s;
  md::Header h{};
  // A blank header holds the place, and room for the full directory follows. Both are patched at
  // the end, when the stream count and offsets are known.
  out.PutRec(h);
  uint64_t dirAt = out.Pos();
  out.Skip(sizeof s.dir);

  PutSystemInfo(&s);
  PutMiscInfo(&s);
  uint64_t threadRecordsAt = 0;
  md::Location faultContext = PutThreads(&s, &threadRecordsAt);
  PutException(&s, fault, faultContext);
  PutModules(&s, maps, program);
  PutMemoryInfo(&s, maps);
  PutText(&s, md::kLinuxMaps, maps.Text(), maps.TextLen());
  PutProcStatus(&s);
  // Stays after PutThreads, whose records it patches, and last of all so that the bulky data does
  // not push the other streams beyond 32-bit offsets.
  PutMemory(&s, threadRecordsAt);

  h.signature = md::kSignature;
  h.version = md::kVersion;
  h.streamCount = static_cast<uint32_t>(s.count);
  h.streamDirRva = static_cast<uint32_t>(dirAt);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  h.timeDateStamp = static_cast<uint32_t>(now.tv_sec);
  h.flags = md::kDumpType;
  out.Patch(dirAt, s.dir, sizeof s.dir[0] * static_cast<size_t>(s.count));
  // The header is patched after everything else, so a dump cut short before this still has zeros
  // in place of its signature.
  out.Patch(0, &h, sizeof h);
  out.Finish();
  return out.Ok();
}

}  // namespace launcher
