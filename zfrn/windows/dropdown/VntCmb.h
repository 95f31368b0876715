// VntCmb: the drop-down list window that a control host or the address tool opens below
// itself.
#pragma once

#include "zfrn/windows/dialogs/VntSmall.h"

class GrpCmb;
class ObjetoX;

// A borderless popup made through its owner, holding one list control (tag "list"). The
// opener fills the list, then FitSize sizes, places and shows the window. Keys never come
// through the window: the opener hands them to the list group while the list is open. A
// release on the list closes every drop-down through an empty action on the owner. The
// opener closes the platform window and deletes the object; it never deletes itself.
class VntCmb : public VntSmall {
public:
  // (x, y) on the screen; width is kept for the opener. The list is made at once (null
  // when no library makes "list" controls); the window stays 0 by 0 until FitSize.
  VntCmb(int x, int y, int width, const zchar* txtClr, const zchar* bkClr, Vnt2* owner);
  // Deletes the group, then the platform window object.
  ~VntCmb() override;

  // Closes the platform window and deletes the window (unless the platform deleted it with
  // its popup); while the window serves one of its own events that happens once the step
  // has ended. The opener forgets it first.
  static void Close(VntCmb* w);
  // Lays the list out, sizes the window to it within the monitor's work area, places it
  // below the opener and shows it.
  void FitSize();
  // The list control's host element; null when none was made.
  ObjetoX* GetList() const;
  GrpCmb* GetGrp() const { return grp_; }
  int GetReqX() const { return x_; }
  int GetReqY() const { return y_; }
  int GetWidthValue() const { return width_; }

  // ORDER VntZ
  int GetKind() override { return 13; }                                        // 1
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override;  // 2
  int OnChar(int, int, ZLParam) override { return 0; }                         // 3
  int OnVkDown(int, int, ZLParam) override { return 0; }                       // 6
  int OnVkUp(int, int, ZLParam) override { return 0; }                         // 7
  int OnSysVkDown(int, int, ZLParam) override { return 0; }                    // 8
  int OnSysVkUp(int, int, ZLParam) override { return 0; }                      // 9
  // The owner takes the keyboard focus back.
  int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;

  // ORDER Vnt2
  Base* GetRootGrp() override;                                                 // 34
  const zchar* GetRootAtt(const zchar* name, int inherited) override;          // 36
  int OnMouseEvnt(VnEvntM* e) override;                                        // 38

private:
  int x_ = 0;               // the requested screen place
  int y_ = 0;
  int width_ = 0;           // kept, not used by the window
  GrpCmb* grp_ = nullptr;   // owned
};
