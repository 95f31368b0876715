// A program that runs the whole start of the system from its own folder: Zapi.so's
// Principal loads this folder's Zfrn.so, whose frame is a StubFrm. Each step of the run is
// printed on its own line ("frame ..." for the frame's own record); the exit code is
// Principal's.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "api/Entry.h"
#include "support/StubFrm.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

size_t frameSeen = 0;

void FlushFrameLog() {
  const auto& log = StubFrm::Log();
  for (; frameSeen < log.size(); ++frameSeen) std::printf("frame %s\n", log[frameSeen].c_str());
}

void Trace(const char* step) {
  FlushFrameLog();
  std::printf("%s\n", step);
  std::fflush(stdout);
}

std::string Here() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
  return p.substr(0, p.rfind('/'));
}

}  // namespace

int main() {
  const std::string here = Here();
  void* frn = dlopen((here + "/Zfrn.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  void* zapi = dlopen((here + "/Zapi.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!frn || !zapi) {
    std::fprintf(stderr, "runner: %s\n", dlerror());
    return 99;
  }
  auto setMaker = reinterpret_cast<void (*)(FrameMakerFn)>(dlsym(frn, "SetFrameMaker"));
  auto setTrace = reinterpret_cast<void (*)(FrnTraceFn)>(dlsym(frn, "SetFrnTrace"));
  auto principal = reinterpret_cast<ZapiPrincipalFn>(dlsym(zapi, "Principal"));
  if (!setMaker || !setTrace || !principal) return 98;
  setMaker(StubFrm::Make);
  setTrace(Trace);
  const int result = principal(nullptr, nullptr, 1, u"");
  FlushFrameLog();
  std::printf("result %d\n", result);
  std::fflush(stdout);
  dlclose(zapi);
  dlclose(frn);
  return result;
}
