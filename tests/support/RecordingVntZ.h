// RecordingVntZ: a window owner that records every callback a platform window makes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "win/VntZ.h"

// One callback as it arrived: its slot and up to three arguments as integers.
struct VntCall {
  int slot;
  intptr_t a, b, c;
};

class RecordingVntZ : public VntZ {
public:
  // Slot numbers of the callbacks, for reading the record.
  enum Slot : int {
    kGetKind = 1, kOnPaint, kOnChar, kOnSetFocus, kOnKillFocus, kOnVkDown, kOnVkUp,
    kOnSysVkDown, kOnSysVkUp, kOnLButtonDown, kOnLButtonUp, kOnLButtonDblClk,
    kOnRButtonDown, kOnRButtonUp, kOnMouseMove, kOnMouseWheel, kOnNcButtonDown, kOnScroll,
    kOnSize, kOnMove, kOnTimer, kOnInitMenuPopup, kOnMenuSelect, kOnCommand, kSetMenuLock,
    kClrMenuLock, kFocusOnKey, kReserved28, kOnUser, kOnDestroy, kOnClose,
  };

  RecordingVntZ() = default;
  // Sets *deleted when the platform window deletes its sink.
  explicit RecordingVntZ(bool* deleted) : deleted_(deleted) {}
  ~RecordingVntZ() override;

  // Results the callbacks give.
  int kind = 0;
  int closeResult = 0;    // OnClose: non-zero keeps the window
  int sysKeyResult = 0;   // OnSysVkDown/OnSysVkUp: non-zero means handled
  bool throwOnCall = false;  // every callback throws after recording

  // Actions run inside a callback, after it is recorded; they may delete this object.
  std::function<void(DevCon*, int, int, int, int)> onPaint;
  std::function<void(int*)> onUser;
  std::function<void(const VntCall&)> onAny;

  std::vector<VntCall> calls;
  std::vector<VntCall> Of(int slot) const;
  int Count(int slot) const;
  void Clear() { calls.clear(); }

  // ORDER VntZ
  int GetKind() override;
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override;
  int OnChar(int ch, int repeat, ZLParam lParam) override;
  int OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;
  int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;
  int OnVkDown(int vk, int repeat, ZLParam lParam) override;
  int OnVkUp(int vk, int repeat, ZLParam lParam) override;
  int OnSysVkDown(int vk, int repeat, ZLParam lParam) override;
  int OnSysVkUp(int vk, int repeat, ZLParam lParam) override;
  int OnLButtonDown(int x, int y) override;
  int OnLButtonUp(int x, int y) override;
  int OnLButtonDblClk(int x, int y) override;
  int OnRButtonDown(int x, int y) override;
  int OnRButtonUp(int x, int y) override;
  int OnMouseMove(int x, int y) override;
  int OnMouseWheel(int keyFlags, int delta) override;
  int OnNcButtonDown(int hitTest, int x, ZLParam lParam) override;
  int OnScroll(int bar, int code, int pos) override;
  int OnSize(unsigned msg, ZWParam wParam, ZLParam lParam) override;
  int OnMove(int x, int y, ZLParam lParam) override;
  int OnTimer(int id, int ignored, ZLParam lParam) override;
  int OnInitMenuPopup(HMENU menu, ZWParam wParam, ZLParam lParam) override;
  int OnMenuSelect(int item, HMENU menu, ZLParam lParam) override;
  int OnCommand(int id, ZWParam wParam, ZLParam lParam) override;
  int SetMenuLock() override;
  int ClrMenuLock() override;
  int FocusOnKey(int key) override;
  int Reserved28() override;
  int OnUser(int* result, ZWParam wParam, ZLParam lParam) override;
  int OnDestroy(unsigned msg, ZWParam wParam, ZLParam lParam) override;
  int OnClose(unsigned msg, ZWParam wParam, ZLParam lParam) override;

private:
  // Records the call and runs onAny; Record then throws when asked to.
  void Note(int slot, intptr_t a, intptr_t b, intptr_t c);
  void Record(int slot, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);

  bool* deleted_ = nullptr;  // not owned
};
