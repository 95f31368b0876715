// VntSubMenu: the borderless popup window that shows the items of a menu node, owned by the
// title or item that opened it.
#pragma once

#include "zfrn/windows/dialogs/VntSmall.h"

class GrpSubMenu;
class UMenuMedio;
class menu;

// Keys never reach it from the platform: its owner hands them on (OnKeyEvnt). Everything
// that belongs to the run is asked of the window that opened it.
class VntSubMenu : public VntSmall {
public:
  // A popup at the screen point, made through the parent window, with its group built and
  // the window shown.
  VntSubMenu(int x, int y, menu* node, const zchar* txtClr, const zchar* bkClr,
             UMenuMedio* owner, Vnt2* parent);
  // Deletes the group (closing the popups its items hold) and the platform window object,
  // gives the focus back to the parent window and tells the owning item.
  ~VntSubMenu() override;

  // ORDER VntZ
  int GetKind() override { return 2; }                                         // 1
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override;  // 2
  int OnChar(int, int, ZLParam) override { return 0; }                         // 3
  int OnVkDown(int, int, ZLParam) override { return 0; }                       // 6
  int OnVkUp(int, int, ZLParam) override { return 0; }                         // 7
  int OnSysVkDown(int, int, ZLParam) override { return 0; }                    // 8
  int OnSysVkUp(int, int, ZLParam) override { return 0; }                      // 9

  // ORDER Vnt2
  Base* GetRootGrp() override;                                                 // 34
  // The group's own attribute, else the inherited one.
  const zchar* GetRootAtt(const zchar* name, int inherited) override;          // 36
  // The group first; a key it leaves makes Up select the last item and Down the first.
  int OnKeyEvnt(VnEvntK* e) override;                                          // 37
  int OnMouseEvnt(VnEvntM* e) override;                                        // 38

  GrpSubMenu* GetGrp() const { return grp_; }
  menu* GetNode() const { return node_; }
  UMenuMedio* GetOwnerItem() const { return item_; }

private:
  UMenuMedio* item_;          // not owned: the title or item that opened the popup
  GrpSubMenu* grp_ = nullptr; // owned
  menu* node_;                // not owned
};
