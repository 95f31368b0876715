// Handle and message types shared by the window manager, its windows, menus and their owners.
#pragma once

#include <cstdint>

#include "ZHandles.h"

// Native objects stay opaque above the platform layer.
struct ZNatMenu;               // a native menu bar or popup menu (a GTK menu shell)
using HMENU = ZNatMenu*;
using ZWParam = uintptr_t;
using ZLParam = intptr_t;

// Message ids as the window procedures and their owners name them.
enum : unsigned {
  kWmCreate = 0x0001,
  kWmDestroy = 0x0002,
  kWmMove = 0x0003,
  kWmSize = 0x0005,
  kWmSetFocus = 0x0007,
  kWmKillFocus = 0x0008,
  kWmPaint = 0x000F,
  kWmClose = 0x0010,
  kWmSettingChange = 0x001A,
  kWmContextMenu = 0x007B,
  kWmDisplayChange = 0x007E,
  kWmNcLButtonDown = 0x00A1,
  kWmNcRButtonDown = 0x00A4,
  kWmKeyDown = 0x0100,
  kWmKeyUp = 0x0101,
  kWmChar = 0x0102,
  kWmSysKeyDown = 0x0104,
  kWmSysKeyUp = 0x0105,
  kWmSysChar = 0x0106,
  kWmCommand = 0x0111,
  kWmSysCommand = 0x0112,
  kWmTimer = 0x0113,
  kWmHScroll = 0x0114,
  kWmVScroll = 0x0115,
  kWmInitMenuPopup = 0x0117,
  kWmMenuSelect = 0x011F,
  kWmMouseMove = 0x0200,
  kWmLButtonDown = 0x0201,
  kWmLButtonUp = 0x0202,
  kWmLButtonDblClk = 0x0203,
  kWmRButtonDown = 0x0204,
  kWmRButtonUp = 0x0205,
  kWmRButtonDblClk = 0x0206,
  kWmMButtonDown = 0x0207,
  kWmMButtonUp = 0x0208,
  kWmMouseWheel = 0x020A,
  kWmUser = 0x0400,
};

// Key flags of mouse messages (low word of wParam).
enum : unsigned {
  kMkLButton = 0x0001,
  kMkRButton = 0x0002,
  kMkShift = 0x0004,
  kMkControl = 0x0008,
  kMkMButton = 0x0010,
};

// The notch of a mouse wheel.
inline constexpr int kWheelDelta = 120;
