// The functions of the screen script that fetch the report data and print, export,
// analyse or show it (Print, ExportAI and CloseIA, Export, Consult, OpenWin{n},
// AnalyzeTable, ShowTooltip), and the data function GetData with the extra code. The data
// comes from the server unless the report is local; both forms are written and the one
// that does not apply stands behind "//".
//
//   Helpers
//   Print, ExportAI and Export
//   Consult and the grids
//   GetData and the extra code
#include <string>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/WzrdSql.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepLoops.h"
#include "zfrn/wizards/report/WzrdRepStmt.h"

namespace {

using Str = std::u16string;

// ===== Helpers ==================================================================================

EXml* Kid(EXml* e, const zchar* name) { return e ? e->GetChild(name, 0, 0, 0) : nullptr; }
// Null counts as no children, so the loops over cols, titles, prms and stmts need no check of
// their own.
size_t Count(EXml* e) { return e ? e->GetChildCount(nullptr) : 0; }
Str Att(EXml* e, const zchar* name) { return e ? e->GetAttVal(name) : u""; }
Str Child(EXml* def, const zchar* name) {
  EXml* c = Kid(def, name);
  return c ? c->GetVal() : u"";
}

// Writes script text and runs none of it. The generated functions share a pattern: clear z_data,
// get the data as retXml by the server or the local form, use it, then release it. A writer serves
// one call of either RunFuns or DataFuns.
class RunWriter {
public:
  RunWriter(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out)
      : ctx_(ctx), run_(run), out_(out), local_(ctx.bZ80 || WzrdChildVal(ctx.def, u"local")) {}

  void RunFuns() {
    Print();
    // The same definition flag decides whether the screen's tool bar gets its ExportAI button, so
    // button and function appear together.
    if (WzrdChildVal(ctx_.def, u"chAIanalyzer")) ExportAI();
    Export();
    // With ratioQ the data is shown in grids on the parameter screen itself, and OpenWin{n} and
    // AnalyzeTable are written too; otherwise Consult hands the data to a separate dialog.
    if (ctx_.ratioQ) ConsultGrids();
    else Consult();
  }
  void DataFuns() {
    GetData();
    Extra();
  }

private:
  // A line of the server form (behind "//" in local mode) or of the local form.
  void Server(int tabs, std::u16string_view text) { out_.Tabs(tabs).Raw(local_ ? u"//" : u"").Raw(text).Eol(); }
  void Local(int tabs, std::u16string_view text) { out_.Tabs(tabs).Raw(local_ ? u"" : u"//").Raw(text).Eol(); }
  // The generated line asks the server to run GetData of this same page with the screen's current
  // values, and to file the answer under z_data. Being a server line, it is commented out in local
  // mode.
  void Ask(int tabs) { Server(tabs, u"zdb.xsp(frn.FileName(),\"GetData\",\"z_data\",frn.dataPag());"); }
  // The named parameters, in order.
  template <class F>
  void EachParam(F f) {
    // Entries without an id, such as the line breaks WzrdRepPrmList inserts, are passed over.
    // Every use walks the list in the same order, which keeps the variables of ParamLine and the
    // arguments of Args in step.
    for (size_t i = 0; i < Count(run_.prms); ++i) {
      EXml* p = run_.prms->GetChildAt(i);
      if (!Att(p, u"id").empty()) f(p);
    }
  }
  Str Rep() const { return run_.rep; }

  // ===== Print, ExportAI and Export ===============================================================

  void Print() {
    // The generated Print fetches data and report format together, loads the format, fills in the
    // date, time and parameters, and runs the header and the column loops. The screen calls it
    // with 1 for the preview and 0 for the print dialog.
    out_.Line(2, u"fun Print(mode) {");
    out_.Line(3, u"zdb.rst(\"z_data\"); zdb.rst(\"Fmt\");");
    Ask(3);
    // A format named in repFto is used only without bZ80; with bZ80 the page is the report name
    // plus "F.zpl" whatever repFto says.
    if (ctx_.bZ80) out_.Tabs(3).Raw(u"zdb.readPage(\"Fmt\",").Lit(Rep() + u"F.zpl").Raw(u");").Eol();
    else out_.Tabs(3).Raw(u"zdb.read(").Lit(run_.repFto.empty() ? Rep() + u"F.zpl" : run_.repFto).Raw(u",\"Fmt\");").Eol();
    // Written in both modes, unlike the Exec lines of the other functions, because the format has
    // to be loaded even when the data is made locally.
    out_.Line(3, u"if(!Exec(\"z_data\",\"Fmt\"))return 0;");
    out_.Line(3, u"rep.source(zdb.get(\"Fmt\"));");
    Server(3, u"var retXml=zdb.getNoScp(\"z_data\"); zdb.rst(\"z_data\");");
    Local(3, u"var retXml=GetData(frn.dataPag());");
    out_.Line(3, u"rep.rst();").Line(3, u"SetRepPage();");
    out_.Line(3, u"rep.set(\"z_date\",sys.date()); rep.set(\"z_time\",sys.time());");
    // Each parameter is passed to the report under its own id.
    EachParam([&](EXml* p) {
      const Str id = Att(p, u"id");
      out_.Tabs(3).Raw(u"rep.set(\"").Raw(id).Raw(u"\",frn.get(\"").Raw(id).Raw(u"\"));").Eol();
    });
    out_.Tabs(3).Raw(u"rep.exe(\"header\");//").Raw(Str(27, u'-')).Raw(u" header ").Raw(Str(52, u'-')).Eol();
    // colPos lives in the shared context, so it is put back to 0 here; a value left by earlier
    // writing would otherwise carry into the print loops.
    ctx_.colPos = 0;
    WzrdRepPrintLoops(ctx_, out_, run_.cols, run_.defCols, 0, nullptr);
    out_.Line(3, u"if (mode==1) {").Line(4, u"rep.win();");
    out_.Line(3, u"} else if (mode==0) { ").Line(4, u"frn.dialog(\"_zs_printdlg\");");
    out_.Line(3, u"}").Line(3, u"rstXml(retXml);").Line(2, u"}");
  }

  void ExportAI() {
    const Str prompt = Child(ctx_.def, u"AIprompt"), code = Child(ctx_.def, u"AIcode"), rep = Rep();
    // The generated ExportAI stops with a message when the connection check fails. Otherwise it
    // builds a markdown text from the titles, the prompt and the data as XML, saves it under _temp
    // and opens the assistant dialog on it.
    out_.Line(2, u"fun ExportAI() {");
    out_.Line(3, u"var retXml=\"\",markdown=\"\",br=\"\\#013\";");
    out_.Line(3, u"zdb.rst(\"chkConnection\");");
    out_.Line(3, u"zdb.xsp(\"sysLibNodeWS\",\"CheckConnection\",\"chkConnection\");zdb.exec();");
    out_.Line(3, u"retXml=zdb.getNoScp(\"chkConnection\");");
    out_.Line(3, u"if(getXml(retXml,\"ok\")&!\"1\") {frn.message(tr(\"Connection not established. Check Node.js configuration\"),"
                 u"tr(\"Error\"),tr(\"&Accept\"));return;}");
    // A code given in the definition goes straight to the dialog; without one the script looks up
    // the default z_code in wsApiKeys. The test is repeated where the dialog call is written, and
    // the two must agree, or the dialog would read a z_ApiKeys result that was not asked for.
    if (!code.empty()) {
      out_.Line(3, u"zdb.rst(\"z_data\");retXml=\"\";");
      Ask(3);
      Server(3, u"if(!Exec(\"z_data\"))return 0;");
    } else {
      out_.Line(3, u"zdb.rst(\"z_data\"); zdb.rst(\"z_ApiKeys\");retXml=\"\";");
      out_.Line(3, u"zdb.stmt(\"SELECT z_code FROM wsApiKeys WHERE z_default='1' LIMIT 1\",\"z_ApiKeys\");");
      Ask(3);
      Server(3, u"if(!Exec(\"z_data\",\"z_ApiKeys\"))return 0;");
    }
    Server(3, u"retXml=zdb.getNoScp(\"z_data\"); zdb.rst(\"z_data\");");
    Local(3, u"retXml=GetData(frn.dataPag());");
    out_.Line(3, u"var data=\"\";");
    // For each top column only the node named by the first entry of its parents is copied, so data
    // holds just those parts of retXml.
    for (size_t i = 0; i < Count(run_.cols); ++i) {
      const Str p = WzrdChildTxt(Kid(run_.cols->GetChildAt(i), u"parents"), 0);
      out_.Tabs(3).Raw(u"setXml(data,").Lit(p).Raw(u",getXml(retXml,").Lit(p).Raw(u"));").Eol();
    }
    for (size_t j = 0; j < Count(run_.titles); ++j) {
      // The heading level grows with the position: the first title gets "#", the second "##", the
      // third "###".
      out_.Tabs(3).Raw(u"markdown=markdown&\"").Raw(Str(j + 1, u'#')).Raw(u"\"&tr(").Lit(run_.titles->GetChildAt(j)->GetAttVal(u"tit"));
      out_.Raw(u")&br;").Eol();
    }
    out_.Tabs(3).Raw(u"markdown=markdown&br&").Lit(prompt).Raw(u"&br;").Eol();
    out_.Line(3, u"markdown=markdown&br&\"```xml:\"&br&getXmlStr(data,\"EOF:13_10\")&br&\"```\"&br;");
    out_.Line(3, u"var month=sys.date(\"month\"),day=sys.date(\"day\"),time=sys.time();");
    // Month and day are padded to two digits, so month 3 gives "03", and the time is added without
    // its colons. The result makes the file name differ from one run to the next.
    out_.Line(3, u"var date=sys.date(\"year\") & ((month<10)?(\"0\"&month):(month)) & ((day<10)?(\"0\"&day):(day)) & "
                 u"strSplit(time,\":\",0) & strSplit(time,\":\",1) & strSplit(time,\":\",2);");
    // The same name, report plus "IA" plus date plus ".md", is built three times: for this save,
    // for the dialog's file and for the CloseIA call. A change to one must be made to all three.
    out_.Tabs(3).Raw(u"zdb.save(\"_temp/").Raw(rep).Raw(u"IA\"&date&\".md\",markdown);").Eol();
    out_.Tabs(3).Raw(u"frn.dialog(\"aiAssistant\",");
    if (!code.empty()) out_.Lit(code);
    else out_.Raw(u"zdb.get(\"z_ApiKeys\",\"r0\",\"z_code\")");
    out_.Raw(u",tr(\"Report analyzer\"),\"_temp/").Raw(rep).Raw(u"IA\"&date&\".md\",\"CloseIA('").Raw(rep);
    out_.Raw(u"IA\"&date&\".md')\");").Eol();
    out_.Line(3, u"rstXml(retXml);").Line(2, u"}");
    // CloseIA gets the bare file name and puts the _temp folder in front itself, which is why the
    // dialog call passes it without the folder.
    out_.Line(2, u"fun CloseIA(fileName) { zdb.file(\"delete\",\"dat:datDelLocal\",\"file:'_temp\\\\\"&fileName&\"'\"); zdb.exec();}");
  }

  void Export() {
    const Str dir = ctx_.bZ80 ? u"Reportes" : u"Reports", rep = Rep();
    out_.Line(2, u"fun Export(bFile) {");
    out_.Line(3, u"zdb.rst(\"z_data\");");
    Ask(3);
    Server(3, u"if(!Exec(\"z_data\"))return 0;");
    Server(3, u"var retXml=zdb.getNoScp(\"z_data\"),tbl; zdb.rst(\"z_data\");");
    Local(3, u"var retXml=GetData(frn.dataPag()),tbl;");
    out_.Line(3, u"var I=0;");
    EachParam([&](EXml* p) {
      out_.Tabs(3).Raw(u"setXml(tbl,\"r\"&I,\"c1\",tr(").Lit(Att(p, u"txt")).Raw(u") & \":\"); setXml(tbl,\"r\"&I,\"c2\",frn.get(\"");
      out_.Raw(Att(p, u"id")).Raw(u"\")); I++;").Eol();
    });
    out_.Line(3, u"setXml(tbl,\"r\"&I,\"c1\",\"\");").Line(3, u"I++;");
    WzrdRepExportTits(ctx_, out_, run_.cols, 0);
    out_.Line(3, u"setXml(tbl,\"r\"&I,\"c1\",\"\");").Line(3, u"I++;");
    WzrdRepExportRows(ctx_, out_, run_.cols, 0, nullptr);
    // bFile 0 copies to the clipboard, while 1 and 2 both write the report's .csv file. Only 1
    // passes a comma as separator and the function that treats the quotes. The folder here and in
    // the shell call below must be the same one.
    out_.Tabs(3).Raw(u"csvXml(tbl,bFile?\"").Raw(dir).Chr(u'/').Raw(rep).Raw(u".csv\":\"_z_clipboard\",((bFile==1)?\",\":\"\"),((bFile==1)?");
    out_.Raw(ctx_.bZ80 ? u"delScpScn" : u"delScpSqn").Raw(u"(\"\\\"\"):\"\"));").Eol();
    out_.Tabs(3).Raw(u"if(bFile)sys.shell(\"").Raw(rep).Raw(u".csv\",\"\",\"").Raw(dir).Raw(u"\");").Eol();
    out_.Line(3, u"rstXml(retXml);").Line(2, u"}");
  }

  // ===== Consult and the grids ====================================================================

  // var {id}=frn.get("{id}"), ... (nothing without a named parameter).
  void ParamLine() {
    // For parameters a and b, where b has field f, the line reads var
    // a=frn.get("a"),b=frn.get("b",-1,"f"); and first tells at the end whether a line was begun
    // and needs closing.
    bool first = true;
    EachParam([&](EXml* p) {
      const Str id = Att(p, u"id"), field = Att(p, u"field");
      if (first) out_.Tabs(3).Raw(u"var ");
      out_.Raw(first ? u"" : u",").Raw(id).Raw(u"=frn.get(\"").Raw(id).Chr(u'"');
      if (!field.empty()) out_.Raw(u",-1,").Lit(field);
      out_.Chr(u')');
      first = false;
    });
    if (!first) out_.Chr(u';').Eol();
  }
  void Args() {
    // Every argument brings its own leading comma, so the call must already hold a first argument.
    // The names are the variables ParamLine declares, so ParamLine has to be written earlier in
    // the same function.
    EachParam([&](EXml* p) { out_.Chr(u',').Raw(Att(p, u"id")); });
  }

  void Consult() {
    // The dialog's page is the report name plus "S". It receives the whole data and then the
    // parameters, and the data is released after the call.
    out_.Line(2, u"fun Consult() {");
    out_.Line(3, u"zdb.rst(\"z_data\");");
    Ask(3);
    Server(3, u"if(!Exec(\"z_data\"))return 0;");
    Server(3, u"var retXml=zdb.getNoScp(\"z_data\"); zdb.rst(\"z_data\");");
    Local(3, u"var retXml=GetData(frn.dataPag());");
    ParamLine();
    out_.Tabs(3).Raw(u"frn.dialog(\"").Raw(Rep()).Raw(u"S\",retXml");
    Args();
    out_.Raw(u");").Eol();
    out_.Line(3, u"rstXml(retXml);").Line(2, u"}");
  }

  void ConsultGrids() {
    // Here xmlData is set without var, because OpenWin{n} reads it after Consult has ended. For
    // that reason it is released at the start of the next Consult and not at the end of this one.
    out_.Line(2, u"fun Consult() {");
    out_.Line(3, u"zdb.rst(\"z_data\"); rstXml(xmlData);");
    Ask(3);
    Server(3, u"if(!Exec(\"z_data\"))return 0;");
    Server(3, u"xmlData=zdb.getNoScp(\"z_data\"); zdb.rst(\"z_data\");");
    Local(3, u"xmlData=GetData(frn.dataPag());");
    out_.Line(3, u"var tbl;");
    for (size_t i = 0; i < Count(run_.cols); ++i) {
      // Grid names count from 1, so column 0 fills mov1. ScreenLayout::RunButton numbers its grids
      // in the same way, and both must stay equal.
      const Str data = Att(run_.cols->GetChildAt(i), u"data"), mov = u"mov" + FromUtf8(std::to_string(i + 1));
      out_.Tabs(3).Raw(u"tbl=getXml(xmlData,").Lit(data).Raw(u");").Eol();
      // Each row is given its own index as _zr, which OpenWin{n} reads from the selected row to
      // find the matching node in xmlData.
      out_.Line(3, u"for(var i=0,n=nXml(tbl);i<n;i++)setXml(tbl,\"r\" & i,\"_zr\",i);");
      out_.Tabs(3).Raw(u"frn.set(\"").Raw(mov).Raw(u"\",tbl);").Eol();
      out_.Tabs(3).Raw(u"for (var i=0,n=nXmlAtt(tbl);i<n;i++) { frn.setX(getXmlX(tbl,7,i),\"").Raw(mov);
      out_.Raw(u"\",\"sum\",getXmlX(tbl,8,i));}").Eol();
    }
    out_.Line(2, u"}");
    for (size_t i = 0; i < Count(run_.cols); ++i) {
      EXml* node = run_.cols->GetChildAt(i);
      // Tests the number of children, not the presence of the node, because the screen layout adds
      // an empty child node where there is none. The number is the column's position, so if only
      // the first and third have children, OpenWin1 and OpenWin3 are written.
      if (!Count(Kid(node, u"child"))) continue;
      const Str n = FromUtf8(std::to_string(i + 1));
      out_.Tabs(2).Raw(u"fun OpenWin").Raw(n).Raw(u"() {").Eol();
      out_.Tabs(3).Raw(u"var row=frn.get(\"mov").Raw(n).Raw(u"\",-1,\"_zr\");").Eol();
      out_.Tabs(3).Raw(u"var xmlData2=getXmlX(xmlData,").Lit(Att(node, u"data")).Raw(u",3,row);").Eol();
      ParamLine();
      out_.Tabs(3).Raw(u"frn.dialog(\"").Raw(Rep()).Raw(u"S").Raw(n).Raw(u"\",xmlData2");
      Args();
      out_.Raw(u");").Eol().Line(2, u"}");
    }
    out_.Line(2, u"fun AnalyzeTable() {");
    // When the cursor is not in a movement grid, the first grid is analysed.
    out_.Line(3, u"var mov=frn.getPos(); if(mid(mov,0,3)&!\"mov\") mov=\"mov1\";");
    out_.Line(3, u"frn.dialog(\"tableAnalyzer\",mov);").Line(2, u"}");
    out_.Line(2, u"fun ShowTooltip() {var tabla = frn.getPos(); frn.set(\"tooltip_\"&tabla,frn.getAtt(tabla,\"tooltip\",frn.getIdI(tabla)));}");
  }

  // ===== GetData and the extra code ===============================================================

  // A number parameter enters its statements bare, so GetData sends none when one of them is
  // not a number (an empty one counts as 0) and gives the empty result.
  void GetData() {
    EXml* stmts = run_.stmts;
    // The order of the generated body matters: clear the result names, read the parameters, check
    // the numbers, build the statements, execute them, add the sums and run the additional code,
    // which may change retXml before it is returned.
    out_.Line(2, u"fun GetData(pag) {").Line(3, u"// This function is executed on the server");
    if (Count(stmts)) {
      out_.Tabs(3);
      for (size_t i = 0; i < Count(stmts); ++i) out_.Raw(u"zdb.rst(").Lit(Att(stmts->GetChildAt(i), u"data")).Raw(u");");
      out_.Eol();
    }
    out_.Tabs(3).Raw(u"var cmd");
    EachParam([&](EXml* p) {
      // A parameter with a field is read through that field. A cmb without one is read through its
      // first column, named r1 with bZ80 and c1 otherwise; other kinds are read by id alone.
      const Str id = Att(p, u"id"), field = Att(p, u"field"), but = Att(p, u"but");
      out_.Chr(u',').Raw(id).Raw(u"=getXml(pag,\"").Raw(id).Chr(u'"');
      if (!field.empty()) out_.Chr(u',').Lit(field);
      else if (but == u"cmb") out_.Raw(ctx_.bZ80 ? u",\"r1\"" : u",\"c1\"");
      out_.Chr(u')');
    });
    out_.Chr(u';').Eol();
    bool numbers = false;
    // ti 1 is the number type, as in ScreenLayout::Field. These lines stand before the check below
    // so that a blank number has already become 0 when it is tested.
    EachParam([&](EXml* p) {
      if (p->GetAttInt(u"ti") != 1) return;
      const Str id = Att(p, u"id");
      out_.Tabs(3).Raw(u"if (").Raw(id).Raw(u"&=\"\") ").Raw(id).Raw(u"=\"0\";").Eol();
      numbers = true;
    });
    if (numbers) {
      // All number parameters share one condition; for a and b it has the form if (!f(a) || !f(b))
      // return ""; with the name in kWzrdSqlNum as f.
      out_.Tabs(3).Raw(u"if (");
      bool first = true;
      EachParam([&](EXml* p) {
        if (p->GetAttInt(u"ti") != 1) return;
        out_.Raw(first ? u"" : u" || ").Chr(u'!').Raw(kWzrdSqlNum).Chr(u'(').Raw(Att(p, u"id")).Chr(u')');
        first = false;
      });
      out_.Raw(u") return \"\";").Eol();
    }
    WzrdRepDataStmts(ctx_, out_, stmts, run_.prms, 0);
    // One Exec runs all statements by their data names. Without statements the line is left out,
    // as it would have no arguments.
    if (Count(stmts)) {
      out_.Tabs(3).Raw(u"if(!Exec(");
      for (size_t i = 0; i < Count(stmts); ++i) out_.Raw(i ? u"," : u"").Lit(Att(stmts->GetChildAt(i), u"data"));
      out_.Raw(u"))return 0;").Eol();
    }
    out_.Line(3, u"// Sumatory section");
    // Three cases follow. With additional code, the retXml line and the sums are both commented
    // out, so that code must declare retXml itself for the return below. Without code but with a
    // sum column, both stay live. With neither, retXml stays live and only the sums are commented
    // out. Additional text made only of blanks and line ends counts as no code.
    const Str additional = Child(ctx_.def, u"additional");
    const bool hasCode = additional.find_first_not_of(u" \t\n\r") != Str::npos;
    bool sums = false;
    for (size_t i = 0; i < Count(run_.defCols); ++i) sums = sums || WzrdChildVal(run_.defCols->GetChildAt(i), u"sum");
    if (hasCode) out_.Line(3, u"/*");
    out_.Line(3, u"var retXml=zdb.get(); zdb.rst();");
    if (!hasCode && !sums) out_.Line(3, u"/*");
    WzrdRepSums(ctx_, out_, run_.cols, 0, nullptr);
    if (hasCode || !sums) out_.Line(3, u"*/");
    out_.Line(3, u"// Additional code starts ---");
    // Either line end character breaks a line and empty pieces are dropped, so "a", CR, LF, CR,
    // LF, "b" comes out as two lines. Empty text passes once and writes nothing.
    for (size_t at = 0; at <= additional.size();) {
      size_t end = additional.find_first_of(u"\r\n", at);
      if (end == Str::npos) end = additional.size();
      if (end > at) out_.Line(0, std::u16string_view(additional).substr(at, end - at));
      at = end + 1;
    }
    out_.Line(3, u"// Additional code ends   ---");
    if (!additional.empty()) out_.Line(3, u"zdb.rst();");
    out_.Line(3, u"return retXml;").Line(2, u"}");
    // Written under the same flag as the check that calls it, so a page without number parameters
    // carries neither.
    if (numbers) WzrdSqlNumFun(out_, 2);
  }

  void Extra() {
    // Unlike the additional code in GetData, this text is broken at carriage returns alone, and
    // empty lines are kept.
    const Str& code = run_.extraCode;
    if (code.empty()) return;
    out_.Eol().Line(2, u"//Code Functions defined in report wizard");
    for (size_t at = 0; at < code.size();) {
      size_t cr = code.find(u'\r', at);
      if (cr == Str::npos) cr = code.size();
      out_.Line(2, std::u16string_view(code).substr(at, cr - at));
      at = cr + 1;
    }
    out_.Eol();
  }

  // Borrowed, not owned: all three must outlive the writer, which exists only for the length of
  // one call below.
  WzrdRepCtx& ctx_;
  const WzrdRepRun& run_;
  WzrdOut& out_;
  bool local_;  // the client calls GetData itself: the definition's local, or bZ80
};

}  // namespace

void WzrdRepRunFuns(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out) { RunWriter(ctx, run, out).RunFuns(); }

void WzrdRepDataFuns(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out) { RunWriter(ctx, run, out).DataFuns(); }
