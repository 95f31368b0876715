// The catalogue page's script: the fragments built from the data columns and the keys,
// the class frame with the page parameters, Main, the record functions, the request
// runner, the dialogs and the change history.
//
// Sections: fragments; frame and Main; key conditions and navigation; writing and
// deleting; dialogs and return; helpers; change history.
#include "zfrn/wizards/catalogue/ViewScript.h"

#include <algorithm>
#include <string>

#include "shared/Dates.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/WzrdKeyScr.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/WzrdSql.h"

namespace {

using Str = std::u16string;

Str Dec(long long v) {
  WzrdOut o;
  o.Int(v);
  return o.Txt();
}
// Q adds quotes and escapes nothing, so it suits text that is already fit for a script literal,
// such as ids; Lit is the form that escapes its text.
Str Q(std::u16string_view t) { return Str(u"\"") + Str(t) + u"\""; }
Str Lit(std::u16string_view t) {
  WzrdOut o;
  o.Lit(t);
  return o.Txt();
}
// Folds the letters A to Z alone and compares everything else exactly, which is enough for the
// fixed table names that Search tests.
bool EqualNoCase(const Str& a, const Str& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    zchar x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<zchar>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<zchar>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// mergeCols and pkCols are either both set or both empty. Set, they send the rows through the
// generated ComboData; empty, the rows reach the field as they came.
struct Combo {
  Str id, mergeCols, pkCols;
};

// Works for one run of All: the members below the two references are filled on the way, and later
// sections read what earlier steps left there. The definition and the output are borrowed and must
// outlive the writer.
struct Writer {
  explicit Writer(const ViewDef& def, WzrdOut& out) : d(def), t(out) {}
  const ViewDef& d;
  WzrdOut& t;
  int first = 4;  // F: the first parameter that carries an outer key
  std::vector<Combo> combos;
  std::vector<WzrdScrKey> keyLits;  // the keys with their literals, in key order
  Str comboList, comboStmt;

  size_t M() const { return d.keys.size(); }
  const ViewCol& Key(size_t j) const { return d.keys[j]; }
  // For a combo the generated calls carry the offset 1, which addresses the internal value instead
  // of the visible one; the same distinction returns in Get, SetKey, SetData and Search.
  static bool IsCmb(const ViewCol& c) { return c.obj == u"cmb"; }
  // The current value of a key (a combo's internal value).
  static Str Get(const ViewCol& c) { return u"frn.get(" + Q(c.id) + (IsCmb(c) ? u",-1,1)" : u")"); }
  static Str KeyLit(const ViewCol& c) { return WzrdSqlLit(Get(c)); }
  Str Table() const { return WzrdPerTable(d.per); }
  Str Mask() const { return WzrdPerMask(d.per); }
  static Str Param(int n) { return u"frn.param(" + Dec(n) + u")"; }
  static Str Param(const Str& n) { return u"frn.param(" + n + u")"; }
  bool IsKey(const ViewCol& c) const {
    for (const ViewCol& k : d.keys)
      if (k.id == c.id) return true;
    return false;
  }
  // Belongs before the first use of Table() in a generated function, because the period typed by
  // the user becomes part of the table name and PerOk admits digits alone.
  void PerGuard() {
    if (d.per) t.Line(4, u"if(!PerOk())return 0;");
  }
  // Sets a key field to a value expression; a combo key is positioned by internal value.
  static Str SetKey(const ViewCol& k, const Str& v) {
    // v is script source, not a value, so it is joined into the "val:" argument with "&" and
    // evaluated when the page runs.
    if (IsCmb(k)) return u"frn.setPos(" + Q(k.id) + u",-1,1,\"internal:Y\",\"val:'\" & " + v + u" & \"'\");";
    return u"frn.set(" + Q(k.id) + u"," + v + u");";
  }

  // ---- Fragments -------------------------------------------------------------------------

  Str ColsText() const {
    Str s;
    for (size_t i : d.data) s += (s.empty() ? u"" : u",") + d.cols[i].id;
    return s;
  }
  Str HeadersText() const {
    Str s;
    for (size_t i : d.data) {
      Str n = d.cols[i].name;
      // Search passes the headers in a text where "," parts the items and ":" parts the lists, so
      // either character within a name would shift the columns. "Qty: a,b" becomes "Qty  a b".
      for (zchar& c : n)
        if (c == u':' || c == u',') c = u' ';
      s += (s.empty() ? u"" : u" & \",\" & ") + (u"tr(" + Lit(n) + u")");
    }
    return s;
  }
  // The first data column that is no key describes the record; where the data columns are keys
  // without exception, the text is empty.
  Str DscrColText() const {
    for (size_t i : d.data)
      if (!IsKey(d.cols[i])) return d.cols[i].id;
    return u"";
  }
  Str SetColsText() const {
    Str s;
    for (size_t i : d.data) {
      const ViewCol& c = d.cols[i];
      // Keys are left out because SetData writes them under a condition of its own.
      if (IsKey(c)) continue;
      s += u"Set(" + Q(c.id) + (IsCmb(c) ? u",1);" : u");");
      if (i + 1 < d.cols.size()) s += u' ';
    }
    return s;
  }
  Str DefValsText() const {
    Str s;
    for (size_t i : d.data)
      if (!d.cols[i].defView.empty()) s += u"setXml(defVals," + Q(d.cols[i].id) + u"," + Lit(d.cols[i].defView) + u"); ";
    return s;
  }

  // Fixed lists ("0;" items) and statement-fed combos ("1;" statement;merge;keys;source).
  void Combos() {
    for (size_t i : d.data) {
      const ViewCol& c = d.cols[i];
      // The list or statement starts behind a two-character prefix, so a text of at most two
      // characters holds nothing to build from.
      if (!IsCmb(c) || c.objParams.size() <= 2) continue;
      if (c.objParams[0] == u'0') FixedList(c);
      else if (c.objParams[0] == u'1') StmtCombo(c);
    }
  }
  // Within the list ":" ends an item, "," ends a row and ";" ends the list. For a column c,
  // "0;A:1,B:2" gives row 0 with tr("A") at 0 and "1" at 1, then row 1 with tr("B") and "2". The
  // item at position 0 is the translated one; the others stay as written.
  void FixedList(const ViewCol& c) {
    const Str list = c.objParams.substr(2);
    std::vector<Str> rowsOut;
    Str row, item;
    int rowNo = 0, itemNo = 0;
    auto flushItem = [&] {
      // An empty item takes no position, so in "A::1" the 1 lands at position 1.
      if (item.empty()) return;
      if (itemNo == 0) row += u"\t\t\t\tfrn.setX(tr(" + Lit(item) + u"),";
      else row += u" frn.setX(" + Lit(item) + u",";
      row += Q(c.id) + u"," + Dec(rowNo) + u"," + Dec(itemNo) + u");";
      ++itemNo;
      item.clear();
    };
    auto flushRow = [&] {
      flushItem();
      if (!row.empty()) rowsOut.push_back(row);
      row.clear();
      itemNo = 0;
      // The row number rises even when the row was empty, so "A,,B" fills rows 0 and 2.
      ++rowNo;
    };
    size_t i = 0;
    for (; i < list.size(); ++i) {
      const zchar ch = list[i];
      if (ch == u':') flushItem();
      else if (ch == u',') flushRow();
      else if (ch == u';') break;
      else item += ch;
    }
    // The last row has no comma behind it and is still pending when the loop ends.
    flushRow();
    for (const Str& r : rowsOut) comboList += (comboList.empty() ? u"" : Str(1, kWzrdEol)) + r;
  }
  void StmtCombo(const ViewCol& c) {
    std::vector<Str> parts;
    const Str p = c.objParams.substr(2);
    for (size_t at = 0;;) {
      const size_t e = p.find(u';', at);
      parts.push_back(p.substr(at, e == Str::npos ? Str::npos : e - at));
      if (e == Str::npos) break;
      at = e + 1;
    }
    // Padding to four parts makes the indexes below valid when the definition stops early; the
    // larger of the two sizes keeps parts beyond the fourth.
    parts.resize(std::max<size_t>(parts.size(), 4));
    const Str stmt = parts[0], merge = parts[1], keys = merge.empty() ? u"" : parts[2], src = parts[3];
    if (stmt.empty()) return;
    comboStmt += u"\t\t\t\tzdb.stmt(" + Q(stmt) + u"," + Q(u"dat" + c.id);
    // This source is chosen when the page runs: the configured one if it is not empty, else
    // "z_default".
    if (src == u"z_session")
      comboStmt += u",\"src:'\" & (frn.config(\"server\",\"source\")&!\"\" ? frn.config(\"server\",\"source\") : \"z_default\") & \"'\"";
    else if (!src.empty())
      comboStmt += u",\"src:'" + src + u"'\"";
    comboStmt += u");";
    comboStmt += kWzrdEol;
    Combo* e = nullptr;
    for (Combo& x : combos)
      if (x.id == c.id) e = &x;
    // A column id met again overwrites its entry, so Main names the set once in Exec and fills the
    // combo once.
    if (!e) e = &combos.emplace_back();
    *e = Combo{c.id, merge.empty() || keys.empty() ? u"" : merge, merge.empty() || keys.empty() ? u"" : keys};
  }

  // ---- Frame and Main --------------------------------------------------------------------

  void Head() {
    // Opens class Main and leaves it open; the function sections follow inside it, and All writes
    // the closing brace after the view's own code.
    t.Line(2, u"InstallDriver(\"ZDB8\");");
    t.Line(2, u"class Main {");
    t.Line(3, Str(u"var frn,frP,zdb,") + (d.bZ7 ? u"zd7," : u"") + u"sys;");
    t.Line(3, u"/* PAGE PARAMETERS");
    t.Line(3, u"param(0) = Name of the input field (or grid), in the parent page, that will get the Primary Key of the current record.");
    t.Line(3, u"param(1) = (Optional) Name of the grid's column, in the parent page, that will get the Primary Key (the grid must be specified in the previous parameter)");
    t.Line(3, u"param(2) = (Optional) Control String. Five characters, each a digit:");
    t.Line(7, u"1: Column of the parent grid's row that holds the last key field (0: the object's visible value).");
    t.Line(7, u"2: 0: the catalogue may not be modified. 1: it may (default).");
    t.Line(7, u"3: 0: no inserts and no deletes. 1: allowed (default).");
    t.Line(7, u"4: 0: no navigation. 1: navigation (default). 2: only the last key field may change.");
    t.Line(7, u"5: Record set returned for a combo: 0 none (default); 1 description and key columns;");
    t.Line(7, u"   2 the key columns joined with the description, and key columns; 3 key columns only.");
    t.Line(3, u"param(3) = (Optional) Function name, in the parent page, that shall be executed before returning the control to the parent page.");
    if (d.per)
      t.Line(3, u"param(4) = Name of the input field (or column), in the parent page, that specify the date period to be used.(date)");
    // Shows the number at which the outer keys start, so first must be settled before this text is
    // written.
    if (M() > 1)
      t.Line(3, u"param(" + Dec(first) + u"+n)=(Optional) Name of the input fields (or columns), in the parent page, that specify the Primary Key fields but the last one.");
    t.Line(3, u"Return value = Current positioned record");
    t.Line(3, u"*/");
    t.Line(3, u"var cch1,cch2,cch3,cch4,cch5;//Control characters (control String)");
    t.Line(3, u"var tbl,cols,colsHeaders,dscrCol,defVals;");
  }

  // Shared by Main and by the reconnect in Exec, so that a page returns to the same source after a
  // lost connection.
  Str Connect() const { return d.Sys() ? u"zdb.connect(\"src:sys\");" : u"zdb.connect();"; }

  // The generated order matters: the connection comes before the combo statements, the combos are
  // filled before a combo key is positioned in them, and the keys are set before the first search
  // reads them. The view's initial code runs last, when a record is already on the screen.
  void Main() {
    t.Line(3, u"fun Main() { ");
    t.Line(4, Str(u"frn=new FRNT; frP=new FRNTP; zdb=new ZDB;") + (d.bZ7 ? u" zd7=new ZDB7;" : u"") + u" sys=new SYS;");
    t.Line(4, Connect());
    if (d.bZ7) t.Line(4, u"zd7.connect();");
    t.Line(4, u"cch1=0;cch2=1;cch3=1;cch4=1;cch5=0;//Initializes control characters with default values");
    t.Line(4, u"tbl=" + Q(d.tbl) + u"; cols=" + Q(ColsText()) + u";");
    // Without headers the line is left out, since an assignment with nothing on its right side
    // would not be valid script.
    if (const Str h = HeadersText(); !h.empty()) t.Line(4, u"colsHeaders=" + h + u";");
    t.Line(4, u"dscrCol=" + Q(DscrColText()) + u";");
    if (const Str dv = DefValsText(); !dv.empty()) t.Line(4, dv + u"//Default Column Values(of View)");
    // Gives the period a value from today's date, which a date passed by the parent page replaces
    // further down.
    if (d.per) t.Line(4, u"frn.set(\"z_per\",fnDate(" + Mask() + u",sys.date()));");
    // Fills comboList, comboStmt and combos, so it has to run before the tests below.
    Combos();
    if (!comboList.empty() || !comboStmt.empty()) {
      t.Line(4, u"//Combo Values");
      if (!comboList.empty()) t.Raw(comboList).Eol();
      if (!comboStmt.empty()) {
        t.Raw(comboStmt);
        Str sets;
        for (const Combo& c : combos) sets += (sets.empty() ? u"" : u",") + Q(u"dat" + c.id);
        // One request carries the statements of the combos; if it or a named set fails, Main stops
        // before it looks for a record.
        t.Line(4, u"if(!Exec(" + sets + u"))return 0;");
        for (const Combo& c : combos) {
          const Str data = u"zdb.get(" + Q(u"dat" + c.id) + u")";
          t.Line(4, u"frn.set(" + Q(c.id) + u"," +
                        (c.mergeCols.empty() ? data : u"ComboData(" + data + u"," + Q(c.mergeCols) + u"," + Q(c.pkCols) + u")") +
                        u");");
        }
      }
      t.Line(4, u"//END Combo Values");
    }
    t.Line(4, u"if(frn.nParam()>0){");
    t.Line(5, u"var bGrid,CtrlStr,p;");
    t.Line(5, u"bGrid=trim(" + Param(1) + u")&!\"\"; CtrlStr=trim(" + Param(2) + u");");
    t.Line(5, u"if(CtrlStr&!\"\"){");
    t.Line(6, u"cch1=mid(CtrlStr,0,1); cch2=mid(CtrlStr,1,1); cch3=mid(CtrlStr,2,1); cch4=mid(CtrlStr,3,1); cch5=mid(CtrlStr,4,1);");
    // A grid caller has no combo to refill, so the fifth control digit is switched off for it.
    t.Line(5, u"}if(bGrid)cch5=0;");
    if (d.per) {
      t.Line(5, u"if(bGrid) p=frP.get(" + Param(0) + u",-1," + Param(4) + u"); else p=frP.get(" + Param(4) + u");");
      t.Line(5, u"if(p&!\"\") frn.set(\"z_per\",fnDate(" + Mask() + u",p));");
    }
    const int m = static_cast<int>(M());
    if (m > 1) {
      t.Line(5, u"if(bGrid||cch1){");
      // Without a grid, cch1 is the column of the last key and the outer keys stand in the columns
      // before it. With three keys and cch1=5, key 0 is read from column 3 and key 1 from column
      // 4.
      for (int j = 0; j + 1 < m; ++j)
        t.Line(6, SetKey(Key(j), u"frP.get(" + Param(0) + u",-1,(bGrid ? " + Param(first + j) + u" : cch1-" + Dec(m - 1 - j) + u"))"));
      t.Line(5, u"}else{");
      for (int j = 0; j + 1 < m; ++j) t.Line(6, SetKey(Key(j), u"frP.get(" + Param(first + j) + u")"));
      t.Line(5, u"}");
    }
    const ViewCol& last = Key(M() - 1);
    // The last key has three sources in order of precedence: the grid column named by param(1),
    // the column cch1 of the parent's object, or the value of that object itself.
    t.Line(5, u"if(bGrid) " + SetKey(last, u"frP.get(" + Param(0) + u",-1," + Param(1) + u")") + u" else if(cch1) " +
                  SetKey(last, u"frP.get(" + Param(0) + u",-1,cch1)") + u" else " + SetKey(last, u"frP.get(" + Param(0) + u")"));
    t.Line(4, u"}");
    if (d.addl) t.Line(4, u"InitializeAddlElm();");
    // A numeric key counts as unset at 0, a text key when it is empty.
    const bool num = last.type == u"1" || last.type == u"2";
    // An unset key loads the first record in key order, a set one its own record. The second
    // argument 1 lets this first search pass where cch4 forbids navigation.
    t.Line(4, u"if(" + Get(last) + (num ? u" == 0" : u" &= \"\"") + u") Srch(\"ini\",1); else Srch(\"match\",1);");
    t.Line(4, u"MfyFields();");
    t.Line(4, u"var libData=frn.lib(\"libOrvath\",\"Init\",frn.FileName());//Additional actions from global orvath library");
    t.Line(4, u"frn.exe(getXml(libData,\"libToFrn\"));//Updates screen elements with library instructions");
    if (!d.initialCode.empty()) t.Line(4, u"InitializeAddData();");
    t.Line(3, u"}");
    if (!d.initialCode.empty()) {
      t.Line(3, u"fun InitializeAddData(){");
      t.Line(4, u"//Code that is executed when opening the report screen.");
      t.Tabs(4).Raw(d.initialCode).Eol();
      t.Line(3, u"}");
    }
  }

  // ---- Key conditions and navigation -----------------------------------------------------

  // One alternative per key position j: the keys before j equal, key j beyond its value.
  Str Alt(size_t j, const zchar* op) const { return WzrdKeyAlt(keyLits, j, op); }
  // For keys a=1 and b=2 and the operator ">", the condition reads a>'1' OR a='1' AND b>'2'. SQL
  // binds AND tighter than OR, so the alternatives need no parentheses.
  Str Order(const zchar* op) const {
    Str s;
    for (size_t j = 0; j < M(); ++j) s += (j ? u" & \" OR \" & " : u"") + Alt(j, op);
    return s;
  }
  // With cch4 at 2 the alternative of the last position is used alone: the outer keys stay equal
  // and the last one moves. With a single key both forms are the same, so the test is not written.
  void OrderMode(const zchar* mode, const zchar* op) {
    if (M() > 1)
      t.Line(4, Str(u"if(mode&=\"") + mode + u"\"){ if(cch4==2) return " + Alt(M() - 1, op) + u"; return " + Order(op) + u"; }");
    else
      t.Line(4, Str(u"if(mode&=\"") + mode + u"\") return " + Order(op) + u";");
  }
  void PKcols() {
    const WzrdKeyConds k = WzrdKeyCondsOf(keyLits);
    t.Line(3, u"fun PKcols(mode) {");
    t.Line(4, u"if(mode&=\"match\") return " + k.match + u";");
    OrderMode(u"nxt", u">");
    OrderMode(u"prv", u"<");
    t.Line(4, u"if(mode&=\"val\") return " + k.vals + u";//PK column values");
    t.Line(4, u"if(mode&=\"desc\") return " + Q(k.desc) + u";//PK column names (with \"DESC\"(descendant) token)");
    // Reached by a call without a mode and by a mode that no line above knows; Update, Search and
    // Exit rely on it for the plain name list.
    t.Line(4, u"return " + Q(k.names) + u";//PK column names");
    t.Line(3, u"}");
  }

  // The deletion check: each "@name" becomes the current value of that field, quoted and
  // escaped when a blank or the end follows it; "@name@" enters bare, only after the
  // numeric test passes. Parameters are no names: the view is refused.
  bool VfyDel() {
    t.Line(3, u"fun VfyDel() { //Verifies if this record can be deleted. Returns: 0:not allowed. 1:allowed.");
    t.Line(4, u"if(cch3==0) return 0;");
    t.Line(4, u"var bValid=1,cmd;");
    const Str& sql = d.vfyDelSql;
    if (sql.find(u'@') != Str::npos) {
      // expr starts as an open script literal. At a name it is closed, the value is joined with
      // "&" and a new literal is opened, so "k=@id" becomes "k=" & the quoted value of id & "",
      // with the limit added inside the last literal.
      Str expr = u"\"", checks;
      for (size_t i = 0; i < sql.size();) {
        if (sql[i] != u'@') {
          expr += sql[i++];
          continue;
        }
        size_t e = i + 1;
        while (e < sql.size() && sql[e] != u' ' && sql[e] != u'@') ++e;
        const Str name = sql.substr(i + 1, e - i - 1);
        // The scan stops at a blank, an "@" or the end, so "@id)" yields the name "id)", which is
        // no plain name, and the view is refused.
        if (!WzrdIsName(name)) return false;
        bool cmb = false;
        for (const ViewCol& c : d.cols) cmb = cmb || (c.id == name && IsCmb(c));
        const Str get = u"frn.get(" + Q(name) + (cmb ? u",-1,1)" : u")");
        if (e < sql.size() && sql[e] == u'@') {
          // The value goes into the statement without quotes, so the generated test must come
          // first; a value that fails clears bValid, and the statement is skipped.
          checks += u"if(!" + Str(kWzrdSqlNum) + u"(" + get + u")) bValid=0; ";
          expr += u"\" & " + get + u" & \"";
          i = e + 1;
        } else {
          expr += u"\" & " + WzrdSqlLit(get) + u" & \"";
          // The blank that ended the name is not consumed; the next round copies it into the
          // statement.
          i = e;
        }
      }
      // The answer depends on whether a row exists, so one row is enough.
      if (sql.find(u" LIMIT ") == Str::npos && sql.find(u" limit ") == Str::npos) expr += u" LIMIT 1";
      expr += u"\"";
      if (!checks.empty()) t.Line(4, checks + u"//A bare value must be a number");
      t.Line(4, u"if(bValid){");
      t.Line(5, u"zdb.rst(\"datVfyDel\");");
      t.Line(5, u"cmd=" + expr + u";");
      t.Line(5, u"zdb.stmt(cmd,\"datVfyDel\");");
      t.Line(5, u"if(!Exec(\"datVfyDel\")) return 0;");
      // A row found means the record is still referred to, and the message below then refuses the
      // deletion.
      t.Line(5, u"if(zdb.N(\"datVfyDel\")>0) bValid=0;");
      t.Line(4, u"}");
    } else {
      t.Line(4, u"//PENDING: Specific validation for this catalog needs to be made (Change value of \"bValid\" to 0, if the record cannot be deleted)");
    }
    t.Line(4, u"if(bValid==0){ frn.message(tr(\"Transactions have been made with this record, cannot be deleted\"),tr(\"Error\"),tr(\"&Accept\")); return 0; }");
    t.Line(4, u"return frn.message(tr(\"Please confirm that you want to delete the current record\"),tr(\"Confirmation\"),tr(\"&Accept\"),tr(\"&Cancel\"))==1;");
    t.Line(3, u"}");
    return true;
  }

  void Srch() {
    t.Line(3, u"fun Srch(mode,bNoVerify) { ");
    // The calls in Main pass bNoVerify, so the record the page opens with is loaded even where the
    // user may not navigate.
    t.Line(4, u"if(!bNoVerify && cch4==0)return 0;//Restricted:Navigate records");
    PerGuard();
    t.Line(4, u"var cmd;");
    t.Line(4, u"cmd=\"SELECT \" & cols & \" FROM \" & " + Table() + u";");
    // The modes "ini" and "end" get no condition; they take the first or the last record by the
    // sort order alone.
    t.Line(4, u"if(mode&=\"nxt\" || mode&=\"prv\" || mode&=\"match\") cmd=cmd & \" WHERE \" & PKcols(mode);");
    // Reading backwards needs the descending order: among the keys below the current one, the
    // limit of one row then picks the nearest. Ascending order would give the first record of the
    // table instead.
    t.Line(4, u"if(mode&=\"prv\" || mode&=\"end\") cmd=cmd & \" ORDER BY \" & PKcols(\"desc\"); else cmd=cmd & \" ORDER BY \" & PKcols(\"\");");
    t.Line(4, u"cmd=cmd & \" LIMIT 1\";");
    t.Line(4, u"zdb.rst(\"dat\"); zdb.stmt(cmd,\"dat\");");
    t.Line(4, u"if(!Exec(\"dat\")) return 0;");
    t.Line(4, u"SetData(mode);");
    t.Line(3, u"}");
  }

  void SetData() {
    Str keys;
    // Appended in steps: GCC's -O3 range analysis misreads "literal + temporary" as an
    // overlapping copy (-Wrestrict).
    for (size_t j = 0; j < M(); ++j) {
      if (j) keys += u' ';
      keys += u"Set(";
      keys += Q(Key(j).id);
      keys += IsCmb(Key(j)) ? u",1);" : u");";
    }
    t.Line(3, u"fun SetData(mode) {");
    // An empty result for "nxt", "prv" or "upd" leaves the screen as it is, so stepping past the
    // last record changes nothing. The other three modes go on without a row and refresh the
    // fields.
    t.Line(4, u"if(zdb.N(\"dat\")>0 || mode&=\"match\" || mode&=\"del\" || mode&=\"ini\"){");
    // When "match" finds no row, the key fields keep what was typed, ready for a new record under
    // that key.
    t.Line(5, u"if(mode&!\"match\" || zdb.N(\"dat\")>0){ " + keys + u"} //PK Cols");
    if (const Str cols = SetColsText(); !cols.empty()) t.Line(5, cols);
    if (d.addl) t.Line(5, u"SetDataAddlElm();");
    t.Line(4, u"}");
    t.Line(3, u"}");
    t.Line(3, u"fun Set(obj,offset,col) { var val; if(col&=\"\") col=obj; val=zdb.get(\"dat\",\"r0\",col); "
              u"if(offset) frn.setPos(obj,-1,offset,\"internal:Y\",\"val:'\" & val & \"'\"); else frn.set(obj,val); }");
  }

  // ---- Writing and deleting --------------------------------------------------------------

  void Update() {
    t.Line(3, u"fun Update(obj,offset,col) {");
    t.Line(4, u"var v,t,names,vals,i,n,dv;");
    PerGuard();
    t.Line(4, u"if(col&=\"\") col=obj;");
    t.Line(4, u"if(offset) v=frn.get(obj,-1,offset); else v=frn.get(obj);");
    // From here on v holds a finished SQL literal instead of the field's value, and it enters both
    // the UPDATE and the INSERT as it stands.
    t.Line(4, u"v=" + WzrdSqlLit(u"v") + u"; t=" + Table() + u";");
    t.Line(4, u"zdb.rst(\"datUpd\"); zdb.rst(\"datIns\"); zdb.rst(\"dat\");");
    t.Line(4, u"zdb.stmt(\"UPDATE \" & t & \" SET \" & col & \"=\" & v & \" WHERE \" & PKcols(\"match\"),\"datUpd\");");
    t.Line(4, u"if(cch3>0){");
    t.Line(5, u"names=PKcols() & \",\" & col; vals=PKcols(\"val\") & \",\" & v;");
    // Adds the view's default values to a new record. The column being changed is skipped, since
    // naming it twice would make the INSERT invalid and its typed value must win over the default.
    t.Line(5, u"n=nXml(defVals); for(i=0;i<n;i++){ dv=getXmlX(defVals,5,i); if(dv&!col){ names=names & \",\" & dv; vals=vals & \",\" & " +
                  WzrdSqlLit(u"getXmlX(defVals,4,i)") + u"; } }");
    // The INSERT carries the condition that the UPDATE touched no row, so one request covers
    // changing an old record and creating a new one. It is written under cch3, which decides
    // whether inserts are allowed.
    t.Line(5, u"zdb.stmt(\"INSERT INTO \" & t & \" (\" & names & \") VALUES (\" & vals & \")\",\"datIns\",\"if get(datUpd,N)='0'\");");
    t.Line(5, u"zdb.stmt(\"SELECT \" & cols & \" FROM \" & t & \" WHERE \" & PKcols(\"match\") & \" ORDER BY \" & PKcols() & \" LIMIT 1\",\"dat\",\"if get(datUpd,N)='0'\");");
    t.Line(4, u"}");
    t.Line(4, u"if(!Exec(\"datUpd\",\"datIns\",\"dat\")) return 0;");
    // No row was changed and inserts are off, so the field is set back to its previous value.
    t.Line(4, u"if(cch3==0 && zdb.get(\"datUpd\",\"N\")==0){ frn.message(tr(\"New records not allowed\"),tr(\"Restricted operation\"),tr(\"&Accept\")); frn.set(obj,frn.getPrv(obj)); }");
    // The set "dat" has a row when a record was inserted, and the screen then shows its default
    // values too; after a plain update it has none, and the fields stay untouched.
    t.Line(4, u"SetData(\"upd\");");
    t.Line(3, u"}");
  }

  void Delete() {
    t.Line(3, u"fun Delete() {");
    t.Line(4, u"var t;");
    PerGuard();
    // The check and the user's confirmation come before the first deleting step, the additional
    // elements included.
    t.Line(4, u"if(!VfyDel()) return 0;");
    if (d.addl) t.Line(4, u"DeleteAddlElm();");
    t.Line(4, u"t=" + Table() + u";");
    t.Line(4, u"zdb.rst(\"datDel\"); zdb.rst(\"dat\");");
    t.Line(4, u"zdb.stmt(\"DELETE FROM \" & t & \" WHERE \" & PKcols(\"match\"),\"datDel\");");
    // The screen still holds the deleted key, so PKcols can look for its neighbours: the next
    // record first, and the previous one if that set came back empty. Both statements fill "dat",
    // so SetData need not know which one answered.
    t.Line(4, u"zdb.stmt(\"SELECT \" & cols & \" FROM \" & t & \" WHERE \" & PKcols(\"nxt\") & \" ORDER BY \" & PKcols() & \" LIMIT 1\",\"dat\");");
    t.Line(4, u"zdb.stmt(\"SELECT \" & cols & \" FROM \" & t & \" WHERE \" & PKcols(\"prv\") & \" ORDER BY \" & PKcols(\"desc\") & \" LIMIT 1\",\"dat\",\"if N(dat)='0'\");");
    t.Line(4, u"if(!Exec(\"datDel\",\"dat\")) return 0;");
    // Without navigation there is no other record to move to, so the page closes.
    t.Line(4, u"if(cch4==0) frn.exit(); else SetData(\"del\");");
    t.Line(3, u"}");
  }

  // ---- Dialogs and return ----------------------------------------------------------------

  void Search() {
    Str keys;
    for (const ViewCol& k : d.keys) {
      keys += u',';
      // The suffix "::1" marks a combo key, in line with the offset 1 used elsewhere for its
      // internal value.
      keys += Q(k.id + (IsCmb(k) ? u"::1" : u""));
    }
    Str call;
    // Three tables have search dialogs of their own, which receive the key fields directly. Other
    // tables use the general dialog, which also gets the table and a text of three lists parted by
    // ":": description with keys, data columns and headers. Three empty arguments follow, so its
    // key fields start at prm5.
    if (EqualNoCase(d.tbl, u"invItem")) call = u"Dialog(\"invSearch\"" + keys + u");";
    else if (EqualNoCase(d.tbl, u"acrCustomer")) call = u"Dialog(\"acrSearch\"" + keys + u");";
    else if (EqualNoCase(d.tbl, u"acpSupplier")) call = u"Dialog(\"acpSearch\"" + keys + u");";
    else
      call = Str(u"Dialog(") + (d.Sys() ? u"\"recSearchSys\"" : u"\"recSearch\"") + u"," + Table() +
             u",dscrCol & \",\" & PKcols() & \":\" & cols & \":\" & colsHeaders,\"\",\"\",\"\"" + keys + u");";
    // The dialog can change every key field, so cch4 must be 1; with 2 the outer keys are fixed
    // and the search stays closed.
    t.Line(3, Str(u"fun Search() { ") + (d.per ? u"if(!PerOk())return 0; " : u"") + u"if(cch4==1) " + call + u"}");
  }

  void Exit() {
    const int m = static_cast<int>(M());
    Str pk = u"PKcols()";
    t.Line(3, u"fun Exit() {");
    t.Line(4, u"if(frn.nParam()>0 && trim(" + Param(0) + u")&!\"\"){");
    t.Line(5, u"var cmd,rs,bGrid;");
    // The caller's combo gets its rows before the code further down positions it, because a newly
    // added record has to be in the list to be found there.
    t.Line(5, u"if(cch5>0){");
    t.Line(6, u"if(cch5==2) cmd=\"SELECT \" & PKcols() & \",\" & dscrCol & \" FROM \" & tbl & \" ORDER BY \" & PKcols() & \",\" & dscrCol;//keys, description");
    t.Line(6, u"else if(cch5==3) cmd=\"SELECT \" & PKcols() & \" FROM \" & tbl & \" ORDER BY \" & PKcols();//keys only");
    t.Line(6, u"else cmd=\"SELECT \" & dscrCol & \",\" & PKcols() & \" FROM \" & tbl & \" ORDER BY \" & dscrCol & \",\" & PKcols();//description, keys");
    t.Line(6, u"zdb.rst(\"datCmb\"); zdb.stmt(cmd,\"datCmb\");//every record for the caller's combo");
    t.Line(6, u"if(!Exec(\"datCmb\")) return 0;");
    t.Line(6, u"rs=zdb.get(\"datCmb\");//the record set");
    t.Line(6, u"if(cch5==2) rs=ComboData(rs,PKcols() & \",\" & dscrCol,PKcols());//keys joined with the description");
    t.Line(6, u"if(cch5==3) rs=ComboData(rs,PKcols(),PKcols());//keys joined");
    t.Line(6, u"frP.set(" + Param(0) + u",rs);//into the caller's combo");
    t.Line(5, u"}");
    t.Line(5, u"bGrid=trim(" + Param(1) + u")&!\"\";");
    t.Line(5, u"if(bGrid){");
    // Mirrors the way Main read the keys. With three keys on a period table, the outer ones go to
    // param(5) and param(6), and the last one to param(1) for a grid or param(0) for a field.
    for (int j = 0; j + 1 < m; ++j)
      t.Line(6, u"frP.setX(" + Get(Key(j)) + u"," + Param(0) + u",-1," + Param(first + j) + u");");
    t.Line(6, u"frP.setX(" + Get(Key(m - 1)) + u"," + Param(0) + u",-1," + Param(1) + u");");
    t.Line(5, u"}else if(cch1>0){");
    t.Line(6, u"frP.setPos(" + Param(0) + u",-1,1,\"internal:Y\",\"val:\" & PKcols(\"val\"));");
    t.Line(5, u"}else{");
    for (int j = 0; j + 1 < m; ++j) t.Line(6, u"frP.set(" + Param(first + j) + u"," + Get(Key(j)) + u");");
    t.Line(6, u"frP.set(" + Param(0) + u"," + Get(Key(m - 1)) + u");");
    t.Line(5, u"}");
    // The change event is raised after the key values are written, so the parent's handler sees
    // the complete key; the function named by param(3) follows, and then the page closes.
    t.Line(5, u"frP.scriptElm(" + Param(0) + u",\"OnChange\"," + Param(1) + u");");
    t.Line(4, u"}");
    t.Line(4, u"if(frn.nParam()>0 && trim(" + Param(3) + u")&!\"\") frP.script(" + Param(3) + u");");
    t.Line(4, u"frn.exit();");
    t.Line(3, u"}");
  }

  // ---- Helpers ---------------------------------------------------------------------------

  void Exec() {
    t.Line(3, u"fun Exec(dat1,dat2,dat3,dat4,dat5,dat6,dat7,dat8,dat9,dat10) { //Runs the request; 0 when it or one of the sets failed");
    t.Line(4, u"var okCnc,datSets,n,i,ds,ok,err,ierr,mssg,native1,native2,native3;");
    t.Line(4, u"okCnc=zdb.exec();");
    t.Line(4, u"if(!okCnc){");
    t.Line(5, u"frn.message(tr(\"'Server not found/Connection lost'|An attempt will be made to reestablish the connection.|Please try again\"),tr(\"Connection lost\"),tr(\"&Accept\"));");
    // Reconnects without repeating the request. The zero in okCnc goes back to the caller, which
    // stops, and the user starts the action again.
    t.Line(5, Connect());
    t.Line(4, u"}else{");
    t.Line(5, u"n=0;");
    // Writes five lines of two names each for the ten parameters. Names that are not empty are
    // gathered as r0, r1 and so on, so the check loop below meets no gaps.
    for (int i = 1; i <= 10; i += 2) {
      const Str a = u"dat" + Dec(i), b = u"dat" + Dec(i + 1);
      t.Line(5, u"if(" + a + u"&!\"\"){ setXml(datSets,\"r\" & n," + a + u"); n++; } if(" + b + u"&!\"\"){ setXml(datSets,\"r\" & n," + b + u"); n++; }");
    }
    t.Line(5, u"for(i=0;i<n;i++){");
    t.Line(6, u"ds=getXml(datSets,\"r\" & i); ok=zdb.get(ds,\"ok\");");
    // A set with an empty "ok" is not taken as failed; the first one that holds a false value is
    // reported and ends the check.
    t.Line(6, u"if(ok&!\"\" && !ok){");
    t.Line(7, u"err=zdb.get(ds,\"err\"); ierr=zdb.get(ds,\"ierr\"); mssg=zdb.get(ds,\"mssg\");");
    t.Line(7, u"native1=zdb.get(ds,\"native1\"); native2=zdb.get(ds,\"native2\"); native3=zdb.get(ds,\"native3\");");
    t.Line(7, u"frn.message(tr(\"The following error occurred:\") & \"'\" & mssg & \"'|\" & err & \"|\" & ierr & \"|\" & native1 & \"|\" & native2 & \"|\" & native3 & \"|\",tr(\"Error\"),tr(\"&Accept\"));");
    t.Line(7, u"return 0;");
    t.Line(6, u"}");
    t.Line(5, u"}");
    t.Line(4, u"}");
    t.Line(4, u"return okCnc;");
    t.Line(3, u"}");
  }

  void Dialogs() {
    const Str prms = u"prm0,prm1,prm2,prm3,prm4,prm5,prm6,prm7,prm8,prm9,prm10";
    t.Line(3, u"fun Dialog(pag," + prms + u") { frn.dialog(pag," + prms + u"); }");
    t.Line(3, u"fun DialogCond(pag," + prms + u") { //Opens the specified page as dialog ONLY if prm0 can be modified(prm0 can be a grid and prm1 a column)");
    t.Line(4, u"var bValid=1,a,i;");
    t.Line(4, u"if(prm0&!\"\"){");
    // Tries three attributes in turn and stops at the first "N". The element is asked first and
    // the column named by prm1 second, so a closed grid blocks the dialog whatever its column
    // says.
    t.Line(5, u"for(i=0;i<3 && bValid;i++){");
    t.Line(6, u"a=(i==0 ? \"modify\" : (i==1 ? \"available\" : \"visible\"));");
    t.Line(6, u"if(frn.getAtt(prm0,a)&=\"N\") bValid=0;");
    t.Line(6, u"if(bValid && prm1&!\"\" && frn.getAtt(prm0,a,-1,prm1)&=\"N\") bValid=0;");
    t.Line(5, u"}");
    t.Line(4, u"}");
    t.Line(4, u"if(bValid) frn.dialog(pag," + prms + u");");
    t.Line(3, u"}");
    t.Line(3, u"fun SetMfy(obj,val) { frn.setAtt(obj,\"modify\",(val==1 ? \"Y\" : \"N\")); }");
    t.Line(3, u"fun SetVbl(obj,val) { frn.setAtt(obj,\"visible\",(val==1 ? \"Y\" : \"N\")); }");
  }

  // The general lock comes first and the key fields are set after it. A catalogue that may not be
  // modified therefore still has open keys for navigation when cch4 allows it.
  void MfyFields() {
    t.Line(3, u"fun MfyFields() { //Enable/Disable fields according to control char 2 and 4");
    t.Line(4, u"var val,pag,i,n;");
    t.Line(4, u"if(cch2==0){ pag=frn.dataPag(); n=nXml(pag); for(i=0;i<n;i++) SetMfy(getXmlX(pag,5,i)); }");
    // Outer keys open when cch4 is neither 0 nor 2; the second test below reopens the last key for
    // 2. So 0 locks the keys, 1 opens them and 2 opens the last one.
    t.Line(4, u"if(cch4==0 || cch4==2) val=0; else val=1;");
    for (size_t j = 0; j + 1 < M(); ++j) t.Line(4, u"SetMfy(" + Q(Key(j).id) + u",val);");
    t.Line(4, u"if(cch4==2) val=1;");
    t.Line(4, u"SetMfy(" + Q(Key(M() - 1).id) + u",val);");
    t.Line(3, u"}");
  }

  // With mergeCols "id,name" and PKcols "id", a row holding 7 and Blue gives col0 "7 - Blue" and
  // col1 "7". The key columns start at col1, so a caller can tell them from the joined text.
  void ComboData() {
    t.Line(3, u"fun ComboData(data,mergeCols,PKcols) { //col0: the merge columns joined by \" - \"; col1...: the key columns");
    t.Line(4, u"var res,i,j,n,nm,nk,v,r;");
    t.Line(4, u"nm=strSplit(mergeCols,\",\",-1); nk=strSplit(PKcols,\",\",-1);");
    t.Line(4, u"n=nXml(data);");
    t.Line(4, u"for(i=0;i<n;i++){");
    t.Line(5, u"r=\"r\" & i; v=\"\";");
    t.Line(5, u"for(j=0;j<nm;j++){ if(j>0) v=v & \" - \"; v=v & getXmlAtt(data,r,strSplit(mergeCols,\",\",j)); }");
    t.Line(5, u"setXmlAtt(res,r,\"col0\",v);");
    t.Line(5, u"for(j=0;j<nk;j++) setXmlAtt(res,r,\"col\" & (j+1),getXmlAtt(data,r,strSplit(PKcols,\",\",j)));");
    t.Line(4, u"}");
    t.Line(4, u"return res;");
    t.Line(3, u"}");
  }

  // The typed period goes into the table name: two digits (years) or four (years and months).
  void PerOk() {
    if (!d.per) return;
    t.Line(3, u"fun PerOk() { //1 when the period is digits only, of its length");
    t.Line(4, u"var p,i,c;");
    // i serves as position and as failure mark: -1, set by a wrong length or a character that is
    // no digit, ends the loop and leads to the message.
    t.Line(4, u"p=frn.get(\"z_per\"); i=0;");
    t.Line(4, Str(u"if(strlen(p)!=") + (d.per == 1 ? u"2" : u"4") + u") i=-1;");
    t.Line(4, u"while(i>=0 && i<strlen(p)){ c=mid(p,i,1); if(strcmp(c,\"0\")<0 || strcmp(c,\"9\")>0) i=-1; else i++; }");
    t.Line(4, u"if(i<0){ frn.message(tr(\"Specify the date period you want to work\"),tr(\"Error\"),tr(\"&Accept\")); return 0; }");
    t.Line(4, u"return 1;");
    t.Line(3, u"}");
  }

  void ExtraCode() {
    if (d.extraCode.empty()) return;
    t.Eol();
    t.Line(3, u"//Code Functions defined in view");
    const Str& x = d.extraCode;
    // Cuts the text at CR and indents the pieces again at three tabs. The piece behind the last CR
    // is written before the loop ends, so a text without CR still gives its one line.
    for (size_t at = 0;;) {
      const size_t cr = x.find(u'\r', at);
      t.Tabs(3).Raw(std::u16string_view(x).substr(at, cr == Str::npos ? Str::npos : cr - at)).Eol();
      if (cr == Str::npos) break;
      at = cr + 1;
    }
    t.Eol();
  }

  // ---- Change history --------------------------------------------------------------------

  void ChangeLog() {
    EXml* log = d.changesLog;
    // A view without a log counts as one with no entries, and the comment then holds just its
    // heading.
    const size_t n = log ? log->GetChildCount(nullptr) : 0;
    bool tickets = false;
    // The text's first character is tested, so a ticket that exists but is empty does not open the
    // ticket column.
    for (size_t i = 0; i < n; ++i) tickets = tickets || *GetChildTxt(log->GetChildAt(i), u"ticket");
    t.Line(2, u"/*");
    t.Line(2, tickets ? u"AUTHOR\t\t\t\t\t\t\t\tDATE\t\t\t\tTICKET/IMPROVEMENT\t\t\t\tCHANGE" : u"AUTHOR\t\t\t\t\t\t\t\tDATE\t\t\t\tCHANGE");
    t.Tabs(2).Raw(Str(102, u'-')).Eol();
    int order = 2, yearForm = 1;
    zchar sep = u'-';
    ParseDateMask(u"CCYY-MM-DD", &order, &sep, &yearForm);
    for (size_t i = 0; i < n; ++i) {
      EXml* e = log->GetChildAt(i);
      const Str author = GetChildTxt(e, u"author"), date = GetChildTxt(e, u"date");
      const Str change = GetChildTxt(e, u"change"), ticket = GetChildTxt(e, u"ticket");
      // An entry with its four texts empty would leave a blank line, so it is passed over.
      if (author.empty() && date.empty() && change.empty() && ticket.empty()) continue;
      Str day;
      if (!date.empty()) {
        int y = 0, m = 0, dd = 0;
        // The same order value serves for reading and writing the date, so day and month cannot
        // change places between the two calls.
        ParseDateTxt(date.c_str(), &y, &m, &dd, order);
        zchar buf[16] = {};
        FmtDateTxt(buf, y, m, dd, order, sep, yearForm);
        day = buf;
      }
      // Fewer tabs follow a longer text: 12 characters take 4 off the 10 and leave 6. From 30
      // characters on the count is zero or negative, and Tabs then writes nothing.
      t.Tabs(2).Comment(author).Tabs(10 - static_cast<int>(author.size()) / 3);
      t.Comment(day).Tabs(5 - static_cast<int>(day.size()) / 3);
      if (tickets) t.Comment(ticket).Tabs(10 - static_cast<int>(ticket.size()) / 3);
      t.Comment(change).Eol();
    }
    t.Line(2, u"*/");
  }

  bool All() {
    // Must be set before Head, which prints the number. On a period table param(4) names the
    // period, so the outer keys begin at 5 instead of 4.
    first = d.per ? 5 : 4;
    // PKcols builds its conditions from these literals, so they are collected before the first
    // section is written. The order of d.keys is kept, because it decides sorting and navigation.
    for (const ViewCol& k : d.keys) keyLits.push_back({k.id, KeyLit(k)});
    Head();
    Main();
    PKcols();
    if (!VfyDel()) return false;
    Srch();
    SetData();
    Update();
    Delete();
    Search();
    Exit();
    Exec();
    Dialogs();
    MfyFields();
    ComboData();
    WzrdSqlNumFun(t, 3);
    PerOk();
    ExtraCode();
    t.Line(2, u"}");
    ChangeLog();
    return true;
  }
};

}  // namespace

bool WriteViewScript(const ViewDef& d, WzrdOut& out) {
  // Without a key the index M() - 1 would wrap around, and there would be no condition to find a
  // record by. This refusal leaves out untouched, while one from VfyDel comes after Head, Main and
  // PKcols have written, so out then holds a partial script that must not be used.
  if (d.keys.empty()) return false;
  Writer w(d, out);
  return w.All();
}
