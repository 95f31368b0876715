// The report's data statements.
//
//   Statement tree
//   Parameter statements and Exec
//   Data statements and parameter references
#include "zfrn/wizards/report/WzrdRepStmt.h"

#include <string>

#include "xml/EXml.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/WzrdSql.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepPrm.h"

namespace {

using Str = std::u16string;

Str Att(EXml* e, const zchar* name) { return e ? e->GetAttVal(name) : u""; }

// ","src:{source}" when the entry names a data source.
void Src(WzrdOut& out, EXml* e) {
  // The text starts by closing the literal the caller left open and leaves its own open in turn,
  // so the caller writes the final quote in either case. For data set datcli and source S the call
  // ends in "datcli","src:S");
  const Str source = Att(e, u"source");
  if (!source.empty()) out.Raw(u"\",\"src:").Raw(source);
}

}  // namespace

// ===== Statement tree ===========================================================================

void WzrdRepStmtTree(WzrdRepCtx& ctx, EXml* level, EXml* out, EXml* padres) {
  // Copies one level of sources into out and calls itself for each source's hijos. A null level or
  // out ends it without writing.
  for (size_t i = 0; level && out && i < level->GetChildCount(nullptr); ++i) {
    EXml* src = level->GetChildAt(i);
    const std::u16string key = src->GetName();
    EXml* e = out->GetChildByCode(u'r', static_cast<int>(i), 0, 1, 0);
    e->SetAttVal(u"stmt", src->GetAttVal(u"stmt"));
    e->SetAttVal(u"data", key.c_str());
    e->SetAttVal(u"source", src->GetAttVal(u"source"));
    EXml* hijos = e->GetChild(u"hijos", 0, 1, 0);
    EXml* own = e->GetChild(u"padres", 0, 1, 0);
    // The ancestors' keys are copied in before the source's own key is added at the next free
    // number, which keeps the path top first. For lines under orders, padres holds r0 = orders and
    // r1 = lines. The recursion passes this list on, so each child starts from its parent's full
    // path.
    if (padres) own->CopyChildren(padres);
    own->AddChildByCode(u'r', static_cast<int>(own->GetChildCount(nullptr)), key.c_str());
    if (EXml* sub = src->GetChild(u"hijos", 0, 0, 0)) WzrdRepStmtTree(ctx, sub, hijos, own);
  }
}

// ===== Parameter statements and Exec ============================================================

namespace {

// A list statement counts here for cmb and edt; a parameter with no but attribute is not fetched
// through it.
bool ListStmt(EXml* p) {
  const Str but = Att(p, u"but");
  return (but == u"cmb" || but == u"edt") && WzrdRepIsListStmt(Att(p, u"stmt"));
}

}  // namespace

// Works in two passes, first one line that resets the data sets, then one zdb.stmt for each
// parameter. The statements are only queued in the script; the caller has to write the exec that
// runs them when the result is 1.
int WzrdRepPrmStmts(WzrdOut& out, EXml* prms) {
  const size_t n = prms ? prms->GetChildCount(nullptr) : 0;
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    EXml* p = prms->GetChildAt(i);
    const Str id = Att(p, u"id");
    if (id.empty() || !(ListStmt(p) || p->GetAttInt(u"bCtlg"))) continue;
    // The indent is written with the first reset, so a list with nothing to fetch leaves out
    // untouched.
    if (!any) out.Tabs(3);
    any = true;
    out.Raw(u"zdb.rst(\"dat").Raw(id).Raw(u"\");");
  }
  if (!any) return 0;
  out.Eol();
  for (size_t i = 0; i < n; ++i) {
    EXml* p = prms->GetChildAt(i);
    const Str id = Att(p, u"id");
    if (id.empty() || p->GetAttInt(u"ti") == 2) continue;
    // A list statement goes before the catalogue, the same preference ValueLines shows when it
    // reads the set.
    if (ListStmt(p)) {
      out.Tabs(3).Raw(u"zdb.stmt(\"").Raw(Att(p, u"stmt")).Raw(u"\",\"dat").Raw(id);
    } else if (p->GetAttInt(u"bCtlg")) {
      const Str table = WzrdChildTxt(p, 1), key = WzrdChildTxt(p, 2);
      // A catalogue needs one row for its starting value: the lowest key, or the highest with F.
      // With key code, link id and table clients the text is SELECT code,id FROM clients ORDER BY
      // code LIMIT 1.
      out.Tabs(3).Raw(u"zdb.stmt(\"SELECT ").Raw(key).Chr(u',').Raw(Att(p, u"link")).Raw(u" FROM ").Raw(table);
      out.Raw(u" ORDER BY ").Raw(key).Raw(p->GetAttInt(u"F") ? u" DESC" : u"").Raw(u" LIMIT 1\",\"dat").Raw(id);
    } else {
      continue;
    }
    Src(out, p);
    out.Raw(u"\");").Eol();
  }
  return 1;
}

void WzrdRepExecFun(WzrdOut& out) {
  // The written Exec runs everything queued in one zdb.exec. If that fails, it shows the message,
  // reconnects and returns the failed result without repeating the statements. If it succeeds, the
  // named sets are checked in argument order and the first one in error ends it with 0, so callers
  // test a single result.
  out.Line(2, u"fun Exec(dat1,dat2,dat3,dat4,dat5,dat6,dat7,dat8,dat9,dat10){");
  out.Line(3, u"var okCnc=zdb.exec();");
  out.Line(3, u"if(!okCnc){");
  out.Line(4, u"frn.message(tr(\"'Server not found/Connection lost'|An attempt will be made to reestablish the "
              u"connection.|Please try again\"),tr(\"Connection lost\"),tr(\"&Accept\"));");
  out.Line(4, u"zdb.connect();");
  out.Line(3, u"}else{");
  out.Line(4, u"var datSets;");
  // Writes five lines of two tests, dat1 with dat2 up to dat9 with dat10. Arguments not given are
  // empty and are left out, so the sets collected are numbered r0, r1 and on without gaps.
  for (int d = 1; d <= 10; d += 2) {
    out.Tabs(4);
    for (int k = d; k <= d + 1; ++k) {
      if (k > d) out.Chr(u' ');
      out.Raw(u"if(dat").Int(k).Raw(u" &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat").Int(k).Raw(u");");
    }
    out.Eol();
  }
  out.Line(4, u"for(var i=0,n=nXml(datSets);i<n;i++){");
  out.Line(5, u"var dati=getXml(datSets,\"r\"&i);");
  out.Line(5, u"var ok=zdb.get(dati,\"ok\");");
  // A set whose ok is empty is not taken as an error; it has to be present and false.
  out.Line(5, u"if (ok &! \"\" && !ok){");
  out.Line(6, u"var err=zdb.get(dati,\"err\"),ierr=zdb.get(dati,\"ierr\"),mssg=zdb.get(dati,\"mssg\");");
  out.Line(6, u"var native1=zdb.get(dati,\"native1\"),native2=zdb.get(dati,\"native2\"),native3=zdb.get(dati,\"native3\");");
  out.Line(6, u"frn.message(tr(\"The following error occurred:\") & \"'\" & mssg & \"'|\" & err & \"|\" & ierr & \"|\" & "
              u"native1 & \"|\" & native2 & \"|\" & native3 & \"|\" ,tr(\"Error\"),tr(\"&Accept\"));");
  out.Line(6, u"return 0;");
  out.Line(5, u"}");
  out.Line(4, u"}");
  out.Line(3, u"}");
  out.Line(3, u"return okCnc;");
  out.Line(2, u"}");
}

// ===== Data statements and parameter references ==================================================

namespace {

// The parameter entry whose id is name exactly; null for none (an empty id never matches).
EXml* Param(EXml* prms, std::u16string_view name) {
  // The first entry with the id is returned, so of two parameters with the same id the later one
  // is not reached.
  for (size_t i = 0; prms && !name.empty() && i < prms->GetChildCount(nullptr); ++i)
    if (std::u16string_view(prms->GetChildAt(i)->GetAttVal(u"id")) == name) return prms->GetChildAt(i);
  return nullptr;
}

// The position of the ")" that ends the name of a reference whose name starts at `from`,
// quoted stretches passed over whole; npos without one.
size_t NameEnd(std::u16string_view s, size_t from) {
  for (size_t j = from; j < s.size(); ++j) {
    if (s[j] == u')') return j;
    if (s[j] == u'"' || s[j] == u'\'') {
      const size_t close = s.find(s[j], j + 1);
      if (close == std::u16string_view::npos) return std::u16string_view::npos;
      // The search resumes after the closing quote, so a ")" inside quotes does not end the name.
      // A quote without its partner gives npos.
      j = close;
    }
  }
  return std::u16string_view::npos;
}

}  // namespace

// A number parameter enters bare: the data function tests every number parameter before
// its first statement and sends none when one fails. Any other value enters escaped, and
// inside apostrophes that the writer adds when the statement has none around the
// reference, since an escaped text outside a quoted literal still changes the statement.
void WzrdRepStmtRefs(WzrdOut& out, std::u16string_view s, EXml* prms) {
  // done marks how much of the statement has been dealt with, while i looks ahead for references.
  // Text between them is copied when a known reference is found, or at the end.
  size_t done = 0;
  bool endedByRef = false;
  static constexpr std::u16string_view kRef = u"_z@(";
  for (size_t i = 0; i + 6 < s.size();) {
    if (s.substr(i, kRef.size()) != kRef) {
      ++i;
      continue;
    }
    const size_t close = NameEnd(s, i + kRef.size());
    // A reference without its closing parenthesis stops the search, and the rest of the statement
    // is written as it stands.
    if (close == std::u16string_view::npos) break;
    const std::u16string_view name = s.substr(i + kRef.size(), close - i - kRef.size());
    EXml* p = Param(prms, name);
    // An unknown name is stepped over without moving done, so the reference stays in the statement
    // as plain text.
    if (!p) {
      i = close + 1;
      continue;
    }
    const bool number = p->GetAttInt(u"ti") == 1;
    const bool quoted = i > 0 && s[i - 1] == u'\'' && close + 1 < s.size() && s[close + 1] == u'\'';
    const bool addQuotes = !number && !quoted;
    out.Raw(s.substr(done, i - done));
    if (addQuotes) out.Chr(u'\'');
    // The quote closes the script literal so that the value can be joined with &, and the &" below
    // opens it again. With a number parameter qty, "n=_z@(qty) AND x" becomes n="&qty&" AND x".
    // With a text parameter cli, "c=_z@(cli)" becomes c='"& followed by the escaped value and
    // &"'".
    out.Raw(u"\"&");
    if (number) out.Raw(name);
    else WzrdSqlEsc(out, name);
    done = close + 1;
    // When a number ends the statement, the literal is already closed and nothing follows, so
    // neither &" nor a final quote may be written. Added apostrophes need the literal reopened to
    // hold the closing one.
    endedByRef = done == s.size() && !addQuotes;
    if (!endedByRef) out.Raw(u"&\"");
    if (addQuotes) out.Chr(u'\'');
    i = done;
  }
  if (endedByRef) return;
  out.Raw(s.substr(done)).Chr(u'"');
}

// Writes a source's statement before those of its sub-sources. depth must equal the number of
// ancestors, since that many keys are taken from padres as the path: at depth 1 lines under orders
// gives "orders,lines".
void WzrdRepDataStmts(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, EXml* prms, int depth) {
  for (size_t i = 0; level && i < level->GetChildCount(nullptr); ++i) {
    EXml* e = level->GetChildAt(i);
    out.Tabs(3).Raw(u"cmd=\"");
    WzrdRepStmtRefs(out, Att(e, u"stmt"), prms);
    // WzrdRepStmtRefs has already closed the literal where one was open, so only the semicolon is
    // added here.
    out.Chr(u';').Eol();
    out.Tabs(3).Raw(u"zdb.stmt(cmd,\"");
    EXml* padres = e->GetChild(u"padres", 0, 0, 0);
    for (int j = 0; j < depth; ++j) out.Raw(WzrdChildTxt(padres, j)).Chr(u',');
    out.Raw(Att(e, u"data"));
    Src(out, e);
    out.Raw(u"\");").Eol();
    WzrdRepDataStmts(ctx, out, e->GetChild(u"hijos", 0, 0, 0), prms, depth + 1);
  }
}
