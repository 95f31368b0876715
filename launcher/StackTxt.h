// The stack text of a crash report: one line per frame of the faulting thread, at most 64.
#pragma once

#include <sys/ucontext.h>

#include <cstdint>

namespace launcher {

constexpr int kMaxFrames = 64;

// Done once at start-up so that the walk needs no allocation.
void PrepareStackWalk();

// Writes the stack text of the context to path:
//   "NN: 0x<pc> | <module> + 0x<offset> | <function> + 0x<displacement> | <file>:<line>"
// with the function and the file left out where they are unknown, the module "unknown"
// (offset 0x0) outside any loaded image. Names, files and lines are looked up under a
// time-out of symbolSeconds. A file that cannot be created writes
// "FATAL: Failed to create stack file." on standard error.
void WriteStackTxt(const ucontext_t* context, const char* path, int symbolSeconds);

}  // namespace launcher
