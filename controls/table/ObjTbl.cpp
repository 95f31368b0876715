// ObjTbl: construction, the column and record definitions, the stores and the row keys.
//
// Sections: construction | definitions | stores | columns | rows
#include "controls/table/ObjTbl.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "controls/common/CtlLib.h"
#include "controls/table/TblTypes.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

namespace {

// The table's own built-in attribute values, used when neither the element nor the style
// sheet gives one.
const CtlAttDefault kTblDefaults[] = {
    {u"brdr", u"2,1"},          {u"clr", u"10,40,100"},      {u"bclr", u"255,255,255"},
    {u"clrBrdr", u"0,0,0"},     {u"clrSub", u"255,255,255"}, {u"clrCur", u"255,255,255"},
    {u"fnt", u"Arial,15"},      {u"WhiteZero", u"1"},
};

// A null on the left equals nothing, so the answer for an absent attribute or tag is simply false.
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }
bool Empty(const zchar* s) { return !s || !*s; }

std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }

// All digits and at least one.
bool AllDigits(const zchar* s) {
  if (Empty(s)) return false;
  for (; *s; ++s)
    if (!ChrIsDigit(*s)) return false;
  return true;
}

}  // namespace

// ==== Construction ===========================================================================

ObjTbl::ObjTbl(ObjBs* host) : CtlBase(host, u"tbl", kTblDefaults, std::size(kTblDefaults)) {
  // Without a host the three stores are still made, so the cell helpers work; only the attributes,
  // scroll bars and starting columns are left out.
  if (Host) {
    Host->SetAtt(u"id", u"table");
    Host->SetAtt(u"dim", u"40,7");
  }
  Lines = CtlNvoElm();
  Rows = CtlNvoElm();
  ExtraData = CtlNvoElm();
  if (Host) {
    Host->AddScrollBars(2, 0);
    // These two children reach the model only through ApplyAtts, which turns each "col" child into
    // a column line.
    Host->AddChildElm(u"col", nullptr, u"id", u"col1", u"name", u"Col1");
    Host->AddChildElm(u"col", nullptr, u"id", u"col2", u"name", u"Col2");
  }
}

ObjTbl::~ObjTbl() {
  CtlDelElm(Lines);
  CtlDelElm(Rows);
  CtlDelElm(ExtraData);
}

// ==== Definitions ============================================================================

// "col" children define the columns in order, "rec" children the record rows (or, with
// "fixed" "Y...", the fixed records); other tags are skipped.
void ObjTbl::ApplyAtts() {
  // Set ahead of the guard, so a table without a host also counts as numbered. The first "rec"
  // child that is not fixed sets it back to 0.
  PlainRows = 1;
  if (!Host || !Lines) return;
  try {
    // A second call (the designer applies attributes again) starts the counts afresh.
    ColCount = RowCount = FixedRecCount = 0;
    // Has to be emptied together with ColCount: entry c must belong to column c, because ColDefAtt
    // indexes it by column.
    colChild_.clear();
    const int n = Host->GetChildCount();
    for (int i = 0; i < n; ++i) {
      const zchar* tag = Host->GetChildTag(i);
      auto att = [&](const zchar* name) { return Host->GetChildAtt(i, name); };
      if (Is(tag, u"col")) {
        // The column number is not the child position, since "rec" and other tags may stand
        // between. Children col, rec, col give columns 0 and 1 with colChild_ holding 0 and 2.
        const int c = ColCount;
        SetLineCell(Lines, c, kColCaption, att(u"name"));
        SetLineCellInt(Lines, c, kColType, tbl::TypeCodeOf(att(u"type")));
        const zchar* nd = att(u"nd");
        SetLineCellInt(Lines, c, kColNd, nd ? TxtToInt(nd) : -1);
        SetLineCell(Lines, c, kColFmt, att(u"fmt"));
        SetLineCell(Lines, c, kColId, att(u"id"));
        colChild_.push_back(i);
        ++ColCount;
      } else if (Is(tag, u"rec")) {
        const zchar* fixed = att(u"fixed");
        // Fixed records have their own count and their own two cells, in lines that columns and
        // rows also use. They leave RowCount and PlainRows alone, so a table with only fixed
        // records still has numbered rows.
        if (fixed && fixed[0] == 'Y') {
          SetLineCell(Lines, FixedRecCount, kFixCaption, att(u"name"));
          SetLineCell(Lines, FixedRecCount, kFixKey, att(u"id"));
          ++FixedRecCount;
          continue;
        }
        PlainRows = 0;
        const int r = RowCount;
        const zchar* name = att(u"name");
        SetLineCell(Lines, r, kRowCaption, name);
        if (!Empty(name)) Rows->GetChild(name, 0, 1, 0);
        if (const zchar* id = att(u"id")) SetLineCell(Lines, r, kRowKey, id);
        SetLineCellInt(Lines, r, kComment, Is(att(u"type"), u"comment") ? 1 : 0);
        if (const zchar* type = att(u"type")) {
          // Stored one higher because GetLineCellInt answers 0 for a missing cell; unshifted, type
          // code 0 would look the same as a row without a type.
          SetLineCellInt(Lines, r, kRowType, tbl::TypeCodeOf(type) + 1);
          const zchar* nd = att(u"nd");
          SetLineCellInt(Lines, r, kRowNd, nd ? TxtToInt(nd) : -1);
          if (const zchar* fmt = att(u"fmt")) SetLineCell(Lines, r, kRowFmt, fmt);
        }
        const zchar* just = att(u"justified");
        SetLineCellInt(Lines, r, kJustify, just && just[0] == 'U' ? 1 : just && just[0] == 'D' ? -1 : 0);
        if (const zchar* sub = att(u"sub")) SetLineCellInt(Lines, r, kSub, sub[0] == 'Y' ? 1 : 0);
        ++RowCount;
      }
    }
    const zchar* fixed = Host->GetAtt(u"fixed", 0, 0);
    FixedCols = fixed ? TxtToInt(fixed) : 0;
    // With no records the table starts as one numbered row captioned "1". AutoAppend is decided in
    // this branch only, so a table of records does not take its value from "nren" or "nrec".
    if (RowCount == 0) {
      DefaultCaption(0);
      AutoAppend = AppendAllowed();
      RowCount = 1;
    }
    // Comes after the loop because the search depends on ColCount and on the ids just stored in
    // Lines.
    CurCol = FirstUsableCol();
    Host->AddTxtScrollBars(0, 1);
  } catch (...) {
    // The table keeps what was read up to the failure.
  }
}

// ==== Stores =================================================================================

const zchar* ObjTbl::GetLineCell(EXml* store, int line, int cell) {
  // Negative indexes must stop here: cast to size_t they would become huge positions. Reading
  // creates neither lines nor cells.
  if (!store || line < 0 || cell < 0) return nullptr;
  EXml* l = store->GetChildAt(static_cast<size_t>(line));
  EXml* c = l ? l->GetChildAt(static_cast<size_t>(cell)) : nullptr;
  return c ? c->GetVal() : nullptr;
}

// A missing cell and a stored 0 look alike. Where the difference matters the writer stores another
// value, as ApplyAtts does with -1 for decimals that are not given.
int ObjTbl::GetLineCellInt(EXml* store, int line, int cell) {
  const zchar* t = GetLineCell(store, line, cell);
  return t ? TxtToInt(t) : 0;
}

void ObjTbl::SetLineCell(EXml* store, int line, int cell, const zchar* text) {
  // One line past the highest row index is still accepted; a write beyond that is dropped without
  // notice, so a caller that needs the value must read it back.
  if (!store || line < 0 || cell < 0 || line > tbl::kMaxRowIndex + 1) return;
  EXml* l = store->GetOrAddChildAt(static_cast<size_t>(line));
  EXml* c = l ? l->GetOrAddChildAt(static_cast<size_t>(cell)) : nullptr;
  if (c) c->SetVal(text);
}

void ObjTbl::SetLineCellInt(EXml* store, int line, int cell, int value) {
  SetLineCell(store, line, cell, Num(value).c_str());
}

// ==== Columns ================================================================================

int ObjTbl::ColLimit() const {
  if (ColCount > 0) return ColCount;
  // With MaxColUsed 3 and a row that has held 5 cells the bound is 5; an empty table still gives
  // 1, so last-column arithmetic never goes below 0.
  return std::max({1, MaxColUsed + 1, rowAttMax_});
}

// "-1" gives CurCol without looking at the lines, so it also works for a column without an id. If
// two columns share an id, the first is found.
int ObjTbl::ColIndex(const zchar* id) {
  if (Empty(id)) return -1;
  if (Is(id, u"-1")) return CurCol;
  // Unbounded columns have ids only on the lines that exist.
  const int n = ColCount > 0 ? ColCount
                             : static_cast<int>(std::min<size_t>(Lines ? Lines->GetChildCount(nullptr) : 0,
                                                                 tbl::kMaxDisplayPos));
  for (int c = 0; c < n; ++c)
    if (Is(GetLineCell(Lines, c, kColId), id)) return c;
  return -1;
}

const zchar* ObjTbl::ColId(int col) {
  const zchar* id = GetLineCell(Lines, col, kColId);
  return Empty(id) ? nullptr : id;
}

const zchar* ObjTbl::ColDefAtt(int col, const zchar* name) {
  if (!Host || col < 0) return nullptr;
  // Access by position also reaches columns without an id. The positions are those ApplyAtts saw,
  // so it has to run again after the host's children are added, removed or reordered.
  if (static_cast<size_t>(col) < colChild_.size()) return Host->GetChildAtt(colChild_[static_cast<size_t>(col)], name);
  const zchar* id = ColId(col);
  return id ? Host->FindChildAtt(id, name) : nullptr;
}

// A column without an id has no definition element to switch it off.
int ObjTbl::IsColUsable(int col) {
  if (col < 0 || col >= ColLimit()) return 0;
  const zchar* id = ColId(col);
  if (!id || !Host) return 1;
  // The copy keeps the id's text steady over both host lookups.
  const std::u16string key = id;
  if (ctl::IsOff(Host->FindChildAtt(key.c_str(), u"available"))) return 0;
  return ctl::IsOff(Host->FindChildAtt(key.c_str(), u"visible")) ? 0 : 1;
}

int ObjTbl::FirstUsableCol() {
  // The last column is returned untested, so the answer is a valid index even when no column is
  // usable; a caller that cares must ask IsColUsable itself.
  const int last = ColLimit() - 1;
  for (int c = 0; c < last; ++c)
    if (IsColUsable(c)) return c;
  return last;
}

const zchar* ObjTbl::GetColTitle(int col) {
  ColNameBuf.clear();
  if (col < 0) return ColNameBuf.c_str();
  if (const zchar* caption = GetLineCell(Lines, col, kColCaption); !Empty(caption)) {
    ColNameBuf = caption;
    return ColNameBuf.c_str();
  }
  // Base 26 with A as the zero digit, built from the right: 0 is A, 25 is Z, and 26 gives A and
  // then B in front, hence BA. The answer lives in ColNameBuf until the next call.
  do {
    ColNameBuf.insert(ColNameBuf.begin(), static_cast<zchar>(u'A' + col % 26));
    col /= 26;
  } while (col > 0);
  return ColNameBuf.c_str();
}

// ==== Rows ===================================================================================

void ObjTbl::DefaultCaption(int row) {
  if (row < 0 || row > tbl::kMaxRowIndex) return;
  if (Empty(GetLineCell(Lines, row, kRowCaption))) SetLineCellInt(Lines, row, kRowCaption, row + 1);
}

int ObjTbl::AppendAllowed() {
  if (!Host) return 1;
  const zchar* v = Host->GetAtt(u"nren", 0, 0);
  // "nrec" counts only when "nren" is absent or empty. Any value other than the two fixed words
  // allows appending.
  if (Empty(v)) v = Host->GetAtt(u"nrec", 0, 0);
  if (Empty(v)) return 1;
  return Is(v, u"fijo") || Is(v, u"fixed") ? 0 : 1;
}

int ObjTbl::EnsureRow(int row) {
  if (row < 0 || row > tbl::kMaxRowIndex) return RowsGrown;
  // With AutoAppend 1 a blank row is kept after the one asked for: row 4 in a new table gives
  // LastRow 5 and RowCount 6. Only that last row gets a default caption here, so callers caption
  // their own row first.
  const int n = row + AutoAppend;
  if (LastRow < n) {
    LastRow = n;
    DefaultCaption(n);
    SetRowHeight(AutoAppend + LastRow, 0);
  }
  if (RowCount < LastRow + 1) {
    RowCount = LastRow + 1;
    RowsGrown = 1;
  }
  // The flag may still be set from an earlier call, so 1 does not prove that this call added a
  // row.
  return RowsGrown;
}

const zchar* ObjTbl::GetRowKey(int row) {
  if (row < 0 || row > tbl::kMaxRowIndex + FixedRecCount + 1) return u"";
  if (row > RowCount && row - RowCount - 1 < FixedRecCount) {
    const zchar* k = GetLineCell(Lines, row - RowCount - 1, kFixKey);
    return k ? k : u"";
  }
  if (const zchar* k = GetLineCell(Lines, row, kRowKey); !Empty(k)) return k;
  if (PlainRows) {
    // The next call for a numbered row overwrites KeyBuf, so copy the key before asking for
    // another.
    KeyBuf = Num(row);
    return KeyBuf.c_str();
  }
  // The made key is stored so that later lookups find the same row. Its leading control character
  // keeps it from being all digits and taken for a row number.
  SetLineCell(Lines, row, kRowKey, (u"\x03" + Num(row)).c_str());
  const zchar* k = GetLineCell(Lines, row, kRowKey);
  return k ? k : u"";
}

int ObjTbl::FindRowByKey(const zchar* key, bool registerKey) {
  if (Empty(key)) return -1;
  // "-1" and "-2" must be handled before the test further down that rejects negative numbers.
  if (Is(key, u"-1")) return CurRow;
  if (Is(key, u"-2")) return GetRowTotal() - 1;
  // In a numbered table the number is the answer whether or not the row exists; only registering
  // extends the rows. In a table of records the same digits are looked up as an id.
  if (AllDigits(key) && PlainRows) {
    const long n = TxtToLong(key);
    if (n > tbl::kMaxRowIndex) return -1;
    if (registerKey) {
      DefaultCaption(static_cast<int>(n));
      EnsureRow(static_cast<int>(n));
    }
    return static_cast<int>(n);
  }
  if (key[0] == '-' && AllDigits(key + 1)) return -1;
  const int lines = Lines ? static_cast<int>(Lines->GetChildCount(nullptr)) : 0;
  int firstFree = -1;
  for (int i = 0; i < lines; ++i) {
    const zchar* k = GetLineCell(Lines, i, kRowKey);
    if (Is(k, key)) return i;
    // Numbered rows keep their keys implicitly: only lines past them are free.
    if (firstFree < 0 && Empty(k) && (!PlainRows || i >= GetRowTotal())) firstFree = i;
  }
  if (!registerKey) return -1;
  if (firstFree < 0) firstFree = std::max(lines, PlainRows ? GetRowTotal() : 0);
  if (firstFree > tbl::kMaxRowIndex) return -1;
  SetLineCell(Lines, firstFree, kRowKey, key);
  DefaultCaption(firstFree);
  EnsureRow(firstFree);
  return firstFree;
}

// A plain comparison with the stored keys: unlike FindRowByKey it gives "-1" and row numbers no
// special meaning and registers nothing.
int ObjTbl::LineOfKey(const zchar* key) {
  if (Empty(key)) return -1;
  const int lines = Lines ? static_cast<int>(Lines->GetChildCount(nullptr)) : 0;
  for (int i = 0; i < lines; ++i)
    if (Is(GetLineCell(Lines, i, kRowKey), key)) return i;
  return -1;
}

EXml* ObjTbl::RowElm(const zchar* key, bool create) {
  if (!Rows || Empty(key)) return nullptr;
  if (AllDigits(key) && TxtToLong(key) > tbl::kMaxRowIndex) return nullptr;
  // Also refuses "-1", so callers must turn the current row into its real key first, as GetCellTxt
  // and SetCellTxt do.
  if (key[0] == '-' && AllDigits(key + 1)) return nullptr;
  return Rows->GetChild(key, 0, create ? 1 : 0, 0);
}

void ObjTbl::ClearRows() {
  if (Rows) Rows->DelChildren();
  // Without this an unbounded table would stay as wide as the rows just dropped, since ColLimit
  // takes this value into account.
  rowAttMax_ = 0;
}

TxtEdt* ObjTbl::CellEditor() { return Host ? Host->GetTxtEdt(0) : nullptr; }

int ObjTbl::RunFirstScript(std::initializer_list<const zchar*> scripts) {
  for (const zchar* s : scripts) {
    if (!Empty(s)) {
      const std::u16string text = s;  // the script may change the attribute it came from
      Host->RunScr(text.c_str());
      // Tells that a script ran, not how it ended; the scripts after it in the list are not tried.
      return 1;
    }
  }
  return 0;
}
