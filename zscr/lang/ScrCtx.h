// ScrCtx: the engine-wide state (bridge, host record, native class hooks) and run constants.
#pragma once

#include <cstddef>

#include "ZDefs.h"
#include "scr/Script.h"

class ClsExtern;
class MnjFrnScr;
struct ApiTbl;
struct HostCtx;
struct XmlTbl;
class EXml;

// Stepping modes handed through every run; any other value runs on.
enum ScrMode : int {
  kModeRun = 0,       // stops at breakpoints only
  kModeDirect = 1,    // direct call from page code: no lines, no steps
  kModeCont = 5,      // continue: breakpoints only
  kModeStepCall = 6,  // inside a stepped-over call: breakpoints only, stop line set
  kModeStepOver = 10,
  kModeStepInto = 11,
  kModeOneStep = 888,  // single-step mode of the self-test suite
};

// Flow codes that statements leave for their enclosing loop or function.
enum ScrFlow : int { kFlowNone = 0, kFlowReturn = 1, kFlowBreak = 2, kFlowContinue = 3 };

// The native classes every compile unit lists, in this order.
// ORDER ExtClass
enum ExtClassId : int { kExtFrnt, kExtFrntP, kExtRep, kExtSys, kExtWeb, kExtClassCount };

// The database class libraries, by the unit's driver number.
enum DbLib : int { kDbNone = 0, kDbZdb8 = 1, kDbZdb7 = 2 };

// One context for the whole library. NvoMnjScr writes the bridge and the host record before
// any other call; the host part fills the hooks. Tests set what they need.
struct ScrCtx {
  MnjFrnScr* bridge = nullptr;
  HostCtx* host = nullptr;
  // Makers of the listed native classes for a unit's page; a missing maker is a class the
  // engine does not offer.
  ClsExtern* (*makeExt[kExtClassCount])(ScrPage page) = {};
  // Makes a class of a database class library (loading it on first use), and deletes one
  // through the library that made it.
  ClsExtern* (*nvaClsDb)(int lib) = nullptr;
  void (*delClsDb)(int lib, ClsExtern* cls) = nullptr;
};
// Inline, so that the hot paths read the bridge without a call.
inline ScrCtx& GetScrCtx() {
  static ScrCtx ctx;
  return ctx;
}

// Shortcuts into the host record; null when it is not set.
XmlTbl* ScrXml();
// Trees through the host's XML factory: a new element (null without a factory), a deep
// copy, and deletion (null is ignored).
EXml* ScrNvoElm();
EXml* ScrNvoElmCopy(EXml* src);
// A deleted element with a name and a short value keeps them, its content dropped, as the
// room ScrTakeRoom hands out (one at a time); others are cleared for ScrNvoElm or freed.
void ScrDelElm(EXml* elm);
// The kept room, now the caller's (null when none is kept): what an external call's answer
// may be written over, so that a result made and replaced at every call allocates nothing.
// It goes back through ScrDelElm, or ScrKeepRoom when nothing wrote to it.
EXml* ScrTakeRoom();
void ScrKeepRoom(EXml* room);
// The elements an external call lends its text arguments in, one per argument: kept
// between calls (outside ScrCtx, which tests save and restore), so that a call made over
// and over with texts of about the same lengths allocates nothing. A call made while they
// are lent out, and arguments past the kept ones, share one element of the call's own.
// Null without a factory.
class ScrArgElm {
public:
  static constexpr size_t kKept = 8;
  ScrArgElm();
  ~ScrArgElm();
  ScrArgElm(const ScrArgElm&) = delete;
  ScrArgElm& operator=(const ScrArgElm&) = delete;
  EXml* At(size_t i);  // the element for argument i

private:
  EXml** kept_ = nullptr;  // the kept elements, while lent to this call
  size_t used_ = 0;        // kept elements this call handed out: 0 to used_
  EXml* own_ = nullptr;
};
// Deletes the kept and spare elements while their factory is still there (the host goes
// next).
void ScrDropKept();
ApiTbl* ScrApi();
inline MnjFrnScr* ScrBridge() { return GetScrCtx().bridge; }

// Limits that keep bad scripts from exhausting the native stack or the host's memory.
inline constexpr int kMaxParseDepth = 200;      // nested parentheses, branches, blocks
inline constexpr int kMaxCallDepth = 256;       // nested calls of script functions
inline constexpr int kMaxCopyValues = 1000000;  // cells one by-value copy of an object may make

// Sites and messages of the limits and of run faults (the other sites belong to their
// parsers).
inline constexpr int kErrParseDepth = 1092;
inline constexpr int kErrCallDepth = 1093;
inline constexpr int kErrCopyLimit = 1094;
inline constexpr int kErrNoMemory = 1095;
inline constexpr int kMsgTooDeep = 122;
inline constexpr int kMsgTooBig = 123;
inline constexpr int kMsgNoMemory = 124;

// A fault met where no node can report it (a value copy over the limit, an allocation that
// failed): it waits here until the statement that ran into it reports it and fails. One
// fault at a time; a later one does not replace a waiting one.
void ScrRaiseFault(int site, int code);
// Takes the waiting fault: 1 with its site and message code, 0 when there is none.
int ScrTakeFault(int* site, int* code);
// A fault is waiting. The engine runs on one thread at a time (the framework serialises
// its calls), so its run state is plain data.
extern int g_scrFaultSite;
inline bool ScrFaultWaiting() { return g_scrFaultSite != 0; }

