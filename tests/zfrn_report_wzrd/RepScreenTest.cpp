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

// Calls the screen generator directly: Layout fills a run by hand and returns the page text, while
// ScriptOf below goes through the whole wizard. ctx is a member so that a test can set switches
// such as ratioQ, bZ80 or prmStyle before a call. They stay set for the next Layout call in the
// same test; googletest builds a fresh fixture for each test, so they do not reach another one.
class RepScreen : public WzrdTest {
protected:
  // The layout for a parameter list written as <l><r0 id=".." .../>...</l>.
  Str Layout(const Str& prms, const Str& def = u"<d/>", const Str& cols = u"<t/>") {
    // These three locals hold the parsed trees, and ctx.def, run.prms and run.cols point into
    // them. ctx outlives the call, so ctx.def has no valid target once Layout has returned. Each
    // call sets it again before the generator runs, and a test must not read it in between.
    XmlPtr p = XmlOf(prms), d = XmlOf(def), c = XmlOf(cols);
    // XmlOf answers a node above the written element, so child 0 is the element the literal opens
    // with. The same step is needed for the parameters and the columns.
    ctx.def = d->GetChildAt(0);
    WzrdRepRun run;
    run.prms = p->GetChildAt(0);
    run.cols = c->GetChildAt(0);
    // The bare ampersand has to come out escaped in the tit attribute of the main group, so any
    // row that looks at that group also tests the escaping of the title.
    run.title = u"T & T";
    // The expected widths follow from this value: the parameter groups are 60 wide, and the spacer
    // in front of the run button is 60 - 6 = 54. Changing it means changing those pieces in the
    // tables below.
    run.pageW = 60;
    // A label box is expected 2 wider than this, so each label in the rows below is written with
    // dim 12.
    run.labelW = 10;
    WzrdOut out;
    WzrdRepScreenLayout(ctx, run, out);
    return out.Txt();
  }
  // Finds the piece as it stands, tabs and carriage returns included. A piece that spans several
  // lines therefore also fixes their order, their indentation and that nothing stands between
  // them.
  static bool Has(const Str& t, const Str& piece) { return t.find(piece) != Str::npos; }
  WzrdRepCtx ctx;
};

// Each row lays out one parameter list and looks for exact pieces of the page. Heights can be
// traced by hand: a group is 3 high with no fields and grows by 1 for each of these fields, so
// group g with a and b is 3 + 2 = 5. The spacer after list s is 1 - (-5) = 6, because its ncel is
// negative.
TEST_F(RepScreen, GroupsFieldsAndTheirHelpers) {
  // A handler under events is written as an attribute, with its quotes escaped, in place of the
  // generated one of the same name. Parameter c has its own OnChange, so Codec() must be absent,
  // while q has none and gets Codeq(). That is what lacks is for: it catches a generated handler
  // written beside the own one, or a date helper put on a plain inp.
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
  // The catalogue rows show how the r children become a dialog call. For c the search name turns
  // into recSearch, followed by the table cust, the quoted pair of key k and link dscr, and the
  // source S. For q, whose search is named pick, the parameter's own id comes first instead, then
  // table and key. No row changes the switches in ctx, so the order of the rows does not matter.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The page is built once for each row and every piece is looked up in that one text, so the
    // pieces of a row must be true together.
    const Str t = Layout(r.prms);
    // EXPECT rather than ASSERT lets the remaining pieces and rows run after a miss. The message
    // holds the piece and the whole page, because a difference of one tab can be seen only by
    // comparing the two.
    for (const Str& h : r.has) EXPECT_TRUE(Has(t, h)) << ToUtf8(h) << "\n" << ToUtf8(t);
    for (const Str& h : r.lacks) EXPECT_FALSE(Has(t, h)) << ToUtf8(h);
  }
}

// Lays out two pages from the same columns, first with the grids switched on, then as a bZ80 page
// with inline styles. The second call gets the tables again and must still write no grid, which
// shows that ratioQ decides this and not the presence of tables.
TEST_F(RepScreen, RunButtonGridsAndTools) {
  // A brings its own description, grid size and a sub-table; C brings nothing. So mov1 takes
  // 120,40 and the title Sales and opens OpenWin1(), while mov2 falls back to 99,34 and has no
  // opening handler, since C has no child. B is nested and takes no number: the counter runs over
  // the tables of the top level, which makes C number 2.
  const Str cols = u"<t><A datDscr=\"Sales\" grdSize=\"120,40\"><cols><a dscr=\"Name\" ti=\"1\" nd=\"2\"/></cols><child><B/></child></A>"
                   u"<C/></t>";
  // Besides the grids, this changes what the run button and the shortcuts do. The button calls
  // Consult(), Ctrl+T goes to Consult() and Print(1) moves to Ctrl+R. With ratioQ 0 the second
  // page expects Print(1) on Ctrl+T again and Consult() on Ctrl+N.
  ctx.ratioQ = 1;
  // chAIanalyzer is set in this definition and not in the one of the second layout, so the
  // ExportAI tool is expected here and must be missing there.
  const Str t = Layout(u"<l/>", u"<d><chAIanalyzer>1</chAIanalyzer></d>", cols);
  // The first piece reaches from the end of the parameter group over the run button to the first
  // column of mov1, so it fixes the order of these parts too. In that column ti 1 becomes the type
  // number and nd is passed on as 2.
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

  // ctx still holds the switches of the first layout. Without this reset the second page would
  // carry the grids, and the check for grpMov at the end would fail.
  ctx.ratioQ = 0;
  // Turns on the bZ80 form, which is expected to write no css line at the end of the page.
  ctx.bZ80 = 1;
  // With a style tree the attributes are written into the tags themselves instead of a style name.
  // MainGrp gives the main group its bclr, IntGrp gives the parameter group hSpace and clr, the
  // bot element nested in IntGrp gives the button its fnt, and img gives the run button its brdr.
  XmlPtr style = XmlOf(u"<s><MainGrp bclr=\"1\"/><IntGrp hSpace=\"40\" clr=\"2\"><bot fnt=\"B\"/></IntGrp><img brdr=\"3\"/></s>");
  // ctx keeps a plain pointer into the tree that style holds, so style has to live until the
  // Layout call below is done.
  ctx.prmStyle = style->GetChildAt(0);
  // The one parameter is a button, which has no label to be drawn: it is expected as a bot element
  // 4 wide, taken from ncel.
  const Str z = Layout(u"<l><r0 id=\"b\" but=\"but\" ncel=\"4\"/></l>", u"<d/>", cols);
  for (const Str& h : {Str(u"unfont=\"0\" tit=\"T &amp; T\" bclr=\"1\"><br/>"), Str(u"<grp dim=\"60,5,10,20\" tit=\"Report parameters\" hSpace=\"40\" clr=\"2\">"),
                       Str(u"<bot id=\"b\" dim=\"4,1\" fnt=\"B\"/>"), Str(u"img=\"_60_ExecuteReport.png\" brdr=\"3\"/><br/><sp/>"),
                       Str(u"tooltip=\"Preprint(Ctrl+T)\""), Str(u"tooltip=\"Analize data on screen(Ctrl+N)\"")})
    EXPECT_TRUE(Has(z, h)) << ToUtf8(h) << "\n" << ToUtf8(z);
  // One check covers three absences and fails if any of them is present. The page is printed
  // because the result alone does not tell which one it was.
  EXPECT_FALSE(Has(z, u"<css") || Has(z, u"grpMov") || Has(z, u"ExportAI")) << ToUtf8(z);
  // style is destroyed at the end of this body, before the fixture that holds ctx. Clearing the
  // pointer keeps ctx from referring to a freed tree in between.
  ctx.prmStyle = nullptr;
}

// The screen script of a definition, from <script> on.
Str ScriptOf(const Str& more, const Str& limits) {
  // The one column a of table A unless more brings the columns.
  const Str cols = more.find(u"<cols>") == Str::npos ? Str(u"<cols><c><col>a</col><data>A</data></c></cols>") : Str();
  // Only the parts a row varies come from outside. more is placed after the limits, so it can add
  // any element of the definition, including columns, queries and switches such as bZ80.
  XmlPtr args = WzrdArgs(u"report", u"<d><rep>R</rep>" + cols + u"<header><h><tit>T</tit></h></header><limits>" + limits +
                                        u"</limits>" + more + u"</d>");
  args->AddChild(u"r2", u"");
  args->AddChild(u"r3", u"");
  XmlPtr result(LinkedXml().NvoElm());
  // EXPECT is needed here, since googletest's ASSERT macros return without a value and do not
  // compile in a function that returns a string.
  EXPECT_EQ(WzrdRep(result.get(), args.get(), nullptr, u""), 1);
  // The wizard leaves the screen page as the value of result; other pages it writes hang below as
  // children, such as the consult child read further down.
  const Str t = result->GetVal();
  // The test for npos comes first because substr would throw on it. A page without a script gives
  // an empty text, so the rows fail on their missing pieces instead of ending in an exception.
  return t.find(u"<script>") == Str::npos ? Str() : t.substr(t.find(u"<script>"));
}

// One parameter for each way a field is filled when the screen opens. In f the comma inside the
// single quotes does not split, so there are two choices: row 0 with a,b as both text and code,
// and row 1 with "Yes" as text, its double quotes kept, and the bracketed 1 as code. Among the
// dates F marks an upper end, so d1 with d2 and d3 with d4 form two ranges. Two tests share this
// list.
const Str kLists =
    u"<p><id>c</id><txt>C</txt><but>edt</but><link>dscr</link><stmt>_z_catalog(recSearch,cust,k)</stmt><F>1</F>"
    u"<source>S</source><objParams>1</objParams></p>"
    u"<p><id>l</id><but>cmb</but><stmt>SELECT a,b FROM t</stmt><F>1</F></p><p><id>e</id><but>edt</but><stmt>SELECT x, y FROM t</stmt></p>"
    u"<p><id>f</id><stmt>'a,b',\"Yes\"[1]</stmt><default>Y\"s</default></p><p><id>d1</id><type>2</type><default>_z_dateyear</default></p>"
    u"<p><id>d2</id><type>2</type><F>1</F><default>_z_dateyear</default></p><p><id>d3</id><type>2</type></p>"
    u"<p><id>d4</id><type>2</type><F>1</F><default>_z_datemonth</default></p>";

TEST_F(RepScreen, ScriptFrameAndScreenFunctions) {
  // The pieces of a row are long runs of script on purpose of order: in the first row the data
  // sets are reset, then requested, then Exec is called, and after that the fields are filled from
  // the answers. Splitting such a piece would lose the check of that sequence.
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
    // The text begins at the script tag, so a first piece starting with it also shows whether a
    // CDATA section opens right behind it. The bZ80 row expects the driver line there instead.
    const Str t = ScriptOf(r.more, r.limits);
    for (const Str& h : r.has) EXPECT_TRUE(Has(t, h)) << ToUtf8(h) << "\n" << ToUtf8(t);
    // An empty script would pass these checks. It is the has pieces of the same row that prove
    // there was something to search, so a row needs at least one of them.
    for (const Str& h : r.lacks) EXPECT_FALSE(Has(t, h)) << ToUtf8(h);
  }
}

// Every field the script reads or fills is on the page, and the drill-down pages the
// script opens are the ones the wizard wrote.
TEST_F(RepScreen, NamesAgreeAcrossThePages) {
  // The two runs differ in what Consult does: without ratioQ it opens the drill-down itself, with
  // it the grids are filled and their OpenWin functions open the drill-downs. Names have to agree
  // in both forms.
  for (const Str& more : {Str(u""), Str(u"<ratioQ>1</ratioQ>")}) {
    SCOPED_TRACE(ToUtf8(more));
    // The tables form two trees, A with B, and D with E and F below it. A drill-down is thus
    // needed from more than one top table and over three levels.
    const Str cols = u"<cols><c><col>a</col><data>A</data></c><c><col>b</col><data>A,B</data></c><c><col>d</col><data>D</data></c>"
                     u"<c><col>e</col><data>D,E</data></c><c><col>f</col><data>D,E,F</data></c></cols>";
    // The same arguments as in ScriptOf, built here again because this test needs the whole page
    // and the children of result, not just the script text.
    XmlPtr args = WzrdArgs(u"report", u"<d><rep>R</rep>" + cols + u"<header><h><tit>T</tit></h></header><limits>" + kLists +
                                          u"</limits>" + more + u"</d>");
    args->AddChild(u"r2", u"");
    args->AddChild(u"r3", u"");
    XmlPtr result(LinkedXml().NvoElm());
    // ASSERT, because the lines below follow pointers into the page and have nothing to read when
    // the wizard failed.
    ASSERT_EQ(WzrdRep(result.get(), args.get(), nullptr, u""), 1);
    const Str page = result->GetVal();
    // Reading the page back as a tree gives the ids and the script as the reader sees them, so the
    // comparison does not depend on how the text was escaped or wrapped.
    XmlPtr parsed = XmlOf(page);
    std::set<Str> ids;
    // A lambda cannot call itself by name, so the recursion goes through a std::function captured
    // by reference. It visits the element first and then its children, down to the leaves.
    std::function<void(EXml*)> walk = [&](EXml* e) {
      // The first character is tested, so an element without an id is passed over. This relies on
      // GetAttVal answering an empty string and not null for a missing attribute, which is the
      // common case here, for example on tab and br.
      if (*e->GetAttVal(u"id")) ids.insert(e->GetAttVal(u"id"));
      for (size_t i = 0; i < e->GetChildCount(nullptr); ++i) walk(e->GetChildAt(i));
    };
    walk(parsed->GetChildAt(0));
    const Str script = parsed->GetChildAt(0)->GetChild(u"script", 0, 0, 0)->GetVal();
    // The first literal argument of every call that starts with `call`.
    auto names = [&](const Str& call) {
      // A set, so a name used in many calls is checked once for each kind of call.
      std::set<Str> found;
      // The search goes on one character behind the last hit, so the loop ends and no later call
      // is missed.
      for (size_t at = script.find(call); at != Str::npos; at = script.find(call, at + 1)) {
        // call ends with the opening quote, so from is the first character of the name. For
        // frn.get("num") it stands on the n, and the name runs to the next quote, giving num. A
        // call whose first argument is not a literal does not match and is left out.
        const size_t from = at + call.size();
        found.insert(script.substr(from, script.find(u'"', from) - from));
      }
      return found;
    };
    // Counts the names that were really compared. If the script changed its way of calling and no
    // prefix matched any more, the loops below would pass without testing anything.
    int fields = 0;
    // The first four prefixes take the first argument of a call. The last one finds link fields
    // that are passed further back in an argument list, where the name does not follow the
    // bracket.
    for (const zchar* call : {u"frn.get(\"", u"frn.set(\"", u"frn.setPos(\"", u"frn.N(\"", u",\"link"}) {
      for (const Str& id : names(call)) {
        if (id.rfind(u"param_", 0) == 0 || id.rfind(u"tooltip_", 0) == 0) continue;  // page variables
        // The last prefix swallows the word link, so names answers just the rest. For ,"linkc" it
        // gives c, and the id on the page is put together again as linkc.
        const Str full = Str(call) == u",\"link" ? u"link" + id : id;
        EXPECT_TRUE(ids.count(full)) << ToUtf8(full) << " is read or set and is on the page";
        // One name under two prefixes counts twice, for example a field that is both read and set.
        ++fields;
      }
    }
    // A lower bound and no exact number, so that further parameters in kLists do not break the
    // test while an almost empty result still does.
    EXPECT_GT(fields, 10);
    // The drill-down pages hang below this child, each with its file name in the attribute name.
    // consult may be null when there are none, which the loop condition below tests before each
    // use.
    EXml* consult = result->GetChild(u"consult", 0, 0, 0);
    std::set<Str> pages;
    for (size_t i = 0; consult && i < consult->GetChildCount(nullptr); ++i) pages.insert(consult->GetChildAt(i)->GetAttVal(u"name"));
    std::set<Str> opened;
    // The script opens other dialogs with the same call, such as the print dialog. The report is
    // named R, and its drill-downs start with RS, so this prefix picks them out.
    for (const Str& n : names(u"frn.dialog(\"")) if (n.rfind(u"RS", 0) == 0) opened.insert(n);
    // Guards the next loop, which would pass on an empty set.
    EXPECT_FALSE(opened.empty());
    // Checks one direction: a page the script opens must have been written. A written page that
    // nothing in this script opens is not reported, since a drill-down can be opened from another
    // one.
    for (const Str& n : opened) EXPECT_TRUE(pages.count(n)) << ToUtf8(n) << " is a drill-down page";
  }
}

// Shows where the value and the text of a list come from. The first key column is the value; the
// text is the second key column or, when there is just one, the first merge column. Without key
// columns the statement is cut up instead: x,y gives x and y, a single x serves as both, and a
// blank behind the comma leaves the text empty. With nothing after SELECT both are the statement
// itself, blanks included.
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
    // The row's attributes are pasted into an element as they stand, so a row must keep its quotes
    // balanced. p holds the tree while the call below reads it.
    XmlPtr p = XmlOf(u"<p " + r.atts + u"/>");
    Str value, text;
    // value and text are filled by reference. They are declared inside the loop, so a result of an
    // earlier row cannot make a later one pass.
    WzrdRepValueCols(p->GetChildAt(0), value, text);
    // Compared as UTF-8 so that a failure prints readable text on both sides.
    EXPECT_EQ(ToUtf8(value), ToUtf8(r.value));
    EXPECT_EQ(ToUtf8(text), ToUtf8(r.text));
  }
}

// Covers the functions that carry data out of the screen: Print, ExportAI, Export, Consult and
// GetData. The rows mostly differ in where GetData runs. In the server form the screen asks
// through zdb.xsp and waits in Exec, in the local form it calls GetData itself, and the lines of
// the form not in use are still written, behind a comment mark.
TEST_F(RepScreen, RunExportAndDataFunctions) {
  // One number and one text marker show the two ways a value enters a statement. num is put in
  // bare, so it is set to "0" when empty and must pass SqlNum before the statement is sent;
  // otherwise GetData returns an empty text. cc goes in between quotes, after delScpScn and
  // insScpScn have been applied to it.
  const Str query = u"<query><q><stmt>SELECT * FROM t WHERE n=_z@(num) AND c=_z@(cc)</stmt><data>A</data></q></query>";
  // Each parameter reads its value from the page record in a different way: num directly, cc from
  // column c1 as a list of fixed choices, and f from its field code. The last one has no id, so it
  // cannot be named in a script and must leave no trace. The quote in the label of num has to
  // arrive escaped inside the script's string.
  const Str prms = u"<p><id>num</id><txt>N &amp; \"</txt><type>1</type></p><p><id>cc</id><txt>C</txt><but>cmb</but><stmt>a,b</stmt></p>"
                   u"<p><id>f</id><field>code</field></p><p><txt>no id</txt></p>";
  // Here lacks often spans a line end, because the question is whether a line is live and not
  // whether it exists. With sums, for instance, the sum variable must not come directly after the
  // opening of a comment block.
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
      {u"<additional> &#9;&#13;&#10; </additional><cols><c><col>s</col><data>A</data><sum>1</sum><type>1</type></c></cols>", u"",
       {u"\t\t\t// Sumatory section\r\t\t\tvar retXml=zdb.get(); zdb.rst();\r\t\t\tvar S111=0;\r",
        u"\t\t\t// Additional code starts ---\r \t\r \r\t\t\t// Additional code ends   ---\r\t\t\tzdb.rst();\r\t\t\treturn retXml;\r"},
       {u"/*\r\t\t\tvar retXml", u"*/\r\t\t\t// Additional"},
       "additional code of blanks and line ends only: the sums stay live, its pieces are lines, and the reset is still written"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // more can bring its own columns, as the two rows with sums do; the other rows get the single
    // column a, which has nothing to add up and so leaves the loops commented out.
    const Str t = ScriptOf(r.more, r.limits);
    for (const Str& h : r.has) EXPECT_TRUE(Has(t, h)) << ToUtf8(h) << "\n" << ToUtf8(t);
    // Some of these texts do occur in the script in another place or form, so they have to stay
    // exact. A looser piece would fail on the legitimate occurrence.
    for (const Str& h : r.lacks) EXPECT_FALSE(Has(t, h)) << ToUtf8(h);
  }
}

// A whole bZ80 screen page: no style sheet and no CDATA, the local form live and the server
// form behind //, the format page read as a page, the list's second column, the export to
// "Reportes", the live sum loop, tr and libToFrn in the class.
TEST_F(RepScreen, Z80PageWhole) {
  // Expected sizes can be traced from this definition. The longest label, From, has 4 characters,
  // so the label boxes are 4 + 2 = 6 wide; three fields make the group 3 + 3 = 6 high; and the
  // spacer is 50 - 6 = 44. The marker for cc is a text, so its value is expected between quotes in
  // the statement.
  XmlPtr args = WzrdArgs(u"report", u"<d><rep>R</rep><bZ80>1</bZ80><cols><c><col>a</col><data>A</data></c>"
                                    u"<c><col>s</col><data>A</data><type>1</type><sum>1</sum></c></cols>"
                                    u"<query><q><stmt>SELECT a,s FROM t WHERE c=_z@(cc)</stmt><data>A</data></q></query>"
                                    u"<header><h><tit>T</tit></h></header><limits>"
                                    u"<p><id>cc</id><txt>C</txt><but>cmb</but><stmt>SELECT a,b FROM t</stmt><F>1</F></p>"
                                    u"<p><id>d1</id><txt>From</txt><type>2</type><default>_z_datemonth</default></p>"
                                    u"<p><id>d2</id><txt>To</txt><type>2</type><F>1</F><default>_z_datemonth</default></p>"
                                    u"</limits></d>");
  // The wizard is called with these two further arguments left empty, as in the other full runs of
  // this file.
  args->AddChild(u"r2", u"");
  args->AddChild(u"r3", u"");
  XmlPtr result(LinkedXml().NvoElm());
  // Stops the test on failure, so that the long comparison below does not report a mismatch for a
  // page that was not written.
  ASSERT_EQ(WzrdRep(result.get(), args.get(), nullptr, u""), 1);
  // The number in front of a text is its count of leading tabs, and neighbouring literals join
  // into one line. The sum can be followed through three functions: GetData adds column s into
  // S111 and stores it as attribute s of A, Print reads that attribute into zs1_s, and CF1 prints
  // it when A has more than one row. GetData must therefore run before the loops of Print, and the
  // names on both sides have to change together.
  ExpectLines(result->GetVal(), {
      {0, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
      {0, u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" tit=\"T\">"},
      {0, u"<grp id=\"z_MainGrp\" dim=\"1,-1,10,20\" unfont=\"0\" tit=\"T\"><br/>"},
      {1, u"<grp dim=\"50,6,10,20\" tit=\"Report parameters\">"},
      {3, u"<tab/><txt dim=\"6\">C</txt><sp/>"},
      {2, u"<cmb id=\"cc\" dim=\"20,1\" Null=\"N\"/><br/>"},
      {3, u"<tab/><txt dim=\"6\">From</txt><sp/>"},
      {2, u"<inp id=\"d1\" dim=\"10,1\" type=\"date\"/><br/>"},
      {3, u"<tab/><txt dim=\"6\">To</txt><sp/>"},
      {2, u"<inp id=\"d2\" dim=\"10,1\" type=\"date\"/><br/>"},
      {1, u"</grp>"},
      {0, u"<br/><br/><sp n=\"44\"/>"},
      {1, u"<img id=\"butPrePrint\" dim=\"60,60\" bPx=\"Y\" available=\"Y\" tooltip=\"Preprint\" OnEnter=\"Print(1)\" defaul"
          u"t=\"1\" hk=\"P\" img=\"_60_ExecuteReport.png\"/><br/><sp/>"},
      {0, u"</grp>"},
      {0, u"<menu>"},
      {1, u"<menu name=\"Report\" hk=\"R\">"},
      {2, u"<menu name=\"Configure page\" hk=\"f\" dialog=\"_zs_printConfig\"/>"},
      {1, u"</menu>"},
      {0, u"</menu>"},
      {0, u"<tools>"},
      {1, u"<tool OnMouseL=\"Print(1)\" tooltip=\"Preprint(Ctrl+T)\" scut=\"Ctrl+T\" img=\"_TL_ExecuteReport.png\"/>"},
      {1, u"<tool OnMouseL=\"Print(0)\" tooltip=\"Print(Ctrl+P)\" scut=\"Ctrl+P\" img=\"_TL_Print.png\"/>"},
      {1, u"<tool OnMouseL=\"Export(1)\" tooltip=\"Save as Csv file(Ctrl+S)\" scut=\"Ctrl+S\" img=\"_TL_ExportCsv.png\"/"
          u">"},
      {1, u"<tool OnMouseL=\"Export(2)\" tooltip=\"Save as xls file(Ctrl+L)\" scut=\"Ctrl+L\" img=\"_TL_ExportXls.png\"/"
          u">"},
      {1, u"<tool OnMouseL=\"Export(0)\" tooltip=\"Copy to clipboard(Ctrl+E)\" scut=\"Ctrl+E\" img=\"_TL_Export.png\"/>"},
      {1, u"<tool OnMouseL=\"Consult()\" tooltip=\"Analize data on screen(Ctrl+N)\" scut=\"Ctrl+N\" img=\"_TL_DrillDown"
          u".png\"/>"},
      {0, u"</tools>"},
      {0, u"<script>"},
      {1, u"InstallDriver(\"ZDB75\");"},
      {1, u"class Main {"},
      {2, u"var frn,zdb,rep,sys;"},
      {2, u"fun Main() { "},
      {3, u"sys=new SYS; frn=new FRNT; zdb=new ZDB; rep=new REP;"},
      {3, u"zdb.connect();"},
      {3, u"Initialize();"},
      {2, u"}"},
      {2, u"fun Initialize(){"},
      {3, u"zdb.rst(\"datcc\");"},
      {3, u"zdb.stmt(\"SELECT a,b FROM t\",\"datcc\");"},
      {3, u"if(!Exec(\"datcc\"))return 0;"},
      {3, u"frn.set(\"cc\",zdb.get(\"datcc\"));"},
      {3, u"frn.setPos(\"cc\",frn.N(\"cc\")-1,0,\"internal:Y\");"},
      {3, u"frn.set(\"d1\",sys.date(sys.date(\"year\"),sys.date(\"month\"),1));"},
      {3, u"frn.set(\"d2\",sys.date(sys.date(\"year\"),sys.date(\"month\"),31));"},
      {3, u"IniRepPage();"},
      {3, u"var libData=frn.lib(\"libOrvath\",\"Init\");//Additional actions from global orvath library"},
      {3, u"libToFrn(getXml(libData,\"libToFrn\"));//Updates screen elements with library instructions"},
      {2, u"}"},
      {2, u"fun Print(mode) {"},
      {3, u"zdb.rst(\"z_data\"); zdb.rst(\"Fmt\");"},
      {3, u"//zdb.xsp(frn.FileName(),\"GetData\",\"z_data\",frn.dataPag());"},
      {3, u"zdb.readPage(\"Fmt\",\"RF.zpl\");"},
      {3, u"if(!Exec(\"z_data\",\"Fmt\"))return 0;"},
      {3, u"rep.source(zdb.get(\"Fmt\"));"},
      {3, u"//var retXml=zdb.getNoScp(\"z_data\"); zdb.rst(\"z_data\");"},
      {3, u"var retXml=GetData(frn.dataPag());"},
      {3, u"rep.rst();"},
      {3, u"SetRepPage();"},
      {3, u"rep.set(\"z_date\",sys.date()); rep.set(\"z_time\",sys.time());"},
      {3, u"rep.set(\"cc\",frn.get(\"cc\"));"},
      {3, u"rep.set(\"d1\",frn.get(\"d1\"));"},
      {3, u"rep.set(\"d2\",frn.get(\"d2\"));"},
      {3, u"rep.exe(\"header\");//--------------------------- header ---------------------------------------------"
          u"-------"},
      {3, u"for (var i1=0,n1=nXml(retXml,\"A\");i1<n1;i1++) {"},
      {4, u"rep.set(\"z1_a\",getXmlAtt(retXml,\"A\",\"r\"&i1,\"a\"));"},
      {4, u"rep.set(\"z1_s\",getXmlAtt(retXml,\"A\",\"r\"&i1,\"s\"));"},
      {4, u"rep.exe(\"C1\");//--------------------------- C1 ----------------------------------------------------"},
      {3, u"}"},
      {3, u"rep.set(\"zs1_s\",getXmlAtt(retXml,\"A\",\"s\"));"},
      {3, u"if (nXml(retXml,\"A\")>1) rep.exe(\"CF1\");//--------------------------- CF1 ---------------------------"
          u"-------------------------"},
      {3, u"if (mode==1) {"},
      {4, u"rep.win();"},
      {3, u"} else if (mode==0) { "},
      {4, u"frn.dialog(\"_zs_printdlg\");"},
      {3, u"}"},
      {3, u"rstXml(retXml);"},
      {2, u"}"},
      {2, u"fun Export(bFile) {"},
      {3, u"zdb.rst(\"z_data\");"},
      {3, u"//zdb.xsp(frn.FileName(),\"GetData\",\"z_data\",frn.dataPag());"},
      {3, u"//if(!Exec(\"z_data\"))return 0;"},
      {3, u"//var retXml=zdb.getNoScp(\"z_data\"),tbl; zdb.rst(\"z_data\");"},
      {3, u"var retXml=GetData(frn.dataPag()),tbl;"},
      {3, u"var I=0;"},
      {3, u"setXml(tbl,\"r\"&I,\"c1\",tr(\"C\") & \":\"); setXml(tbl,\"r\"&I,\"c2\",frn.get(\"cc\")); I++;"},
      {3, u"setXml(tbl,\"r\"&I,\"c1\",tr(\"From\") & \":\"); setXml(tbl,\"r\"&I,\"c2\",frn.get(\"d1\")); I++;"},
      {3, u"setXml(tbl,\"r\"&I,\"c1\",tr(\"To\") & \":\"); setXml(tbl,\"r\"&I,\"c2\",frn.get(\"d2\")); I++;"},
      {3, u"setXml(tbl,\"r\"&I,\"c1\",\"\");"},
      {3, u"I++;"},
      {3, u"setXml(tbl,\"r\"&I,\"c1\",tr(\"\"));"},
      {3, u"setXml(tbl,\"r\"&I,\"c2\",tr(\"\"));"},
      {3, u"I++;"},
      {3, u"setXml(tbl,\"r\"&I,\"c1\",\"\");"},
      {3, u"I++;"},
      {3, u"for (var i1=0,n1=nXml(retXml,\"A\");i1<n1;i1++) {"},
      {4, u"setXml(tbl,\"r\"&I,\"c1\",getXmlAtt(retXml,\"A\",\"r\"&i1,\"a\"));"},
      {4, u"setXml(tbl,\"r\"&I,\"c2\",getXmlAtt(retXml,\"A\",\"r\"&i1,\"s\"));"},
      {4, u"I++;"},
      {3, u"}"},
      {3, u"csvXml(tbl,bFile?\"Reportes/R.csv\":\"_z_clipboard\",((bFile==1)?\",\":\"\"),((bFile==1)?delScpScn(\"\\\"\"):\"\")"
          u");"},
      {3, u"if(bFile)sys.shell(\"R.csv\",\"\",\"Reportes\");"},
      {3, u"rstXml(retXml);"},
      {2, u"}"},
      {2, u"fun Consult() {"},
      {3, u"zdb.rst(\"z_data\");"},
      {3, u"//zdb.xsp(frn.FileName(),\"GetData\",\"z_data\",frn.dataPag());"},
      {3, u"//if(!Exec(\"z_data\"))return 0;"},
      {3, u"//var retXml=zdb.getNoScp(\"z_data\"); zdb.rst(\"z_data\");"},
      {3, u"var retXml=GetData(frn.dataPag());"},
      {3, u"var cc=frn.get(\"cc\"),d1=frn.get(\"d1\"),d2=frn.get(\"d2\");"},
      {3, u"frn.dialog(\"RS\",retXml,cc,d1,d2);"},
      {3, u"rstXml(retXml);"},
      {2, u"}"},
      {2, u"fun IniRepPage() { //Initialize page configuration for printing. (Can be changed by user. Menu Repor"
          u"t / Configure Page)"},
      {3, u"frn.set(\"param_paper\",\"letter\");//	\"paper=letter|legal|size\""},
      {3, u"frn.set(\"param_sizeX\",\"21.59\");//		\"size=18,14cm\""},
      {3, u"frn.set(\"param_sizeY\",\"27.94\");"},
      {3, u"frn.set(\"param_borderL\",\"1.2\");//	\"border=1.2,1.2,1.2,1.2cm\""},
      {3, u"frn.set(\"param_borderT\",\"1.2\");"},
      {3, u"frn.set(\"param_borderR\",\"1.2\");"},
      {3, u"frn.set(\"param_borderB\",\"1.2\");"},
      {3, u"frn.set(\"param_Fx\",\"1.0\");//			\"F=1,1\""},
      {3, u"frn.set(\"param_Fy\",\"1.0\");"},
      {3, u"frn.set(\"param_landscape\",\"N\");//	\"landscape=N|Y\""},
      {3, u"frn.set(\"param_emp\",\"L\");//			\"@emp=L|R|C\""},
      {3, u"frn.set(\"param_header\",1);"},
      {2, u"}"},
      {2, u"fun SetRepPage() { //Sets the final page configuration for printing."},
      {3, u"var paper=\"paper=\"&frn.get(\"param_paper\");"},
      {3, u"var size=\"size=\"&frn.get(\"param_sizeX\")&\",\"&frn.get(\"param_sizeY\")&\"cm\";"},
      {3, u"var brdr=\"border=\"&frn.get(\"param_borderL\")&\",\"&frn.get(\"param_borderT\")&\",\"&frn.get(\"param_borderR\""
          u")&\",\"&frn.get(\"param_borderB\")&\"cm\";"},
      {3, u"var fact=\"F=\"&frn.get(\"param_Fx\")&\",\"&frn.get(\"param_Fy\");"},
      {3, u"var lndsp=\"landscape=\"&frn.get(\"param_landscape\");"},
      {3, u"var emp=\"@emp=\"&frn.get(\"param_emp\");"},
      {3, u"var repName=\"name=ZRep_\" & frn.FileName();"},
      {3, u"rep.page(paper,size,brdr,fact,lndsp,\"color=Y\",\"collate=Y\",\"copies=1\",\"pages=1,999\",\"prompt=N\",emp,re"
          u"pName);"},
      {3, u"if(frn.get(\"param_header\")==0)rep.exe(\"NoHeaderPerPage\");//Print header only on first page"},
      {2, u"}"},
      {2, u"fun Dated1() {"},
      {3, u"if (fnDate(\"cmp\",frn.get(\"d1\"),frn.get(\"d2\"))>0)"},
      {4, u"frn.set(\"d2\",frn.get(\"d1\"));"},
      {2, u"}"},
      {2, u"fun Dated2() {"},
      {3, u"if (fnDate(\"cmp\",frn.get(\"d1\"),frn.get(\"d2\"))>0)"},
      {4, u"frn.set(\"d1\",frn.get(\"d2\"));"},
      {2, u"}"},
      {2, u"fun Exec(dat1,dat2,dat3,dat4,dat5,dat6,dat7,dat8,dat9,dat10){"},
      {3, u"var okCnc=zdb.exec();"},
      {3, u"if(!okCnc){"},
      {4, u"frn.message(tr(\"'Server not found/Connection lost'|An attempt will be made to reestablish the connec"
          u"tion.|Please try again\"),tr(\"Connection lost\"),tr(\"&Accept\"));"},
      {4, u"zdb.connect();"},
      {3, u"}else{"},
      {4, u"var datSets;"},
      {4, u"if(dat1 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat1); if(dat2 &! \"\")setXml(datSets,\"r\" & nXml(datS"
          u"ets),dat2);"},
      {4, u"if(dat3 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat3); if(dat4 &! \"\")setXml(datSets,\"r\" & nXml(datS"
          u"ets),dat4);"},
      {4, u"if(dat5 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat5); if(dat6 &! \"\")setXml(datSets,\"r\" & nXml(datS"
          u"ets),dat6);"},
      {4, u"if(dat7 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat7); if(dat8 &! \"\")setXml(datSets,\"r\" & nXml(datS"
          u"ets),dat8);"},
      {4, u"if(dat9 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat9); if(dat10 &! \"\")setXml(datSets,\"r\" & nXml(dat"
          u"Sets),dat10);"},
      {4, u"for(var i=0,n=nXml(datSets);i<n;i++){"},
      {5, u"var dati=getXml(datSets,\"r\"&i);"},
      {5, u"var ok=zdb.get(dati,\"ok\");"},
      {5, u"if (ok &! \"\" && !ok){"},
      {6, u"var err=zdb.get(dati,\"err\"),ierr=zdb.get(dati,\"ierr\"),mssg=zdb.get(dati,\"mssg\");"},
      {6, u"var native1=zdb.get(dati,\"native1\"),native2=zdb.get(dati,\"native2\"),native3=zdb.get(dati,\"native3\");"},
      {6, u"frn.message(tr(\"The following error occurred:\") & \"'\" & mssg & \"'|\" & err & \"|\" & ierr & \"|\" & nativ"
          u"e1 & \"|\" & native2 & \"|\" & native3 & \"|\" ,tr(\"Error\"),tr(\"&Accept\"));"},
      {6, u"return 0;"},
      {5, u"}"},
      {4, u"}"},
      {3, u"}"},
      {3, u"return okCnc;"},
      {2, u"}"},
      {2, u"fun Dialog(pag,prm0,prm1,prm2,prm3,prm4,prm5,prm6,prm7,prm8,prm9,prm10) { frn.dialog(pag,prm0,prm1,p"
          u"rm2,prm3,prm4,prm5,prm6,prm7,prm8,prm9,prm10);}"},
      {2, u"//Opens the specified page as dialog ONLY if prm0 can be modified(prm0 can be a grid and prm1 a colu"
          u"mn)"},
      {2, u"fun DialogCond(pag,prm0,prm1,prm2,prm3,prm4,prm5,prm6,prm7,prm8,prm9,prm10) {"},
      {3, u"var bValid=1;"},
      {3, u"if(prm0 &! \"\") {"},
      {4, u"if(frn.getAtt(prm0,\"modify\")==\"N\") bValid=0;"},
      {4, u"else if(frn.getAtt(prm0,\"available\")==\"N\") bValid=0;"},
      {4, u"else if(frn.getAtt(prm0,\"visible\")==\"N\") bValid=0;"},
      {4, u"else if(frn.getAtt(prm0,\"modify\",prm1)==\"N\") bValid=0;"},
      {4, u"else if(frn.getAtt(prm0,\"available\",prm1)==\"N\") bValid=0;"},
      {4, u"else if(frn.getAtt(prm0,\"visible\",prm1)==\"N\") bValid=0;"},
      {3, u"}"},
      {3, u"if(bValid==1) frn.dialog(pag,prm0,prm1,prm2,prm3,prm4,prm5,prm6,prm7,prm8,prm9,prm10);"},
      {2, u"}"},
      {2, u"fun GetData(pag) {"},
      {3, u"// This function is executed on the server"},
      {3, u"zdb.rst(\"A\");"},
      {3, u"var cmd,cc=getXml(pag,\"cc\",\"r1\"),d1=getXml(pag,\"d1\"),d2=getXml(pag,\"d2\");"},
      {3, u"cmd=\"SELECT a,s FROM t WHERE c='\"&insScpScn(delScpScn(cc))&\"'\";"},
      {3, u"zdb.stmt(cmd,\"A\");"},
      {3, u"if(!Exec(\"A\"))return 0;"},
      {3, u"// Sumatory section"},
      {3, u"var retXml=zdb.get(); zdb.rst();"},
      {3, u"var S111=0;"},
      {3, u"for (var i1=0,n1=nXml(retXml,\"A\");i1<n1;i1++) {"},
      {3, u"   S111+=getXmlAtt(retXml,\"A\",\"r\"&i1,\"s\");"},
      {3, u"}"},
      {3, u"setXmlAtt(retXml,\"A\",\"s\",S111);"},
      {3, u"// Additional code starts ---"},
      {3, u"// Additional code ends   ---"},
      {3, u"return retXml;"},
      {2, u"}"},
      {2, u"fun tr(str){return str;} //Z80 doesn't translate"},
      {2, u"fun libToFrn(data) { //NO MODIFICAR.SE ACTUALIZARA MASIVAMENTE EN TODAS LAS PAGINAS"},
      {3, u"if(nXml(data)==0) return;"},
      {3, u"for(var i=0,n=nXml(data,\"set\");i<n;i++){"},
      {4, u"frn.set(getXmlAtt(data,\"set\",\"r\"&i,\"elemId\"),getXml(data,\"set\",\"r\"&i));}"},
      {3, u"for(var i=0,n=nXml(data,\"setX\");i<n;i++){"},
      {4, u"frn.setX(getXml(data,\"setX\",\"r\"&i),getXmlAtt(data,\"setX\",\"r\"&i,\"elemId\"),getXmlAtt(data,\"setX\",\"r\"&i"
          u",\"row\"),getXmlAtt(data,\"setX\",\"r\"&i,\"col\"));}"},
      {3, u"for(var i=0,n=nXml(data,\"pos\");i<n;i++){"},
      {4, u"var type=getXmlAtt(data,\"pos\",\"r\"&i,\"type\");"},
      {4, u"if(type==0) frn.setPos(getXmlAtt(data,\"pos\",\"r\"&i,\"elemId\"));"},
      {4, u"if(type==1) frn.setPos(getXmlAtt(data,\"pos\",\"r\"&i,\"elemId\"),getXmlAtt(data,\"pos\",\"r\"&i,\"row\"),\"inter"
          u"nal:Y\");"},
      {4, u"if(type==2) frn.setPos(getXmlAtt(data,\"pos\",\"r\"&i,\"elemId\"),getXmlAtt(data,\"pos\",\"r\"&i,\"row\"),getXml"
          u"Att(data,\"pos\",\"r\"&i,\"col\"),\"internal:Y\");"},
      {4, u"if(type==3) frn.setPos(getXmlAtt(data,\"pos\",\"r\"&i,\"elemId\"),-1,getXmlAtt(data,\"pos\",\"r\"&i,\"col\"),\"in"
          u"ternal:Y\",\"val:'\"&getXml(data,\"pos\",\"r\"&i)&\"'\");}"},
      {3, u"for(var i=0,n=nXml(data,\"setA\");i<n;i++){"},
      {4, u"if(getXmlAtt(data,\"setA\",\"r\"&i,\"col\")&!\"\")"},
      {5, u"frn.setAtt(getXmlAtt(data,\"setA\",\"r\"&i,\"elemId\"),getXmlAtt(data,\"setA\",\"r\"&i,\"atrib\"),getXml(data,\"s"
          u"etA\",\"r\"&i),getXmlAtt(data,\"setA\",\"r\"&i,\"col\"));"},
      {4, u"else"},
      {5, u"frn.setAtt(getXmlAtt(data,\"setA\",\"r\"&i,\"elemId\"),getXmlAtt(data,\"setA\",\"r\"&i,\"atrib\"),getXml(data,\"s"
          u"etA\",\"r\"&i));}"},
      {2, u"}"},
      {1, u"}"},
      {1, u"/*"},
      {1, u"AUTHOR								DATE				CHANGE"},
      {1, u"----------------------------------------------------------------------------------------------------"
          u"--"},
      {1, u"*/"},
      {0, u"</script>"},
      {0, u"</pag>"},
  });
}

// Each default of a parameter becomes its expression in Initialize; a range's upper end
// takes the last day.
TEST_F(RepScreen, DefaultsTable) {
  // def is the default as written in the definition, upper goes into F, and expr is the script
  // expression expected for the pair. The keywords are matched with their case: _z_date becomes a
  // call, while _z_Date is no keyword and stays a quoted text, like 12. F makes a difference for
  // the year and month ranges, where it turns day 1 into 31 and, for the year, month 1 into 12.
  struct Row {
    Str def, upper, expr;
  } rows[] = {
      {u"_z_white", u"0", u"\"\""},
      {u"_z_year", u"0", u"sys.date(\"year\")"},
      {u"_z_month", u"0", u"sys.date(\"month\")"},
      {u"_z_day", u"1", u"sys.date(\"day\")"},
      {u"_z_dateyear", u"0", u"sys.date(sys.date(\"year\"),1,1)"},
      {u"_z_dateyear", u"1", u"sys.date(sys.date(\"year\"),12,31)"},
      {u"_z_datemonth", u"0", u"sys.date(sys.date(\"year\"),sys.date(\"month\"),1)"},
      {u"_z_datemonth", u"1", u"sys.date(sys.date(\"year\"),sys.date(\"month\"),31)"},
      {u"_z_date", u"0", u"sys.date()"},
      {u"_z_Date", u"0", u"\"_z_Date\""},
      {u"12", u"0", u"\"12\""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.def) + " F=" + ToUtf8(r.upper));
    // The parameter has no type, which shows that the default alone chooses the expression.
    const Str t = ScriptOf(u"", u"<p><id>v</id><default>" + r.def + u"</default><F>" + r.upper + u"</F></p>");
    // The call of IniRepPage is part of the expected text. It fixes that the default is set before
    // the page configuration and that nothing else is written between the two.
    const Str line = u"\t\t\tfrn.set(\"v\"," + r.expr + u");\r\t\t\tIniRepPage();\r";
    // Initialize stands near the start of the script, so the first 600 characters are enough to
    // see what was written instead. substr copes with a shorter text, as it starts at 0.
    EXPECT_TRUE(Has(t, line)) << ToUtf8(line) << "\n" << ToUtf8(t.substr(0, 600));
  }
}

// With ratioQ: the data go into the movement grids, numbered and with their sums; only a
// table with sub-tables opens its drill-down; the analyser and the tooltip of a grid.
TEST_F(RepScreen, RatioGridFunctions) {
  // A has a sub-table and D has none, so both get a grid but just the first gets an OpenWin
  // function. Of the parameters, x is read through its field code, y directly, and the one without
  // an id is left out of the calls.
  const Str t = ScriptOf(u"<ratioQ>1</ratioQ><cols><c><col>a</col><data>A</data></c><c><col>b</col><data>A,B</data></c>"
                         u"<c><col>d</col><data>D</data></c></cols>",
                         u"<p><id>x</id><field>code</field></p><p><id>y</id></p><p><txt>no id</txt></p>");
  // xmlData has to be a member of the class here: Consult fills it and returns, and OpenWin1 reads
  // it later, when the user opens a row. A local variable would be gone by then.
  EXPECT_TRUE(Has(t, u"\r\t\tvar frn,zdb,xmlData,rep,sys;\r"));
  // Cuts out the functions from Consult up to IniRepPage, which follows them. The tabs in both
  // search texts make sure that the definitions are found and not the calls.
  const size_t from = t.find(u"\t\tfun Consult() {"), to = t.find(u"\t\tfun IniRepPage()");
  // Both positions are tested before they are used: substr throws when from is npos, and a missing
  // to would turn the length into a huge number and compare the rest of the script.
  ASSERT_NE(from, Str::npos);
  ASSERT_NE(to, Str::npos);
  // Consult writes the row number into _zr before it hands the table to the grid. OpenWin1 takes
  // _zr from the chosen row and uses it as the index into xmlData, so it finds the right record
  // even when the grid shows the rows in another order. Numbering after frn.set would leave the
  // grid without it. The last loop copies the attributes of the table, which hold its sums, into
  // the sum row.
  ExpectLines(t.substr(from, to - from), {
      {2, u"fun Consult() {"},
      {3, u"zdb.rst(\"z_data\"); rstXml(xmlData);"},
      {3, u"zdb.xsp(frn.FileName(),\"GetData\",\"z_data\",frn.dataPag());"},
      {3, u"if(!Exec(\"z_data\"))return 0;"},
      {3, u"xmlData=zdb.getNoScp(\"z_data\"); zdb.rst(\"z_data\");"},
      {3, u"//xmlData=GetData(frn.dataPag());"},
      {3, u"var tbl;"},
      {3, u"tbl=getXml(xmlData,\"A\");"},
      {3, u"for(var i=0,n=nXml(tbl);i<n;i++)setXml(tbl,\"r\" & i,\"_zr\",i);"},
      {3, u"frn.set(\"mov1\",tbl);"},
      {3, u"for (var i=0,n=nXmlAtt(tbl);i<n;i++) { frn.setX(getXmlX(tbl,7,i),\"mov1\",\"sum\",getXmlX(tbl,8,i));}"},
      {3, u"tbl=getXml(xmlData,\"D\");"},
      {3, u"for(var i=0,n=nXml(tbl);i<n;i++)setXml(tbl,\"r\" & i,\"_zr\",i);"},
      {3, u"frn.set(\"mov2\",tbl);"},
      {3, u"for (var i=0,n=nXmlAtt(tbl);i<n;i++) { frn.setX(getXmlX(tbl,7,i),\"mov2\",\"sum\",getXmlX(tbl,8,i));}"},
      {2, u"}"},
      {2, u"fun OpenWin1() {"},
      {3, u"var row=frn.get(\"mov1\",-1,\"_zr\");"},
      {3, u"var xmlData2=getXmlX(xmlData,\"A\",3,row);"},
      {3, u"var x=frn.get(\"x\",-1,\"code\"),y=frn.get(\"y\");"},
      {3, u"frn.dialog(\"RS1\",xmlData2,x,y);"},
      {2, u"}"},
      {2, u"fun AnalyzeTable() {"},
      {3, u"var mov=frn.getPos(); if(mid(mov,0,3)&!\"mov\") mov=\"mov1\";"},
      {3, u"frn.dialog(\"tableAnalyzer\",mov);"},
      {2, u"}"},
      {2, u"fun ShowTooltip() {var tabla = frn.getPos(); frn.set(\"tooltip_\"&tabla,frn.getAtt(tabla,\"tooltip\",frn.getIdI(tabla)));}"},
  });
}

}  // namespace
