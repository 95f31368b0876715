// The families of frame commands, gathered for the name index.
#include "zfrn/pages/bridge/FrnCmdFamilies.h"

const std::vector<FrnCmdFamily>& FrnCmdFamilies() {
  static const std::vector<FrnCmdFamily> families = {
      {kValCmds, kValCmdCount},
      {kPagCmds, kPagCmdCount},
  };
  return families;
}
