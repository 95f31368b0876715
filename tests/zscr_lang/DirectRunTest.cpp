// Code that cannot wait runs straight through when nothing can stop it, and resumably
// (node by node) in the one-step mode. Both runs must give the same values: every program
// below runs both ways, and its answer and members are compared, with the expected answer.
// (The built-ins' own runs are compared with their tests.)
#include <gtest/gtest.h>

#include "HostCtx.h"
#include "ScrTestUtil.h"
#include "support/XmlTree.h"

namespace {
struct Program {
  const zchar* src;   // a unit whose function Go returns the answer
  const zchar* want;  // Go's value
  const char* note;
};

// The members of the instance after the run, as one text.
std::u16string Members(Unit& u) {
  std::u16string all;
  for (int i = 0; i < u.obj->VarCount(); ++i) {
    all += u.obj->VarAt(i)->GetName();
    all += u'=';
    all += u.obj->VarAt(i)->GetTxt();
    all += u';';
  }
  return all;
}

// What a run of Go left: its result, value and error, and the members.
struct GoRun {
  int ok = 0;
  std::u16string answer, members;
  int code = 0, site = 0, pos = 0;
  bool operator==(const GoRun&) const = default;
};

// Compiles p, runs Main, then Go in the mode given.
GoRun RunGo(const Program& p, int mode) {
  GoRun r;
  Unit u(p.src);
  EXPECT_EQ(u.ok, 1) << "error " << u.site << " at " << u.pos;
  if (u.ok != 1) return r;
  EXPECT_EQ(u.RunMain(), 1);
  Variable out;
  r.ok = u.Call(u"Go", {}, &out, mode);
  r.answer = U16(out.GetTxt());
  r.members = Members(u);
  r.code = u.root->GetErr(&r.site, &r.pos);
  return r;
}

// Runs p both ways: the direct run gives p.want, or fails with the call-depth error when
// p.want is null, and the one-step run gives the same value, error, site, position and
// members.
void ExpectSameRuns(const Program& p) {
  const GoRun direct = RunGo(p, kModeRun), oneStep = RunGo(p, kModeOneStep);
  if (p.want) {
    EXPECT_EQ(direct.ok, 1);
    EXPECT_EQ(direct.answer, p.want);
  } else {
    EXPECT_EQ(direct.ok, 0);
    EXPECT_EQ(direct.code, kMsgTooDeep);
    EXPECT_EQ(direct.site, kErrCallDepth);
  }
  EXPECT_EQ(oneStep, direct);
}

class DirectRun : public ::testing::Test {
protected:
  void SetUp() override {
    host_.Xml = &LinkedXml();
    GetScrCtx().host = &host_;
  }
  void TearDown() override { GetScrCtx().host = nullptr; }
  HostCtx host_;
};

TEST_F(DirectRun, BothRunsGiveTheSameValues) {
  const Program programs[] = {
      {u"class Main { var a; fun Main { } fun Go() { a=\"1e3\"; return 5%a & \",\" & 5%(a+0) & \",\" & \"12abc\"*2; } }",
       u"5,5,24", "a text read as a number: the remainder truncates its number"},
      {u"class Main { fun Main { } fun Go() { var t=\"\\#0\"; t=t&\"65\"; return t; } }", u"A",
       "a code group made across the join"},
      {u"class Main { fun Main { } fun Go() { var t=\"\\#092#065\"; t=t&\"x\"; return t; } }", u"Ax",
       "a decoded backslash makes a group the next join decodes"},
      {u"class Main { var n; fun Main { } fun Go() { var t=\"\"; for (var i=0;i<5;i++) t=t&i&\",\"; return t; } }",
       u"0,1,2,3,4,", "an append loop"},
      {u"class Main { var n; fun Main { } fun Go() { var t=\"ab\"; t=t&t&(t&\"c\"); return t; } }", u"abababc",
       "a join that reads its target"},
      {u"class Main { var n; fun Main { } fun Go() { var t=5; t=t&\"x\"; t=t&\"y\"; return t; } }", u"5xy",
       "a number joined"},
      {u"class Main { var n; fun Main { n=0; } fun Go() { return c(0)&&c(1) || c(2) && c(3); } "
       u"fun c(v) { n=n+1; return v; } }", u"1", "logic levels: the and stops, the or goes on"},
      {u"class Main { fun Main { } fun Go() { var a=4; return (a==4?2:3)+(a!=4?20:30)+(0.5?100:200); } }",
       u"232", "conditionals"},
      {u"class Main { fun Main { } fun Go() { var z=0; for (var i=0;i<8;i++) { if (i==1) continue; z+=i+2; "
       u"if (i==4) break; } var w=0; var j=0; while (j<4) { w+=j; j++; } var k=0; do { k++; } while (k<3); "
       u"return z&\"|\"&w&\"|\"&k; } }", u"17|6|3", "loops with break and continue"},
      {u"class Main { fun Main { } fun Go() { var s=\"\"; var a; for (a=1;a<5;a++) { var b=0; var c=0; "
       u"switch(a) { case 1: b=6; c=3; case 2: b=7; break; case 3: b=8; break; default: b=9; } s=s&(b+c); } "
       u"return s; } }", u"10789", "switch with fall-through"},
      {u"class Main { var g; fun Main { } fun Go() { var a=7; a%=\"3.9\"; var b=\"43\"; b+=1; var c=9; c/=2; "
       u"return a&\",\"&b&\",\"&c; } }", u"1,44,4.5", "compound assignments"},
      {u"class Main { var m; fun Main { } fun Go() { m=2; X(m); var q=3; X(q); return m&\",\"&q&\",\"&Y(5); } "
       u"fun X(&z) { z+=22; } fun Y(a, b=4) { return a*b; } }", u"24,25,20", "references and defaults"},
      {u"class Main { fun Main { } fun Go() { return fact(10)&\",\"&fib(15); } "
       u"fun fact(n) { if (n<=1) return 1; return n*fact(n-1); } fun fib(n) { if (n<2) return n; "
       u"return fib(n-1)+fib(n-2); } }", u"3628800,610", "recursion"},
      {u"class Main { var o,p; fun Main { } fun Go() { o=new C(3); p=o; var r; { r=o.get()&p.get(); } return r; } "
       u"class C { var v; fun C(x) { v=x*2; } fun get() { return v; } } }", u"66", "creation, copies and methods"},
      {u"class Main { var a; fun Main { } fun Go() { a=1; var b=-a*2; var c=-(a+1); var d=!a; "
       u"return b&c&d; } }", u"-2-20", "minus and negation"},
      // Arithmetic over constants and the activation's variables alone runs in flat form
      // in the direct run: every step must give what its node gives.
      {u"class Main { fun Main { } fun Go() { var a=0; var m=-1; var x=(a*m)+(a*m)*1; var y=0-(a*m)*2; "
       u"return x&\",\"&y&\",\"&(1/(a-a)+2)*3&\",\"&-(a*m)*1; } }", u"0,0,6,0", "zeros, signed and divided by"},
      {u"class Main { fun Main { } fun Go() { var a=\"12abc\"; var b=7; var c=3000000000; "
       u"return (a*2+1)%b-b%(a-12)&\",\"&(c+1)%b*2&\",\"&(b-10)%(a-9)*1&\",\"&(b/2)%2*2; } }", u"4,-4,0,2",
       "remainders of texts, of 0, of numbers past the integers and of fractions"},
      {u"class Main { fun Main { } fun Go() { var a=1; var e=0.00000000001; "
       u"return ((a+e)>a)&((a+e)>=a)&((a-e)<a)&((a+e)<=a)&((a+e*10)==a)&((a+e*100)!=a)&(a*2-2==0)&(!(a-1)*3)&(!(a*2)+1); } }",
       u"111001131", "comparisons inside their tolerance and negations"},
      {u"class Main { fun Main { } fun Go() { var a=2; var b=\"x\"; "
       u"return a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a+(a*3))))))))))))))))))))))))))&\",\"&(a*b+1)*2&\",\"&(b-a)*(a-b); } }",
       u"58,2,-4", "a subtree deeper than the flat form takes, and text operands"},
      {u"class Main { fun Main { } fun Go() { var s=0; for (var i=0;i<50;i++) s=s+i*2-(i%7)/3+(i*i>100)*(i-1); "
       u"return s; } }", u"3532", "an arithmetic loop"},
      // A loop of stores of such numbers and steps runs without its statement nodes.
      {u"class Main { fun Main { } fun Go() { var a=0; var b=0; var c=0; var p=0; var i=0; "
       u"while (i<6) { a=a+i; b=i<3; p=i*2; i++; c=c-1; } return a&\",\"&b&\",\"&p&\",\"&c&\",\"&i; } }",
       u"15,0,10,-6,6", "a block of stores, comparisons, products and steps"},
      {u"class Main { var m; fun Main { } fun Go() { var k=10; do { k=k+1; } while (k<5); "
       u"for (var j=5;j>0;j--) m=j*3+1-0; var t=\"2.5\"; for (var q=0;q<2;q++) t++; return k&\",\"&m&\",\"&t; } }",
       u"11,4,4.5", "a do loop runs once, a member stored, a text stepped"},
      {u"class Main { fun Main { } fun Go() { var k=3; var n=0; while (k*10000000000) { k--; n=n+1; } var s=0; "
       u"for (var i=0;i<3;i++) for (var j=0;j<i;j++) s=s+i*10+j; for (var e=5;e<3;e++) s=s+1000; "
       u"return n&\",\"&s&\",\"&k; } }",
       u"3,51,0", "a condition past the integers, nested loops, no pass at all"},
      // A body without that form runs by its nodes between the flat condition and step.
      {u"class Main { fun Main { } fun Go() { var t=\"\"; var i=0; var u=\"\"; var k=0; do { u=u&k; k++; } while (k<3); "
       u"for (i=0;i<9;i++) { t=t&d(i); if (i==3) return t&\"|\"&u; } return \"no\"; } fun d(x) { return x*2; } }",
       u"0246|012", "a call and a return in the body, a do loop of joins"},
      {u"class Main { fun Main { } fun Go() { var a=0; var t=\"\"; for (var i=0;i<4;i++) { a=a+i; t=t&i; } return a&t; } }",
       u"60123", "a body whose flat first half is run by its nodes alone"},
      // Such a loop holds its cells' numbers in registers for the whole loop.
      {u"class Main { fun Main { } fun Go() { var s=0; var a=-7.5; var c=3000000000; var z=0; var b=-2.5; "
       u"for (var i=-3;i<4;i++) s=s+(i%3)*10+a%(i+0.5)+(c+i)%(i-1)+i%z+(a-i)%b+(0-c)%(i*2)+i/(i-i)+i/z+i/0; "
       u"return s; } }",
       u"-12", "remainders of negative, fractional, huge and zero operands, divisions by 0"},
      {u"class Main { fun Main { } fun Go() { var i=0; var x=0.5; var t=\"3\"; while (i<5) { x=x+i; t=t+1-0; i++; } "
       u"var n=0; while (n<i) n++; var d=0; do { d=d+3; } while (d<10); "
       u"if (i==5) return x&\",\"&t&\",\"&n&\",\"&d&\",\"&(i*1); return \"no\"; } }",
       u"10.5,8,5,12,5", "cells read after the loop, by the next loop's condition and by a do loop's"},
      {u"class Main { var m; var k; fun Main { m=\"a\"; k=\"x\"; } fun Go() { "
       u"for (var i=0;i<3;i++) { m=i*2+1; i++; } for (var j=0;j<0;j++) k=j+1; "
       u"var o=new C(2); for (var e=0;e<2;e++) o=e+1; return m&\",\"&k&\",\"&o; } "
       u"class C { var v; fun C(x) { v=x; } } }",
       u"5,x,2", "a member stored, a member no pass stores, an object replaced"},
      {u"class Main { fun Main { } fun Go() { var s=0; for (var i=0;i<4;i++) { var j=0; while (j<i) { s=s+j*i; j++; } "
       u"s=s+0.5; } var t=\"ab\"; for (var k=0;k<0;k++) t=k+1; return s&\",\"&t; } }",
       u"13,ab", "an inner loop's stores read by the outer loop, a text no pass stores"},
      {u"class Main { fun Main { } fun Go() { var s=0; var q=0; var e=0; var g=0; var w=0; var n=0; "
       u"for (var i=0;i<7;i++) { q=i*5%3; e=i==2; g=i<3; w=i%4*1.5; s=s+w; w=i*3%4; n=!i; s=s+q*100+e*10+g+w*1000+n; } "
       u"return s&\",\"&q&\",\"&e&\",\"&g&\",\"&w&\",\"&n; } }",
       u"11627.5,0,0,0,2,0", "products, remainders, comparisons and negations stored by their nodes"},
      // A call read as a number, of a function that only computes a number from its value
      // parameters, runs the function's flat form.
      {u"class Main { fun Main { } fun Go() { return 0+fib(12)&\",\"&2*fact(8)&\",\"&(ev(7)+ev(10)*10); } "
       u"fun fib(n) { if (n<2) return n; return fib(n-1)+fib(n-2); } "
       u"fun fact(n) { if (n<=1) { return 1; } else { n=n*fact(n-1); return n; } } "
       u"fun ev(n) { if (n==0) return 1; return od(n-1); } fun od(n) { if (n==0) return 0; return ev(n-1); } }",
       u"144,80640,10", "recursion, a return from a nested block, mutual recursion"},
      {u"class Main { var n; fun Main { n=0; } fun Go() { var q=4; return (two(5)+1)&\",\"&(two(5,1,k())+1)&\",\"&"
       u"(inc(q)+0)&\",\"&q&\",\"&(half(\"9\")+half(\"12abc\")+t(1)+none(2)+(1<lt(3))); } "
       u"fun two(a, b) { return a-b; } fun k() { n=n+1; return 1; } fun inc(&z) { z+=1; return z; } "
       u"fun half(x) { return x/2; } fun t(x) { return \"7x\"; } fun none(x) { x=x*2; } fun lt(x) { x=x+1; return x; } }",
       u"6,5,5,5,18.5", "fewer and more arguments, a reference, texts in and out, no return"},
      {u"class Main { fun Main { } fun Go() { var a=-1; return (0+neg(a))&\",\"&(0+neg(0))&\",\"&(1+d(3,0))&\",\"&"
       u"(0+r(3000000000))&\",\"&(0+r(-7.5)); } "
       u"fun neg(x) { return 0-x*0; } fun d(x, y) { return x/y; } fun r(x) { return x%7; } }",
       u"0,0,1,-2,0", "zeros, a division by 0, remainders past the integers and of fractions"},
      {u"class Main { var o; fun Main { o=new C(); } fun Go() { var s=\"\"; for (var i=0;i<4;i++) { "
       u"if (i==0) { s=s&\"z\"; } else { var v=o.twice(i); switch(i) { case 2: { s=s&\"<\"&v&\">\"; break; } "
       u"default: s=s&v; } } } return s; } class C { fun C() { } fun twice(x) { return x*2; } } }",
       u"z2<4>6", "a method called in the blocks of an if and a switch, a break out of a case's block"},
  };
  for (const Program& p : programs) {
    SCOPED_TRACE(p.note);
    const GoRun direct = RunGo(p, kModeRun), oneStep = RunGo(p, kModeOneStep);
    EXPECT_EQ(direct.ok, 1);
    EXPECT_EQ(direct.answer, p.want);
    EXPECT_EQ(oneStep.answer, direct.answer);
    EXPECT_EQ(oneStep.members, direct.members);
  }
}
// A loop whose body calls a method (which may wait) runs resumably even in a pass that
// cannot stop; its condition and step then run straight, flat where they can. Both runs
// must agree with each other and with the answer: flow codes out of the body, errors and
// their positions, what the body and the step store.
TEST_F(DirectRun, LoopsAroundMethodCallsGiveTheSameRuns) {
  GetScrCtx().makeExt[kExtSys] = StubCls<kStubSys>::Make;
  StubCls<kStubSys>::answer = u"2";
  const zchar* const kMore =
      u" fun lt(v) { return v<3; } class C { fun C() { } fun sq(x) { return x*x; } fun one() { return 1; } fun txt(x) { return \"<\"&x&\">\"; } "
      u"fun deep(n) { return deep(n+1); } }";
  const struct {
    std::u16string src;  // Go's body, in a class Main with members o (a C), e (a SYS), s and x, and lt
    const zchar* want;   // Go's value; null: Go fails with the call-depth error
    const char* note;
  } cases[] = {
      {u"var i; for (i=0;i<9;i++) { if (i==2) continue; s=s&o.sq(i)&\",\"; if (i==5) break; } return s&i;",
       u"0,1,9,16,25,5", "continue and break out of the body; the step skipped by the break"},
      {u"var i=0; var t=0; while (i<4) { x=o.sq(i); t=t+x; i++; } return t&\"|\"&x&\"|\"&i;", u"14|9|4",
       "a member stored from the call, the step inside the body"},
      {u"var i; for (i=0;i<100;i++) if (o.sq(i)>10) return i*10; return -1;", u"40", "a return out of the body"},
      {u"var k=0; do { k=k+o.one(); } while (k<3); var m=5; do { m=m+o.one(); } while (m<3); return k&\",\"&m;",
       u"3,6", "do loops: the body before the condition, once when it fails"},
      {u"var i; var j; var t=0; for (i=0;i<4;i++) for (j=0;j<i;j++) t=t+o.sq(j)*10+i; return t&\",\"&i&j;",
       u"74,43", "nested loops around the call"},
      {u"var t; var n=0; for (t=\"1\";t<100;t=t&\"0\") n=n+o.one(); s=o.txt(t); return n&s;", u"2<100>",
       "a text read by the condition, a text step, which has no flat form"},
      {u"var i=0; while (lt(i)) { s=s&o.txt(i); i++; } return s;", u"<0><1><2>",
       "a condition that calls a function, which has no flat form"},
      {u"var i; for (i=0;i<5;i=i+2) s=s&o.txt(i); return s&i;", u"<0><2><4>6", "a step stored, texts joined"},
      {u"var i; for (i=0;i<3;i++) s=s+o.deep(0); return s;", nullptr, "an error in the body"},
      {u"var i=0; while (i<3+o.deep(0)) i++; return i;", nullptr, "an error in the condition"},
      // Bodies in blocks: the block's statement and its list keep their words as a run
      // that may stop keeps them.
      {u"var i; var t=0; for (i=0;i<3;i++) { var q=o.sq(i); var c=new C(); t=t+q+c.one(); } return t;", u"8",
       "locals of the block, one holding an object, made again on every pass"},
      {u"var i; for (i=0;i<9;i++) { { if (i==1) { continue; } } { s=s&o.txt(i); { if (i==3) { break; } } } } "
       u"return s&i;",
       u"<0><2><3>3", "continue and break out of nested blocks"},
      {u"var i; for (i=0;i<9;i++) { { { if (o.sq(i)>5) { x=i; return i*10; } } } s=s&i; } return -1;", u"30",
       "a return out of nested blocks"},
      {u"var i=0; do { { x=o.sq(i); } { { i++; } } } while (i<4); return x&i;", u"94",
       "a do loop's block of blocks"},
      {u"var i; for (i=0;i<3;i++) { { x=i; { s=s+o.deep(0); } } } return s;", nullptr,
       "an error in a nested block, after a store"},
      {u"var i; for (i=0;i<3;i++) { x=o.sq(i); { s=s&x; } } { return s&o.deep(0); }", nullptr,
       "an error in a block after the loop"},
      // The lean run of the statements around the calls, and conditions of one comparison.
      {u"var i; var n=4; var t=0; for (i=0;i<n;i++) t+=o.sq(i); for (i=6;i>n;i--) { t-=o.one(); } return t&\",\"&i;",
       u"12,4", "compound stores of the calls; a condition against a variable"},
      {u"var i; var t=0; for (i=3;i>=0;i--) t=t*10+o.sq(i); for (i=0;i<=2;i++) t%=o.sq(i+5); return t&\",\"&i;",
       u"10,3", "conditions >= and <="},
      {u"var i; var k=0; for (i=0;i!=3;i++) k=k+o.one(); for (i=0;i==0;i++) k=k+o.sq(5); return k&\",\"&i;",
       u"28,1", "conditions != and =="},
      {u"var i; var t=0; for (i=0;i<=0.3;i=i+0.1) t=t+o.one(); return t;", u"4",
       "a comparison within its tolerance (0.1 three times is past 0.3)"},
      {u"var i; var n=\"3\"; var t=\"\"; for (i=0;i<n;i++) t=t&o.txt(i); return t;", u"<0><1><2>",
       "a text compared as a number"},
      {u"var i; for (i=1;i<50;i=i*2) { s=s&o.txt(i); o.sq(i); } return s&i;", u"<1><2><4><8><16><32>64",
       "a step stored by its node; a call whose value goes unused"},
      {u"var i; for (i=0;i<9;i++) { if (i==3) { return o.sq(i)&\"r\"; } s=s&i; } return s;", u"9r",
       "a return of a call out of the loop"},
      // External calls complete in the pass that makes them: whole passes run lean.
      {u"var i; var t=0; for (i=0;i<5;i++) t+=e.v(); return t&\",\"&i;", u"10,5", "a compound store of each call"},
      {u"var i; for (i=0;i<9;i++) { x=e.v()+i; if (i==3) break; } return x&\",\"&i;", u"5,3",
       "a break out of the body's block"},
      {u"var i; for (i=0;i<9;i++) if (e.v()+i>6) return i; return -1;", u"5", "a return out of the body"},
      {u"var i; var k=0; for (i=0;i<6;i++) { if (i%2==0) continue; k=k+e.v(); } return k&\",\"&i;", u"6,6",
       "a continue out of the body's block"},
      {u"var i=0; var t=0; while (i<3) { t=t+e.v(); i++; } do { t=t+e.v(); } while (t<11); return t;", u"12",
       "a while loop without a step, and a do loop"},
      {u"var i; var j; var t=0; for (i=0;i<3;i++) for (j=0;j<i;j++) t=t+e.v()*10+j; return t&\",\"&i&j;",
       u"61,32", "nested loops"},
      {u"var i; for (i=0;i<3;i++) { x=e.v(); s=s+o.deep(0); } return s;", nullptr, "an error after a call"},
      {u"var i; for (i=0;i<3;i++) x=e.v(); return x&\",\"&i;", u"2,3", "a member stored from each call"},
      {u"var i; var t=0; for (i=0;i<4;i++) t=t+(i<2 ? e.v() : i); return t;", u"9",
       "a call in one branch of a conditional"},
      {u"var i; for (i=0;i<3;i++) x=new C(); return x.sq(3)&i;", u"93", "a creation stored on every pass"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const std::u16string src = u"class Main { var o,s,x,e; fun Main { o=new C(); e=new SYS; s=\"\"; } fun Go() { " +
                               c.src + u" }" + kMore + u" }";
    const Program p{src.c_str(), c.want, c.note};
    ExpectSameRuns(p);
  }
  StubCls<kStubSys>::answer = nullptr;
  GetScrCtx().makeExt[kExtSys] = nullptr;
}

// A run that fails deep inside a function with a flat form fails as the nodes fail: the
// same value, error, site and position, and the same members.
TEST_F(DirectRun, ErrorsInsideFlatCallsAreTheNodes) {
  const Program programs[] = {
      {u"class Main { fun Main { } fun Go() { return 1+down(0); } fun down(n) { return down(n+1)+1; } }",
       nullptr, "runaway recursion"},
      {u"class Main { fun Main { } fun Go() { return 2*sum(300); } "
       u"fun sum(n) { if (n==0) return 0; return n+sum(n-1); } }",
       nullptr, "a recursion past the call depth"},
      {u"class Main { var m; fun Main { } fun Go() { m=0+sum(254); return m+sum(255)*0+sum(256); } "
       u"fun sum(n) { if (n==0) return 0; return n+sum(n-1); } }",
       nullptr, "recursions at the call depth"},
      {u"class Main { fun Main { } fun Go() { return 1+s(200); } fun s(n) { if (n==0) return 0; return n+s(n-1); } }",
       u"20101", "a deep recursion within the depth"},
  };
  for (const Program& p : programs) {
    SCOPED_TRACE(p.note);
    ExpectSameRuns(p);
  }
}
}  // namespace
