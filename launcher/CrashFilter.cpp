// The crash handler: first-fault flag, report names, guarded steps, and the order of the report.
#include "launcher/CrashFilter.h"

#include <fcntl.h>
#include <setjmp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

#include "launcher/MiniDump.h"
#include "launcher/ProcMaps.h"
#include "launcher/SafeText.h"
#include "launcher/StackTxt.h"
#include "launcher/ThreadSnap.h"

namespace launcher {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// The handler's first steps run on it, then it moves to the report's own stack.
constexpr size_t kAltStackSize = 256u << 10;
// libdw and the demangler run on it, and sanitizer builds have large frames.
constexpr size_t kReportStackSize = 8u << 20;
// Names, files and lines get this long; a heap locked by the fault would hang them.
constexpr int kSymbolSeconds = 20;
// How long the other threads get to hand over their registers.
constexpr int kSnapWaitMs = 500;

// Process-wide report state; static, since the heap may be what broke.
struct CrashState {
  std::atomic<int> firstFault{0};   // 0 until the first fault
  std::atomic<pid_t> reporter{0};   // the thread writing the report
  char reportName[512];             // the stack text's, then the dump's
  char programPath[4096];
};
CrashState gState;

// The fault as the report reads it: copied out of the signal frame, which a later signal on
// the same thread may overwrite.
struct FaultCopy {
  int sig = 0;
  siginfo_t info;
  ucontext_t context;
};
FaultCopy gFault;

char* gReportStack = nullptr;  // bottom of the report's stack, mapped at install

struct Guard {
  std::atomic<pid_t> tid{0};  // the thread inside a guarded step, 0 when none
  std::atomic<int> gen{0};    // tells the current step's time-out from a late one
  sigjmp_buf jump;
};
Guard gGuard;

void OnFault(int sig, siginfo_t* info, void* uc) {
  // A fault inside a guarded step (a broken heap under libdw, an unreadable frame) ends that
  // step; the report goes on with the next.
  if (gGuard.tid.load() == Tid()) siglongjmp(gGuard.jump, 1);
  CrashFilter(sig, info, static_cast<ucontext_t*>(uc));
}

void OnTimeOut(int, siginfo_t* info, void*) {
  if (gGuard.tid.load() == Tid() && info->si_value.sival_int == gGuard.gen.load())
    siglongjmp(gGuard.jump, 2);
}

// A kernel timer that signals this thread alone (raw calls: the C library's may allocate).
int ArmTimer(int seconds, int gen) {
  sigevent sev{};
  sev.sigev_notify = SIGEV_THREAD_ID;
  sev.sigev_signo = SIGALRM;
  sev.sigev_value.sival_int = gen;
  sev._sigev_un._tid = Tid();
  int id = -1;
  if (syscall(SYS_timer_create, CLOCK_MONOTONIC, &sev, &id) != 0) return -1;
  itimerspec its{};
  its.it_value.tv_sec = seconds;
  syscall(SYS_timer_settime, id, 0, &its, nullptr);
  return id;
}

void ProgramPath(char* out, size_t cap) {
  ssize_t n = readlink("/proc/self/exe", out, cap - 1);
  out[n > 0 ? n : 0] = 0;
}

struct DumpStep {
  DumpFault fault;
  int fd = -1;
  int ok = 0;
};

void RunDump(void* arg) {
  auto* d = static_cast<DumpStep*>(arg);
  d->ok = WriteMiniDump(d->fd, d->fault);
}

}  // namespace

pid_t Tid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

void WriteErr(const char* text) {
  if (fcntl(STDERR_FILENO, F_GETFD) == -1) return;
  ssize_t n = write(STDERR_FILENO, text, std::strlen(text));
  (void)n;
}

void ParkThread() {
  for (;;) {
    timespec t{3600, 0};
    nanosleep(&t, nullptr);
  }
}

int InstallCrashFilter() {
  tzset();  // so that the handler's localtime_r reads no file
  PrepareStackWalk();
  long page = sysconf(_SC_PAGESIZE);
  void* mem = mmap(nullptr, kAltStackSize + page, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (mem != MAP_FAILED) {
    mprotect(mem, page, PROT_NONE);  // an overflow of the handler faults instead of corrupting
    stack_t ss{};
    ss.ss_sp = static_cast<char*>(mem) + page;
    ss.ss_size = kAltStackSize;
    sigaltstack(&ss, nullptr);
  }
  void* report = mmap(nullptr, kReportStackSize + page, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK | MAP_NORESERVE, -1, 0);
  if (report != MAP_FAILED) {
    mprotect(report, page, PROT_NONE);
    gReportStack = static_cast<char*>(report) + page;
  }
  struct sigaction sa {};
  sa.sa_sigaction = OnFault;
  // No deferral: a fault inside the report must reach the guard rather than kill the process.
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  int ok = mem != MAP_FAILED;
  for (int sig : kFaultSignals) ok &= sigaction(sig, &sa, nullptr) == 0;
  return ok;
}

void ReportName(ReportKind kind, const char* programPath, const std::tm& t, char* out, size_t cap) {
  size_t baseLen = 0;
  const char* base = BaseName(programPath, std::strlen(programPath), &baseLen);
  size_t cut = baseLen;
  for (size_t i = baseLen; i > 0; --i)
    if (base[i - 1] == '.') {
      cut = i - 1;
      break;
    }
  SafeText s(out, cap);
  s.Str("coredump/").Str(base, cut).Str(kind == ReportKind::Stack ? "_stack_" : "_");
  s.Dec(static_cast<uint64_t>(t.tm_year + 1900), 4).Chr('-');
  s.Dec(static_cast<uint64_t>(t.tm_mon + 1), 2).Chr('-').Dec(static_cast<uint64_t>(t.tm_mday), 2);
  s.Chr('T').Dec(static_cast<uint64_t>(t.tm_hour), 2).Chr('-');
  s.Dec(static_cast<uint64_t>(t.tm_min), 2).Chr('-').Dec(static_cast<uint64_t>(t.tm_sec), 2);
  s.Str(kind == ReportKind::Stack ? ".txt" : ".dmp");
}

int RunGuarded(void (*step)(void*), void* arg, int seconds) {
  struct sigaction old {};
  if (seconds > 0) {
    struct sigaction sa {};
    sa.sa_sigaction = OnTimeOut;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, &old);
  }
  int gen = gGuard.gen.fetch_add(1) + 1;
  // Both are set between the jump's setting and its taking.
  volatile int timer = -1;
  volatile int ok = 0;
  if (sigsetjmp(gGuard.jump, 1) == 0) {
    gGuard.tid.store(Tid());
    if (seconds > 0) timer = ArmTimer(seconds, gen);
    step(arg);
    ok = 1;
  }
  gGuard.tid.store(0);
  if (timer >= 0) syscall(SYS_timer_delete, static_cast<int>(timer));
  if (seconds > 0) {
    // Ignoring drops a time-out still pending, which the old action might not survive.
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGALRM, &ign, nullptr);
    sigaction(SIGALRM, &old, nullptr);
  }
  return ok;
}

namespace {

// The report proper, on its own stack; ends the process.
[[noreturn]] void Report(void*) {
#ifdef __SANITIZE_ADDRESS__
  __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
  pid_t self = gState.reporter.load();
  const ucontext_t* context = &gFault.context;
  // Owner only, like the reports in it; an existing folder is fine: the file creation decides.
  mkdir("coredump", 0700);
  ProgramPath(gState.programPath, sizeof gState.programPath);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm t{};
  localtime_r(&now.tv_sec, &t);

  ReportName(ReportKind::Stack, gState.programPath, t, gState.reportName, sizeof gState.reportName);
  WriteStackTxt(context, gState.reportName, kSymbolSeconds);

  ReportName(ReportKind::Dump, gState.programPath, t, gState.reportName, sizeof gState.reportName);
  // Owner only: the dump holds the process's memory, passwords included.
  int fd = open(gState.reportName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    WriteErr("FATAL: Failed to create crash dump file.\n");
    _exit(1);
  }
  DumpStep d;
  d.fault = DumpFault{gFault.sig, &gFault.info, context, self, kSnapWaitMs};
  d.fd = fd;
  if (!RunGuarded(RunDump, &d, 0) || !d.ok) WriteErr("FATAL: MiniDumpWriteDump failed.\n");
  fsync(fd);
  close(fd);
  _exit(1);
}

// Runs Report with the stack pointer at the top of the report's stack. The faulting
// thread's own stack may be exhausted, or be a small signal stack of its own.
[[noreturn]] void SwitchToReportStack() {
  if (!gReportStack) Report(nullptr);
#ifdef __SANITIZE_ADDRESS__
  __sanitizer_start_switch_fiber(nullptr, gReportStack, kReportStackSize);
#endif
  char* top = gReportStack + kReportStackSize;  // 16-byte aligned: a page boundary
  asm volatile(
      "mov %0, %%rsp\n\t"
      "call *%1\n\t"
      "ud2"
      :
      : "r"(top), "r"(&Report), "D"(nullptr)
      : "memory");
  __builtin_unreachable();
}

}  // namespace

int CrashFilter(int sig, siginfo_t* info, ucontext_t* context) {
  pid_t self = Tid();
  int expected = 0;
  if (!gState.firstFault.compare_exchange_strong(expected, 1)) {
    // The report broke outside its guarded steps: nothing of it can be trusted any more.
    if (gState.reporter.load() == self) _exit(1);
    // Another thread writes the report; this one leaves its registers for the dump and waits
    // for the end of the process.
    ThreadSnap::Keep(self, context);
    ParkThread();
  }
  gState.reporter.store(self);
  gFault.sig = sig;
  if (info) std::memcpy(&gFault.info, info, sizeof gFault.info);
  std::memcpy(&gFault.context, context, sizeof gFault.context);
  if (context->uc_mcontext.fpregs) {
    std::memcpy(&gFault.context.__fpregs_mem, context->uc_mcontext.fpregs, sizeof gFault.context.__fpregs_mem);
    gFault.context.uc_mcontext.fpregs = &gFault.context.__fpregs_mem;
  }
  ThreadSnap::Keep(self, &gFault.context);
  SwitchToReportStack();
  return 1;
}

}  // namespace launcher
