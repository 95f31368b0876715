// ObjExtern: an object of an external class; the engine turns each member call into
// BeginCall, one AddArg per argument, then Invoke until the call completes.
#pragma once

#include "ZDefs.h"
#include "scr/MnjFrnScr.h"
#include "scr/Script.h"
#include "scr/TxtCall.h"

class ClsExtern;
class EXml;
class ScrDebug;

// ORDER ObjExtern: slots 0-3 are Script's (the name is the class name); the native class
// libraries implement the same order.
class ZIFACE ObjExtern : public ScriptExt {
public:
  virtual ClsExtern* GetCls() = 0;                                   // 4
  virtual void BeginCall(const zchar* method) = 0;                   // 5 a new call starts over
  // The argument is only lent for this call: an object keeps a copy of what it needs.
  virtual void AddArg(EXml* arg) = 0;                                // 6
  // done 0 on return: the call has not completed and is issued again (BeginCall, AddArg,
  // Invoke with restart 0); wait 1 asks the run to pause. The result says whether the call
  // succeeded; the answer goes into result.
  virtual int Invoke(int mode, int restart, int* done, int* wait, int* steps, ScrDebug* debug,
                     const zchar* srvAddr, EXml* result) = 0;       // 7
  virtual int ExecVntCmd(const zchar* cmd, EXml* result) = 0;        // 8
  virtual const zchar* GetTxt() = 0;                                 // 9 the object as a value, or null
  virtual void RunTick() = 0;                                        // 10 one keep-alive tick
  // AddArg of a plain text (a leaf holding only that value), with no element lent. 0: not
  // taken, the caller passes it by AddArg instead; an object without a text path keeps this.
  virtual int AddArgTxt(const zchar*) { return 0; }                  // 11
  // Invoke into a blank result (as a new element reads), also offered room: an element the
  // caller owns, holding a name and a value of an earlier answer and nothing else, which the
  // object may write its answer over instead of filling result. inRoom 1: the answer is room,
  // result stays as it was given. An object without the use for it keeps this.
  virtual int InvokeRoom(int mode, int restart, int* done, int* wait, int* steps, ScrDebug* debug,
                         const zchar* srvAddr, EXml* result, EXml*, int* inRoom) {  // 12
    *inRoom = 0;
    return Invoke(mode, restart, done, wait, steps, debug, srvAddr, result);
  }
  // BeginCall, AddArgTxt of each text, then InvokeRoom (Invoke without a room), in one; a
  // refused text stops it there, as TxtCall says. The result is the invoke's once every
  // text was taken. An object that passes a call on in one piece overrides this.
  virtual int CallTxt(TxtCall& c) {                                  // 13
    BeginCall(c.method);
    for (c.taken = 0; c.taken < c.count; ++c.taken)
      if (!AddArgTxt(c.texts[c.taken])) return 0;
    const zchar* srv = c.SrvAddr();
    return c.room ? InvokeRoom(c.mode, c.restart, &c.done, &c.wait, c.steps, c.debug, srv, c.result,
                               c.room, &c.inRoom)
                  : Invoke(c.mode, c.restart, &c.done, &c.wait, c.steps, c.debug, srv, c.result);
  }
};
inline constexpr int kObjExternSlots = 14;
