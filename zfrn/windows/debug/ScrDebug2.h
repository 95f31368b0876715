// ScrDebug2: the framework's debugger state, made for every script run and read back when
// the run returns.
#pragma once

#include <string>
#include <vector>

#include "scr/ScrDebug.h"

// Variable pairs in the order the engine listed them (the first pair of a name wins), the
// breakpoint array (one int per source line, 1 marking a breakpoint) and the engine's stop
// record. Everything is zero when made; the object has no lock (user-interface thread only).
class ScrDebug2 final : public ScrDebug {
public:
  ScrDebug2() = default;
  ~ScrDebug2() override = default;

  // ORDER ScrDebug
  int GetVarCnt() override { return static_cast<int>(names_.size()); }
  int GetVarsDone() override { return varsDone_; }
  void SetVarsDone(int done) override { varsDone_ = done; }
  // Pairs and breakpoints go; the lines and flags stay.
  void ClrData() override;
  const zchar* GetVarName(int i) override;
  const zchar* GetVarVal(int i) override;
  // Pairs and breakpoints become copies of the source's; lines and flags are not copied.
  void CopyFrom(ScrDebug* src) override;
  void AddVarVal(const zchar* name, const zchar* val) override;
  int GetStopLine() override { return stopLine_; }
  void SetStopLine(int line) override { stopLine_ = line; }
  int GetPrvLine() override { return prvLine_; }
  void SetPrvLine(int line) override { prvLine_ = line; }
  int GetStopped() override { return stopped_; }
  void SetStopped(int stopped) override { stopped_ = stopped; }
  int GetBrkCnt() override { return static_cast<int>(brk_.size()); }
  int* GetBrkLines() override { return brk_.empty() ? nullptr : brk_.data(); }
  void SetBrkLines(int count, const int* lines) override;
  int GetNoStop() override { return noStop_; }
  void SetNoStop(int noStop) override { noStop_ = noStop; }

private:
  std::vector<std::u16string> names_, vals_;  // parallel, one entry per pair
  std::vector<int> brk_;
  int varsDone_ = 0;
  int prvLine_ = 0;   // line of the previous stop: a step does not stop there again
  int stopLine_ = 0;
  int stopped_ = 0;
  int noStop_ = 0;    // nothing in the framework sets it
};
