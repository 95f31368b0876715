// GrpSubMenu: the content of a sub-menu popup: one item per child of its menu node, one
// per row, with the popup's five colours.
#pragma once

#include "zfrn/pages/group/Grupo.h"

class VntSubMenu;
class color;
class menu;

class GrpSubMenu : public Grupo {
public:
  // Builds the items of the window's node and sizes the window's platform window to them
  // (widest + 5 by the sum of the heights + 5), moved into the work area.
  GrpSubMenu(const zchar* txtClr, const zchar* bkClr, VntSubMenu* wnd);
  // The items (and the popups they hold) go, then the colours.
  ~GrpSubMenu() override;

  // A group's focus: state 1 selects the first item that can take it.
  int SetFocus(int state, int dir, int flag) override;                         // 19
  // The items first, each on a copy; then Down and Up move the selection without wrapping.
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  // The item under the point gets the move and the popup captures the mouse while one takes
  // it; the wheel does nothing.
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  int HandleMouseWheel(VnEvntM* m) override;                                   // 31

  // The next (previous) item after the selected one that can be selected; null when none,
  // or when nothing is selected.
  Base* FocusDown();
  Base* FocusUp();

  menu* GetNode() const { return node_; }
  int GetWidest() const { return widest_; }
  int GetHeightSum() const { return heightSum_; }
  int GetItemCount() const { return count_; }

private:
  Base* FocusStep(int step);

  menu* node_ = nullptr;     // not owned: the window's node
  int widest_ = 0;
  int heightSum_ = 0;
  int count_ = 0;
  // The five colours: light, text, selection, background, dark (owned).
  color* light_ = nullptr;
  color* text_ = nullptr;
  color* sel_ = nullptr;
  color* back_ = nullptr;
  color* dark_ = nullptr;
};
