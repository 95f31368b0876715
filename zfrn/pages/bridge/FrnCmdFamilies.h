// The families of frame commands the dispatcher runs, each a table of its own.
#pragma once

#include <cstddef>
#include <vector>

#include "zfrn/pages/bridge/FrnCmd.h"

struct FrnCmdFamily {
  const FrnCmdRow* rows;
  size_t count;
};

// Element values and page variables; pages, windows, dialogs and scripts.
extern const FrnCmdRow kValCmds[];
extern const size_t kValCmdCount;
extern const FrnCmdRow kPagCmds[];
extern const size_t kPagCmdCount;

// Every family, in the order the dispatcher looks.
const std::vector<FrnCmdFamily>& FrnCmdFamilies();
