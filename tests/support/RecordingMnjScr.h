// RecordingMnjScr: a script manager that compiles nothing and records what it is asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scr/MnjScr.h"

// ParseScr records each source and page and answers with the configured result; RunTest
// counts its calls and answers runTestResult; SendTick records its object; ExecFun records
// its object and call text. Every other slot does nothing and returns its neutral value
// (null, 1).
class RecordingMnjScr : public MnjScr {
public:
  struct Parse {
    std::u16string source;
    ScrPage page;
  };
  std::vector<Parse> parses;
  // Answer of ParseScr: ok, and on failure the site id, position and message.
  int parseOk = 1;
  int parseSite = 0;
  int parsePos = 0;
  std::u16string parseMsg;
  // Sources that fail even when parseOk is 1 (the first call whose source contains it).
  std::u16string failWhenContains;
  int runTestResult = 1;
  int runTestCalls = 0;
  // NvoObjScr records every source; with fakeObjects set it hands out handles 1, 2, ... (never
  // to be run) and DelObjScr records what it is given back.
  int fakeObjects = 0;
  std::vector<std::u16string> compiles;
  std::vector<Objeto*> released;
  std::vector<ObjExtern*> ticks;  // SendTick's objects, in order
  struct Exec {
    Objeto* obj;
    std::u16string call;
  };
  std::vector<Exec> execs;  // ExecFun's calls, in order

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER MnjScr
  Objeto* NvoObjScr(int firstLine, const zchar* source, int* ok, ScrPage page,
                    const int* breakpoints, int breakpointCount) override {
    compiles.push_back(source ? source : u"");
    return fakeObjects ? reinterpret_cast<Objeto*>(static_cast<uintptr_t>(compiles.size())) : nullptr;
  }
  void DelObjScr(Objeto* obj) override {
    if (obj) released.push_back(obj);
  }
  int ParseScr(const zchar* source, ScrPage page, int* siteId, int* position,
               const zchar** message) override {
    parses.push_back({source ? source : u"", page});
    bool fail = !parseOk ||
                (!failWhenContains.empty() && parses.back().source.find(failWhenContains) != std::u16string::npos);
    *siteId = fail ? parseSite : 0;
    *position = fail ? parsePos : 0;
    *message = fail ? parseMsg.c_str() : u"";
    return fail ? 0 : 1;
  }
  int RunMain(Objeto* obj, ScrDebug* debug) override { return 1; }
  int RunDebug(Objeto* obj, int mode, int restart, int* done, int* steps, ScrDebug* debug,
               void* ignored, EXml* result) override { return 1; }
  int ExecFun(Objeto* obj, const zchar* call, int mode, int restart, int* done, int* steps,
              ScrDebug* debug, void* ignored, EXml* result, EXml* args) override {
    execs.push_back({obj, call ? call : u""});
    return 1;
  }
  int RunTest(ScrDebug* debug) override {
    ++runTestCalls;
    return runTestResult;
  }
  void SendTick(ObjExtern* obj) override { ticks.push_back(obj); }
#pragma GCC diagnostic pop
};
