// A script manager made through NvoMnjScr over a recording bridge, a platform double and
// the linked XML library, with helpers that compile, run and read back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Class.h"
#include "HostCtx.h"
#include "MnjScr2.h"
#include "ScrCtx.h"
#include "Variable.h"
#include "support/ApiTblDouble.h"
#include "support/RecordingMnjFrnScr.h"
#include "support/ScrDebugDouble.h"
#include "support/TestText.h"
#include "support/XmlTree.h"

ZEXPORT MnjScr* NvoMnjScr(MnjFrnScr* bridge, HostCtx* host);
ZEXPORT void DelMnjScr(MnjScr* manager);

inline ScrPage Page() { return reinterpret_cast<ScrPage>(1); }

class HostTest : public ::testing::Test {
protected:
  void SetUp() override {
    host.Api = api.Tbl();
    host.Xml = xml_;
    mgr = NvoMnjScr(&bridge, &host);
  }
  void TearDown() override {
    for (Objeto* o : objs) mgr->DelObjScr(o);
    DelMnjScr(mgr);
    GetScrCtx().host = nullptr;
  }
  // Compiles a unit for the page; the object is deleted with the fixture.
  Objeto* Make(const zchar* src, ScrPage page = Page(), int* ok = nullptr) {
    int k = 1;
    Objeto* o = mgr->NvoObjScr(0, src, ok ? ok : &k, page, nullptr, 0);
    if (o) objs.push_back(o);
    return o;
  }
  std::u16string Member(Objeto* o, const zchar* name) {
    Variable* v = o ? o->FindVar(name, -1, 0, 0) : nullptr;
    return v ? U16(v->GetTxt()) : u"<none>";
  }
  // Calls a function by its call text to the end (resuming while it waits); its value.
  std::u16string Exec(Objeto* o, const zchar* call, int* ok = nullptr, int* passes = nullptr) {
    XmlPtr res(LinkedXml().NvoElm());
    int done = 0, steps = 0, n = 0;
    int r = mgr->ExecFun(o, call, 1, 1, &done, &steps, nullptr, nullptr, res.get(), nullptr);
    while (!done && r && ++n < 100) r = mgr->ExecFun(o, nullptr, 1, 0, &done, &steps, nullptr, nullptr, res.get(), nullptr);
    if (ok) *ok = r;
    if (passes) *passes = n + 1;
    return U16(res->GetVal());
  }

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api is the current one
  ApiTblDouble api;
  HostCtx host;
  RecordingMnjFrnScr bridge;
  MnjScr* mgr = nullptr;
  std::vector<Objeto*> objs;
};
