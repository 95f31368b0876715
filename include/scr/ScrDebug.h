// ScrDebug: the debugger state that the framework makes per run and the engine fills.
#pragma once

#include "ZDefs.h"

// ORDER ScrDebug: the slots below are a cross-library vtable; never reorder them.
// Lines count from 0 over the page source; the breakpoint array holds one int per line,
// 1 marking a breakpoint. The engine never deletes the object.
class ZIFACE ScrDebug {
public:
  virtual ~ScrDebug() {}                                        // 0
  virtual int GetVarCnt() = 0;                                  // 1
  virtual int GetVarsDone() = 0;                                // 2
  virtual void SetVarsDone(int done) = 0;                       // 3
  virtual void ClrData() = 0;                                   // 4 pairs and breakpoints
  virtual const zchar* GetVarName(int i) = 0;                   // 5 null out of range
  virtual const zchar* GetVarVal(int i) = 0;                    // 6 null out of range
  virtual void CopyFrom(ScrDebug* src) = 0;                     // 7 pairs and breakpoints
  // Appends a copy; nothing for a null or empty name, a null value or a name already listed.
  virtual void AddVarVal(const zchar* name, const zchar* val) = 0;  // 8
  virtual int GetStopLine() = 0;                                // 9
  virtual void SetStopLine(int line) = 0;                       // 10
  virtual int GetPrvLine() = 0;                                 // 11
  virtual void SetPrvLine(int line) = 0;                        // 12
  virtual int GetStopped() = 0;                                 // 13
  virtual void SetStopped(int stopped) = 0;                     // 14
  virtual int GetBrkCnt() = 0;                                  // 15
  virtual int* GetBrkLines() = 0;                               // 16 owned by the object; null when empty
  virtual void SetBrkLines(int count, const int* lines) = 0;    // 17 a copy
  virtual int GetNoStop() = 0;                                  // 18
  virtual void SetNoStop(int noStop) = 0;                       // 19
};
inline constexpr int kScrDebugSlots = 20;
