// Runs the program from a scratch folder of its own, beside chosen libraries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

// The build's program folder: where this test, the program and the libraries are.
std::string BinDir();

struct ProgramRun {
  int code = -1;         // exit code, -1 when it did not exit normally
  int signal = 0;        // the signal that ended it
  bool timedOut = false;
  std::string out, err;  // standard output and error
};

// Copies Zelvarine95 into dir with the given libraries ({file to copy, name in dir}).
void StageProgram(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& libs);

// Runs dir's Zelvarine95 with dir as its current folder and the extra environment entries
// ("NAME=value"); killed after timeoutSec.
ProgramRun RunProgram(const TempDir& dir, const std::vector<std::string>& env, int timeoutSec = 120);
