// ClsSystem and ObjSystem: the built-in class SYS, the local machine's services for page
// scripts (clock, sounds, programs, ports, line devices, printers, services, mail, files).
#pragma once

#include <string>

#include "ObjExt2.h"
#include "SysFileOp.h"
#include "ZDefs.h"

class EXml;

class ClsSystem : public ClsExt2 {
public:
  const zchar* GetName() override { return u"SYS"; }
  ObjExtern* NvoObj(ScrPage page) override;  // null without an XML factory
  int IsMethod(const zchar* name) override;
};

class ObjSystem : public ObjExt2 {
public:
  ObjSystem(ScrPage page, ClsSystem* cls, EXml* args);
  // Ends the mail session, closes the file, the line device and the listing.
  ~ObjSystem() override;

  const zchar* GetName() override { return u"SYS"; }
  ClsExtern* GetCls() override { return cls_; }
  void BeginCall(const zchar* method) override;
  void AddArg(EXml* arg) override;  // keeps the argument's text only
  // 1, except 0 for a name that is no method, for "mail" without arguments or without a
  // connection, when memory runs out, and the dialog's answer for "printdlg".
  int Invoke(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* debug,
             const zchar* srvAddr, EXml* result) override;

private:
  const zchar* Text(int i);  // argument i's text; null when there are fewer
  int Number(int i);         // argument i as an integer; 0 when there are fewer
  int Count();
  void Date(EXml* result);
  void Time(EXml* result);
  void Lpt();
  void Com(EXml* result);
  int Mail(EXml* result);
  void Printers(EXml* result);
  int PrintDlg();
  void PrintParam(EXml* result);

  ScrPage page_;           // the page that made the object; handed to the bridge and devices
  int mailPort_ = 0;       // 0 or less: 25
  // Printer settings as the settings dialog takes them.
  int paper_ = 0, width_ = 0, length_ = 0, landscape_ = 0, quality_ = 0, monochrome_ = 0,
      collate_ = 0, copies_ = 0;
  SysFileSt file_;
  std::u16string method_;
  zchar answer_[kSysAnswerChars] = {};
  std::u16string mailErr_;  // the last error text of the mail library
  bool hasMailErr_ = false;
  void* mail_ = nullptr;    // the mail library's connection
  void* dev_ = nullptr;     // the line device
  EXml* args_;              // child i holds argument i's text; owned
  ClsSystem* cls_;          // not owned
};

ClsExtern* NvoClsSystem(ScrPage page);

// The mail library is bound once for the process; the engine frees it at shut-down.
void SysMailFree();

// The parts of a date text "CCYY-MM-DD" (any mix of "-", "." and "/"), normalised; today
// without a text; 0, 0, 0 for a text without a date.
void ParseYmdTxt(const zchar* text, int* year, int* month, int* day);
// "HH:MM:SS" (":", "." or "," between the parts), missing parts 0.
void ParseTimeTxt(const zchar* text, int* hour, int* minute, int* second);
// A clock reading as "HH:MM:SS": seconds and minutes of 60 and more carry, hours stop at 24.
void FmtClockTxt(int hour, int minute, int second, zchar out[9]);
