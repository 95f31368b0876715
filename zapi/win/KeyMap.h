// Translation of X key symbols into the virtual-key codes and characters the owners expect.
#pragma once

#include <cstdint>

// Virtual-key codes used by name in the layer.
enum : int {
  kVkLButton = 0x01, kVkRButton = 0x02, kVkMButton = 0x04,
  kVkBack = 0x08, kVkTab = 0x09, kVkClear = 0x0C, kVkReturn = 0x0D,
  kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12, kVkPause = 0x13, kVkCapital = 0x14,
  kVkEscape = 0x1B, kVkSpace = 0x20, kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23,
  kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28,
  kVkSnapshot = 0x2C, kVkInsert = 0x2D, kVkDelete = 0x2E,
  kVkNumpad0 = 0x60, kVkF1 = 0x70, kVkF4 = 0x73, kVkF6 = 0x75, kVkF10 = 0x79, kVkF24 = 0x87,
  kVkNumLock = 0x90, kVkScroll = 0x91,
  kVkLShift = 0xA0, kVkRShift = 0xA1, kVkLControl = 0xA2, kVkRControl = 0xA3,
  kVkLMenu = 0xA4, kVkRMenu = 0xA5,
};

// The virtual key of an X key symbol, taken unshifted (level 0); 0 when it has none.
int VkOfKeyval(unsigned keyval);

// How a key reads: the symbol that names its virtual key, and whether it may type.
struct KeyRead {
  unsigned keyval;
  bool types;
};

// A key from its symbol without modifiers (base) and its symbol with Num Lock alone
// (numLock). Keys off the keypad read as base. On the keypad, Num Lock chooses the digits
// and Shift turns them back into movement keys, which type nothing (X's keymaps let Shift
// choose the digits instead, but owners expect Shift+keypad arrows to move).
KeyRead ReadKey(unsigned base, unsigned numLock, bool shift);

// The generic key of a left or right modifier (kVkLShift -> kVkShift), else the key itself.
int VkGeneric(int vk);

// Set-1 scan code of an evdev-based X key code, with 0x100 set for extended keys.
int ScanOfKeycode(unsigned keycode);

// The character Ctrl produces with a key (Ctrl+T gives 20, Ctrl+[ gives 27), 0 for none.
// baseKeyval is the unshifted symbol; shift tells whether Shift is held.
int CtrlCharOf(unsigned baseKeyval, bool shift);

// The character of a key that names a control character (Enter 13, Backspace 8, Tab 9,
// Escape 27), 0 for others.
int PlainCtrlCharOf(unsigned keyval);

// The 1000-based key code of function and movement keys (1000 + PC extended scan code),
// its Ctrl variant when ctrl is set; 0 for other keys.
int KeyCodeOf(int vk, bool ctrl);

// lParam of a key message: repeat 1, scan code, extended flag, Alt context, previous state
// and transition.
intptr_t KeyLParam(int scan, bool altContext, bool wasDown, bool up);
