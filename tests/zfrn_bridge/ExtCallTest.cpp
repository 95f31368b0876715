// Member calls on the frame object from a page script: what the frame receives as
// arguments and what the script gets back, in a straight run and in the one-step run,
// which takes every argument through its cell and every result through the slow path.
#include <string>
#include <vector>

#include "BridgeFixture.h"

namespace {

constexpr int kOneStep = 888;

class ExtCallTest : public BridgeTest {
protected:
  // Runs Go() in the given mode to its end (the one-step mode resumes step after step); 1
  // when it ended.
  int Run(int mode) {
    MnjScr* mgr = Frn().scr;
    if (!mgr || !pag->ScrObj) return -1;
    int done = 0, steps = 0;
    mgr->ExecFun(pag->ScrObj, u"Go()", mode, 1, &done, &steps, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; !done && i < 100000; ++i) {
      steps = 0;
      mgr->ExecFun(pag->ScrObj, nullptr, mode, 0, &done, &steps, nullptr, nullptr, nullptr, nullptr);
    }
    return done;
  }
  // The parameters of every action the script's "open" calls posted, joined by "|", one
  // entry per call.
  std::vector<std::u16string> Opened() {
    std::vector<std::u16string> out;
    for (const Posted& p : Actions()) {
      if (p.code != 6) continue;
      std::u16string s;
      for (size_t i = 0; i < p.p.size(); ++i) s += (i ? u"|" : u"") + p.p[i];
      out.push_back(s);
    }
    return out;
  }
};

// Each row's script posts what it saw through frn.open (eight parameters, "(null)" for
// those not given); the page holds "a" = "12", "n" = "007" and the tree "t" (<t>tv<k>kv</k></t>).
TEST_F(ExtCallTest, ArgumentsAndResultsAreTheSameInTheStraightAndTheOneStepRun) {
  const std::u16string longTxt(300, u'w');
  const struct {
    std::u16string body;
    std::vector<std::u16string> want;
    const char* note;
  } rows[] = {
      {u"x=frn.get(\"a\"); frn.open(x, \"lit\", \"\");",
       {u"12|lit||(null)|(null)|(null)|(null)|(null)"}, "plain texts and the empty text"},
      {u"x=frn.get(\"none\"); frn.open(\"[\" & x & \"]\", \"" + longTxt + u"\", x);",
       {u"[]|" + longTxt + u"||(null)|(null)|(null)|(null)|(null)"}, "an empty result and a long literal"},
      {u"x=frn.get(\"n\"); frn.open(x+1, x, 12.5, -3, \"1e3\", 7);",
       {u"8|007|12.5|-3|1e3|7|(null)|(null)"}, "numbers and texts that read as numbers"},
      {u"frn.open(\"p\\#065q\", \"a\\\\b\", \"t\\\"q\", \"\\#300\");",
       {u"pAq|a\\b|t\"q|\\#300|(null)|(null)|(null)|(null)"}, "literals with character codes and escapes"},
      {u"x=frn.get(\"t\"); y=getXmlStr(x); x=frn.get(\"a\"); frn.open(y, getXmlStr(x), x);",
       {u"<t>tv\r\t<k>kv</k></t>|<a>12</a>|12|(null)|(null)|(null)|(null)|(null)"},
       "a tree result, then a text result assigned over it, both stay elements"},
      {u"x=frn.get(\"t\"); frn.set(\"u\", x); frn.open(getXmlStr(frn.get(\"u\")), \"b\");",
       {u"<u>tv\r\t<k>kv</k></u>|b|(null)|(null)|(null)|(null)|(null)|(null)"}, "an element passed as an argument"},
      {u"frn.open(frn.get(\"a\"), \"b\", frn.get(\"n\"), \"d\"); frn.open(\"e\", frn.get(\"a\"));",
       {u"12|b|007|d|(null)|(null)|(null)|(null)", u"e|12|(null)|(null)|(null)|(null)|(null)|(null)"},
       "calls inside the arguments of a call"},
      {u"x=\"v\"; y=frn.get(\"a\"); frn.open(x, y, \"c\"); frn.open(\"z\");",
       {u"v|12|c|(null)|(null)|(null)|(null)|(null)", u"z|(null)|(null)|(null)|(null)|(null)|(null)|(null)"},
       "variables beside literals, and a shorter call after a longer one"},
      // The page keeps its last arguments for the next command to write over: texts go into
      // them only where they hold a plain text, never over a tree, and never unescaped.
      {u"x=frn.get(\"t\"); frn.open(\"p\", 1); frn.set(\"u\", x); frn.set(\"w\", \"plain\"); "
       u"frn.open(\"a\\\\b\", \"\", getXmlStr(frn.get(\"w\"))); frn.open(\"q\", \"\\#065\", 2.5, x);",
       {u"p|1|(null)|(null)|(null)|(null)|(null)|(null)", u"a\\b||<w>plain</w>|(null)|(null)|(null)|(null)|(null)",
        u"q|A|2.5|tv|(null)|(null)|(null)|(null)"},
       "texts over kept arguments that held a tree, a text to unescape, numbers"},
      // One call site run over and over, its variable argument changing beside a literal,
      // and texts that are each other's beginnings over the kept arguments.
      {u"for (var i=0;i<3;i++) { if (i==1) y=\"n\"; else y=\"a\"; frn.open(frn.get(y), y, \"L\"); }",
       {u"12|a|L|(null)|(null)|(null)|(null)|(null)", u"007|n|L|(null)|(null)|(null)|(null)|(null)",
        u"12|a|L|(null)|(null)|(null)|(null)|(null)"},
       "the same site with another variable text each pass"},
      {u"y=new FRNT; for (var i=0;i<3;i++) { if (i==1) y.open(\"o\", i); else frn.open(\"o\", i); }",
       {u"o|0|(null)|(null)|(null)|(null)|(null)|(null)", u"o|1|(null)|(null)|(null)|(null)|(null)|(null)",
        u"o|2|(null)|(null)|(null)|(null)|(null)|(null)"},
       "two frame objects by turns"},
      {u"y=\"ab\"; frn.open(y, \"q\"); y=\"a\"; frn.open(y, \"qq\"); frn.open(\"ab\", \"\"); frn.open(\"\", \"q\");",
       {u"ab|q|(null)|(null)|(null)|(null)|(null)|(null)", u"a|qq|(null)|(null)|(null)|(null)|(null)|(null)",
        u"ab||(null)|(null)|(null)|(null)|(null)|(null)", u"|q|(null)|(null)|(null)|(null)|(null)|(null)"},
       "a text over its own beginning and the other way round"},
      {u"frn.set(\"q\", \"q\\\"r\"); x=frn.get(\"q\"); frn.open(strlen(x), x);",
       {u"4|q\"r|(null)|(null)|(null)|(null)|(null)|(null)"}, "a text result escaped for the script"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    for (int mode : {0, kOneStep}) {
      SCOPED_TRACE(mode);
      MakePage(r.body);
      ASSERT_NE(pag->VarLst, nullptr);
      pag->VarLst->GetChild(u"a", 0, 1, 0)->SetVal(u"12");
      pag->VarLst->GetChild(u"n", 0, 1, 0)->SetVal(u"007");
      EXml* t = pag->VarLst->GetChild(u"t", 0, 1, 0);
      t->SetVal(u"tv");
      t->AddChild(u"k", u"kv");
      Actions();
      EXPECT_EQ(Run(mode), 1);
      EXPECT_EQ(Opened(), r.want);
    }
  }
}

}  // namespace
