// ColTbl and RowTbl: the column and row tables of a group's grid.
#pragma once

#include <vector>

// Sizes asked for: -1 the rest of the available size, -3 half of the rest, -4 the rest less half
// of it; other values of -2 or less the default. Limits of -2 or less take their defaults.
inline constexpr int kSizeDefault = -2;
inline constexpr int kMeasureUnset = -99;

class ColTbl {
public:
  struct Entry {
    int width = kSizeDefault;
    int before = kSizeDefault;
    int after = kSizeDefault;
  };

  // Grows the table to hold the column (new entries all -2) and stores the three values.
  void SetCol(int col, int width, int before, int after);
  // Sum of the widths of columns first .. first+count-1, at least 0: -1 the available width
  // less all positive widths, -2 or less (or past the table) the cell width; before and
  // after get the first column's before and the last column's after (0 when below -1).
  // With an empty table every width is 0.
  int Measure(int first, int count, int* before, int* after, int avail, int cellW) const;
  int Count() const { return static_cast<int>(cols_.size()); }
  const Entry* Get(int col) const;
  void Clear() { cols_.clear(); }

private:
  int WidthOf(int col, int avail, int cellW) const;
  std::vector<Entry> cols_;
};

class RowTbl {
public:
  struct Entry {
    int size = kSizeDefault;   // the size asked for
    int lim[3] = {kSizeDefault, kSizeDefault, kSizeDefault};
    int mSize = kMeasureUnset;  // measured at layout
    int mLim[3] = {kMeasureUnset, kMeasureUnset, kMeasureUnset};
    int endCol = 0;             // the column after the last cell placed in the row
  };

  // Grows the table to hold the row with new entries.
  void Grow(int row);
  // Sets the size and limits asked for a row.
  void SetRow(int row, int size, int l1, int l2, int l3);
  // The effective size and limits of a row (see the specs above); a row outside the table
  // takes the default size, limits of -2 or less their defaults (the third defaults to 0).
  void GetRow(int row, int* size, int* l1, int* l2, int* l3, int defSize, int defL1,
              int defL2, int avail, int* endCol) const;
  // Sum of the sizes of rows first .. first+count-1, at least 0; above gets the first row's
  // first limit, baseline and below the last row's (0 when below -1).
  int Measure(int first, int count, int* above, int* baseline, int* below, int avail,
              int cellH) const;
  // Raises a row's measured values by a placed cell's extent, aligning the cells of the row
  // on a common baseline.
  void AddExtent(int row, int height, int above, int ascent, int below, int extra);
  // Resets every row's measured values before a layout.
  void ResetMeasures();
  int Count() const { return static_cast<int>(rows_.size()); }
  const Entry* Get(int row) const;
  void Clear() { rows_.clear(); }

private:
  int Rest(int avail) const;
  std::vector<Entry> rows_;
};
