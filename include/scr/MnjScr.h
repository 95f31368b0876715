// MnjScr: the script manager that the script engine hands to the framework.
#pragma once

#include "ZDefs.h"
#include "scr/Script.h"

class EXml;
class MnjFrnScr;
class ObjExtern;
class Objeto;
class ScrDebug;
struct HostCtx;

// ORDER MnjScr: the slots below are a cross-library vtable; never reorder them.
// Script objects are the Objeto instances of class Main made by NvoObjScr; every slot that
// takes one returns 1 for a null object and does nothing (DelObjScr ignores null).
class ZIFACE MnjScr {
public:
  virtual ~MnjScr() {}  // 0 used by DelMnjScr
  // Compiles source into a Main instance; null with *ok 0 on a compile error (already
  // shown through the bridge), null with *ok 1 when the source has no class Main.
  virtual Objeto* NvoObjScr(int firstLine, const zchar* source, int* ok, ScrPage page,
                            const int* breakpoints, int breakpointCount) = 0;  // 1
  virtual void DelObjScr(Objeto* obj) = 0;  // 2 the object and its compile unit
  // Compile-only check: 1 when the source compiles; else 0 with the first error's site id,
  // position and message text (the empty text when there was none).
  virtual int ParseScr(const zchar* source, ScrPage page, int* siteId, int* position,
                       const zchar** message) = 0;  // 3
  virtual int RunMain(Objeto* obj, ScrDebug* debug) = 0;  // 4
  virtual int RunDebug(Objeto* obj, int mode, int restart, int* done, int* steps,
                       ScrDebug* debug, void* ignored, EXml* result) = 0;  // 5
  virtual int ExecFun(Objeto* obj, const zchar* call, int mode, int restart, int* done,
                      int* steps, ScrDebug* debug, void* ignored, EXml* result,
                      EXml* args) = 0;  // 6
  virtual int RunTest(ScrDebug* debug) = 0;  // 7 1 when every self-test passes
  virtual void SendTick(ObjExtern* obj) = 0;  // 8 the keep-alive tick
};
// Counting the destructor as one slot, as the tables elsewhere do.
inline constexpr int kMnjScrSlots = 9;

// Zscr.so "NvoMnjScr" and "DelMnjScr".
using NvoMnjScrFn = MnjScr* (*)(MnjFrnScr* bridge, HostCtx* host);
using DelMnjScrFn = void (*)(MnjScr* manager);
