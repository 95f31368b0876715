// Function bodies of a compiled unit: checked whole by the compile, then kept as their
// tokens only, and parsed again before their first run to the tree the compile made.
#include <gtest/gtest.h>

#include <string>

#include "Class.h"
#include "Funcion.h"
#include "ScrTestUtil.h"

namespace {
std::u16string Num(int i) {
  const std::string s = std::to_string(i);
  return std::u16string(s.begin(), s.end());
}

// The unit holds no node once compiled; the first call of a function parses its body
// once (later calls and other instances add nothing), and what the tree needs of the
// unit is still there.
TEST(RetiredBodies, AUnitHoldsNoNodesUntilAFunctionRuns) {
  Unit u(u"class Main { var r, o;\rfun Main { o = new C(3); r = F(2) & o.get(); }\r"
         u"fun F(a) { var t = 0; for (var i = 0; i < a; i++) { t += i + a; } return t; }\r"
         u"fun Unused(x) { var s = x & \"y\"; while (s != \"\") { s = \"\"; } return s; }\r"
         u"class C { var v; fun C(x) { v = x * 2; } fun get() { return v; } } }\r");
  ASSERT_EQ(u.ok, 1) << "error " << u.site << " at " << u.pos;
  const NodeArena& nodes = u.root->Toks()->nodes;
  EXPECT_EQ(nodes.Held(), 0u);
  ASSERT_EQ(u.RunMain(), 1);
  EXPECT_EQ(u.Member(u"r"), u"56");
  const size_t afterMain = nodes.Held();
  EXPECT_GT(afterMain, 0u);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(u.RunMain(), 1);
    EXPECT_EQ(u.Member(u"r"), u"56");
    Objeto other(u.root->FindCls(u"Main"));
    ASSERT_EQ(RunMainOf(&other, nullptr), 1);
  }
  EXPECT_EQ(nodes.Held(), afterMain) << "a body is parsed again once, for every instance";
  Variable out;
  EXPECT_EQ(u.Call(u"Unused", {u"q"}, &out), 1);
  EXPECT_EQ(U16(out.GetTxt()), u"qy");
}

// Shapes whose second parse reads what the compile left: bindings of `new` to members and
// locals (a second `new` would be refused), the layout of locals and loop variables,
// calls that first run a callee from inside a run, defaults and references, and calls of
// functions that cannot run straight through. Each runs direct and one step at a time.
TEST(RetiredBodies, BodiesParsedAgainRunAsCompiled) {
  // More locals than a number function keeps in registers.
  std::u16string many = u"class Main { fun Main { } fun G(n) {";
  for (int i = 0; i < 40; ++i) many += u" var v" + Num(i) + u" = n + " + Num(i) + u";";
  many += u" return v0 + v39; }\rfun T() { return G(1) + 1; } }";
  const struct {
    std::u16string src;
    const zchar* want;  // what T() gives
    const char* note;
  } cases[] = {
      {u"class Main { var o; fun Main { } fun T() { o = new C(4); return o.get(); }\r"
       u"class C { var v; fun C(x) { v = x; } fun get() { return v + 1; } } }",
       u"5", "a member bound by new in the body that runs"},
      {u"class Main { var o; fun Main { } fun Make() { o = new C(6); } fun T() { Make(); return o.get(); }\r"
       u"class C { var v; fun C(x) { v = x; } fun get() { return v * 2; } } }",
       u"12", "a member bound in one body, its method called from another"},
      {u"class Main { fun Main { } fun T() { var a = 1; var c = new C; var b = 2; return c.f(a) & b; }\r"
       u"class C { fun f(x) { var y = x + 10; return y; } } }",
       u"112", "a local bound by new between other locals"},
      {u"class Main { fun Main { } fun Fib(n) { if (n < 2) { return n; } return Fib(n - 1) + Fib(n - 2); }\r"
       u"fun T() { return Fib(12); } }",
       u"144", "recursion from the first call on"},
      {u"class Main { fun Main { } fun G(n) { var a = n * 2; var b = a + 1; if (b > 100) { return 0; } return a * b; }\r"
       u"fun T() { return G(3) + G(1) * 10; } }",
       u"102", "a number function with locals, first called as a number"},
      {many, u"42", "a number function of 40 locals"},
      {u"class Main { fun Main { } fun A(x) { var k = x * 3; return B(k) + k; }\r"
       u"fun B(y) { var m = 0; for (var i = 0; i < y; i++) { m += i; } return m; }\r"
       u"fun T() { var s = \"\"; for (var j = 1; j <= 3; j++) { s = s & A(j) & \",\"; } return s; } }",
       u"6,21,45,", "callees first run from inside a loop of their caller"},
      {u"class Main { var w; fun Main { } fun D(a, b = 7) { return a * b; } fun R(&z) { z += 22; }\r"
       u"fun T() { w = 2; R(w); R(w); return D(3) & w; } }",
       u"2146", "a default and a reference parameter"},
      {u"class Main { var o; fun Main { } fun T() { o = new C; return o.twice(21) & o.twice(1); }\r"
       u"class C { fun twice(t) { var r = t * 2; return r; } } }",
       u"422", "a method that runs on an object"},
      {u"class Main { fun Main { } fun T() { var n = 0; switch(n) { case 0: n = 3; } do { n = n + 1; } while (n < 5);\r"
       u"return n; } }",
       u"5", "switch and do"},
      // What nodes hold beside their room goes with them when the compile drops the
      // bodies: locals of blocks and loops nested in each other, var lists, switches,
      // member and call records, names and decoded texts of their own, and child lists
      // that grew past their first room.
      {u"class Main { fun Main { } fun T() { var s = 0; for (var i = 0; i < 3; i++) { var a = i * 2;\r"
       u"for (var j = 0; j < 2; j++) { var b = a + j; if (b > 1) { var c = b; s += c; } } } return s; } }",
       u"14", "locals of blocks inside loops inside loops"},
      {u"class Main { fun Main { } fun T() { var a = 1, b = a + 1, c = b * 3; var d, e = c & a;\r"
       u"return a & b & c & e; } }",
       u"12661", "var lists"},
      {u"class Main { fun Main { } fun T() { var n = 2; var out = \"\"; switch(n) { case 1: { var u = 1; out = u; }\r"
       u"case 2: { var w = \"two\"; switch(w) { case 3: out = 3; default: { var z = w & n; out = z; } } } } return out; } }",
       u"two2", "switches nested in the blocks of switches"},
      {u"class Main { var o; fun Main { } fun T() { o = new Counter(1); var p = new Counter(2);\r"
       u"return o.sum(1, 2, 3, 4) & p.sum(o.get(), 5, 6, o.sum(1, 1, 1, 1)) & o.get(); }\r"
       u"class Counter { var base; fun Counter(x) { base = x; } fun sum(a, b, c, d) { return a + b + c + d + base; } fun get() { return base; } } }",
       u"11191", "member calls of many arguments inside each other"},
      {u"class Main { fun Main { } fun Joined(a, b, c, d, e) { return a & b & c & d & e; }\r"
       u"fun T() { var s = \"\"; for (var i = 0; i < 2; i++) { s = s & Joined(i, \"1.50\", \"a text of its own\\#065 after a code\", Joined(i, 1, 2, 3, 4), i + 1 + 2 + 3 + 4) & \";\"; }\r"
       u"return s; } }",
       u"01.50a text of its ownA after a code0123410;11.50a text of its ownA after a code1123411;",
       "long names, a literal text stored decoded, many operands"},
  };
  for (const auto& c : cases) {
    for (int mode : {kModeRun, kModeOneStep}) {
      SCOPED_TRACE(std::string(c.note) + (mode == kModeRun ? " (direct)" : " (one step)"));
      Unit u(c.src.c_str());
      ASSERT_EQ(u.ok, 1) << "error " << u.site << " at " << u.pos;
      EXPECT_EQ(u.root->Toks()->nodes.Held(), 0u);
      Variable out;
      EXPECT_EQ(u.Call(u"T", {}, &out, mode), 1);
      EXPECT_EQ(U16(out.GetTxt()), c.want);
      int site = 0, pos = 0;
      EXPECT_EQ(u.root->GetErr(&site, &pos), 0) << site << " at " << pos;
    }
  }
}

// The source of the unit: n functions, of which one holds an error, on lines of filler
// after each head (line ends, or one line of more than 64K characters), and a class C.
std::u16string ManyFunctions(int n, int bad, const std::u16string& badBody, const std::u16string& filler) {
  std::u16string s = u"class Main { var r;\rfun Main { r = 1; }\r";
  for (int i = 0; i < n; ++i) {
    s += u"fun f" + Num(i) + u"(a, b) {" + filler + u"\r";
    s += i == bad ? badBody : u"  var x = a * 2 + b; if (x > 10) { x = x - 1; }\r  return x;\r";
    s += u"}\r";
  }
  return s + u"class C { }\r}\r";
}

// A body that never runs is still checked whole by the compile: every error keeps its
// site, code and position, however far into the unit, down a long line or deep in blocks.
TEST(RetiredBodies, ErrorsOfBodiesThatNeverRunAreReportedAtTheirPlace) {
  std::u16string deep = u"  var d = 0;\r";
  for (int i = 0; i < 60; ++i) deep += u"if (d == 0) { ";
  deep += u"d = d +@* 2;";
  for (int i = 0; i < 60; ++i) deep += u" }";
  deep += u"\r";
  const std::u16string longLine(70000, u' ');
  std::u16string manyLines;
  for (int i = 0; i < 70000; ++i) manyLines += u"\r";
  const struct {
    std::u16string src;
    int site, code;
    const char* note;
  } cases[] = {
      {ManyFunctions(300, 299, u"  var x = a;\r  x = @) ;\r", u""), 1088, 109, "the last of 300 functions"},
      {ManyFunctions(40, 20, u"  var x = a;\r  @y = 2;\r", u""), 1040, 109, "an unknown variable midway"},
      {ManyFunctions(10, 9, u"  var x = a;\r  x = x +@* 2;\r", longLine), 1002, 100,
       "after a line of 70,000 characters"},
      {ManyFunctions(10, 9, u"  var o;\r  o = new C;\r  o = new @C;\r", manyLines), 1080, 119,
       "a second new after 70,000 lines"},
      {ManyFunctions(5, 3, deep, u""), 1002, 100, "deep in nested blocks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    Unit u(c.src.c_str());
    EXPECT_EQ(u.ok, 0);
    EXPECT_EQ(u.site, c.site);
    EXPECT_EQ(u.code, c.code);
    EXPECT_EQ(u.pos, u.mark);
  }
}

// A fault of a run in a body parsed again is reported at its own token, far into the unit.
TEST(RetiredBodies, RunFaultsOfABodyParsedAgainKeepTheirPosition) {
  const std::u16string longLine(70000, u' ');
  Unit u(ManyFunctions(50, 49, u"  return @f49(a + 1, b);\r", longLine).c_str());
  ASSERT_EQ(u.ok, 1) << "error " << u.site << " at " << u.pos;
  Variable out;
  EXPECT_EQ(u.Call(u"f49", {u"1", u"2"}, &out), 0);
  int site = 0, pos = 0;
  EXPECT_EQ(u.root->GetErr(&site, &pos), kMsgTooDeep);
  EXPECT_EQ(site, kErrCallDepth);
  EXPECT_EQ(pos, u.mark);
}
}  // namespace
