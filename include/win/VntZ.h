// VntZ: the callbacks a platform window makes on its owner (the sink), in slot order.
#pragma once

#include "ZDefs.h"
#include "win/WinTypes.h"

class DevCon;

// Every window procedure reports to one of these. Callbacks named with (message, wParam,
// lParam) carry nothing beyond the native message; coordinates are client coordinates.
// The platform window discards any exception a callback throws.
class ZIFACE VntZ {
public:
  static constexpr int kSlots = 32;

  // ORDER VntZ
  virtual ~VntZ() {}                                                          // 0
  virtual int GetKind() = 0;                                                  // 1
  virtual int OnPaint(DevCon* dc, int left, int top, int right, int bottom) = 0;  // 2
  virtual int OnChar(int ch, int repeat, ZLParam lParam) = 0;                 // 3
  virtual int OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) = 0;   // 4
  virtual int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) = 0;  // 5
  virtual int OnVkDown(int vk, int repeat, ZLParam lParam) = 0;               // 6
  virtual int OnVkUp(int vk, int repeat, ZLParam lParam) = 0;                 // 7
  // Non-zero when handled; zero lets the window run its default processing.
  virtual int OnSysVkDown(int vk, int repeat, ZLParam lParam) = 0;            // 8
  virtual int OnSysVkUp(int vk, int repeat, ZLParam lParam) = 0;              // 9
  virtual int OnLButtonDown(int x, int y) = 0;                                // 10
  virtual int OnLButtonUp(int x, int y) = 0;                                  // 11
  virtual int OnLButtonDblClk(int x, int y) = 0;                              // 12
  virtual int OnRButtonDown(int x, int y) = 0;                                // 13
  virtual int OnRButtonUp(int x, int y) = 0;                                  // 14
  virtual int OnMouseMove(int x, int y) = 0;                                  // 15
  // delta is positive when the wheel was turned towards the user.
  virtual int OnMouseWheel(int keyFlags, int delta) = 0;                      // 16
  virtual int OnNcButtonDown(int hitTest, int x, ZLParam lParam) = 0;         // 17
  // bar: 0 horizontal, 1 vertical.
  virtual int OnScroll(int bar, int code, int pos) = 0;                       // 18
  virtual int OnSize(unsigned msg, ZWParam wParam, ZLParam lParam) = 0;       // 19
  virtual int OnMove(int x, int y, ZLParam lParam) = 0;                       // 20
  virtual int OnTimer(int id, int ignored, ZLParam lParam) = 0;               // 21
  virtual int OnInitMenuPopup(HMENU menu, ZWParam wParam, ZLParam lParam) = 0;  // 22
  virtual int OnMenuSelect(int item, HMENU menu, ZLParam lParam) = 0;        // 23
  // A menu command of the frame window; ids below 100.
  virtual int OnCommand(int id, ZWParam wParam, ZLParam lParam) = 0;          // 24
  virtual int SetMenuLock() = 0;                                              // 25
  virtual int ClrMenuLock() = 0;                                              // 26
  virtual int FocusOnKey(int key) = 0;                                        // 27
  virtual int Reserved28() = 0;                                               // 28, left empty by every window
  // The wake-up: the owner takes one queued event. *result starts at 0.
  virtual int OnUser(int* result, ZWParam wParam, ZLParam lParam) = 0;        // 29
  virtual int OnDestroy(unsigned msg, ZWParam wParam, ZLParam lParam) = 0;    // 30
  // Non-zero keeps the window open; zero lets it be destroyed.
  virtual int OnClose(unsigned msg, ZWParam wParam, ZLParam lParam) = 0;      // 31
};
