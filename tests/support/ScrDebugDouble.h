// ScrDebugDouble: a debugger state for tests, behaving as the framework's ScrDebug2 does
// (variable pairs, the breakpoint array, five flags, all zero when made).
#pragma once

#include <string>
#include <vector>

#include "scr/ScrDebug.h"

class ScrDebugDouble : public ScrDebug {
public:
  // ORDER ScrDebug
  int GetVarCnt() override { return static_cast<int>(names.size()); }
  int GetVarsDone() override { return varsDone; }
  void SetVarsDone(int d) override { varsDone = d; }
  void ClrData() override;
  const zchar* GetVarName(int i) override;
  const zchar* GetVarVal(int i) override;
  void CopyFrom(ScrDebug* src) override;
  void AddVarVal(const zchar* name, const zchar* val) override;
  int GetStopLine() override { return stopLine; }
  void SetStopLine(int line) override { stopLine = line; }
  int GetPrvLine() override { return prvLine; }
  void SetPrvLine(int line) override { prvLine = line; }
  int GetStopped() override { return stopped; }
  void SetStopped(int s) override { stopped = s; }
  int GetBrkCnt() override { return static_cast<int>(brk.size()); }
  int* GetBrkLines() override { return brk.empty() ? nullptr : brk.data(); }
  void SetBrkLines(int count, const int* lines) override;
  int GetNoStop() override { return noStop; }
  void SetNoStop(int n) override { noStop = n; }

  // Marks line (counted from 0) as a breakpoint, growing the array as needed.
  void Break(int line);
  // The value listed for a name, or null.
  const std::u16string* Var(const std::u16string& name) const;

  std::vector<std::u16string> names, vals;
  std::vector<int> brk;
  int varsDone = 0, prvLine = 0, stopLine = 0, stopped = 0, noStop = 0;
};
