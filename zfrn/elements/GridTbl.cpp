// Column and row tables: the sizes asked for, measured extents and the sizes of cell runs.
#include "zfrn/elements/GridTbl.h"

#include <algorithm>

namespace {

// Tables never grow beyond this many entries; a larger index is treated as past the table.
constexpr int kMaxGridEntries = 100000;

// Keeps -1 and everything above it; lower values, such as -99, become 0.
int OrZero(int v) { return v < -1 ? 0 : v; }

}  // namespace

void ColTbl::SetCol(int col, int width, int before, int after) {
  if (col < 0 || col >= kMaxGridEntries) return;
  // Growing fills any gap with default entries and may move the table, so pointers from an earlier
  // Get must not be kept across this call.
  if (static_cast<size_t>(col) >= cols_.size()) cols_.resize(static_cast<size_t>(col) + 1);
  cols_[static_cast<size_t>(col)] = {width, before, after};
}

const ColTbl::Entry* ColTbl::Get(int col) const {
  return col >= 0 && static_cast<size_t>(col) < cols_.size() ? &cols_[static_cast<size_t>(col)]
                                                              : nullptr;
}

int ColTbl::WidthOf(int col, int avail, int cellW) const {
  const Entry* e = Get(col);
  if (!e || e->width <= kSizeDefault) return cellW;
  // A width of -1 takes what the positive widths leave: with avail 300 and columns of 100, 50 and
  // -1 it gets 150. Columns on the default width are not subtracted.
  if (e->width == -1) {
    int used = 0;
    for (const Entry& c : cols_) used += c.width > 0 ? c.width : 0;
    return std::max(avail - used, 0);
  }
  return e->width;
}

int ColTbl::Measure(int first, int count, int* before, int* after, int avail, int cellW) const {
  int sum = 0;
  // An empty table measures 0, but once it has any entry, columns past its end count as cellW.
  // Widths 40 and 60 with cellW 10 give 110 for three columns.
  if (!cols_.empty()) {
    for (int i = 0; i < count; ++i) sum += WidthOf(first + i, avail, cellW);
  }
  const Entry* a = Get(first);
  const Entry* b = Get(first + count - 1);
  if (before) *before = a ? OrZero(a->before) : 0;
  if (after) *after = b ? OrZero(b->after) : 0;
  return std::max(sum, 0);
}

void RowTbl::Grow(int row) {
  if (row < 0 || row >= kMaxGridEntries) return;
  if (static_cast<size_t>(row) >= rows_.size()) rows_.resize(static_cast<size_t>(row) + 1);
}

void RowTbl::SetRow(int row, int size, int l1, int l2, int l3) {
  // Growing first lets Get find the row; an index out of range still yields null and is ignored.
  // Measured values are left as they are.
  Grow(row);
  if (Entry* e = const_cast<Entry*>(Get(row))) {
    e->size = size;
    e->lim[0] = l1;
    e->lim[1] = l2;
    e->lim[2] = l3;
  }
}

const RowTbl::Entry* RowTbl::Get(int row) const {
  return row >= 0 && static_cast<size_t>(row) < rows_.size() ? &rows_[static_cast<size_t>(row)]
                                                              : nullptr;
}

int RowTbl::Rest(int avail) const {
  int used = 0;
  for (const Entry& r : rows_) {
    // Each row counts with the larger of its asked and measured size, and negative codes count as
    // nothing.
    const int s = std::max(r.size, r.mSize);
    used += s > 0 ? s : 0;
  }
  return std::max(avail - used, 0);
}

void RowTbl::GetRow(int row, int* size, int* l1, int* l2, int* l3, int defSize, int defL1,
                    int defL2, int avail, int* endCol) const {
  const Entry* e = Get(row);
  int s = defSize;
  int lim[3] = {kSizeDefault, kSizeDefault, kSizeDefault};
  int end = 0;
  if (e) {
    // The larger of asked and measured size wins, so the negative codes below apply only while no
    // greater measure has been recorded.
    s = std::max(e->size, e->mSize);
    for (int i = 0; i < 3; ++i) lim[i] = std::max(e->lim[i], e->mLim[i]);
    end = e->endCol;
    // With avail 300 and rows using 100, the rest is 200: -1 gives 200, -3 gives 100 and -4 gives
    // 200.
    if (s == -1) s = Rest(avail);
    else if (s == -3) s = Rest(avail) / 2;
    else if (s == -4) s = std::max(avail - Rest(avail) / 2, 0);
    else if (s <= kSizeDefault) s = defSize;
  }
  const int defs[3] = {defL1, defL2, 0};
  for (int i = 0; i < 3; ++i) {
    if (lim[i] <= kSizeDefault) lim[i] = defs[i];
  }
  if (size) *size = s;
  if (l1) *l1 = lim[0];
  if (l2) *l2 = lim[1];
  if (l3) *l3 = lim[2];
  if (endCol) *endCol = end;
}

int RowTbl::Measure(int first, int count, int* above, int* baseline, int* below, int avail,
                    int cellH) const {
  int sum = 0;
  // Unlike columns, rows of an empty table still count, each as cellH: three rows at 20 give 60.
  for (int i = 0; i < count; ++i) {
    int s = 0;
    GetRow(first + i, &s, nullptr, nullptr, nullptr, cellH, 0, 0, avail, nullptr);
    sum += s;
  }
  int a = 0, b = 0, c = 0, d = 0;
  GetRow(first, nullptr, &a, nullptr, nullptr, cellH, 0, 0, avail, nullptr);
  GetRow(first + count - 1, nullptr, nullptr, &b, &c, cellH, 0, 0, avail, nullptr);
  (void)d;
  if (above) *above = OrZero(a);
  if (baseline) *baseline = OrZero(b);
  if (below) *below = OrZero(c);
  return std::max(sum, 0);
}

void RowTbl::AddExtent(int row, int height, int above, int ascent, int below, int extra) {
  Grow(row);
  Entry* e = const_cast<Entry*>(Get(row));
  if (!e) return;
  // The old values must be read before the maxima below overwrite them, as they tell how far
  // earlier cells reached under the baseline.
  const int oldH = e->mSize, oldAsc = e->mLim[1];
  e->mSize = std::max(e->mSize, height);
  e->mLim[0] = std::max(e->mLim[0], above);
  e->mLim[1] = std::max(e->mLim[1], ascent);
  e->mLim[2] = std::max(e->mLim[2], below);
  e->endCol = std::max(e->endCol, extra);
  // Cells share a baseline, so the row needs the largest ascent plus the largest part below it.
  // Height 20 with ascent 15, then 18 with ascent 10, gives 15 + 8 = 23. A negative height or
  // ascent skips this step.
  if (height >= 0 && ascent >= 0) {
    const int oldBelow = std::max(oldH - std::max(oldAsc, 0), 0);
    const int newBelow = std::max(height - ascent, 0);
    e->mSize = std::max(e->mSize, std::max(oldBelow, newBelow) + e->mLim[1]);
  }
}

// AddExtent only raises values, so without this reset a row could never shrink in a later layout.
// Asked sizes and the number of rows stay.
void RowTbl::ResetMeasures() {
  for (Entry& r : rows_) {
    r.mSize = kMeasureUnset;
    for (int& l : r.mLim) l = kMeasureUnset;
    r.endCol = 0;
  }
}
