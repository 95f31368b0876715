// ClsExt2 and ObjExt2: the shared forms of the engine's own native classes and objects,
// and the helpers their methods share.
#pragma once

#include <string>

#include "ZDefs.h"
#include "scr/ClsExtern.h"
#include "scr/ObjExtern.h"

class EXml;

class ClsExt2 : public ClsExtern {
public:
  int SetObjCls(Script*) override { return 0; }
  int IsExt() override { return 1; }
  void DelObj(ObjExtern* obj) override { delete obj; }
};

class ObjExt2 : public ObjExtern {
public:
  int SetObjCls(Script*) override { return 0; }
  int IsExt() override { return 1; }
  int ExecVntCmd(const zchar*, EXml*) override { return 1; }
  const zchar* GetTxt() override { return nullptr; }
  void RunTick() override {}
};

// An argument list made and deleted through the engine's XML factory; null without one.
EXml* NvoArgList();
void DelArgList(EXml* list);

// A copy of a script text with its backslash escapes removed (null reads as empty).
std::u16string UnescCopy(const zchar* text);
// A text from outside the script in backslash form, for handing back to it.
std::u16string EscCopy(const zchar* text);
