// The report's parameter screen page: its groups, label and field lines with their search
// and date helpers, link fields and spacers, the run button, the movement grids, the menu
// and the tools.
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

}  // namespace
