// ObjListBx: the list box ("list"), a vertical list of one-line items with a keyboard
// cursor, a type-ahead search and one active (chosen) item.
#pragma once

#include "ZDefs.h"
#include "controls/common/CtlBase.h"
#include "controls/common/CtlItems.h"

class color;

// The cursor (CursorIdx) moves by keys, clicks and the type-ahead; choosing makes it the
// active item (ActiveIdx), whose first cell is the value. Keyboard choosing first hands the
// cursor item to the linked controls; choosing by mouse does not. Rows come from the
// element's "elmn" children, a linked control, records and scripts.
class ObjListBx final : public CtlBase {
public:
  explicit ObjListBx(ObjBs* host);
  ~ObjListBx() = default;

  // ORDER BotonVrt (the slots the list box gives itself)
  void ApplyAtts() override;                                                   // 2
  void ExecStart() override;                                                   // 3
  // The first cell of the active item; "" when none is active.
  const zchar* GetVal(int raw, int edtArg, int spare) override;                // 7
  void SetValEx(const zchar* text, int display, int limit) override;           // 8
  // Writes the active item's first cell; nothing without an active item.
  void SetVal(const zchar* text) override;                                     // 10
  int OnKey(VnEvntK* key, int flag, Base** out) override;                      // 14
  int OnMouseDown(VnEvntM* m) override;                                        // 15
  int SetFocusState(int state, int a, int b) override;                         // 23
  int GetCurIndex() override { return ActiveIdx; }                             // 25
  // An index (0 when out of range), or the first item whose cell in the column equals the
  // search text.
  int SetCurPos(const zchar* row, const zchar* column, int spare,
                const zchar* search) override;                                 // 26
  int GetColsWidth(int, int count) override { return count; }            // 29
  int GetRowsHeight(int, int count) override { return count * LineH; }   // 30
  void MeasureContent(int* width, int* height, DevCon* dc, int flag) override;  // 40
  void CalcLayout(int* left, int* top, int* right, int* bottom, int* cols, int* height,
                  int* kept, DevCon* dc) override;                             // 41
  int PasteTxt(const zchar*) override { return FocusState ? 1 : 0; }      // 42
  // The children of the linked item become the items, cells "c0", "c1", ... in order.
  int RecvLinkData(int a, int b, int c, int d, int e, EXml* item,
                   const zchar* column) override;                              // 44
  // Writes cell (row, column) and gives it back; rows outside 0..1,000,000 are refused
  // (null). A null text reads the cell.
  const zchar* GetItemTxt(int row, const zchar* text, int column) override;    // 45
  void SetItems(EXml* rowset) override;                                        // 46
  EXml* GetCurItem() override;                                                 // 47
  int WriteValRec(EXml* out, const zchar* line, int b, int mode, EXml* params) override;  // 48
  int ReadValRec(int a, int b, int c, int d, int e, EXml* node, int s1, int s2, int mode,
                 EXml* params, int idxA, int idxB) override;                   // 49
  void AddFormVal(EXml* form, int a, int b) override;                          // 51
  int WriteHtml(int mode, int spare, EXml* parent) override;                   // 53
  void ShowCurItem() override;                                                 // 60
  void SelItem(int row, int column, const zchar* text, int makeCurrent) override;  // 61
  // The element keeps its child elements: they are the first items.
  int HasChildElms() override { return 1; }                                    // 64
  void Paint(int flag, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 66

  // The typed characters the type-ahead keeps.
  static constexpr int kSearchMax = 100;
  // For the tests and the benchmarks.
  int Cursor() const { return CursorIdx; }
  EXml* Items() const { return items_.List(); }
  int SearchLength() const { return SearchLen; }

private:
  int TypeAhead(VnEvntK* e, int code);
  int Navigate(VnEvntK* e, int code);
  // "OnEnter", "OnChange", then the cursor item becomes the active one; byKey first
  // notifies the linked controls.
  void Choose(bool byKey);
  int ScrollToCursor();
  int RowH() const { return LineH > 0 ? LineH : 20; }
  int Last() const { return items_.Count() - 1; }
  void RebuildFrom(EXml* rowset);
  void PaintRows(DevCon* dc, color* fg, color* bg, int x, int y, int w, int h, int clipLeft,
                 int clipTop, int clipRight, int clipBottom, int below);

  int CursorIdx = 0;     // the keyboard cursor's item
  int ActiveIdx = -1;    // the chosen item, -1 for none
  int LineH = 0;         // one item's line, from the font
  int MarginL = 0, MarginT = 0, MarginR = 0, MarginB = 0;  // the frame's room
  int SearchLen = 0;
  zchar SearchTxt[kSearchMax] = {};  // typed, a-z upper-cased
  CtlItems items_;
};
