// The wizard built-in and ParseCreateTable.
#include "zscr/builtins/Wizard.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "shared/ztext.h"
#include "xml/EXml.h"

namespace {

using Txt = std::u16string;

// Line breaks and tabs separate words as blanks do, so statements written over several
// lines read the same as on one.
bool IsBlank(zchar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The next single quote at or after i that no backslash precedes; npos when none.
size_t CloseQuote(const Txt& t, size_t i) {
  for (; i < t.size(); ++i)
    if (t[i] == '\'' && (i == 0 || t[i - 1] != '\\')) return i;
  return Txt::npos;
}

size_t SkipBlanks(const Txt& t, size_t i) {
  while (i < t.size() && IsBlank(t[i])) ++i;
  return i;
}

size_t WordEnd(const Txt& t, size_t i) {
  while (i < t.size() && !IsBlank(t[i])) ++i;
  return i;
}

// The word is matched as a case-sensitive prefix at the given position, so DATETIME counts as
// DATE; a word that matches none, such as INTEGER, is taken as character data.
int ColTypeOf(const Txt& item, size_t at) {
  static const struct { const zchar* word; int type; } kTypes[] = {
      {u"CHAR", kColChar}, {u"NUMERIC", kColNumeric}, {u"FLOAT", kColFloat}, {u"DATE", kColDate}};
  for (const auto& k : kTypes)
    if (item.compare(at, TxtLen(k.word), k.word) == 0) return k.type;
  return kColChar;
}

// The default value after " DEFAULT " or " default ": quoted up to the closing quote
// (escaped quotes stay as written), else up to the next blank or comma.
bool ReadDefault(const Txt& item, Txt* out) {
  size_t at = Txt::npos;
  for (const zchar* key : {u" DEFAULT ", u" default "}) {
    const size_t f = item.find(key);
    // Both keywords are nine units long with their blanks, so f + 9 is the first unit after them.
    if (f < at) at = f + 9;
  }
  if (at == Txt::npos) return false;
  at = SkipBlanks(item, at);
  if (at < item.size() && item[at] == '\'') {
    // DEFAULT 'N' gives N without the quotes; when the closing quote is missing, the value is the
    // rest of the item.
    const size_t close = CloseQuote(item, at + 1);
    *out = item.substr(at + 1, close == Txt::npos ? Txt::npos : close - at - 1);
  } else {
    size_t e = at;
    while (e < item.size() && !IsBlank(item[e]) && item[e] != ',') ++e;
    *out = item.substr(at, e - at);
  }
  return true;
}

// A CONSTRAINT item: the names in its first parentheses become key positions 1, 2, ...
// The columns read so far, with an index by name: a statement may list many columns.
struct ColList {
  std::vector<CreateCol> cols;
  // Holds positions and not pointers, because the vector moves its elements when it grows.
  std::unordered_map<Txt, size_t> byName;

  CreateCol* Find(const Txt& name) {
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : &cols[it->second];
  }
  // The name is entered before the vector grows, so cols.size() is the index of the new column.
  // The returned pointer holds until the next Add.
  CreateCol* Add(const Txt& name) {
    byName.emplace(name, cols.size());
    cols.emplace_back();
    cols.back().name = name;
    return &cols.back();
  }
};

// Marks columns that are already in the list, so the key has to follow its columns in the
// statement; a name that is not found is skipped.
void ReadKey(const Txt& item, ColList& cols) {
  const size_t open = item.find(u'(');
  if (open == Txt::npos) return;
  const size_t close = item.find(u')', open);
  const Txt list = item.substr(open + 1, close == Txt::npos ? Txt::npos : close - open - 1);
  int pos = 0;
  // The last name has no comma after it: comma is then the list size, and i = comma + 1 ends the
  // loop.
  for (size_t i = 0; i <= list.size();) {
    size_t comma = list.find(u',', i);
    if (comma == Txt::npos) comma = list.size();
    // Blanks around a name are layout, as in "(a, b)".
    size_t b = SkipBlanks(list, i), e = comma;
    while (e > b && IsBlank(list[e - 1])) --e;
    const Txt name = list.substr(b, e - b);
    // Counts before the lookup, so an unknown name still uses up a position: in (a, x, b) without
    // a column x, b gets 3.
    ++pos;
    if (CreateCol* c = cols.Find(name)) c->pk = pos;
    i = comma + 1;
  }
}

void ReadItem(const Txt& item, ColList& cols) {
  const size_t b = SkipBlanks(item, 0), e = WordEnd(item, b);
  if (b == e) return;
  const Txt name = item.substr(b, e - b);
  if (name == u"CONSTRAINT") {
    ReadKey(item, cols);
    return;
  }
  // A repeated column name updates the entry it already has, so names stay unique and the first
  // position in the list is kept.
  CreateCol* col = cols.Find(name);
  if (!col) col = cols.Add(name);
  const size_t t = SkipBlanks(item, e);
  if (t < item.size()) col->type = ColTypeOf(item, t);
  // For "PRICE NUMERIC(10,2) DEFAULT 0" this gives nc 10 and nd 2, and the default below becomes
  // 0.
  const size_t open = item.find(u'(');
  if (open != Txt::npos) {
    col->hasNc = true;
    col->nc = TxtToInt(item.c_str() + open + 1);
    // Decimals are the number after a comma inside the same parentheses.
    const size_t close = item.find(u')', open);
    const size_t comma = item.find(u',', open);
    // A missing closing parenthesis leaves close at npos, the largest value, so the comma still
    // counts.
    if (comma != Txt::npos && comma < close) {
      col->hasNd = true;
      col->nd = TxtToInt(item.c_str() + comma + 1);
    }
  }
  col->hasDef = ReadDefault(item, &col->def);
}

void AddIntChild(EXml* parent, const zchar* name, int v) { parent->AddChild(name, nullptr)->SetValInt(v); }

// Optional children are written just when the statement had the value, so a reader can tell a
// length of 0 from no length. A pk of 0 means no key column and is left out.
void FillCol(EXml* col, const CreateCol& c) {
  col->AddChild(u"col", c.name.c_str());
  AddIntChild(col, u"type", c.type);
  if (c.hasNc) AddIntChild(col, u"nc", c.nc);
  if (c.hasNd) AddIntChild(col, u"nd", c.nd);
  if (c.hasDef) col->AddChild(u"def", c.def.c_str());
  if (c.pk) AddIntChild(col, u"pk", c.pk);
}

bool IsCreateTable(const zchar* text) {
  static const zchar kHead[] = u"CREATE TABLE";
  // The array size includes the terminator, which must not take part in the comparison.
  const size_t n = sizeof kHead / sizeof kHead[0] - 1;
  return TxtLen(text) > n && TxtCmpN(text, kHead, n) == 0;
}

void AddChildIfSet(EXml* parent, const zchar* name, const zchar* text) {
  if (text && *text) parent->AddChild(name, text);
}

}  // namespace

std::vector<CreateCol> ParseCreateCols(const zchar* stmt) {
  ColList cols;
  const Txt t = stmt ? stmt : u"";
  // npos means that the opening parenthesis of the column list has not been met; until then commas
  // split nothing.
  size_t start = Txt::npos;
  for (size_t i = 0; i < t.size(); ++i) {
    const zchar c = t[i];
    if (c == '(') {
      if (start == Txt::npos) {
        start = i + 1;
      } else {
        // Inner parentheses are jumped over as a whole, so the comma in NUMERIC(10,2) does not end
        // the item.
        const size_t close = t.find(u')', i);
        if (close == Txt::npos) break;
        i = close;
      }
    } else if (c == '\'') {
      const size_t close = CloseQuote(t, i + 1);
      // An unclosed quote, like an unclosed inner parenthesis, ends the scan; the columns
      // completed before it are kept.
      if (close == Txt::npos) break;
      i = close;
    } else if ((c == ',' || c == ')') && start != Txt::npos) {
      // The parenthesis that closes the list ends the last item just as a comma ends the others.
      ReadItem(t.substr(start, i - start), cols);
      start = i + 1;
    }
  }
  // A member of a local is not moved on return by itself; without std::move the vector would be
  // copied.
  return std::move(cols.cols);
}

void ParseCreateTable(const zchar* stmt, EXml* out) {
  if (!out) return;
  EXml* cols = out->GetChild(u"cols", 0, 1, 0);
  for (const CreateCol& c : ParseCreateCols(stmt)) FillCol(cols->GetChild(c.name.c_str(), 0, 1, 0), c);
}

void ViewImport(EXml* def, const zchar* group, EXml* out) {
  if (!def || !out) return;
  EXml* cols = out->GetChild(u"cols", 0, 1, 0);
  const zchar* sys = def->GetAttVal(u"sysTable");
  if (*sys) out->AddChild(u"sysTable", sys);
  EXml* g1 = cols->AddChild(u"g1", nullptr);
  g1->AddChild(u"id", u"g1");
  g1->AddChild(u"obj", u"grp");
  g1->AddChild(u"name", group);
  // The items are taken in document order, so a "col" item can only refine columns that an earlier
  // "stmt" item has created.
  for (size_t i = 0; i < def->GetChildCount(nullptr); ++i) {
    EXml* item = def->GetChildAt(i);
    const std::u16string_view tag = item->GetName();
    const zchar* text = item->GetVal();
    if (tag == u"dscr") {
      cols->SetAttVal(u"tit", text);
      out->SetAttVal(u"tit", text);
      // A title replaces the group name set from the argument above.
      if (*text) g1->SetChildVal(u"name", text, 1);
    } else if (tag == u"stmt" && IsCreateTable(text)) {
      for (const CreateCol& c : ParseCreateCols(text)) {
        EXml* col = cols->AddChild(c.name.c_str(), nullptr);
        FillCol(col, c);
        col->AddChild(u"id", c.name.c_str());
        // Key columns and dates get the object "edt", the others "inp".
        const bool edt = c.pk >= 1 || c.type == kColDate;
        // Runs after FillCol because it replaces the type written there: a character column in the
        // key changes from 0 to 4.
        if (c.pk >= 1 && c.type == kColChar) col->SetChildValInt(u"type", kColKeyChar, 0);
        col->AddChild(u"obj", edt ? u"edt" : u"inp");
      }
    } else if (tag == u"col") {
      // Looked up without creating, so an item for a column the statement does not have is
      // skipped.
      EXml* col = cols->GetChild(item->GetAttVal(u"name"), 0, 0, 0);
      if (!col) continue;
      AddChildIfSet(col, u"name", item->GetAttVal(u"dscr"));
      AddChildIfSet(col, u"dscr", text);
      AddChildIfSet(col, u"tbl", item->GetAttVal(u"tbl"));
      // Only the first character counts, and a missing or empty attribute matches neither letter.
      // Y stores period 1 and M period 2, with the item's "tbl" text as the date.
      const zchar key = item->GetAttVal(u"keyDate")[0];
      if (key == 'Y' || key == 'M') {
        out->AddChildDbl(u"per", key == 'Y' ? 1 : 2);
        out->AddChild(u"date", item->GetAttVal(u"tbl"));
      }
    }
  }
}
