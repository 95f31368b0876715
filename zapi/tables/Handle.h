// Handle: the base of every handle the tables give out (threads, events, files, ports).
#pragma once

#include "api/ApiTbl.h"

namespace zapi {

// Any handle can be closed by ThrClose, EvntDel or FileClose (delete through this base),
// and waited on by EvntWait: threads signal when they end, events when they are set.
class Handle {
public:
  virtual ~Handle() = default;
  virtual int Wait() { return kWaitFailed; }
};

}  // namespace zapi
