// zscr_run: the engine as a whole process, the counterpart of the lua5.4 interpreter in
// the side-by-side benchmark. "zscr_run file run" compiles the script file (UTF-8) and
// runs its Main; "zscr_run file compile" only compiles it. It prints one line: the compile
// result (1 or 0), the processor milliseconds of the work (what os.clock measures on the
// Lua side, which a busy machine does not inflate as it does the wall time), the heap
// bytes the compiled unit holds, the text of Main's member r after the run (after a
// compile only: the compile result again), and the peak resident kilobytes of the process.
#include <malloc.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Class.h"
#include "HostCtx.h"
#include "Run.h"
#include "ScrCtx.h"
#include "Variable.h"
#include "shared/ztext.h"
#include "xml/XmlTbl.h"

namespace {
// Blocks the allocator maps on their own (the large arrays, such as the token table)
// count too.
size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The high-water mark of this process alone: the spawner's rusage would also count the
// memory of the benchmark process that the child started as.
long PeakKb() {
  std::ifstream st("/proc/self/status");
  std::string line;
  while (std::getline(st, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zscr_run file run|compile\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::u16string src = FromUtf8(text.str());
  for (char16_t& c : src)
    if (c == u'\n') c = u'\r';
  static XmlTbl xml{};
  OpenXmlH(&xml, nullptr, nullptr);
  static HostCtx host{};
  host.Xml = &xml;
  GetScrCtx().host = &host;

  const bool run = std::strcmp(argv[2], "run") == 0;
  const size_t heap0 = HeapInUse();
  const double t0 = CpuMs();
  int ok = 1;
  auto root = std::make_unique<Class>(0, src.c_str(), &ok, nullptr, nullptr, 0);
  const size_t heap1 = HeapInUse();
  std::string result = run ? "" : std::to_string(ok);
  if (run && ok) {
    if (Class* main = root->FindCls(u"Main")) {
      Objeto obj(main);
      RunMainOf(&obj, nullptr);
      if (Variable* r = obj.FindVar(u"r", -1, 0, 0)) result = ToUtf8(r->GetTxt());
    }
  }
  const double ms = CpuMs() - t0;
  std::printf("%d %.3f %zu %s %ld\n", ok, ms, heap1 > heap0 ? heap1 - heap0 : 0, result.c_str(), PeakKb());
  return ok ? 0 : 1;
}
