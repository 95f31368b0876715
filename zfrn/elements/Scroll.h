// Scroll: the drawn scroll bar of scrollable elements (vertical, horizontal or corner).
#pragma once

#include "zfrn/elements/Base.h"

class BaseScr;

// The owner computes the bar's place and size; the bar keeps its range and its thumb and
// moves its owner through BaseScr::Scroll. The bar is fixed: it ignores its owner's scroll.
class Scroll : public Base {
public:
  enum Orientation : int { kHorz = 0, kVert = 1, kCorner = 9 };
  // The least thumb length: kMinThumb in the offset arithmetic, kMinThumbShown on screen.
  static constexpr int kMinThumb = 5;
  static constexpr int kMinThumbShown = 15;

  Scroll(Vnt2* wnd, BaseScr* owner, int orientation);
  ~Scroll() override = default;

  int GetElmType() override { return kKindScroll; }                            // 2
  int GetCols() override { return 1; }                                         // 5
  int GetLineCols() override { return 1; }                                     // 8
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll, int wrap,
                   DevCon* dc) override;                                       // 16
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44

  // Stores the range unless total, visible and position are all unchanged, and places the
  // thumb unless a drag is under way.
  void SetRange(int total, int visible, int position, int full, int view);
  // Area 0 back button, 1 track before the thumb, 2 thumb, 3 track after, 4 forward button:
  // its window rectangle; 0 for a corner piece.
  int GetArea(int part, int* x, int* y, int* w, int* h);

  int Orient = kHorz;
  int Total = 0;       // the range in the owner's cells
  int Visible = 0;
  int Position = 0;
  int Full = 0;        // the two extents whose ratio gives the thumb length
  int View = 0;
  int ThumbOff = 0;    // pixels from the track start to the thumb
  int DragStart = -1;  // the thumb offset when a drag began; -1 none
  int DragOrigin = 0;  // the mouse coordinate along the bar when it began
  int BackDown = 0;
  int FwdDown = 0;
  int Dragging = 0;

private:
  int Thickness() const { return Orient == kVert ? W : H; }
  int Length() const { return Orient == kVert ? H : W; }
  int Track() const { return Length() - 2 * Thickness(); }
  int ThumbLen(int least) const;
  void PlaceThumb();
  BaseScr* Owner() const;
  // After the owner moved: layout, repaint and the caret again.
  void OwnerMoved();
};

Scroll* NvoScroll(Vnt2* wnd, BaseScr* owner, int orientation);
