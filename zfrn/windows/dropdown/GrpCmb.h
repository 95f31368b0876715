// GrpCmb: the content of a drop-down list window: one list control and the colours of the
// small windows.
#pragma once

#include "zfrn/pages/group/Grupo.h"

class VntCmb;
class color;

// A group with no parent and an edit-event list of its own, cells 10 wide and
// one row over the whole height. Its first child is the list control. A release goes to the
// element that took the press, so that a drag out of an item still ends on it.
class GrpCmb : public Grupo {
public:
  GrpCmb(const zchar* txtClr, const zchar* bkClr, VntCmb* wnd);
  // The children first, then the colours.
  ~GrpCmb() override;

  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  int HandleMouseDblClk(VnEvntM* m) override;                                  // 27
  int HandleMouseMove(VnEvntM* m) override;                                    // 30

  Base* GetPressed() const { return pressed_; }

private:
  // The element under the point, or the group itself.
  Base* Under(int x, int y);

  Base* pressed_ = nullptr;  // not owned: the element the last press went to
  // The five colours of the small windows: light, text, selection, background, dark (owned).
  color* light_ = nullptr;
  color* text_ = nullptr;
  color* sel_ = nullptr;
  color* back_ = nullptr;
  color* dark_ = nullptr;
};
