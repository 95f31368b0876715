// ObjTbl: the record commands (reads and writes by kind), the row operations and the
// table's script properties.
//
// Sections: helpers | reading | writing | row operations | script properties
#include <algorithm>
#include <string>
#include <vector>

#include "controls/common/CtlLib.h"
#include "controls/common/FmtEntry.h"
#include "controls/table/ObjTbl.h"
#include "controls/table/TblTypes.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"

namespace {

// Null and "" count alike as empty, so callers can test an attribute pointer without a separate
// null check.
bool Empty(const zchar* s) { return !s || !*s; }
// A null first argument compares as unequal, so an absent attribute matches no name; the second
// argument has to be a real string.
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }
std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }

// An empty string is no number, and neither is "-1" because of its sign, so the special keys fail
// this test and are not turned into row indexes.
bool AllDigits(const std::u16string& s) {
  if (s.empty()) return false;
  for (zchar c : s)
    if (!ChrIsDigit(c)) return false;
  return true;
}

// Empty pieces are kept so that each piece's index stays its column number: "a,,b" gives "a", "",
// "b", and a trailing comma adds one empty piece at the end. Only an empty input gives an empty
// list.
std::vector<std::u16string> SplitCommas(const std::u16string& s) {
  std::vector<std::u16string> out;
  if (s.empty()) return out;
  size_t from = 0;
  for (;;) {
    const size_t at = s.find(u',', from);
    out.push_back(s.substr(from, at == std::u16string::npos ? std::u16string::npos : at - from));
    if (at == std::u16string::npos) break;
    from = at + 1;
  }
  return out;
}

// Renames a row element of the store; nothing when there is none of that name.
void Rename(EXml* rows, const std::u16string& from, const std::u16string& to) {
  if (rows && rows->GetChild(from.c_str(), 0, 0, 0)) rows->SetChildName(from.c_str(), 0, to.c_str());
}

}  // namespace

// ==== Helpers =====================================================================================

std::u16string ObjTbl::Arg(EXml* args, size_t i) {
  EXml* k = args ? args->GetChildAt(i) : nullptr;
  const zchar* v = k ? k->GetVal() : nullptr;
  return v ? v : u"";
}

int ObjTbl::RegisterRow(const zchar* key) { return FindRowByKey(key, true); }

void ObjTbl::CellRect(int* x, int* y, int* w, int* h) {
  int x0 = 0, y0 = 0, pw = 0, ph = 0, hOff = 0, vOff = 0;
  PaintGeometry(&x0, &y0, &pw, &ph, nullptr, nullptr, &hOff, &vOff);
  *x = FrameLeft + x0 + GetColsWidth(0, CurCol + 1) - hOff;
  *y = FrameTop + y0 + GetRowsHeight(0, CurRow + 1) - vOff;
  *w = GetColsWidth(CurCol + 1, 1);
  *h = GetRowsHeight(CurRow + 1, 1);
}

// The editor's caret is moved only when the caller asks for it and ScrollIntoView returns nonzero;
// the redraw depends on its own flag alone.
void ObjTbl::ScrollToCell(bool caret, bool redraw) {
  if (!Host) return;
  int x, y, w, h;
  CellRect(&x, &y, &w, &h);
  if (Host->ScrollIntoView(&x, &y, w, h) && caret)
    if (TxtEdt* ed = CellEditor()) ed->SetCaretPos(-3);
  if (redraw) Host->Redraw(0);
}

// Measures the content anew and hands the size to the host. Without a window there is no device,
// and the measure then runs with a null one.
void ObjTbl::Relayout(bool resetScroll) {
  if (!Host) return;
  if (resetScroll) Host->ResetScroll();
  MnjWin* win = CtlWin();
  DevCon* dc = win ? win->NvoDevCon(nullptr) : nullptr;
  int w = 0, h = 0;
  MeasureContent(&w, &h, dc, 0);
  Host->SetContentDim(w, h, dc);
  // A non-null device implies a window, so win needs no second check here. The device was made
  // above and has to be released on this path.
  if (dc) win->DelDevCon(dc);
  Host->Redraw(0);
}

// ==== Reading =====================================================================================

// The argument list holds the table's id first; "-1" names the current row or column.
int ObjTbl::WriteValRec(EXml* rec, const zchar*, int, int kind, EXml* args) {
  // A missing record or an unknown kind still answers 1; 0 is returned only when something throws.
  if (!rec) return 1;
  try {
    const size_t n = args ? args->GetChildCount(nullptr) : 0;
    // Both helpers return own strings, and a column without an id gives "", which the lookups
    // below treat as no column.
    auto curKey = [&] { return std::u16string(GetRowKey(CurRow)); };
    auto curCol = [&] { const zchar* id = ColId(CurCol); return std::u16string(id ? id : u""); };
    switch (kind) {
      case 1: {  // "N"
        // With the table's id alone the answer is the row count. With more arguments it is the
        // number of children below one cell's element, where a missing row, column or path counts
        // as 0.
        if (n <= 1) {
          rec->SetValInt(RowCount);
          return 1;
        }
        std::u16string key = Arg(args, 1);
        if (key.empty() || key == u"-1") key = curKey();
        std::u16string col = n > 2 ? Arg(args, 2) : u"";
        if (col.empty() || col == u"-1") col = curCol();
        EXml* row = RowElm(key.c_str(), false);
        EXml* kid = row && !col.empty() ? row->GetChild(col.c_str(), 0, 0, 0) : nullptr;
        // A fourth argument turns the rest of the list into a path searched below the column's
        // element; without it the element itself is used.
        EXml* at = kid && n > 3 ? kid->FindPath(3, args) : kid;
        rec->SetValInt(at ? static_cast<int>(at->GetChildCount(nullptr)) : 0);
        return 1;
      }
      case 2:
      case 7: {  // "get", "getP"
        // Without a key the record gets all rows as children and, in addition, the current cell's
        // text as its own value.
        if (n <= 1) {
          WriteRows(rec);
          const std::u16string cur = GetCellTxt(u"-1", u"-1", 0);
          rec->SetVal(cur.c_str());
          return 1;
        }
        std::u16string key = Arg(args, 1);
        // Key "-99" bypasses the row store: arguments 2 and 3 are then two numbers passed to
        // GetSrcCellTxt, and a null answer becomes "".
        if (key == u"-99") {
          const std::u16string t = Arg(args, 2), k = Arg(args, 3);
          const zchar* v = GetSrcCellTxt(TxtToInt(t.c_str()), TxtToInt(k.c_str()));
          rec->SetVal(v ? v : u"");
          return 1;
        }
        if (key.empty() || key == u"-1") key = curKey();
        // A key without a column writes the whole row. A negative row number leaves the record
        // untouched instead of failing.
        if (n == 2) {
          const int row = RegisterRow(key.c_str());
          if (row >= 0) WriteRow(row, rec);
          return 1;
        }
        std::u16string col = Arg(args, 2);
        if (col.empty() || col == u"-1") col = curCol();
        EXml* row = RowElm(key.c_str(), false);
        // A key with no row may still have data in ExtraData, where LoadData keeps the children
        // that matched no row in a "byRenName" load.
        if (!row) {
          EXml* kept = ExtraData ? ExtraData->GetChild(key.c_str(), 0, 0, 0) : nullptr;
          EXml* v = kept && !col.empty() ? kept->GetChild(col.c_str(), 0, 0, 0) : nullptr;
          rec->SetVal(v ? v->GetVal() : u"");
        } else if (ColIndex(col.c_str()) >= 0) {
          // Cells of known columns are attributes of the row element, so the answer is a plain
          // text.
          rec->SetVal(row->GetAttVal(col.c_str()));
        } else {
          // A name that is no column can be a child element that LoadRow kept under the row. It is
          // copied with its structure, or the value is emptied when nothing is found.
          EXml* kid = col.empty() ? nullptr : row->GetChild(col.c_str(), 0, 0, 0);
          EXml* at = kid && n > 3 ? kid->FindPath(3, args) : kid;
          if (at) rec->Copy(at);
          else rec->SetVal(u"");
        }
        return 1;
      }
      case 3: {  // "getPrv"
        std::u16string key = Arg(args, 1), col = Arg(args, 2);
        if (key.empty() || key == u"-1") key = curKey();
        if (col.empty() || col == u"-1") col = curCol();
        // Only the most recently set cell has a previous value; asking for any other cell gives
        // "".
        rec->SetVal(key == LastSetRow && col == LastSetCol ? LastSetOld.c_str() : u"");
        return 1;
      }
      case 8: rec->SetValInt(CurCol); return 1;
      case 9: rec->SetValInt(CurRow); return 1;
      case 10: rec->SetVal(curCol().c_str()); return 1;
      case 11: rec->SetVal(curKey().c_str()); return 1;
      default: return 1;
    }
  } catch (...) {
    return 0;
  }
}

// ==== Writing =====================================================================================

int ObjTbl::ReadValRec(int, int, int, int, int, EXml* value, int, int, int kind, EXml* args, int idxA, int) {
  // The commands below draw, scroll or read attributes through the host, so without one they are
  // refused with 0.
  if (!Host) return 0;
  try {
    const size_t n = args ? args->GetChildCount(nullptr) : 0;
    switch (kind) {
      case 1:
      case 5:  // "set", "setP"
        RowCount = 1;
        LastRow = 0;
        ClearRows();
        CurCol = FirstUsableCol();
        CurRow = 0;
        ReloadData(value);
        return 1;
      case 8: ReloadData(value); return 1;
      case 9:  // "rst"
        ClearRows();
        MaxColUsed = LastRow = 0;
        RowCount = 1;
        CurCol = FirstUsableCol();
        CurRow = 0;
        Host->ResetScroll();
        Host->Redraw(99);
        return 1;
      case 3:
      case 7: {  // "setX", "setXP": child 0 the value tree, child 1 the id
        // The argument count picks the form: 2 loads a whole tree, 3 loads a column list or one
        // row, and any other count sets a single cell.
        EXml* tree = args ? args->GetChildAt(0) : nullptr;
        int result = 1;
        if (n == 2) {
          ReloadData(tree);
        } else if (n == 3) {
          if (!tree) return 0;
          const std::u16string sel = Arg(args, 2);
          const std::vector<std::u16string> pieces = SplitCommas(tree->GetVal());
          // The list is cut at the display limit, which bounds every loop over the pieces below.
          const int count = static_cast<int>(std::min<size_t>(pieces.size(), tbl::kMaxDisplayPos));
          if (sel == u"z_ColName") {
            // A new list of names discards all lines, and with them the stored heights and the
            // column definitions; the cached row tops must be dropped too, or later heights would
            // come from deleted lines.
            Lines->DelChildren();
            rowTopsOk_ = false;
            colChild_.clear();
            ColCount = 0;
            DefaultCaption(0);
            for (int j = 0; j < count; ++j) {
              // An empty name leaves its column without caption and id but still takes a place:
              // "A,,C" makes ColCount 3, with C as column 2.
              if (pieces[static_cast<size_t>(j)].empty()) continue;
              // Each name serves as caption and as id, so cells can be addressed by it at once; a
              // later "z_ColID" list can replace the ids.
              SetLineCell(Lines, j, kColCaption, pieces[static_cast<size_t>(j)].c_str());
              SetLineCell(Lines, j, kColId, pieces[static_cast<size_t>(j)].c_str());
            }
            ColCount = count;
          } else if (sel == u"z_ColID") {
            for (int j = 0; j < count; ++j)
              if (!pieces[static_cast<size_t>(j)].empty()) SetLineCell(Lines, j, kColId, pieces[static_cast<size_t>(j)].c_str());
            // Unlike the list of names, a list of ids can only raise the column count: with 5
            // columns and 3 ids the count stays 5 and the last two keep their ids.
            ColCount = std::max(ColCount, count);
          } else if (sel == u"z_ColType" || sel == u"z_ColNd") {
            const int cell = sel == u"z_ColType" ? kColType : kColNd;
            for (int j = 0; j < count; ++j)
              if (!pieces[static_cast<size_t>(j)].empty())
                SetLineCellInt(Lines, j, cell, TxtToInt(pieces[static_cast<size_t>(j)].c_str()));
          } else if (sel == u"z_ByPosition") {
            // The mark is set on the caller's tree because LoadData reads it from there; each
            // row's attributes are then matched to columns by order, not by name.
            tree->SetAttVal(u"z_ByPosition", u"1");
            ReloadData(tree);
          } else {
            // Any other selector is a row key, and the tree's attributes and children fill that
            // one row.
            const int row = RegisterRow(sel.c_str());
            if (row >= 0) LoadRow(row, tree, 0);
            // Scripts run only when idxA is nonzero, and the order of the list sets the priority:
            // OnEnter, then OnChange, then OnChangeEdt.
            if (idxA) RunFirstScript({Host->GetAtt(u"OnEnter", 0, 0), Host->GetAtt(u"OnChange", 0, 0),
                                      Host->GetAtt(u"OnChangeEdt", 0, 0)});
          }
        } else {
          std::u16string key = n > 2 ? Arg(args, 2) : u"";
          // A missing or blank key means row "0", not the current row; that one needs "-1", and
          // "-2" names the last row.
          if (key.empty()) key = u"0";
          std::u16string col = n > 3 ? Arg(args, 3) : u"";
          const std::u16string text = tree ? tree->GetVal() : u"";
          if (key == u"-99") {
            // For key "-99" the column argument carries the number passed to SaveSrcRow, and the
            // row store is not written here.
            SaveSrcRow(TxtToInt(col.c_str()), text.c_str());
          } else {
            if (key == u"-1") key = GetRowKey(CurRow);
            else if (key == u"-2") key = GetRowKey(GetRowTotal() - 1);
            if (col == u"-1") col = ColId(CurCol) ? ColId(CurCol) : u"";
            // "z_name" sets a row's caption instead of a cell. It applies only to numeric keys,
            // and an index above the limit is ignored.
            if (col == u"z_name" && AllDigits(key)) {
              const long r = TxtToLong(key.c_str());
              if (r <= tbl::kMaxRowIndex) {
                SetLineCell(Lines, static_cast<int>(r), kRowCaption, text.c_str());
                if (!text.empty()) Rows->GetChild(text.c_str(), 0, 1, 0);
              }
            } else {
              std::u16string v = text;
              const int c = ColIndex(col.c_str());
              // A column's "nc" limits the text before it is stored: with "nc" 5, "abcdefg"
              // becomes "abcde". An absent, empty, zero or negative "nc" sets no limit.
              if (const zchar* nc = c >= 0 ? ColDefAtt(c, u"nc") : nullptr; !Empty(nc) && TxtToInt(nc) > 0 &&
                                                                            v.size() > static_cast<size_t>(TxtToInt(nc)))
                v.resize(static_cast<size_t>(TxtToInt(nc)));
              SetCellTxt(key.c_str(), col.c_str(), v.c_str(), 0, 0, tree);
              // Writing to a numeric key can go past the rows known so far, so with PlainRows the
              // row is ensured once its element exists.
              if (RowElm(key.c_str(), false) && PlainRows && AllDigits(key))
                EnsureRow(static_cast<int>(TxtToLong(key.c_str())));
            }
          }
        }
        Host->Redraw(0);
        return result;
      }
      case 10: return PrintJob(args);
      case 13: {
        const int r = ImportTxt(args);
        Host->Redraw(0);
        return r;
      }
      case 14: {
        const int r = ExportTxt(args);
        Host->Redraw(0);
        return r;
      }
      case 15: {
        const int r = AppendRow(args);
        Host->Redraw(0);
        return r;
      }
      case 16: {  // "grid": mode, col, rec and order as name:value parameters
        const zchar* mode = args ? args->GetParam(u"mode", nullptr) : nullptr;
        const std::u16string m = mode ? mode : u"";
        const zchar* rec = args ? args->GetParam(u"rec", nullptr) : nullptr;
        // Without a "rec" parameter the operation works on row 0; the row operations check the
        // range themselves.
        const int row = rec ? TxtToInt(rec) : 0;
        if (m == u"swapUp") SwapRowUp(row);
        else if (m == u"swapDown") SwapRowDown(row);
        else if (m == u"delRec") DelRow(row);
        else if (m == u"insRec") InsRow(row);
        else if (m == u"reorder") {
          // args needs no null check here, since a mode could only have been read from an existing
          // list.
          const zchar* col = args->GetParam(u"col", nullptr);
          const zchar* order = args->GetParam(u"order", nullptr);
          int c = -1;
          // With no column count set, the ids are searched over as many lines as are stored. When
          // no id matches, SortByCol receives -1.
          const int cols = ColCount > 0 ? ColCount : static_cast<int>(Lines->GetChildCount(nullptr));
          for (int j = 0; j < cols && j < tbl::kMaxDisplayPos && col; ++j)
            if (Is(GetLineCell(Lines, j, kColId), col)) {
              c = j;
              break;
            }
          SortByCol(c, order ? TxtToInt(order) : 0);
        }
        Host->Redraw(0);
        return 1;
      }
      default: return 1;
    }
  } catch (...) {
    return 0;
  }
}

// ==== Row operations ==============================================================================

int ObjTbl::AppendRow(EXml* args) {
  // Fills the last existing row from the arguments, column by column; it does not raise RowCount
  // itself. The result is 1 even when nothing could be filled.
  const int last = GetRowTotal() - 1;
  if (last < 0 || last > tbl::kMaxRowIndex) return 1;
  DefaultCaption(last);
  EnsureRow(last);
  const std::u16string key = GetRowKey(last);
  EXml* row = RowElm(key.c_str(), true);
  if (!row) return 1;
  const size_t n = args ? args->GetChildCount(nullptr) : 0;
  // Argument 0 is the table's id, so argument i + 1 belongs to column i. Columns beyond the given
  // arguments keep what they had.
  for (size_t i = 0; i + 1 < n && i < static_cast<size_t>(tbl::kMaxDisplayPos); ++i) {
    const int c = static_cast<int>(i);
    const zchar* id = ColId(c);
    if (!id) continue;
    const std::u16string col = id;
    std::u16string v = Arg(args, i + 1);
    const zchar* lo = ColDefAtt(c, u"min");
    const zchar* hi = ColDefAtt(c, u"max");
    // With limits 5 and 10, "3" is stored as "5" and "12" as "10", in the limit's own spelling. An
    // empty value is left empty, not raised to the minimum.
    if (!Empty(lo) && !v.empty() && TxtToDbl(v.c_str()) < TxtToDbl(lo)) v = lo;
    else if (!Empty(hi) && !v.empty() && TxtToDbl(v.c_str()) > TxtToDbl(hi)) v = hi;
    const int type = GetLineCellInt(Lines, c, kColType);
    if (type == tbl::kNumber) {
      // A lone minus sign is no number and is stored as empty.
      if (v == u"-") v.clear();
      const int nd = GetLineCellInt(Lines, c, kColNd);
      const size_t point = v.find(u'.');
      // Text is shortened only when it has more decimals than allowed: "3.14159" with 2 decimals
      // has its point at 1 and 5 digits after it, so position 1 + 2 = 3 is passed on. A negative
      // count means no rounding.
      if (nd >= 0 && point != std::u16string::npos && v.size() - point - 1 > static_cast<size_t>(nd)) {
        zchar buf[ctl::kNumTxtMax + 3];
        TxtCpyN(buf, v.c_str(), ctl::kNumTxtMax + 2);
        ctl::RoundNumTxt(static_cast<int>(point) + nd, buf);
        v = buf;
        // With 0 decimals the point itself can be left at the end, and it is removed.
        if (!v.empty() && v.back() == u'.') v.pop_back();
      }
    }
    if (const zchar* nc = ColDefAtt(c, u"nc"); !Empty(nc) && TxtToInt(nc) > 0) {
      const int width = std::min(TxtToInt(nc), 1000);
      if (Is(ColDefAtt(c, u"type"), u"folio")) {
        size_t end = 0;
        // Splits the folio after its last letter or dash: for "AB-12" end becomes 3, so "AB-" is
        // the prefix and 12 the number. Text without either is all number.
        for (size_t k = 0; k < v.size(); ++k)
          if (ChrIsAlpha(v[k]) || v[k] == u'-') end = k + 1;
        // The extra zero keeps the buffer terminated, and reading it back through c_str drops the
        // unused tail.
        std::u16string out(static_cast<size_t>(width) + 1, 0);
        ctl::FmtFolio(v.c_str(), static_cast<int>(end), TxtToLong(v.c_str() + end), width, out.data());
        v = out.c_str();
      } else if (v.size() > static_cast<size_t>(width)) {
        v.resize(static_cast<size_t>(width));
      }
    }
    row->SetAttEx(col.c_str(), 1, v.c_str(), 0, -1);
  }
  return 1;
}

// The current row moves up past comment rows; at the top a paged table fetches the rows
// before it first.
int ObjTbl::SwapRowUp(int row) {
  // Row 0 has nothing above it, and the automatic last row must stay last: with RowCount 5 and
  // AutoAppend 1 only rows 1 to 3 can move.
  if (row <= 0 || row >= RowCount - AutoAppend) return 0;
  // The detour over "_temp" keeps two elements from sharing a name, since Rename finds them by
  // name. A row without an element is skipped, so the gap changes places with its neighbour.
  Rename(Rows, Num(row - 1), u"_temp");
  Rename(Rows, Num(row), Num(row - 1));
  Rename(Rows, u"_temp", Num(row));
  // The metrics of row r lie at index r + 1, so moving row 3 up swaps entries 3 and 4. Columns not
  // measured that far are left alone.
  for (auto& col : CellMetrics)
    if (static_cast<size_t>(row) + 1 < col.size()) std::swap(col[static_cast<size_t>(row)], col[static_cast<size_t>(row) + 1]);
  if (CurRow == 0) {
    if (SrcPaged && !SrcAtFirst && !FetchRange(-1)) return 1;
  }
  // When all rows above are comments, CurRow keeps its value.
  for (int r = CurRow - 1; r >= 0; --r)
    if (!GetLineCellInt(Lines, r, kComment)) {
      CurRow = r;
      break;
    }
  return 1;
}

int ObjTbl::SwapRowDown(int row) {
  // The row below must also be an ordinary one: with RowCount 5 and AutoAppend 1, row 2 is the
  // last that can move down.
  if (row < 0 || row >= RowCount - AutoAppend - 1) return 0;
  Rename(Rows, Num(row), u"_temp");
  Rename(Rows, Num(row + 1), Num(row));
  Rename(Rows, u"_temp", Num(row + 1));
  for (auto& col : CellMetrics)
    if (static_cast<size_t>(row) + 2 < col.size())
      std::swap(col[static_cast<size_t>(row) + 1], col[static_cast<size_t>(row) + 2]);
  const int total = GetRowTotal();
  for (int r = CurRow + 1; r < total; ++r)
    if (!GetLineCellInt(Lines, r, kComment)) {
      CurRow = r;
      break;
    }
  EnsureRow(CurRow);
  return 1;
}

int ObjTbl::DelRow(int row) {
  if (row < 0 || row >= RowCount - AppendAllowed()) return 0;
  Rows->DelChild(Num(row).c_str(), 0);
  // Closes the gap in rising order, so each target name is already free: after deleting row 1 of
  // 4, "2" becomes "1" and then "3" becomes "2".
  for (int r = row + 1; r < RowCount; ++r) Rename(Rows, Num(r), Num(r - 1));
  for (auto& col : CellMetrics)
    if (static_cast<size_t>(row) + 1 < col.size()) col.erase(col.begin() + row + 1);
  --RowCount;
  // The rows after the last one are gone: a later extension starts from here.
  LastRow = std::min(LastRow, std::max(0, RowCount - 1));
  // The current row may have been the last one; it is pulled back into range, and to 0 when no row
  // is left.
  if (CurRow >= GetRowTotal()) CurRow = std::max(0, GetRowTotal() - 1);
  return 1;
}

int ObjTbl::InsRow(int row) {
  // After the insert the last index equals the old RowCount, so that count may not exceed the
  // highest index allowed.
  if (row < 0 || row >= RowCount || RowCount > tbl::kMaxRowIndex) return 0;
  // Runs from the end downwards so that no name is taken twice: inserting at 1 with rows 0 to 2
  // renames "2" to "3", then "1" to "2", which frees "1" for the new element.
  for (int r = RowCount; r >= row; --r) Rename(Rows, Num(r), Num(r + 1));
  // The new element goes to its own position among the stored ones, or to the end when fewer are
  // stored, which keeps the stored order in step with the numbers.
  const size_t at = std::min(static_cast<size_t>(row), Rows->GetChildCount(nullptr));
  if (at < Rows->GetChildCount(nullptr)) Rows->InsChild(at, Num(row).c_str(), nullptr);
  else Rows->AddChild(Num(row).c_str(), nullptr);
  for (auto& col : CellMetrics)
    if (static_cast<size_t>(row) + 1 <= col.size()) col.insert(col.begin() + row + 1, CellSize{});
  DefaultCaption(RowCount);
  ++RowCount;
  LastRow = std::max(LastRow, RowCount - 1);
  // RowCount is already raised, so this is the height line of the new last row, which lies one
  // past its index. The call also drops the cached row tops.
  SetRowHeight(RowCount, 0);
  return 1;
}

// ==== Script properties ===========================================================================

int ObjTbl::GetScrProp(const zchar* name, const zchar* sub, zchar* buf, int capacity, EXml* out, int* outFlag) {
  // Only the column description of "ObjPrm" is answered here; everything else goes to the base
  // class.
  if (!Is(name, u"ObjPrm") || !Is(sub, u"elem") || !Host)
    return CtlBase::GetScrProp(name, sub, buf, capacity, out, outFlag);
  if (!out) return 1;
  const int n = Host->GetChildCount();
  for (int i = 0; i < n; ++i) {
    if (!Is(Host->GetChildTag(i), u"col")) continue;
    // The number is the child's index in the host, so the numbers skip wherever a child is not a
    // "col".
    EXml* c = out->AddChildByCode(u'r', i, nullptr);
    if (!c) continue;
    for (const zchar* att : {u"id", u"name", u"type", u"nc", u"nd", u"np", u"fmt", u"available", u"modify", u"visible"}) {
      const zchar* v = Host->GetChildAtt(i, att);
      // The type is written for every column as a numeric code, even when the attribute is
      // missing; the other attributes appear only when they are set.
      if (Is(att, u"type")) c->SetAttVal(att, Num(tbl::TypeCodeOf(v)).c_str());
      else if (v) c->SetAttVal(att, v);
    }
  }
  if (outFlag) *outFlag = 1;
  return 1;
}

// "elem": child 1 the column id, 2 the attribute, 3 the value, 4 the previous id.
void ObjTbl::SetScrProp(const zchar* name, const zchar* sub, const zchar* value, EXml* elm) {
  if (!Is(name, u"setObjPrm") || !Is(sub, u"elem") || !Host) {
    CtlBase::SetScrProp(name, sub, value, elm);
    return;
  }
  const std::u16string id = Arg(elm, 1), att = Arg(elm, 2), val = Arg(elm, 3), prev = Arg(elm, 4);
  if (att == u"type") {
    // The script passes the type as a number and the definition stores its name, the reverse of
    // the mapping in GetScrProp.
    Host->SetChildAtt(id.c_str(), u"type", tbl::TypeName(TxtToInt(val.c_str())));
  } else if (att == u"id") {
    // A previous id that exists means a rename of that column; without one, or with an unknown
    // one, a new "col" element is added under the new id.
    const zchar* had = prev.empty() ? nullptr : Host->FindChildAtt(prev.c_str(), u"id");
    if (!Empty(had)) Host->SetChildAtt(prev.c_str(), u"id", val.c_str());
    else Host->AddChildElm(u"col", nullptr, u"id", val.c_str(), nullptr, nullptr);
  } else if (!att.empty()) {
    Host->SetChildAtt(id.c_str(), att.c_str(), val.c_str());
  }
  Host->Redraw(0);
}
