// The fixture of the built-in object tests: an engine context with the platform double, the
// linked XML library and the recording bridge, and one-line method calls as the engine makes
// them (BeginCall, one AddArg per argument through a scratch element, Invoke).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostCtx.h"
#include "ScrCtx.h"
#include "scr/ClsExtern.h"
#include "scr/ObjExtern.h"
#include "support/ApiTblDouble.h"
#include "support/RecordingMnjFrnScr.h"
#include "support/TestText.h"
#include "support/XmlTree.h"

class ObjTest : public ::testing::Test {
protected:
  // A fake owner page: the objects only hand it back to the bridge.
  static inline ScrPage const kPage = reinterpret_cast<ScrPage>(1);

  void SetUp() override {
    host_.Api = api_.Tbl();
    host_.Xml = xml_;
    ScrCtx& ctx = GetScrCtx();
    saved_ = ctx;
    ctx.host = &host_;
    ctx.bridge = &bridge_;
  }
  void TearDown() override {
    objs_.clear();
    classes_.clear();
    GetScrCtx() = saved_;
  }

  // An object of a class made by maker, deleted through the class at the end of the test.
  ObjExtern* Make(ClsExtern* (*maker)(ScrPage)) {
    classes_.emplace_back(maker(kPage));
    ClsExtern* cls = classes_.back().get();
    ObjExtern* o = cls->NvoObj(kPage);
    objs_.emplace_back(o, ObjDel{cls});
    return o;
  }
  void Delete(ObjExtern* o) {
    for (auto& p : objs_)
      if (p.get() == o) p.reset();
  }

  // Calls a method with text arguments; the result element's text is returned and the
  // Invoke answer left in *ret. The result starts with the text "untouched".
  std::u16string Call(ObjExtern* o, const zchar* method, std::vector<std::u16string> args = {},
                      int* ret = nullptr) {
    std::vector<XmlPtr> elms;
    for (const std::u16string& a : args) {
      elms.emplace_back(LinkedXml().NvoElm());
      elms.back()->SetVal(a.c_str());
    }
    std::vector<EXml*> raw;
    for (auto& e : elms) raw.push_back(e.get());
    return CallElms(o, method, raw, ret);
  }
  std::u16string CallElms(ObjExtern* o, const zchar* method, const std::vector<EXml*>& args,
                          int* ret = nullptr) {
    o->BeginCall(method);
    for (EXml* a : args) o->AddArg(a);
    result_.reset(LinkedXml().NvoElm());
    result_->SetVal(u"untouched");
    int ok = 0, wait = 0, steps = 0;
    int r = o->Invoke(0, 1, &ok, &wait, &steps, nullptr, nullptr, result_.get());
    EXPECT_EQ(ok, 1) << "every call completes at once";
    EXPECT_EQ(wait, 0);
    if (ret) *ret = r;
    return U16(result_->GetVal());
  }
  // An element with children, the form an XML value of a script takes.
  XmlPtr Tree(const zchar* value, std::vector<std::u16string> kids) {
    XmlPtr e(LinkedXml().NvoElm());
    e->SetVal(value);
    for (const std::u16string& k : kids) e->AddChild(u"r", k.c_str());
    return e;
  }

  struct ObjDel {
    ClsExtern* cls;
    void operator()(ObjExtern* o) const { cls->DelObj(o); }
  };

  // The linked XML library comes first: its own platform double must not be the current
  // one, which is api_.
  XmlTbl* xml_ = &LinkedXml();
  ApiTblDouble api_;
  HostCtx host_;
  RecordingMnjFrnScr bridge_;
  XmlPtr result_;
  ScrCtx saved_;
  std::vector<std::unique_ptr<ClsExtern>> classes_;
  std::vector<std::unique_ptr<ObjExtern, ObjDel>> objs_;
};
