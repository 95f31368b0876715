// Register snapshots of the process's threads at a fault.
#include "launcher/ThreadSnap.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "launcher/CrashFilter.h"
#include "launcher/SafeText.h"

namespace launcher {

namespace {

ThreadRegs gThreads[ThreadSnap::kMaxThreads];
std::atomic<int> gCount{0};

// The slot of tid, claimed when it has none; null when the table is full.
ThreadRegs* SlotOf(pid_t tid) {
  int n = gCount.load(std::memory_order_acquire);
  for (int i = 0; i < n; ++i)
    if (gThreads[i].tid == tid) return &gThreads[i];
  int i = gCount.fetch_add(1, std::memory_order_acq_rel);
  if (i >= ThreadSnap::kMaxThreads) {
    gCount.store(ThreadSnap::kMaxThreads, std::memory_order_release);
    return nullptr;
  }
  gThreads[i].tid = tid;
  return &gThreads[i];
}

ThreadRegs* FindSlot(pid_t tid) {
  int n = gCount.load(std::memory_order_acquire);
  for (int i = 0; i < n; ++i)
    if (gThreads[i].tid == tid) return &gThreads[i];
  return nullptr;
}

bool Store(ThreadRegs* r, const ucontext_t* uc) {
  int expected = kSnapNone;
  if (!r->state.compare_exchange_strong(expected, kSnapWriting)) return false;
  RegsFromContext(uc, r);
  r->state.store(kSnapFull, std::memory_order_release);
  return true;
}

// Runs on each asked thread: hands over its registers and never returns.
void OnSnap(int, siginfo_t*, void* uc) {
  if (ThreadRegs* r = FindSlot(Tid())) Store(r, static_cast<const ucontext_t*>(uc));
  ParkThread();
}

void SleepMs(long ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

bool ParseHex(const char* p, uint64_t* v) {
  if (p[0] == '0' && p[1] == 'x') p += 2;
  uint64_t x = 0;
  int digits = 0;
  for (; *p && *p != ' '; ++p, ++digits) {
    char c = *p;
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    x = x << 4 | static_cast<uint64_t>(d);
  }
  *v = x;
  return digits > 0;
}

// "/proc/self/task/<tid>/syscall" of a thread blocked in the kernel is "nr args... sp pc" or
// "-1 sp pc"; of a running one, "running".
bool KernelView(pid_t tid, ThreadRegs* r) {
  char path[64];
  SafeText(path, sizeof path).Str("/proc/self/task/").Dec(static_cast<uint64_t>(tid)).Str("/syscall");
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[256];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return false;
  buf[n] = 0;
  const char* tokens[16];
  int count = 0;
  for (char* p = buf; *p && count < 16;) {
    while (*p == ' ' || *p == '\n') *p++ = 0;
    if (!*p) break;
    tokens[count++] = p;
    while (*p && *p != ' ' && *p != '\n') ++p;
  }
  uint64_t sp = 0, pc = 0;
  if (count < 3 || !ParseHex(tokens[count - 2], &sp) || !ParseHex(tokens[count - 1], &pc) || !sp || !pc)
    return false;
  std::memset(r->gregs, 0, sizeof r->gregs);
  r->gregs[REG_RSP] = static_cast<greg_t>(sp);
  r->gregs[REG_RIP] = static_cast<greg_t>(pc);
  r->hasFx = false;
  return true;
}

// Calls fn(tid) for each thread of the process.
template <class Fn>
void EachThread(Fn fn) {
  int fd = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  alignas(8) char buf[4096];
  for (;;) {
    long n = syscall(SYS_getdents64, fd, buf, sizeof buf);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      auto* d = reinterpret_cast<dirent64*>(buf + at);
      at += d->d_reclen;
      pid_t tid = 0;
      const char* p = d->d_name;
      for (; *p >= '0' && *p <= '9'; ++p) tid = tid * 10 + (*p - '0');
      if (*p == 0 && tid > 0) fn(tid);
    }
  }
  close(fd);
}

}  // namespace

void RegsFromContext(const ucontext_t* uc, ThreadRegs* r) {
  std::memcpy(r->gregs, uc->uc_mcontext.gregs, sizeof r->gregs);
  r->hasFx = uc->uc_mcontext.fpregs != nullptr;
  if (r->hasFx) std::memcpy(r->fx, uc->uc_mcontext.fpregs, sizeof r->fx);
}

void ThreadSnap::Keep(pid_t tid, const ucontext_t* uc) {
  if (ThreadRegs* r = SlotOf(tid)) Store(r, uc);
}

void ThreadSnap::Collect(pid_t self, int waitMs) {
  // A real-time signal no library of the system uses; its handler parks the thread.
  const int sig = SIGRTMIN + 8;
  struct sigaction sa {};
  sa.sa_sigaction = OnSnap;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);

  pid_t pid = getpid();
  EachThread([&](pid_t tid) {
    if (tid == self) return;
    ThreadRegs* r = SlotOf(tid);
    if (r && r->state.load(std::memory_order_acquire) == kSnapNone)
      syscall(SYS_tgkill, pid, tid, sig);
  });

  for (int waited = 0;; waited += 2) {
    bool all = true;
    for (int i = 0; i < Count(); ++i) {
      int s = gThreads[i].state.load(std::memory_order_acquire);
      if (s == kSnapNone || s == kSnapWriting) all = false;
    }
    if (all || waited >= waitMs) break;
    SleepMs(2);
  }
  // Whoever did not answer blocks the signal or is gone; a late answer is refused.
  for (int i = 0; i < Count(); ++i) {
    ThreadRegs& r = gThreads[i];
    int expected = kSnapNone;
    if (!r.state.compare_exchange_strong(expected, kSnapWriting)) continue;
    r.state.store(KernelView(r.tid, &r) ? kSnapPartial : kSnapGone, std::memory_order_release);
  }
}

int ThreadSnap::Count() {
  int n = gCount.load(std::memory_order_acquire);
  return n < kMaxThreads ? n : kMaxThreads;
}

ThreadRegs& ThreadSnap::At(int i) { return gThreads[i]; }

}  // namespace launcher
