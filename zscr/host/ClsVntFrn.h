// ClsVntFrn and ClsVntFrnP: the frame classes FRNT and FRNTP, whose objects pass every call
// to the frame-command dispatcher through the script bridge.
#pragma once

#include "ObjExt2.h"
#include "scr/Script.h"

// FRNT addresses the unit's own page; FRNTP the page of the window that owns the page's
// window (a dialog's script reaching the page that opened it).
class ClsVntFrn : public ClsExt2 {
public:
  ClsVntFrn(ScrPage page, bool owner) : page_(page), owner_(owner) {}
  const zchar* GetName() override { return owner_ ? u"FRNTP" : u"FRNT"; }
  ObjExtern* NvoObj(ScrPage page) override;
  int IsMethod(const zchar* name) override;  // a frame command of the host

private:
  ScrPage page_;  // the compile unit's page
  bool owner_;
};

class ObjVntFrn : public ObjExt2 {
public:
  ObjVntFrn(ScrPage page, ClsVntFrn* cls, bool owner) : page_(page), cls_(cls), owner_(owner) {}
  const zchar* GetName() override { return owner_ ? u"FRNTP" : u"FRNT"; }
  ClsExtern* GetCls() override { return cls_; }
  void BeginCall(const zchar* method) override;
  // FRNT hands the frame an unescaped copy; FRNTP unescapes the caller's element in place.
  void AddArg(EXml* arg) override;
  // FRNT: a text with nothing to unescape goes straight into the frame's arguments.
  int AddArgTxt(const zchar* text) override;
  // FRNT escapes the frame's reply into result; FRNTP lets the frame write result itself.
  // The server address is not used: the page stands for it.
  int Invoke(int mode, int restart, int* done, int* wait, int* steps, ScrDebug* debug,
             const zchar* srvAddr, EXml* result) override;
  // FRNT: the frame may answer into room instead of the blank result, escaped the same way.
  int InvokeRoom(int mode, int restart, int* done, int* wait, int* steps, ScrDebug* debug,
                 const zchar* srvAddr, EXml* result, EXml* room, int* inRoom) override;
  int ExecVntCmd(const zchar* cmd, EXml* result) override;
  const zchar* GetTxt() override;  // FRNT: the result text of the page's window
  // FRNT, texts with nothing to unescape: the frame sets the command up and runs it in one
  // step, its answer escaped as InvokeRoom's.
  int CallTxt(TxtCall& c) override;

private:
  ScrPage page_;
  ClsVntFrn* cls_;  // not owned
  bool owner_;
};

// The makers the compile units use.
ClsExtern* NvoClsVntFrn(ScrPage page);
ClsExtern* NvoClsVntFrnP(ScrPage page);
