// The platform layer's process-wide state: one documented context for the whole library.
#pragma once

#include <cstdint>

#include "ZDefs.h"

struct ApiTbl;
struct CncTbl;
class MnjWin;

namespace zapi {

struct PlatformState {
  void* instance = nullptr;         // the launcher's instance handle
  void* previous = nullptr;         // its previous-instance handle
  int32_t startFlag = 1;            // 1 until the entry keeps the launcher's value
  int32_t altDirFlag = 0;           // nothing in the system sets it
  const zchar* baseDir = nullptr;   // not owned: the launcher keeps it alive
  ApiTbl* api = nullptr;            // owned by the entry from filling to shut-down
  CncTbl* cnc = nullptr;            // likewise
  MnjWin* winMgr = nullptr;         // likewise
};

PlatformState& State();

}  // namespace zapi
