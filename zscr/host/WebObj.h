// ClsWeb and ObjWeb: the built-in class WEB, the web request a page serves when the
// libraries run inside a web-serving host. Each request method goes to the host's
// web-request function; the desktop client has none.
#pragma once

#include <string>

#include "ObjExt2.h"
#include "ZDefs.h"

class EXml;

class ClsWeb : public ClsExt2 {
public:
  const zchar* GetName() override { return u"WEB"; }
  ObjExtern* NvoObj(ScrPage page) override;  // null without an XML factory
  int IsMethod(const zchar* name) override;
};

class ObjWeb : public ObjExt2 {
public:
  // request: the page's web request, taken once when the object is made.
  ObjWeb(ScrPage page, ClsWeb* cls, EXml* args, void* request);
  ~ObjWeb() override;

  const zchar* GetName() override { return u"WEB"; }
  ClsExtern* GetCls() override { return cls_; }
  void BeginCall(const zchar* method) override;
  void AddArg(EXml* arg) override;  // keeps the argument's own text only
  // Always complete at once; 0 for a name that is no method. Without a web-request
  // function the request methods leave the result as it is.
  int Invoke(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* debug,
             const zchar* srvAddr, EXml* result) override;

private:
  ScrPage page_;
  std::u16string method_;
  std::u16string reply_;  // the text of "ok"
  std::u16string error_;  // never set by the engine
  void* request_;         // the host's request handle; opaque
  EXml* args_;            // one child per argument of the current call; owned
  ClsWeb* cls_;           // not owned
};

ClsExtern* NvoClsWeb(ScrPage page);
