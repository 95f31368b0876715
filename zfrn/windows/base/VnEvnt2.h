// VnEvntK2, VnEvntM2, VnEvntS2, VnEvntA2, VnEvntD2, VnEvntR2, VnEvntI2: the seven kinds of
// event a framework window queues.
#pragma once

#include <string>
#include <vector>

#include "zfrn/windows/base/VnEvnt.h"

class ScrDebug2;
struct XmlTbl;

// Event types (GetType) and queue priorities (GetPrio, ascending).
enum EvntType : int {
  kEvntKey = 1,
  kEvntMouse = 2,
  kEvntScr = 3,
  kEvntAction = 4,
  kEvntCloseDlg = 5,
  kEvntCloseRep = 6,
  kEvntFile = 7,
};

// A key event. The page window hands the elements a linked copy, so that what they do to
// it (keep, done, default-button request) reaches this source event while the macro
// recorder can keep the copy.
class VnEvntK2 final : public VnEvntK {
public:
  VnEvntK2(int key, int kind, int shift, int ctrl, int alt);
  ~VnEvntK2() override;  // deletes the copy, or unlinks itself from its source

  // ORDER VnEvnt
  int GetType() override { return kEvntKey; }
  int GetPrio() override { return 5; }
  void DelCopy() override;
  void SetKeep() override;   // a copy passes its keep mark to its source
  void ClrKeep() override;   // a source passes its cleared mark to its copy
  void SetDone() override;   // a copy passes its state to its source
  // ORDER VnEvntK
  int GetKey(int* kind) override;
  void GetKeyAll(int* key, int* kind, int* shift, int* ctrl, int* alt) override;
  // a-z and the Latin-1 small letters 224-254 (except 247) become capitals.
  void UpcaseKey() override;
  // Made on the first call, the same copy later; each call clears the copy's keep mark.
  VnEvntK* GetCopy() override;
  void SetDfltReq() override;  // on this event and on its source

private:
  int key_, kind_, shift_, ctrl_, alt_;
  VnEvntK2* copy_ = nullptr;  // owned
  VnEvntK2* src_ = nullptr;   // not owned: the event this one copies
};

class VnEvntM2 final : public VnEvntM {
public:
  VnEvntM2(int kind, int x, int y, int shift, int ctrl, int alt)
      : kind_(kind), x_(x), y_(y), shift_(shift), ctrl_(ctrl), alt_(alt) {}

  // ORDER VnEvnt
  int GetType() override { return kEvntMouse; }
  int GetPrio() override { return 5; }
  void DelCopy() override {}
  void SetKeep() override {}
  void ClrKeep() override {}
  void SetDone() override {}
  // ORDER VnEvntM
  void GetMouse(int* kind, int* x, int* y) override;
  void GetMouseAll(int* kind, int* x, int* y, int* shift, int* ctrl, int* alt) override;

private:
  int kind_, x_, y_, shift_, ctrl_, alt_;
};

// A queued script call; it carries its own debugger state with a copy of the breakpoints.
class VnEvntS2 final : public VnEvntS {
public:
  VnEvntS2(Objeto* scr, const zchar* call, int bpCount, const int* bps);
  ~VnEvntS2() override;

  // ORDER VnEvnt
  int GetType() override { return kEvntScr; }
  int GetPrio() override { return 3; }
  void DelCopy() override {}
  void SetKeep() override {}
  void ClrKeep() override {}
  void SetDone() override {}
  // ORDER VnEvntS
  void GetScr(Objeto** scr, const zchar** call, int* resume, int* value,
              ScrDebug** dbg) override;
  void SetScrState(int resume, int value) override;

private:
  Objeto* scr_;               // not owned: the page's script object
  std::u16string call_;
  int resume_ = 1;            // a call starts with (1, 0) and resumes with (0, value)
  int value_ = 0;
  ScrDebug2* dbg_ = nullptr;  // owned
};

// A queued action. Its parameter list is an element of the XML library with children r0
// (the code) to r8 and "xml" (a copy of the element passed with the action).
class VnEvntA2 final : public VnEvntA {
public:
  // texts[0] is text 1; each may be null. With num non-zero, r1 holds num instead of text 1.
  VnEvntA2(XmlTbl* xml, int code, int num, const zchar* const texts[8], void* value,
           EXml* item);
  ~VnEvntA2() override;

  // ORDER VnEvnt
  int GetType() override { return kEvntAction; }
  int GetPrio() override { return code_ == 9 ? 0 : 2; }
  void DelCopy() override {}
  void SetKeep() override {}
  void ClrKeep() override {}
  void SetDone() override {}
  // ORDER VnEvntA
  int GetCode() override;
  int GetArgs(const zchar* texts[8], void** value) override;
  EXml* GetXmlItem() override;

private:
  XmlTbl* xml_;            // not owned
  EXml* args_ = nullptr;   // owned, deleted through xml_
  int code_;
  void* value_;            // not owned
};

class VnEvntD2 final : public VnEvntD {
public:
  // ORDER VnEvnt
  int GetType() override { return kEvntCloseDlg; }
  int GetPrio() override { return 0; }
  void DelCopy() override {}
  void SetKeep() override {}
  void ClrKeep() override {}
  void SetDone() override {}
};

class VnEvntR2 final : public VnEvntR {
public:
  // ORDER VnEvnt
  int GetType() override { return kEvntCloseRep; }
  int GetPrio() override { return 0; }
  void DelCopy() override {}
  void SetKeep() override {}
  void ClrKeep() override {}
  void SetDone() override {}
};

// File data: the name and size bytes are copied, and one zero byte follows them.
class VnEvntI2 final : public VnEvntI {
public:
  VnEvntI2(const zchar* name, int size, const void* bytes);

  // ORDER VnEvnt
  int GetType() override { return kEvntFile; }
  int GetPrio() override { return 1; }
  void DelCopy() override {}
  void SetKeep() override {}
  void ClrKeep() override {}
  void SetDone() override {}
  // ORDER VnEvntI
  void GetData(int* size, const zchar** name, const unsigned char** bytes) override;

private:
  std::u16string name_;
  std::vector<unsigned char> bytes_;  // size + 1 bytes, the last one 0
};
