// TxtCall: an external call whose arguments are all plain texts, handed to the host in one
// piece (ObjExtern::CallTxt, MnjFrnScr::ExecFrnCmdTxt) in place of the call slot by slot.
#pragma once

#include "ZDefs.h"
#include "scr/Script.h"

class EXml;
class MnjFrnScr;
class ScrDebug;

struct TxtCall {
  // In: the method, its texts in call order (none null), then the invoke's values.
  const zchar* method = nullptr;
  const zchar* const* texts = nullptr;
  int count = 0;
  int mode = 0;
  int restart = 0;
  int* steps = nullptr;
  ScrDebug* debug = nullptr;
  EXml* result = nullptr;  // never null
  EXml* room = nullptr;    // as InvokeRoom's (result then blank); null: Invoke is meant
  // The invoke's server address is asked of bridge for srvPage (none without a page) just
  // before the invoke, where the engine asks it when it calls slot by slot.
  MnjFrnScr* bridge = nullptr;
  ScrPage srvPage = nullptr;
  // Out: the texts taken. Fewer than count: text [taken] was refused, as AddArgTxt refuses,
  // and nothing was done after it; the caller adds it and the rest slot by slot, then
  // invokes. done, wait and inRoom as the invoke sets them, once every text was taken.
  int taken = 0;
  int done = 0;
  int wait = 0;
  int inRoom = 0;

  const zchar* SrvAddr() const;  // defined beside MnjFrnScr
};
