// The web table page: the lists derived from the definition, the page file around the page
// script, the script's functions with the record statements composed when they run, and
// the HTML that webPage writes.
//
// Index: the definition; statements; the page script; the HTML; the entry.
#include "zfrn/wizards/table/WzrdTableW.h"

#include <string>
#include <vector>

#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/WzrdSql.h"
#include "zfrn/wizards/catalogue/WzrdWebDocScr.h"
#include "zfrn/wizards/table/TableDef.h"
#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebForm.h"
#include "zfrn/wizards/web/WzrdWebRecPage.h"
#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

using S = std::u16string;

// ==== The definition =======================================================================

struct Def {
  // key points into d.cols, so a copied Def would still point into the one it was copied from, and
  // d.cols must not change once key is filled.
  TblDef d;
  std::vector<const TblCol*> key;  // positions 1, 2, ... up to the first one missing
  S index;                         // the first index column, "" when none

  // Needs a filled key, which holds after ReadDef has returned true.
  const TblCol& First() const { return *key[0]; }
};

// An index child is required here, though it may be empty. The key is built anew instead of using
// TblDef's own: it takes one column for each position and stops at the first gap, so positions 1,
// 2, 4 give two columns.
bool ReadDef(EXml* def, Def& out) {
  if (!def->GetChild(u"index", 0, 0, 0) || !out.d.Read(def)) return false;
  for (int p = 1;; ++p) {
    const TblCol* hit = nullptr;
    for (const TblCol& c : out.d.cols)
      if (c.pk == p) {
        hit = &c;
        break;
      }
    if (!hit) break;
    out.key.push_back(hit);
  }
  // TblDef::Read accepts a key that starts at position 2; here it gives no key column and fails.
  if (out.key.empty()) return false;
  EXml* index = out.d.index;
  // The first index column that is not empty is taken, whichever entry it stands in.
  for (size_t j = 0; out.index.empty() && j < index->GetChildCount(nullptr); ++j) {
    EXml* e = index->GetChildAt(j);
    for (size_t k = 0; out.index.empty() && k < e->GetChildCount(nullptr); ++k) out.index = e->GetChildAt(k)->GetVal();
  }
  return true;
}

// ==== Statements ===========================================================================
// Statements are script expressions composed when the script runs. A key value is the
// local k_<column> of SrchTbl; a text enters quoted and escaped, a type-1 value bare after
// SrchTbl has tested it with SqlNum.

S KeyVar(const TblCol& c) { return u"k_" + c.col; }

// The literal of a key value inside a statement literal: '" & insScpScn(v) & "' or " & v & ".
S KeyLit(const TblCol& c) {
  // The quotes in the result close and reopen the script literal around the spliced variable. For
  // a column a, type 1 gives "&k_a&" and any other type gives '"&insScpScn(k_a)&"' with the
  // apostrophes left in the SQL.
  return c.type == 1 ? u"\"&" + KeyVar(c) + u"&\"" : u"'\"&insScpScn(" + KeyVar(c) + u")&\"'";
}

// Builds the SQL in two layers: the first methods return plain SQL fragments, and the numbered
// ones wrap them into complete script literals. It keeps a reference to the Def, which must
// outlive it.
struct Stmts {
  const Def& f;
  S table, cols;

  explicit Stmts(const Def& def) : f(def), table(def.d.tbl), cols(def.d.ColList()) {}

  S Select() const { return u"SELECT " + cols + u" FROM " + table; }
  // With desc each key column is reversed, not just the last, so the order is the exact mirror of
  // the ascending one.
  S Order(bool desc) const {
    S s = u" ORDER BY ";
    for (size_t i = 0; i < f.key.size(); ++i) s += (i ? u"," : u"") + f.key[i]->col + (desc ? u" DESC" : u"");
    return s;
  }
  S KeyCond() const {
    S s;
    for (size_t i = 0; i < f.key.size(); ++i) s += (i ? u" AND " : u"") + f.key[i]->col + u"=" + KeyLit(*f.key[i]);
    return s;
  }
  // Key columns before i equal, column i past its value (greater or less), for every i.
  S Step(const zchar* op) const {
    // For keys a and b and ">" this gives (a>A) OR (a=A AND b>B), which is the record order of a
    // key with several columns.
    S s;
    for (size_t i = 0; i < f.key.size(); ++i) {
      s += i ? u" OR (" : u"(";
      for (size_t j = 0; j < i; ++j) s += f.key[j]->col + u"=" + KeyLit(*f.key[j]) + u" AND ";
      s += f.key[i]->col + op + KeyLit(*f.key[i]) + u")";
    }
    return s;
  }
  // The statement texts as script literals ("..." with splices).
  S S2() const { return u"\"" + Select() + u" WHERE " + KeyCond() + Order(false) + u" LIMIT 1\""; }
  // Only the key columns are inserted; the update that follows in SrchTbl fills in the changed
  // column.
  S S3() const {
    S names, vals;
    for (size_t i = 0; i < f.key.size(); ++i) {
      names += (i ? u"," : u"") + f.key[i]->col;
      vals += (i ? u"," : u"") + KeyLit(*f.key[i]);
    }
    return u"\"INSERT INTO " + table + u" (" + names + u") VALUES (" + vals + u")\"";
  }
  // upd is a variable of the generated script that holds a single assignment, such as a column
  // name, "=" and its literal.
  S S4() const { return u"\"UPDATE " + table + u" SET \"&upd&\" WHERE " + KeyCond() + u"\""; }
  S S5() const { return u"\"DELETE FROM " + table + u" WHERE " + KeyCond() + u"\""; }
  // Going forward takes the smallest key above the current one, and S8 takes the largest one below
  // it. S7 and S9, the last and first records, are the fallbacks when nothing lies beyond.
  S S6() const { return u"\"" + Select() + u" WHERE " + Step(u">") + Order(false) + u" LIMIT 1\""; }
  S S7() const { return u"\"" + Select() + Order(true) + u" LIMIT 1\""; }
  S S8() const { return u"\"" + Select() + u" WHERE " + Step(u"<") + Order(true) + u" LIMIT 1\""; }
  S S9() const { return u"\"" + Select() + Order(false) + u" LIMIT 1\""; }
  // The search: the first key column and the first index column, or the key alone.
  S S10() const {
    // The script variable like goes in without quotes added here. With an index column the search
    // matches either column and returns both.
    const S& k = f.First().col;
    if (f.index.empty())
      return u"\"SELECT " + k + u" FROM " + table + u" WHERE " + k + u" LIKE \"&like&\" ORDER BY " + k + u" LIMIT 100\"";
    return u"\"SELECT " + k + u"," + f.index + u" FROM " + table + u" WHERE " + k + u" LIKE \"&like&\" OR " + f.index +
           u" LIKE \"&like&\" ORDER BY " + k + u" LIMIT 100\"";
  }
};

// ==== The page script ======================================================================

struct PageScript {
  const Def& f;
  Stmts st;
  S o;

  explicit PageScript(const Def& def) : f(def), st(def) {}

  // Each script line ends with a carriage return alone.
  void L(int tabs, const S& text) {
    o.append(static_cast<size_t>(tabs), u'\t');
    o += text;
    o += u'\r';
  }
  // This writes script lines and runs nothing itself. The three lines set cmd, register it under
  // the name of the result set, and execute it.
  void Run(int tabs, const S& stmt, const zchar* set = u"dat") {
    L(tabs, u"cmd=" + stmt + u";");
    L(tabs, u"zdb.stmt(cmd,\"" + S(set) + u"\");");
    L(tabs, u"zdb.exec();");
  }
  // Every column of e set from the first row of "dat".
  void RowToE(int tabs) {
    for (const TblCol& c : f.d.cols) L(tabs, u"setXml(e,\"" + c.col + u"\",zdb.get(\"dat\",\"r0\",\"" + c.col + u"\"));");
  }

  void WebPageHead() {
    // The function is opened here and left open: the entry adds the HTML and then the end.
    L(2, u"fun webPage(eForm,eHeader){");
    WzrdWebRecSession(o);
    WzrdWebRecData(o);
    L(3, u"zdb.rst(\"z_data\");zdb.rst(\"z_datAF\");");
    L(3, u"var value=getXml(eForm,\"value\");");
    const S& k = f.First().col;
    L(3, u"var cmd=\"" + st.Select() + u" ORDER BY " + k + u" LIMIT 1\";");
    // Without a value the page starts on the first record, otherwise on the one whose first key
    // column equals it.
    L(3, u"if (value&!\"\") cmd=\"" + st.Select() + u" WHERE " + k + u"='\"&insScpScn(delScpScn(value))&\"' ORDER BY " +
             k + u" LIMIT 1\";");
    L(3, u"zdb.stmt(cmd,\"z_data\");");
    WzrdWebRecExec(o);
  }

  // mode -> "update" | "match" | "nxt" | "del" | "prv" | "ini" | "end"; anything else empty.
  void SrchTbl() {
    L(2, u"fun SrchTbl(mode,ee){");
    // e, which carries the record back, is declared apart from res, which is used for the empty
    // answers.
    L(3, u"var res,e;");
    for (const TblCol& c : f.d.cols)
      if (c.pk) L(3, u"var " + KeyVar(c) + u"=getXml(ee,\"" + c.col + u"\");");
    // A type-1 key value that is no number sends no statement that names the key.
    S num;
    for (const TblCol* c : f.key)
      if (c->type == 1) num += (num.empty() ? u"" : u"&&") + S(u"SqlNum(") + KeyVar(*c) + u")";
    // Without type-1 key columns the test is the constant 1. With a type-1 column a it is
    // SqlNum(k_a), and several such tests are joined with &&.
    L(3, u"var bNum=" + (num.empty() ? S(u"1") : num) + u";");
    L(3, u"var cmd;");
    L(3, u"if (mode&=\"update\") {");
    L(4, u"var field=getXml(ee,\"field\");");
    L(4, u"var value=getXml(ee,\"value\");");
    L(4, u"var upd=\"\";");
    // One line per column compares the posted field name with a known one, so the name in the SQL
    // comes from the definition and not from the request. upd stays empty for an unknown field or
    // a type-1 value that is no number.
    for (const TblCol& c : f.d.cols) {
      if (c.type == 1)
        L(4, u"if (field&=\"" + c.col + u"\") { if (SqlNum(value)) upd=\"" + c.col + u"=\"&value; }");
      else
        L(4, u"if (field&=\"" + c.col + u"\") upd=\"" + c.col + u"='\"&insScpScn(value)&\"'\";");
    }
    // Nothing has been sent to the database up to this point, so a refused update changes nothing.
    L(4, u"if ((upd&=\"\")||(!bNum)) { setXml(res,\"\"); return res; }");
    // The record is looked up first and inserted with its key alone when missing, so the update
    // after it always has a row to work on.
    Run(4, st.S2());
    L(4, u"if (!zdb.N(\"dat\")) {");
    Run(5, st.S3());
    L(4, u"}");
    L(4, u"zdb.rst(\"dat\");");
    Run(4, st.S4());
    L(4, u"setXml(res,\"\");");
    L(4, u"return res;");
    L(3, u"}");
    // Any other mode ends here, before a statement is sent.
    L(3, u"if ((mode&!\"match\")&&(mode&!\"nxt\")&&(mode&!\"prv\")&&(mode&!\"ini\")&&(mode&!\"end\")&&(mode&!\"del\")) "
         u"{ setXml(res,\"\"); return res; }");
    // "ini" and "end" use statements that don't name the key, so they work with an unusable key
    // value too.
    L(3, u"if ((!bNum)&&(mode&!\"ini\")&&(mode&!\"end\")) { setXml(res,\"\"); return res; }");
    L(3, u"zdb.rst(\"dat\");");
    L(3, u"if (mode&=\"match\") {");
    Run(4, st.S2());
    // The answer's values are in the backslash form that the JSON writer removes; the
    // posted keys were read out of it, so they go back in.
    L(4, u"if (!zdb.N(\"dat\")) {");
    for (const TblCol& c : f.d.cols)
      L(5, u"setXml(e,\"" + c.col + u"\"," + (c.pk ? u"insScpScn(" + KeyVar(c) + u")" : S(u"\"\"")) + u");");
    // No match is a new record: the posted key stays and the other columns are emptied for input.
    L(5, u"return e;");
    L(4, u"}");
    L(3, u"}");
    L(3, u"if ((mode&=\"nxt\")||(mode&=\"del\")) {");
    L(4, u"if (mode&=\"del\") {");
    // After the deletion the k_ locals still hold the old key, so the step below finds the record
    // that followed it.
    Run(5, st.S5());
    L(5, u"zdb.rst(\"dat\");");
    L(4, u"}");
    Run(4, st.S6());
    L(4, u"if (!zdb.N(\"dat\")) {");
    // Past the end, the last record is shown, so "nxt" on the last record stays there.
    Run(5, st.S7());
    L(4, u"}");
    L(3, u"}");
    L(3, u"if (mode&=\"prv\") {");
    Run(4, st.S8());
    L(4, u"if (!zdb.N(\"dat\")) {");
    // Before the start, the first record is shown.
    Run(5, st.S9());
    L(4, u"}");
    L(3, u"}");
    L(3, u"if (mode&=\"ini\") {");
    Run(4, st.S9());
    L(3, u"}");
    L(3, u"if (mode&=\"end\") {");
    Run(4, st.S7());
    L(3, u"}");
    // The modes that found their record by a statement all meet here and return its columns.
    RowToE(3);
    L(3, u"return e;");
    L(2, u"}");
  }
  void Server() {
    L(2, u"fun Server(eForm,eHeader){");
    WzrdWebRecSession(o);
    // The posted data is JSON text, unescaped before it is parsed into e, which is then passed to
    // the function that mode selects.
    L(3, u"var e,eR,mode=getXml(eForm,\"mode\"),str=getXml(eForm,\"data\"); str=delScpScn(str); setXmlJson(e,str);");
    L(3, u"if (mode&=\"search\") eR=Search(e);");
    L(3, u"if (mode&=\"match\"||mode&=\"update\"||mode&=\"ini\"||mode&=\"prv\"||mode&=\"nxt\"||mode&=\"end\"||"
         u"mode&=\"del\") eR=SrchTbl(mode,e);");
    // The record goes back as JSON text; a mode that matches neither line leaves eR unset.
    L(3, u"var res; str=getXmlJson(eR,\"\");");
    L(3, u"setXml(res,str); return res;");
    L(2, u"}");
  }

  void Search() {
    const S& k = f.First().col;
    // Without an index column the key doubles as the description.
    const S& d = f.index.empty() ? k : f.index;
    L(2, u"fun Search(eIn){");
    L(3, u"var e,res,str=getXml(eIn,\"val\"),like=SqlLike(str),cmd=" + st.S10() + u";");
    L(3, u"zdb.stmt(cmd,\"dat\");");
    L(3, u"zdb.exec();");
    L(3, u"for(var i=0,n=zdb.N(\"dat\");i<n;i++) {");
    // The answer has one entry per row, r0, r1 and so on, with the key as code.
    L(4, u"setXmlAtt(e,\"doc\",\"r\"&i,\"code\",zdb.get(\"dat\",\"r\"&i,\"" + k + u"\"));");
    if (f.index.empty())
      L(4, u"setXmlAtt(e,\"doc\",\"r\"&i,\"dscr\",zdb.get(\"dat\",\"r\"&i,\"" + k + u"\"));");
    else
      L(4, u"setXmlAtt(e,\"doc\",\"r\"&i,\"dscr\",zdb.get(\"dat\",\"r\"&i,\"" + k + u"\")&\"-\"&zdb.get(\"dat\",\"r\"&i,\"" +
               d + u"\"));");
    L(3, u"}");
    L(3, u"return e;");
    L(2, u"}");
    // These go after the closing brace of Search, at function level, because the script calls
    // SqlLike and SqlNum as functions of their own.
    WzrdOut num;
    WzrdSqlLikeFun(num, 2);
    WzrdSqlNumFun(num, 2);
    o += num.Txt();
  }
};

// ==== The HTML =============================================================================

void Html(const Def& f, EXml* fields, EXml* keys, S& o) {
  // The HTML is written inside a string literal of the generated webPage function, so it comes
  // between WebPageHead and the end of that function.
  const TblDef& d = f.d;
  WzrdWebRecHtmlHead(o, d.dscr.c_str());
  WzrdWebDocScr(o, fields, keys, d.tbl.c_str(), f.First().col.c_str(), 0);
  WzrdWebRecCaption(o, d.dscr.c_str());
  WzrdWebLine(o, u"  <div class='RowGrp Gray'>");
  WzrdWebLine(o, u"    <div class='Row Gray'>");
  WzrdWebLine(o, u"    <div class='Cell Gray'>");
  WzrdWebLine(o, u"      <div class='Table WhiteS' style='padding:10px 0px 10px 0px;'>");
  bool first = true;
  for (const TblCol& c : d.cols) {
    if (!c.dscr2.empty()) {
      WzrdWebLn ln(o);
      ln << u"        <div class='Row help'><div class='Cell pHelp WhiteCell'></div></div>"
            u"<div class='Row help'><div class='Cell pHelp WhiteCell'></div><div class='Cell pHelp'>";
      // The string literal is closed here for an expression and reopened after it, so the help
      // text is joined in when the page runs.
      o += u"\" & ";
      WzrdWebTr(c.dscr2.c_str(), o);
      o += u" & \"";
      ln << u"</div></div>";
    }
    // first is true for the first column only. Key columns and columns with a lookup table share
    // the same flag.
    WzrdWebRowInp(c.col.c_str(), WzrdWebInputKind(c.type), c.label.c_str(), nullptr, nullptr, 0, 0, c.pk != 0 || !c.tbl.empty(),
                  c.tbl.empty() ? nullptr : c.tbl.c_str(), o, 4, 1, 0, c.nc.c_str(), first);
    first = false;
  }
  WzrdWebLine(o, u"      </div>");
  WzrdWebLine(o, u"    </div>");
  for (int i = 0; i < 5; ++i) WzrdWebLine(o, u"  </div>");
  WzrdWebSearchDlg(o);
  WzrdWebDlgDiv(o);
  WzrdWebFrameDiv(o);
  WzrdWebLine(o, u"  <script>doc.ini();</script>");
  WzrdWebLine(o, u"</body>");
  WzrdWebLine(o, u"</html>");
}

}  // namespace

// ==== The entry ============================================================================

int WzrdTableW(EXml* result, EXml* args, Zdbs*, const zchar*) {
  EXml* def = args && result ? args->GetChildAt(1) : nullptr;
  if (!def) return 0;
  try {
    Def f;
    if (!ReadDef(def, f)) return 0;
    WzrdElm fields(Frn().xml), keys(Frn().xml);
    if (!fields || !keys) return 0;
    int n = 0;
    for (const TblCol& c : f.d.cols) {
      // The elements are numbered from 0 in column order and named after the column, and both
      // attributes carry the lookup table, empty when there is none.
      EXml* e = fields->AddChildByCode(u'r', n++, c.col.c_str());
      e->SetAttVal(u"tbl2", c.tbl.c_str());
      e->SetAttVal(u"tblPg", c.tbl.c_str());
    }
    n = 0;
    // The numbering starts again at 0, this time in the order of the key positions.
    for (const TblCol* k : f.key) keys->AddChildByCode(u'r', n++, k->col.c_str());

    const S& dscr = f.d.dscr;
    WzrdOut w(100000);
    WzrdWebRecXml(w, dscr, dscr);
    PageScript s(f);
    // The calls from here on append to one text and can't be reordered: the head, the opened
    // webPage, its HTML and its end come before the other functions, and the close takes the
    // finished script into the page.
    WzrdWebRecHead(s.o, WzrdWebHtml(dscr.c_str()), f.d.tbl);
    s.WebPageHead();
    Html(f, fields.Get(), keys.Get(), s.o);
    WzrdWebRecEnd(s.o);
    s.SrchTbl();
    s.Server();
    s.Search();
    WzrdWebRecClose(w, s.o);
    result->SetVal(w.Txt().c_str());
    return 1;
  } catch (...) {
    // Any exception counts as failure, and result has not been given a page by then unless setting
    // it was what failed.
    return 0;
  }
}
