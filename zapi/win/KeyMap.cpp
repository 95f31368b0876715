/*
 * Stateless lookups translate a GDK key symbol or a hardware key code into the numbers carried by
 * key messages: virtual key, scan code, control character, 1000-based key code and packed lParam.
 * ReadKey settles which symbol a keypad key stands for, and its keyval can then go through
 * VkOfKeyval. That lookup keeps left and right modifiers apart, and VkGeneric folds them together.
 * In the int lookups 0 means no match, except in VkGeneric, which hands back its argument.
 */
#include "zapi/win/KeyMap.h"

#include <gdk/gdkkeysyms.h>

// Letters, digits, keypad digits and F1 to F24 are consecutive runs in both numberings, so an
// offset converts them; the rest need the switch. GDK_KEY_c, for instance, is 2 past GDK_KEY_a and
// gives 'A' + 2, which is 'C'.
int VkOfKeyval(unsigned k) {
  if (k >= GDK_KEY_a && k <= GDK_KEY_z) return 'A' + static_cast<int>(k - GDK_KEY_a);
  if (k >= GDK_KEY_A && k <= GDK_KEY_Z) return static_cast<int>(k);
  if (k >= GDK_KEY_0 && k <= GDK_KEY_9) return static_cast<int>(k);
  // Keypad digits get codes of their own, apart from the top-row digits: GDK_KEY_KP_5 gives 0x60 +
  // 5 = 0x65, while GDK_KEY_5 gives 0x35.
  if (k >= GDK_KEY_KP_0 && k <= GDK_KEY_KP_9) return kVkNumpad0 + static_cast<int>(k - GDK_KEY_KP_0);
  if (k >= GDK_KEY_F1 && k <= GDK_KEY_F24) return kVkF1 + static_cast<int>(k - GDK_KEY_F1);
  switch (k) {
    case GDK_KEY_BackSpace: return kVkBack;
    case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: case GDK_KEY_KP_Tab: return kVkTab;
    case GDK_KEY_Clear: case GDK_KEY_KP_Begin: return kVkClear;
    case GDK_KEY_Return: case GDK_KEY_KP_Enter: return kVkReturn;
    case GDK_KEY_Shift_L: return kVkLShift;
    case GDK_KEY_Shift_R: return kVkRShift;
    case GDK_KEY_Control_L: return kVkLControl;
    case GDK_KEY_Control_R: return kVkRControl;
    case GDK_KEY_Alt_L: case GDK_KEY_Meta_L: return kVkLMenu;
    case GDK_KEY_Alt_R: case GDK_KEY_Meta_R: return kVkRMenu;
    case GDK_KEY_Pause: case GDK_KEY_Break: return kVkPause;
    case GDK_KEY_Caps_Lock: return kVkCapital;
    case GDK_KEY_Escape: return kVkEscape;
    case GDK_KEY_space: case GDK_KEY_KP_Space: return kVkSpace;
    case GDK_KEY_Page_Up: case GDK_KEY_KP_Page_Up: return kVkPrior;
    case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down: return kVkNext;
    case GDK_KEY_End: case GDK_KEY_KP_End: return kVkEnd;
    case GDK_KEY_Home: case GDK_KEY_KP_Home: return kVkHome;
    case GDK_KEY_Left: case GDK_KEY_KP_Left: return kVkLeft;
    case GDK_KEY_Up: case GDK_KEY_KP_Up: return kVkUp;
    case GDK_KEY_Right: case GDK_KEY_KP_Right: return kVkRight;
    case GDK_KEY_Down: case GDK_KEY_KP_Down: return kVkDown;
    case GDK_KEY_Select: return 0x29;
    case GDK_KEY_Print: case GDK_KEY_Sys_Req: return kVkSnapshot;
    case GDK_KEY_Execute: return 0x2B;
    case GDK_KEY_Insert: case GDK_KEY_KP_Insert: return kVkInsert;
    case GDK_KEY_Delete: case GDK_KEY_KP_Delete: return kVkDelete;
    case GDK_KEY_Help: return 0x2F;
    case GDK_KEY_Super_L: return 0x5B;
    case GDK_KEY_Super_R: return 0x5C;
    case GDK_KEY_Menu: return 0x5D;
    case GDK_KEY_KP_Multiply: return 0x6A;
    case GDK_KEY_KP_Add: return 0x6B;
    case GDK_KEY_KP_Separator: return 0x6C;
    case GDK_KEY_KP_Subtract: return 0x6D;
    case GDK_KEY_KP_Decimal: return 0x6E;
    case GDK_KEY_KP_Divide: return 0x6F;
    case GDK_KEY_Num_Lock: return kVkNumLock;
    case GDK_KEY_Scroll_Lock: return kVkScroll;
    case GDK_KEY_semicolon: return 0xBA;
    case GDK_KEY_equal: case GDK_KEY_plus: return 0xBB;
    case GDK_KEY_comma: return 0xBC;
    case GDK_KEY_minus: return 0xBD;
    case GDK_KEY_period: return 0xBE;
    case GDK_KEY_slash: return 0xBF;
    case GDK_KEY_grave: return 0xC0;
    case GDK_KEY_bracketleft: return 0xDB;
    case GDK_KEY_backslash: return 0xDC;
    case GDK_KEY_bracketright: return 0xDD;
    case GDK_KEY_apostrophe: return 0xDE;
    case GDK_KEY_less: return 0xE2;
    default: return 0;
  }
}

// With base KP_Home and numLock KP_7, the plain key reads as KP_7 and types, while Shift makes it
// KP_Home, which does not type.
KeyRead ReadKey(unsigned base, unsigned numLock, bool shift) {
  if (base < GDK_KEY_KP_Space || base > GDK_KEY_KP_Equal) return {base, true};
  unsigned k = shift ? base : numLock;
  // The movement symbols KP_Home to KP_Delete form one unbroken run, so two comparisons find them.
  // Keypad Enter, the operators and the digits lie outside it and may type.
  return {k, k < GDK_KEY_KP_Home || k > GDK_KEY_KP_Delete};
}

int VkGeneric(int vk) {
  switch (vk) {
    case kVkLShift: case kVkRShift: return kVkShift;
    case kVkLControl: case kVkRControl: return kVkControl;
    case kVkLMenu: case kVkRMenu: return kVkMenu;
    default: return vk;
  }
}

// X key codes are evdev codes plus 8, and smaller values have no evdev code. Key code 38 becomes
// 30, which is 0x1E in set 1 too, while 104 becomes 96 and needs the table to reach 0x11C.
int ScanOfKeycode(unsigned keycode) {
  if (keycode < 8) return 0;
  unsigned ev = keycode - 8;
  // Keys whose evdev code differs from their set-1 code: the extended block.
  switch (ev) {
    case 96: return 0x11C;   // keypad Enter
    case 97: return 0x11D;   // right Ctrl
    case 98: return 0x135;   // keypad divide
    case 99: return 0x137;   // Print
    case 100: return 0x138;  // right Alt
    case 102: return 0x147;  // Home
    case 103: return 0x148;  // Up
    case 104: return 0x149;  // Page Up
    case 105: return 0x14B;  // Left
    case 106: return 0x14D;  // Right
    case 107: return 0x14F;  // End
    case 108: return 0x150;  // Down
    case 109: return 0x151;  // Page Down
    case 110: return 0x152;  // Insert
    case 111: return 0x153;  // Delete
    case 125: return 0x15B;  // left Super
    case 126: return 0x15C;  // right Super
    case 127: return 0x15D;  // Menu
    default: return ev < 0x80 ? static_cast<int>(ev) : 0;
  }
}

// Both letter cases give the same result, so Caps Lock does not matter. Enter and Backspace differ
// from their plain characters in PlainCtrlCharOf: 10 instead of 13, and 127 instead of 8.
int CtrlCharOf(unsigned k, bool shift) {
  if (k >= GDK_KEY_a && k <= GDK_KEY_z) return 1 + static_cast<int>(k - GDK_KEY_a);
  if (k >= GDK_KEY_A && k <= GDK_KEY_Z) return 1 + static_cast<int>(k - GDK_KEY_A);
  switch (k) {
    case GDK_KEY_bracketleft: return 27;
    case GDK_KEY_backslash: return 28;
    case GDK_KEY_bracketright: return 29;
    // The symbol is the unshifted one, so on a US layout "^" arrives as 6 with Shift and "_" as
    // minus with Shift. Without Shift these keys produce no control character.
    case GDK_KEY_6: return shift ? 30 : 0;
    case GDK_KEY_minus: return shift ? 31 : 0;
    case GDK_KEY_Return: case GDK_KEY_KP_Enter: return 10;
    case GDK_KEY_BackSpace: return 127;
    case GDK_KEY_space: return 32;
    default: return 0;
  }
}

int PlainCtrlCharOf(unsigned k) {
  switch (k) {
    case GDK_KEY_Return: case GDK_KEY_KP_Enter: return 13;
    case GDK_KEY_BackSpace: return 8;
    case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: case GDK_KEY_KP_Tab: return 9;
    case GDK_KEY_Escape: return 27;
    default: return 0;
  }
}

int KeyCodeOf(int vk, bool ctrl) {
  struct Row {
    int vk, code, ctrlCode;
  };
  // F11 and F12 sit outside the F1 to F10 run and repeat their code in the Ctrl column, so ctrl
  // makes no difference to them.
  static constexpr Row kRows[] = {
      {kVkHome, 1071, 1119},  {kVkUp, 1072, 1141},     {kVkPrior, 1073, 1132},
      {kVkLeft, 1075, 1115},  {kVkRight, 1077, 1116},  {kVkEnd, 1079, 1117},
      {kVkDown, 1080, 1145},  {kVkNext, 1081, 1118},   {kVkInsert, 1082, 1146},
      {kVkDelete, 1083, 1147}, {kVkF1 + 10, 1133, 1133}, {kVkF1 + 11, 1134, 1134},
  };
  // F1 to F10 ignore ctrl as well. F5 is 0x74, so it gives 1059 + 4 = 1063.
  if (vk >= kVkF1 && vk <= kVkF10) return 1059 + (vk - kVkF1);
  for (const Row& r : kRows)
    if (r.vk == vk) return ctrl ? r.ctrlCode : r.code;
  return 0;
}

// A first press of the left arrow, scan 0x14B, gives 0x014B0001: repeat count 1, 0x4B in bits 16
// to 23, and bit 24 for the extended flag. Its release, with wasDown and up set, adds bits 30 and
// 31 and gives 0xC14B0001.
intptr_t KeyLParam(int scan, bool altContext, bool wasDown, bool up) {
  uintptr_t v = 1;
  v |= static_cast<uintptr_t>(scan & 0xFF) << 16;
  if (scan & 0x100) v |= uintptr_t{1} << 24;
  if (altContext) v |= uintptr_t{1} << 29;
  if (wasDown) v |= uintptr_t{1} << 30;
  if (up) v |= uintptr_t{1} << 31;
  // Going through uint32_t keeps the upper half zero where pointers have 64 bits, so a set bit 31
  // is not sign-extended there.
  return static_cast<intptr_t>(static_cast<uint32_t>(v));
}
