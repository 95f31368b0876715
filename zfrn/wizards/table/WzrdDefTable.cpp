// The table definition reader: the stored page's def block back into a definition.
#include "zfrn/wizards/table/WzrdDefTable.h"

#include <string>
#include <vector>

#include "shared/Escape.h"
#include "xml/EXml.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/table/TableDef.h"

namespace {

using Str = std::u16string;

// Only the space counts here; a tab or a line end would become part of a word.
bool Blank(zchar c) { return c == u' '; }

// An apostrophe at i closes (or opens) a quoted text unless an odd number of backslashes
// stand before it, so that "'a\\'" ends after the escaped backslash.
bool Quote(const Str& t, size_t i) {
  if (t[i] != u'\'') return false;
  size_t n = 0;
  while (n < i && t[i - 1 - n] == u'\\') ++n;
  return n % 2 == 0;
}

// The next unescaped apostrophe from i on, or end.
size_t NextQuote(const Str& t, size_t i, size_t end) {
  while (i < end && !Quote(t, i)) ++i;
  // The result is end itself when no apostrophe is left, so callers can use it as a bound without
  // a further test.
  return i;
}

// UnescTxt works in place on zero-terminated text, so a zero is added first and the text is then
// cut to the length that is left.
Str Unesc(Str v) {
  v.push_back(0);
  UnescTxt(v.data());
  v.resize(std::char_traits<char16_t>::length(v.c_str()));
  return v;
}

// Reading stops at the first character that is no digit: "10,2)" gives 10, and a text that starts
// with anything else gives 0.
int LeadingInt(const Str& t, size_t i, size_t end) {
  long long v = 0;
  while (i < end && t[i] >= u'0' && t[i] <= u'9' && v < 1000000000) v = v * 10 + (t[i++] - u'0');
  return static_cast<int>(v);
}

bool At(const Str& t, size_t i, std::u16string_view w) { return t.compare(i, w.size(), w) == 0; }

// One item [s, e) of the column list.
void Item(const Str& t, size_t s, size_t e, EXml* cols) {
  const size_t n = t.size();
  size_t w = s;
  while (w < e && Blank(t[w])) ++w;
  if (w >= e) return;
  size_t we = w;
  while (we < n && !Blank(t[we])) ++we;  // the word may run past a blank-free item
  if (we > e && t.find(u' ', s) < e) we = e;
  const Str word = t.substr(w, we - w);
  if (word == u"CONSTRAINT") {
    // The search starts at the item, so a parenthesis found at or after e belongs to something
    // later and the constraint gives no key.
    const size_t open = t.find(u'(', s);
    if (open >= e) return;
    int j = 1;
    size_t a = open + 1;
    // The end of the item counts as a separator too. "KEY(a,b)" gives a pk 1 and b pk 2. The
    // lookup creates nothing, so the columns must have been read before the constraint, and an
    // unknown name still uses up its position.
    for (size_t i = a; i <= e; ++i) {
      if (i < e && t[i] != u',' && t[i] != u')') continue;
      const Str name = t.substr(a, i - a);
      if (EXml* c = cols->GetChild(name.c_str(), 0, 0, 0)) c->AddChildDbl(u"pk", j);
      ++j;
      a = i + 1;
      if (i == e || t[i] == u')') break;
    }
    return;
  }
  EXml* c = cols->GetChild(word.c_str(), 0, 1, 0);
  if (!c) return;
  c->AddChild(u"col", word.c_str());
  size_t p = we;
  while (p < n && Blank(t[p])) ++p;
  int type = 0;
  // The place in this list is the type code that TypeText writes from: 0 CHAR, 1 NUMERIC, 2 FLOAT,
  // 3 DATE. An unknown type name stays 0.
  const std::u16string_view kTypes[] = {u"CHAR", u"NUMERIC", u"FLOAT", u"DATE"};
  for (int k = 0; k < 4; ++k) {
    if (At(t, p, kTypes[k]) && p + kTypes[k].size() < n) {
      type = k;
      break;
    }
  }
  c->AddChildDbl(u"type", type);
  // "NUMERIC(10,2)" gives nc 10 and nd 2. With "CHAR(3)" the next comma lies outside the item, so
  // nd is not added.
  const size_t open = t.find(u'(', s);
  if (open < e) {
    if (open + 1 < e) c->AddChildDbl(u"nc", LeadingInt(t, open + 1, e));
    const size_t comma = t.find(u',', open);
    if (comma < e && comma + 1 < e) c->AddChildDbl(u"nd", LeadingInt(t, comma + 1, e));
  }
  // Both spellings are nine characters long with their blanks, which is the 9 in the bound and in
  // the step to the value. The first match ends the search.
  for (size_t i = s; i + 9 <= e; ++i) {
    if (!At(t, i, u" DEFAULT ") && !At(t, i, u" default ")) continue;
    size_t v = i + 9;
    while (v < e && Blank(t[v])) ++v;
    Str val;
    if (v < e && t[v] == u'\'') {
      // An unclosed text runs to the end of the item, because NextQuote then returns e.
      const size_t close = NextQuote(t, v + 1, e);
      val = Unesc(t.substr(v + 1, close - v - 1));
    } else {
      size_t ve = v;
      while (ve < e && !Blank(t[ve]) && t[ve] != u',') ++ve;
      val = t.substr(v, ve - v);
    }
    c->AddChild(u"def", val.c_str());
    break;
  }
}

// The items between the first "(" and the next ")", each a child "col" + j of entry.
void IndexCols(const Str& t, EXml* entry) {
  const size_t open = t.find(u'(');
  if (open == Str::npos) return;
  int j = 1;
  size_t a = open + 1;
  // The end of the text also ends a name, so a list without ")" still yields its last column.
  // "t(a,b)" gives col1 = a and col2 = b.
  for (size_t i = a; i <= t.size(); ++i) {
    if (i < t.size() && t[i] != u',' && t[i] != u')') continue;
    entry->AddChild((u"col" + TblDec(j)).c_str(), t.substr(a, i - a).c_str());
    ++j;
    a = i + 1;
    if (i == t.size() || t[i] == u')') break;
  }
}

}  // namespace

// A single pass cuts the list into items at its outer commas. s is the start of the current item,
// and 0 means that the opening parenthesis has not been met yet.
void ParseCreateTable(Str& t, EXml* def) {
  EXml* cols = def->GetChild(u"cols", 0, 1, 0);
  const size_t n = t.size();
  size_t s = 0;
  for (size_t i = 0; i < n; ++i) {
    const zchar ch = t[i];
    if (ch == u'(') {
      if (s == 0) {
        s = i + 1;
      } else {
        // Sizes and key lists are jumped over whole, so the comma in "a NUMERIC(10,2),b DATE" does
        // not split the first item.
        const size_t close = t.find(u')', i + 1);
        i = close == Str::npos ? n : close;
      }
    } else if (Quote(t, i)) {
      // A quoted default is skipped up to its closing apostrophe, as commas and parentheses inside
      // it are plain text.
      i = NextQuote(t, i + 1, n);
    } else if (ch == u',' || ch == u')') {
      Item(t, s, i, cols);
      s = i + 1;
    }
  }
}

void ParseInsert(Str& t, EXml* def) {
  EXml* data = def->GetChild(u"data", 0, 1, 0);
  // The row number is the count before the row is added, so rows run from 0. The row stays, empty,
  // when the statement turns out to have no lists.
  EXml* row = data->AddChildByCode(u'r', static_cast<int>(data->GetChildCount(nullptr)), nullptr);
  const size_t n = t.size();
  size_t np = t.find(u'(');
  if (np == Str::npos) return;
  const size_t namesEnd = t.find(u')', np);
  if (namesEnd == Str::npos) return;
  size_t vp = t.find(u'(', namesEnd);
  if (vp == Str::npos) return;
  ++np, ++vp;
  // Names and values are walked in step, one pair per turn: "(a,b) VALUES ('x,y',5)" gives a = x,y
  // and b = 5.
  for (;;) {
    size_t ne = np;
    while (ne < n && t[ne] != u',' && t[ne] != u')') ++ne;
    size_t ve = vp;
    while (ve < n && t[ve] != u',' && t[ve] != u')') {
      // From an opening apostrophe the scan jumps to the closing one, so a comma or ")" inside the
      // text does not end the value.
      if (Quote(t, ve)) ve = NextQuote(t, ve + 1, n);
      if (ve < n) ++ve;
    }
    if (ve > n) ve = n;
    Str val = t.substr(vp, ve - vp);
    // The outer apostrophes go before the unescaping; afterwards they could not be told from
    // apostrophes of the value itself.
    if (!val.empty() && val[0] == u'\'') val.erase(0, 1);
    if (!val.empty() && val.back() == u'\'') val.pop_back();
    row->AddChild(t.substr(np, ne - np).c_str(), Unesc(val).c_str());
    // The shorter list decides: surplus names or values are dropped.
    if (ne >= n || ve >= n || t[ne] == u')' || t[ve] == u')') break;
    np = ne + 1;
    vp = ve + 1;
  }
}

int WzrdDefTable(EXml* result, EXml* holder) {
  EXml* pag = holder ? holder->GetChild(u"pag", 0, 0, 0) : nullptr;
  EXml* stored = pag ? pag->GetChild(u"def", 0, 0, 0) : nullptr;
  if (!result || !pag || !pag->GetChild(u"grp", 0, 0, 0) || !stored) return 0;
  try {
    // The definition is built in a scratch element and copied to result at the end, so a failure
    // while reading adds nothing to result.
    WzrdElm holder(Frn().xml);
    EXml* d = holder.Get();
    if (!d) return 0;
    const Str title = pag->GetAttVal(u"tit");
    EXml* dscrElm = stored->GetChild(u"dscr", 0, 0, 0);
    const Str dscr = dscrElm ? dscrElm->GetVal() : u"";
    EXml* cols = d->GetChild(u"cols", 0, 1, 0);
    int plain = 0;
    for (size_t i = 0; i < stored->GetChildCount(nullptr); ++i) {
      EXml* c = stored->GetChildAt(i);
      const Str tag = c->GetName();
      if (tag == u"stmt") {
        Str s = c->GetVal();
        const size_t L = s.size();
        if (L > 12 && At(s, 0, u"CREATE TABLE")) {
          ParseCreateTable(s, d);
        } else if ((L > 12 && At(s, 0, u"CREATE INDEX")) || (L > 19 && At(s, 0, u"CREATE UNIQUE INDEX"))) {
          // Character 7 is the "I" of "CREATE INDEX" or the "U" of "CREATE UNIQUE INDEX", so this
          // counts the indexes that are not unique.
          if (s[7] == u'I') ++plain;
          EXml* index = d->GetChild(u"index", 0, 1, 0);
          IndexCols(s, index->AddChildByCode(u'r', static_cast<int>(index->GetChildCount(nullptr)), nullptr));
        } else if (L >= 12 && At(s, 0, u"INSERT INTO")) {
          ParseInsert(s, d);
        }
      } else if (tag == u"col") {
        const Str name = c->GetAttVal(u"name");
        // The lookup creates nothing, so a col element counts only after the CREATE TABLE
        // statement that names its column. StoredDef writes them in that order.
        EXml* col = cols->GetChild(name.c_str(), 0, 0, 0);
        if (!col) continue;
        const Str keyDate = c->GetAttVal(u"keyDate");
        // This reverses what StoredDef writes: Y is per 1 and M is per 2, and the column carrying
        // it becomes the definition's date column.
        if (!keyDate.empty() && (keyDate[0] == u'Y' || keyDate[0] == u'M')) {
          d->AddChild(u"date", name.c_str());
          d->AddChildDbl(u"per", keyDate[0] == u'Y' ? 1 : 2);
        }
        const Str tbl = c->GetAttVal(u"tbl");
        if (!tbl.empty()) col->AddChild(u"tbl", tbl.c_str());
        col->AddChild(u"name", c->GetAttVal(u"dscr"));
        col->AddChild(u"z7", c->GetAttVal(u"z7"));
        col->AddChild(u"dscr", c->GetAttVal(u"dscr"));
        col->AddChild(u"dscr2", c->GetVal());
        col->AddChild(u"id", c->GetAttVal(u"id"));
      }
    }
    // The page title holds the table name, as WriteTablePage sets it.
    d->AddChild(u"tbl", title.c_str());
    d->AddChild(u"dscr", dscr.c_str());
    d->AddChild(u"z7", stored->GetAttVal(u"z7"));
    d->AddChild(u"sysTable", stored->GetAttVal(u"sysTable"));
    d->AddChild(u"changeLog", stored->GetAttVal(u"changeLog"));
    // Despite its name, "unique" holds the number of plain indexes, which IndexStmt subtracts from
    // the total. It is left out at 0, which TblDef::Read takes a missing child to mean.
    if (plain) d->AddChildDbl(u"unique", plain);
    result->CopyChildren(d);
    return 1;
  } catch (...) {
    return 0;
  }
}
