// Menu: one native menu bar or popup menu of the window manager, in slot order.
#pragma once

#include "ZDefs.h"
#include "win/WinTypes.h"

class bmp;

// Items are numbered by position; each appended item (separators too) takes the next
// command id, starting at 0. Commands reach the owner window as VntZ::OnCommand.
class ZIFACE Menu {
public:
  static constexpr int kSlots = 12;

  // Item state flags, as GetItemState, CheckItem and EnableItem report them.
  enum : int {
    kGrayed = 0x0001,
    kDisabled = 0x0002,
    kBitmap = 0x0004,
    kChecked = 0x0008,
    kHilite = 0x0080,
    kSeparator = 0x0800,
  };

  // ORDER Menu
  virtual ~Menu() {}                                                         // 0
  // Label with "&" before the first character equal to key (else key + 32); a non-null
  // accelText appends a tab, "Alt+" and accelText. -> 1
  virtual int AddItemKey(const zchar* label, int key, const zchar* accelText) = 0;  // 1
  virtual int AddItem(bmp* bitmap) = 0;                                      // 2
  virtual int AddSep() = 0;                                                  // 3
  virtual int DelItem(int pos) = 0;                                          // 4
  // -> previous state (kChecked or 0), -1 when there is no such item.
  virtual int CheckItem(int pos, int on) = 0;                                // 5
  // state: 0 disabled, 1 enabled, other grayed -> previous flags, -1 when no such item.
  virtual int EnableItem(int id, int state) = 0;                             // 6
  // -> the item's flags, -1 when there is no such item.
  virtual int GetItemState(int pos) = 0;                                     // 7
  // Shows a popup menu at the screen point until it closes; commands go to the window.
  virtual int ShowPopup(HWND wnd, int x, int y) = 0;                        // 8
  virtual int HiliteItem(HWND wnd, int pos, int on) = 0;                    // 9
  virtual int DrawBar(HWND wnd) = 0;                                        // 10
  // Makes this menu bar the window's menu bar.
  virtual int SetVnt(HWND wnd) = 0;                                         // 11
};
