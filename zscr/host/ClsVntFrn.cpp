// The frame objects FRNT and FRNTP.
#include "ClsVntFrn.h"

#include "ScrCtx.h"
#include "scr/MnjFrnScr.h"
#include "shared/Escape.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

ObjExtern* ClsVntFrn::NvoObj(ScrPage page) { return new ObjVntFrn(page, this, owner_); }

int ClsVntFrn::IsMethod(const zchar* name) {
  MnjFrnScr* b = ScrBridge();
  if (!b) return 0;
  return (owner_ ? b->IsFrnCmdP(page_, name) : b->IsFrnCmd(page_, name)) != 0;
}

void ObjVntFrn::BeginCall(const zchar* method) {
  MnjFrnScr* b = ScrBridge();
  if (!b) return;
  if (owner_) b->SetFrnCmdP(page_, method);
  else b->SetFrnCmd(page_, method);
}

namespace {

// A text with no backslash: unescaping leaves it as it is.
bool NoBackslash(const zchar* p) {
  if (!p) return false;
  for (; *p; ++p)
    if (*p == u'\\') return false;
  return true;
}

// Neither children nor attributes, and no backslash in the value: unescaping leaves it as
// it is.
bool PlainLeaf(EXml* e) {
  return !e->GetAttCount() && !e->GetChildCount(nullptr) && NoBackslash(e->GetVal());
}

// Nothing in it at all: what a fresh element holds.
bool Blank(EXml* e) {
  return !e->GetNameOrNull() && !e->GetValOrNull() && !e->GetAttCount() &&
         !e->GetChildCount(nullptr) && !e->GetUserData();
}

// No character of the backslash set: escaping leaves the value as it is.
bool ValEscapesToItself(const zchar* p) {
  for (; p && *p; ++p)
    if (IsBackslashChr(*p)) return false;
  return true;
}

// A value alone that escapes to itself.
bool EscapesToItself(EXml* e) {
  return !e->GetAttCount() && !e->GetChildCount(nullptr) && ValEscapesToItself(e->GetValOrNull());
}

// The frame's answer, in room or in result, escaped for the script. An answer in room is a
// name and a value alone: only its value can need escaping.
[[gnu::always_inline]] inline void EscAnswer(EXml* result, EXml* room, int inRoom) {
  EXml* answer = inRoom ? room : result;
  if (!(inRoom ? ValEscapesToItself(room->GetValOrNull()) : EscapesToItself(result))) answer->EscTree();
}

}  // namespace

void ObjVntFrn::AddArg(EXml* arg) {
  MnjFrnScr* b = ScrBridge();
  if (!b || !arg) return;
  if (owner_) {
    b->AddFrnArgP(page_, arg);
    return;
  }
  // The frame copies what it is given: a plain text needs no unescaped copy of its own.
  if (PlainLeaf(arg)) {
    b->AddFrnArg(page_, arg);
    return;
  }
  EXml* copy = ScrNvoElmCopy(arg);
  if (!copy) return;
  copy->UnescTree();
  b->AddFrnArg(page_, copy);
  ScrDelElm(copy);
}

int ObjVntFrn::AddArgTxt(const zchar* text) {
  MnjFrnScr* b = ScrBridge();
  if (!b || owner_ || !NoBackslash(text)) return 0;
  return b->AddFrnArgTxt(page_, text);
}

int ObjVntFrn::Invoke(int mode, int restart, int* done, int* wait, int* steps, ScrDebug* debug,
                      const zchar*, EXml* result) {
  *done = 1;
  MnjFrnScr* b = ScrBridge();
  if (!b) return 1;
  if (owner_) return b->ExecFrnCmdP(mode, restart, done, wait, steps, debug, page_, result);
  // A blank result is what a fresh reply would be: the frame writes it in place.
  if (result && Blank(result)) {
    const int r = b->ExecFrnCmd(mode, restart, done, wait, steps, debug, page_, result);
    if (!EscapesToItself(result)) result->EscTree();
    return r;
  }
  EXml* reply = ScrNvoElm();
  if (!reply) return 0;
  const int r = b->ExecFrnCmd(mode, restart, done, wait, steps, debug, page_, reply);
  reply->EscTree();
  if (result) result->Copy(reply);
  ScrDelElm(reply);
  return r;
}

int ObjVntFrn::InvokeRoom(int mode, int restart, int* done, int* wait, int* steps,
                          ScrDebug* debug, const zchar* srvAddr, EXml* result, EXml* room,
                          int* inRoom) {
  MnjFrnScr* b = ScrBridge();
  if (!b || owner_ || !room || !result) {
    *inRoom = 0;
    return Invoke(mode, restart, done, wait, steps, debug, srvAddr, result);
  }
  *done = 1;
  *inRoom = 0;
  const int r = b->ExecFrnCmdRoom(mode, restart, done, wait, steps, debug, page_, result, room, inRoom);
  EscAnswer(result, room, *inRoom);
  return r;
}

int ObjVntFrn::CallTxt(TxtCall& c) {
  MnjFrnScr* b = ScrBridge();
  // Without a room the frame writes a blank result in place; anything else goes slot by slot.
  bool plain = b && !owner_ && (c.room || (c.result && Blank(c.result)));
  for (int i = 0; plain && i < c.count; ++i) plain = NoBackslash(c.texts[i]);
  if (!plain) return ObjExtern::CallTxt(c);
  c.done = 1;
  c.inRoom = 0;
  const int r = b->ExecFrnCmdTxt(page_, c);
  if (c.taken < c.count) return 0;
  EscAnswer(c.result, c.room, c.inRoom);
  return r;
}

int ObjVntFrn::ExecVntCmd(const zchar* cmd, EXml* result) {
  if (!owner_) return 1;
  MnjFrnScr* b = ScrBridge();
  return b ? b->ExecVntCmd(page_, cmd, result) : 1;
}

const zchar* ObjVntFrn::GetTxt() {
  if (owner_) return nullptr;
  MnjFrnScr* b = ScrBridge();
  return b ? b->GetVntRet(page_) : nullptr;
}

ClsExtern* NvoClsVntFrn(ScrPage page) { return new ClsVntFrn(page, false); }
ClsExtern* NvoClsVntFrnP(ScrPage page) { return new ClsVntFrn(page, true); }
