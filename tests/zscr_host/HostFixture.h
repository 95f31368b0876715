// A script manager made through NvoMnjScr over a recording bridge, a platform double and
// the linked XML library, with helpers that compile, run and read back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Class.h"
#include "HostCtx.h"
#include "MnjScr2.h"
#include "ScrCtx.h"
#include "Variable.h"
#include "support/ApiTblDouble.h"
#include "support/RecordingMnjFrnScr.h"
#include "support/TestText.h"
#include "support/XmlTree.h"
#include "zfrn/windows/debug/ScrDebug2.h"

ZEXPORT MnjScr* NvoMnjScr(MnjFrnScr* bridge, HostCtx* host);
ZEXPORT void DelMnjScr(MnjScr* manager);

inline ScrPage Page() { return reinterpret_cast<ScrPage>(1); }

// The framework's debugger state read and set as the tests need: a breakpoint on a line
// (counted from 0, the array growing as needed), a listed variable's value, the pairs.
inline void Break(ScrDebug2& d, int line) {
  std::vector<int> b(d.GetBrkLines(), d.GetBrkLines() + d.GetBrkCnt());
  if (static_cast<int>(b.size()) <= line) b.resize(line + 1, 0);
  b[line] = 1;
  d.SetBrkLines(static_cast<int>(b.size()), b.data());
}
inline std::optional<std::u16string> Var(ScrDebug2& d, const std::u16string& name) {
  for (int i = 0; i < d.GetVarCnt(); ++i)
    if (name == d.GetVarName(i)) return std::u16string(d.GetVarVal(i));
  return std::nullopt;
}
inline std::vector<std::u16string> Names(ScrDebug2& d) {
  std::vector<std::u16string> out;
  for (int i = 0; i < d.GetVarCnt(); ++i) out.emplace_back(d.GetVarName(i));
  return out;
}
inline std::vector<std::u16string> Vals(ScrDebug2& d) {
  std::vector<std::u16string> out;
  for (int i = 0; i < d.GetVarCnt(); ++i) out.emplace_back(d.GetVarVal(i));
  return out;
}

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
  // Calls a function by its call text to the end (resuming while it waits) in the run mode
  // (888: one step a pass); its value.
  std::u16string Exec(Objeto* o, const zchar* call, int* ok = nullptr, int* passes = nullptr, int mode = 1) {
    XmlPtr res(LinkedXml().NvoElm());
    int done = 0, steps = 0, n = 0;
    int r = mgr->ExecFun(o, call, mode, 1, &done, &steps, nullptr, nullptr, res.get(), nullptr);
    while (!done && r && ++n < 100)
      r = mgr->ExecFun(o, nullptr, mode, 0, &done, &steps, nullptr, nullptr, res.get(), nullptr);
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
