// The stack text: the walk with libunwind, names, files and lines with libdw.
#include "launcher/StackTxt.h"

#define UNW_LOCAL_ONLY
#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <fcntl.h>
#include <libunwind.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "launcher/CrashFilter.h"
#include "launcher/ProcMaps.h"
#include "launcher/SafeText.h"

namespace launcher {

namespace {

struct Frame {
  uint64_t pc = 0;
  bool exact = false;    // pc is the faulting instruction, not a return address
  bool hasSym = false;
  bool hasLine = false;
  uint64_t disp = 0;     // pc minus the function's start
  unsigned long line = 0;
  char sym[256];         // at most 255 characters of the function name
  char file[1024];
};

Frame gFrames[kMaxFrames];
int gCount = 0;
ProcMaps gMaps;
char gLine[1024];

void CopyCut(char* out, size_t cap, const char* s) {
  SafeText(out, cap).Str(s);
}

// Looks up function, file and line of every frame. Allocates (libdw, the demangler): runs
// guarded, and a frame it did not reach keeps module and offset only.
void Symbolize(void*) {
  static const Dwfl_Callbacks callbacks = {
      dwfl_linux_proc_find_elf,
      dwfl_build_id_find_debuginfo,  // local files only: no network lookup inside a crash
      nullptr,
      nullptr,
  };
  Dwfl* dwfl = dwfl_begin(&callbacks);
  if (!dwfl) return;
  dwfl_report_begin(dwfl);
  if (dwfl_linux_proc_report(dwfl, getpid()) != 0) {
    dwfl_end(dwfl);
    return;
  }
  dwfl_report_end(dwfl, nullptr, nullptr);
  for (int i = 0; i < gCount; ++i) {
    Frame& f = gFrames[i];
    // A return address may be the first byte after the call's function (a call that does not
    // return); the call itself is one byte before.
    Dwarf_Addr at = f.exact ? f.pc : f.pc - 1;
    Dwfl_Module* mod = dwfl_addrmodule(dwfl, at);
    if (!mod) continue;
    GElf_Off off = 0;
    GElf_Sym sym;
    if (const char* versioned = dwfl_module_addrinfo(mod, at, &off, &sym, nullptr, nullptr, nullptr)) {
      // "name@@VERSION" of a versioned library symbol: the name alone
      static char name[1024];
      size_t n = 0;
      while (versioned[n] && versioned[n] != '@' && n + 1 < sizeof name) ++n;
      std::memcpy(name, versioned, n);
      name[n] = 0;
      int status = -1;
      char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
      CopyCut(f.sym, sizeof f.sym, status == 0 && plain ? plain : name);
      std::free(plain);
      f.disp = f.pc - (at - off);
      f.hasSym = true;
    }
    if (Dwfl_Line* line = dwfl_module_getsrc(mod, at)) {
      int lineNo = 0;
      if (const char* file = dwfl_lineinfo(line, nullptr, &lineNo, nullptr, nullptr, nullptr)) {
        CopyCut(f.file, sizeof f.file, file);
        f.line = static_cast<unsigned long>(lineNo);
        f.hasLine = true;
      }
    }
  }
  dwfl_end(dwfl);  // only a step that ran to its end frees what it used
}

// Fills gFrames as it goes, so that a walk stopped by a fault keeps what it found.
void Walk(void* arg) {
  // libunwind reads the registers from its own copy: the signal's context stays as it was.
  static unw_context_t copy;
  std::memcpy(&copy, arg, sizeof copy);
  unw_cursor_t cursor;
  if (unw_init_local2(&cursor, &copy, UNW_INIT_SIGNAL_FRAME) != 0) return;
  bool exact = true;
  while (gCount < kMaxFrames) {
    unw_word_t ip = 0;
    if (unw_get_reg(&cursor, UNW_REG_IP, &ip) != 0 || ip == 0) break;
    Frame& f = gFrames[gCount];
    f = Frame{};
    f.pc = ip;
    f.exact = exact;
    ++gCount;
    // The frame below a signal frame was interrupted, not calling.
    exact = unw_is_signal_frame(&cursor) > 0;
    if (unw_step(&cursor) <= 0) break;
  }
}

void FormatLine(int i, const Frame& f) {
  Module m;
  bool inModule = gMaps.ModuleOf(f.pc, &m);
  size_t nameLen = 0;
  const char* name = inModule ? BaseName(m.path, m.pathLen, &nameLen) : "unknown";
  if (!inModule) nameLen = 7;
  SafeText s(gLine, sizeof gLine);
  s.Dec(static_cast<uint64_t>(i), 2).Str(": 0x").Hex(f.pc).Str(" | ").Str(name, nameLen);
  s.Str(" + 0x").Hex(inModule ? f.pc - m.base : 0);
  if (f.hasSym) {
    s.Str(" | ").Str(f.sym).Str(" + 0x").Hex(f.disp);
    if (f.hasLine) s.Str(" | ").Str(f.file).Chr(':').Dec(f.line);
  }
  s.Chr('\n');
}

}  // namespace

void PrepareStackWalk() { unw_set_caching_policy(unw_local_addr_space, UNW_CACHE_NONE); }

void WriteStackTxt(const ucontext_t* context, const char* path, int symbolSeconds) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    WriteErr("FATAL: Failed to create stack file.\n");
    return;
  }
  // A walk that faults on a broken stack keeps the frames it found.
  gCount = 0;
  RunGuarded(Walk, const_cast<ucontext_t*>(context), 0);
  gMaps.Load();
  RunGuarded(Symbolize, nullptr, symbolSeconds);
  for (int i = 0; i < gCount; ++i) {
    FormatLine(i, gFrames[i]);
    if (write(fd, gLine, std::strlen(gLine)) < 0) break;
  }
  fsync(fd);
  close(fd);
}

}  // namespace launcher
