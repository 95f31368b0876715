// VntToolTip: the small borderless popup that shows an element's tool tip, one line of text
// on a pale yellow background with a black border.
#pragma once

#include <string>

#include "zfrn/windows/dialogs/VntSmall.h"

// Made and deleted by the window that shows the tip (Vnt2::ShowTip and HideTip); a mouse
// event in its own queue makes that window hide it.
class VntToolTip : public VntSmall {
public:
  static constexpr int kPadW = 6;  // the box is this much wider than the text
  static constexpr int kPadH = 3;  // and this much higher

  // Measured in "MS Sans Serif" 13, placed at the screen point, moved into the work area
  // and shown.
  VntToolTip(int x, int y, const zchar* text, Vnt2* parent);
  ~VntToolTip() override;

  // ORDER VntZ
  int GetKind() override { return 14; }                                        // 1
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override;  // 2
  // The parent takes the keyboard focus back.
  int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;      // 5

  const std::u16string& GetTxt() const { return txt_; }
  int GetBoxW() const { return boxW_; }
  int GetBoxH() const { return boxH_; }

private:
  std::u16string txt_;
  int boxW_ = 0, boxH_ = 0;
};

// The tip maker the framework installs: a tool-tip window owned by the parent.
Vnt2* NvoVntToolTip(Vnt2* parent, int x, int y, const zchar* text);
