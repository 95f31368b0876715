// CtlItems: the item list of the list-like controls (the edit and combo box, the list box),
// and the slot code they share with the other controls: the start-up link, the rows of
// "dim" and the place of a framed face in its cell.
#pragma once

#include "ZDefs.h"

class EXml;
class ObjBs;

namespace ctl {

// A row index from a page, a record or a script above this (or below 0) makes nothing.
inline constexpr int kItemRowMax = 1000000;

// "active" set, not empty and not beginning with "N".
bool IsActive(ObjBs* host);
// ExecStart of the list-like controls: with "active" the current item goes to the linked
// controls (ObjBs::NotifyLinks).
void NotifyIfActive(ObjBs* host);
// The number after the first comma of "dim"; 0 without "dim" or without a comma.
int DimRows(ObjBs* host);

// The element's box and how a face of txtHeight pixels sits in it: the free room of a
// taller cell is split so that the part below is the grid row's below-baseline value less
// the value the layout kept (never more than the room), the rest above.
struct FacePlace {
  FacePlace(ObjBs* host, int txtHeight);
  int row = 0, x = 0, y = 0, w = 0, h = 0;
  int kept = 0;          // the value CalcLayout returned last
  int vbar = 0, hbar = 0;  // the scroll bars' room
  int free = 0, above = 0, below = 0;
};

}  // namespace ctl

// An item list: an element whose children "r0", "r1", ... are the items in order; cell j of
// item i is the attribute "c<j>" of row "r<i>", the item's text its cell "c0"; rows may
// carry named attributes, a text and children of their own. The list is made through the
// library's XML table on first need and deleted with the object. Missing list, row or cell
// read as null.
class CtlItems {
public:
  CtlItems() = default;
  ~CtlItems();
  CtlItems(const CtlItems&) = delete;
  CtlItems& operator=(const CtlItems&) = delete;

  EXml* List() const { return list_; }
  // The list, made when missing; null without an XML table.
  EXml* Make();
  void Del();
  int Count() const;
  EXml* Row(int i) const;
  // The attribute "c<col>" of row i; null when the list, the row or the cell is missing.
  const zchar* Cell(int row, int col) const;
  // A named attribute of row i: "" when the row lacks it, null without the row.
  const zchar* CellByName(int row, const zchar* name) const;
  // Row i, made with every row before it when missing; null outside 0..kItemRowMax.
  EXml* MakeRow(int row);
  // Writes the cell, making what is missing; 0 (nothing made) for a row outside
  // 0..kItemRowMax or a negative column.
  int SetCell(int row, int col, const zchar* text);
  int SetNamed(int row, const zchar* name, const zchar* text);
  // The list becomes a deep copy of the rowset.
  void CopyFrom(EXml* rowset);
  // Renames the rows "r0", "r1", ... in their order.
  void Renumber();

private:
  EXml* list_ = nullptr;  // owned, through the library's XML table
};
