// The report's parameter screen page: its groups, label and field lines with their search
// and date helpers, link fields and spacers, the run button, the movement grids, the menu
// and the tools.
#include <functional>
#include <set>

#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn_report_wzrd/RepGolden.h"

namespace {

using Str = std::u16string;

class RepScreen : public WzrdTest {
protected:
  // The layout for a parameter list written as <l><r0 id=".." .../>...</l>.
  Str Layout(const Str& prms, const Str& def = u"<d/>", const Str& cols = u"<t/>") {
    XmlPtr p = XmlOf(prms), d = XmlOf(def), c = XmlOf(cols);
    ctx.def = d->GetChildAt(0);
    WzrdRepRun run;
    run.prms = p->GetChildAt(0);
    run.cols = c->GetChildAt(0);
    run.title = u"T & T";
    run.pageW = 60;
    run.labelW = 10;
    WzrdOut out;
    WzrdRepScreenLayout(ctx, run, out);
    return out.Txt();
  }
  static bool Has(const Str& t, const Str& piece) { return t.find(piece) != Str::npos; }
  WzrdRepCtx ctx;
};

TEST_F(RepScreen, GroupsFieldsAndTheirHelpers) {
  struct Row {
    Str prms;
    std::vector<Str> has, lacks;
    const char* note;
  } rows[] = {
      {u"<l/>",
       {u"\t<grp dim=\"60,3,10,20\" tit=\"Report parameters\" style=\"IntGrp\">\r<br/>\r\t</grp>\r<br/><br/><sp n=\"54\"/>\r",
        u"<menu name=\"Configure page\"", u"<tools>"},
       {},
       "no parameters: the opening group 3 high, the button, the menu and the tools"},
      {u"<l><r0 id=\"g\" but=\"grp\" txt=\"G &amp; H\"><events><OnEnter>A(\"x\")</OnEnter></events></r0>"
       u"<r1 id=\"a\" txt=\"A\" ncel=\"5\"/><r2 id=\"b\" txt=\"B\" ncel=\"6\"/></l>",
       {u"<grp id=\"z_MainGrp\" dim=\"1,-1,10,20\" unfont=\"0\" tit=\"T &amp; T\" style=\"MainGrp\"><br/>\r"
        u"\t<grp id=\"g\" dim=\"60,5,10,20\" tit=\"G &amp; H\" style=\"IntGrp\" OnEnter=\"A(&quot;x&quot;)\">\r"
        u"\t\t\t<tab/><txt dim=\"12\">A</txt><sp/>\r\t\t<inp id=\"a\" dim=\"5,1\"/><br/>\r"
        u"\t\t\t<tab/><txt dim=\"12\">B</txt><sp/>\r\t\t<inp id=\"b\" dim=\"6,1\"/><br/>\r\t</grp>\r"},
       {u"Report parameters"},
       "a first group opens no Report parameters group; no separator after a group opening, one between fields"},
      {u"<l><r0 id=\"d\" ti=\"2\" ncel=\"8\"/><r1 id=\"e\" but=\"edt\" ti=\"2\" ncel=\"8\"><events><OnF9>Mine()</OnF9></events></r1></l>",
       {u"<inp id=\"d\" dim=\"8,1\" type=\"date\"/>",
        u"<edt id=\"e\" dim=\"8,1\" type=\"date\" OnButton=\"Dialog(_zs_date,e)\" OnChange=\"Date" u"e()\" OnF9=\"Mine()\"/>"},
       {u"<inp id=\"d\" dim=\"8,1\" type=\"date\" On"},
       "date helpers on an edt only, an own handler in place of the generated one"},
      {u"<l><r0 id=\"c\" but=\"edt\" bCtlg=\"1\" link=\"dscr\" source=\"S\" ncel=\"6\"><r>CatalogSearch</r><r>cust</r><r>k</r>"
       u"<events><OnChange>Own()</OnChange></events></r0>"
       u"<r1 id=\"q\" but=\"edt\" bCtlg=\"1\"><r>pick</r><r>t</r><r>k</r></r1></l>",
       {u"OnButton=\"Dialog(recSearch,cust,&apos;k,dscr&apos;,,;src:S,,c:k)\" OnF9=\"Dialog(recSearch,cust,&apos;k,dscr&apos;,,;src:S,,c:k)\" "
        u"OnChange=\"Own()\"/><sp/>\r\t\t<inp id=\"linkc\" dim=\"40,1\" available=\"N\" link=\"c,dscr\" style=\"NoInp\"/>",
        u"<edt id=\"q\" dim=\",1\" OnButton=\"Dialog(pick,q,t,k,)\" OnF9=\"Dialog(pick,q,t,k,)\" OnChange=\"Codeq()\"/>"},
       {u"Codec()"},
       "catalogSearch in any case searches with recSearch; an own OnChange replaces Code{id}"},
      {u"<l><r0 id=\"s\" but=\"cmb\" stmt=\"select a from t\" ncel=\"-5\"><a/><b/></r0><r1 id=\"n\" but=\"cmb\" default=\"_z_white\"/>"
       u"<r2 id=\"o\" but=\"cmb\" bNull=\"1\"/><r3 id=\"f\" ti=\"5\" nc=\"0\"/><r4 id=\"h\" ti=\"5\" nc=\"7\"/><r5 id=\"i\" but=\"img\"/>"
       u"<r6 id=\"k\" but=\"chck\" YN=\"S&amp;N\" tooltip=\"&lt;t&gt;\"/></l>",
       {u"<cmb id=\"s\" dim=\"-5,1\" Null=\"N\"/><sp n=\"6\"/>\r", u"<cmb id=\"n\" dim=\",1\"/>", u"<cmb id=\"o\" dim=\",1\"/>",
        u"type=\"folio\" nc=\"10\"", u"type=\"folio\" nc=\"7\"", u"<img id=\"i\" dim=\",1\" bPx=\"1\"/>",
        u"<chck id=\"k\" tooltip=\"&lt;t&gt;\" dim=\"2,16\" YN=\"S&amp;N\"/>"},
       {},
       "the spacer after a list with a second child, n = 1 - ncel; Null, folio digits, bPx, escaped texts"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const Str t = Layout(r.prms);
    for (const Str& h : r.has) EXPECT_TRUE(Has(t, h)) << ToUtf8(h) << "\n" << ToUtf8(t);
    for (const Str& h : r.lacks) EXPECT_FALSE(Has(t, h)) << ToUtf8(h);
  }
}

TEST_F(RepScreen, RunButtonGridsAndTools) {
  const Str cols = u"<t><A datDscr=\"Sales\" grdSize=\"120,40\"><cols><a dscr=\"Name\" ti=\"1\" nd=\"2\"/></cols><child><B/></child></A>"
                   u"<C/></t>";
  ctx.ratioQ = 1;
  const Str t = Layout(u"<l/>", u"<d><chAIanalyzer>1</chAIanalyzer></d>", cols);
  for (const Str& h : {Str(u"\t</grp>\r\r\t<tab/><img id=\"butPrePrint\" dim=\"60,60\" bPx=\"Y\" available=\"Y\" tooltip=\"Preprint\" "
                           u"OnEnter=\"Consult()\" default=\"1\" hk=\"P\" img=\"_60_Execute.png\"/><br/><br/>\r"
                           u"\t<grp id=\"grpMov1\" dim=\"105,32,10,20\" style=\"IntGrp\" tit=\"Sales\"><br/><tab/>\r"
                           u"\t<tbl id=\"mov1\" dim=\"120,40\" OnActive=\"ShowTooltip()\" Reorder=\"Y\" modify=\"N\" nren=\"fijo\" "
                           u"OnEnter=\"OpenWin1()\" OnMouseD=\"OpenWin1()\">\r\t\t<col name=\"Name\" id=\"a\" type=\"number\" nd=\"2\"/>\r"),
                       Str(u"<inp id=\"tooltip_mov1\" dim=\"120,1\""), Str(u"<tbl id=\"mov2\" dim=\"99,34\" OnActive=\"ShowTooltip()\" "
                                                                          u"Reorder=\"Y\" modify=\"N\" nren=\"fijo\">"),
                       Str(u"<tools>\r\t<tool OnMouseL=\"Print(1)\" tooltip=\"Preprint(Ctrl+R)\" scut=\"Ctrl+R\" img=\"_TL_ExecuteReport.png\"/>\r"),
                       Str(u"img=\"_TL_Export.png\"/>\r\t<tool OnMouseL=\"AnalyzeTable()\" tooltip=\"Analyze Table...(Ctrl+Y)\" scut=\"Ctrl+Y\" "
                           u"img=\"_TL_Analyze.png\"/>\r\t<tool OnMouseL=\"Consult()\" tooltip=\"Execute(Ctrl+T)\" scut=\"Ctrl+T\" "
                           u"img=\"_TL_Execute.png\"/>\r\t<tool OnMouseL=\"ExportAI()\" tooltip=\"AI data analysis(Ctrl+I)\" scut=\"Ctrl+I\" "
                           u"img=\"_TL_AI.png\"/>\r</tools>\r<css pag=\"css.zpl\"/>\r")})
    EXPECT_TRUE(Has(t, h)) << ToUtf8(h) << "\n" << ToUtf8(t);

  ctx.ratioQ = 0;
  ctx.bZ80 = 1;
  XmlPtr style = XmlOf(u"<s><MainGrp bclr=\"1\"/><IntGrp hSpace=\"40\" clr=\"2\"><bot fnt=\"B\"/></IntGrp><img brdr=\"3\"/></s>");
  ctx.prmStyle = style->GetChildAt(0);
  const Str z = Layout(u"<l><r0 id=\"b\" but=\"but\" ncel=\"4\"/></l>", u"<d/>", cols);
  for (const Str& h : {Str(u"unfont=\"0\" tit=\"T &amp; T\" bclr=\"1\"><br/>"), Str(u"<grp dim=\"60,5,10,20\" tit=\"Report parameters\" hSpace=\"40\" clr=\"2\">"),
                       Str(u"<bot id=\"b\" dim=\"4,1\" fnt=\"B\"/>"), Str(u"img=\"_60_ExecuteReport.png\" brdr=\"3\"/><br/><sp/>"),
                       Str(u"tooltip=\"Preprint(Ctrl+T)\""), Str(u"tooltip=\"Analize data on screen(Ctrl+N)\"")})
    EXPECT_TRUE(Has(z, h)) << ToUtf8(h) << "\n" << ToUtf8(z);
  EXPECT_FALSE(Has(z, u"<css") || Has(z, u"grpMov") || Has(z, u"ExportAI")) << ToUtf8(z);
  ctx.prmStyle = nullptr;
}

// The screen script of a definition, from <script> on.
Str ScriptOf(const Str& more, const Str& limits) {
  // The one column a of table A unless more brings the columns.
  const Str cols = more.find(u"<cols>") == Str::npos ? Str(u"<cols><c><col>a</col><data>A</data></c></cols>") : Str();
  XmlPtr args = WzrdArgs(u"report", u"<d><rep>R</rep>" + cols + u"<header><h><tit>T</tit></h></header><limits>" + limits +
                                        u"</limits>" + more + u"</d>");
  args->AddChild(u"r2", u"");
  args->AddChild(u"r3", u"");
  XmlPtr result(LinkedXml().NvoElm());
  EXPECT_EQ(WzrdRep(result.get(), args.get(), nullptr, u""), 1);
  const Str t = result->GetVal();
  return t.find(u"<script>") == Str::npos ? Str() : t.substr(t.find(u"<script>"));
}

const Str kLists =
    u"<p><id>c</id><txt>C</txt><but>edt</but><link>dscr</link><stmt>_z_catalog(recSearch,cust,k)</stmt><F>1</F>"
    u"<source>S</source><objParams>1</objParams></p>"
    u"<p><id>l</id><but>cmb</but><stmt>SELECT a,b FROM t</stmt><F>1</F></p><p><id>e</id><but>edt</but><stmt>SELECT x, y FROM t</stmt></p>"
    u"<p><id>f</id><stmt>'a,b',\"Yes\"[1]</stmt><default>Y\"s</default></p><p><id>d1</id><type>2</type><default>_z_dateyear</default></p>"
    u"<p><id>d2</id><type>2</type><F>1</F><default>_z_dateyear</default></p><p><id>d3</id><type>2</type></p>"
    u"<p><id>d4</id><type>2</type><F>1</F><default>_z_datemonth</default></p>";

TEST_F(RepScreen, ScriptFrameAndScreenFunctions) {
  struct Row {
    Str more, limits;
    std::vector<Str> has, lacks;
    const char* note;
  } rows[] = {
      {u"<factor>80</factor><initialCode>x=1;</initialCode>", kLists,
       {u"<script><![CDATA[\r\tInstallDriver(\"ZDB8\");\r\tclass Main {\r\t\tvar frn,zdb,rep,sys;\r\t\tfun Main() { \r"
        u"\t\t\tsys=new SYS; frn=new FRNT; zdb=new ZDB; rep=new REP;\r\t\t\tzdb.connect();\r\t\t\tInitialize();\r"
        u"\t\t\tInitializeAddData();\r\t\t}\r\t\tfun InitializeAddData(){\r\t\t//Code that is executed when opening the report screen.\r"
        u"\t\t\tx=1;\r\t\t}\r\t\tfun Initialize(){\r\t\t\tzdb.rst(\"datc\");zdb.rst(\"datl\");zdb.rst(\"date\");\r",
        u"\t\t\tif(!Exec(\"datc\",\"datl\",\"date\"))return 0;\r"
        u"\t\t\tfrn.set(\"c\",zdb.get(\"datc\",\"r0\",\"k\")); frn.set(\"linkc\",zdb.get(\"datc\",\"r0\",\"dscr\"));\r"
        u"\t\t\tfrn.set(\"l\",zdb.get(\"datl\"));\r\t\t\tfrn.setPos(\"l\",frn.N(\"l\")-1,0,\"internal:Y\");\r"
        u"\t\t\tfrn.set(\"e\",zdb.get(\"date\",\"r0\",\"x\"));\r",
        u"frn.setX(tr(\"a,b\"),\"f\",0,\"c0\"); frn.setX(\"a,b\",\"f\",0,\"c1\"); frn.setX(tr(\"\\\"Yes\\\"\"),\"f\",1,\"c0\"); "
        u"frn.setX(\"1\",\"f\",1,\"c1\"); \r\t\t\tfrn.set(\"f\",\"Y\\\"s\");\r"
        u"\t\t\tfrn.set(\"d1\",sys.date(sys.date(\"year\"),1,1));\r\t\t\tfrn.set(\"d2\",sys.date(sys.date(\"year\"),12,31));\r"
        u"\t\t\tfrn.set(\"d4\",sys.date(sys.date(\"year\"),sys.date(\"month\"),31));\r\t\t\tIniRepPage();\r"
        u"\t\t\tvar libData=frn.lib(\"libOrvath\",\"Init\",frn.FileName());//Additional actions from global orvath library\r"
        u"\t\t\tfrn.exe(getXml(libData,\"libToFrn\"));//Updates screen elements with library instructions\r\t\t}\r\t\tfun Codec() {\r",
        u"\t\t\tif (frn.get(\"c\")&!\"\")\r\t\t\t\tzdb.stmt(\"SELECT * FROM cust WHERE k=\" & \"'\" & insScpScn(delScpScn(frn.get(\"c\"))) & \"'\" & "
        u"\" LIMIT 1\",\"dCode\",\"src:S\");\r\t\t\tzdb.stmt(\"SELECT * FROM cust ORDER BY k DESC LIMIT 1\",\"dCodeBase\",\"src:S\");\r",
        u"\t\t\tfrn.set(\"param_Fx\",\"0.8\");//\t\t\t\"F=1,1\"\r\t\t\tfrn.set(\"param_Fy\",\"0.8\");\r"
        u"\t\t\tfrn.set(\"param_landscape\",\"N\");//\t\"landscape=N|Y\"\r",
        u"\t\tfun Dated1() {\r\t\t\tif (fnDate(\"cmp\",frn.get(\"d1\"),frn.get(\"d2\"))>0)\r\t\t\t\tfrn.set(\"d2\",frn.get(\"d1\"));\r\t\t}\r"
        u"\t\tfun Dated2() {\r\t\t\tif (fnDate(\"cmp\",frn.get(\"d1\"),frn.get(\"d2\"))>0)\r\t\t\t\tfrn.set(\"d1\",frn.get(\"d2\"));\r\t\t}\r"
        u"\t\tfun Exec(",
        u"\t}\r\t/*\r\tAUTHOR\t\t\t\t\t\t\t\tDATE\t\t\t\tCHANGE\r\t" + Str(102, u'-') + u"\r\t*/\r]]></script>\r</pag>\r"},
       {u"Dated3", u"Dated4", u"fun tr(", u"fun libToFrn"},
       "lists, fixed choices, defaults, a catalogue code, the scale and the first date range guarded"},
      {u"<bZ80>1</bZ80><bZ7>1</bZ7><Landscape>1</Landscape><changesLog><r><author>ana</author><date>2024-01-02</date>"
       u"<change>first */ x</change></r><r/><r><author>bo</author><ticket>T-1</ticket></r></changesLog>",
       u"<p><id>n</id></p>",
       {u"<script>\r\tInstallDriver(\"ZDB75\");\r\tclass Main {\r\t\tvar frn,zdb,zd7,rep,sys;\r",
        u"sys=new SYS; frn=new FRNT; zdb=new ZDB; zd7=new ZDB7; rep=new REP;\r\t\t\tzdb.connect();\r\t\t\tzd7.connect();\r"
        u"\t\t\tInitialize();\r\t\t}\r\t\tfun Initialize(){\r\t\t\tIniRepPage();\r"
        u"\t\t\tvar libData=frn.lib(\"libOrvath\",\"Init\");//Additional actions from global orvath library\r"
        u"\t\t\tlibToFrn(getXml(libData,\"libToFrn\"));//Updates",
        u"frn.set(\"param_Fx\",\"1.0\");", u"frn.set(\"param_landscape\",\"Y\");",
        u"\t\tfun tr(str){return str;} //Z80 doesn't translate\r\t\tfun libToFrn(data) {",
        u"\t/*\r\tAUTHOR\t\t\t\t\t\t\t\tDATE\t\t\t\tTICKET/IMPROVEMENT\t\t\t\tCHANGE\r\t" + Str(102, u'-') + u"\r"
        u"\tana\t\t\t\t\t\t\t\t\t2024-01-02\t\t\t\t\t\t\t\t\t\t\t\tfirst * / x\r"
        u"\tbo" + Str(10 + 5, u'\t') + u"T-1\t\t\t\t\t\t\t\t\t\r\t*/\r</script>\r</pag>\r"},
       {u"CDATA", u"if(!Exec(\"dat", u"InitializeAddData"},
       "bZ80 and bZ7: no CDATA, tr and libToFrn in the class; a change log with tickets, * / in place of */"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const Str t = ScriptOf(r.more, r.limits);
    for (const Str& h : r.has) EXPECT_TRUE(Has(t, h)) << ToUtf8(h) << "\n" << ToUtf8(t);
    for (const Str& h : r.lacks) EXPECT_FALSE(Has(t, h)) << ToUtf8(h);
  }
}

// Every field the script reads or fills is on the page, and the drill-down pages the
// script opens are the ones the wizard wrote.
TEST_F(RepScreen, NamesAgreeAcrossThePages) {
  for (const Str& more : {Str(u""), Str(u"<ratioQ>1</ratioQ>")}) {
    SCOPED_TRACE(ToUtf8(more));
    const Str cols = u"<cols><c><col>a</col><data>A</data></c><c><col>b</col><data>A,B</data></c><c><col>d</col><data>D</data></c>"
                     u"<c><col>e</col><data>D,E</data></c><c><col>f</col><data>D,E,F</data></c></cols>";
    XmlPtr args = WzrdArgs(u"report", u"<d><rep>R</rep>" + cols + u"<header><h><tit>T</tit></h></header><limits>" + kLists +
                                          u"</limits>" + more + u"</d>");
    args->AddChild(u"r2", u"");
    args->AddChild(u"r3", u"");
    XmlPtr result(LinkedXml().NvoElm());
    ASSERT_EQ(WzrdRep(result.get(), args.get(), nullptr, u""), 1);
    const Str page = result->GetVal();
    XmlPtr parsed = XmlOf(page);
    std::set<Str> ids;
    std::function<void(EXml*)> walk = [&](EXml* e) {
      if (*e->GetAttVal(u"id")) ids.insert(e->GetAttVal(u"id"));
      for (size_t i = 0; i < e->GetChildCount(nullptr); ++i) walk(e->GetChildAt(i));
    };
    walk(parsed->GetChildAt(0));
    const Str script = parsed->GetChildAt(0)->GetChild(u"script", 0, 0, 0)->GetVal();
    // The first literal argument of every call that starts with `call`.
    auto names = [&](const Str& call) {
      std::set<Str> found;
      for (size_t at = script.find(call); at != Str::npos; at = script.find(call, at + 1)) {
        const size_t from = at + call.size();
        found.insert(script.substr(from, script.find(u'"', from) - from));
      }
      return found;
    };
    int fields = 0;
    for (const zchar* call : {u"frn.get(\"", u"frn.set(\"", u"frn.setPos(\"", u"frn.N(\"", u",\"link"}) {
      for (const Str& id : names(call)) {
        if (id.rfind(u"param_", 0) == 0 || id.rfind(u"tooltip_", 0) == 0) continue;  // page variables
        const Str full = Str(call) == u",\"link" ? u"link" + id : id;
        EXPECT_TRUE(ids.count(full)) << ToUtf8(full) << " is read or set and is on the page";
        ++fields;
      }
    }
    EXPECT_GT(fields, 10);
    EXml* consult = result->GetChild(u"consult", 0, 0, 0);
    std::set<Str> pages;
    for (size_t i = 0; consult && i < consult->GetChildCount(nullptr); ++i) pages.insert(consult->GetChildAt(i)->GetAttVal(u"name"));
    std::set<Str> opened;
    for (const Str& n : names(u"frn.dialog(\"")) if (n.rfind(u"RS", 0) == 0) opened.insert(n);
    EXPECT_FALSE(opened.empty());
    for (const Str& n : opened) EXPECT_TRUE(pages.count(n)) << ToUtf8(n) << " is a drill-down page";
  }
}

TEST_F(RepScreen, ValueColumnsOfAList) {
  struct Row {
    Str atts, value, text;
  } rows[] = {
      {u"pkCols=\"a,b\" mergeCols=\"c\"", u"a", u"b"},
      {u"pkCols=\"a\" mergeCols=\"c d\"", u"a", u"c"},
      {u"stmt=\"SELECT   x, y FROM t\"", u"x", u""},
      {u"stmt=\"SELECT x,y FROM t\"", u"x", u"y"},
      {u"stmt=\"SELECT x FROM t\"", u"x", u"x"},
      {u"stmt=\"SELECT \"", u"SELECT ", u"SELECT "},
      {u"stmt=\"SELECT    \"", u"SELECT    ", u"SELECT    "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.atts));
    XmlPtr p = XmlOf(u"<p " + r.atts + u"/>");
    Str value, text;
    WzrdRepValueCols(p->GetChildAt(0), value, text);
    EXPECT_EQ(ToUtf8(value), ToUtf8(r.value));
    EXPECT_EQ(ToUtf8(text), ToUtf8(r.text));
  }
}

TEST_F(RepScreen, RunExportAndDataFunctions) {
  const Str query = u"<query><q><stmt>SELECT * FROM t WHERE n=_z@(num) AND c=_z@(cc)</stmt><data>A</data></q></query>";
  const Str prms = u"<p><id>num</id><txt>N &amp; \"</txt><type>1</type></p><p><id>cc</id><txt>C</txt><but>cmb</but><stmt>a,b</stmt></p>"
                   u"<p><id>f</id><field>code</field></p><p><txt>no id</txt></p>";
  struct Row {
    Str more, limits;
    std::vector<Str> has, lacks;
    const char* note;
  } rows[] = {
      {query + u"<repFto>Other.zpl</repFto><chAIanalyzer>1</chAIanalyzer><AIprompt>Say \"hi\"</AIprompt>", prms,
       {u"\t\tfun Print(mode) {\r\t\t\tzdb.rst(\"z_data\"); zdb.rst(\"Fmt\");\r"
        u"\t\t\tzdb.xsp(frn.FileName(),\"GetData\",\"z_data\",frn.dataPag());\r\t\t\tzdb.read(\"Other.zpl\",\"Fmt\");\r"
        u"\t\t\tif(!Exec(\"z_data\",\"Fmt\"))return 0;\r\t\t\trep.source(zdb.get(\"Fmt\"));\r"
        u"\t\t\tvar retXml=zdb.getNoScp(\"z_data\"); zdb.rst(\"z_data\");\r\t\t\t//var retXml=GetData(frn.dataPag());\r"
        u"\t\t\trep.rst();\r\t\t\tSetRepPage();\r\t\t\trep.set(\"z_date\",sys.date()); rep.set(\"z_time\",sys.time());\r"
        u"\t\t\trep.set(\"num\",frn.get(\"num\"));\r\t\t\trep.set(\"cc\",frn.get(\"cc\"));\r\t\t\trep.set(\"f\",frn.get(\"f\"));\r"
        u"\t\t\trep.exe(\"header\");//" + Str(27, u'-') + u" header " + Str(52, u'-') + u"\r"
        u"\t\t\tfor (var i1=0,n1=nXml(retXml,\"A\");i1<n1;i1++) {\r",
        u"\t\t\tif (mode==1) {\r\t\t\t\trep.win();\r\t\t\t} else if (mode==0) { \r\t\t\t\tfrn.dialog(\"_zs_printdlg\");\r\t\t\t}\r"
        u"\t\t\trstXml(retXml);\r\t\t}\r\t\tfun ExportAI() {\r",
        u"zdb.stmt(\"SELECT z_code FROM wsApiKeys WHERE z_default='1' LIMIT 1\",\"z_ApiKeys\");",
        u"\t\t\tmarkdown=markdown&\"#\"&tr(\"T\")&br;\r\t\t\tmarkdown=markdown&br&\"Say \\\"hi\\\"\"&br;\r",
        u"frn.dialog(\"aiAssistant\",zdb.get(\"z_ApiKeys\",\"r0\",\"z_code\"),tr(\"Report analyzer\"),\"_temp/RIA\"&date&\".md\","
        u"\"CloseIA('RIA\"&date&\".md')\");",
        u"\t\t\tsetXml(tbl,\"r\"&I,\"c1\",tr(\"N & \\\"\") & \":\"); setXml(tbl,\"r\"&I,\"c2\",frn.get(\"num\")); I++;\r",
        u"csvXml(tbl,bFile?\"Reports/R.csv\":\"_z_clipboard\",((bFile==1)?\",\":\"\"),((bFile==1)?delScpSqn(\"\\\"\"):\"\"));\r"
        u"\t\t\tif(bFile)sys.shell(\"R.csv\",\"\",\"Reports\");\r",
        u"\t\t\tvar num=frn.get(\"num\"),cc=frn.get(\"cc\"),f=frn.get(\"f\",-1,\"code\");\r\t\t\tfrn.dialog(\"RS\",retXml,num,cc,f);\r",
        u"\t\tfun GetData(pag) {\r\t\t\t// This function is executed on the server\r\t\t\tzdb.rst(\"A\");\r"
        u"\t\t\tvar cmd,num=getXml(pag,\"num\"),cc=getXml(pag,\"cc\",\"c1\"),f=getXml(pag,\"f\",\"code\");\r"
        u"\t\t\tif (num&=\"\") num=\"0\";\r\t\t\tif (!SqlNum(num)) return \"\";\r"
        u"\t\t\tcmd=\"SELECT * FROM t WHERE n=\"&num&\" AND c='\"&insScpScn(delScpScn(cc))&\"'\";\r\t\t\tzdb.stmt(cmd,\"A\");\r"
        u"\t\t\tif(!Exec(\"A\"))return 0;\r\t\t\t// Sumatory section\r\t\t\tvar retXml=zdb.get(); zdb.rst();\r\t\t\t/*\r",
        u"\t\t\t*/\r\t\t\t// Additional code starts ---\r\t\t\t// Additional code ends   ---\r\t\t\treturn retXml;\r\t\t}\r\t\tfun SqlNum(v) {"},
       {u"fun OpenWin", u"//zdb.xsp"},
       "server form; repFto; parameters set and exported; a number tested before the statements; no sums: loops commented"},
      {u"<local>1</local><chAIanalyzer>1</chAIanalyzer><AIcode>K\"1</AIcode><additional>retXml=zdb.get();\rzdb.rst(\"A\");</additional>",
       u"<p><id>t</id></p>",
       {u"\t\t\t//zdb.xsp(frn.FileName(),\"GetData\",\"z_data\",frn.dataPag());\r", u"\t\t\tvar retXml=GetData(frn.dataPag());\r",
        u"\t\t\t//if(!Exec(\"z_data\"))return 0;\r", u"frn.dialog(\"aiAssistant\",\"K\\\"1\",",
        u"\t\t\tvar cmd,t=getXml(pag,\"t\");\r\t\t\t// Sumatory section\r\t\t\t/*\r\t\t\tvar retXml=zdb.get(); zdb.rst();\r",
        u"\t\t\t*/\r\t\t\t// Additional code starts ---\rretXml=zdb.get();\rzdb.rst(\"A\");\r\t\t\t// Additional code ends   ---\r"
        u"\t\t\tzdb.rst();\r\t\t\treturn retXml;\r\t\t}\r"},
       {u"wsApiKeys", u"fun SqlNum", u"zdb.rst(\"A\");\r\t\t\tvar cmd"},
       "local: the server forms behind //; AIcode skips the key table; additional code replaces the take-over; no sources"},
      {u"<bZ80>1</bZ80><cols><c><col>s</col><data>A</data><sum>1</sum><type>1</type></c></cols>", u"<p><id>cc</id><but>cmb</but></p>",
       {u"\t\t\tzdb.readPage(\"Fmt\",\"RF.zpl\");\r", u"\t\t\t//zdb.xsp(", u"\"Reportes/R.csv\"", u"delScpScn(\"\\\"\")",
        u"cc=getXml(pag,\"cc\",\"r1\");", u"\t\t\tvar retXml=zdb.get(); zdb.rst();\r\t\t\tvar S111=0;\r"},
       {u"/*\r\t\t\tvar S111"},
       "bZ80 is local whatever local says; with sums the loops stay live"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const Str t = ScriptOf(r.more, r.limits);
    for (const Str& h : r.has) EXPECT_TRUE(Has(t, h)) << ToUtf8(h) << "\n" << ToUtf8(t);
    for (const Str& h : r.lacks) EXPECT_FALSE(Has(t, h)) << ToUtf8(h);
  }
}

}  // namespace
