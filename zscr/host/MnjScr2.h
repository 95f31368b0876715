// MnjScr2: the script manager the framework uses to compile page scripts, run their Main,
// call their functions by name, continue debugger runs and run the self-tests.
#pragma once

#include <string>
#include <vector>

#include "scr/MnjScr.h"

class MnjScr2 : public MnjScr {
public:
  // ORDER MnjScr
  Objeto* NvoObjScr(int firstLine, const zchar* source, int* ok, ScrPage page,
                    const int* breakpoints, int breakpointCount) override;
  void DelObjScr(Objeto* obj) override;
  int ParseScr(const zchar* source, ScrPage page, int* siteId, int* position,
               const zchar** message) override;
  int RunMain(Objeto* obj, ScrDebug* debug) override;
  int RunDebug(Objeto* obj, int mode, int restart, int* done, int* steps, ScrDebug* debug,
               void* ignored, EXml* result) override;
  int ExecFun(Objeto* obj, const zchar* call, int mode, int restart, int* done, int* steps,
              ScrDebug* debug, void* ignored, EXml* result, EXml* args) override;
  int RunTest(ScrDebug* debug) override;
  void SendTick(ObjExtern* obj) override;
};

// The parts of a call text "name(arg, 'quoted, arg')": the name up to "(", and the text
// arguments up to the first ")" outside quotes. An argument in single quotes loses them;
// blanks stay. "f()" has one empty argument, "f" none. has is false without "(".
struct ScrCallText {
  std::u16string name;
  bool hasArgs = false;
  std::vector<std::u16string> args;
};
ScrCallText ParseCallText(const zchar* call);
