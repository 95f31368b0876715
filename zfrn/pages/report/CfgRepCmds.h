// The frame commands of configuration, reports and element and group properties, as rows
// of name and handler for the page's frame-command dispatcher.
#pragma once

#include <cstddef>

#include "ZDefs.h"

class EXml;
class PagZ;
class Vnt2;

// What a frame command runs on.
struct FrnCmdCall {
  PagZ* page = nullptr;    // the page whose script called it
  Vnt2* wnd = nullptr;     // the window that shows the page
  EXml* args = nullptr;    // child i: argument i, by its value
  EXml* result = nullptr;  // the answer; left as it came by commands that yield nothing
  int localPage = 0;       // the page was read from a local location, not from a server
};

// Until the dispatcher runs these rows they keep their own row type, apart from the
// protocol's FrnCmdRow.
// name: the row's own name, which the property commands pass on as the property.
using CfgRepFn = int (*)(FrnCmdCall& call, const zchar* name);

struct CfgRepRow {
  const char16_t* name;
  CfgRepFn run;  // 1
};

// The client version that "config" answers for the section "_z_version".
inline constexpr char16_t kClientVersion[] = u"202606190";

inline constexpr size_t kCfgRepCmdCount = 30;
extern const CfgRepRow kCfgRepCmds[kCfgRepCmdCount];

// The row of a command by its exact name; null when none.
const CfgRepRow* FindCfgRepCmd(const zchar* name);
