// The table wizard: the definition read and checked, the maintenance page with its input
// group, the stored definition with the CREATE TABLE, index and INSERT statements, then the
// page script.
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "api/ApiTbl.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/table/TableDef.h"
#include "zfrn/xml/SchemaText.h"

namespace {

// A missing element and a missing child both read as empty text, so callers need no null tests for
// optional settings.
std::u16string Txt(EXml* e, const zchar* name) {
  EXml* c = e ? e->GetChild(name, 0, 0, 0) : nullptr;
  return c ? c->GetVal() : u"";
}
int Int(EXml* e, const zchar* name) {
  EXml* c = e ? e->GetChild(name, 0, 0, 0) : nullptr;
  return c ? c->GetValInt() : 0;
}
int ValInt(const std::u16string& t) { return TxtToInt(t.c_str()); }

// An integer text as sizes are written bare into SQL: empty, or an optional "-" and digits.
bool SizeOk(const std::u16string& t) {
  size_t i = !t.empty() && t[0] == u'-' ? 1 : 0;
  // Reaching the end here means the text was empty, which is allowed, or a lone "-", which is not.
  if (i == t.size()) return t.empty();
  for (; i < t.size(); ++i)
    if (t[i] < u'0' || t[i] > u'9') return false;
  return true;
}

bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool Blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace

// Accepts an optional sign, digits with at most one point, and an optional exponent, with blanks
// around them. " +1.5e3 " passes and out gets "+1.5e3"; ".5" and "5." pass too. out is written
// only on success and holds the text as typed, not a converted value.
bool TblIsNumber(std::u16string_view text, std::u16string* out) {
  size_t b = 0, e = text.size();
  while (b < e && Blank(text[b])) ++b;
  while (e > b && Blank(text[e - 1])) --e;
  const std::u16string_view t = text.substr(b, e - b);
  size_t i = 0;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (Digit(t[i])) ++digits;
    else if (t[i] == u'.' && !point) point = true;
    else break;
  }
  // Digits on either side of the point count, so "", "+" and "." end here.
  if (!digits) return false;
  if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
    ++i;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    size_t exp = 0;
    while (i < t.size() && Digit(t[i])) ++i, ++exp;
    // An exponent mark needs at least one digit after it: "1e" and "1e+" fail.
    if (!exp) return false;
  }
  // Anything left over fails the whole text, such as the second point in "1.2.3", where the loop
  // above stopped.
  if (i != t.size()) return false;
  if (out) out->assign(t);
  return true;
}

std::u16string TblDec(long long v) { return FromUtf8(std::to_string(v)); }

std::u16string TblCol::LookupPage() const {
  // "cust" becomes "zd_cust" while "zd_cust" stays as it is. The prefix alone is not taken as
  // prefixed, since something must follow it.
  if (tbl.size() > 3 && tbl.compare(0, 3, u"zd_") == 0) return tbl;
  return u"zd_" + tbl;
}

// Fills the definition and checks it on the way, so after false the fields may be partly set and
// must not be used. cols and key are appended to and not cleared, so each TblDef is meant for a
// single call.
bool TblDef::Read(EXml* def) {
  EXml* cl = def->GetChild(u"cols", 0, 0, 0);
  index = def->GetChild(u"index", 0, 0, 0);
  data = def->GetChild(u"data", 0, 0, 0);
  per = Int(def, u"per");
  unique = Int(def, u"unique");
  tbl = Txt(def, u"tbl");
  dscr = Txt(def, u"dscr");
  date = Txt(def, u"date");
  z7 = Txt(def, u"z7");
  sysTable = Txt(def, u"sysTable");
  changeLog = Txt(def, u"changeLog");
  sys = sysTable == u"Y";
  if (!cl || !cl->GetChildCount(nullptr) || tbl.empty()) return false;
  // Table and column names go into the SQL and the page script without quotes, so they have to
  // pass as names before anything is written.
  if (!WzrdIsName(tbl, WzrdName::Table) || (!date.empty() && !WzrdIsName(date))) return false;
  // Unnamed entries are included in this count although they never reach cols, so colCount can be
  // larger than cols.size().
  colCount = cl->GetChildCount(nullptr);
  for (size_t i = 0; i < colCount; ++i) {
    EXml* e = cl->GetChildAt(i);
    TblCol c;
    c.col = Txt(e, u"col");
    // Overwritten on each turn, so after the loop it tells whether the last entry had a name.
    lastIsNamed = !c.col.empty();
    if (c.col.empty()) continue;
    c.type = Int(e, u"type");
    c.pk = Int(e, u"pk");
    c.nc = Txt(e, u"nc");
    c.nd = Txt(e, u"nd");
    c.def = Txt(e, u"def");
    c.dscr = Txt(e, u"dscr");
    c.dscr2 = Txt(e, u"dscr2");
    c.id = Txt(e, u"id");
    c.z7 = Txt(e, u"z7");
    c.z7Val = ValInt(c.z7);
    c.tbl = Txt(e, u"tbl");
    c.label = c.dscr.empty() ? c.col : c.dscr;
    if (!WzrdIsName(c.col) || (!c.tbl.empty() && !WzrdIsName(c.tbl, WzrdName::Table))) return false;
    // The sizes are written bare into the type text of CREATE TABLE.
    if (!SizeOk(c.nc) || !SizeOk(c.nd)) return false;
    // Number defaults are written without quotes, so other text fails the definition. Input and
    // output are the same field, which leaves the default trimmed.
    if ((c.type == 1 || c.type == 2) && !c.def.empty() && !TblIsNumber(c.def, &c.def)) return false;
    cols.push_back(std::move(c));
  }
  // Key positions 1 up to the number of columns, equal positions in column order.
  for (size_t p = 1; p <= colCount; ++p)
    for (size_t i = 0; i < cols.size(); ++i)
      if (cols[i].pk == static_cast<int>(p)) key.push_back(i);
  // key holds indexes into cols, not column numbers of the input: with pk values 2, 1, 0 it is {1,
  // 0}. A table without a key is refused, because the key constraint and the record statements are
  // built from it.
  if (key.empty()) return false;
  // Index columns go bare into the index statements.
  const size_t n = index ? index->GetChildCount(nullptr) : 0;
  for (size_t j = 0; j < n; ++j) {
    EXml* e = index->GetChildAt(j);
    for (size_t k = 0; k < e->GetChildCount(nullptr); ++k) {
      const zchar* v = e->GetChildAt(k)->GetVal();
      // An empty index column is let through, since IndexStmt leaves it out.
      if (*v && !WzrdIsName(v)) return false;
    }
  }
  return true;
}

// The order is that of cols, with no blanks after the commas.
std::u16string TblDef::ColList() const {
  std::u16string s;
  for (const TblCol& c : cols) {
    if (!s.empty()) s += u',';
    s += c.col;
  }
  return s;
}

// The order is that of the key positions, which may differ from the column order.
std::u16string TblDef::KeyText() const {
  std::u16string s;
  for (size_t k : key) {
    if (!s.empty()) s += u',';
    s += cols[k].col;
  }
  return s;
}

namespace {

// ==== The input group ===========================================================================

void LabelCell(WzrdOut& t, std::u16string_view label, int cells) {
  t.Raw(u"<br/><sp/><txt dim=\"").Int(cells).Raw(u"\">").Xml(label).Raw(u"</txt><tab/>").Eol();
  // The indent is for the input element that the caller writes next.
  t.Tabs(2);
}

void ColInput(WzrdOut& t, const TblCol& c) {
  std::u16string w;
  // The width follows the size: 15 for a date, 8 when nc is empty or not positive, 2 for a single
  // character, otherwise nc itself, so nc "30" gives dim "30,1".
  if (c.type == 3) w = u"15";
  else if (ValInt(c.nc) <= 0) w = u"8";
  else if (ValInt(c.nc) == 1) w = u"2";
  else w = c.nc;
  t.Raw(u"<inp").Att(u"id", c.col).Att(u"dim", w + u",1").Att(u"brdr", u"2,1")
      .Att(u"bclr", u"255,255,255");
  if (c.type == 1 || c.type == 2) t.Att(u"type", u"number");
  else if (c.type == 3) t.Att(u"type", u"timestamp");
  // Type 2 has no size of its own in the definition's SQL, so it gets fixed values here; a date
  // gets neither nc nor nd.
  if (c.type == 0 || c.type == 1) t.Att(u"nc", c.nc);
  else if (c.type == 2) t.Att(u"nc", u"17");
  if (c.type == 1) t.Att(u"nd", c.nd);
  else if (c.type == 2) t.Att(u"nd", u"-1");
  // A changed key value looks up the matching record, while any other change updates just that
  // column.
  t.Att(u"OnChange", c.pk != 0 ? u"Srch(match)" : u"Update(" + c.col + u")");
  if (!c.dscr2.empty()) t.Att(u"tooltip", c.dscr2);
  const std::u16string dialog = u"Dialog(" + c.LookupPage() + u"," + c.col + u")";
  if (!c.tbl.empty()) t.Att(u"OnF10", dialog);
  t.Raw(u"/>");
  if (!c.tbl.empty()) {
    // The button opens the same dialog as F10 in the input.
    t.Eol().Tabs(2).Raw(u"<but id=\"a\" dim=\"1,0\" brdr=\"2,0\" text=\"!\"").Att(u"OnEnter", dialog)
        .Raw(u"/>");
  }
}

void InputGroup(WzrdOut& t, const TblDef& d, int cells) {
  t.Tabs(1).Raw(u"<grp dim=\"1,-1,10,20\" OnPgUp=\"Srch(prv)\" OnPgDn=\"Srch(nxt)\" OnCtrIni=\"Srch(ini)\""
               u" OnCtrEnd=\"Srch(end)\" OnCtrDel=\"Delete()\" OnF9=\"Search()\" OnEnter=\"Exit()\""
               u" brdr=\"2,1\" clr=\"0,0,0\" bclr=\"213,210,210\">")
      .Eol()
      .Tabs(2);
  // With a date period set, an extra input comes before the columns. It belongs to no column, and
  // a change in it starts again from the first record.
  if (d.per != 0) {
    LabelCell(t, d.per == 1 ? u"Year" : u"Year Month", cells);
    t.Raw(u"<inp id=\"z_per\"").Att(u"dim", d.per == 1 ? u"2,1" : u"4,1")
        .Raw(u" brdr=\"2,1\" bclr=\"255,255,255\" type=\"number\" fmt=\"5\" nc=\"4\" nd=\"0\""
             u" OnChange=\"Srch(ini)\" tooltip=\"Specify the date period you want to work\"/>");
  }
  for (const TblCol& c : d.cols) {
    LabelCell(t, c.label, cells);
    ColInput(t, c);
  }
  t.Raw(u"<br/><br/><sp/><txt>*Press &lt;F9&gt; for search</txt>").Eol();
  t.Line(1, u"</grp>");
}

// ==== The stored definition and its statements =================================================

std::u16string TypeText(const TblCol& c) {
  // The text starts with a blank because CreateTable puts it straight after the column name. The
  // type words are those that Item recognises, so both have to change together. With nc "10" and
  // no nd the result is " NUMERIC(10,0)".
  switch (c.type) {
    case 1: return u" NUMERIC(" + c.nc + u"," + (c.nd.empty() ? u"0" : c.nd) + u")";
    case 2: return u" FLOAT";
    case 3: return u" DATE";
    default: return u" CHAR(" + c.nc + u")";
  }
}

// For a key a CHAR(3) and b NUMERIC(10,2) with default 0 in table t this gives "CREATE TABLE t (a
// CHAR(3),b NUMERIC(10,2) default 0, CONSTRAINT pk_t PRIMARY KEY(a))". ParseCreateTable reads this
// form back.
std::u16string CreateTable(const TblDef& d) {
  std::u16string s = u"CREATE TABLE " + d.tbl + u" (";
  for (const TblCol& c : d.cols) {
    s += c.col + TypeText(c);
    if (!c.def.empty()) {
      s += u" default ";
      // TblDef::Read has already made sure that this default is a number; other defaults are
      // escaped and quoted.
      if (c.type == 1 || c.type == 2) s += c.def;
      else s.append(u"'").append(WzrdEscScr(c.def)) += u'\'';
    }
    // The comma also follows the last column, because the key constraint always comes after it.
    s += u',';
  }
  return s + u" CONSTRAINT pk_" + d.tbl + u" PRIMARY KEY(" + d.KeyText() + u"))";
}

size_t CountedIndexes(EXml* index) {
  size_t n = 0;
  for (size_t i = 0; index && i < index->GetChildCount(nullptr); ++i)
    if (index->GetChildAt(i)->GetChildCount(nullptr) >= 2) ++n;
  return n;
}

// Index j (from 1) of n, made from the j-th entry by position; empty when it has no column.
std::u16string IndexStmt(const TblDef& d, size_t j, size_t n) {
  EXml* e = d.index->GetChildAt(j - 1);
  std::u16string cols;
  for (size_t k = 0; e && k < e->GetChildCount(nullptr); ++k) {
    const zchar* v = e->GetChildAt(k)->GetVal();
    // Read lets empty columns pass, so they are dropped here before a comma is placed.
    if (!*v) continue;
    if (!cols.empty()) cols += u',';
    cols += v;
  }
  if (cols.empty()) return u"";
  // The plain indexes are the last d.unique ones: with n 3 and unique 1, indexes 1 and 2 are
  // UNIQUE and 3 is not.
  const long long plainFrom = static_cast<long long>(n) - d.unique;  // UNIQUE up to here
  std::u16string s = u"CREATE ";
  if (static_cast<long long>(j) <= plainFrom) s += u"UNIQUE ";
  // The number has at least two digits, so the third index of table t is named sindt03.
  s += u"INDEX sind" + d.tbl + (j < 10 ? u"0" : u"") + TblDec(static_cast<long long>(j));
  return s + u" ON " + d.tbl + u"(" + cols + u")";
}

// Values are taken in the order of the table's columns, not of the row. A column without a usable
// value is left out of both lists, so the database gives it its default.
std::u16string InsertStmt(const TblDef& d, EXml* row) {
  std::u16string names, vals;
  for (const TblCol& c : d.cols) {
    EXml* v = row->GetChild(c.col.c_str(), 0, 0, 0);
    if (!v) continue;
    const std::u16string val = v->GetVal();
    std::u16string taken;
    if (c.type == 0 || c.type == 3) {
      if (val.empty()) continue;
      taken.assign(u"'").append(WzrdEscScr(val)) += u'\'';
    } else if (c.type == 1 || c.type == 2) {
      // Only a whole decimal number is written bare; any other text stays out of the SQL.
      if (!TblIsNumber(val, &taken)) continue;
      // A value this close to zero counts as not given.
      if (std::fabs(std::strtod(ToUtf8(taken).c_str(), nullptr)) <= 0.000001) continue;
    } else {
      continue;
    }
    if (!names.empty()) names += u',', vals += u',';
    names += c.col;
    vals += taken;
  }
  // A row without any value gives no statement, and Stmt writes nothing for an empty text.
  if (names.empty()) return u"";
  return u"INSERT INTO " + d.tbl + u" (" + names + u") VALUES (" + vals + u")";
}

void Stmt(WzrdOut& t, const std::u16string& s) {
  if (s.empty()) return;
  // Inside CDATA the "<", "&" and quotes of a statement can stand unescaped.
  t.Tabs(2).Raw(u"<stmt>").BeginCData().Raw(s).EndCData().Raw(u"</stmt>").Eol();
}

void StoredDef(WzrdOut& t, const TblDef& d) {
  t.Tabs(1).Raw(u"<def");
  if (!d.z7.empty()) t.Att(u"z7", d.z7);
  if (!d.sysTable.empty()) t.Att(u"sysTable", d.sysTable);
  if (!d.changeLog.empty()) t.Att(u"changeLog", d.changeLog);
  t.Raw(u">").Eol();
  if (!d.dscr.empty()) t.Tabs(2).Raw(u"<dscr>").Xml(d.dscr).Raw(u"</dscr>").Eol();
  // CREATE TABLE goes first: the reader attaches the col elements below to the columns that this
  // statement creates.
  Stmt(t, CreateTable(d));
  const size_t n = CountedIndexes(d.index);
  for (size_t j = 1; j <= n; ++j) Stmt(t, IndexStmt(d, j, n));
  for (size_t i = 0; d.data && i < d.data->GetChildCount(nullptr); ++i)
    Stmt(t, InsertStmt(d, d.data->GetChildAt(i)));
  for (const TblCol& c : d.cols) {
    // Only these three texts decide whether a column gets an element.
    if (c.id.empty() && c.dscr.empty() && c.dscr2.empty()) continue;
    t.Tabs(2).Raw(u"<col").Att(u"name", c.col);
    if (!c.id.empty()) t.Att(u"id", c.id);
    t.Att(u"dscr", c.dscr);
    // The date column alone carries the period, as Y for per 1 and M for any other period.
    if (d.per != 0 && !d.date.empty() && d.date == c.col) t.Att(u"keyDate", d.per == 1 ? u"Y" : u"M");
    if (c.z7Val >= 1) t.Att(u"z7", c.z7);
    if (!c.tbl.empty()) t.Att(u"tbl", c.tbl);
    t.Raw(u">").Xml(c.dscr2).Raw(u"</col>").Eol();
  }
  t.Line(1, u"</def>");
}

}  // namespace

void WriteTablePage(const TblDef& d, std::u16string& out, int labelCells) {
  WzrdOut t;
  t.Line(0, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
  t.Raw(u"<pag").Att(u"xmlns", kPageNamespace).Att(u"tit", d.tbl).Att(u"roles", u"TOPMANAGER")
      .Raw(u">").Eol();
  InputGroup(t, d, labelCells);
  StoredDef(t, d);
  // The script is appended to the same text, so it has to be written before the page element is
  // closed.
  WriteTableScript(d, t.Str());
  t.Line(0, u"</pag>");
  out = std::move(t.Str());
}

int WzrdTable(EXml* result, EXml* args) {
  // The definition is the second child of args.
  EXml* def = args && result ? args->GetChildAt(1) : nullptr;
  if (!def) return 0;
  try {
    ApiTbl* api = Frn().api;
    WzrdMsr msr(api);
    TblDef d;
    if (!d.Read(def)) return 0;
    int cells = 0;
    for (const TblCol& c : d.cols) {
      int w = 0, h = 0;
      // A label that can't be measured counts as width 0 and so still gets the two spare cells
      // below.
      if (!api || !api->MsrGetDim || !api->MsrGetDim(&w, &h, c.label.c_str(), -1)) w = 0;
      // Widths are rounded up to whole cells of ten, plus two: 85 gives 9 + 2 = 11. The widest
      // label sets the width for all of them.
      cells = std::max(cells, (w + 9) / 10 + 2);
    }
    std::u16string page;
    WriteTablePage(d, page, std::min(cells, 9999));
    // result is set only once the whole page has been composed.
    result->SetVal(page.c_str());
    return 1;
  } catch (...) {
    return 0;
  }
}
