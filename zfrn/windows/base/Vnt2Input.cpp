// The input callbacks of every framework window: they only queue events and wake the window.
#include <atomic>
#include <cstdint>

#include "win/VnEvnt.h"
#include "win/Zwnd.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Virtual keys the callbacks look at.
constexpr int kKindMenuPopup = 2;  // the window kind of a sub-menu popup

enum : int {
  kVkBack = 8,
  kVkReturn = 13,
  kVkEscape = 27,
  kVkAlt = 18,
  kVkSpace = 32,
  kVkLeft = 37,
  kVkDown = 40,
  kVkNumpad0 = 96,
  kVkNumpad9 = 105,
  kVkF1 = 112,
  kVkF10 = 121,
  kVkF20 = 131,
  kVkPseudoUp = 99999999,  // a key-up that windows post to themselves
};

bool IsLetter(int vk) { return vk >= 'A' && vk <= 'Z'; }
bool IsDigit(int vk) { return vk >= '0' && vk <= '9'; }

}  // namespace

void Vnt2::ReadMods(int* shift, int* ctrl, int* alt) {
  *shift = *ctrl = *alt = 0;
  if (!zwnd_) return;
  *shift = zwnd_->IsKeyDown(-1) ? 1 : 0;
  *ctrl = zwnd_->IsKeyDown(-2) ? 1 : 0;
  *alt = zwnd_->IsKeyDown(-3) ? 1 : 0;
}

void Vnt2::Wake() {
  if (zwnd_) zwnd_->Wake(0);
}

void Vnt2::PostKey(int key, int kind, int repeat) {
  if (!evnts_) return;
  // Escape gives a waiting page load up; in a popup menu it still closes the menu.
  if (std::atomic<int>* wait = Frn().liveCancel;
      wait && key == kVkEscape && (kind == kKeyChar || kind == kKeyDown) && GetKind() != kKindMenuPopup) {
    wait->store(1);
    return;
  }
  int shift, ctrl, alt;
  ReadMods(&shift, &ctrl, &alt);
  if (repeat < 1) repeat = 1;
  for (int i = 0; i < repeat; ++i) evnts_->AddKey(key, kind, shift, ctrl, alt);
  Wake();
}

int Vnt2::PostMouse(int kind, int x, int y, int result) {
  NoteInput();
  if (!evnts_) return result;
  int shift, ctrl, alt;
  ReadMods(&shift, &ctrl, &alt);
  evnts_->AddMouse(kind, x, y, shift, ctrl, alt);
  Wake();
  return result;
}

int Vnt2::OnChar(int ch, int repeat, ZLParam) {
  NoteInput();
  HideTip();
  if (ch != 0) PostKey(ch, kKeyChar, repeat);
  return 0;
}

int Vnt2::OnVkDown(int vk, int repeat, ZLParam) {
  NoteInput();
  HideTip();
  SetMsgBar(0, u"");
  int shift, ctrl, alt;
  ReadMods(&shift, &ctrl, &alt);
  // Letters and digits typed without Ctrl and Alt arrive as characters.
  if ((IsLetter(vk) || IsDigit(vk)) && !ctrl && !alt) return 0;
  PostKey(vk, kKeyDown, repeat);
  return 0;
}

int Vnt2::OnVkUp(int vk, int repeat, ZLParam) {
  NoteInput();
  if (vk == kVkAlt && altCode_ != 0) {
    // Releasing Alt after keypad digits gives the one character they spelt.
    const int code = altCode_ & 0xFFFF;
    altCode_ = 0;
    HideTip();
    PostKey(code, kKeyChar, 1);
    return 0;
  }
  if (vk == kVkAlt || vk == kVkReturn || vk == kVkSpace || vk == kVkPseudoUp) {
    PostKey(vk, kKeyUp, repeat);
  }
  return 0;
}

int Vnt2::OnSysVkDown(int vk, int repeat, ZLParam) {
  NoteInput();
  HideTip();
  if (vk >= kVkNumpad0 && vk <= kVkNumpad9) {
    altCode_ = static_cast<int>((static_cast<int64_t>(altCode_) * 10 + (vk - kVkNumpad0)) & 0x7FFFFFFF);
  }
  const bool posted = vk == kVkBack || vk == kVkAlt || (vk >= kVkLeft && vk <= kVkDown) ||
                      IsDigit(vk) || IsLetter(vk) || (vk >= kVkF1 && vk <= kVkF20);
  if (posted) PostKey(vk, kKeySysDown, repeat);
  return vk == kVkF10 ? 1 : 0;
}

int Vnt2::OnSysVkUp(int vk, int repeat, ZLParam) {
  NoteInput();
  if (vk == kVkAlt) altCode_ = 0;
  if (vk == kVkAlt || IsLetter(vk)) PostKey(vk, kKeySysUp, repeat);
  return 0;
}

int Vnt2::OnLButtonDown(int x, int y) { return PostMouse(kMouseLDown, x, y, 1); }
int Vnt2::OnLButtonUp(int x, int y) { return PostMouse(kMouseLUp, x, y, 1); }
int Vnt2::OnLButtonDblClk(int x, int y) { return PostMouse(kMouseDblClk, x, y, 1); }
int Vnt2::OnRButtonDown(int x, int y) { return PostMouse(kMouseRDown, x, y, 1); }
int Vnt2::OnRButtonUp(int x, int y) { return PostMouse(kMouseRUp, x, y, 1); }
int Vnt2::OnMouseMove(int x, int y) { return PostMouse(kMouseMove, x, y, 0); }
// The key state and the delta travel in the x and y places.
int Vnt2::OnMouseWheel(int keyFlags, int delta) {
  return PostMouse(kMouseWheel, keyFlags, delta, 0);
}
// The hit-test code and x travel in the x and y places.
int Vnt2::OnNcButtonDown(int hitTest, int x, ZLParam) {
  return PostMouse(kMouseNcDown, hitTest, x, 0);
}

int Vnt2::OnScroll(int, int, int) { return 0; }
int Vnt2::OnMove(int, int, ZLParam) { return 1; }
int Vnt2::OnInitMenuPopup(HMENU, ZWParam, ZLParam) { return 0; }
int Vnt2::OnMenuSelect(int, HMENU, ZLParam) { return 0; }
int Vnt2::OnCommand(int, ZWParam, ZLParam) { return 0; }
