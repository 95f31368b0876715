// The catalogue page: the form writer's elements and attributes, the page frame, the
// refusals, the script's fragments, and the checks every generated page passes.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "api/ApiTbl.h"
#include "tables/Measure.h"
#include "zfrn/pages/page/WzrdEntry.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn_view/ViewFixture.h"

namespace {

// One row of a page check: the view to generate, the pieces its page must and must not contain,
// and a note that names the row when it fails. The rows are brace-initialised by position, so a
// change in the order of the fields changes the meaning of the tables below.
struct Case {
  std::u16string view;
  // Pieces are plain substrings, so tabs, \r, quotes and the order of attributes must match to the
  // character. Each piece is looked for from the start of the page: two separate pieces say
  // nothing about their order, while one piece spanning several lines also fixes what stands next
  // to what. An empty list checks nothing.
  std::vector<std::u16string> has, hasNot;
  const char* note;
};

// Adds the table-driven check to the shared fixture, whose Run gives back the page text, or the
// marker "(refused)" when the generator turns the view down.
class ViewPage : public ViewTest {
protected:
  // Each case's page holds its pieces, lacks the others, and passes xmllint and the page schema.
  void ExpectPages(std::initializer_list<Case> rows) {
    for (const Case& c : rows) {
      // The trace lasts for one turn of the loop, so failures further down carry the note of their
      // own row.
      SCOPED_TRACE(c.note);
      const std::u16string page = Run(c.view);
      // A refusal leaves the helper at once and the rows after it are not tried. Going on would
      // search the marker text for the pieces and report each one as missing, hiding the real
      // cause.
      ASSERT_NE(page, u"(refused)");
      for (const std::u16string& h : c.has) EXPECT_NE(page.find(h), std::u16string::npos) << "missing: " << ToUtf8(h);
      for (const std::u16string& h : c.hasNot) EXPECT_EQ(page.find(h), std::u16string::npos) << "present: " << ToUtf8(h);
      // An empty string means xmllint had nothing to report. Both this and the schema check are
      // EXPECTs, so a page that fails one is still tried against the other.
      EXPECT_EQ(XmlLint(page), "");
      // The message is cut to the first 2000 code units to keep a failure readable; substr accepts
      // a shorter page as it is.
      EXPECT_EQ(PageValid(page), 1) << ToUtf8(page.substr(0, 2000));
    }
  }
};

// The smallest useful column list: one text input that is the first key, 10 characters wide. Most
// rows start from it because a view without a first key column is refused, and they then append
// the column they are about.
const std::u16string kKey = Col(u"a", u"inp", u"<pk>1</pk><nc>10</nc>");


// Each row gives a column definition and the exact element expected for it. Key columns search on
// a change and take the PK style, the others update. The width of an inp equals its nc here, while
// cmb and edt come out two wider: nc 5 gives a cmb of 7, nc 3 an edt of 5, and an edt without nc
// is 2 wide.
TEST_F(ViewPage, FormElementsCarryTheirAttributes) {
  // In the event row the list is split at semicolons: "bogus" has no equals sign, "=x" no name and
  // "bad name" a space, so the three are dropped; of the two OnF2 entries the later wins, and
  // OnChange=Mine(n) replaces the default Update(n). In the text row 1;3;40 makes an inp 3 high
  // with nr="3,40", 1;3; keeps the height but writes no nr, and an edt ignores both. The view is
  // XML itself, so &lt;B&gt; is read as <B> and has to be escaped again on the way out.
  ExpectPages({
      {View(kKey), {u"\t\t\t<tab/>\r\t\t<inp id=\"a\" dim=\"10,1\" nc=\"10\" OnChange=\"Srch(match)\" style=\"PK\"/><br/>\r"}, {}, "a key inp"},
      {View(kKey + Col(u"c", u"cmb", u"<nc>5</nc>")), {u"<cmb id=\"c\" dim=\"7,1\" OnChange=\"Update(c,1)\"/><br/>"}, {}, "a cmb updates with its position"},
      {View(kKey + u"<c><obj>grp</obj><name>G</name></c>" + Col(u"b", u"inp")),
       {u"\t<grp id=\"z_MainGrp\" dim=\"1,-1,10,20\" unfont=\"0\" tit=\"Things\" OnPgUp=\"Srch(prv)\" OnPgDn=\"Srch(nxt)\" "
        u"OnCtrIni=\"Srch(ini)\" OnCtrEnd=\"Srch(end)\" OnCtrDel=\"Delete()\" OnEnter=\"Exit()\" style=\"MainGrp\"><br/>\r",
        u"\" tit=\"G\" style=\"IntGrp\">\r\t\t\t\t<tab/>\r\t\t\t<inp id=\"b\"", u"\t\t</grp><br/><br/>\r\t</grp>\r"},
       {u"<grp id=\"\""}, "main group id fallback; a nameless group has none; the br rules"},
      {View(kKey + Col(u"g", u"grp", u"<dscr>Tip</dscr><style>Mine</style>") + Col(u"b", u"inp")),
       {u"<grp id=\"g\" dim=\"", u"\" tit=\"Tip\" style=\"Mine\">"}, {}, "a group's title from dscr, its own style"},
      {View(kKey + Col(u"b1", u"but", u"<name>Go</name>") + Col(u"b2", u"bot", u"<name>Go</name>")),
       {u"\t\t\t<tab/>\r\t\t<but id=\"b1\" dim=\"0,1\" text=\"Go\"/><br/>",
        u"<tab/><txt dim=\"4\">Go</txt><tab/>\r\t\t<bot id=\"b2\" dim=\"0,1\" OnChange=\"Update(b2)\"/><br/>"},
       {u"<bot id=\"b2\" dim=\"0,1\" text"}, "but: no label, text; bot: a label, no text"},
      {View(kKey + Col(u"n", u"inp", u"<evnts>OnChange=Mine(n);bogus;=x;OnF2=A();bad name=q;OnF2=B(&amp;)</evnts>")),
       {u"<inp id=\"n\" dim=\"0,1\" OnChange=\"Mine(n)\" OnF2=\"B(&amp;)\"/>"}, {u"Update(n)", u"bad name", u"bogus"}, "event overrides"},
      {View(kKey + Col(u"y", u"inp", u"<addlElm>Y</addlElm>") + Col(u"z", u"inp", u"<addlElm>Yes</addlElm>")),
       {u"<inp id=\"y\" dim=\"0,1\"/>", u"<inp id=\"z\" dim=\"0,1\" OnChange=\"Update(z)\"/>"}, {}, "\"Y\" against \"Yes\""},
      {View(kKey + Col(u"f", u"inp", u"<type>2</type>") + Col(u"g", u"inp", u"<type>1</type><nd>2</nd>") +
            Col(u"h", u"edt", u"<type>4</type><nc>3</nc><fmt>9</fmt>")),
       {u"<inp id=\"f\" dim=\"10,1\" type=\"number\" nd=\"-1\" nc=\"17\" OnChange=\"Update(f)\"/>",
        u"<inp id=\"g\" dim=\"0,1\" type=\"number\" nd=\"2\" OnChange=\"Update(g)\"/>",
        u"<edt id=\"h\" dim=\"5,1\" type=\"capital\" fmt=\"9\" nc=\"3\" OnChange=\"Update(h)\"/>"},
       {}, "nc 17 for type 2 only; type codes"},
      {View(Col(u"a", u"inp", u"<pk>1</pk><name>Code</name>") + Col(u"n", u"inp", u"<name>A &amp; &lt;B&gt;</name><style>x\"y</style>")),
       {u"<tab/><txt dim=\"8\">Code</txt><tab/>", u"<txt dim=\"8\" style=\"x&quot;y\">A &amp; &lt;B&gt;</txt>",
        u"OnChange=\"Update(n)\" style=\"x&quot;y\"/>"},
       {}, "labels aligned at the widest; escaped label and style"},
      {View(kKey + Col(u"c", u"cmb", u"<tblPg>cat</tblPg><objParams>1;SELECT x FROM y;m;k</objParams>") +
            Col(u"e", u"cmb", u"<tblPg>cat</tblPg><objParams>1;SELECT x FROM y;m</objParams>") + Col(u"i", u"inp", u"<tblPg>zd-x.zpl</tblPg>")),
       {u"<sp/><img id=\"FKimg\" dim=\"30,20\" bPx=\"Y\" available=\"Y\" img=\"_Find.png\" OnEnter=\"DialogCond(cat,c,,11112)\" /><br/>",
        u"OnEnter=\"DialogCond(cat,e,,11111)\" />",
        u"<inp id=\"i\" dim=\"0,1\" OnF10=\"DialogCond(zd-x.zpl,i)\" OnChange=\"Update(i)\"/><sp/><img id=\"FKimg\" dim=\"30,20\" bPx=\"Y\" "
        u"available=\"Y\" img=\"_Find.png\" OnEnter=\"DialogCond(zd-x.zpl,i)\" />"},
       {}, ",,11111 and ,,11112"},
      {View(Col(u"d", u"edt", u"<pk>1</pk><type>3</type>") + Col(u"k", u"edt", u"<pk>2</pk>") + Col(u"e", u"edt", u"<tblPg>p</tblPg>") +
            Col(u"t", u"inp", u"<type>3</type>") + Col(u"o", u"edt", u"<type>3</type><evnts>OnButton=X();OnF9=Y()</evnts>")),
       {u"<edt id=\"d\" dim=\"17,1\" type=\"timestamp\" OnButton=\"DialogCond(_zs_date,d)\" OnF9=\"Search()\" OnChange=\"Srch(match)\" style=\"PK\"/>",
        u"<edt id=\"k\" dim=\"2,1\" OnButton=\"Search()\" OnF9=\"Search()\" OnChange=\"Srch(match)\" style=\"PK\"/>",
        u"<edt id=\"e\" dim=\"2,1\" OnButton=\"DialogCond(p,e)\" OnF10=\"DialogCond(p,e)\" OnChange=\"Update(e)\"/>",
        u"<inp id=\"t\" dim=\"15,1\" type=\"timestamp\" OnF9=\"DialogCond(_zs_date,t)\" OnChange=\"Update(t)\"/>",
        u"<edt id=\"o\" dim=\"17,1\" type=\"timestamp\" OnChange=\"Update(o)\" OnButton=\"X()\" OnF9=\"Y()\"/>"},
       {}, "button and function-key dialogs; a date key edt searches on F9"},
      {View(kKey + Col(u"k", u"chck") + Col(u"s", u"chck", u"<objParams>SN</objParams><dscr>say &lt;hi&gt;</dscr>") +
            Col(u"i", u"img", u"<objParams>p.png;120;40</objParams><evnts>OnMouseL=Z()</evnts>") + Col(u"j", u"img") + Col(u"r", u"ratio")),
       {u"<chck id=\"k\" dim=\"2,16\" YN=\"10\" OnChange=\"Update(k)\"/>", u"<chck id=\"s\" dim=\"2,16\" tooltip=\"say &lt;hi&gt;\" YN=\"SN\" OnChange=\"Update(s)\"/>",
        u"<img id=\"i\" dim=\"120,40\" bPx=\"Y\" img=\"p.png\" available=\"Y\" OnMouseL=\"Z()\"/>", u"<img id=\"j\" dim=\"0,0\" bPx=\"Y\"/>",
        u"<ratio id=\"r\" dim=\"0,1\" OnChange=\"Update(r)\"/>"},
       {}, "check box, image, ratio"},
      {View(kKey + Col(u"m", u"inp", u"<objParams>1;3;40</objParams>") + Col(u"n", u"inp", u"<objParams>1;3;</objParams>") +
            Col(u"o", u"edt", u"<objParams>1;3;40</objParams>")),
       {u"<inp id=\"m\" dim=\"0,3\" nr=\"3,40\" OnChange", u"<inp id=\"n\" dim=\"0,3\" OnChange", u"<edt id=\"o\" dim=\"2,1\" OnChange"}, {}, "text rows"},
  });
}

// Checks what surrounds the form, partly by line number from the top and the bottom, and partly as
// one block of text, since the number of form lines between them depends on the columns.
TEST_F(ViewPage, ThePageFrameHoldsTitleToolsStylesAndScript) {
  std::u16string view = View(kKey);
  // View writes the title "Things" itself, so the test swaps those six characters for a title that
  // needs escaping. Should View's title change, find would return npos and replace would throw
  // out_of_range.
  view.replace(view.find(u"Things"), 6, u"A &amp; &lt;B&gt;");
  const std::u16string page = Run(view);
  const std::vector<std::u16string> lines = Lines(page);
  // Has to be an ASSERT: the lines below index the vector directly, also from its end, and a short
  // or refused page would be read out of bounds.
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(lines[0], u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
  EXPECT_EQ(lines[1], u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" tit=\"A &amp; &lt;B&gt;\">");
  // Kept as one string so that the order of the five tools, the default css.zpl and the start of
  // the script right after it are checked together. A view with its own css element replaces the
  // default, as the second Run below shows.
  const std::u16string tools =
      u"\t<tools>\r"
      u"\t\t<tool name=\"endleft\" OnMouseL=\"Srch(ini)\" img=\"_TL_First.png\"/>\r"
      u"\t\t<tool name=\"left\" OnMouseL=\"Srch(prv)\" img=\"_TL_Previous.png\"/>\r"
      u"\t\t<tool name=\"right\" OnMouseL=\"Srch(nxt)\" img=\"_TL_Next.png\"/>\r"
      u"\t\t<tool name=\"endright\" OnMouseL=\"Srch(end)\" img=\"_TL_Last.png\"/>\r"
      u"\t\t<tool name=\"delete\" OnMouseL=\"Delete()\" img=\"_TL_Delete.png\" tooltip=\"Deletes the current record\"/>\r"
      u"\t</tools>\r\t<css pag=\"css.zpl\"/>\r\t<script><![CDATA[\r\t\tInstallDriver(\"ZDB8\");\r";
  EXPECT_NE(page.find(tools), std::u16string::npos);
  EXPECT_EQ(lines.back(), u"</pag>");
  EXPECT_EQ(lines[lines.size() - 2], u"\t]]></script>");
  // Lines end in a bare \r, so a single \n anywhere in the page is an error.
  EXPECT_EQ(page.find(u'\n'), std::u16string::npos);
  EXPECT_NE(Run(View(kKey, u"<css>my-css.zpl</css>")).find(u"\t<css pag=\"my-css.zpl\"/>\r"), std::u16string::npos);
  EXPECT_EQ(api.msrLog.front(), u"open");
  // Font changes are logged too, so "close" as the last entry shows that nothing was measured
  // after the measurer was closed and that it was not left open.
  EXPECT_EQ(api.msrLog.back(), u"close");
}

// Names from the view end up in SQL, script calls and attributes, so one that does not fit its
// place stops the whole page instead of being repaired or left out.
TEST_F(ViewPage, ViewsThatCannotGiveASoundPageAreRefused) {
  // Each view has one defect. In the first, b is marked pk 2 but no column is pk 1, which counts
  // as having no key. The last lacks an id on an inp; a grp without one is accepted, but a grp
  // whose id holds a quote is not.
  const struct {
    std::u16string view;
    const char* note;
  } rows[] = {
      {View(Col(u"a", u"inp") + Col(u"b", u"inp", u"<pk>2</pk>")), "no key column"},
      {View(kKey, u"", u"t;DROP"), "table name"},
      {View(kKey, u"", u""), "no table"},
      {View(kKey + Col(u"a b", u"inp")), "column id"},
      {View(kKey + Col(u"x\"", u"grp")), "group id"},
      {View(kKey + Col(u"c", u"inp", u"<tblPg>..\\x</tblPg>")), "related page"},
      {View(kKey, u"<css>a..b</css>"), "style sheet"},
      {View(kKey, u"<vfyDelSql>SELECT 1 FROM x WHERE a=@a'b</vfyDelSql>"), "deletion check parameter"},
      {View(kKey + u"<c><obj>inp</obj></c>"), "a data column without id"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // An EXPECT, so one view that gets through does not hide the result of the rows after it.
    EXPECT_EQ(Run(r.view), u"(refused)");
    EXPECT_EQ(api.msrLog.back(), u"close") << "the measurer is closed on every way out";
  }
  // The counterpart to the refused table names: a dot between two names is accepted, so the check
  // must not be narrowed to plain identifiers.
  EXPECT_NE(Run(View(kKey, u"", u"sch.t")), u"(refused)") << "a schema-qualified table";
}

// Follows the view into the script. In a deletion check @a becomes a quoted, escaped value, while
// @n@ is inserted bare and therefore first has to pass SqlNum. LIMIT 1 is added unless the
// statement has a limit in either case, and a statement without parameters gives just the PENDING
// remark. The table name is compared whole and without regard to case: INVITEM gets invSearch,
// invItems the general search.
TEST_F(ViewPage, ScriptFragmentsFollowTheColumnsAndKeys) {
  // Two keys of different kinds. The inp is read with frn.get("a") but the cmb with
  // frn.get("b",-1,1), so the fragments show whether each access to a key, in conditions, dialogs
  // and setters, follows the kind of its column.
  const std::u16string ab = Col(u"a", u"inp", u"<pk>1</pk>") + Col(u"b", u"cmb", u"<pk>2</pk>");
  ExpectPages({
      {View(kKey + Col(u"n", u"inp", u"<name>Na:me, \"x\"</name><defView>it's</defView>") + Col(u"g", u"grp") + Col(u"bt", u"but") +
            Col(u"y", u"inp", u"<addlElm>Y</addlElm>")),
       {u"tbl=\"t\"; cols=\"a,n\";", u"colsHeaders=tr(\"\") & \",\" & tr(\"Na me  \\\"x\\\"\");", u"dscrCol=\"n\";",
        u"\t\t\t\tsetXml(defVals,\"n\",\"it\\'s\"); //Default Column Values(of View)\r", u"InitializeAddlElm();", u"SetDataAddlElm();",
        u"\t\t\t\t\tSet(\"n\"); \r"},
       {}, "data columns from entry 0; headers; defVals; additional elements"},
      {View(Col(u"a", u"inp", u"<pk>1</pk><type>1</type>")), {u"dscrCol=\"\";", u"if(frn.get(\"a\") == 0) Srch(\"ini\",1); else Srch(\"match\",1);"},
       {u"InitializeAddlElm"}, "no non-key column; numeric last key"},
      {View(ab + Col(u"n", u"inp"), u"<per>1</per><sysTable>Y</sysTable><bZ7>1</bZ7>"),
       {u"var frn,frP,zdb,zd7,sys;", u"zd7=new ZDB7; sys=new SYS;\r\t\t\t\tzdb.connect(\"src:sys\");\r\t\t\t\tzd7.connect();",
        u"param(4) = Name of the input field", u"param(5+n)=(Optional)",
        u"\t\t\t\t\t}if(bGrid)cch5=0;\r",
        u"\t\t\t\t\tif(bGrid) p=frP.get(frn.param(0),-1,frn.param(4)); else p=frP.get(frn.param(4));\r",
        u"\t\t\t\t\t\tfrn.set(\"a\",frP.get(frn.param(0),-1,(bGrid ? frn.param(5) : cch1-1)));\r",
        u"\t\t\t\t\t\tfrn.set(\"a\",frP.get(frn.param(5)));\r",
        u"if(bGrid) frn.setPos(\"b\",-1,1,\"internal:Y\",\"val:'\" & frP.get(frn.param(0),-1,frn.param(1)) & \"'\"); else if(cch1) ",
        u"if(frn.get(\"b\",-1,1) &= \"\") Srch(\"ini\",1);",
        u"if(mode&=\"nxt\"){ if(cch4==2) return \"a=\" & \"'\" & insScpScn(delScpScn(frn.get(\"a\"))) & \"'\" & \" AND b>\" & \"'\" & "
        u"insScpScn(delScpScn(frn.get(\"b\",-1,1))) & \"'\"; return \"a>\"",
        u"Dialog(\"recSearchSys\",tbl & \"_\" & frn.get(\"z_per\"),dscrCol & \",\" & PKcols() & \":\" & cols & \":\" & colsHeaders,\"\",\"\",\"\",\"a\",\"b::1\");",
        u"frP.setX(frn.get(\"a\"),frn.param(0),-1,frn.param(5));", u"frP.set(frn.param(5),frn.get(\"a\"));",
        u"fun Set(obj,offset,col)", u"Set(\"a\"); Set(\"b\",1);} //PK Cols", u"SetMfy(\"a\",val);\r\t\t\t\tif(cch4==2) val=1;\r\t\t\t\tSetMfy(\"b\",val);",
        u"fun PerOk()", u"if(!PerOk())return 0;\r\t\t\t\tvar cmd;"},
       {}, "two keys, a combo key, a period, a system table, a second database"},
      {View(kKey + Col(u"c", u"cmb", u"<objParams>0;A:B,C:D;ignored</objParams>") +
            Col(u"s", u"cmb", u"<objParams>1;SELECT k,d FROM x;d;k;z_session</objParams>") +
            Col(u"u", u"cmb", u"<objParams>1;SELECT k FROM y;;;other</objParams>")),
       {u"\t\t\t\t//Combo Values\r\t\t\t\tfrn.setX(tr(\"A\"),\"c\",0,0); frn.setX(\"B\",\"c\",0,1);\r\t\t\t\tfrn.setX(tr(\"C\"),\"c\",1,0); frn.setX(\"D\",\"c\",1,1);\r"
        u"\t\t\t\tzdb.stmt(\"SELECT k,d FROM x\",\"dats\",\"src:'\" & (frn.config(\"server\",\"source\")&!\"\" ? frn.config(\"server\",\"source\") : \"z_default\") & \"'\");\r"
        u"\t\t\t\tzdb.stmt(\"SELECT k FROM y\",\"datu\",\"src:'other'\");\r"
        u"\t\t\t\tif(!Exec(\"dats\",\"datu\"))return 0;\r"
        u"\t\t\t\tfrn.set(\"s\",ComboData(zdb.get(\"dats\"),\"d\",\"k\"));\r\t\t\t\tfrn.set(\"u\",zdb.get(\"datu\"));\r\t\t\t\t//END Combo Values\r"},
       {u"ignored"}, "fixed list, statement combos, the session source"},
      {View(kKey, u"<vfyDelSql>SELECT x FROM m WHERE a=@a AND n=@n@</vfyDelSql>"),
       {u"\t\t\t\tif(!SqlNum(frn.get(\"n\"))) bValid=0; //A bare value must be a number\r",
        u"cmd=\"SELECT x FROM m WHERE a=\" & \"'\" & insScpScn(delScpScn(frn.get(\"a\"))) & \"'\" & \" AND n=\" & frn.get(\"n\") & \" LIMIT 1\";"},
       {u"PENDING"}, "quoted and bare parameters, LIMIT 1 added"},
      {View(kKey, u"<vfyDelSql>SELECT x FROM m WHERE a=@a limit 5</vfyDelSql>"), {u"& \" limit 5\";"}, {u"LIMIT 1\";\r\t\t\t\t\tzdb.stmt(cmd"}, "a limit of its own"},
      {View(kKey, u"<vfyDelSql>SELECT 1</vfyDelSql>"), {u"//PENDING: Specific validation for this catalog needs to be made"}, {u"datVfyDel"}, "no parameter"},
      {View(kKey + Col(u"n", u"inp"), u"<per>1</per>"),
       {u"\t\t\t\t\t\tif(cch5==2) cmd=\"SELECT \" & PKcols() & \",\" & dscrCol & \" FROM \" & tbl & \" ORDER BY \" & PKcols() & \",\" & dscrCol;",
        u"\t\t\t\t\t\tif(cch5==2) rs=ComboData(rs,PKcols() & \",\" & dscrCol,PKcols());",
        u"\t\t\t\t\t\tfrP.set(frn.param(0),rs);", u"\t\t\t\t\t\tfrP.setX(frn.get(\"a\"),frn.param(0),-1,frn.param(1));",
        u"\t\t\t\t\t\tfrP.setPos(frn.param(0),-1,1,\"internal:Y\",\"val:\" & PKcols(\"val\"));",
        u"\t\t\t\t\t\tfrP.set(frn.param(0),frn.get(\"a\"));", u"\t\t\t\t\tfrP.scriptElm(frn.param(0),\"OnChange\",frn.param(1));",
        u"\t\t\t\tif(frn.nParam()>0 && trim(frn.param(3))&!\"\") frP.script(frn.param(3));\r\t\t\t\tfrn.exit();"},
       {}, "Exit: the record set from the table without its period, the key back to the caller"},
      {View(kKey, u"", u"INVITEM"), {u"fun Search() { if(cch4==1) Dialog(\"invSearch\",\"a\");}"}, {}, "invItem in any case"},
      {View(kKey, u"", u"invItems"), {u"Dialog(\"recSearch\",tbl,"}, {u"invSearch"}, "a longer name"},
      {View(kKey, u"", u"acpSupplier"), {u"Dialog(\"acpSearch\",\"a\")"}, {}, "supplier search"},
      {View(kKey, u"<changesLog><e><author>Ann</author><date>2024-03-05</date><change>a */ b</change></e><e/></changesLog>"),
       {u"\t\t/*\r\t\tAUTHOR\t\t\t\t\t\t\t\tDATE\t\t\t\tCHANGE\r", u"\t\tAnn\t\t\t\t\t\t\t\t\t2024-03-05\t\ta * / b\r\t\t*/\r"},
       {u"TICKET"}, "three-column history, */ broken"},
      {View(kKey, u"<changesLog><e><author>Bo</author><change>c</change></e><e><ticket>T-1</ticket></e></changesLog>"),
       {u"DATE\t\t\t\tTICKET/IMPROVEMENT\t\t\t\tCHANGE\r", u"\t\tBo" + std::u16string(25, u'\t') + u"c\r", u"\r\t\t" + std::u16string(15, u'\t') + u"T-1" + std::u16string(9, u'\t') + u"\r"}, {}, "one ticket gives four columns"},
      {View(kKey, u"<initialCode>x=1;\rInit2();</initialCode><extraCode>fun A() { return \"]]>\"; }\rfun B() {}</extraCode>"),
       {u"\t\t\t\tInitializeAddData();\r\t\t\t}\r\t\t\tfun InitializeAddData(){\r\t\t\t\t//Code that is executed when opening the report screen.\r\t\t\t\tx=1;\rInit2();\r\t\t\t}\r",
        u"\r\t\t\t//Code Functions defined in view\r\t\t\tfun A() { return \"]]]]><![CDATA[>\"; }\r\t\t\tfun B() {}\r\r\t\t}\r"},
       {}, "initial and extra code"},
  });
}

// Goes through the installed function table instead of the fixture's Run, in the order a caller
// has to keep: load a model, write the page from it, delete the model.
TEST_F(ViewPage, TheSlotsRunTheWizardFromAnArgumentList) {
  InstallWizards();
  XmlPtr args = WzrdArgs(u"view", View(kKey));
  // Appended after the view, so it becomes child 2 of the argument list, the position read below.
  // It is passed as text, not as a parsed tree.
  args->AddChild(u"r2", u"<pag><css><c id=\"IntGrp\"><k obj=\"inp\" fnt=\"Times,12\"/></c></css></pag>");
  XmlPtr result(LinkedXml().NvoElm());
  // The model is an opaque pointer with no owner object, so ViewDel must be called by hand. The
  // page is read from result after that, which requires View to leave nothing in result that still
  // points into the model.
  void* model = Wzrds().ViewLoad(args->GetChildAt(1), args->GetChildAt(2)->GetVal());
  Wzrds().View(model, result.get());
  Wzrds().ViewDel(model);
  EXPECT_NE(std::u16string(result->GetVal()).find(u"<inp id=\"a\""), std::u16string::npos);
  // The view has no grp column, yet the font set for inputs under IntGrp must reach the measurer;
  // the log is the evidence, as the font does not show in the page text.
  EXPECT_NE(std::find(api.msrLog.begin(), api.msrLog.end(), u"font:Times,12"), api.msrLog.end()) << "the style page's input font";
}

}  // namespace

namespace {

// The platform's own measurer (pango over fontconfig; Liberation Sans stands for Arial).
class ViewPlatform : public ViewTest {
protected:
  // The base SetUp runs first, so that nothing it prepares can overwrite the four entries set
  // here.
  void SetUp() override {
    ViewTest::SetUp();
    // The measurer functions are exchanged as a set, because a font chosen through one
    // implementation means nothing to the measuring call of another. The remaining entries of the
    // table stay as the fixture left them.
    ApiTbl* t = api.Tbl();
    t->MsrOpen = zapi::MsrOpen;
    t->MsrClose = zapi::MsrClose;
    t->MsrSetFnt = zapi::MsrSetFnt;
    t->MsrGetDim = zapi::MsrGetDim;
  }
};

// Real fonts give widths that vary with the machine, so the pages are checked for validity rather
// than against fixed numbers, and one width is compared with a measurement taken here.
TEST_F(ViewPlatform, TheSameViewsGiveValidPagesSizedByTheirFonts) {
  // Gives the two group classes different fonts and spacing and sets further fonts for labels and
  // inputs inside IntGrp, so the styled runs measure with several fonts in one page.
  const std::u16string style =
      u"<pag><css><c id=\"MainGrp\" fnt=\"Arial,14\" hSpace=\"4\"/><c id=\"IntGrp\" fnt=\"Arial,12b\" hSpace=\"2\">"
      u"<k obj=\"txt\" fnt=\"Times New Roman,14\"/><k obj=\"inp\" fnt=\"Courier New,12\"/></c></css></pag>";
  // The first view has two inputs whose labels differ much in length; the second mixes the element
  // kinds, starts with a group before its key and gives one column a font of its own.
  const std::u16string views[] = {
      View(Col(u"a", u"inp", u"<pk>1</pk><nc>45</nc><name>Code</name>") + Col(u"n", u"inp", u"<nc>45</nc><name>A much longer label</name>")),
      View(Col(u"g", u"grp", u"<name>Main data</name>") + Col(u"a", u"edt", u"<pk>1</pk><type>3</type><name>Date</name>") +
               Col(u"c", u"cmb", u"<nc>12</nc><name>Kind</name><tblPg>kinds</tblPg><objParams>0;A:B,C:D</objParams>") +
               Col(u"h", u"grp", u"<dscr>Other &amp; more</dscr>") + Col(u"k", u"chck", u"<name>Active</name>") +
               Col(u"i", u"img", u"<objParams>p.png;120;40</objParams><name>Picture</name>") + Col(u"b", u"but", u"<name>Go</name>") +
               Col(u"r", u"ratio", u"<name>Choice</name>") + Col(u"m", u"inp", u"<objParams>1;3;40</objParams><fnt>Arial,20b</fnt>"),
           u"<per>2</per>"),
  };
  for (const std::u16string& v : views) {
    // Runs each view without and with the style page, four pages in total. The cast is needed
    // because a braced list in a range-for must deduce a single type, and a plain nullptr has
    // another type than c_str().
    for (const zchar* s : {static_cast<const zchar*>(nullptr), style.c_str()}) {
      const std::u16string page = Run(v, s);
      ASSERT_NE(page, u"(refused)");
      EXPECT_EQ(XmlLint(page), "");
      EXPECT_EQ(PageValid(page), 1);
    }
  }
  // An input of 45 characters in Arial 16 is as wide as "OPQLK" measures there.
  int w = 0, h = 0;
  // No font is set between opening and measuring, so this takes the measurer's initial font, the
  // one a page without a style page is expected to use. It is closed again before Run, which opens
  // the measurer for itself.
  zapi::MsrOpen();
  zapi::MsrGetDim(&w, &h, u"OPQLK", -1);
  zapi::MsrClose();
  // Without this, a measurer that fails and leaves w at 0 could agree with a page that has the
  // same zero width, and the comparison below would prove nothing.
  ASSERT_GT(w, 20);
  const std::u16string page = Run(views[0]);
  // The measured width has to appear unchanged as the first number of dim: were w 60, the page
  // would have to hold dim="60,1" for input a.
  EXPECT_NE(page.find(u"<inp id=\"a\" dim=\"" + FromUtf8(std::to_string(w)) + u",1\""), std::u16string::npos) << w;
}

}  // namespace
