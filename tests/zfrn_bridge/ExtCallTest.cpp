// Member calls on the frame object from a page script: what the frame receives as
// arguments and what the script gets back, in a straight run and in the one-step run,
// which takes every argument through its cell and every result through the slow path.
#include <functional>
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
// those not given); the page holds "a" = "12", "n" = "007" and the tree "t" (<t>tv<k>kv</k></t>),
// and an element "e" that answers "from-elm" before the variable "e" could.
TEST_F(ExtCallTest, ArgumentsAndResultsAreTheSameInTheStraightAndTheOneStepRun) {
  const std::u16string longTxt(300, u'w');
  // Two results, the first let go: the next call finds its room kept.
  const std::u16string kept = u"x=frn.get(\"a\"); x=frn.get(\"a\"); ";
  const struct {
    std::u16string body;
    std::vector<std::u16string> want;
    const char* note;
    std::u16string members = u"";  // functions of Main beside Go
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
       {u"v|12|c|(null)|(null)|(null)|(null)|(null)",
        u"z|(null)|(null)|(null)|(null)|(null)|(null)|(null)"},
       "variables beside literals, and a shorter call after a longer one"},
      // The page keeps its last arguments for the next command to write over: texts go into
      // them only where they hold a plain text, never over a tree, and never unescaped.
      {u"x=frn.get(\"t\"); frn.open(\"p\", 1); frn.set(\"u\", x); frn.set(\"w\", \"plain\"); "
       u"frn.open(\"a\\\\b\", \"\", getXmlStr(frn.get(\"w\"))); frn.open(\"q\", \"\\#065\", 2.5, x);",
       {u"p|1|(null)|(null)|(null)|(null)|(null)|(null)",
        u"a\\b||<w>plain</w>|(null)|(null)|(null)|(null)|(null)",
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
      // A result let go lends its room to the next call's answer: none of what it held may show.
      {kept + u"x=frn.get(\"n\"); frn.open(getXmlStr(x), x, strlen(x)); x=frn.get(\"n\"); "
       u"x=frn.get(\"a\"); frn.open(getXmlStr(x), x);",
       {u"<n>007</n>|007|3|(null)|(null)|(null)|(null)|(null)",
        u"<a>12</a>|12|(null)|(null)|(null)|(null)|(null)|(null)"},
       "a longer name and value over a kept result, then a shorter one"},
      {kept + u"frn.set(\"q\", \"q\\\"r\"); x=frn.get(\"q\"); frn.open(strlen(x), x);",
       {u"4|q\"r|(null)|(null)|(null)|(null)|(null)|(null)"},
       "a text result escaped for the script, over a kept result"},
      {kept + u"frn.set(\"q\", \"12\"); frn.set(\"p\", \"1\"); x=frn.get(\"q\"); frn.open(getXmlStr(x)); "
       u"x=frn.get(\"p\"); frn.open(getXmlStr(x), x); x=frn.get(\"a\"); frn.open(getXmlStr(x));",
       {u"<q>12</q>|(null)|(null)|(null)|(null)|(null)|(null)|(null)",
        u"<p>1</p>|1|(null)|(null)|(null)|(null)|(null)|(null)",
        u"<a>12</a>|(null)|(null)|(null)|(null)|(null)|(null)|(null)"},
       "over a kept result: its value under another name, then values that begin one another"},
      {kept + u"addXml(x, \"k\"); y=getXmlStr(x); x=frn.get(\"n\"); x=frn.get(\"n\"); "
       u"frn.open(y, getXmlStr(x), getXml(x, \"r0\")); addXml(x, \"m\"); frn.open(getXmlStr(x), nXml(x));",
       {u"<a>12\r\t<r0>k</r0></a>|<n>007</n>||(null)|(null)|(null)|(null)|(null)",
        u"<n>007\r\t<r0>m</r0></n>|1|(null)|(null)|(null)|(null)|(null)|(null)"},
       "XML functions on results, one grown before the next result replaces it"},
      {kept + u"y=x; x=frn.get(\"n\"); frn.open(getXmlStr(x), getXmlStr(y), x==y, y==\"12\"); "
       u"x=frn.get(\"a\"); frn.open(x==y, x<y, getXmlStr(x));",
       {u"<n>007</n>|<a>12</a>|0|1|(null)|(null)|(null)|(null)",
        u"1|0|<a>12</a>|(null)|(null)|(null)|(null)|(null)"},
       "a result copied into a second variable, then compared"},
      {kept + u"x=\"plain\"; frn.open(x, getXmlStr(x)); x=frn.get(\"t\"); y=frn.get(\"a\"); x=y; "
       u"y=frn.get(\"n\"); frn.open(getXmlStr(x), getXmlStr(y));",
       {u"plain||(null)|(null)|(null)|(null)|(null)|(null)",
        u"<a>12</a>|<n>007</n>|(null)|(null)|(null)|(null)|(null)|(null)"},
       "results assigned over by a text and by another element"},
      {kept + u"x=frn.get(\"none\"); frn.open(\"[\" & getXmlStr(x) & \"]\", \"[\" & x & \"]\");",
       {u"[]|[]|(null)|(null)|(null)|(null)|(null)|(null)"},
       "a missing variable after a kept result"},
      {kept + u"x=frn.get(\"e\"); frn.open(getXmlStr(x), x);",
       {u"from-elm|from-elm|(null)|(null)|(null)|(null)|(null)|(null)"},
       "an element's answer after a kept result, over the variable of its name"},
      {kept + u"x=frn.get(\"t\"); frn.open(getXmlStr(x));",
       {u"<t>tv\r\t<k>kv</k></t>|(null)|(null)|(null)|(null)|(null)|(null)|(null)"},
       "a tree variable after a kept result"},
      {u"setXml(y, \"a\", \"v\"); y=\"text\"; x=frn.get(\"e\"); frn.open(getXmlStr(x), nXml(x));",
       {u"from-elm|0|(null)|(null)|(null)|(null)|(null)|(null)"},
       "a nameless tree let go, then an element's answer"},
      {kept + u"R(x); y=Ret(); frn.open(getXmlStr(x), getXmlStr(y)); x=Loc(); "
       u"frn.open(getXmlStr(x), getXmlStr(y));",
       {u"<n>007</n>|<a>12</a>|(null)|(null)|(null)|(null)|(null)|(null)",
        u"<a>12</a>|<n>007</n>|(null)|(null)|(null)|(null)|(null)|(null)"},
       "results through a by-reference parameter, a local and a return",
       u"fun R(&p) { p=frn.get(\"a\"); p=frn.get(\"n\"); } fun Ret() { return frn.get(\"a\"); } "
       u"fun Loc() { var l, m; l=frn.get(\"n\"); m=l; l=frn.get(\"a\"); y=m; return l; }"},
      {kept + u"p=new FRNTP; x=p.get(\"a\"); frn.open(\"[\" & getXmlStr(x) & \"]\"); x=frn.get(\"a\"); "
       u"x=frn.get(\"a\"); x=frn.message(\"m\", \"t\", \"YN\"); frn.open(\"[\" & x & \"]\"); "
       u"x=frn.get(\"n\"); frn.open(getXmlStr(x));",
       {u"[]|(null)|(null)|(null)|(null)|(null)|(null)|(null)",
        u"[]|(null)|(null)|(null)|(null)|(null)|(null)|(null)",
        u"<n>007</n>|(null)|(null)|(null)|(null)|(null)|(null)|(null)"},
       "a call of the owner's frame and a call that waits, after a kept result",
       u"var p;"},
      // Texts alone go to the page in one piece in a straight run: each row's calls end as
      // they would slot by slot, whatever the page's kept arguments hold.
      {u"frn.open(\"a\", \"b\\\\c\", \"d\"); frn.open(\"a\", \"b\\\\c\", \"d\");",
       {u"a|b\\c|d|(null)|(null)|(null)|(null)|(null)", u"a|b\\c|d|(null)|(null)|(null)|(null)|(null)"},
       "a text to unescape between plain ones, again over the kept arguments"},
      {u"for (var i=0;i<2;i++) frn.open(\"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\");",
       {u"1|2|3|4|5|6|7|8", u"1|2|3|4|5|6|7|8"}, "eight texts, the second time all over kept arguments"},
      {u"for (var i=0;i<2;i++) frn.open(\"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", \"9\"); "
       u"frn.open(\"x\", \"y\");",
       {u"1|2|3|4|5|6|7|8", u"1|2|3|4|5|6|7|8", u"x|y|(null)|(null)|(null)|(null)|(null)|(null)"},
       "more texts than the kept list holds, then fewer"},
      {u"frn.set(\"q\", \"one\"); frn.open(\"a\", \"b\", \"c\"); frn.set(\"q\", \"two\"); "
       u"frn.open(frn.get(\"q\"), \"d\"); frn.open(\"e\"); x=frn.get(\"t\", \"k\"); frn.open(x, \"f\");",
       {u"a|b|c|(null)|(null)|(null)|(null)|(null)", u"two|d|(null)|(null)|(null)|(null)|(null)|(null)",
        u"e|(null)|(null)|(null)|(null)|(null)|(null)|(null)", u"kv|f|(null)|(null)|(null)|(null)|(null)|(null)"},
       "calls between other commands with other texts, and a path of two texts"},
      {u"for (var i=0;i<2;i++) { x=frn.get(\"e\", \"k\"); y=frn.get(\"_paramDlg1\", \"k\"); frn.open(x, y); }",
       {u"from-elm|_paramDlg1|(null)|(null)|(null)|(null)|(null)|(null)",
        u"from-elm|_paramDlg1|(null)|(null)|(null)|(null)|(null)|(null)"},
       "the first of two texts names the element and the dialog parameter"},
      {u"x=frn.get(\"a\"); x=frn.setImg(\"i\", \"j\"); frn.open(\"[\" & x & \"]\", \"k\"); "
       u"x=frn.setImg(\"i\"); frn.open(\"l\", \"[\" & x & \"]\");",
       {u"[]|k|(null)|(null)|(null)|(null)|(null)|(null)", u"l|[]|(null)|(null)|(null)|(null)|(null)|(null)"},
       "a command that has no branch, with texts"},
      {u"x=frn.message(\"m\", \"t\", \"YN\"); frn.open(\"[\" & x & \"]\", \"m\"); "
       u"x=frn.message(\"m\", \"t\", \"YN\"); frn.open(\"[\" & x & \"]\"); x=frn.get(\"a\"); frn.open(x);",
       {u"[]|m|(null)|(null)|(null)|(null)|(null)|(null)", u"[]|(null)|(null)|(null)|(null)|(null)|(null)|(null)",
        u"12|(null)|(null)|(null)|(null)|(null)|(null)|(null)"},
       "a command that waits, twice, then a get"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    for (int mode : {0, kOneStep}) {
      SCOPED_TRACE(mode);
      MakePage(r.body, u"", r.members);
      ASSERT_NE(pag->VarLst, nullptr);
      AddVal(u"e");
      pag->VarLst->GetChild(u"a", 0, 1, 0)->SetVal(u"12");
      pag->VarLst->GetChild(u"n", 0, 1, 0)->SetVal(u"007");
      EXml* t = pag->VarLst->GetChild(u"t", 0, 1, 0);
      t->SetVal(u"tv");
      t->AddChild(u"k", u"kv");
      pag->VarLst->GetChild(u"e", 0, 1, 0)->SetVal(u"shadowed");
      Actions();
      EXPECT_EQ(Run(mode), 1);
      EXPECT_EQ(Opened(), r.want);
    }
  }
}

// A library function runs commands of its own page while the caller's call of texts is
// under way: the caller's texts reach the function, and its later calls see their own.
TEST_F(ExtCallTest, CommandsNestedInACallLeaveTheCallersTexts) {
  TempDir dir;
  SaveLibPage(dir, "lib.zpl",
              u"class Main { var frn; fun Main { frn=new FRNT; } "
              u"fun join(a, b) { var x; frn.set(\"in\", b); x=frn.get(\"in\"); frn.open(\"lib\", a, x, \"z\"); "
              u"return a & \"-\" & b; } }");
  const std::u16string rest = u"|(null)|(null)|(null)|(null)";
  const std::vector<std::u16string> want = {
      u"lib|p|q|z" + rest,  u"p-q|after|(null)|(null)" + rest,
      u"lib|r|s|z" + rest,  u"r-s|12|(null)|(null)" + rest,
  };
  for (int mode : {0, kOneStep}) {
    SCOPED_TRACE(mode);
    MakePage(u"x=frn.lib(\"_lib\", \"join\", \"p\", \"q\"); frn.open(x, \"after\"); "
             u"x=frn.lib(\"_lib\", \"join\", \"r\", \"s\"); frn.open(x, frn.get(\"a\"));");
    ASSERT_NE(pag->VarLst, nullptr);
    pag->VarLst->GetChild(u"a", 0, 1, 0)->SetVal(u"12");
    Actions();
    EXPECT_EQ(Run(mode), 1);
    EXPECT_EQ(Opened(), want);
  }
}

// One get site asked again after the variables or the page's elements changed, by the page
// between two runs or by the script between two passes: each get sees the page as it is now.
TEST_F(ExtCallTest, AGetSiteFollowsEveryChangeOfTheVariables) {
  const std::u16string get = u"x=frn.get(\"v\"); frn.open(getXmlStr(x));";
  const std::u16string twice = u"for (var i=0;i<2;i++) { " + get + u" }";
  auto shows = [](const std::u16string& xml) { return xml + u"|(null)|(null)|(null)|(null)|(null)|(null)|(null)"; };
  const std::u16string one = shows(u"<v>one</v>"), tree = shows(u"<v>tv\r\t<k>kv</k></v>");
  const std::u16string elm = shows(u"from-elm");
  // The page's elements after the first run: a new one given the id, or one answering any id.
  auto withVal = [this](IdRole role, const zchar* id) {
    return [this, role, id] { AddVal(id)->SetRole(role); };
  };
  const struct {
    std::function<void(EXml*)> edit;  // the page's, between two runs of the body
    std::vector<std::u16string> want;
    const char* note;
    std::u16string body = u"";  // run once in place of two runs of the get
    std::function<void()> elms = nullptr;  // the page's elements, edited with the variables
  } rows[] = {
      {[](EXml*) {}, {one, one}, "nothing changed"},
      {[](EXml* v) { v->GetChild(u"v", 0, 0, 0)->SetVal(u"new"); }, {one, shows(u"<v>new</v>")}, "a new value"},
      {[](EXml* v) { v->DelChild(u"v", 0); }, {one, shows(u"")}, "the variable removed"},
      {[](EXml* v) { v->InsChild(0, u"v", u"zero"); }, {one, shows(u"<v>zero</v>")},
       "a variable of the same name before it"},
      {[](EXml* v) { v->AddChild(u"v", u"second"), v->DelChild(u"v", 0); }, {one, shows(u"<v>second</v>")},
       "the first of two of the same name removed"},
      {[](EXml* v) { v->SetChildName(u"v", 0, u"q"), v->SetChildName(u"w", 0, u"v"); }, {one, shows(u"<v>two</v>")},
       "renamed away, and another renamed to its name"},
      {[](EXml* v) { v->SetChildAt(1, v->GetChild(u"t", 0, 0, 0)), v->SetChildName(u"t", 0, u"v"); }, {one, tree},
       "replaced by a tree"},
      {[](EXml* v) { v->DelChildren(), v->AddChild(u"v", u"re"); }, {one, shows(u"<v>re</v>")},
       "the list emptied and refilled"},
      {[](EXml* v) { v->Clear(), v->AddChild(u"v", u"re"); }, {one, shows(u"<v>re</v>")},
       "the list cleared and refilled"},
      {nullptr, {one, tree, shows(u"<v/>")},
       "set to a tree, then emptied, by the script",
       u"for (var i=0;i<3;i++) { " + get + u" if (i==0) frn.set(\"v\", frn.get(\"t\")); else frn.rst(\"v\"); }"},
      {nullptr, {one, shows(u"<k>kv</k>"), one, one},
       "one-step gets around a path of two steps and a call of more arguments than are kept",
       u"for (var i=0;i<3;i++) { if (i==1) x=frn.get(\"t\", \"k\"); else x=frn.get(\"v\"); "
       u"frn.open(getXmlStr(x)); } frn.set(\"w\", \"2\", \"w\", \"2\", \"w\", \"2\", \"w\", \"2\", \"w\", \"2\"); " +
           get},
      {nullptr, {one, one, elm, elm}, "an element given the id", twice, withVal(IdRole::kLeaf, u"v")},
      {nullptr, {one, one, elm, elm}, "an element that may answer any id", twice, withVal(IdRole::kAny, u"v")},
      {nullptr, {one, elm}, "an element given the id, first seen by a query of no id",
       u"y=frn.get(\"\"); " + get, withVal(IdRole::kLeaf, u"v")},
      {nullptr, {one, one, one, one}, "an element that may answer any id declines", twice,
       withVal(IdRole::kAny, u"q")},
      {nullptr, {one, one, one, one}, "an element given the id and removed again", twice,
       [this] {
         ValElm* e = AddVal(u"v");
         e->SetRole(IdRole::kLeaf);
         Base* p = e->Parent;
         for (size_t i = 0; i < p->GetChildCnt(); ++i)
           if (p->GetChild(i) == e) return p->DelElm(i);
       }},
      {nullptr, {one, shows(u""), one, one, elm, one},
       "ids of an element and of none asked by turns",
       u"for (var i=0;i<3;i++) { if (i==1) x=frn.get(\"e\"); else x=frn.get(\"v\"); frn.open(getXmlStr(x)); }",
       withVal(IdRole::kLeaf, u"e")},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    for (int mode : {0, kOneStep}) {
      SCOPED_TRACE(mode);
      MakePage(r.body.empty() ? get : r.body);
      ASSERT_NE(pag->VarLst, nullptr);
      pag->VarLst->AddChild(u"a", u"1");
      pag->VarLst->AddChild(u"v", u"one");
      pag->VarLst->AddChild(u"w", u"two");
      EXml* t = pag->VarLst->AddChild(u"t", u"tv");
      t->AddChild(u"k", u"kv");
      Actions();
      EXPECT_EQ(Run(mode), 1);
      if (r.edit || r.elms) {
        if (r.edit) r.edit(pag->VarLst);
        if (r.elms) r.elms();
        EXPECT_EQ(Run(mode), 1);
      }
      EXPECT_EQ(Opened(), r.want);
    }
  }
}

}  // namespace
