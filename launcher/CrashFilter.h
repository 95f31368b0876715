// The process's crash reporter: on the first fault (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL)
// it writes a stack text and a minidump under "coredump" in the current folder, named after
// the program and the local time, and ends the process with exit code 1.
//
// Signal safety: the handler starts on the faulting thread's signal stack (the main thread
// gets one at install; other threads run it on their own stack, so a stack overflow there ends
// the process without a report) and writes the report on a stack of its own. It uses system
// calls and static storage only, except for
// - the local time (localtime_r takes the time-zone lock; the zone is loaded at install),
// - the stack walk (libunwind takes the loader's lock to find unwind tables),
// - function names, files and lines (libdw and the demangler allocate); this step runs under
//   a time-out and a guard against faults, so a heap left locked or broken by the fault costs
//   the names, not the report.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/ucontext.h>

#include <ctime>

namespace launcher {

// Installs the handler for the fault signals and the alternate stack of the calling thread.
// Returns 1 when every handler was installed.
int InstallCrashFilter();

// The report of a fault on the calling thread (the signal handler's body). Returns 1 by
// contract, but never returns in practice: the process ends at the end of the report, and a
// thread that faults while another writes the report is parked.
int CrashFilter(int sig, siginfo_t* info, ucontext_t* context);

// Sleeps for ever.
[[noreturn]] void ParkThread();

// The two report names for a program path and a local time:
// "coredump/<base>_stack_CCYY-MM-DDTHH-MM-SS.txt" and "coredump/<base>_CCYY-MM-DDTHH-MM-SS.dmp",
// base being the program's file name without its last extension.
enum class ReportKind { Stack, Dump };
void ReportName(ReportKind kind, const char* programPath, const std::tm& t, char* out, size_t cap);

// Runs step(arg) on the calling thread so that a fault inside it, or the time-out (seconds,
// 0 for none), ends the step early instead of the process. Returns 1 when the step ran to its
// end. The interrupted step's locks and heap are abandoned: nothing it used may be called
// again. Not reentrant.
int RunGuarded(void (*step)(void*), void* arg, int seconds);

// The calling thread's kernel id.
pid_t Tid();

// Writes a message on standard error when the process has one.
void WriteErr(const char* text);

}  // namespace launcher
