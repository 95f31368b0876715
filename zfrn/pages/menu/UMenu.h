// UMenu: a title of the menu bar, which opens its node's popup below it; UMenuG is a title
// and UMenuI the last item of the bar, which shows the product's web address.
#pragma once

#include "zfrn/pages/menu/UMenuMedio.h"

class GrpMenu;
class VntSubMenu;
class menu;

// The title belongs to its bar; the node is the tree's (not owned). It owns the popup it
// opened, which it closes when it goes.
class UMenu : public UMenuMedio {
public:
  // Sets "cPn" to the text colour and "cBk" to the background colour.
  UMenu(EvntLst* lst, Vnt2* wnd, GrpMenu* bar, menu* node, const zchar* txtClr,
        const zchar* bkClr);
  ~UMenu() override;

  // ORDER Element (the slots it gives)
  int GetElmType() override { return kKindMenu; }                              // 2
  int GetCols() override { return cols_; }                                     // 5
  int GetLineCols() override { return cols_; }                                 // 8
  // Clears the hover highlight.
  void SuspendFocus(int design) override;                                      // 12
  // 0 none, 1 selected, 2 popup open, 3 an item of the popup holds the focus.
  int GetFocus() override;                                                     // 18
  // 0 closes the popup and clears the selection, 1 closes it and selects, 2 and 3 open it
  // (3 with its first item selected); an item without a node takes no state above 0.
  int SetFocus(int state, int dir, int flag) override;                         // 19
  // Any title; the last item of the bar, which has no node, none above state 0.
  int CanFocus(int flag) override;                                             // 20
  Base* GetFocusElm(int deep) override;                                        // 23
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  void CloseDropDown(int accept) override;                                     // 37
  // ORDER UMenuMedio
  void DetachPopup() override;                                                 // 93

  // Opens the node's popup below the title, in screen coordinates.
  void OpenPopup();
  menu* GetNode() const { return node_; }
  VntSubMenu* GetPopup() const { return popup_; }
  int IsHot() const { return hot_; }
  int IsSelected() const { return selected_; }
  void ClrHot() { hot_ = 0; }

protected:
  GrpMenu* Bar() const;
  // The bar takes the window's input, as a title that opens asks it to.
  void BarTakesInput();

  int hot_ = 0;       // the mouse is over the title
  int selected_ = 0;  // chosen by keyboard, or followed along the bar
  int lastX_ = 0, lastY_ = 0;  // last mouse position; both 0 before the first move
  int cols_ = 1;
  menu* node_;        // not owned; null for the last item
  VntSubMenu* popup_ = nullptr;  // owned while open
};

// A title: the label in Arial 16 with its hot key underlined.
class UMenuG final : public UMenu {
public:
  using UMenu::UMenu;
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
};

// The last item: the rest of the bar, with the web address at its right end.
class UMenuI final : public UMenu {
public:
  UMenuI(EvntLst* lst, Vnt2* wnd, GrpMenu* bar, const zchar* txtClr, const zchar* bkClr)
      : UMenu(lst, wnd, bar, nullptr, txtClr, bkClr) {}
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
};
