// The registers of every thread of the process at a fault, for the minidump: the faulting
// thread's from its signal, the others' from a signal that parks them, or (for a thread that
// blocks signals) its stack and program counters as the kernel reports them.
#pragma once

#include <sys/types.h>
#include <sys/ucontext.h>

#include <atomic>
#include <cstdint>

namespace launcher {

struct ThreadRegs {
  pid_t tid = 0;
  std::atomic<int> state{0};  // SnapState
  gregset_t gregs{};          // REG_* order of the signal context
  uint8_t fx[512]{};          // FXSAVE image of the x87, MMX and SSE state
  bool hasFx = false;
};

enum SnapState : int {
  kSnapNone = 0,     // asked, no answer yet
  kSnapWriting = 1,  // the thread is copying its registers
  kSnapFull = 2,     // every register
  kSnapPartial = 3,  // program counter and stack pointer only
  kSnapGone = 4,     // no registers could be had
};

class ThreadSnap {
public:
  static constexpr int kMaxThreads = 512;

  // Keeps the registers of a thread that faulted: the reporting one, or a later one that is
  // about to be parked. Safe inside a signal handler.
  static void Keep(pid_t tid, const ucontext_t* uc);
  // Asks every other thread for its registers and parks it; waits for the answers up to
  // waitMs, then falls back to the kernel's view. Called once, by the reporting thread.
  static void Collect(pid_t self, int waitMs);

  static int Count();
  static ThreadRegs& At(int i);
};

// Copies a signal context's registers into regs.
void RegsFromContext(const ucontext_t* uc, ThreadRegs* regs);

}  // namespace launcher
