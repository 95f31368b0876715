// BaseScr: scrollable elements: slots 121-122, the scroll metrics and the three scroll bars.
#pragma once

#include "zfrn/elements/BaseP.h"

class Scroll;

// The content scrolls by whole columns and rows; in fixed-step mode every row counts
// kFixedStep pixels vertically. The three bars are owned and are no children.
class BaseScr : public BaseP {
public:
  static constexpr int kBarSize = 12;
  static constexpr int kFixedStep = 15;

  // BaseP::BaseP; no bars yet, 10 scrollable columns and rows, both bars visible.
  BaseScr(EvntLst* lst, Vnt2* wnd, Base* parent);
  // Deletes the vertical, horizontal and corner bars first.
  ~BaseScr() override;

  void SetCaret(int x, int y, int w, int h) override;                          // 113
  int ScrollIntoView(int* x, int* y, int w, int h) override;                   // 114

  // ORDER Element: slots 121-122, the last of the element interface.
  virtual int GetColsWidth(int first, int count) = 0;                          // 121
  virtual int GetRowsHeight(int first, int count, int* extra) = 0;             // 122

  // ---- Scrolling ----
  // Creates the missing bars: which 1 vertical, 0 horizontal, 2 both; the corner when both
  // exist. The bars created are needed, and visible unless hidden.
  void AddScrollBars(int which, int hidden);
  // Moves one direction: code 0 a cell back, 1 forward, 2 a page back, 3 forward, 5 to pos;
  // clamps to the content; 1 when the offset or position changed.
  int Scroll(int vertical, int code, int pos);
  void CalcHScroll();
  void CalcVScroll();
  // Decides which bars are needed, updates and places them; 1 when a needed flag changed.
  int UpdScrollBars(DevCon* dc);
  void PaintScrollBars(DevCon* dc, int clipLeft, int clipTop, int clipRight, int clipBottom);
  // The bar (or the bar's own element) under a window point, when needed and visible.
  Base* GetScrollBarAt(int x, int y);
  // Makes the content rectangle (pixels from the content start) visible; 1 when moved.
  int ScrollToShow(int x, int y, int w, int h);
  // The first child of the element (the root node of a tree element), or null.
  Elm* GetFirstChild() const { return GetChild(0); }
  // Writes the attribute as the two numbers joined by one comma ("-5,7").
  void SetAttXY(const zchar* name, int a, int b);
  // Content origin, visible content size clipped by the enclosing elements, net scroll.
  static void GetViewRect(Base* e, int* ox, int* oy, int* vw, int* vh, int* sx, int* sy);

  // ---- State ----
  int FirstCol = 0;      // the scroll position in cells
  int FirstRow = 0;
  int FixedStep = 0;     // every row counts kFixedStep pixels vertically
  int ContentW = 0;      // set by the element's layout
  int ContentH = 0;
  int VisCols = 0;
  int TotCols = 10;      // scrollable columns
  int TotW = 0;
  int VisW = 0;
  int VisRows = 0;
  int TotRows = 10;
  int TotH = 0;
  int VisH = 0;
  int FixLeadCols = 0;   // never scrolled
  int FixLeadRows = 0;
  int FixTrailCols = 0;
  int FixTrailRows = 0;
  int KnownCols = 0;     // 0: counted from the content size
  int KnownRows = 0;
  class Scroll* VBar = nullptr;    // owned
  class Scroll* HBar = nullptr;    // owned
  class Scroll* Corner = nullptr;  // owned

private:
  int ColW(int first, int count);
  int RowH(int first, int count);
  void ApplyOffset(int vertical);
};

template <>
struct LayerOf<BaseScr> {
  static constexpr uint16_t kBit = Base::kLayerScr;
};
