// Tree values: cells holding XML elements, by-reference parameters reaching the caller's
// tree, built-ins writing through references, and trees passed to and from functions.
#include <gtest/gtest.h>

#include "Builtins.h"
#include "HostCtx.h"
#include "ScrTestUtil.h"
#include "support/XmlTree.h"

namespace {
// setXmlStr(&data, e1) stands in here for a built-in that writes its reference: the
// caller's tree gets the value e1.
class F_setVal : public FunStock {
public:
  F_setVal() : FunStock(u"setXmlStr") {}
  int Call(int, int, int* done, int*, int* steps, Script2*, ScrDebug*, Variable* res) override {
    if (EXml* e = ArgXml(0, 1)) e->SetVal(ArgTxt(1));
    res->SetTxt(u"");
    return Finish(done, steps);
  }
};

class Trees : public ::testing::Test {
protected:
  void SetUp() override {
    host_.Xml = &LinkedXml();
    GetScrCtx().host = &host_;
    RegisterBuiltin(kBiSetXmlStr, []() -> FunStock* { return new F_setVal(); });
  }
  void TearDown() override {
    RegisterBuiltin(kBiSetXmlStr, nullptr);
    GetScrCtx().host = nullptr;
  }
  static EXml* Tree(Variable& v, const zchar* val) {
    EXml* e = v.GetXml(1);
    e->SetName(u"data");
    e->SetVal(val);
    e->AddChild(u"row", u"r1");
    return e;
  }
  HostCtx host_;
};

TEST_F(Trees, AnElementLeadsEveryReading) {
  Variable v;
  v.SetTxt(u"text");
  Tree(v, u"12.5");
  EXPECT_EQ(U16(v.GetTxt()), u"12.5");
  EXPECT_EQ(v.GetInt(), 12);
  EXPECT_EQ(v.GetDbl(), 12.5);
  v.Clear();
  EXPECT_EQ(v.GetElm(), nullptr);
  EXPECT_EQ(U16(v.GetTxt()), u"0");
}

TEST_F(Trees, CopiesAreDeepAndReachTheCallersTree) {
  Variable a, b;
  Tree(a, u"v");
  b.CopyFrom(&a);
  ASSERT_NE(b.GetElm(), nullptr);
  EXPECT_NE(b.GetElm(), a.GetElm());
  EXPECT_EQ(b.GetElm()->GetChildCount(nullptr), 1u);
  // A linked reference cell writes the tree into the variable it stands for.
  Variable caller, param, src;
  Tree(src, u"new");
  param.SetByRef(true);
  param.SetLink(&caller);
  param.CopyFrom(&src);
  EXPECT_EQ(param.GetElm(), nullptr);
  ASSERT_NE(caller.GetElm(), nullptr);
  EXPECT_EQ(U16(caller.GetElm()->GetVal()), u"new");
  EXPECT_EQ(param.GetXml(0), caller.GetElm());
}

TEST_F(Trees, ScriptsPassTreesByValueAndByReference) {
  Unit u(u"class Main { var d,e,r,t; fun Main { } fun Go() { e=d; setXmlStr(e,\"changed\"); r=Ref(d); t=Val(d); } "
         u"fun Ref(&x) { setXmlStr(x,\"by ref\"); return 1; } fun Val(x) { setXmlStr(x,\"by value\"); return x; } }");
  ASSERT_EQ(u.ok, 1) << u.site;
  Variable* d = u.obj->FindVar(u"d", -1, 0, 0);
  Tree(*d, u"orig");
  Variable out;
  ASSERT_EQ(u.Call(u"Go", {}, &out), 1);
  EXPECT_EQ(u.Member(u"e"), u"changed");   // e got its own copy
  EXPECT_EQ(u.Member(u"d"), u"by ref");    // the reference reached d's tree
  EXPECT_EQ(u.Member(u"t"), u"by value");  // the value parameter's copy came back
  Variable* t = u.obj->FindVar(u"t", -1, 0, 0);
  ASSERT_NE(t->GetElm(), nullptr);
  EXPECT_EQ(t->GetElm()->GetChildCount(nullptr), 1u);
}

TEST_F(Trees, MethodsReceiveTreesAsText) {
  Unit u(u"class Main { var d,o,r; fun Main { o=new C; } fun Go() { r=o.f(d); } class C { fun f(x) { return x&\"!\"; } } }");
  ASSERT_EQ(u.ok, 1);
  ASSERT_EQ(u.RunMain(), 1);
  Tree(*u.obj->FindVar(u"d", -1, 0, 0), u"val");
  Variable out;
  ASSERT_EQ(u.Call(u"Go", {}, &out), 1);
  EXPECT_EQ(u.Member(u"r"), u"val!");
}

TEST_F(Trees, ArgumentsAndResultsAsElements) {
  Unit u(u"class Main { fun Main { } fun Echo(a,b) { return b; } fun Txt(a) { return a&\"-\"; } }");
  ASSERT_EQ(u.ok, 1);
  Funcion* echo = u.obj->FindFun(u"Echo");
  XmlPtr arg(LinkedXml().NvoElm());
  arg->SetName(u"in");
  arg->AddChild(u"c", u"1");
  echo->BeginCall(0, nullptr);
  echo->SetNextArgTxt(u"first");
  echo->SetNextArgXml(arg.get());
  XmlPtr out(LinkedXml().NvoElm());
  int done = 0, wait = 0, steps = 0;
  ASSERT_EQ(echo->ExecToXml(kModeRun, 1, &done, &wait, &steps, u.obj.get(), nullptr, out.get()), 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(out->GetChildCount(nullptr), 1u);  // the element came back whole
  Funcion* txt = u.obj->FindFun(u"Txt");
  txt->BeginCall(0, nullptr);
  txt->SetNextArgTxt(u"x");
  ASSERT_EQ(txt->ExecToXml(kModeRun, 1, &done, &wait, &steps, u.obj.get(), nullptr, out.get()), 1);
  EXPECT_EQ(U16(out->GetVal()), u"x-");
}
}  // namespace
