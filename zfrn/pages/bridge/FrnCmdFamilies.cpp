// The families of frame commands, gathered for the name index.
#include "zfrn/pages/bridge/FrnCmdFamilies.h"

#include "zfrn/pages/report/CfgRepCmds.h"
#include "zfrn/windows/editor/FileCmds.h"

const std::vector<FrnCmdFamily>& FrnCmdFamilies() {
  static const std::vector<FrnCmdFamily> families = {
      {kValCmds, kValCmdCount},
      {kPagCmds, kPagCmdCount},
      {kFileCmds, kFileCmdCount},
      {kCfgRepCmds, kCfgRepCmdCount},
  };
  return families;
}
