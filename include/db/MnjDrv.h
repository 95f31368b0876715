// MnjDrv: the driver factory of a database class library, for hosts other than the engine.
#pragma once

#include "ZDefs.h"

class ClsExtern;
class MnjScrDrv;
struct HostCtx;

// ORDER MnjDrv: the slots below are a cross-library vtable; never reorder them.
class ZIFACE MnjDrv {
public:
  virtual ~MnjDrv() {}                          // 0
  virtual ClsExtern* NvoCls(int kind) = 0;      // 1 kind 0: the database class; else null
  virtual void DelCls(ClsExtern* cls) = 0;      // 2 virtual delete; null ignored
};
inline constexpr int kMnjDrvSlots = 3;

// Zdb8.so "NvoMnjDrv" / "DelMnjDrv".
using NvoMnjDrvFn = MnjDrv* (*)(HostCtx* host, MnjScrDrv* drv);
using DelMnjDrvFn = void (*)(MnjDrv* drv);
