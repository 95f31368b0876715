// The report's format page and drill-down pages as the entry writes them: the format
// page's template, scale and limits line, the drill-down pages' names, grids, parameter
// section and script, the check that the print loops and the format page name the same
// inputs and sections, and the pages well-formed and valid.
#include <map>
#include <string>
#include <vector>

#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepCols.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepLoops.h"
#include "zfrn_report_wzrd/RepGolden.h"

namespace {

// Runs the report wizard on small definitions put together from strings and checks the pages it
// returns. Def wraps column lines, header and limits in one definition; Run hands it to WzrdRep
// and returns the result element, from which Base takes the format page and Consult the drill-down
// pages, keyed by name. The tests compare page text line by line, look for pieces of it, or parse
// and validate it. One test also builds the print loops from the same column lines and compares
// the names in them with those in the page.
const auto C = RepC;
using Str = std::u16string;

// Table 1 (A) with a text column, its sub-table 11 (A,B) with a number column that has an
// event; one numeric parameter; a title with an ampersand; two lines of extra code.
const Str kTwo = C(u"<col>a</col><data>A</data><ncel>10</ncel><dscr>Name</dscr>") +
                 C(u"<col>b</col><data>A,B</data><ncel>4</ncel><dscr>B</dscr><type>1</type><evnts>OnMouseD=Dialog(\"x\")</evnts>");
const Str kHeader = u"<header><h><tit>Sales &amp; more</tit></h><h><tit>By month</tit></h></header>";
const Str kLimits = u"<limits><p><id>c</id><txt>Customer</txt><but>edt</but><ncel>10</ncel><type>1</type></p></limits>";

Str Def(const Str& cols, const Str& more = u"", const Str& limits = kLimits) {
  return u"<d><rep>R</rep><cols>" + cols + u"</cols>" + kHeader + limits + more + u"</d>";
}

// Parameters p0 ... p{n-1} whose labels of ten characters measure 80 units: 20 cells each
// on the limits line.
Str Params(int n) {
  Str s = u"<limits>";
  for (int i = 0; i < n; ++i) {
    const Str id = u"p" + FromUtf8(std::to_string(i));
    // The padding keeps each label at ten characters: Label, p0 and xxx for the first, Label, p10
    // and xx for the eleventh. An id may have at most five characters, since 5 - id.size() is
    // unsigned and would wrap round for a longer one.
    s += u"<p><id>" + id + u"</id><txt>Label" + id + Str(5 - id.size(), u'x') + u"</txt><but>edt</but><ncel>5</ncel></p>";
  }
  return s + u"</limits>";
}

// Three levels of three tables, each table two columns, the second summed.
Str Cube() {
  Str cols;
  // The second line has no data of its own and so belongs to the table of the line before it; the
  // two must stay next to each other.
  auto table = [&](const Str& data, const Str& tag) {
    cols += C(u"<col>k" + tag + u"</col><data>" + data + u"</data><ncel>4</ncel><dscr>K</dscr>");
    cols += C(u"<col>s" + tag + u"</col><type>1</type><ncel>5</ncel><sum>1</sum>");
  };
  const Str t[] = {u"X", u"Y", u"Z"};
  // Each table comes before its sub-tables: X, then X,X, then X,X,X. That makes 3 + 9 + 27 = 39
  // tables and 78 column lines, with tags such as XYZ keeping the column ids apart.
  for (const Str& a : t) {
    table(a, a);
    for (const Str& b : t) {
      table(a + u"," + b, a + b);
      for (const Str& c : t) table(a + u"," + b + u"," + c, a + b + c);
    }
  }
  return cols;
}

class RepPages : public WzrdTest {
protected:
  // fmt and prm go in as r2 and r3, the styles for the format page and for the drill-down pages;
  // by default both are empty.
  XmlPtr Run(const Str& def, const Str& fmt = u"", const Str& prm = u"") {
    XmlPtr args = WzrdArgs(u"report", def);
    args->AddChild(u"r2", fmt.c_str());
    args->AddChild(u"r3", prm.c_str());
    XmlPtr result(LinkedXml().NvoElm());
    EXPECT_EQ(WzrdRep(result.get(), args.get(), nullptr, u""), 1);
    return result;
  }
  // Gives an empty string when there is no format page, so a test fails on its comparison and not
  // on a null pointer.
  static Str Base(EXml* r) { return r->GetChild(u"base", 0, 0, 0) ? r->GetChild(u"base", 0, 0, 0)->GetVal() : u""; }
  // The drill-down pages by name.
  static std::map<Str, Str> Consult(EXml* r) {
    // Two pages with one name would share a map entry, so the tests that compare the number of
    // pages also catch a repeated name.
    std::map<Str, Str> pages;
    EXml* consult = r->GetChild(u"consult", 0, 0, 0);
    for (size_t i = 0; consult && i < consult->GetChildCount(nullptr); ++i) {
      EXml* p = consult->GetChildAt(i);
      EXPECT_EQ(Str(p->GetName()), u"r" + FromUtf8(std::to_string(i))) << "stored as r0, r1 ...";
      pages[p->GetAttVal(u"name")] = p->GetVal();
    }
    return pages;
  }
  static bool Has(const Str& text, const Str& piece) { return text.find(piece) != Str::npos; }
};

// ===== The format page ==========================================================================

TEST_F(RepPages, FormatPageFollowsItsTemplate) {
  XmlPtr r = Run(Def(kTwo));
  ExpectLines(Base(r.get()), {
      {0, uR"~(<?xml version="1.0" encoding="UTF-16"?>)~"},
      {0, uR"~(<pag xmlns="http://www.zelvarine.com/2003/ZSchema" dim="0,0,10,10" tit="Sales &amp; more" scale="57">)~"},
      {0, uR"~(<grp dim="0,0,10,20" unfont="0" style="MainGrp">)~"},
      {1, uR"~(<img id="imgClientLogo" dim="200,100" bPx="1" brdr="0,1" img="ClientLogo.png"/>)~"},
      {1, uR"~(<grp dim="64,5,10,20"><sp/>)~"},
      {2, uR"~(<txt style="MainTitle">Sales &amp; more</txt><br/><sp/>)~"},
      {2, uR"~(<txt style="SubTitle">By month</txt><br/><sp/>)~"},
      {1, uR"~(</grp>)~"},
      {1, uR"~(<grp dim="24,5,10,20"><br/><tab/>)~"},
      {2, uR"~(<img id="imgOrvathLogo" dim="200,33" bPx="1" brdr="0,1" img="OrvathLogoRep.png"/><br/><br/>)~"},
      {2, uR"~(<inp id="z_date" type="date" dim="8,1" style="Header">12/12/2010</inp><sp/>)~"},
      {2, uR"~(<inp id="z_time" type="time" dim="5,1" style="Header">15:35:48</inp><tab/><br/><txt style="Header">Pg.</txt><sp/>)~"},
      {2, uR"~(<inp id="z_pag" type="number" dim="4,1" mcr="z_pag" style="Header">5</inp><sp/><txt style="Header">/</txt>)~"},
      {2, uR"~(<inp id="z_pagT" type="number" dim="4,1" mcr="z_pagT" style="Header">10</inp><br/>)~"},
      {1, uR"~(</grp>)~"},
      {1, uR"~(<br exe="header" rem="----- header ----------------------"/><sp/><txt style="HeaderBold">Limits:</txt><sp/><txt style="Header">Customer</txt><txt style="Header">=</txt>)~"},
      {1, uR"~(<inp id="c" dim="10,1">limit text</inp>)~"},
      {1, uR"~(<br exe="header" rem="----- header ----------------------"/>)~"},
      {1, uR"~(<hLine dim="110,2" g="2" clr="127,161,188"/>)~"},
      {1, uR"~(<br exe="header" rem="----- header ----------------------"/>)~"},
      {1, uR"~(<grp dim="110,2,10,20" style="HeaderColsGrp">)~"},
      {2, uR"~(<sp n="1"/><txt style="HeaderBold" dim="10">Name</txt><sp/><br/>)~"},
      {2, uR"~(<sp n="3"/><txt style="HeaderBold" align="R" dim="4">B</txt><sp/><br/>)~"},
      {1, uR"~(</grp>)~"},
      {1, uR"~(<br exe="header" rem="----- header ----------------------"/>)~"},
      {1, uR"~(<hLine dim="110,3" g="2" clr="127,161,188"/>)~"},
      {1, uR"~(<br exe="header" rem="----- header ----------------------"/>)~"},
      {1, uR"~(<sp n="1"/>)~"},
      {1, uR"~(<inp dim="10,1" id="z1_a">123</inp><sp/>)~"},
      {1, uR"~(<br exe="C1" rem="-------- C1 --------------------------"/>)~"},
      {1, uR"~(<br exe="CF1" rem="-------- CF1 --------------------------"/>)~"},
      {1, uR"~(<sp n="3"/>)~"},
      {1, uR"~(<inp dim="4,1" id="z11_b" type="number" nd="0">123</inp><sp/>)~"},
      {1, uR"~(<br exe="C11" rem="-------- C11 --------------------------"/>)~"},
      {1, uR"~(<br exe="CF11" rem="-------- CF11 --------------------------"/>)~"},
      {1, uR"~(<hLine dim="11,3" g="1" clr="0,0,0"/>)~"},
      {1, uR"~(<br exe="CF0" rem="-------- CF0 --------------------------"/>)~"},
      {1, uR"~(<br exe="SP" rem="-------- SP --------------------------"/>)~"},
      {1, uR"~(<hLine dim="11,3" g="1" clr="0,0,0"/>)~"},
      {1, uR"~(<br exe="line" rem="-------- line --------------------------"/>)~"},
      {0, uR"~(</grp>)~"},
      {0, uR"~(<css pag="cssRep.zpl"/>)~"},
      {0, uR"~(</pag>)~"},
  });
}

// The factor is a percentage that widens the layout: with 80, the title group goes from 64 to 64 /
// 0.8 = 80 and the lines from 110 to 137.5, written as 138. Landscape has 144 in place of 110, and
// 144 / 0.8 = 180.
TEST_F(RepPages, FormatPageScaleAndLimitsLine) {
  struct Row {
    Str more, limits;
    std::vector<Str> has;
    const char* note;
  } rows[] = {
      {u"<Landscape>1</Landscape><factor>80</factor>", kLimits,
       {u"<grp dim=\"120,5,10,20\"><sp/>", u"<hLine dim=\"180,2\"", u"<hLine dim=\"180,3\"", u"<grp dim=\"180,2,10,20\""},
       "Landscape and factor 80: the title group 120 wide, the lines 180"},
      {u"<factor>80</factor>", Params(7),
       {u"<grp dim=\"80,5,10,20\">", u"<hLine dim=\"138,2\"",
        u"\t<br exe=\"header\" rem=\"----- header ----------------------\"/>\r<sp/><txt style=\"Header\">Labelp5xxx</txt>"},
       "the limits line wraps before the running width passes 110, not scaled"},
      {u"<Landscape>1</Landscape><factor>80</factor>", Params(7),
       {u"\t<br exe=\"header\" rem=\"----- header ----------------------\"/>\r<sp/><txt style=\"Header\">Labelp6xxx</txt>"},
       "with Landscape at 144"},
      {u"", u"", {u"<br exe=\"header\" rem=\"----- header ----------------------\"/>\r"}, "no parameters: no Limits:"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.note);
    const Str base = Base(Run(Def(kTwo, row.more, row.limits)).get());
    for (const Str& h : row.has) EXPECT_TRUE(Has(base, h)) << ToUtf8(h) << "\n" << ToUtf8(base.substr(0, 1800));
    EXPECT_EQ(Has(base, u"Limits:"), !row.limits.empty());
    // The unsigned difference is read just for the rows with seven parameters; a page without
    // limits may have fewer lines, and the value would wrap round.
    const size_t wraps = Lines(base).size() - Lines(Base(Run(Def(kTwo, row.more, kLimits)).get())).size();
    if (row.limits == Params(7)) {
      // At a width of 110, p0 to p4 fill the first line and p5 starts the next; at 144 p5 still
      // fits and p6 is the first to move. Either way there is one wrap.
      EXPECT_EQ(wraps, 6u + 2) << "a line for each of six more parameters, two for the wrap";
    }
  }
}

TEST_F(RepPages, FormatPageWithZ80StylesInline) {
  const Str fmt = u"<pag><css><s id=\"MainGrp\" bclr=\"1,2,3\"/><s id=\"HeaderBold\" fnt=\"Arial,10b\"/>"
                  u"<s id=\"Header\"><s obj=\"inp\" clr=\"0,0,9\"/></s></css></pag>";
  const Str base = Base(Run(Def(kTwo, u"<bZ80>1</bZ80>"), fmt).get());
  EXPECT_EQ(base.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r", 0), 0u);
  for (const Str& h : {Str(u"<grp dim=\"0,0,10,20\" unfont=\"0\" bclr=\"1,2,3\">"), Str(u"<txt fnt=\"Arial,10b\">Limits:</txt>"),
                       Str(u"<inp id=\"z_date\" type=\"date\" dim=\"8,1\" clr=\"0,0,9\">")})
    EXPECT_TRUE(Has(base, h)) << ToUtf8(h);
  EXPECT_FALSE(Has(base, u"<css")) << "no css element";
  // MainTitle and SubTitle have no rule in fmt, so a style name without a rule has to vanish too,
  // not just the names replaced by attributes.
  EXPECT_FALSE(Has(base, u"style=")) << "every style inline";
}

// Every input z{N}_{col} and zs{N}_{col} of the format page is set by exactly one rep.set of
// the print loops, and every section they run exists once.
TEST_F(RepPages, PrintLoopsAndFormatPageNameTheSameInputsAndSections) {
  const Str cols = Cube();
  XmlPtr r = Run(Def(cols));
  XmlPtr page = XmlOf(Base(r.get()));
  std::map<Str, int> inputs, sections;
  std::function<void(EXml*)> walk = [&](EXml* e) {
    const Str tag = e->GetName(), id = e->GetAttVal(u"id");
    // Page fields such as z_date and z_pag also start with z, so ids with an underscore in second
    // place are left out. What stays are ids such as z1_kX and the zs sums. The size test keeps
    // id[1] in range.
    if (tag == u"inp" && id.size() > 1 && id[0] == u'z' && id[1] != u'_') ++inputs[id];
    // The name header occurs several times in a page, so repeats are counted here and judged
    // later, just for the sections that the print loops run.
    if (tag == u"br" && *e->GetAttVal(u"exe")) ++sections[e->GetAttVal(u"exe")];
    for (size_t i = 0; i < e->GetChildCount(nullptr); ++i) walk(e->GetChildAt(i));
  };
  walk(page->GetChildAt(0));
  EXPECT_EQ(inputs.size(), 39u * 3) << "two value inputs and one sum input for each of the 39 tables";

  WzrdRepCtx ctx;
  XmlPtr def = XmlOf(u"<cols>" + cols + u"</cols>");
  XmlPtr tree(LinkedXml().NvoElm());
  // The tree has to be filled from the columns before its cells are worked out, and the loops are
  // then written from that same tree.
  WzrdRepColTree(ctx, tree.get(), def->GetChildAt(0), nullptr, nullptr);
  WzrdRepColCells(ctx, tree.get());
  WzrdOut out;
  WzrdRepPrintLoops(ctx, out, tree.get(), def->GetChildAt(0), 0, nullptr);
  const Str loops = out.Txt();
  // The first literal argument of every call that starts with `call`.
  auto names = [&](const Str& call) {
    std::vector<Str> found;
    for (size_t at = loops.find(call); at != Str::npos; at = loops.find(call, at + 1)) {
      const size_t from = at + call.size();
      found.push_back(loops.substr(from, loops.find(u'"', from) - from));
    }
    return found;
  };
  std::map<Str, int> set;
  for (const Str& id : names(u"rep.set(\"")) ++set[id];
  for (const auto& [id, n] : inputs) {
    EXPECT_EQ(n, 1) << ToUtf8(id) << " once in the page";
    EXPECT_EQ(set[id], 1) << ToUtf8(id) << " set once";
  }
  // The lookups above add a missing id to the map with 0, but such an id has already failed its
  // own check. The map therefore holds at least every input of the page, and equal sizes mean that
  // it holds nothing else.
  EXPECT_EQ(set.size(), inputs.size()) << "nothing set that the page lacks";
  const std::vector<Str> runs = names(u"rep.exe(\"");
  for (const Str& name : runs) EXPECT_EQ(sections[name], 1) << ToUtf8(name);
  // The names are kept in a list, not a map, so a section run twice counts twice.
  EXPECT_EQ(runs.size(), 39u + 39) << "a row section and a footer for each of the 39 tables";
}

// ===== The drill-down pages =====================================================================

TEST_F(RepPages, DrillDownPagesNamesAndGrids) {
  // The grids are numbered by place: A is 1, B is 2, the sub-tables C and D of B are 21 and 22,
  // and E under D is 221. A has no sub-tables and so opens no page. An nd of 0 leaves the
  // attribute out, while 3 is written. The grdSize of B replaces 99,34 and sets the width of its
  // tooltip line as well.
  const Str two = C(u"<col>a</col><data>A</data>") + C(u"<col>b</col><data>B</data><grdSize>120,40</grdSize>") +
                  C(u"<col>c</col><data>B,C</data><type>1</type><nd>0</nd>") + C(u"<col>d</col><data>B,D</data><type>1</type><nd>3</nd>") +
                  C(u"<col>e</col><data>B,D,E</data>");
  struct Row {
    Str more;
    std::map<Str, std::vector<Str>> has, lacks;
    const char* note;
  } rows[] = {
      {u"",
       {{u"RS", {u"<tbl id=\"mov1\" dim=\"99,34\"", u"<tbl id=\"mov2\" dim=\"120,40\"", u"id=\"tooltip_mov2\" dim=\"120,1\"",
                 u"id=\"tooltip_mov1\" dim=\"99,1\"", u"fun OpenWin2() {", u"frn.dialog(\"RS2\",xmlData2,frn.param(1));",
                 u"mov=\"mov1\";", u"<inp id=\"c\" dim=\"12,1\" type=\"number\" nd=\"2\" available=\"N\"/>",
                 u"tit=\"Report parameters\""}},
        {u"RS2", {u"<tbl id=\"mov21\"", u"<tbl id=\"mov22\"", u"<col name=\"\" id=\"c\" type=\"number\"/>",
                  u"<col name=\"\" id=\"d\" type=\"number\" nd=\"3\"/>", u"fun OpenWin22() {", u"mov=\"mov21\";"}},
        {u"RS22", {u"<tbl id=\"mov221\"", u"mov=\"mov221\";"}}},
       {{u"RS", {u"OpenWin1", u"fun Dialog("}}, {u"RS2", {u"OpenWin21"}}},
       "without ratioQ: RS, then RS2 and RS22; no OpenWin for a table without sub-tables"},
      {u"<ratioQ>1</ratioQ><chFilters>1</chFilters>",
       {{u"RS2", {u"<grp dim=\"1,-1,10,20\" unfont=\"0\" tit=\"Sales &amp; more\" style=\"MainGrp\"><br/>\r\t<grp id=\"grpMov21\"",
                  u"mov=\"mov21\";"}},
        {u"RS22", {u"<tbl id=\"mov221\""}}},
       {{u"RS2", {u"Report parameters"}}},
       "with ratioQ one page per top table with sub-tables, named S and i + 1, its grids from 10(i+1)+1; chFilters: no parameters"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.note);
    XmlPtr r = Run(Def(two, row.more));
    const std::map<Str, Str> pages = Consult(r.get());
    std::vector<Str> names;
    for (const auto& [name, text] : pages) names.push_back(name);
    // Without ratioQ there are RS, RS2 and RS22. With it there is no RS: B has i = 1, so its page
    // is RS2 with grids from 10 * 2 + 1 = 21, and D adds RS22 with mov221.
    EXPECT_EQ(names.size(), row.more.empty() ? 3u : 2u);
    for (const auto& [name, pieces] : row.has) {
      // Stops the test before pages.at would throw for an absent page.
      ASSERT_TRUE(pages.count(name)) << ToUtf8(name);
      for (const Str& p : pieces) EXPECT_TRUE(Has(pages.at(name), p)) << ToUtf8(name) << ": " << ToUtf8(p);
    }
    for (const auto& [name, pieces] : row.lacks)
      for (const Str& p : pieces) EXPECT_FALSE(Has(pages.at(name), p)) << ToUtf8(name) << ": " << ToUtf8(p);
  }
}

TEST_F(RepPages, DrillDownParameterSectionAndExtraCode) {
  // The field x shows the edt rule, 4 + 2 = 6 cells, and the empty entry gives the extra line
  // break after it. The group g1 closes only after d, the last parameter, as no other group
  // follows.
  const Str groups = u"<limits><p><id>g1</id><txt>First</txt><but>grp</but></p><p><id>x</id><txt>X</txt><but>edt</but><ncel>4</ncel></p>"
                     u"<p/><p><id>y</id><txt>Y</txt><but>chck</but></p><p><id>d</id><txt>D</txt><but>edt</but>"
                     u"<type>2</type><ncel>8</ncel></p></limits>";
  // The characters ]]> would end the script's CDATA section, so the page has to close the section
  // between ]] and > and open a new one there. The line break in the code checks that each of its
  // lines gets its own two tabs.
  const Str code = u"<extraCode>fun X() { var s=\"]]>\"; }\rfun Y() {}</extraCode>";
  XmlPtr r = Run(Def(C(u"<col>a</col><data>A</data>"), code, groups));
  const Str page = Consult(r.get())[u"RS"];
  EXPECT_FALSE(Has(page, u"Report parameters")) << "a list that starts with a group opens that group";
  // x is parameter 2 and d is 4, so of the two entries between them, the line break and the
  // checkbox, just one is counted.
  for (const Str& p : {Str(u"\t<grp id=\"g1\" dim=\"50,7,10,20\" tit=\"First\" style=\"IntGrp\">\r"),
                       Str(u"<inp id=\"x\" dim=\"6,1\" available=\"N\"/>\t<br/>\r<br/>\r"),
                       Str(u"<chck id=\"y\" dim=\"2,16\" available=\"N\"/><br/>\r"), Str(u"<inp id=\"d\" dim=\"10,1\" type=\"date\" available=\"N\"/>\r\t</grp><br/><br/>\r"),
                       Str(u"\r\r\t\t//Code Functions defined in report wizard\r\t\tfun X() { var s=\"]]]]><![CDATA[>\"; }\r\t\tfun Y() {}\r\r\t}\r]]></script>"),
                       Str(u"frn.set(\"x\",frn.param(2));"), Str(u"frn.set(\"d\",frn.param(4));")})
    EXPECT_TRUE(Has(page, p)) << ToUtf8(p) << "\n" << ToUtf8(page.substr(0, 1500));
  EXPECT_EQ(PageValid(page), 1) << "the split CDATA still parses";
  XmlPtr parsed = XmlOf(page);
  EXPECT_TRUE(Has(parsed->GetChildAt(0)->GetChild(u"script", 0, 0, 0)->GetVal(), u"var s=\"]]>\";")) << "the script reads the text back";

  const Str none = Consult(Run(Def(C(u"<col>a</col><data>A</data>"), u"", u"")).get())[u"RS"];
  EXPECT_TRUE(Has(none, u"\t<grp dim=\"50,3,10,20\" tit=\"Report parameters\" style=\"IntGrp\">\r")) << "3 rows without parameters";
}

// Pages written without bZ80 (format, screen and drill-down) are well-formed and valid; with bZ80 they are text with the
// UTF-8 declaration, inline styles and no CDATA.
TEST_F(RepPages, PagesParseAndValidate) {
  const Str esc = C(u"<col>a</col><data>A</data><dscr>A &amp; &lt;B&gt;</dscr><datDscr>x&lt;y</datDscr><tooltip>\"t\"</tooltip>") +
                  C(u"<col>b</col><data>A,B</data><type>1</type><evnts>OnMouseD=Dialog(\"p&amp;\")</evnts>");
  XmlPtr r = Run(Def(Cube() + u"", u"<Landscape>1</Landscape>", Params(9)));
  XmlPtr e = Run(Def(esc));
  std::vector<Str> pages = {Base(r.get()), Base(e.get()), r->GetVal(), e->GetVal()};
  for (EXml* res : {r.get(), e.get()})
    for (const auto& [name, text] : Consult(res)) pages.push_back(text);
  // After the four pages above come, for Cube, RS, a page for each of the 3 top tables and one for
  // each of the 9 tables below them; the 27 at the bottom have no sub-tables and give none. The
  // definition esc adds RS and one page for its only top table.
  EXPECT_EQ(pages.size(), 4u + 1 + 3 + 9 + 2);
  for (const Str& p : pages) {
    SCOPED_TRACE(ToUtf8(p.substr(0, 200)));
    EXPECT_EQ(XmlLint(p), "");
    EXPECT_EQ(PageValid(p), 1);
  }
  // The tbl rule stands outside IntGrp, and the named rule wins over it: the grid checked at the
  // end gets hSpace and no fnt.
  const Str prm = u"<pag><css><s id=\"IntGrp\" hSpace=\"60\"><s obj=\"inp\" clr=\"1\"/></s><s obj=\"tbl\" fnt=\"T\"/>"
                  u"<s id=\"MainGrp\" bclr=\"2\"/></css></pag>";
  XmlPtr z = Run(Def(kTwo, u"<bZ80>1</bZ80>"), u"", prm);
  for (const auto& [name, text] : Consult(z.get())) {
    SCOPED_TRACE(ToUtf8(name));
    EXPECT_EQ(text.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_FALSE(Has(text, u"<![CDATA[") || Has(text, u"<css")) << ToUtf8(text);
    EXPECT_TRUE(Has(text, u"InstallDriver(\"ZDB75\");"));
    EXPECT_TRUE(Has(text, u"unfont=\"0\" tit=\"Sales &amp; more\" bclr=\"2\"><br/>"));
  }
  const Str top = Consult(z.get())[u"RS"];
  // 3 rows as in the page without parameters, one for the single parameter and 2 more for the
  // hSpace of 60.
  EXPECT_TRUE(Has(top, u"<grp dim=\"50,6,10,20\" tit=\"Report parameters\" hSpace=\"60\">")) << "hSpace 60: 1 + 3 + 2 rows";
  // The clr comes from the inp rule nested in IntGrp, which takes the place of IntGrp's own hSpace
  // for this element and does not add to it.
  EXPECT_TRUE(Has(top, u"type=\"number\" nd=\"2\" available=\"N\" clr=\"1\"/>"));
  EXPECT_TRUE(Has(top, u"nren=\"fijo\" OnEnter=\"OpenWin1()\" OnMouseD=\"OpenWin1()\" hSpace=\"60\">"))
      << "a grid without its own rule takes IntGrp's";
}

}  // namespace
