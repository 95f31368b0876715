// The parameter screen page's script: its frame (start, Main, the order of the functions,
// the change log and the end) and the functions that prepare and guard the screen:
// Initialize with the parameters' data and defaults, Code{id} of catalogue fields, the
// print settings IniRepPage and SetRepPage, the date range guards, and under bZ80 tr and
// libToFrn.
//
//   Helpers
//   Main and Initialize
//   Catalogue codes
//   Print settings and date guards
//   bZ80 functions
//   Change log and the whole script
#include <string>

#include "shared/Dates.h"
#include "shared/zstring2.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/WzrdSql.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepPrm.h"
#include "zfrn/wizards/report/WzrdRepStmt.h"

namespace {

using Str = std::u16string;

// ===== Helpers ==================================================================================

EXml* Kid(EXml* e, const zchar* name) { return e ? e->GetChild(name, 0, 0, 0) : nullptr; }
// A null element counts as zero, so loops over an absent FixedElements, changesLog or parameter
// list do nothing and need no null test of their own.
size_t Count(EXml* e) { return e ? e->GetChildCount(nullptr) : 0; }
Str Att(EXml* e, const zchar* name) { return e ? e->GetAttVal(name) : u""; }
Str Child(EXml* def, const zchar* name) {
  EXml* c = Kid(def, name);
  return c ? c->GetVal() : u"";
}
// A parameter without a but attribute is treated as an inp, so it matches neither the cmb nor the
// edt branches below.
Str Tag(EXml* p) {
  const Str but = Att(p, u"but");
  return but.empty() ? Str(u"inp") : but;
}
bool ListStmt(EXml* p) { return WzrdRepIsListStmt(Att(p, u"stmt")); }
// A parameter whose data set the screen fetches: a catalogue, or a cmb or edt with a list.
bool Fetched(EXml* p) {
  // This test has to pick the same parameters as the reset pass of WzrdRepPrmStmts. InitializeFun
  // passes the names chosen here to Exec, and ValueLines reads from those data sets.
  const Str tag = Tag(p);
  return !Att(p, u"id").empty() && (p->GetAttInt(u"bCtlg") || ((tag == u"cmb" || tag == u"edt") && ListStmt(p)));
}

// ===== Main and Initialize ======================================================================

void MainFun(WzrdRepCtx& ctx, WzrdOut& out) {
  // The written Main connects before it calls Initialize, because Initialize runs statements
  // through Exec. The definition's initialCode goes into a function of its own, called after
  // Initialize, so it finds the fields already filled and can change them. Without initialCode
  // neither the call nor the function is written.
  out.Line(2, u"fun Main() { ");
  out.Tabs(3).Raw(u"sys=new SYS; frn=new FRNT; zdb=new ZDB;").Raw(ctx.bZ7 ? u" zd7=new ZDB7;" : u"").Raw(u" rep=new REP;").Eol();
  out.Line(3, u"zdb.connect();");
  if (ctx.bZ7) out.Line(3, u"zd7.connect();");
  out.Line(3, u"Initialize();");
  const Str initial = Child(ctx.def, u"initialCode");
  if (!initial.empty()) out.Line(3, u"InitializeAddData();");
  out.Line(2, u"}");
  if (initial.empty()) return;
  out.Line(2, u"fun InitializeAddData(){");
  out.Line(2, u"//Code that is executed when opening the report screen.");
  out.Line(3, initial);
  out.Line(2, u"}");
}

// The script expression of a default.
void Default(WzrdOut& out, const Str& dflt, bool last) {
  // The date words become script calls, so they are worked out when the screen opens and not when
  // the page is generated. last picks the closing day of a range: _z_dateyear gives
  // sys.date(sys.date("year"),1,1) for a start and the same call with 12,31 for an end. Any other
  // text is written as a literal.
  if (dflt == u"_z_white") out.Raw(u"\"\"");
  else if (dflt == u"_z_year") out.Raw(u"sys.date(\"year\")");
  else if (dflt == u"_z_month") out.Raw(u"sys.date(\"month\")");
  else if (dflt == u"_z_day") out.Raw(u"sys.date(\"day\")");
  else if (dflt == u"_z_dateyear") out.Raw(last ? u"sys.date(sys.date(\"year\"),12,31)" : u"sys.date(sys.date(\"year\"),1,1)");
  else if (dflt == u"_z_datemonth")
    out.Raw(last ? u"sys.date(sys.date(\"year\"),sys.date(\"month\"),31)" : u"sys.date(sys.date(\"year\"),sys.date(\"month\"),1)");
  else if (dflt == u"_z_date") out.Raw(u"sys.date()");
  else out.Lit(dflt);
}

// Writes the lines that fill one parameter's field. The first matching branch takes it, so an edt
// with both a list and bCtlg is handled as a list. The default comes after the branches and
// therefore replaces a value taken from the data set.
void ValueLines(EXml* p, WzrdOut& out) {
  const Str id = Att(p, u"id"), tag = Tag(p);
  const bool list = ListStmt(p), ctlg = p->GetAttInt(u"bCtlg") != 0;
  if (tag == u"cmb" && list) {
    const Str merge = Att(p, u"mergeCols"), pk = Att(p, u"pkCols");
    out.Tabs(3).Raw(u"frn.set(\"").Raw(id).Raw(u"\",");
    // ComboData needs both column lists; with one of them missing the combo receives the data set
    // as it was fetched.
    if (!merge.empty() && !pk.empty()) {
      out.Raw(u"frn.lib(\"libOrvath\",\"ComboData\",zdb.get(\"dat").Raw(id).Raw(u"\"),").Lit(merge).Chr(u',').Lit(pk).Raw(u"));").Eol();
    } else {
      out.Raw(u"zdb.get(\"dat").Raw(id).Raw(u"\"));").Eol();
    }
    // With F set the combo starts on its last row: for 12 rows frn.N gives 12, and the position
    // written is row 11, since rows count from 0.
    if (p->GetAttInt(u"F"))
      out.Tabs(3).Raw(u"frn.setPos(\"").Raw(id).Raw(u"\",frn.N(\"").Raw(id).Raw(u"\")-1,0,\"internal:Y\");").Eol();
  } else if (tag == u"edt" && list) {
    Str value, text;
    WzrdRepValueCols(p, value, text);
    out.Tabs(3).Raw(u"frn.set(\"").Raw(id).Raw(u"\",zdb.get(\"dat").Raw(id).Raw(u"\",\"r0\",").Lit(value).Raw(u"));");
    // The name of the second child is the column shown in the companion field, whose id is the
    // parameter's id followed by "a". A catalogue parameter has its link field instead and skips
    // this.
    if (EXml* c1 = p->GetChildAt(1); c1 && !ctlg)
      out.Raw(u" frn.set(\"").Raw(id).Raw(u"a\",zdb.get(\"dat").Raw(id).Raw(u"\",\"r0\",").Lit(c1->GetName()).Raw(u"));");
    out.Eol();
  } else if (tag == u"edt" && ctlg) {
    // The two columns read here, the text of child 2 and the link attribute, are the ones
    // WzrdRepPrmStmts selects for a catalogue, so both places must change together. The key goes
    // to the field and the link value to "link" plus the id.
    out.Tabs(3).Raw(u"frn.set(\"").Raw(id).Raw(u"\",zdb.get(\"dat").Raw(id).Raw(u"\",\"r0\",\"").Raw(WzrdChildTxt(p, 2));
    out.Raw(u"\")); frn.set(\"link").Raw(id).Raw(u"\",zdb.get(\"dat").Raw(id).Raw(u"\",\"r0\",\"").Raw(Att(p, u"link")).Raw(u"\"));").Eol();
  } else if (!list && !ctlg && Count(Kid(p, u"FixedElements"))) {
    EXml* fixed = Kid(p, u"FixedElements");
    out.Tabs(3);
    // Each fixed element becomes row j: c0 holds its name passed through tr, c1 its value
    // untranslated. Under bZ80 this tr is the one Z80Funs writes.
    for (size_t j = 0; j < Count(fixed); ++j) {
      EXml* f = fixed->GetChildAt(j);
      out.Raw(u"frn.setX(tr(").Lit(f->GetName()).Raw(u"),\"").Raw(id).Raw(u"\",").Int(static_cast<long long>(j)).Raw(u",\"c0\"); ");
      out.Raw(u"frn.setX(").Lit(f->GetVal()).Raw(u",\"").Raw(id).Raw(u"\",").Int(static_cast<long long>(j)).Raw(u",\"c1\"); ");
    }
    out.Eol();
  }
  const Str dflt = Att(p, u"default");
  if (!dflt.empty()) {
    out.Tabs(3).Raw(u"frn.set(\"").Raw(id).Raw(u"\",");
    Default(out, dflt, p->GetAttInt(u"F") != 0);
    out.Raw(u");").Eol();
  }
}

// The written order matters: statements are queued, Exec runs them, and after that the fields are
// filled from the data sets. When Exec fails, Initialize returns before any field is set.
void InitializeFun(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out) {
  out.Line(2, u"fun Initialize(){");
  if (WzrdRepPrmStmts(out, run.prms)) {
    out.Tabs(3).Raw(u"if(!Exec(");
    bool first = true;
    // Builds the argument list of Exec from the fetched parameters. With ids cli and prod the line
    // reads if(!Exec("datcli","datprod"))return 0; and first keeps the comma away from the first
    // name.
    for (size_t i = 0; i < Count(run.prms); ++i) {
      EXml* p = run.prms->GetChildAt(i);
      if (!Fetched(p)) continue;
      out.Raw(first ? u"" : u",").Raw(u"\"dat").Raw(Att(p, u"id")).Chr(u'"');
      first = false;
    }
    out.Raw(u"))return 0;").Eol();
  }
  for (size_t i = 0; i < Count(run.prms); ++i)
    if (!Att(run.prms->GetChildAt(i), u"id").empty()) ValueLines(run.prms->GetChildAt(i), out);
  // The print settings are set before the library is asked, so the library's instructions, applied
  // last, can still replace them as well as the parameters' values.
  out.Line(3, u"IniRepPage();");
  out.Tabs(3).Raw(u"var libData=frn.lib(\"libOrvath\",\"Init\"").Raw(ctx.bZ80 ? u"" : u",frn.FileName()");
  out.Raw(u");//Additional actions from global orvath library").Eol();
  // Under bZ80 the instructions are applied by the page's own libToFrn, which Z80Funs writes under
  // the same flag; otherwise frn.exe takes them.
  out.Tabs(3).Raw(ctx.bZ80 ? u"libToFrn(getXml(libData,\"libToFrn\"));" : u"frn.exe(getXml(libData,\"libToFrn\"));");
  out.Raw(u"//Updates screen elements with library instructions").Eol();
  out.Line(2, u"}");
}

// ===== Catalogue codes ==========================================================================

// A code typed into the field enters the statement only as a quoted, escaped SQL text.
void CodeFuns(const WzrdRepRun& run, WzrdOut& out) {
  // Writes Code{id} for each catalogue edt. It queues two lookups, dCode for the typed code and
  // dCodeBase for the first code of the table, or the last with F. A typed code that is found
  // fills the field and its link; otherwise the dCodeBase row does, so an unknown code is replaced
  // by an existing one.
  for (size_t i = 0; i < Count(run.prms); ++i) {
    EXml* p = run.prms->GetChildAt(i);
    const Str id = Att(p, u"id");
    if (id.empty() || !p->GetAttInt(u"bCtlg") || Tag(p) != u"edt") continue;
    // Child 1 names the table and child 2 the code column; without a column name z_code is used in
    // the filter, the sort and the read back.
    const Str d1 = WzrdChildTxt(p, 1), d2raw = WzrdChildTxt(p, 2), d2 = d2raw.empty() ? Str(u"z_code") : d2raw;
    const Str source = Att(p, u"source"), link = Att(p, u"link");
    const Str src = source.empty() ? Str() : u",\"src:" + source + u"\"";
    const Str get = u"frn.get(\"" + id + u"\")";
    out.Tabs(2).Raw(u"fun Code").Raw(id).Raw(u"() {").Eol();
    // Both sets are reset on each call. With an empty field dCode gets no statement, and a row
    // left from an earlier call would otherwise pass the zdb.N test below.
    out.Line(3, u"zdb.rst(\"dCodeBase\");zdb.rst(\"dCode\");");
    out.Tabs(3).Raw(u"if (").Raw(get).Raw(u"&!\"\")").Eol();
    out.Tabs(4).Raw(u"zdb.stmt(\"SELECT * FROM ").Raw(d1).Raw(u" WHERE ").Raw(d2).Raw(u"=\" & ");
    WzrdSqlTxt(out, get);
    out.Raw(u" & \" LIMIT 1\",\"dCode\"").Raw(src).Raw(u");").Eol();
    // This else belongs to the if written above, whose body is the single zdb.stmt line, so
    // nothing may be written between them. With bNull an empty field is a valid choice: the link
    // is cleared and the function returns before Exec.
    if (p->GetAttInt(u"bNull")) out.Tabs(3).Raw(u"else { frn.set(\"link").Raw(id).Raw(u"\",\"\"); return; }").Eol();
    out.Tabs(3).Raw(u"zdb.stmt(\"SELECT * FROM ").Raw(d1).Raw(u" ORDER BY ").Raw(d2).Raw(p->GetAttInt(u"F") ? u" DESC" : u"");
    out.Raw(u" LIMIT 1\",\"dCodeBase\"").Raw(src).Raw(u");").Eol();
    out.Line(3, u"if(!Exec(\"dCodeBase\",\"dCode\"))return 0;");
    // The two passes write an if and its else, so dCode has to come first: its row count decides
    // whether dCodeBase is used.
    for (const zchar* set : {u"dCode", u"dCodeBase"}) {
      out.Line(3, set == std::u16string_view(u"dCode") ? u"if(zdb.N(\"dCode\")>0)" : u"else");
      out.Tabs(4).Raw(u"frn.set(\"").Raw(id).Raw(u"\",zdb.get(\"").Raw(set).Raw(u"\",\"r0\",\"").Raw(d2).Raw(u"\"),\"link").Raw(id);
      out.Raw(u"\",zdb.get(\"").Raw(set).Raw(u"\",\"r0\",\"").Raw(link).Raw(u"\"));").Eol();
    }
    out.Line(2, u"}");
  }
}

// ===== Print settings and date guards ===========================================================

void PageFuns(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out) {
  // The settings are kept as param_ fields of the screen. The user can change them after
  // IniRepPage has run, and SetRepPage reads them back from there when it sets up the page.
  out.Line(2, u"fun IniRepPage() { //Initialize page configuration for printing. (Can be changed by user. Menu Report / Configure Page)");
  out.Line(3, u"frn.set(\"param_paper\",\"letter\");//\t\"paper=letter|legal|size\"");
  out.Line(3, u"frn.set(\"param_sizeX\",\"21.59\");//\t\t\"size=18,14cm\"");
  out.Line(3, u"frn.set(\"param_sizeY\",\"27.94\");");
  out.Line(3, u"frn.set(\"param_borderL\",\"1.2\");//\t\"border=1.2,1.2,1.2,1.2cm\"");
  for (const zchar* b : {u"T", u"R", u"B"}) out.Tabs(3).Raw(u"frn.set(\"param_border").Raw(b).Raw(u"\",\"1.2\");").Eol();
  // factor is a percentage: 85 gives 0.85. A result from -0.01 to 0.01 counts as not given and
  // leaves the scale at 1.0, so an absent or zero factor does not shrink the print to nothing.
  const double f = WzrdChildVal(ctx.def, u"factor") / 100.0;
  Str scale = u"1.0";
  if (f > 0.01 || f < -0.01) {
    zchar buf[kDblTxtRoom];
    scale = FmtDbl(buf, kDblTxtRoom, 2, f);
  }
  out.Tabs(3).Raw(u"frn.set(\"param_Fx\",\"").Raw(scale).Raw(u"\");//\t\t\t\"F=1,1\"").Eol();
  out.Tabs(3).Raw(u"frn.set(\"param_Fy\",\"").Raw(scale).Raw(u"\");").Eol();
  out.Tabs(3).Raw(u"frn.set(\"param_landscape\",\"").Raw(run.landscape ? u"Y" : u"N").Raw(u"\");//\t\"landscape=N|Y\"").Eol();
  out.Line(3, u"frn.set(\"param_emp\",\"L\");//\t\t\t\"@emp=L|R|C\"");
  out.Line(3, u"frn.set(\"param_header\",1);");
  out.Line(2, u"}");

  // Each variable assembles one key=value argument for rep.page from the param_ fields. With the
  // initial settings size becomes "size=21.59,27.94cm".
  out.Line(2, u"fun SetRepPage() { //Sets the final page configuration for printing.");
  out.Line(3, u"var paper=\"paper=\"&frn.get(\"param_paper\");");
  out.Line(3, u"var size=\"size=\"&frn.get(\"param_sizeX\")&\",\"&frn.get(\"param_sizeY\")&\"cm\";");
  out.Line(3, u"var brdr=\"border=\"&frn.get(\"param_borderL\")&\",\"&frn.get(\"param_borderT\")&\",\"&frn.get(\"param_borderR\")"
              u"&\",\"&frn.get(\"param_borderB\")&\"cm\";");
  out.Line(3, u"var fact=\"F=\"&frn.get(\"param_Fx\")&\",\"&frn.get(\"param_Fy\");");
  out.Line(3, u"var lndsp=\"landscape=\"&frn.get(\"param_landscape\");");
  out.Line(3, u"var emp=\"@emp=\"&frn.get(\"param_emp\");");
  out.Line(3, u"var repName=\"name=ZRep_\" & frn.FileName();");
  out.Line(3, u"rep.page(paper,size,brdr,fact,lndsp,\"color=Y\",\"collate=Y\",\"copies=1\",\"pages=1,999\",\"prompt=N\",emp,repName);");
  out.Line(3, u"if(frn.get(\"param_header\")==0)rep.exe(\"NoHeaderPerPage\");//Print header only on first page");
  out.Line(2, u"}");

  // The first start and the first end of a date range guard each other.
  Str a, b;
  // Among the parameters with ti 2, F marks the end of a range and its absence the start. A slot
  // that is filled is not overwritten, so further date parameters get no guard.
  for (size_t i = 0; i < Count(run.prms); ++i) {
    EXml* p = run.prms->GetChildAt(i);
    const Str id = Att(p, u"id");
    if (id.empty() || p->GetAttInt(u"ti") != 2) continue;
    Str& slot = p->GetAttInt(u"F") ? b : a;
    if (slot.empty()) slot = id;
  }
  if (a.empty() || b.empty()) return;
  // Both functions compare start with end in that order; what differs is the field they correct.
  // If the start is 10 May and the end 3 May, the start's function moves the end to 10 May, and
  // the end's function moves the start to 3 May. The date just entered is kept.
  for (const auto& [own, other] : {std::pair{a, b}, std::pair{b, a}}) {
    out.Tabs(2).Raw(u"fun Date").Raw(own).Raw(u"() {").Eol();
    out.Tabs(3).Raw(u"if (fnDate(\"cmp\",frn.get(\"").Raw(a).Raw(u"\"),frn.get(\"").Raw(b).Raw(u"\"))>0)").Eol();
    out.Tabs(4).Raw(u"frn.set(\"").Raw(other).Raw(u"\",frn.get(\"").Raw(own).Raw(u"\"));").Eol();
    out.Line(2, u"}");
  }
}

// ===== bZ80 functions ===========================================================================

void Z80Funs(WzrdOut& out) {
  // Initialize and Exec write calls to tr, so under bZ80 the class has to carry a tr of its own,
  // which returns the text unchanged.
  out.Line(2, u"fun tr(str){return str;} //Z80 doesn't translate");
  out.Line(2, u"fun libToFrn(data) { //NO MODIFICAR.SE ACTUALIZARA MASIVAMENTE EN TODAS LAS PAGINAS");
  out.Line(3, u"if(nXml(data)==0) return;");
  // Opens a for loop with its brace. The closing brace is part of the last line written for each
  // list, so a line added to a loop body must come before that one.
  auto loop = [&](const zchar* list) { out.Tabs(3).Raw(u"for(var i=0,n=nXml(data,\"").Raw(list).Raw(u"\");i<n;i++){").Eol(); };
  auto att = [](const zchar* list, const zchar* name) {
    return Str(u"getXmlAtt(data,\"") + list + u"\",\"r\"&i,\"" + name + u"\")";
  };
  auto val = [](const zchar* list) { return Str(u"getXml(data,\"") + list + u"\",\"r\"&i)"; };
  loop(u"set");
  out.Tabs(4).Raw(u"frn.set(").Raw(att(u"set", u"elemId")).Chr(u',').Raw(val(u"set")).Raw(u");}").Eol();
  loop(u"setX");
  out.Tabs(4).Raw(u"frn.setX(").Raw(val(u"setX")).Chr(u',').Raw(att(u"setX", u"elemId")).Chr(u',').Raw(att(u"setX", u"row"));
  out.Chr(u',').Raw(att(u"setX", u"col")).Raw(u");}").Eol();
  loop(u"pos");
  out.Tabs(4).Raw(u"var type=").Raw(att(u"pos", u"type")).Chr(u';').Eol();
  const Str id = att(u"pos", u"elemId"), row = att(u"pos", u"row"), col = att(u"pos", u"col");
  // type decides how much of the position is passed: 0 the element alone, 1 a row, 2 a row and a
  // column, 3 a column with row -1 and the value to look for between apostrophes.
  out.Tabs(4).Raw(u"if(type==0) frn.setPos(").Raw(id).Raw(u");").Eol();
  out.Tabs(4).Raw(u"if(type==1) frn.setPos(").Raw(id).Chr(u',').Raw(row).Raw(u",\"internal:Y\");").Eol();
  out.Tabs(4).Raw(u"if(type==2) frn.setPos(").Raw(id).Chr(u',').Raw(row).Chr(u',').Raw(col).Raw(u",\"internal:Y\");").Eol();
  out.Tabs(4).Raw(u"if(type==3) frn.setPos(").Raw(id).Raw(u",-1,").Raw(col).Raw(u",\"internal:Y\",\"val:'\"&").Raw(val(u"pos"));
  out.Raw(u"&\"'\");}").Eol();
  loop(u"setA");
  // An attribute with a col is set with the column as a fourth argument; without one the
  // three-argument call is written.
  out.Tabs(4).Raw(u"if(").Raw(att(u"setA", u"col")).Raw(u"&!\"\")").Eol();
  out.Tabs(5).Raw(u"frn.setAtt(").Raw(att(u"setA", u"elemId")).Chr(u',').Raw(att(u"setA", u"atrib")).Chr(u',').Raw(val(u"setA"));
  out.Chr(u',').Raw(att(u"setA", u"col")).Raw(u");").Eol();
  out.Line(4, u"else");
  out.Tabs(5).Raw(u"frn.setAtt(").Raw(att(u"setA", u"elemId")).Chr(u',').Raw(att(u"setA", u"atrib")).Chr(u',').Raw(val(u"setA"));
  out.Raw(u");}").Eol();
  out.Line(2, u"}");
}

// ===== Change log and the whole script ==========================================================

void ChangeLog(WzrdRepCtx& ctx, WzrdOut& out) {
  EXml* log = Kid(ctx.def, u"changesLog");
  bool tickets = false;
  // One entry with a ticket is enough to give the whole table the ticket column, so the heading
  // and the rows below test the same flag.
  for (size_t i = 0; i < Count(log); ++i) tickets = tickets || !Child(log->GetChildAt(i), u"ticket").empty();
  out.Line(0, u"\t/*");
  out.Line(0, tickets ? u"\tAUTHOR\t\t\t\t\t\t\t\tDATE\t\t\t\tTICKET/IMPROVEMENT\t\t\t\tCHANGE" : u"\tAUTHOR\t\t\t\t\t\t\t\tDATE\t\t\t\tCHANGE");
  out.Tabs(1).Raw(Str(102, u'-')).Eol();
  for (size_t i = 0; i < Count(log); ++i) {
    EXml* e = log->GetChildAt(i);
    const Str author = Child(e, u"author"), date = Child(e, u"date"), change = Child(e, u"change"), ticket = Child(e, u"ticket");
    // An entry with all four texts empty would leave a blank row, so it is skipped.
    if (author.empty() && date.empty() && change.empty() && ticket.empty()) continue;
    Str day;
    if (!date.empty()) {
      zchar buf[16] = {};
      NormDateTxt(buf, nullptr, date.c_str());
      day = buf;
    }
    out.Tabs(1).Comment(author);
    // Pads the column by one tab less for every three characters: an author of 12 characters is
    // followed by 10 - 4 = 6 tabs. The size is cast to int first, so from 33 characters on the
    // count turns negative instead of wrapping to a huge unsigned number.
    out.Tabs(10 - static_cast<int>(author.size()) / 3);
    out.Comment(day);
    out.Tabs(5 - static_cast<int>(day.size()) / 3);
    if (tickets) {
      out.Comment(ticket);
      out.Tabs(10 - static_cast<int>(ticket.size()) / 3);
    }
    out.Comment(change).Eol();
  }
  out.Line(0, u"\t*/");
}

}  // namespace

// Finds the column that gives an edt its value and the one that gives its text. The pkCols and
// mergeCols attributes decide when both are present; otherwise the names are cut from the start of
// the statement's column list.
void WzrdRepValueCols(EXml* p, std::u16string& value, std::u16string& text) {
  const Str pk = Att(p, u"pkCols"), merge = Att(p, u"mergeCols");
  auto cut = [](const Str& s, size_t from, bool blanks) {
    size_t end = from;
    while (end < s.size() && s[end] != u',' && !(blanks && s[end] == u' ')) ++end;
    return end;
  };
  if (!pk.empty() && !merge.empty()) {
    // Joining the lists guarantees a comma, so the find below succeeds. With pkCols "id" and
    // mergeCols "name,city" value is id and text is name; with pkCols "a,b" they are a and b.
    const Str work = pk + u"," + merge;
    const size_t comma = work.find(u',');
    value = work.substr(0, comma);
    text = work.substr(comma + 1, cut(work, comma + 1, true) - comma - 1);
    return;
  }
  const Str stmt = Att(p, u"stmt");
  // In "SELECT id,name FROM t" index 7 is the i of id, so value becomes id and text name. "SELECT
  // id FROM t" has no comma after the first column, and both become id.
  size_t at = 7;
  while (at < stmt.size() && stmt[at] == u' ') ++at;
  // A statement with nothing after that point has no column to cut, so the whole text is returned
  // for both.
  if (stmt.size() <= 7 || at >= stmt.size()) {
    value = text = stmt;
    return;
  }
  const size_t end = cut(stmt, at, true);
  value = stmt.substr(at, end - at);
  if (end < stmt.size() && stmt[end] == u',') text = stmt.substr(end + 1, cut(stmt, end + 1, true) - end - 1);
  else text = value;
}

// Writes the whole script element. The functions go inside the class Main, and the change log
// follows its closing brace as a block comment. The CDATA section is opened and closed under the
// same flag, and the two tests must stay alike.
void WzrdRepScript(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out) {
  out.Raw(u"<script>");
  if (!ctx.bZ80) out.BeginCData();
  out.Eol();
  out.Tabs(1).Raw(u"InstallDriver(\"").Raw(ctx.bZ80 ? u"ZDB75" : u"ZDB8").Raw(u"\");").Eol();
  out.Line(1, u"class Main {");
  // The members declared here have to match what MainFun creates: zd7 appears in both under bZ7.
  out.Tabs(2).Raw(u"var frn,zdb,").Raw(ctx.bZ7 ? u"zd7," : u"").Raw(ctx.ratioQ ? u"xmlData," : u"").Raw(u"rep,sys;").Eol();
  MainFun(ctx, out);
  InitializeFun(ctx, run, out);
  CodeFuns(run, out);
  WzrdRepRunFuns(ctx, run, out);
  PageFuns(ctx, run, out);
  WzrdRepExecFun(out);
  WzrdRepDialogFuns(out, 2);
  WzrdRepDataFuns(ctx, run, out);
  if (ctx.bZ80) Z80Funs(out);
  out.Line(1, u"}");
  ChangeLog(ctx, out);
  if (!ctx.bZ80) out.EndCData();
  out.Raw(u"</script>").Eol();
}
