// GrpMenu: the menu bar (tag "menuBar"): the window's menu tree, one title per top node and
// a last item, the Alt mode and the shortcuts of the whole window.
#pragma once

#include "zfrn/pages/group/Grupo.h"

class menu;

class GrpMenu : public Grupo {
public:
  // An empty bar: no items, an empty tree, "dim" -1,1,10,25.
  GrpMenu(EvntLst* lst, Vnt2* wnd, Base* parent);
  // The items (closing their popups), then the tree.
  ~GrpMenu() override;

  // The titles keep what they show: an open menu stays open when the bar gets the input
  // back (the element default would close it, taking "open" for "suspended").
  void ResumeFocus(int) override {}                                            // 11
  // Leaves the Alt mode (taking the focus from the titles), then every title is suspended.
  void SuspendFocus(int design) override;                                      // 12
  // A group's focus over the titles.
  int SetFocus(int state, int dir, int flag) override;                         // 19
  // Shortcuts of the whole tree, the Alt mode, the titles, then Left and Right along the bar.
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  // A "menuBar" of a page: its attributes; the bar's own "dim" stays when it gives none.
  void LoadXml(Elm* src, int valFlag) override;                                // 40

  // Deletes the items and makes one title per top node of the tree and the last item.
  void BuildItems();
  // The tree the owner empties (XmlSch::Clear) and merges its pages' menus into.
  menu* GetTree() const { return tree_; }
  int GetAltMode() const { return altMode_; }
  // The bar asks its parent for the window's input: the notice to every element, the focus
  // taken from the holder, and the bar made the input part.
  void TakeInput();

private:
  menu* tree_ = nullptr;  // owned
  int altMode_ = 0;       // an Alt press closed the open menu: its release is swallowed
};
