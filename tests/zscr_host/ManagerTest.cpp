// The script manager: compiling page scripts, running Main, calls by name with their text
// and XML arguments, debugger stops and continuation, and the self-test suite.
#include "HostFixture.h"

namespace {
TEST_F(HostTest, CompilesScriptObjectsAndReportsErrors) {
  int ok = 0;
  EXPECT_NE(Make(u"class Main { fun Main { } }", Page(), &ok), nullptr);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(Make(u"class Other { }", Page(), &ok), nullptr);  // no Main: no object, no error
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(Make(u"class Main { var x,,y; }", Page(), &ok), nullptr);
  EXPECT_EQ(ok, 0);
  ASSERT_FALSE(bridge.calls.empty());
  EXPECT_EQ(bridge.calls.back(), u"ShowErr|1|',' not expected: ,y; }|19");
  bridge.calls.clear();
  EXPECT_EQ(Make(u"class Main { var x,,y; }", nullptr, &ok), nullptr);
  EXPECT_TRUE(bridge.calls.empty());  // without a page the error is only recorded
  mgr->DelObjScr(nullptr);
}

TEST_F(HostTest, ParseScrGivesTheFirstError) {
  int site = -1, pos = -1;
  const zchar* msg = nullptr;
  EXPECT_EQ(mgr->ParseScr(u"class Main { fun Main { x=1; } }", nullptr, &site, &pos, &msg), 0);
  EXPECT_EQ(site, 1040);
  EXPECT_EQ(pos, 24);
  EXPECT_EQ(U16(msg), u"variable name expected");
  EXPECT_EQ(mgr->ParseScr(u"class Main { var x; fun Main { x=1; } }", nullptr, &site, &pos, &msg), 1);
  EXPECT_EQ(site, 0);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(U16(msg), u"");
  EXPECT_EQ(mgr->ParseScr(u"class Main { fun Main { @ } }", Page(), &site, &pos, &msg), 0);
  EXPECT_EQ(site, 1004);
  ASSERT_FALSE(bridge.calls.empty());
  EXPECT_EQ(bridge.calls.back().substr(0, 22), u"ShowErr|1|syntax error");
}

TEST_F(HostTest, CallTextsSplitIntoArguments) {
  const struct {
    const zchar* call;
    const zchar* name;
    bool has;
    std::vector<std::u16string> args;
  } cases[] = {
      {u"f", u"f", false, {}},
      {u"f()", u"f", true, {u""}},
      {u"f(1,'a,b')", u"f", true, {u"1", u"a,b"}},
      {u"f(1, 2)", u"f", true, {u"1", u" 2"}},
      {u"f(')')", u"f", true, {u")"}},
      {u"f('x) y", u"f", true, {u"'x) y"}},
      {u"f(1", u"f", true, {u"1"}},
      {u"f(a)b,c)", u"f", true, {u"a"}},
      {u"f('')", u"f", true, {u""}},
      {u"", u"", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.call));
    const ScrCallText t = ParseCallText(c.call);
    EXPECT_EQ(t.name, c.name);
    EXPECT_EQ(t.hasArgs, c.has);
    EXPECT_EQ(t.args, c.args);
  }
}

TEST_F(HostTest, ExecFunPassesTextAndXmlArguments) {
  Objeto* o = Make(u"class Main { fun Main { } fun f(a=\"A\",b=\"B\",c=\"C\") { return a&\"|\"&b&\"|\"&c; } }");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(Exec(o, u"f"), u"A|B|C");
  EXPECT_EQ(Exec(o, u"f()"), u"|B|C");  // one empty text replaces the first default
  EXPECT_EQ(Exec(o, u"f(1,'a,b')"), u"1|a,b|C");
  EXPECT_EQ(Exec(o, u"f(1, 2)"), u"1| 2|C");
  EXPECT_EQ(Exec(o, u"f(1,2,3,4)"), u"1|2|3");  // beyond the last parameter: dropped
  EXPECT_EQ(Exec(o, u"nope(1)"), u"");          // nothing to call: done at once
  // XML arguments: the list's children from the third on fill the following parameters.
  XmlPtr args(LinkedXml().NvoElm());
  for (const zchar* v : {u"skip1", u"skip2", u"x1", u"x2"}) args->AddChild(u"a", v);
  XmlPtr res(LinkedXml().NvoElm());
  int done = 0, steps = 0;
  EXPECT_EQ(mgr->ExecFun(o, u"f(t)", 1, 1, &done, &steps, nullptr, nullptr, res.get(), args.get()), 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(U16(res->GetVal()), u"t|x1|x2");
  EXPECT_EQ(mgr->ExecFun(nullptr, u"f", 1, 1, &done, &steps, nullptr, nullptr, nullptr, nullptr), 1);
}

TEST_F(HostTest, RunMainRunsOnlyAMainWithAFunctionMain) {
  Objeto* o = Make(u"class Main { var x; fun Main { x=5; } }");
  ASSERT_NE(o, nullptr);
  ScrDebug2 dbg;
  dbg.SetStopLine(7);
  EXPECT_EQ(mgr->RunMain(o, &dbg), 1);
  EXPECT_EQ(Member(o, u"x"), u"5");
  EXPECT_EQ(dbg.GetStopped(), 0);
  Objeto* none = Make(u"class Main { var x; fun Other { x=5; } }");
  EXPECT_EQ(mgr->RunMain(none, nullptr), 1);
  EXPECT_EQ(Member(none, u"x"), u"");
  EXPECT_EQ(mgr->RunMain(nullptr, nullptr), 1);
}

// A failed statement ends the run, and the page sees why.
TEST_F(HostTest, RunMainEndsOnAFailedStatement) {
  Objeto* o = Make(u"class Main { var x,y; fun Main { x=1; y=down(0); x=2; } fun down(n) { return down(n+1); } }");
  ASSERT_NE(o, nullptr);
  bridge.calls.clear();
  EXPECT_EQ(mgr->RunMain(o, nullptr), 1);  // the failed statement ended the body
  EXPECT_EQ(Member(o, u"x"), u"1");
  ASSERT_EQ(bridge.calls.size(), 1u);
  EXPECT_EQ(bridge.calls[0].substr(0, 28), u"ShowErr|1|nested too deeply:");
}

TEST_F(HostTest, BreakpointStopsAndRunDebugContinues) {
  // Lines: 0 "class Main {", 1 the Main head, 2 "a=1;", 3 "b=2;", 4 "c=3;", 5 "}".
  Objeto* o = Make(u"class Main { var a,b,c;\rfun Main {\ra=1;\rb=2;\rc=3;\r} }");
  ASSERT_NE(o, nullptr);
  ScrDebug2 dbg;
  Break(dbg, 3);
  EXPECT_EQ(mgr->RunMain(o, &dbg), 1);
  EXPECT_EQ(dbg.GetStopped(), 1);
  EXPECT_EQ(dbg.GetStopLine(), 3);
  EXPECT_EQ(Member(o, u"a"), u"1");
  EXPECT_EQ(Member(o, u"b"), u"");
  ASSERT_TRUE(Var(dbg, u"a"));  // the members are listed for the panel
  EXPECT_EQ(*Var(dbg, u"a"), u"1");
  // Step over: the stopped statement runs, the next line stops.
  dbg.SetStopped(0);
  int done = 0, steps = 0;
  EXPECT_EQ(mgr->RunDebug(o, kModeStepOver, 0, &done, &steps, &dbg, nullptr, nullptr), 1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(dbg.GetStopped(), 1);
  EXPECT_EQ(dbg.GetStopLine(), 4);
  EXPECT_EQ(Member(o, u"b"), u"2");
  EXPECT_EQ(Member(o, u"c"), u"");
  // Continue: runs to the end.
  dbg.SetStopped(0);
  dbg.SetBrkLines(0, nullptr);
  EXPECT_EQ(mgr->RunDebug(o, kModeCont, 0, &done, &steps, &dbg, nullptr, nullptr), 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Member(o, u"c"), u"3");
  EXPECT_EQ(mgr->RunDebug(o, kModeCont, 0, &done, &steps, &dbg, nullptr, nullptr), 1);  // empty stack
  EXPECT_EQ(done, 1);
}

TEST_F(HostTest, BreakpointsFromTheCompileMarkTheTokens) {
  const int brk[] = {0, 0, 1};
  int ok = 1;
  Objeto* o = mgr->NvoObjScr(0, u"class Main { var a;\rfun Main {\ra=1; } }", &ok, Page(), brk, 3);
  ASSERT_NE(o, nullptr);
  objs.push_back(o);
  // A run without a debugger state never stops.
  EXPECT_EQ(mgr->RunMain(o, nullptr), 1);
  EXPECT_EQ(Member(o, u"a"), u"1");
}

TEST_F(HostTest, SelfTestSuitePasses) {
  ScrDebug2 dbg;
  EXPECT_EQ(mgr->RunTest(&dbg), 1);
}

}  // namespace

namespace {
// Lines: 0 "class Main { var m;", 1 "fun Main {", 2 "var a=1;", 3 "m=F(2);", 4 "}",
// 5 "fun F(p) {", 6 "var q=p*2;", 7 "return q;", 8 "} }".
constexpr const zchar* kDbgSrc =
    u"class Main { var m;\rfun Main {\rvar a=1;\rm=F(2);\r}\rfun F(p) {\rvar q=p*2;\rreturn q;\r} }";

TEST_F(HostTest, AStopListsLocalsThenParametersThenMembers) {
  Objeto* o = Make(kDbgSrc);
  ASSERT_NE(o, nullptr);
  ScrDebug2 dbg;
  Break(dbg, 7);
  EXPECT_EQ(mgr->RunMain(o, &dbg), 1);
  ASSERT_EQ(dbg.GetStopped(), 1);
  EXPECT_EQ(dbg.GetStopLine(), 7);
  EXPECT_EQ(Names(dbg), (std::vector<std::u16string>{u"q", u"p", u"m"}));
  EXPECT_EQ(Vals(dbg), (std::vector<std::u16string>{u"4", u"2", u""}));
  dbg.SetStopped(0);
  int done = 0, steps = 0;
  EXPECT_EQ(mgr->RunDebug(o, kModeCont, 0, &done, &steps, &dbg, nullptr, nullptr), 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Member(o, u"m"), u"4");
}

TEST_F(HostTest, EntryAndExitStopsOfAFunction) {
  Objeto* o = Make(kDbgSrc);
  ASSERT_NE(o, nullptr);
  ScrDebug2 dbg;
  Break(dbg, 5);  // the head of F
  Break(dbg, 8);  // its closing brace
  EXPECT_EQ(mgr->RunMain(o, &dbg), 1);
  ASSERT_EQ(dbg.GetStopped(), 1);
  EXPECT_EQ(dbg.GetStopLine(), 5);
  dbg.SetStopped(0);
  int done = 0, steps = 0;
  EXPECT_EQ(mgr->RunDebug(o, kModeCont, 0, &done, &steps, &dbg, nullptr, nullptr), 1);
  ASSERT_EQ(dbg.GetStopped(), 1);
  EXPECT_EQ(dbg.GetStopLine(), 8);
  EXPECT_EQ(Member(o, u"m"), u"");  // F has not returned yet
  dbg.SetStopped(0);
  EXPECT_EQ(mgr->RunDebug(o, kModeCont, 0, &done, &steps, &dbg, nullptr, nullptr), 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Member(o, u"m"), u"4");
}

TEST_F(HostTest, StepIntoEntersTheCallAndStepOverRunsIt) {
  for (int mode : {kModeStepInto, kModeStepOver}) {
    SCOPED_TRACE(mode);
    Objeto* o = Make(kDbgSrc);
    ASSERT_NE(o, nullptr);
    ScrDebug2 dbg;
    Break(dbg, 3);
    EXPECT_EQ(mgr->RunMain(o, &dbg), 1);
    ASSERT_EQ(dbg.GetStopLine(), 3);
    dbg.SetStopped(0);
    int done = 0, steps = 0;
    EXPECT_EQ(mgr->RunDebug(o, mode, 0, &done, &steps, &dbg, nullptr, nullptr), 1);
    ASSERT_EQ(dbg.GetStopped(), 1);
    if (mode == kModeStepInto) {
      EXPECT_EQ(dbg.GetStopLine(), 6);  // the first statement of F
      EXPECT_EQ(Member(o, u"m"), u"");
    } else {
      EXPECT_EQ(dbg.GetStopLine(), 4);  // the closing brace of Main, F having run
      EXPECT_EQ(Member(o, u"m"), u"4");
    }
  }
}
}  // namespace
