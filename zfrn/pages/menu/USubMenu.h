// USubMenu: one item of a sub-menu popup: a label with its hot key and shortcut, an arrow
// when it has a sub-menu of its own, or a separator line when it has no name.
#pragma once

#include "zfrn/pages/menu/UMenuMedio.h"

class GrpSubMenu;
class color;
class menu;

// The item belongs to its popup's group; the colours are the group's (not owned). It owns
// the popup it opened, which it closes when it goes.
class USubMenu : public UMenuMedio {
public:
  // Measures the item: a named one label + 32 wide (label + shortcut + 50 with a "scut"),
  // 19 high; a separator 0 by 8.
  USubMenu(EvntLst* lst, Vnt2* wnd, GrpSubMenu* grp, int row, menu* node, color* text,
           color* back, color* dark, color* unused, color* light, color* sel, int* width,
           int* height);
  ~USubMenu() override;

  // ORDER Element (the slots it gives)
  int GetElmType() override { return kKindSubMenu; }                           // 2
  int GetCols() override { return cols_; }                                     // 5
  int GetLineCols() override { return cols_; }                                 // 8
  // Column 0 of its own row.
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  // 0 none, 1 selected, 2 popup open, 3 an item of the popup holds the focus.
  int GetFocus() override;                                                     // 18
  // 0 closes its popup and clears the selection, 1 closes and selects, 2 opens its popup
  // (a leaf posts its macro instead), 3 (a move of the selection) opens a sub-menu with
  // its first item selected and only selects a leaf. A separator takes no state above 0.
  int SetFocus(int state, int dir, int flag) override;                         // 19
  int CanFocus(int flag) override;                                             // 20
  Base* GetFocusElm(int deep) override;                                        // 23
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  void CloseDropDown(int accept) override;                                     // 37
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  // ORDER UMenuMedio
  void DetachPopup() override;                                                 // 93

  // A sub-menu opens its popup to the right; a leaf posts its "macro" to the nearest window
  // that is no popup.
  void OpenPopup();
  menu* GetNode() const { return node_; }
  VntSubMenu* GetPopup() const { return popup_; }
  int IsSelected() const { return selected_; }
  int IsSeparator() const;

private:
  GrpSubMenu* Grp() const;
  int HotKeyMatch(int code, int kind) const;

  int row_;
  int hot_ = 0;       // never left on: a popup has no input focus of its own
  int selected_ = 0;
  int lastX_ = 0, lastY_ = 0;  // last mouse position; both 0 before the first move
  int cols_ = 1;
  color* text_;       // not owned: the group's colours
  color* back_;
  color* dark_;
  color* light_;
  color* sel_;
  menu* node_;        // not owned: the node the item shows
  VntSubMenu* popup_ = nullptr;  // owned while open
};
