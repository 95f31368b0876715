// The drill-down pages' scripts compile in the real engine over the real bridge, whose
// frame-command names decide what compiles, with the database driver they install.
#include "scr/MnjScr.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepPrm.h"
#include "zfrn/wizards/report/WzrdRepStmt.h"
#include "zfrn_bridge/BridgeFixture.h"
#include "zfrn_report_wzrd/RepGolden.h"

namespace {

// Generates report pages and script fragments from XML definitions and checks that the script
// engine accepts the resulting text. The first test runs the whole report generator on three
// variants of one definition and parses the script of each page it gets back. The second calls the
// parameter, statement and Exec emitters one by one and wraps their output in a small handwritten
// class. In both, a page must be loaded into pag before ParseScr, which takes that page as an
// argument, and Frn().scr must be present.
const auto C = RepC;

class RepScripts : public BridgeTest {};

TEST_F(RepScripts, DrillDownScriptsCompile) {
  const std::u16string cols =
      C(u"<col>a</col><data>A</data><evnts>OnMouseD=DialogCond(\"pg\",\"mov1\",\"a\");OnEnter=Dialog(\"pg\")</evnts>") +
      C(u"<col>b</col><data>A,B</data><type>1</type><sum>1</sum>") + C(u"<col>c</col><data>A,B,C</data>") +
      C(u"<col>d</col><data>D</data>");
  // The ids x and l must stay in step with the query further down, whose statement refers to them
  // as _z@(x) and _z@(l).
  const std::u16string limits =
      u"<limits><p><id>x</id><txt>X</txt><but>edt</but><type>1</type></p><p><id>y</id><txt>Y</txt><but>chck</but></p>"
      u"<p><id>c</id><but>edt</but><link>dscr</link><stmt>_z_catalog(recSearch,cust,k)</stmt><F>1</F><default>_z_white</default></p>"
      u"<p><id>l</id><but>cmb</but><stmt>SELECT a,b FROM t</stmt><F>1</F><pkCols>a</pkCols><mergeCols>b</mergeCols></p>"
      u"<p><id>e</id><but>edt</but><stmt>SELECT x, y FROM t</stmt><default>_z_year</default></p>"
      u"<p><id>f</id><stmt>'a,b',Yes[1]</stmt><default>Yes</default></p><p><id>d1</id><type>2</type><default>_z_date</default></p>"
      u"<p><id>d2</id><type>2</type><F>1</F><default>_z_datemonth</default></p></limits>"
      u"<initialCode>frn.set(\"x\",1);</initialCode><changesLog><r><author>a</author><change>c</change></r></changesLog>"
      u"<query><q><stmt>SELECT * FROM t WHERE x=_z@(x) AND l=_z@(l)</stmt><data>A</data></q></query><chAIanalyzer>1</chAIanalyzer>"
      u"<additional>var retXml=zdb.get();</additional>";
  int pages = 0;
  // The empty first entry runs the shared definition unchanged; the other two append options to
  // it, so a failure in just one variant points at its options.
  for (const std::u16string more : {u"", u"<ratioQ>1</ratioQ><AIcode>k</AIcode>",
                                    u"<local>1</local><chFilters>1</chFilters><extraCode>fun Z(a) {\r return a; }</extraCode>"}) {
    SCOPED_TRACE(ToUtf8(more));
    XmlPtr args = WzrdArgs(u"report", u"<d><rep>R</rep><cols>" + cols + u"</cols><header><h><tit>T</tit></h></header>" +
                                          limits + more + u"</d>");
    args->AddChild(u"r2", u"");
    args->AddChild(u"r3", u"");
    XmlPtr result(LinkedXml().NvoElm());
    ASSERT_EQ(WzrdRep(result.get(), args.get(), nullptr, u""), 1);
    EXml* consult = result->GetChild(u"consult", 0, 0, 0);
    // The bound is inclusive on purpose: with two children, i takes 0, 1 and 2, and the last pass
    // finds no child and falls back to the text of result itself. Without a consult element
    // nothing runs, and the page count at the end exposes that.
    for (size_t i = 0; consult && i <= consult->GetChildCount(nullptr); ++i, ++pages) {
      // The drill-down pages, then the parameter screen.
      EXml* page = consult->GetChildAt(i);
      const std::u16string text = page ? page->GetVal() : result->GetVal();
      SCOPED_TRACE(page ? ToUtf8(page->GetAttVal(u"name")) : "the screen");
      pag = ZPage(text);
      ASSERT_NE(Frn().scr, nullptr) << "Zscr.so beside the test program";
      EXPECT_NE(pag->ScrObj, nullptr) << "the page's script compiled";
      XmlPtr holder = XmlOf(text);
      const std::u16string script = holder->GetChildAt(0)->GetChild(u"script", 0, 0, 0)->GetVal();
      int site = 0, pos = 0;
      const zchar* msg = nullptr;
      // ZPage has already taken in this script, but parsing it directly also yields the position
      // and message for the failure text.
      EXPECT_EQ(Frn().scr->ParseScr(script.c_str(), pag->AsScrPage(), &site, &pos, &msg), 1)
          << site << " at " << pos << ": " << ToUtf8(msg ? msg : u"") << "\n" << ToUtf8(script);
      if (i == 0) {
        std::u16string wrong = script;
        // 11 is the length of "frn.dialog(". The first page must contain that call, since
        // otherwise find returns npos and replace throws.
        wrong.replace(wrong.find(u"frn.dialog("), 11, u"frn.dialogx(");
        EXPECT_EQ(Frn().scr->ParseScr(wrong.c_str(), pag->AsScrPage(), &site, &pos, &msg), 0)
            << "a frame command the bridge lacks does not compile";
      }
      pag.reset();
    }
  }
  // Each variant counts its consult children plus one screen, so three screens leave eight
  // drill-down pages.
  EXPECT_EQ(pages, 3 + 2 + 3 + 3);
}

// The statements and the Exec function compile inside a class like the report page's.
TEST_F(RepScripts, StatementsAndExecCompile) {
  WzrdRepCtx ctx;
  XmlPtr limits = XmlOf(u"<l><p><id>num</id><type>1</type></p><p><id>a</id><but>cmb</but><stmt>SELECT a FROM t</stmt></p>"
                        u"<p><id>c</id><link>d</link><stmt>_z_catalog(pg,t,k)</stmt><source>S</source></p></l>");
  XmlPtr prms(LinkedXml().NvoElm());
  int labelW = 0, fieldW = 0;
  // Must run before the emitters below, which read the parameters from prms.
  ASSERT_EQ(WzrdRepPrmList(ctx, limits->GetChildAt(0), prms.get(), &labelW, &fieldW), 1);
  XmlPtr body = XmlOf(u"<b><T stmt=\"SELECT * FROM t WHERE n=_z@(num) AND a='_z@(a)' AND c=_z@(c)\"><hijos>"
                      u"<U stmt=\"SELECT 1\" source=\"S\"/></hijos></T></b>");
  XmlPtr tree(LinkedXml().NvoElm());
  WzrdRepStmtTree(ctx, body->GetChildAt(0), tree.get(), nullptr);
  WzrdOut out;
  // The text up to the last Raw call is one class, so its braces must balance across these pieces;
  // Go's locals include the three ids from limits.
  out.Raw(u"InstallDriver(\"ZDB8\");\rclass Main {\r\tvar frn,zdb;\r\tfun Main() { frn=new FRNT; zdb=new ZDB; }\r");
  out.Raw(u"\tfun Go() {\r\t\tvar cmd,num,a,c;\r");
  EXPECT_EQ(WzrdRepPrmStmts(out, prms.get()), 1);
  WzrdRepDataStmts(ctx, out, tree.get(), prms.get(), 0);
  out.Raw(u"\t}\r");
  // Emitted after Go is closed, so the function lands at class level.
  WzrdRepExecFun(out);
  out.Raw(u"}\r");
  // CDATA keeps characters such as < and & in the script from being read as markup.
  pag = ZPage(u"<pag><script><![CDATA[" + out.Txt() + u"]]></script></pag>");
  ASSERT_NE(Frn().scr, nullptr) << "Zscr.so beside the test program";
  int site = 0, pos = 0;
  const zchar* msg = nullptr;
  EXPECT_EQ(Frn().scr->ParseScr(out.Txt().c_str(), pag->AsScrPage(), &site, &pos, &msg), 1)
      << site << " at " << pos << ": " << ToUtf8(msg ? msg : u"") << "\n" << ToUtf8(out.Txt());
}

}  // namespace
