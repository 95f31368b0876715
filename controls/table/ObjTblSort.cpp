// ObjTbl: sorting numbered rows by one column or by several, each in its own direction.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/common/CtlLib.h"
#include "controls/common/FmtEntry.h"
#include "controls/table/ObjTbl.h"
#include "controls/table/TblTypes.h"
#include "ctl/ObjBs.h"
#include "shared/Dates.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

namespace {

bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

bool AllDigits(const zchar* s) {
  if (!s || !*s) return false;
  for (; *s; ++s)
    if (!ChrIsDigit(*s)) return false;
  return true;
}

std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }

// One row's value of one key: numbers and day numbers by value, texts folded to lower case.
struct Value {
  double num = 0;
  std::u16string text;
};

}  // namespace

// A sort key: the column, its type and its direction.
struct ObjTbl::SortKey {
  int col = 0;
  bool descending = false;
};

// Numbered rows only: the keys of the first ten rows taking part must be decimal numbers,
// else nothing moves. The sort is stable, so rows with equal keys keep their order.
int ObjTbl::SortRowsBy(const std::vector<SortKey>& keys) {
  if (!Rows) return 1;
  const int n = std::min(GetRowTotal() - (AutoAppend ? 1 : 0), tbl::kMaxRowIndex + 1);
  for (int i = 0; i < n && i < 10; ++i)
    if (!AllDigits(GetRowKey(i))) return 1;
  if (n <= 1 && keys.empty()) return 1;

  struct Entry {
    int row;
    std::vector<Value> values;
  };
  std::vector<Entry> entries(static_cast<size_t>(std::max(n, 0)));
  std::vector<int> types, masks;
  std::vector<std::u16string> ids, numFmts;
  for (const SortKey& k : keys) {
    types.push_back(GetLineCellInt(Lines, k.col, kColType));
    const zchar* id = ColId(k.col);
    ids.push_back(id ? id : u"");
    // Display texts are read back in the forms they were written in.
    int order = 0, yearForm = 0;
    zchar sep = 0;
    const zchar* fmt = GetLineCell(Lines, k.col, kColFmt);
    if ((!fmt || !*fmt) && Host) fmt = Host->GetDateFmt(1);
    ParseDateMask(fmt, &order, &sep, &yearForm);
    masks.push_back(order);
    const zchar* nf = ColDefAtt(k.col, u"fmt");
    if ((!nf || !*nf) && Host) nf = Host->GetNumberFmt();
    numFmts.push_back(nf ? nf : u"");
  }
  for (int i = 0; i < n; ++i) {
    Entry& e = entries[static_cast<size_t>(i)];
    e.row = i;
    const std::u16string key = Num(i);
    for (size_t k = 0; k < keys.size(); ++k) {
      Value v;
      const std::u16string t = ids[k].empty() ? std::u16string() : GetCellTxt(key.c_str(), ids[k].c_str(), 1);
      if (types[k] == tbl::kNumber) {
        // The number of the display text, read in the column's format.
        zchar plain[ctl::kNumTxtMax + 1];
        ctl::UnfmtNumTxt(plain, t.c_str(), -1, numFmts[k].c_str());
        v.num = TxtToDbl(plain);
      } else if (types[k] == tbl::kDate) {
        int y = 0, m = 0, d = 0;
        ParseDateTxt(t.c_str(), &y, &m, &d, masks[k]);
        v.num = y ? DayNum(y, m, d) : 0;
      } else {
        v.text = t;
        for (zchar& ch : v.text) ch = ChrLower(ch);
      }
      e.values.push_back(std::move(v));
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    for (size_t k = 0; k < keys.size(); ++k) {
      const Value& x = a.values[k];
      const Value& y = b.values[k];
      int cmp;
      if (types[k] == tbl::kNumber || types[k] == tbl::kDate) cmp = x.num < y.num ? -1 : x.num > y.num ? 1 : 0;
      else cmp = x.text < y.text ? -1 : x.text > y.text ? 1 : 0;
      if (cmp != 0) return keys[k].descending ? cmp > 0 : cmp < 0;
    }
    return false;
  });

  // A new store in the sorted order; the measured sizes move with their rows, the fixed
  // records keep their elements.
  EXml* sorted = CtlNvoElm();
  if (!sorted) return 1;
  std::vector<std::vector<CellSize>> metrics(CellMetrics.size());
  for (int p = 0; p < n; ++p) {
    const int from = entries[static_cast<size_t>(p)].row;
    if (EXml* old = Rows->GetChild(Num(from).c_str(), 0, 0, 0)) {
      // Renamed by position, so that the store's name index follows.
      if (sorted->AddChildCopy(old, 0)) sorted->SetChildNameAt(sorted->GetChildCount(nullptr) - 1, Num(p).c_str());
    }
    for (size_t c = 0; c < CellMetrics.size(); ++c) {
      const auto& col = CellMetrics[c];
      if (metrics[c].size() < col.size()) metrics[c].resize(col.size());
      if (static_cast<size_t>(from + 1) < col.size() && static_cast<size_t>(p + 1) < metrics[c].size())
        metrics[c][static_cast<size_t>(p) + 1] = col[static_cast<size_t>(from) + 1];
    }
  }
  // The rows past the sorted ones (the appendable row) keep their elements.
  for (int i = n; i < GetRowTotal() && i <= tbl::kMaxRowIndex; ++i)
    if (EXml* old = Rows->GetChild(Num(i).c_str(), 0, 0, 0)) sorted->AddChildCopy(old, 0);
  for (int f = 0; f < FixedRecCount; ++f) {
    const zchar* key = GetLineCell(Lines, f, kFixKey);
    if (EXml* old = key && *key ? Rows->GetChild(key, 0, 0, 0) : nullptr) sorted->AddChildCopy(old, 0);
  }
  CtlDelElm(Rows);
  Rows = sorted;
  CellMetrics = std::move(metrics);
  return 1;
}

int ObjTbl::SortByCol(int col, int order) {
  if (col < 0 || (ColCount > 0 && col >= ColCount)) return 0;
  const bool descending = order == 2 || (order == 0 && LastSortCol == col + 1);
  SortRowsBy({SortKey{col, descending}});
  LastSortCol = descending ? 0 : col + 1;
  return 1;
}

int ObjTbl::SortByKeys(EXml* params) {
  std::vector<SortKey> keys;
  const size_t n = params ? params->GetChildCount(nullptr) : 0;
  for (size_t k = 2; n >= 4 && k + 1 < n + 1; k += 2) {
    EXml* idElm = params->GetChildAt(k);
    const zchar* id = idElm ? idElm->GetVal() : nullptr;
    if (!id || !*id) break;
    int col = -1;
    const int cols = ColCount > 0 ? ColCount : static_cast<int>(Lines ? Lines->GetChildCount(nullptr) : 0);
    for (int c = 0; c < cols && c < tbl::kMaxDisplayPos; ++c)
      if (Is(GetLineCell(Lines, c, kColId), id)) {
        col = c;
        break;
      }
    if (col < 0) break;
    EXml* ord = k + 1 < n ? params->GetChildAt(k + 1) : nullptr;
    keys.push_back({col, ord && TxtToInt(ord->GetVal()) != 0});
  }
  return SortRowsBy(keys);
}

int ObjTbl::SortRows(const zchar* id, const zchar* cmd, const zchar* arg, EXml* params) {
  if (!Host) return 0;
  if (id) {
    const zchar* own = Host->GetAtt(u"id", 0, 0);
    if (!own || TxtCmp(own, id) != 0) return 0;
  }
  if (!cmd || !arg) return 1;
  if (Is(cmd, u"reorder")) {
    int col = -1;
    const int cols = ColCount > 0 ? ColCount : static_cast<int>(Lines ? Lines->GetChildCount(nullptr) : 0);
    for (int c = 0; c < cols && c < tbl::kMaxDisplayPos; ++c)
      if (Is(GetLineCell(Lines, c, kColId), arg)) {
        col = c;
        break;
      }
    const int order = params && params->GetChildCount(nullptr) >= 4 ? params->GetChildAt(3)->GetValInt() : 0;
    if (col >= 0) SortByCol(col, order);
    Host->Redraw(0);
    return 1;
  }
  if (Is(cmd, u"sort")) {
    SortByKeys(params);
    Host->Redraw(0);
    return 1;
  }
  return 1;
}
