// Boton2: the small push button the framework draws itself (the title button of an embedded
// page).
#pragma once

#include "zfrn/elements/Base.h"

// Glyph kind 1 is a close mark; released inside a book (its grandparent) it toggles the
// book's split view through the window.
class Boton2 : public Base {
public:
  Boton2(Vnt2* wnd, Base* parent);

  int GetElmType() override { return kKindButton; }                           // 2
  // The first number of "dim", at least 1.
  int GetCols() override;                                                      // 5
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44

  int Glyph = 0;    // 1: the close mark
  int Pressed = 0;  // between a press inside the button and the next release
};
