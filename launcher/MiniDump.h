// The minidump of the process at a fault: system and process information, every thread with
// its registers and stack, the loaded modules with their build ids, the memory map, and the
// process's private writable memory (data segments, heap, stacks), in the minidump format.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/ucontext.h>

namespace launcher {

struct DumpFault {
  int sig = 0;
  const siginfo_t* info = nullptr;
  const ucontext_t* context = nullptr;  // the faulting thread's registers
  pid_t tid = 0;                        // the faulting thread
  int snapWaitMs = -1;                  // time the other threads get to answer; < 0: not asked
};

// Writes the dump to fd (from offset 0). Other threads asked for their registers are parked
// for good. Returns 1 when everything was written. Uses system calls and static storage only.
int WriteMiniDump(int fd, const DumpFault& fault);

}  // namespace launcher
