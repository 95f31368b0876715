// The script of the table maintenance page: Main with the dialog protocol, the key
// conditions built at run time from the key inputs, paging, reading, writing back,
// deleting, the lookup dialog, the search page and the return to the caller.
#include <string>

#include <vector>

#include "zfrn/wizards/WzrdKeyScr.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/table/TableDef.h"

namespace {

// Puts the quotes around a text and escapes nothing, so the text itself must hold no quote. It is
// meant for names and lists of names.
std::u16string Q(std::u16string_view t) {
  std::u16string s(1, u'"');
  s.append(t) += u'"';
  return s;
}
// The SQL literal of a key input's current text.
std::u16string KeyLit(const TblCol& c) { return WzrdSqlLit(u"frn.get(" + Q(c.col) + u")"); }

// Collects the script in t, each method appending its part. Two times meet here: a test in C++,
// such as d.per, is settled when the page is written, while the quoted text runs later in the
// page. d is held by reference and must outlive the writer.
struct Writer {
  explicit Writer(const TblDef& def) : d(def) {}
  const TblDef& d;
  WzrdOut t;
  int first = 3;  // F: the first parameter that carries an outer key column
  std::vector<WzrdScrKey> keyLits;  // the key columns with their literals, in key order

  // Goes from a position in the key to the column through d.key, since key order may differ from
  // column order. Key(M() - 1) is used without a test and relies on TblDef::Read refusing a table
  // with no key column.
  const TblCol& Key(size_t i) const { return d.cols[d.key[i]]; }
  size_t M() const { return d.key.size(); }
  // The physical table: tbl, or tbl + "_" + the period on a period table.
  std::u16string Table() const { return WzrdPerTable(d.per); }
  std::u16string Mask() const { return WzrdPerMask(d.per); }
  std::u16string Param(int n) const { return u"frn.param(" + TblDec(n) + u")"; }
  // zdb.stmt of the first row of `t` where PKcols(where), ordered by PKcols(order), into
  // "dat", with an optional condition text.
  static std::u16string SelectRow(std::u16string_view where, std::u16string_view order, std::u16string_view cond = u"") {
    // The text uses the script variables t and cols, so the calling function must have set t
    // first. where and order are script arguments and carry their own quotes; an empty order gives
    // PKcols(), the plain key columns, and so ascending order.
    std::u16string s = u"zdb.stmt(\"SELECT \" & cols & \" FROM \" & t & \" WHERE \" & PKcols(";
    s.append(where).append(u") & \" ORDER BY \" & PKcols(").append(order).append(u") & \" LIMIT 1\",\"dat\"");
    if (!cond.empty()) s.append(u",\"").append(cond).append(u"\"");
    return s + u");";
  }
  // Has to be written before the line that builds the table name, since the typed period becomes
  // part of that name. The script's PerOk exists under the same test of d.per.
  void PerGuard() {
    if (d.per) t.Line(4, u"if (!PerOk()) return 0;");
  }

  // Opens the script, its CDATA section and class Main, which All closes at the end. The variables
  // declared here belong to the class, so the connection and the column list set in Main serve the
  // other functions.
  void Head() {
    t.Tabs(1).Raw(u"<script>").BeginCData().Eol();
    t.Line(2, u"InstallDriver(\"ZDB8\");");
    t.Line(2, u"class Main {");
    t.Line(3, u"var frn,frP,zdb,sys;");
    t.Line(3, u"/* PAGE PARAMETERS");
    t.Line(3, u"param(0) = Name of the input field (or grid), in the parent page, that will get the Primary Key of the current record.");
    t.Line(3, u"param(1) = (Optional) Name of the grid's column, in the parent page, that will get the Primary Key (the grid must be specified in the previous parameter)");
    t.Line(3, u"param(2) = (Optional) Function name, in the parent page, that shall be executed before returning the control to the parent page.");
    if (d.per)
      t.Line(3, u"param(3) = Name of the input field (or column), in the parent page, that specify the date period to be used.(date)");
    // Only outer key columns have parameters of their own; the last one travels in param(0) and
    // param(1). With three key columns on a period table, first is 4, so param(4) and param(5)
    // name the first two.
    if (M() > 1)
      t.Line(3, u"param(" + TblDec(first) + u"+n)=(Optional) Name of the input fields (or columns), in the parent page, that specify the Primary Key fields but the last one.");
    t.Line(3, u"Return value = Current positioned record");
    t.Line(3, u"*/");
    t.Line(3, u"var tbl,cols;");
  }

  // The caller's value for a key input: a grid cell of param(0) in column `column`, or the
  // caller's input `input`.
  std::u16string FromCaller(const TblCol& c, const std::u16string& column, const std::u16string& input) {
    // For a grid, param(0) names the grid and column says where in it to look; otherwise input
    // names the field. An outer key column passes the same parameter for both, while the last one
    // passes param(1) as column and param(0) as input.
    return u"if (bGrid) frn.set(" + Q(c.col) + u",frP.get(" + Param(0) + u",-1," + column +
           u")); else frn.set(" + Q(c.col) + u",frP.get(" + input + u"));";
  }

  void Main() {
    t.Line(3, u"fun Main() {");
    t.Line(4, u"frn=new FRNT; frP=new FRNTP; zdb=new ZDB; sys=new SYS;");
    t.Line(4, d.sys ? u"zdb.connect(\"src:sys\");" : u"zdb.connect();");
    t.Line(4, u"tbl=" + Q(d.tbl) + u"; cols=" + Q(d.ColList()) + u";");
    // Today's period is set first, so that a caller without a date, or with an empty one, still
    // leaves z_per filled. The lines under nParam replace it when the caller does give a date.
    if (d.per) t.Line(4, u"frn.set(\"z_per\",fnDate(" + Mask() + u",sys.date()));");
    t.Line(4, u"if (frn.nParam()>0) {");
    t.Line(5, u"var bGrid,p;");
    t.Line(5, u"bGrid=trim(" + Param(1) + u")&!\"\";");
    if (d.per) {
      t.Line(5, u"if (" + Param(3) + u"&!\"\") {");
      t.Line(6, u"if (bGrid) p=frP.get(" + Param(0) + u",-1," + Param(3) + u"); else p=frP.get(" + Param(3) + u");");
      t.Line(6, u"if (p&!\"\") frn.set(\"z_per\",fnDate(" + Mask() + u",p));");
      t.Line(5, u"}");
    }
    // Written as i + 1 < M() to stop before the last key column, which line by line takes other
    // parameters than the outer ones.
    for (size_t i = 0; i + 1 < M(); ++i)
      t.Line(5, FromCaller(Key(i), Param(first + static_cast<int>(i)), Param(first + static_cast<int>(i))));
    t.Line(5, FromCaller(Key(M() - 1), Param(1), Param(0)));
    t.Line(4, u"}");
    // An empty last key opens the page on the first record, any other value looks for that record.
    // Type 1 and 2 columns are compared with 0, so a key of 0 counts as empty for them.
    const TblCol& last = Key(M() - 1);
    const bool num = last.type == 1 || last.type == 2;
    t.Line(4, u"if (frn.get(" + Q(last.col) + u")" + (num ? u"==0" : u"&=\"\"") +
                  u") Srch(\"ini\"); else Srch(\"match\");");
    t.Line(3, u"}");
  }

  // The alternatives of "nxt" and "prv": for each position i the keys before i equal and
  // key i beyond its value.
  std::u16string Order(const zchar* op) {
    // For a key of a and b with current values 1 and 2, "nxt" means in outline: a>1 OR a=1 AND
    // b>2. AND binds tighter than OR in SQL, so the alternatives need no brackets between them.
    // Comparing each column on its own would miss the record a=2, b=1.
    std::u16string s;
    for (size_t i = 0; i < M(); ++i) {
      // Later alternatives run on inside the quoted " OR " rather than opening a literal.
      const std::u16string alt = WzrdKeyAlt(keyLits, i, op);
      s += i ? u" & \" OR " + alt.substr(1) : alt;
    }
    return s;
  }

  // An empty or unknown mode falls through to the key column names, which is why callers may write
  // PKcols() or PKcols(""). "val" must list its literals in the order of those names, because the
  // INSERT in Update sets one list against the other; both are made from keyLits.
  void PKcols() {
    t.Line(3, u"fun PKcols(mode) {");
    const WzrdKeyConds k = WzrdKeyCondsOf(keyLits);
    t.Line(4, u"if (mode&=\"match\") return " + k.match + u";");
    t.Line(4, u"if (mode&=\"nxt\") return " + Order(u">") + u";");
    t.Line(4, u"if (mode&=\"prv\") return " + Order(u"<") + u";");
    t.Line(4, u"if (mode&=\"val\") return " + k.vals + u"; //key values");
    t.Line(4, u"if (mode&=\"desc\") return " + Q(k.desc) + u"; //key, descending");
    t.Line(4, u"return " + Q(k.names) + u"; //key columns");
    t.Line(3, u"}");
  }

  void Srch() {
    t.Line(3, u"fun Srch(mode) {");
    t.Line(4, u"var sql;");
    PerGuard();
    t.Line(4, u"sql=\"SELECT \" & cols & \" FROM \" & " + Table() + u";");
    // Modes without a condition, such as "ini" and "end", read the whole table and take its first
    // or last record through the ordering alone.
    t.Line(4, u"if (mode&=\"nxt\" || mode&=\"prv\" || mode&=\"match\") sql=sql & \" WHERE \" & PKcols(mode);");
    // "prv" needs descending order because LIMIT 1 keeps only the top row. With keys 1, 2, 3 and 5
    // on record 5, descending order gives 3; ascending order would jump to 1.
    t.Line(4, u"if (mode&=\"prv\" || mode&=\"end\") sql=sql & \" ORDER BY \" & PKcols(\"desc\"); else sql=sql & \" ORDER BY \" & PKcols(\"\");");
    t.Line(4, u"sql=sql & \" LIMIT 1\";");
    t.Line(4, u"zdb.rst(\"dat\"); zdb.stmt(sql,\"dat\"); zdb.exec(); SetData(mode);");
    t.Line(3, u"}");
  }

  // Shared end of reading, saving and deleting: it reads the result "dat", so zdb.exec() must have
  // run before it.
  void SetData() {
    t.Line(3, u"fun SetData(mode) {");
    t.Line(4, u"var ok,err,ierr,mssg,native1,native2,native3;");
    t.Line(4, u"ok=zdb.get(\"dat\",\"ok\"); err=zdb.get(\"dat\",\"err\"); ierr=zdb.get(\"dat\",\"ierr\"); mssg=zdb.get(\"dat\",\"mssg\");");
    t.Line(4, u"native1=zdb.get(\"dat\",\"native1\"); native2=zdb.get(\"dat\",\"native2\"); native3=zdb.get(\"dat\",\"native3\");");
    t.Line(4, u"if (ok&=\"\") mssg=\"Server not found/Connection Lost\";");
    t.Line(4, u"if (!ok) frn.message(\"The following error occurred:'\" & mssg & \"'|\" & err & \"|\" & ierr & \"|\" & native1 & \"|\" & native2 & \"|\" & native3 & \"|\",\"Error\",\"&Accept\");");
    // With no row found, "nxt", "prv" and "end" leave the screen as it is, so paging past either
    // end stays on the current record. "match", "del" and "ini" go on and set the fields even
    // then.
    t.Line(4, u"else if (zdb.N(\"dat\")>0 || mode&=\"match\" || mode&=\"del\" || mode&=\"ini\") {");
    // A "match" without a row leaves the key inputs alone: the typed key stays and becomes the key
    // of a new record once Update inserts it. The brace of this condition is closed on the line of
    // the key columns below.
    t.Line(5, u"if (mode&!\"match\" || zdb.N(\"dat\")>0) {");
    std::u16string keys, plain;
    for (size_t i = 0; i < M(); ++i) keys += u"Set(" + Q(Key(i).col) + u"); ";
    for (size_t i = 0; i < d.cols.size(); ++i) {
      const TblCol& c = d.cols[i];
      if (c.pk != 0) continue;
      plain += u"Set(" + Q(c.col) + u");";
      if (i + 1 < d.cols.size() || !d.lastIsNamed) plain += u' ';
    }
    t.Line(6, keys + u"} //PK Cols");
    t.Line(5, plain);
    t.Line(4, u"}");
    t.Line(3, u"}");
  }

  // Saves one field. col is the column name and defaults to the name of the input, for inputs
  // named after their column.
  void Update() {
    t.Line(3, u"fun Update(obj,col) {");
    t.Line(4, u"var t,v;");
    PerGuard();
    t.Line(4, u"if (col&=\"\") col=obj;");
    t.Line(4, u"t=" + Table() + u"; v=" + WzrdSqlLit(u"frn.get(obj)") + u";");
    t.Line(4, u"zdb.rst(\"dat\"); zdb.rst(\"datIns\");");
    // The UPDATE comes first, and the INSERT and the SELECT carry the condition that it found no
    // row. The INSERT reports into "datIns" so that the count in "dat" is still that of the UPDATE
    // when the SELECT's condition is tested.
    t.Line(4, u"zdb.stmt(\"UPDATE \" & t & \" SET \" & col & \"=\" & v & \" WHERE \" & PKcols(\"match\"),\"dat\");");
    t.Line(4, u"zdb.stmt(\"INSERT INTO \" & t & \" (\" & PKcols() & \",\" & col & \") VALUES (\" & PKcols(\"val\") & \",\" & v & \")\",\"datIns\",\"if get(dat,N)='0'\");");
    t.Line(4, SelectRow(u"\"match\"", u"", u"if get(dat,N)='0'"));
    t.Line(4, u"zdb.exec(); SetData(\"upd\");");
    t.Line(3, u"}");
  }

  void Delete() {
    t.Line(3, u"fun Delete() {");
    t.Line(4, u"var t;");
    PerGuard();
    t.Line(4, u"if (frn.message(\"Please confirm that you want to delete the current record\",\"Confirmation\",\"&Accept\",\"&Cancel\")!=1) return 0;");
    t.Line(4, u"t=" + Table() + u";");
    t.Line(4, u"zdb.rst(\"dat\");");
    // The key inputs still hold the deleted key, so "nxt" and "prv" find its neighbours. With keys
    // 10, 20 and 30, deleting 20 shows 30; deleting 30 finds nothing after it, and the second
    // SELECT shows 20.
    t.Line(4, u"zdb.stmt(\"DELETE FROM \" & t & \" WHERE \" & PKcols(\"match\"),\"dat\");");
    t.Line(4, SelectRow(u"\"nxt\"", u""));
    t.Line(4, SelectRow(u"\"prv\"", u"\"desc\"", u"if N(dat)='0'"));
    t.Line(4, u"zdb.exec(); SetData(\"del\");");
    t.Line(3, u"}");
  }

  // Passes the table, the column list and then each key column as an argument of its own: for a
  // key of a and b the call ends in ,cols,"a","b"). The period test is written inline because the
  // function takes a single line.
  void Search() {
    std::u16string keys;
    for (size_t i = 0; i < M(); ++i) keys.append(u",").append(Q(Key(i).col));
    t.Line(3, std::u16string(u"fun Search() { ") + (d.per ? u"if (!PerOk()) return 0; " : u"") +
                  u"frn.dialog(" + (d.sys ? u"\"catSearchSys\"" : u"\"catSearch\"") + u"," + Table() +
                  u",cols" + keys + u"); }");
  }

  // The way back of FromCaller, with the same choice of parameters. The argument order differs
  // between the two calls: setX takes the value first, set takes the name of the input first.
  std::u16string ToCaller(const TblCol& c, const std::u16string& column, const std::u16string& input) {
    const std::u16string v = u"frn.get(" + Q(c.col) + u")";
    return u"if (bGrid) frP.setX(" + v + u"," + Param(0) + u",-1," + column + u"); else frP.set(" + input +
           u"," + v + u");";
  }

  void Exit() {
    t.Line(3, u"fun Exit() {");
    t.Line(4, u"if (frn.nParam()>0) {");
    t.Line(5, u"var bGrid;");
    t.Line(5, u"bGrid=trim(" + Param(1) + u")&!\"\";");
    for (size_t i = 0; i + 1 < M(); ++i)
      t.Line(5, ToCaller(Key(i), Param(first + static_cast<int>(i)), Param(first + static_cast<int>(i))));
    t.Line(5, ToCaller(Key(M() - 1), Param(1), Param(0)));
    // The change event and the caller's function come after all key values are written, so that
    // both see the complete key.
    t.Line(5, u"frP.scriptElm(" + Param(0) + u",\"OnChange\"," + Param(1) + u");");
    t.Line(5, u"if (trim(" + Param(2) + u")&!\"\") frP.script(" + Param(2) + u");");
    t.Line(4, u"}");
    t.Line(4, u"frn.exit();");
    t.Line(3, u"}");
  }

  // The period guard: the typed period is spliced into the table name, so it must be
  // exactly two digits (years) or four (years and months).
  void PerOk() {
    if (!d.per) return;
    t.Line(3, u"fun PerOk() {");
    t.Line(4, u"var p,i,c;");
    t.Line(4, u"p=frn.get(\"z_per\"); i=0;");
    t.Line(4, std::u16string(u"if (strlen(p)!=") + (d.per == 1 ? u"2" : u"4") + u") i=-1;");
    // i is both position and verdict: -1 ends the loop and marks the period as refused. "2401"
    // runs to i=4 and passes; "24a1" stops at the third character. A wrong length has already set
    // i to -1, so the loop is skipped.
    t.Line(4, u"while (i>=0 && i<strlen(p)) { c=mid(p,i,1); if (strcmp(c,\"0\")<0 || strcmp(c,\"9\")>0) i=-1; else i++; }");
    t.Line(4, u"if (i<0) { frn.message(\"Specify the date period you want to work\",\"Error\",\"&Accept\"); return 0; }");
    t.Line(4, u"return 1;");
    t.Line(3, u"}");
  }

  void All() {
    // first and keyLits are set before any other part is written, since Head, Main and Exit number
    // parameters from first, and PKcols builds its conditions from keyLits.
    first = d.per ? 4 : 3;
    for (size_t i = 0; i < M(); ++i) keyLits.push_back({Key(i).col, KeyLit(Key(i))});
    Head();
    Main();
    PKcols();
    Srch();
    SetData();
    t.Line(3, u"fun Set(obj,col) { if (col&=\"\") col=obj; frn.set(obj,zdb.get(\"dat\",\"r0\",col)); }");
    Update();
    Delete();
    t.Line(3, u"fun Dialog(pag,prm1,prm2,prm3,prm4,prm5,prm6,prm7,prm8,prm9,prm10) { frn.dialog(pag,prm1,prm2,prm3,prm4,prm5,prm6,prm7,prm8,prm9,prm10);}");
    Search();
    Exit();
    PerOk();
    t.Line(2, u"}");
    t.Tabs(1).EndCData().Raw(u"</script>").Eol();
  }
};

}  // namespace

// Appends to out and keeps what is already there. d must have passed TblDef::Read.
void WriteTableScript(const TblDef& d, std::u16string& out) {
  Writer w(d);
  w.All();
  out += w.t.Str();
}
