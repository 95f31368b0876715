// Expressions: the shared node-check rows, precedence, every operator on numbers and
// texts, parse errors with their sites and positions, and resumed evaluation.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "PrbScr.h"
#include "ScrTestUtil.h"

namespace {
// Tests the expression layer by running tables of cases through four helpers. Value cases go
// through Expect, which evaluates each text in straight and one-step mode and compares the
// result's text. Failing texts go to ParseExpr, which gives null and leaves the error's site and
// position in the fixture's h. Tree cases go through ExpectShape, which renders the parsed nodes
// with Shape and compares strings. The Expr tests start from the same five variables, since the
// fixture sets them before each test.
TEST(NodeChecks, EveryRowOfTheSharedTable) {
  ScrEj h;
  // The harness and the cell are set up once and shared by the rows, so each row runs on whatever
  // the rows before it left in them.
  PrbValorSetUp(&h);
  Variable cell;
  for (int i = 0; i < kNodeRowCount; ++i) {
    const NodeRow& row = kNodeRows[i];
    // A row may have a null text, so the trace shows an empty one in its place.
    SCOPED_TRACE("row " + std::to_string(row.num) + " " + ToUtf8(row.text ? row.text : u""));
    std::string why;
    EXPECT_TRUE(PrbNodeRow(&h, &cell, row, nullptr, &why)) << why;
    EXPECT_EQ(h.ErrId(), 0);
  }
}

TEST(NodeChecks, SuiteStepsPass) {
  std::string why;
  EXPECT_EQ(PrbFmtDbl(&why), 1) << why;
  ScrEj h;
  EXPECT_EQ(PrbValor(&h, nullptr, &why), 1) << why;
}

TEST(NodeChecks, HarnessFindsByLength) {
  ScrEj h;
  h.AddVar(u"a1", -1);
  // The second argument says how many characters count: two of a10 are a1 and match. Length 0
  // matches nothing, 3 takes in the terminator of a1 and so differs from the stored name, and -1
  // stands for the whole text.
  EXPECT_NE(h.FindVar(u"a10", 2, 0, 0), nullptr);
  EXPECT_EQ(h.FindVar(u"a10", 0, 0, 0), nullptr);
  EXPECT_EQ(h.FindVar(u"a1", 3, 0, 0), nullptr);
  EXPECT_EQ(h.FindVar(u"a10", -1, 0, 0), nullptr);
  // Adding a name that is already there gives null, not the existing variable.
  EXPECT_EQ(h.AddVar(u"a1", -1), nullptr);
  // A length cuts the name on creation too: 3 characters of abcdef are stored as abc.
  Variable* cut = h.AddVar(u"abcdef", 3);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(U16(cut->GetName()), u"abc");
}

struct ValCase {
  const zchar* expr;
  const zchar* txt;  // the result's text
  const char* note;
};

// Variables of every case: a1 = 4, a2 = 22, x empty, s = "Alfa", t = "12abc".
class Expr : public ::testing::Test, public ScrFixture {
protected:
  // Expect calls this again before every evaluation, so it must set every variable that a case can
  // change. Without that, a1++ would give 5 in the straight run and 6 in the one-step run.
  void SetUp() override {
    SetNum(u"a1", 4);
    SetNum(u"a2", 22);
    Set(u"x", u"");
    Set(u"s", u"Alfa");
    Set(u"t", u"12abc");
  }
  void Expect(const ValCase* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const ValCase& c = cases[i];
      SCOPED_TRACE(std::string(c.note) + ": " + ToUtf8(c.expr));
      for (int mode : {kModeRun, kModeOneStep}) {
        SetUp();
        Variable out;
        EXPECT_EQ(Eval(c.expr, &out, mode), 1) << "mode " << mode;
        EXPECT_EQ(U16(out.GetTxt()), c.txt) << "mode " << mode;
        // No case may leave an error, and that includes 5 / 0 and 5 % 0, which simply give 0.
        EXPECT_EQ(h.ErrId(), 0);
      }
    }
  }
};

TEST_F(Expr, PrecedenceAndAssociativity) {
  // Many operands are picked so that a wrong grouping shows in the value. 1+2&3+4 joins 3 and 7
  // into 37, 2*3%4 would give 6 if % went first, and 1||0&&0 would give 0 if read left to right.
  // In 0.5?2:3 the condition truncates to 0, so the second branch is taken.
  const ValCase cases[] = {
      {u"2+3*4", u"14", "product before sum"},
      {u"(2+3)*4", u"20", ""},
      {u"10-4-3", u"3", "sum left to right"},
      {u"100/10/5", u"2", "product left to right"},
      {u"2*3%4", u"2", "% at the level of *"},
      {u"-a1*2", u"-8", "folded minus on a variable"},
      {u"-(a1+1)", u"-5", "minus before parentheses"},
      {u"-2+3", u"1", ""},
      {u"+2+3", u"5", ""},
      {u"1+2&3+4", u"37", "join below sum"},
      {u"1<2&3", u"1", "join above comparison: 1 < 23"},
      {u"30<2&1", u"0", "30 < 21"},
      {u"1+1==2", u"1", "equality below sum"},
      {u"a1==4&&2>1&&3<a1", u"1", ""},
      {u"0&&1||1", u"1", "and before or"},
      {u"1||0&&0", u"1", ""},
      {u"a1==4?2:3", u"2", ""},
      {u"0.5?2:3", u"3", "condition truncated"},
      {u"(a1!=4?2:3)?5:6", u"5", "nested conditional"},
      {u"2+!a1+!x", u"3", "negation"},
      {u"!(a1==4)", u"0", ""},
      {u"s&=\"Alfa\"", u"1", "string equality below equality"},
  };
  Expect(cases, std::size(cases));
}

TEST_F(Expr, OperatorsOnNumbersAndTexts) {
  // The operator picks the kind of comparison, not the operands: s == "Beta" is 1 because neither
  // text has a leading number and both count as 0, while &= and &! compare the texts themselves.
  // Comparisons of numbers share one tolerance, so a difference of 1e-12 makes > false and >=
  // true.
  const ValCase cases[] = {
      {u"1 + 1", u"2", "sums are doubles"},
      {u"7 / 2", u"3.5", ""},
      {u"7 % 2", u"1", ""},
      {u"-7 % 2", u"-1", "sign of the dividend"},
      {u"7.9 % 2", u"1", "dividend truncated"},
      {u"5 / 0", u"0", "division by zero"},
      {u"5 % 0", u"0", ""},
      {u"0.1 + 0.2", u"0.3", ""},
      {u"0.1 + 0.2 == 0.3", u"1", "equality within 1e-10"},
      {u"1 > 1 + 0.000000000001", u"0", ""},
      {u"1 >= 1 + 0.000000000001", u"1", ""},
      {u"a1>=5", u"0", ""},
      {u"a1<=4", u"1", ""},
      {u"a1!=4", u"0", ""},
      {u"t + 1", u"13", "a text counts by its leading number"},
      {u"s + 1", u"1", ""},
      {u"s == \"Beta\"", u"1", "== compares numbers only"},
      {u"s &= \"alfa\"", u"0", "case counts"},
      {u"s &! \"Beta\"", u"1", ""},
      {u"\"Alfa\" & \"Beta\"&\"Gama\"", u"AlfaBetaGama", ""},
      {u"s & 1.5", u"Alfa1.5", ""},
      {u"\"\\#065\" & \"b\"", u"Ab", "joins decode character codes"},
      {u"1||0", u"1", ""},
      {u"0||0", u"0", ""},
      {u"x", u"", "empty variable"},
      {u"a1++", u"5", "step delivers the new value"},
      {u"-x", u"0", ""},
      {u"!x", u"1", ""},
      {u"-5", u"-5", ""},
      {u"\"007\"", u"007", "quoted digits stay text"},
      {u"\"&\" & a1", u"&4", "a quoted & is an operand, not the join's prefix"},
      {u"\"-\" & a1", u"-4", "a quoted - is no sign"},
  };
  Expect(cases, std::size(cases));
}

TEST_F(Expr, StepChangesTheVariable) {
  Variable out;
  EXPECT_EQ(Eval(u"a1++", &out), 1);
  EXPECT_EQ(Get(u"a1")->GetDbl(), 5);
  // The variables are not reset between these calls, so the step down starts from the 5 that the
  // step up stored.
  EXPECT_EQ(Eval(u"a1--", &out), 1);
  EXPECT_EQ(Get(u"a1")->GetDbl(), 4);
  Set(u"s", u"9");
  EXPECT_EQ(Eval(u"s++", &out), 1);
  EXPECT_EQ(U16(Get(u"s")->GetTxt()), u"10");  // a text loses its text
}

struct ErrCase {
  const zchar* expr;
  int site;
  // An offset in characters, not a token index. For "(a1 +" it is 5, the length of the text,
  // because the operand is missing at its end.
  int pos;
  const char* note;
};

TEST_F(Expr, ParseErrorsCarrySiteAndPosition) {
  const ErrCase cases[] = {
      {u"a1 * -a2", 1017, 5, "operand starting with an operator"},
      {u"!!a1", 1088, 1, "one negation takes one !"},
      {u"a1 == a2 == 3", 1021, 12, "third equality operand"},
      {u"s &= s &= s", 1021, 10, ""},
      {u"007", 1088, 0, "leading zero"},
      {u"1e5", 1088, 0, "exponent"},
      {u"nope", 1088, 0, "unknown name"},
      {u"nope(1)", 1088, 0, "call of an undefined function"},
      {u"(a1 +", 1088, 5, "operand expected at the end"},
      {u"(a1 + 1 ]", 1015, 8, "( without )"},
      {u"\"s\".y", 1087, 1, "member access on a literal"},
      {u"a1 + new C()", 1088, 5, "new only starts an argument"},
  };
  // Nothing resets the fixture between the cases, so each failed parse has to replace the site and
  // position left by the one before.
  for (const ErrCase& c : cases) {
    SCOPED_TRACE(std::string(c.note) + ": " + ToUtf8(c.expr));
    EXPECT_EQ(ParseExpr(c.expr), nullptr);
    EXPECT_EQ(h.ErrId(), c.site);
    EXPECT_EQ(h.ErrPos(), c.pos);
  }
}

// An operator token where an operand starts (the join's "&" and a sign are prefixes there).
TEST_F(Expr, AnOperatorTokenIsRefusedAsAnOperand) {
  for (const zchar* op : {u"%", u"*", u"/", u"<", u"=", u">", u"!="}) {
    // The parenthesis moves the operator to offset 1, so the position check cannot pass on a
    // position left at 0.
    const std::u16string text = std::u16string(u"(") + op + u" a2)";
    SCOPED_TRACE(ToUtf8(text.c_str()));
    EXPECT_EQ(ParseExpr(text.c_str()), nullptr);
    EXPECT_EQ(h.ErrId(), 1017);
    EXPECT_EQ(h.ErrPos(), 1);
  }
}

// The parsed tree as text: a node is its class, its first token and its operands, each
// after the operator code that joins it; a leaf is its name.
std::string Shape(const Valor* v) {
  // Variables and literals both end here, so a literal 3 shows as 3 just as a1 shows as a1, with
  // no token index.
  if (v->Kind() == kNodeValorVar) return ToUtf8(v->Name());
  std::string name = typeid(*v).name();
  // GCC and Clang name a global class by its length and name, such as 8LogicoOR. Dropping the
  // leading digits leaves the LogicoOR that the expected strings use.
  name.erase(0, name.find_first_not_of("0123456789"));
  std::string s = name + "@" + std::to_string(v->First()) + "(";
  for (int i = 0; i < v->OpCount(); ++i) {
    if (i) s += " ";
    // The code is kept on the operand, not on the node, so the first operand has one too: a1 - a2
    // gives 0:a1 1:a2, and a leading minus turns the first into 1:a1.
    s += std::to_string(v->Op(i)->OpBefore()) + ":" + Shape(v->Op(i));
  }
  return s + ")";
}

// Parses text under the fixture's variables and compares its tree with shape.
void ExpectShape(ScrFixture& f, const std::u16string& text, const std::string& shape) {
  SCOPED_TRACE(ToUtf8(text));
  auto e = f.ParseExpr(text.c_str());
  // A failed ASSERT returns from this helper only, so the caller's loop goes on to its next case,
  // and Shape never sees a null tree.
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Shape(e->Expr()), shape);
}

// Each binary level with one of its operators and that operator's code, loosest first.
struct LevelOp {
  const char* op;
  const char* node;
  int code;
};
// The pair test takes precedence from the order of this array, so a new level must go in at its
// place and not at the end.
constexpr LevelOp kLevels[] = {
    {"||", "LogicoOR", 0}, {"&&", "LogicoAND", 0}, {"&=", "IgualStr", 1}, {"==", "Igualdad", 1},
    {"<", "Relacional", 3}, {"&", "AgrString", 0},  {"+", "MasMenos", 0},  {"*", "PorEntre", 0},
};

// Every pair of levels, in both orders: the tighter operator takes its operands first,
// whichever side it stands on.
TEST_F(Expr, EveryPairOfLevelsBindsTheTighterFirst) {
  for (const LevelOp& a : kLevels) {
    for (const LevelOp& b : kLevels) {
      // Both references point into kLevels, so comparing addresses compares precedence; looping
      // over copies would break this. The test skips a level paired with itself and the mirror of
      // each pair, which leaves 28 pairs of the 8 levels.
      if (&a >= &b) continue;  // a is the looser
      const std::string ca = std::to_string(a.code), cb = std::to_string(b.code);
      // With + and * the rows are a1 + a2 * 3, giving MasMenos@0(0:a1 0:PorEntre@2(0:a2 0:3)), and
      // a1 * a2 + 3, giving MasMenos@0(0:PorEntre@0(0:a1 0:a2) 0:3). The inner node starts at
      // token 2 in the first and at token 0 in the second.
      const struct {
        std::string text, shape;
      } rows[] = {
          {std::string("a1 ") + a.op + " a2 " + b.op + " 3",
           std::string(a.node) + "@0(0:a1 " + ca + ":" + b.node + "@2(0:a2 " + cb + ":3))"},
          {std::string("a1 ") + b.op + " a2 " + a.op + " 3",
           std::string(a.node) + "@0(0:" + b.node + "@0(0:a1 " + cb + ":a2) " + ca + ":3)"},
      };
      for (const auto& r : rows) ExpectShape(*this, FromUtf8(r.text), r.shape);
    }
  }
}

// Where the levels' own prefixes and codes put things: signs, a leading join, the
// conditional, parentheses and the levels that take more than two operands.
TEST_F(Expr, TreesKeepEveryOperatorWhereItStands) {
  // The number after @ is a token index, and the number before a colon is a code that depends on
  // the node: 1 is minus under MasMenos, / under PorEntre and the first branch under Condicional.
  // Parentheses make no node but do count as tokens, so the inner sum of -(a1 + a2) starts at 2. A
  // dropped plus or a skipped join still counts as the node's first token.
  const struct {
    const zchar* expr;
    const char* shape;
    const char* note;
  } cases[] = {
      {u"a1 || a2 || 3", "LogicoOR@0(0:a1 0:a2 0:3)", "or takes a list"},
      {u"a1 && a2 && 3", "LogicoAND@0(0:a1 0:a2 0:3)", ""},
      {u"a1 & a2 & 3", "AgrString@0(0:a1 0:a2 0:3)", ""},
      {u"a1 - a2 + 3 - 4", "MasMenos@0(0:a1 1:a2 0:3 1:4)", "sum codes"},
      {u"a1 / a2 % 3 * 4", "PorEntre@0(0:a1 1:a2 2:3 0:4)", "product codes"},
      {u"a1 > a2", "Relacional@0(0:a1 1:a2)", "comparison codes"},
      {u"a1 >= a2", "Relacional@0(0:a1 2:a2)", ""},
      {u"a1 <= a2", "Relacional@0(0:a1 4:a2)", ""},
      {u"a1 != a2", "Igualdad@0(0:a1 2:a2)", ""},
      {u"a1 &! a2", "IgualStr@0(0:a1 2:a2)", ""},
      {u"-a1 + a2", "MasMenos@0(1:a1 0:a2)", "a leading minus is the first code"},
      {u"-a1 * a2 + 3", "MasMenos@0(1:PorEntre@1(0:a1 0:a2) 0:3)", "a minus before a product stays"},
      {u"-(a1 + a2)", "MasMenos@0(1:MasMenos@2(0:a1 0:a2))", "a minus before parentheses"},
      {u"+a1 + a2", "MasMenos@0(0:a1 0:a2)", "a leading plus is dropped"},
      {u"& a1 & a2", "AgrString@0(0:a1 0:a2)", "a leading join is skipped"},
      {u"a1 & -a2 & 3", "AgrString@0(0:a1 0:a2 0:3)", "a sign after a join"},
      {u"a1 * !a2 + 3", "MasMenos@0(0:PorEntre@0(0:a1 0:Negacion@2(0:a2)) 0:3)", "negation binds tightest"},
      {u"(a1 || a2) * 3", "PorEntre@0(0:LogicoOR@1(0:a1 0:a2) 0:3)", "parentheses"},
      {u"a1 + a2 < 3 & 4 == 1", "Igualdad@0(0:Relacional@0(0:MasMenos@0(0:a1 0:a2) 3:AgrString@4(0:3 0:4)) 1:1)", ""},
      {u"a1 ? a2 + 1 : 3 || 4", "Condicional@0(0:a1 1:MasMenos@2(0:a2 0:1) 2:LogicoOR@6(0:3 0:4))", "branches"},
      {u"a1 || a2 ? 1 : 2", "Condicional@0(0:LogicoOR@0(0:a1 0:a2) 1:1 2:2)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    ExpectShape(*this, c.expr, c.shape);
  }
}

TEST_F(Expr, ParserLeavesWhatItDoesNotConsume) {
  // idx is the token where the parser stopped, and stopping early is no error in itself. a1 < a2 <
  // 3 has tokens 0 to 4 and stops at 3, the second <. Once everything is read, idx equals the
  // number of tokens, as the 4 of (a1 + 1.
  const struct {
    const zchar* expr;
    int idx;
    bool ok;
  } cases[] = {
      {u"a1 < a2 < 3", 3, true},  // a second comparison is left to the caller
      {u"a1 ? 1 : 2 ? 3 : 4", 5, true},
      {u"a1 <", 1, true},  // an operator that is the last token
      {u"(a1 + 1", 4, true},  // nothing to report when no token remains
      {u"5++", 2, false},  // a literal takes no step: "++" reads as "+", then no operand
      {u"a1.m++", 4, true},  // a member takes the step after it
      {u"a1.m(2)++", 7, true},  // and so does a method call
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.expr));
    // No token has index -1, so a parse that leaves idx unset fails the check.
    int idx = -1;
    auto r = ParseExpr(c.expr, &idx);
    EXPECT_EQ(r != nullptr, c.ok);
    EXPECT_EQ(idx, c.idx);
  }
}

TEST_F(Expr, NestingBeyondTheLimitIsACompileError) {
  // The parentheses are balanced, so depth is the only thing wrong with this text.
  std::u16string deep(kMaxParseDepth + 10, u'(');
  deep += u"1";
  deep += std::u16string(kMaxParseDepth + 10, u')');
  EXPECT_EQ(ParseExpr(deep.c_str()), nullptr);
  EXPECT_EQ(h.ErrId(), kErrParseDepth);
  // The nesting that must work stays 5 below the limit and the one that must fail is 10 above it,
  // so the test does not pin the exact depth at which parsing gives up.
  std::u16string ok(kMaxParseDepth - 5, u'(');
  ok += u"2";
  ok += std::u16string(kMaxParseDepth - 5, u')');
  Variable out;
  EXPECT_EQ(Eval(ok.c_str(), &out), 1);
  EXPECT_EQ(U16(out.GetTxt()), u"2");
}

// In one-step mode every pass finishes one node and stops; the value is the same.
TEST_F(Expr, OneStepModeStopsAfterEachNode) {
  Variable out;
  int passes = 0;
  // With a1 = 4 and a2 = 22 this is 88/2 + 2, which is 46.
  auto r = ParseExpr(u"a1*a2/2 + (3-1)");
  ASSERT_NE(r, nullptr);
  int wait = 0;
  EXPECT_EQ(RunToEnd([&](int m, int restart, int* done, int* steps) {
    return r->Eval(m, restart, done, &wait, steps, &h, nullptr, &out);
  }, kModeOneStep, &passes), 1);
  EXPECT_EQ(U16(out.GetTxt()), u"46");
  EXPECT_GT(passes, 3);
  // The same tree runs again after its one-step run, so progress left over from that run would
  // show here. Nothing in the expression waits, so the straight run finishes in a single pass.
  EXPECT_EQ(RunToEnd([&](int m, int restart, int* done, int* steps) {
    return r->Eval(m, restart, done, &wait, steps, &h, nullptr, &out);
  }, kModeRun, &passes), 1);
  EXPECT_EQ(passes, 1);
}
}  // namespace
