// The frame commands of configuration, reports and element and group properties, as a
// family of rows for the page's frame-command dispatcher.
#pragma once

#include <cstddef>

#include "ZDefs.h"
#include "zfrn/pages/bridge/FrnCmd.h"

// The client version that "config" answers for the section "_z_version".
inline constexpr char16_t kClientVersion[] = u"202606190";

// ORDER CfgRepCmd: the names in the order they are listed for the dispatcher.
inline constexpr size_t kCfgRepCmdCount = 30;
extern const FrnCmdRow kCfgRepCmds[kCfgRepCmdCount];

// The row of a command by its exact name; null when it is none of these.
const FrnCmdRow* FindCfgRepCmd(const zchar* name);
