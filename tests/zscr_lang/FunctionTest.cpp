// User functions and calls: defaults, references, text arguments, recursion and its limit,
// method calls on script objects and object creation.
#include <gtest/gtest.h>

#include "HostCtx.h"
#include "ScrTestUtil.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"

namespace {
struct CallCase {
  const zchar* src;   // a whole unit; Main runs first
  const zchar* var;   // the member read afterwards
  const zchar* want;
  const char* note;
};

TEST(Functions, CallsBindTheirArguments) {
  const CallCase cases[] = {
      {u"class Main { var a4; fun Main { calc(33); } fun calc(z1=22,z2=3) { a4=z1+2+z2;} }", u"a4", u"38",
       "one argument, one default"},
      {u"class Main { var a4; fun Main { calc(); } fun calc(z1=22,z2=3) { a4=z1+2+z2;} }", u"a4", u"27", "defaults"},
      {u"class Main { var a; fun Main { a=2; X(a);} fun X(&z) { z+=22;} }", u"a", u"24", "by reference"},
      {u"class Main { var a; fun Main { a=2; X(a);} fun X(&z) { z=5;} }", u"a", u"2",
       "a plain = changes only the parameter"},
      {u"class Main { var a; fun Main { a=2; X(a+0);} fun X(&z) { z+=22;} }", u"a", u"2",
       "an expression has no variable to refer to"},
      {u"class Main { var x,y,r; fun Main { x=9; y=2; r=Macro(\"22\"); } fun Macro(a1=4) { var f1=a1*x+y; return f1;} }",
       u"r", u"200", "a text used as a number"},
      {u"class Main { var g; fun Main { g=0; f(1, h()); } fun f(a) { } fun h() { g=1; } }", u"g", u"0",
       "extra arguments are not evaluated"},
      {u"class Main { var r; fun Main { r=fact(5); } fun fact(n) { if (n<=1) return 1; return n*fact(n-1); } }",
       u"r", u"120", "recursion"},
      {u"class Main { var r; fun Main { r=fact(10); } fun fact(n) { var k=n; if (n<=1) return 1; r=fact(n-1); "
       u"return k*r; } }", u"r", u"3628800", "each level keeps its own locals"},
      {u"class Main { var r; fun Main { r=Calc2(); } fun Calc2() { return Calc(3); } fun Calc(a) { return a*2; } }",
       u"r", u"6", "the value of a call of a call"},
      {u"class Main { var r; fun Main { r=f(,7); } fun f(a,b) { return a&\"|\"&b; } }", u"r", u"|7", "empty argument"},
      {u"class Main { var r; fun Main { r=f(5,); } fun f(a,b=9) { return a&\"|\"&b; } }", u"r", u"5|9",
       "a trailing comma adds no argument"},
      {u"class Main { var r; fun Main { r=-f(2); } fun f(a) { return a*3; } }", u"r", u"-6", "negated call"},
      {u"class Main { var r; fun Main { r=f(1)+f(2); } fun f(a) { var t=a*10; return t; } }", u"r", u"30",
       "two activations in one expression"},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.note);
    Unit u(c.src);
    ASSERT_EQ(u.ok, 1) << "error " << u.site << " at " << u.pos;
    EXPECT_EQ(u.RunMain(), 1);
    EXPECT_EQ(u.Member(c.var), c.want);
  }
}

TEST(Functions, CalledFromOutsideWithTextArguments) {
  Unit u(u"class Main { var x,y; fun Main { x=9; y=2; } fun Macro(a1=4) { var f1=a1*x+y; return f1; } }");
  ASSERT_EQ(u.ok, 1);
  ASSERT_EQ(u.RunMain(), 1);
  for (int mode : {kModeRun, kModeOneStep}) {
    Variable out;
    EXPECT_EQ(u.Call(u"Macro", {u"22"}, &out, mode), 1);
    EXPECT_EQ(U16(out.GetTxt()), u"200");
    EXPECT_EQ(U16(u.obj->FindFun(u"Macro")->FindVar(u"a1", -1, 0, 0)->GetTxt()), u"22");
    EXPECT_EQ(u.Call(u"Macro", {}, &out, mode), 1);
    EXPECT_EQ(U16(out.GetTxt()), u"38");
  }
}

// Runaway recursion ends the call with an error instead of overflowing the stack.
TEST(Functions, RunawayRecursionFailsCleanly) {
  Unit u(u"class Main { var r,s; fun Main { r=1; r=down(0); s=2; } fun down(n) { return down(n+1); } }");
  ASSERT_EQ(u.ok, 1);
  EXPECT_EQ(u.RunMain(), 1);  // Main finished: its failed statement ended the body
  EXPECT_EQ(u.Member(u"s"), u"");
  int site = 0, pos = 0;
  EXPECT_EQ(u.root->GetErr(&site, &pos), kMsgTooDeep);
  EXPECT_EQ(site, kErrCallDepth);
  EXPECT_EQ(u.src.substr(pos, 4), u"down");
  // A deep but bounded recursion still works.
  Unit ok(u"class Main { var r; fun Main { r=sum(200); } fun sum(n) { if (n==0) return 0; return n+sum(n-1); } }");
  EXPECT_EQ(ok.RunMain(), 1);
  EXPECT_EQ(ok.Member(u"r"), u"20100");
}

TEST(Functions, HeadErrorsCarrySiteCodeAndPosition) {
  const struct {
    const zchar* src;
    int site, code;
    const char* note;
  } cases[] = {
      {u"class Main { fun Main { } fun Macro(a1=4 @a2) { } }", 1064, 104, "parameters without a comma"},
      {u"class Main { fun Main { } fun @(a1=4) { } }", 1063, 106, "no name"},
      {u"class Main { fun Main { } fun @if() { } }", 1063, 106, "reserved word"},
      {u"class Main { fun Main { } fun @+() { } }", 1063, 106, "operator"},
      {u"class Main { var x; fun Main { } fun @x() { } }", 1090, 105, "the name of a member variable"},
      {u"class Main { fun Main { } fun get() { return 1; } fun @get() { return 2; } }", 1091, 121,
       "two functions of one name"},
      {u"class Main { fun Main { } fun f(a) @x { } }", 1065, 102, "parameter list without {"},
      {u"class Main { var x; fun Main { x=1; @) } }", 1066, 103, "body stops before its }"},
      {u"class Main { fun Main { @case 1: } }", 1066, 103, "case outside a switch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    Unit u(c.src);
    EXPECT_EQ(u.ok, 0);
    EXPECT_EQ(u.site, c.site);
    EXPECT_EQ(u.code, c.code);
    EXPECT_EQ(u.pos, u.mark);
  }
  // A repeated parameter name fails the declaration without a message of its own.
  Unit rep(u"class Main { fun Main { } fun f(a,a) { } }");
  EXPECT_EQ(rep.ok, 0);
  EXPECT_EQ(rep.site, 0);
}

TEST(Functions, MethodsOfScriptObjects) {
  const CallCase cases[] = {
      {u"class Main { var o,r; fun Main { o=new C(); r=o.get(); } class C { var v; fun get() { return 5; } } }",
       u"r", u"5", "a class without constructor"},
      {u"class Main { var o,r; fun Main { o=new C(1,2); r=o.sum(); } class C { var a,b; fun C(x,y) { a=x; b=y; } "
       u"fun sum() { return a+b; } } }", u"r", u"3", "constructor arguments"},
      // p is bound to no class, so its calls stand in a block, which linking does not check.
      {u"class Main { var o,p,r; fun Main { o=new C(1); p=o; { p.set(7); r=o.get()&p.get(); } } class C { var v; "
       u"fun C(x) { v=x; } fun set(x) { v=x; } fun get() { return v; } } }", u"r", u"17",
       "a copied variable holds its own object"},
      {u"class Main { var o,r; fun Main { o=new C; r=-o.get(); } class C { fun get() { return 4; } } }",
       u"r", u"-4", "negated method call"},
      {u"class Main { var o,r; fun Main { o=new C; r=o.twice(\"21\"); } class C { fun twice(t) { return t*2; } } }",
       u"r", u"42", "arguments reach methods as text"},
      {u"class Main { var o,r; fun Main { o=new C; r=o.f(3) + o.f(4); } class C { var n; fun C() { n=10; } "
       u"fun f(x) { n=n+x; return n; } } }", u"r", u"30", "a method runs in place on its object"},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.note);
    Unit u(c.src);
    ASSERT_EQ(u.ok, 1) << "error " << u.site << " at " << u.pos;
    EXPECT_EQ(u.RunMain(), 1);
    EXPECT_EQ(u.Member(c.var), c.want);
  }
}

TEST(Functions, MethodCallsResumeInOneStepMode) {
  Unit u(u"class Main { var o; fun Main { o=new C(2); } fun F() { return o.get()+o.get(); } class C { var v; "
         u"fun C(x) { v=x*5; } fun get() { var w=v; return w; } } }");
  ASSERT_EQ(u.ok, 1);
  ASSERT_EQ(u.RunMain(), 1);
  Variable out;
  EXPECT_EQ(u.Call(u"F", {}, &out, kModeOneStep), 1);
  EXPECT_EQ(U16(out.GetTxt()), u"20");
}
}  // namespace

namespace {
// A call's locals go when the call ends, also when its copy of the function is kept for
// the next call.
TEST(Functions, ObjectsInLocalsAreReleasedWhenTheCallEnds) {
  GetScrCtx().makeExt[kExtSys] = StubCls<kStubSys>::Make;
  {
    Unit u(u"class Main { var n,m; fun Main { n=f(); m=g(2); } fun f() { var o=new SYS; return 1; } "
           u"fun g(k) { var o=new SYS; if (k>0) return g(k-1); return k; } }");
    ASSERT_EQ(u.ok, 1) << u.site;
    EXPECT_EQ(u.RunMain(), 1);
    EXPECT_EQ(StubCls<kStubSys>::live, 0);
    EXPECT_EQ(u.Member(u"m"), u"0");
    EXPECT_EQ(u.RunMain(), 1);
    EXPECT_EQ(StubCls<kStubSys>::live, 0);
  }
  GetScrCtx().makeExt[kExtSys] = nullptr;
}
}  // namespace

namespace {
// The host and the stub class SYS, answering "4", for the life of a test.
struct StubSysHost {
  HostCtx host;
  StubSysHost() {
    host.Xml = &LinkedXml();
    GetScrCtx().host = &host;
    GetScrCtx().makeExt[kExtSys] = StubCls<kStubSys>::Make;
    StubCls<kStubSys>::answer = u"4";
  }
  ~StubSysHost() {
    StubCls<kStubSys>::answer = nullptr;
    GetScrCtx().makeExt[kExtSys] = nullptr;
    GetScrCtx().host = nullptr;
  }
  StubSysHost(const StubSysHost&) = delete;
  StubSysHost& operator=(const StubSysHost&) = delete;
};

// A call the object reports failed still gives its answer (negated where the call is), and
// leaves the member call's error at the call, alike in the straight and the one-step run.
TEST(Functions, AFailedExternalCallLeavesItsErrorAndItsAnswer) {
  StubSysHost stub;
  const struct {
    const zchar* body;
    bool fails;
    const zchar* want;
    int code;
    const char* note;
  } rows[] = {
      {u"x=o.m(1);", false, u"4", 0, "a call that succeeds"},
      {u"x=-o.m(1);", false, u"-4", 0, "a negated call"},
      {u"x=o.m(1);", true, u"4", 106, "a failed call"},
      {u"x=-o.m(1);", true, u"-4", 106, "a failed negated call"},
      {u"x=o.m(\"1\", \"2\");", false, u"4", 0, "a call on text literals"},
      {u"x=-o.m();", false, u"-4", 0, "a negated call without arguments"},
      {u"x=o.m(\"1\");", true, u"4", 106, "a failed call on a text literal"},
  };
  for (const auto& row : rows) {
    int pos[2] = {};
    for (int mode : {kModeRun, kModeOneStep}) {
      SCOPED_TRACE(std::string(row.note) + (mode == kModeRun ? ", straight" : ", one-step"));
      const std::u16string src = u"class Main { var o,x; fun Main { o=new SYS; } fun Go() { " +
                                 std::u16string(row.body) + u" } }";
      Unit u(src.c_str());
      ASSERT_EQ(u.ok, 1) << u.site;
      ASSERT_EQ(u.RunMain(), 1);
      StubCls<kStubSys>::fails = row.fails;
      Variable out;
      u.Call(u"Go", {}, &out, mode);
      StubCls<kStubSys>::fails = false;
      EXPECT_EQ(u.Member(u"x"), row.want);
      int site = 0;
      EXPECT_EQ(u.root->GetErr(&site, &pos[mode == kModeRun ? 0 : 1]), row.code);
      if (row.code) {
        EXPECT_EQ(site, 1012);
      }
    }
    EXPECT_EQ(pos[0], pos[1]);
  }
}

// A call on text literals alone runs through in one pass of the straight run, and takes
// the one-step run's steps as the same call on variables does: one for each argument, one
// for the call.
TEST(Functions, AnExternalCallOnLiteralsStepsAsOneOnVariables) {
  StubSysHost stub;
  const struct {
    const zchar* lits;
    const zchar* vars;
    const char* note;
  } rows[] = {
      {u"x=o.m();", u"x=o.m();", "no argument"},
      {u"x=o.m(\"a\");", u"x=o.m(a);", "one literal"},
      {u"x=-o.m(\"a\", \"b\", \"c\");", u"x=-o.m(a, b, c);", "three literals, negated"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.note);
    int passes[2][2] = {};  // [literals, variables][straight, one-step]
    for (int form = 0; form < 2; ++form) {
      const std::u16string src = u"class Main { var o,x,a,b,c; fun Main { o=new SYS; a=\"a\"; b=\"b\"; c=\"c\"; } "
                                 u"fun Go() { " + std::u16string(form ? row.vars : row.lits) + u" } }";
      Unit u(src.c_str());
      ASSERT_EQ(u.ok, 1) << u.site;
      ASSERT_EQ(u.RunMain(), 1);
      for (int mode : {kModeRun, kModeOneStep}) {
        StubCls<kStubSys>::calls = 0;
        Variable out;
        EXPECT_EQ(u.Call(u"Go", {}, &out, mode, &passes[form][mode == kModeRun ? 0 : 1]), 1);
        EXPECT_EQ(StubCls<kStubSys>::calls, 1);
        EXPECT_EQ(u.Member(u"x"), row.lits[2] == u'-' ? u"-4" : u"4");
      }
    }
    EXPECT_EQ(passes[0][0], 1);
    EXPECT_EQ(passes[0][1], passes[1][1]);
  }
}

// An external class whose every call waits once: the first Invoke asks to be called again
// later, the second completes with the value 10.
class WaitCls : public ClsExtern {
public:
  class Obj : public ObjExtern {
  public:
    explicit Obj(ClsExtern* c) : cls_(c) {}
    const zchar* GetName() override { return u"SYS"; }
    int SetObjCls(Script*) override { return 0; }
    int IsExt() override { return 1; }
    ClsExtern* GetCls() override { return cls_; }
    void BeginCall(const zchar*) override {}
    void AddArg(EXml*) override {}
    int Invoke(int, int restart, int* done, int* wait, int*, ScrDebug*, const zchar*, EXml* res) override {
      if (restart) {
        ++waits;
        *done = 0;
        *wait = 1;
        return 1;
      }
      *done = 1;
      res->SetVal(u"10");
      return 1;
    }
    int ExecVntCmd(const zchar*, EXml*) override { return 1; }
    const zchar* GetTxt() override { return nullptr; }
    void RunTick() override {}

  private:
    ClsExtern* cls_;
  };
  const zchar* GetName() override { return u"SYS"; }
  int SetObjCls(Script*) override { return 0; }
  int IsExt() override { return 1; }
  ObjExtern* NvoObj(ScrPage) override { return new Obj(this); }
  void DelObj(ObjExtern* o) override { delete o; }
  int IsMethod(const zchar*) override { return 1; }
  static ClsExtern* Make(ScrPage) { return new WaitCls(); }
  static inline int waits = 0;
};

// The run comes back unfinished at the waiting call and resumes there: what the
// expression had computed before it (and the callers' partial values, down a recursion)
// is kept, and nothing before the call runs twice (n counts the calls of cnt).
TEST(Functions, ACallThatWaitsResumesWithItsPartialValues) {
  HostCtx host;
  host.Xml = &LinkedXml();  // the result of an external call is an element
  GetScrCtx().host = &host;
  GetScrCtx().makeExt[kExtSys] = WaitCls::Make;
  const struct {
    const zchar* fun;
    const zchar* arg;
    const zchar* want;
    const zchar* calls;  // n afterwards
    int waits;
    const char* note;
  } cases[] = {
      {u"F", nullptr, u"24", u"2", 1, "partial sum before the wait, a call after it"},
      {u"G", nullptr, u"112", u"1", 1, "the wait inside a called function"},
      {u"R", u"4", u"20", u"0", 1, "the wait at the bottom of a recursion"},
      {u"T", nullptr, u"10|3", u"1", 1, "a text join around the wait"},
      {u"L", nullptr, u"33", u"0", 3, "a loop around the wait: its condition and step go on after it"},
      {u"W", nullptr, u"20,2", u"2", 2, "the wait inside a loop's block"},
      {u"X", nullptr, u"36", u"3", 3, "the wait in a nested block, beside a local of the outer one"},
      {u"Y", nullptr, u"20", u"2", 2, "the wait in a block beside an if whose block breaks"},
      {u"Z", nullptr, u"20r", u"1", 2, "a return out of nested blocks after the wait"},
      {u"C", nullptr, u"40", u"2", 4, "a continue out of a block after the wait"},
      {u"A", nullptr, u"30", u"0", 3, "a compound store of the wait's value in a loop"},
      {u"B", nullptr, u"12", u"2", 1, "a return of the wait's value out of a loop"},
  };
  // A run may come back waiting in one mode and be resumed in the other: the passes of the
  // mixed runs alternate, starting with the first mode named.
  const struct {
    int first, then;
    const char* note;
  } modes[] = {
      {kModeRun, kModeRun, ""},
      {kModeOneStep, kModeOneStep, ", one step"},
      {kModeRun, kModeOneStep, ", run then one step"},
      {kModeOneStep, kModeRun, ", one step then run"},
  };
  for (const auto& m : modes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.note) + m.note);
      Unit u(u"class Main { var o,n,r; fun Main { o=new SYS; n=0; } "
             u"fun F() { r=cnt(1)+o.get()*2+cnt(3); return r; } fun cnt(k) { n=n+1; return k; } "
             u"fun G() { return 100+H(); } fun H() { return cnt(2)+o.get(); } "
             u"fun R(k) { if (k==0) return o.get(); return k+R(k-1); } "
             u"fun T() { return o.get()&\"|\"&cnt(3); } "
             u"fun L() { var s=0; for (var i=0;i<3;i++) s=s+o.get()+i; return s; } "
             u"fun W() { var k=0; var j=0; while (k<20) { k=k+o.get(); n=n+1; j++; } return k&\",\"&j; } "
             u"fun X() { var t=0; for (var i=0;i<3;i++) { var q=i*2; { t=t+o.get()+q; } n=n+1; } return t; } "
             u"fun Y() { var k=0; while (1) { if (k>=20) { break; } { k=k+o.get(); } n=n+1; } return k; } "
             u"fun Z() { var s=0; for (var i=0;i<5;i++) { { s=s+o.get(); if (i==1) { return s&\"r\"; } } n=n+1; } "
             u"return s; } "
             u"fun C() { var s=0; for (var i=0;i<4;i++) { s=s+o.get(); if (i%2==0) { continue; } n=n+1; } return s; } "
             u"fun A() { var s=0; for (var i=0;i<3;i++) s+=o.get(); return s; } "
             u"fun B() { var i=0; while (1) { if (i==2) { return o.get()+i; } n=n+1; i++; } } }");
      ASSERT_EQ(u.ok, 1) << u.site;
      ASSERT_EQ(u.RunMain(), 1);
      WaitCls::waits = 0;
      Variable out;
      int passes = 0;
      std::vector<const zchar*> args;
      if (c.arg) args.push_back(c.arg);
      Funcion* f = u.obj->FindFun(c.fun);
      ASSERT_NE(f, nullptr);
      f->BeginCall(0, nullptr);
      for (const zchar* a : args) f->SetNextArgTxt(a);
      int wait = 0;
      int pass = 0;
      EXPECT_EQ(RunToEnd([&](int, int restart, int* done, int* steps) {
                  const int mode = pass++ % 2 ? m.then : m.first;
                  return f->Exec(mode, restart, done, &wait, steps, u.obj.get(), nullptr, &out);
                }, m.first, &passes),
                1);
      EXPECT_EQ(U16(out.GetTxt()), c.want);
      EXPECT_EQ(u.Member(u"n"), c.calls);
      EXPECT_EQ(WaitCls::waits, c.waits);
      EXPECT_GT(passes, 1);  // the run did come back waiting
    }
  }
  GetScrCtx().makeExt[kExtSys] = nullptr;
  GetScrCtx().host = nullptr;
}

// A run left waiting and started again from the top runs afresh: no statement, loop or
// call takes up the progress the abandoned run had kept in its words.
TEST(Functions, ARunLeftWaitingStartsAfreshWhenRunAgain) {
  HostCtx host;
  host.Xml = &LinkedXml();
  GetScrCtx().host = &host;
  GetScrCtx().makeExt[kExtSys] = WaitCls::Make;
  const struct {
    const zchar* fun;
    const zchar* want;
    int waits;  // every call waits once
    const char* note;
  } cases[] = {
      {u"E", u"10", 1, "an expression statement waiting"},
      {u"A", u"30", 3, "a compound store in a lean loop waiting"},
      {u"W", u"20,2", 2, "a statement of a loop's block waiting"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    Unit u(u"class Main { var o,n; fun Main { o=new SYS; n=0; } "
           u"fun E() { var s; s=o.get(); return s; } "
           u"fun A() { var s=0; for (var i=0;i<3;i++) s+=o.get(); return s; } "
           u"fun W() { var k=0; var j=0; while (k<20) { k=k+o.get(); n=n+1; j++; } return k&\",\"&j; } }");
    ASSERT_EQ(u.ok, 1) << u.site;
    ASSERT_EQ(u.RunMain(), 1);
    Funcion* f = u.obj->FindFun(c.fun);
    ASSERT_NE(f, nullptr);
    Variable out;
    int wait = 0, done = 1, steps = 0;
    f->BeginCall(0, nullptr);
    f->Exec(kModeRun, 1, &done, &wait, &steps, u.obj.get(), nullptr, &out);
    ASSERT_EQ(done, 0);  // left at its first wait
    WaitCls::waits = 0;
    f->BeginCall(0, nullptr);
    int passes = 0;
    EXPECT_EQ(RunToEnd([&](int, int restart, int* d, int* st) {
                return f->Exec(kModeRun, restart, d, &wait, st, u.obj.get(), nullptr, &out);
              }, kModeRun, &passes),
              1);
    EXPECT_EQ(U16(out.GetTxt()), c.want);
    EXPECT_EQ(WaitCls::waits, c.waits);
  }
  GetScrCtx().makeExt[kExtSys] = nullptr;
  GetScrCtx().host = nullptr;
}
}  // namespace
