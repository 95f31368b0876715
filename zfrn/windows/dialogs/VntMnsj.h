// VntMnsj: the framework's own message box: up to ten lines of text and up to three
// buttons with hot keys, painted by the window itself; the chosen button's answer is left
// with the window that opened it.
#pragma once

#include <string>
#include <vector>

#include "zfrn/windows/dialogs/VntSmall.h"

// One button of the box.
struct BtnMnsj {
  int x = 0, y = 0;   // the face's place, set when painted
  int w = 0, h = 0;   // the label's size
  int before = 0;     // width of the label before the hot character
  int hot = -1;       // index of the hot character in the label; -1 none
  int pressed = 0;
  int focused = 0;
  std::u16string label;   // without the "&"
  std::u16string answer;  // "1", "2" or "3"
};

// Modal over its opener: the opener holds its script calls back while the box is open.
// Closing goes through the opener (CloseChildren), which deletes the box.
class VntMnsj : public VntSmall {
public:
  static constexpr int kMaxLines = 10;

  // The box over the opener, sized to its text, shown, its first button focused and the
  // opener's answer emptied.
  VntMnsj(const zchar* text, const zchar* caption, const zchar* label1, const zchar* label2,
          const zchar* label3, const zchar* unused1, const zchar* unused2, Vnt2* opener);
  // Tells the opener, then deletes the platform window object.
  ~VntMnsj() override;

  // ORDER VntZ
  int GetKind() override { return 9; }                                         // 1
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override;  // 2
  // The opener takes the keyboard back.
  int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;      // 5

  // ORDER Vnt2
  int IsModal() override { return 1; }                                         // 33
  int OnKeyEvnt(VnEvntK* e) override;                                          // 37
  int OnMouseEvnt(VnEvntM* e) override;                                        // 38

  // ---- What the box shows ----
  const std::vector<std::u16string>& GetLines() const { return lines_; }
  int GetBtnCount() const { return used_; }
  const BtnMnsj& GetBtn(int i) const { return btns_[i < 0 ? 0 : i > 2 ? 2 : i]; }
  int GetFocused() const { return focusBtn_; }
  int GetBoxW() const { return boxW_; }
  int GetBoxH() const { return boxH_; }

private:
  void Answer(int i);
  void Repaint(int i);
  void Cut(const zchar* text);

  std::vector<std::u16string> lines_;  // at most ten
  std::vector<int> lineW_, lineH_;
  BtnMnsj btns_[3];
  int used_ = 0;      // buttons in use
  int focusBtn_ = 0;  // index of the focused button
  int pending_ = 0;   // a hot key chose a button in the previous pass of the same event
  int boxW_ = 0, boxH_ = 0;
};
