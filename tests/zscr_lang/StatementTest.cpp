// Statements: every kind run in a unit, and their compile errors with sites and positions.
#include <gtest/gtest.h>

#include "ScrTestUtil.h"

namespace {
// Compiles small script units, runs them and compares what they leave behind, as text or as an
// error's site, code and position. Table rows pair a source with its expected outcome, and the
// loops over whole sources build a new Unit per row, so rows share no compiled state. After a good
// compile, either Main runs and a member is read, or a function is called directly and its result
// is read. The last two tests run one function twice, first in run mode and then in one-step mode
// through repeated Exec passes, and expect the same value from both.
struct RunCase {
  const zchar* src;   // a whole unit
  const zchar* var;   // the member read after Main
  const zchar* want;
  const char* note;
};

TEST(Statements, RunAndLeaveTheirValues) {
  // The sums are chosen so that a wrong iteration shows. In the continue and break row, i=0 adds
  // 2, i=1 is skipped, and i=2 to 4 add 4, 5 and 6, so the break leaves 17. The compound steps go
  // 10, 6, 18, 4.5, so /= must keep the fraction. In the row with a continue inside a switch, i=0
  // to 2 take default and go on with the loop; at 3 the break leaves only the switch, so return i
  // is reached.
  const RunCase cases[] = {
      {u"class Main { var x; fun Main { x=0; for (var i=0;i<4;i++) x+=i+1; } }", u"x", u"10", "for sum"},
      {u"class Main { var x,i; fun Main { x=0; i=0; while(i<4) { x+=i+1; i++;} } }", u"x", u"10", "while sum"},
      {u"class Main { var x,i; fun Main { x=0; i=0; do { x+=i+1; i++;} while(i<4); } }", u"x", u"10", "do sum"},
      {u"class Main { var z; fun Main { z=0; for (var i=0;i<8;i++) { if (i==1) continue; z+=i+2; if (i==4) break; } } }",
       u"z", u"17", "continue and break"},
      {u"class Main { var y; fun Main { var x=1; if (x>1) { y=3;} else y=4; } }", u"y", u"4", "else branch"},
      {u"class Main { var y; fun Main { if (0.5) y=1; else y=2; } }", u"y", u"2", "0.5 is false"},
      {u"class Main { var a; fun Main { a=7; a%=3; } }", u"a", u"1", "%="},
      {u"class Main { var a; fun Main { a=\"43\"; a+=1; } }", u"a", u"44", "+= on a text"},
      {u"class Main { var a; fun Main { a=10; a-=4; a*=3; a/=4; } }", u"a", u"4.5", "compound steps"},
      {u"class Main { var a; fun Main { a=1; a/=0; } }", u"a", u"INF", "/= divides doubles"},
      {u"class Main { var a; fun Main { var a2=1, a2=2; a=a2; } }", u"a", u"2", "var a, a declares one"},
      {u"class Main { var n; fun Main { n=\"\"; for (var i=0;i<3;i++) { var b; n=n&b; b=i; } } }", u"n", u"",
       "a bare declaration empties its variable each time"},
      {u"class Main { var x; fun Main { x=0; do { x++; if (x==5) break; } } }", u"x", u"5", "do without while"},
      {u"class Main { var x; fun Main { x=0; for (var i=0;i<2;i++) x+=i; for (var i=0;i<3;i++) x+=i; } }", u"x",
       u"4", "two loops declare the same name"},
      {u"class Main { var a4,a3; fun Main { a4=4; { var a6=2; a4=a4+a6;} a3=22; } }", u"a4", u"6", "nested block"},
      {u"class Main { var r; fun Main { r=F(); } fun F() { var i=0; while(1) { i++; if (i==3) return i*10; } } }",
       u"r", u"30", "return inside while"},
      {u"class Main { var r; fun Main { r=F(); } fun F() { var i=0; do { i++; if (i==2) return i; } while(1); } }",
       u"r", u"2", "return inside do"},
      {u"class Main { var r; fun Main { r=F(2); } fun F(a) { switch(a) { case 2: return 7; } return 0; } }",
       u"r", u"7", "return inside switch"},
      {u"class Main { var r; fun Main { r=F(); } fun F() { var i=0; for (i=0;i<9;i++) { switch(i) { case 3: break; "
       u"default: continue; } return i; } } }",
       u"r", u"3", "continue through a switch reaches the loop"},
      {u"class Main { var r; fun Main { r=F(); } fun F() { var x=5; } }", u"r", u"", "no return gives empty"},
      {u"class Main { var r; fun Main { r=F(); } fun F() { if (1) return; return 5; } }", u"r", u"", "return without value"},
      {u"class Main { var r; fun Main { r=F(); } fun F() { break; return 5; } }", u"r", u"", "break outside a loop ends the body"},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.note);
    Unit u(c.src);
    // A row that does not compile ends the whole test here, since its members would mean nothing;
    // the checks below only record a failure and go on.
    ASSERT_EQ(u.ok, 1) << "error " << u.site << " at " << u.pos;
    EXPECT_EQ(u.RunMain(), 1);
    // Numbers are compared in their text form, which is why the table can expect 4.5, INF or an
    // empty text alike.
    EXPECT_EQ(u.Member(c.var), c.want);
  }
}

TEST(Statements, SwitchFallsThroughUntilBreak) {
  // With 1, b=6 and c=3 are set, then control falls into case 2, which makes b 7 and breaks:
  // 7+3=10. Entering at 2 skips c=3 and gives 7, so the two results tell a fall-through from a
  // direct entry.
  Unit u(u"class Main { var r; fun Main { } fun Calc(a) { var b=0,c=0; switch(a) { case 1: b=6; c=3; "
         u"case 2: b=7; break; case 3: b=8; break; default: b=9; break; } return b+c; } }");
  ASSERT_EQ(u.ok, 1);
  // The arguments -1 and x match no label and must land in default, giving 9.
  const struct {
    const zchar* arg;
    const zchar* want;
  } cases[] = {{u"1", u"10"}, {u"2", u"7"}, {u"3", u"8"}, {u"4", u"9"}, {u"-1", u"9"}, {u"x", u"9"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.arg));
    // A new result per call, so a value from the previous argument cannot pass for this one. The
    // unit itself is reused for all six calls.
    Variable out;
    EXPECT_EQ(u.Call(u"Calc", {c.arg}, &out), 1);
    EXPECT_EQ(U16(out.GetTxt()), c.want);
  }
  Unit none(u"class Main { var r; fun Main { r=1; switch(r) { case 2: r=5; } } }");
  EXPECT_EQ(none.RunMain(), 1);
  EXPECT_EQ(none.Member(u"r"), u"1");  // no label matches: nothing runs
}

struct ErrCase {
  const zchar* src;  // '@' marks the expected position
  // Tells apart checks that report the same code: sites 1029 to 1033 all carry code 100.
  int site;
  int code;
  const char* note;
};

TEST(Statements, CompileErrorsCarrySiteCodeAndPosition) {
  // Rows with the same code miss the same thing: 118 an opening parenthesis, 117 a closing one,
  // 107 a semicolon, 102 an opening brace, 108 a colon. The mark stands at the token found where
  // the missing one was due, so in "x=1 }" it is the brace and not the end of the expression.
  const ErrCase cases[] = {
      {u"class Main { var x; fun Main { for (x=0;x<1;@var j) x=1; } }", 1029, 100, "var as a list item"},
      {u"class Main { var x; fun Main { for (x=0;x<1;@return) x=1; } }", 1030, 100, "return outside context 0"},
      {u"class Main { var x; fun Main { for (x=0;x<1;@break) x=1; } }", 1031, 100, ""},
      {u"class Main { var x; fun Main { for (x=0;x<1;@continue) x=1; } }", 1032, 100, ""},
      {u"class Main { var x; fun Main { for (@{x=0;};x<1;x++) x=1; } }", 1033, 100, "block outside context 0"},
      {u"class Main { var x; fun Main { { x=1; @) }; } }", 1034, 103, "block not closed"},
      {u"class Main { var x; fun Main { for (@if (x) x=1;x<1;x++) x=1; } }", 1035, 100, ""},
      {u"class Main { var x; fun Main { @y=1; } }", 1040, 109, "unknown target"},
      {u"class Main { var x; fun Main { for (var i=0;i<2;i++) x=i; @i=2; } }", 1040, 109, "loop variable after the loop"},
      {u"class Main { var x; fun Main { x=1 @} }", 1079, 107, "missing ; before }"},
      {u"class Main { var x,y; fun Main { if (x) y=1 @else y=2; } }", 1079, 107, "missing ; before else"},
      {u"class Main { var x; fun Main { var @x=1; } }", 1089, 105, "var of a name in scope"},
      {u"class Main { var x; fun Main { if @x) x=1; } }", 1042, 118, ""},
      {u"class Main { var x; fun Main { if (x @x=1); } }", 1043, 117, ""},
      {u"class Main { var x; fun Main { for @x=0;x<1;x++) x=1; } }", 1044, 118, ""},
      {u"class Main { var x; fun Main { for (x=0 @x<1;x++) x=1; } }", 1045, 107, ""},
      {u"class Main { var x; fun Main { for (x=0;x<1 @x++) x=1; } }", 1046, 107, ""},
      {u"class Main { var x; fun Main { for (x=0;x<1;x++ @x=1); } }", 1047, 117, ""},
      {u"class Main { var x; fun Main { while @x) x=1; } }", 1048, 118, ""},
      {u"class Main { var x; fun Main { while (x @x=1); } }", 1049, 117, ""},
      {u"class Main { var x; fun Main { do @x=1; } }", 1050, 102, ""},
      {u"class Main { var x; fun Main { do { x=1; } while @x); } }", 1051, 118, ""},
      {u"class Main { var x; fun Main { do { x=1; } while (x @;); } }", 1052, 117, ""},
      {u"class Main { var x; fun Main { switch @x) { } } }", 1053, 118, ""},
      {u"class Main { var x; fun Main { switch (@q) { } } }", 1054, 100, "subject is no variable"},
      {u"class Main { var x; fun Main { switch (x @{ }); } }", 1055, 117, ""},
      {u"class Main { var x; fun Main { switch (x) @case 1: x=2; } }", 1056, 102, ""},
      {u"class Main { var x; fun Main { switch (x) { case @-1: x=2; } } }", 1057, 100, "case value not digits"},
      {u"class Main { var x; fun Main { switch (x) { case 1 @x=2; } } }", 1058, 108, ""},
      {u"class Main { var x; fun Main { switch (x) { default @x=2; } } }", 1059, 108, ""},
      {u"class Main { var x; fun Main { switch (x) { @x=2; } } }", 1060, 100, "no label"},
      {u"class Main { var x; fun Main { switch (x) { \"}\" } } }", 1060, 100, "a quoted } is no end"},
      {u"class Main { var x; fun Main { x=2*@/3; } }", 1002, 100, "tokenizer error first"},
  };
  for (const ErrCase& c : cases) {
    // Rows without a note are named by their source, so a failure can still be traced to its row.
    SCOPED_TRACE(c.note[0] ? c.note : ToUtf8(c.src));
    Unit u(c.src);
    EXPECT_EQ(u.ok, 0);
    EXPECT_EQ(u.site, c.site);
    EXPECT_EQ(u.code, c.code);
    // A source without the mark, such as the one with the quoted brace, is held to its site and
    // code only.
    if (u.mark >= 0) {
      EXPECT_EQ(u.pos, u.mark);
    }
  }
}

// Statements deep inside blocks and ifs fail to compile instead of exhausting the stack.
TEST(Statements, NestingBeyondTheLimitIsACompileError) {
  std::u16string deep = u"class Main { var x; fun Main { ";
  // Each if is the body of the one before, so nesting grows by one per round without any braces.
  // Counting from kMaxParseDepth keeps the source too deep when the limit changes.
  for (int i = 0; i < kMaxParseDepth + 5; ++i) deep += u"if (x) ";
  // The braces balance and the innermost statement is valid, which leaves depth as the only reason
  // to fail.
  deep += u"x=1; } }";
  Unit u(deep.c_str());
  EXPECT_EQ(u.ok, 0);
  EXPECT_EQ(u.site, kErrParseDepth);
  EXPECT_EQ(u.code, kMsgTooDeep);
  std::u16string blocks = u"class Main { var x; fun Main { ";
  // These blocks are left open, so no site is pinned below; the parse only has to come back with
  // an error.
  for (int i = 0; i < kMaxParseDepth + 5; ++i) blocks += u"{";
  Unit b(blocks.c_str());
  EXPECT_EQ(b.ok, 0);
}

// In one-step mode every statement kind resumes where it stopped and finishes the same.
TEST(Statements, OneStepRunsGiveTheSameValues) {
  // For n=4 the for loop adds 0, 1 and 3 and skips 2, so s=4. The while takes j up to 3 and the do
  // brings it back to 0. Case 4 adds 100 and falls into default, which adds 1: 105 in all.
  Unit u(u"class Main { var r; fun Main { } fun F(n) { var s=0; for (var i=0;i<n;i++) { if (i==2) continue; "
         u"s+=i; } var j=0; while (j<3) j++; do { j--; } while (j>0); switch (n) { case 4: s+=100; default: s+=1; } "
         u"return s+j; } }");
  ASSERT_EQ(u.ok, 1);
  Variable a, b;
  int passes = 0;
  EXPECT_EQ(u.Call(u"F", {u"4"}, &a, kModeRun), 1);
  Funcion* f = u.obj->FindFun(u"F");
  // The call is set up by hand here: BeginCall first, then the argument, and only then the passes
  // of Exec.
  f->BeginCall(0, nullptr);
  f->SetNextArgTxt(u"4");
  // Lives outside the lambda so that successive passes of Exec work on the same variable.
  int wait = 0;
  EXPECT_EQ(RunToEnd([&](int m, int restart, int* done, int* steps) {
    return f->Exec(m, restart, done, &wait, steps, u.obj.get(), nullptr, &b);
  }, kModeOneStep, &passes), 1);
  EXPECT_EQ(U16(a.GetTxt()), u"105");
  EXPECT_EQ(U16(b.GetTxt()), u"105");
  // A run that finished in a single pass would also give 105; this shows that the work really was
  // split up.
  EXPECT_GT(passes, 20);
}
}  // namespace

namespace {
// A `var` statement's list runs in one-step mode in the passes it always took (the
// statement, the list's holder and the list each wait and count a step); the names land
// where they always did, also when a list holds a nested `var` (an error; the unit runs).
TEST(Statements, VarListsTakeTheirPassesAndDeclareWhereTheyDid) {
  const struct {
    const zchar* body;  // of F
    int ok;             // of the compile
    const zchar* want;  // F's value
    // An exact count, so a change in how often a list waits shows up even when the value stays
    // right.
    int passes;         // in one-step mode
    const char* note;
  } cases[] = {
      {u"var a=1, b=a+1; return a+b;", 1, u"3", 5, "two items"},
      {u"var x; var y=2, z; z=y*3; return x&y&z;", 1, u"26", 8, "bare items"},
      {u"var s=0; for (var i=0;i<3;i++) { var k=i*2; s+=k; } return s;", 1, u"6", 23, "declarations in loops"},
      {u"var a=1, var b=2, c=b+1; b=5; return a&b;", 0, u"", 4, "a nested list (the body ends there)"},
      {u"var a=2, b=F2(a); return b;", 1, u"4", 5, "an item calls"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // F2 doubles its argument for the row whose item calls a function: a=2 gives b=4.
    const std::u16string src = std::u16string(u"class Main { var r; fun Main { } fun F2(n) { return n*2; } fun F() { ") +
                               c.body + u" } }";
    Unit u(src.c_str());
    // Does not stop the test, because the row with the nested list is meant to fail its compile
    // and still be run below.
    EXPECT_EQ(u.ok, c.ok) << "error " << u.site << " at " << u.pos;
    Variable a, b;
    // Expected to return 1 for the row with the compile error too; there the body ends at the bad
    // list and the value is empty.
    EXPECT_EQ(u.Call(u"F", {}, &a, kModeRun), 1);
    EXPECT_EQ(U16(a.GetTxt()), c.want);
    Funcion* f = u.obj->FindFun(u"F");
    ASSERT_NE(f, nullptr);
    f->BeginCall(0, nullptr);
    // Both start at zero for each row, so passes counts this row's run alone.
    int wait = 0, passes = 0;
    EXPECT_EQ(RunToEnd([&](int m, int restart, int* done, int* steps) {
      return f->Exec(m, restart, done, &wait, steps, u.obj.get(), nullptr, &b);
    }, kModeOneStep, &passes), 1);
    EXPECT_EQ(U16(b.GetTxt()), c.want);
    EXPECT_EQ(passes, c.passes);
  }
}
}  // namespace
