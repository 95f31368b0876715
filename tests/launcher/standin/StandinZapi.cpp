// A stand-in for the platform library: its Principal reports how the program called it, then
// returns a chosen result or faults in a chosen way (ZELV_STANDIN_MODE), so the program's
// start-up and crash reports can be tested without the real platform.
//
// Modes: "result:N" (the default, N = 0), "segv" (at depth ZELV_STANDIN_DEPTH, default 3),
// "abort", "fpe", "ill", "bus", "overflow", "anon" (in memory outside any module), "twofaults"
// (two threads fault at once), "others" (a waiting thread and one that blocks every signal
// are alive when the main thread faults).
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "ZDefs.h"

// Markers the dump must hold: one in the data segment, one on the heap.
char gDataMarker[] = "zelvarine-data-marker";

namespace {

constexpr const char* kHeapMarker = "zelvarine-heap-marker";

const char* Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

void Say(const char* key, const void* p) {
  std::printf("%s=%p\n", key, p);
  std::fflush(stdout);
}

void SayMarkers() {
  char* heap = static_cast<char*>(std::malloc(64));
  std::strcpy(heap, kHeapMarker);
  Say("marker-heap", heap);
  Say("marker-data", gDataMarker);
}

}  // namespace

extern "C" {

__attribute__((noinline, no_sanitize_undefined)) void StandinSegv(volatile int* p) { *p = 42; }

__attribute__((noinline)) int StandinRecurse(int depth) {
  if (depth <= 1) {
    StandinSegv(nullptr);
    return 0;
  }
  return StandinRecurse(depth - 1) + 1;
}

__attribute__((noinline, no_sanitize_undefined)) int StandinDivide(int zero) {
  volatile int divisor = zero;
  return 100 / divisor;
}

__attribute__((noinline)) void StandinTrap() { __builtin_trap(); }

__attribute__((noinline)) void StandinAbort() { std::abort(); }

__attribute__((noinline)) int StandinBus() {
  int fd = static_cast<int>(syscall(SYS_memfd_create, "standin", 0));
  auto* p = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
  return p[0];  // beyond the end of the empty file
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
__attribute__((noinline)) int StandinOverflow(int depth) {
  volatile char pad[512];
  pad[0] = static_cast<char>(depth);
  return StandinOverflow(depth + 1) + pad[0];
}
#pragma GCC diagnostic pop

void StandinAnon() {
  // mov dword ptr [0], 0
  static const unsigned char code[] = {0xc7, 0x04, 0x25, 0, 0, 0, 0, 0, 0, 0, 0};
  void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  std::memcpy(page, code, sizeof code);
  mprotect(page, 4096, PROT_READ | PROT_EXEC);
  Say("anon-page", page);
  reinterpret_cast<void (*)()>(page)();
}

__attribute__((noinline, no_sanitize_undefined)) void StandinThreadFault(std::atomic<int>* gate) {
  gate->fetch_add(1);
  while (gate->load() < 2) {
  }
  *static_cast<volatile int*>(nullptr) = 1;
}

}  // extern "C"

namespace {

void TwoFaults() {
  static std::atomic<int> gate{0};
  std::thread a(StandinThreadFault, &gate);
  std::thread b(StandinThreadFault, &gate);
  a.join();
  b.join();
}

// The kernel's state letter of a thread ("S" while it sleeps in a call).
char ThreadState(long tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(in, line);
  size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

void Others() {
  static std::mutex m;
  static std::condition_variable cv;
  static std::atomic<long> idleTid{0}, blockedTid{0};
  static int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  std::thread idle([] {
    idleTid = syscall(SYS_gettid);
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [] { return false; });
  });
  std::thread blocked([] {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    blockedTid = syscall(SYS_gettid);
    char c;
    while (read(pipeFds[0], &c, 1) != 0) {
    }
  });
  while (!idleTid || !blockedTid || ThreadState(idleTid) != 'S' || ThreadState(blockedTid) != 'S')
    std::this_thread::yield();
  std::printf("idle-tid=%ld\nblocked-tid=%ld\n", idleTid.load(), blockedTid.load());
  Say("fault-fn", reinterpret_cast<void*>(&StandinSegv));
  StandinRecurse(2);
  idle.join();
  blocked.join();
}

struct Definer {
  const char* symbol;
  const char* found = nullptr;  // the first object in load order that defines it
};

// Objects in load order, which is the order of the global symbol search. The sanitizer's
// runtime comes first by design and hands on to the next definition.
int FindDefiner(dl_phdr_info* info, size_t, void* arg) {
  auto* d = static_cast<Definer*>(arg);
  const char* name = info->dlpi_name;
  if (!name || !*name || std::strstr(name, "libasan")) return 0;
  void* h = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
  if (!h) return 0;
  Dl_info where{};
  void* fn = dlsym(h, d->symbol);
  bool here = fn && dladdr(fn, &where) && where.dli_fbase == reinterpret_cast<void*>(info->dlpi_addr);
  dlclose(h);
  if (!here) return 0;
  const char* slash = std::strrchr(name, '/');
  d->found = slash ? slash + 1 : name;
  return 1;
}

// Where the process finds the unwinder of C++ exceptions.
const char* UnwinderLib() {
  Definer d{"_Unwind_RaiseException"};
  dl_iterate_phdr(FindDefiner, &d);
  return d.found ? d.found : "none";
}

int Report(void* instance, void* previous, int startFlag, const zchar* baseFolder) {
  void* program = dlopen(nullptr, RTLD_NOW);
  bool caught = false;
  try {
    throw std::runtime_error("through the unwinder");
  } catch (const std::runtime_error&) {
    caught = true;
  }
  std::printf("instance=%s\nprevious=%s\nstart=%d\nbase=%s\nunwinder=%s\nexception=%s\n",
              instance == program ? "program" : instance ? "other" : "null",
              previous ? "set" : "null", startFlag,
              !baseFolder ? "null" : baseFolder[0] ? "text" : "empty", UnwinderLib(),
              caught ? "caught" : "lost");
  std::fflush(stdout);
  return 0;
}

}  // namespace

ZEXPORT int Principal(void* instance, void* previous, int startFlag, const zchar* baseFolder) {
  Report(instance, previous, startFlag, baseFolder);
  std::string mode = Env("ZELV_STANDIN_MODE", "result:0");
  if (mode.rfind("result:", 0) == 0) return std::atoi(mode.c_str() + 7);
  SayMarkers();
  if (mode == "segv") {
    Say("fault-fn", reinterpret_cast<void*>(&StandinSegv));
    return StandinRecurse(std::atoi(Env("ZELV_STANDIN_DEPTH", "3")));
  }
  if (mode == "abort") StandinAbort();
  if (mode == "fpe") return StandinDivide(0);
  if (mode == "ill") StandinTrap();
  if (mode == "bus") return StandinBus();
  if (mode == "overflow") return StandinOverflow(0);
  if (mode == "anon") StandinAnon();
  if (mode == "twofaults") TwoFaults();
  if (mode == "others") Others();
  std::printf("unknown mode %s\n", mode.c_str());
  return 99;
}
