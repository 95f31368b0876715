// ObjTblEdtFile: binding a row provider, loading its answers page by page, fetching rows
// before and after the loaded ones, searches, and the current row for an update or delete.
//
// Sections: binding | requests | answers | fetching | search indexes | write-back
#include "controls/table/ObjTblEdtFile.h"

#include <algorithm>
#include <memory>
#include <string>

#include "controls/common/CtlLib.h"
#include "controls/table/TblTypes.h"
#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"

namespace {

// Goes through UTF-8 because the standard conversion yields a narrow string, while the trees take
// 16-bit text.
std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }
// A letter and a number ("c3", "r12"); built by appending, which GCC 12's overlap check
// does not misread as it does a literal put before a temporary.
std::u16string Coded(zchar c, long long v) {
  std::u16string s(1, c);
  s += Num(v);
  return s;
}

// Passes a null parent through, so lookups can be chained over an answer that lacks whole levels
// without a check at each step.
EXml* Kid(EXml* e, size_t i) { return e ? e->GetChildAt(i) : nullptr; }
// Cell [a][b][c] of a three-level answer; null (0) when missing.
const zchar* AnsCell(EXml* ans, size_t a, size_t b, size_t c) {
  EXml* k = Kid(Kid(Kid(ans, a), b), c);
  return k ? k->GetVal() : nullptr;
}
// A missing cell and a cell holding 0 read the same, so callers that must tell them apart test the
// child itself with Kid first.
int CellInt(EXml* ans, size_t a, size_t b, size_t c) {
  const zchar* v = AnsCell(ans, a, b, c);
  return v ? TxtToInt(v) : 0;
}
size_t Count(EXml* e) { return e ? e->GetChildCount(nullptr) : 0; }

// Counts an answer claims, cut to what it holds; a negative count is 0.
int Cut(int claimed, size_t held) { return std::clamp(claimed, 0, static_cast<int>(std::min<size_t>(held, tbl::kMaxRowIndex))); }

// Request and answer trees are released with CtlDelElm on every way out of a call, early returns
// included.
struct ElmDel {
  void operator()(EXml* e) const { CtlDelElm(e); }
};
using Elm = std::unique_ptr<EXml, ElmDel>;

}  // namespace

// ==== Binding ==========================================================================================

ObjTblEdtFile::~ObjTblEdtFile() {
  // The provider forgets a table that goes before it.
  if (SrcProvider && SrcOut && *SrcOut == this) *SrcOut = nullptr;
  CtlDelElm(SrcIdxDefs);
}

int ObjTblEdtFile::SetDataSrc(const zchar* headings, void* user, TblRowFn provider, BotonVrt** out) {
  if (!provider) {
    // An unbinding: only the provider that bound with this out pointer goes.
    if (SrcProvider && (!out || out == SrcOut)) {
      // Only the link is dropped: the provider is not called, its out pointer is left as it is,
      // and the rows already loaded stay in the table.
      SrcProvider = nullptr;
      SrcUserData = nullptr;
      SrcOut = nullptr;
    }
    return 0;
  }
  // A table bound anew through a different out pointer clears the old one, but only if that still
  // names this table; it may have been given to another since.
  if (SrcProvider && SrcOut && SrcOut != out && *SrcOut == this) *SrcOut = nullptr;
  // The binding is stored and the out pointer filled before ReqPage below, because Ask reads these
  // fields and the provider may already look at its handle during that first call.
  SrcUserData = user;
  SrcProvider = provider;
  SrcOut = out;
  if (out) *out = this;
  SrcHeadings = headings ? headings : u"";
  while (!SrcHeadings.empty() && SrcHeadings.back() == u' ') SrcHeadings.pop_back();
  const int r = ReqPage(-1);
  if (Host) {
    // CurCol is moved to 0 for the first scroll and put back for the second. LoadAnswer has
    // already clamped it to the new columns, so the restored value is valid.
    const int keep = CurCol;
    CurCol = 0;
    ScrollToCell(false, true);
    CurCol = keep;
    ScrollToCell(false, true);
  }
  return r;
}

int ObjTblEdtFile::PrintTbl(EXml* arg) { return PrintDoc(arg, nullptr); }

// ==== Requests =========================================================================================

template <class Use>
int ObjTblEdtFile::Ask(int code, const std::u16string* text, Use use) {
  // A result of 1 means the provider was called, not that it answered with anything; callers read
  // the answer inside use.
  if (!SrcProvider) return 0;
  Elm req(CtlNvoElm()), ans(CtlNvoElm());
  if (!req || !ans) return 0;
  req->AddChild(u"r", Num(code).c_str());
  if (text) req->AddChild(u"r", text->c_str());
  SrcProvider(SrcUserData, req.get(), ans.get());
  // Both trees die when Ask returns, so use must copy what it wants to keep and must not store
  // pointers into the answer.
  use(ans.get(), req.get());
  return 1;
}

// Until an answer or a definition has set ColCount, the general column limit stands in for it.
int ObjTblEdtFile::ColsPresent() const { return std::min(ColCount > 0 ? ColCount : ColLimit(), tbl::kMaxDisplayPos); }

int ObjTblEdtFile::ReqPage(int page) {
  // Page -1 sends request 1 (the opening load), 0 sends 4 and any other page sends 5. Ctrl+Home in
  // OnKey thus asks with 4 and Ctrl+End, which passes 1, with 5.
  const int code = page == -1 ? 1 : page == 0 ? 4 : 5;
  return Ask(code, nullptr, [&](EXml* ans, EXml*) {
    // A nonzero cell [1][1][0] marks an answer that carries search indexes by column number
    // instead of rows. The table's rows are left alone and the host is told to run its search.
    if (Kid(ans, 1) && CellInt(ans, 1, 1, 0) != 0) {
      LoadIndexes(ans, true);
      if (Host) Host->ExecEditSearch();
      return;
    }
    LoadAnswer(ans);
    // Must follow LoadAnswer: indexes given by name are matched against the column ids that the
    // load has just set.
    if (Kid(ans, 1) && CellInt(ans, 1, 1, 1) > 0) LoadIndexes(ans, false);
  });
}

// ==== Answers ==========================================================================================

void ObjTblEdtFile::LoadAnswer(EXml* ans) {
  // The old column lines, row heights, rows and metrics go before anything is read, so nothing of
  // a wider or longer earlier answer shows through.
  if (Lines) Lines->DelChildren();
  SetRowHeight(0, 0);
  ClearRows();
  CellMetrics.clear();
  MaxColUsed = LastRow = 0;
  // The columns come from the answer, not from definition elements.
  ColCount = RowCount = 0;
  const bool has = Kid(ans, 1) != nullptr;
  if (has) {
    ColCount = Cut(CellInt(ans, 1, 0, 2), Count(Kid(Kid(ans, 0), 0)));
    RowCount = Cut(CellInt(ans, 1, 0, 1) - 4, Count(Kid(ans, 0)) > 4 ? Count(Kid(ans, 0)) - 4 : 0);
  }
  for (int i = 0; i < ColCount; ++i) {
    const zchar* id = AnsCell(ans, 0, 0, static_cast<size_t>(i));
    // The id serves as the caption too, until the bound headings further down replace it.
    SetLineCell(Lines, i, kColCaption, id);
    SetLineCell(Lines, i, kColId, id);
    const int type = tbl::AnswerTypeCode(CellInt(ans, 0, 1, static_cast<size_t>(i)));
    SetLineCellInt(Lines, i, kColType, type);
    SetLineCellInt(Lines, i, kColNd, CellInt(ans, 0, 3, static_cast<size_t>(i)));
    SetLineCell(Lines, i, kColFmt, type == tbl::kDate ? u"CCYY-MM-DD" : u"");
  }
  const int rows = RowCount;
  // Runs at least once, so an answer without rows still gets row 0 filled with empty texts.
  for (int r = 0; r < std::max(rows, 1); ++r) {
    const std::u16string key = GetRowKey(r);
    for (int j = 0; j < ColCount; ++j) {
      const zchar* id = ColId(j);
      if (!id) continue;
      const std::u16string col = id;
      const zchar* v = r < rows ? AnsCell(ans, 0, static_cast<size_t>(r) + 4, static_cast<size_t>(j)) : nullptr;
      SetCellTxt(key.c_str(), col.c_str(), v ? v : u"", 0, 0, nullptr);
    }
  }
  // Exactly the answer's rows (one empty row shows for none).
  SrcRows = rows;
  RowCount = rows;
  LastRow = std::max(rows - 1, 0);
  // The position and the two end flags are kept for FetchRange and the key handling; without a
  // second child in the answer all three fall back to 0.
  SrcPos = has ? CellInt(ans, 1, 0, 3) : 0;
  SrcAtFirst = has ? CellInt(ans, 1, 0, 4) : 0;
  SrcAtLast = has ? CellInt(ans, 1, 0, 5) : 0;
  // Headings from column 0 on; "&" alone starts again at column 0.
  int col = 0;
  size_t from = 0;
  // "A,B,&,C" titles columns 0 and 1 with A and B, returns to column 0 and overwrites A with C.
  // Items beyond the last column are dropped, and the loop ends at the item that has no comma
  // after it.
  while (!SrcHeadings.empty()) {
    const size_t at = SrcHeadings.find(u',', from);
    const std::u16string item = SrcHeadings.substr(from, at == std::u16string::npos ? std::u16string::npos : at - from);
    if (item == u"&") col = 0;
    else if (col < ColCount) SetLineCell(Lines, col++, kColCaption, item.c_str());
    if (at == std::u16string::npos) break;
    from = at + 1;
  }
  // The position cell counts the four leading lines as well: 7 means row 3. A position outside the
  // loaded rows selects row 0.
  CurRow = SrcPos - 4 >= 0 && SrcPos - 4 < rows ? SrcPos - 4 : 0;
  CurCol = std::clamp(CurCol, 0, std::max(ColCount - 1, 0));
}

// ==== Fetching =========================================================================================

std::u16string ObjTblEdtFile::KeyTxt(int row) {
  // A column with no stored value contributes its id alone, so the items are not strictly pairs:
  // c1 holding A and c2 unset give "c1\,A\,c2".
  std::u16string out;
  const std::u16string key = GetRowKey(row);
  EXml* r = RowElm(key.c_str(), false);
  const int cols = ColsPresent();
  for (int j = 0; j < cols; ++j) {
    const zchar* id = ColId(j);
    if (j) out += u"\\,";
    out += id ? id : u"";
    if (const zchar* v = r && id ? r->GetAttValOrNull(id) : nullptr) out += u"\\," + std::u16string(v);
  }
  return out;
}

// A row at or past the last loaded one appends rows, a negative row puts earlier ones on top, and
// a row in between needs nothing. The result is 1 once the provider has been asked, even if no row
// came, so callers must look at the row count or CurRow again.
int ObjTblEdtFile::FetchRange(int row) {
  if (!SrcProvider || !SrcUserData) return 0;
  const int rows = SrcRows;
  if (row >= rows - 1 && SrcAtLast) return 0;
  if (row >= 0) {
    if (row < rows - 1) return 0;
    // The provider continues from the key text of the last loaded row, not from a row number.
    const std::u16string key = KeyTxt(rows - 1);
    int got = 0;
    Ask(2, &key, [&](EXml* ans, EXml*) {
      const int n = Cut(CellInt(ans, 1, 0, 1) - 4, Count(Kid(ans, 0)) > 4 ? Count(Kid(ans, 0)) - 4 : 0);
      // Columns past those the table already has are ignored; a fetch adds rows and leaves the
      // column set alone.
      const int cols = Cut(CellInt(ans, 1, 0, 2), static_cast<size_t>(ColsPresent()));
      for (int m = 0; m < n && rows + m <= tbl::kMaxRowIndex; ++m) {
        const std::u16string k = GetRowKey(rows + m);
        for (int j = 0; j < cols; ++j)
          if (const zchar* id = ColId(j)) {
            const std::u16string col = id;
            const zchar* v = AnsCell(ans, 0, static_cast<size_t>(m) + 4, static_cast<size_t>(j));
            SetCellTxt(k.c_str(), col.c_str(), v ? v : u"", 0, 0, nullptr);
          }
        ++got;
      }
      SrcAtLast = CellInt(ans, 1, 0, 5);
    });
    SrcRows = rows + got;
    // RowCount may already exceed the source rows and is not lowered here.
    RowCount = std::max(RowCount, SrcRows);
    if (Host) Host->Remeasure(0, 0);
    return 1;
  }
  if (SrcAtFirst) return 0;
  const std::u16string key = KeyTxt(0);
  int m = 0;
  Ask(3, &key, [&](EXml* ans, EXml*) {
    m = Cut(CellInt(ans, 1, 0, 1) - 4, Count(Kid(ans, 0)) > 4 ? Count(Kid(ans, 0)) - 4 : 0);
    // The cap keeps the renamed rows within the largest row index. Renaming below runs from the
    // last row up so that no new name meets a row still waiting: with 3 rows and m = 2, 2 becomes
    // 4, then 1 becomes 3, then 0 becomes 2.
    m = std::min(m, tbl::kMaxRowIndex - rows);
    // The loaded rows move down by m as they are (their elements are renamed), then the
    // answer fills the top in reverse.
    for (int i = rows - 1; i >= 0; --i)
      if (Rows->GetChild(Num(i).c_str(), 0, 0, 0)) Rows->SetChildName(Num(i).c_str(), 0, Num(i + m).c_str());
    CellMetrics.clear();
    const int cols = Cut(CellInt(ans, 1, 0, 2), static_cast<size_t>(ColsPresent()));
    for (int i = 0; i < m; ++i) {
      const std::u16string k = GetRowKey(i);
      for (int j = 0; j < cols; ++j)
        if (const zchar* id = ColId(j)) {
          const std::u16string col = id;
          const zchar* v = AnsCell(ans, 0, static_cast<size_t>(m - 1 - i) + 4, static_cast<size_t>(j));
          SetCellTxt(k.c_str(), col.c_str(), v ? v : u"", 0, 0, nullptr);
        }
    }
    SrcAtFirst = CellInt(ans, 1, 0, 4);
  });
  SrcRows = rows + m;
  RowCount = std::max(RowCount + m, SrcRows);
  EnsureRow(SrcRows - 1);
  // The current row keeps its content by moving down with it. The Page Up loop in OnKey reads this
  // shift to learn how many rows arrived.
  CurRow += m;
  return 1;
}

// ==== Search indexes ===================================================================================

EXml* ObjTblEdtFile::IdxDefs() {
  // Made on first use, kept across loads and freed by the destructor.
  if (!SrcIdxDefs) SrcIdxDefs = CtlNvoElm();
  return SrcIdxDefs;
}

void ObjTblEdtFile::LoadIndexes(EXml* ans, bool byNumber) {
  EXml* defs = IdxDefs();
  if (!defs) return;
  const int n = Cut(CellInt(ans, 1, 1, 1), Count(Kid(ans, 1)) ? Count(Kid(Kid(ans, 1), 1)) : 0);
  // The first two cells of the list are the flag and the count, so the entries begin at cell 2 and
  // the usable number is two less than the cells held.
  const int held = Count(Kid(Kid(ans, 1), 1)) > 2 ? static_cast<int>(Count(Kid(Kid(ans, 1), 1))) - 2 : 0;
  const int count = std::min(n, held);
  SrcIdxCols.assign(static_cast<size_t>(count) + 1, 0);
  SrcIdxCols[0] = count;
  for (int j = 0; j < count; ++j) {
    const size_t at = static_cast<size_t>(j) + 2;
    const int type = CellInt(ans, 1, 2, at);
    if (byNumber) {
      const int col = CellInt(ans, 1, 1, at);
      SrcIdxCols[static_cast<size_t>(j) + 1] = col;
      SetLineCell(defs, 1, j, Coded(u'c', col).c_str());
    } else {
      const zchar* name = AnsCell(ans, 1, 1, at);
      SetLineCell(defs, 6, j, name);
      for (int c = 0; c < ColsPresent(); ++c)
        if (const zchar* id = ColId(c); id && name && TxtCmpNoCase(id, name) == 0) {
          SetLineCellInt(defs, 7, j, c);
          SrcIdxCols[static_cast<size_t>(j) + 1] = c;
          break;
        }
    }
    SetLineCell(defs, 2, j, tbl::IndexTypeName(type));
    SetLineCell(defs, 3, j, AnsCell(ans, 1, 3, at));
    SetLineCell(defs, 4, j, AnsCell(ans, 1, 4, at));
    SetLineCell(defs, 5, j, type == 3 ? u"CCYY-MM-DD" : u"");
  }
}

const zchar* ObjTblEdtFile::GetSrcCellTxt(int index, int kind) {
  // An index outside the loaded definitions answers "N" to the existence question, kind 9, and
  // null to the others.
  if (index < 0 || index >= SrcIdxCols[0]) return kind == 9 ? u"N" : nullptr;
  const int want = SrcIdxCols[static_cast<size_t>(index) + 1];
  const std::u16string key = GetRowKey(CurRow);
  if (kind == 0 || kind == 1) {
    for (int c = 0; c < ColsPresent(); ++c) {
      const zchar* id = ColId(c);
      if (!id) continue;
      // The number is read after the id's first character: "c3" gives 3. An id of one character
      // counts as 0.
      const int number = TxtLen(id) > 1 ? TxtToInt(id + 1) : 0;
      if (number != want) continue;
      SrcCellBuf = kind == 0 ? GetCellTxt(key.c_str(), std::u16string(id).c_str(), 0) : GetColTitle(c);
      return SrcCellBuf.c_str();
    }
    // Kind 1 without a matching column goes on to the stored definition text, such as "c3".
    if (kind == 0) return nullptr;
  }
  if (kind >= 1 && kind <= 6) {
    const zchar* v = GetLineCell(SrcIdxDefs, kind, index);
    SrcCellBuf = v ? v : u"";
    // The pointer refers to SrcCellBuf, so the next call that fills the buffer replaces the text.
    return SrcCellBuf.c_str();
  }
  if (kind == 7) {
    const zchar* id = ColId(GetLineCellInt(SrcIdxDefs, 7, index));
    if (!id) return nullptr;
    SrcCellBuf = GetCellTxt(key.c_str(), std::u16string(id).c_str(), 0);
    return SrcCellBuf.c_str();
  }
  return kind == 9 ? u"Y" : nullptr;
}

int ObjTblEdtFile::SaveSrcRow(int index, const zchar* text) {
  EXml* defs = IdxDefs();
  // Ordinary indexes only store a search value for later; -99 and -98 send the values gathered so
  // far. An index out of range stores nothing but still gives 1.
  if (index != -99 && index != -98) {
    if (defs && index >= 0 && index < tbl::kMaxDisplayPos) SetLineCell(defs, 9, index, text);
    return 1;
  }
  // "c" and the index's column, "," and its search value; items joined by ",".
  std::u16string search;
  for (int j = 0; j < SrcIdxCols[0]; ++j) {
    // Columns 3 and 5 with the values AB and none give "c3,AB,c5,".
    if (j) search += u',';
    const zchar* v = GetLineCell(defs, 9, j);
    search += Coded(u'c', SrcIdxCols[static_cast<size_t>(j) + 1]);
    search += u',';
    search += v ? v : u"";
  }
  if (search.size() > 2999) search.resize(2999);
  if (!SrcProvider) return 0;
  Elm req(CtlNvoElm()), ans(CtlNvoElm());
  if (!req || !ans) return 0;
  // Built by hand rather than through Ask because the text child carries the index count as a
  // child of its own. -99 sends code 6 and -98 sends 9.
  req->AddChildByCode(u'r', 0, nullptr)->SetValInt(index == -99 ? 6 : 9);
  EXml* s = req->AddChild(u"r", search.c_str());
  if (s) s->AddChildByCode(u'r', 0, nullptr)->SetValInt(SrcIdxCols[0]);
  SrcProvider(SrcUserData, req.get(), ans.get());
  LoadAnswer(ans.get());
  if (Host) {
    MnjWin* win = CtlWin();
    DevCon* dc = win ? win->NvoDevCon(nullptr) : nullptr;
    int w = 0, h = 0;
    // The new rows are measured and the size handed to the host before scrolling, so the scroll
    // works with the new extent.
    MeasureContent(&w, &h, dc, 0);
    Host->SetContentDim(w, h, dc);
    const int keep = CurCol;
    CurCol = 0;
    ScrollToCell(false, false);
    CurCol = keep;
    ScrollToCell(false, false);
    if (dc) win->DelDevCon(dc);
  }
  return 1;
}

// ==== Write-back =======================================================================================

// Mode 1: 7, the column count, the current column, the text before the last edit, then the
// current row's stored values; mode 2: 8, the count, the values.
int ObjTblEdtFile::WriteRowsXml(EXml* mode, EXml* out) {
  if (!mode || !out || !mode->GetChildCount(nullptr)) return 0;
  // Mode 1 and mode 2 are the only ones served; for any other, out stays untouched and the result
  // is 0.
  const int m = mode->GetChildAt(0)->GetValInt();
  if (m != 1 && m != 2) return 0;
  const int cols = ColsPresent();
  out->AddChildByCode(u'r', 0, nullptr)->SetValInt(m == 1 ? 7 : 8);
  out->AddChildByCode(u'r', 1, nullptr)->SetValInt(cols);  // the values that follow
  if (m == 1) {
    out->AddChildByCode(u'r', 2, nullptr)->SetValInt(CurCol);
    out->AddChild(u"r3", PrevCellTxt.c_str());
  }
  const std::u16string key = GetRowKey(CurRow);
  for (int j = 0; j < cols; ++j) {
    const zchar* id = ColId(j);
    // A column without an id still writes an empty value, so the number of values matches the
    // count written above.
    const std::u16string v = id ? GetCellTxt(key.c_str(), std::u16string(id).c_str(), 0) : u"";
    // Names follow the children already there. In an out that starts empty the first value is "r4"
    // in mode 1 and "r2" in mode 2.
    out->AddChild(Coded(u'r', static_cast<long long>(out->GetChildCount(nullptr))).c_str(), v.c_str());
  }
  return 1;
}
