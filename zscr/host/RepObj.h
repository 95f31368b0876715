// ClsReporte and ObjRep: the built-in class REP, through which a page script drives the
// report of its page. Every method forwards to the report slots of the script bridge.
#pragma once

#include <string>

#include "ObjExt2.h"
#include "ZDefs.h"

class EXml;

class ClsReporte : public ClsExt2 {
public:
  const zchar* GetName() override { return u"REP"; }
  ObjExtern* NvoObj(ScrPage page) override;  // null without an XML factory
  int IsMethod(const zchar* name) override;
};

class ObjRep : public ObjExt2 {
public:
  ObjRep(ScrPage page, ClsReporte* cls, EXml* args);
  ~ObjRep() override;

  const zchar* GetName() override { return u"REP"; }
  ClsExtern* GetCls() override { return cls_; }
  void BeginCall(const zchar* method) override;
  // A plain argument keeps its text only; one with children or attributes is copied whole.
  void AddArg(EXml* arg) override;
  // 0 for a name that is no method (the result is then untouched); else 1.
  int Invoke(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* debug,
             const zchar* srvAddr, EXml* result) override;

private:
  const zchar* Text(int i);  // argument i's text; the empty text when there are fewer
  EXml* Elm(int i);          // argument i; null when there are fewer
  void SetSource();
  void SetPage();

  ScrPage page_;        // the page that made the object; every bridge call names it
  int count_ = 0;       // arguments added since BeginCall
  std::u16string method_;
  EXml* args_;          // child i is argument i; owned, deleted through the XML factory
  ClsReporte* cls_;     // not owned
};

// The class for a compile unit's page (the unit owns it).
ClsExtern* NvoClsReporte(ScrPage page);

// The print and page settings of REP "page", as SetRepPage takes them. Sizes and margins
// in hundredths of a centimetre, scale factors in hundredths.
struct RepPageSet {
  std::u16string printer;
  bool hasPrinter = false;
  int paper = 0, width = 0, length = 0;
  int left = 0, right = 0, top = 0, bottom = 0;
  int scaleX = 0, scaleY = 0;  // 0: natural size (passed as 100)
  int landscape = 0, reserved = 0, monochrome = 0, prompt = 0, headerAlign = 0,
      hideWebAddr = 0;
  int copies = 0, firstPage = 0, lastPage = 0, collate = 0, multiple = 0;
  std::u16string docName;
  bool hasDocName = false;
};
// Reads up to 20 settings: positional ones until the first recognised "key=value".
RepPageSet ParseRepPage(const zchar* const* texts, int count);
