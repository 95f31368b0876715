// Key translation tables: virtual keys of X key symbols, control characters, the
// 1000-based key codes and the parameters of key messages.
#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include "zapi/win/KeyMap.h"

namespace {

// A result of 0 means that the symbol has no virtual key. Left and right modifiers stay apart
// here, and a keypad key gives a digit or a movement key by its symbol: KP_7 is 0x67, KP_Home is
// Home.
TEST(KeyMap, VirtualKeysOfKeySymbols) {
  struct Row {
    unsigned keyval;
    int vk;
    const char* note;
  };
  const Row rows[] = {
      {GDK_KEY_a, 'A', "small letters are their capital"}, {GDK_KEY_Z, 'Z', "capital"},
      {GDK_KEY_5, '5', "digit"},                        {GDK_KEY_KP_7, 0x67, "keypad digit"},
      {GDK_KEY_KP_Home, kVkHome, "keypad without Num Lock"}, {GDK_KEY_F1, kVkF1, "F1"},
      {GDK_KEY_F24, kVkF24, "F24"},                      {GDK_KEY_Return, kVkReturn, "Enter"},
      {GDK_KEY_KP_Enter, kVkReturn, "keypad Enter"},     {GDK_KEY_ISO_Left_Tab, kVkTab, "Shift+Tab"},
      {GDK_KEY_Shift_R, kVkRShift, "right Shift"},       {GDK_KEY_Alt_L, kVkLMenu, "Alt"},
      {GDK_KEY_Page_Down, kVkNext, "Page Down"},         {GDK_KEY_comma, 0xBC, "comma"},
      {GDK_KEY_bracketleft, 0xDB, "["},                  {GDK_KEY_KP_Decimal, 0x6E, "keypad point"},
      {GDK_KEY_dead_acute, 0, "a dead key has none"},    {GDK_KEY_VoidSymbol, 0, "nothing"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(VkOfKeyval(r.keyval), r.vk);
  }
  // Folds the left and right form of a modifier into the general one, which is the code the
  // owners' callbacks get. Other keys pass unchanged.
  EXPECT_EQ(VkGeneric(kVkRControl), kVkControl);
  EXPECT_EQ(VkGeneric(kVkLMenu), kVkMenu);
  EXPECT_EQ(VkGeneric('A'), 'A');
}

TEST(KeyMap, KeypadReadsByNumLockAndShift) {
  struct Row {
    // The key's symbol without Num Lock, and the one it has in the present Num Lock state. Rows
    // with the lock off therefore give the same symbol twice.
    unsigned base, numLock;
    bool shift;
    unsigned keyval;
    // Whether the key makes a character. A keypad arrow does not, even with Shift, which would
    // otherwise put a digit in place of a selection.
    bool types;
    const char* note;
  };
  const Row rows[] = {
      {GDK_KEY_KP_Left, GDK_KEY_KP_4, false, GDK_KEY_KP_4, true, "Num Lock on: the digit"},
      {GDK_KEY_KP_Left, GDK_KEY_KP_4, true, GDK_KEY_KP_Left, false, "Shift turns it back"},
      {GDK_KEY_KP_Left, GDK_KEY_KP_Left, false, GDK_KEY_KP_Left, false, "Num Lock off"},
      {GDK_KEY_KP_Left, GDK_KEY_KP_Left, true, GDK_KEY_KP_Left, false, "Num Lock off, Shift: no digit"},
      {GDK_KEY_KP_Delete, GDK_KEY_KP_Decimal, false, GDK_KEY_KP_Decimal, true, "the point"},
      {GDK_KEY_KP_Begin, GDK_KEY_KP_Begin, false, GDK_KEY_KP_Begin, false, "the middle key"},
      {GDK_KEY_KP_Add, GDK_KEY_KP_Add, true, GDK_KEY_KP_Add, true, "operators type"},
      {GDK_KEY_KP_Enter, GDK_KEY_KP_Enter, false, GDK_KEY_KP_Enter, true, "keypad Enter"},
      {GDK_KEY_a, GDK_KEY_a, true, GDK_KEY_a, true, "off the keypad: unshifted"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    KeyRead k = ReadKey(r.base, r.numLock, r.shift);
    EXPECT_EQ(k.keyval, r.keyval);
    EXPECT_EQ(k.types, r.types);
  }
}

TEST(KeyMap, CharactersOfCtrlCombinations) {
  struct Row {
    unsigned keyval;
    bool shift;
    int ch;
    const char* note;
  };
  // Letters give their place in the alphabet, with or without Shift: Z is 26. The brackets and the
  // backslash go on with 27 to 29; 30 and 31 need Shift, because ^ and _ are the shifted 6 and
  // minus. Enter and Backspace give 10 and 127 here, not the 13 and 8 they give without Ctrl. 0
  // means no character.
  const Row rows[] = {
      {GDK_KEY_t, false, 20, "Ctrl+T"},        {GDK_KEY_y, false, 25, "Ctrl+Y"},
      {GDK_KEY_a, false, 1, "Ctrl+A"},         {GDK_KEY_z, true, 26, "Ctrl+Shift+Z"},
      {GDK_KEY_bracketleft, false, 27, "Ctrl+["}, {GDK_KEY_backslash, false, 28, "Ctrl+\\"},
      {GDK_KEY_bracketright, false, 29, "Ctrl+]"}, {GDK_KEY_6, true, 30, "Ctrl+^"},
      {GDK_KEY_6, false, 0, "Ctrl+6"},         {GDK_KEY_minus, true, 31, "Ctrl+_"},
      {GDK_KEY_Return, false, 10, "Ctrl+Enter"}, {GDK_KEY_BackSpace, false, 127, "Ctrl+Backspace"},
      {GDK_KEY_1, false, 0, "Ctrl+1"},         {GDK_KEY_F5, false, 0, "Ctrl+F5"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(CtrlCharOf(r.keyval, r.shift), r.ch);
  }
  // Without Ctrl only some keys make a control character: Escape and Tab do, Delete gives 0.
  EXPECT_EQ(PlainCtrlCharOf(GDK_KEY_Escape), 27);
  EXPECT_EQ(PlainCtrlCharOf(GDK_KEY_Tab), 9);
  EXPECT_EQ(PlainCtrlCharOf(GDK_KEY_Delete), 0);
}

TEST(KeyMap, KeyCodesOfFunctionAndMovementKeys) {
  struct Row {
    int vk, plain, ctrl;
  };
  // F1 to F10 run in sequence, so F10 is 1059 + 9 = 1068, but F11 jumps to 1133. Ctrl changes the
  // code of the movement and editing keys and leaves the function keys as they are. Keys that make
  // characters, such as A and Enter, give 0.
  const Row rows[] = {
      {kVkF1, 1059, 1059},   {kVkF10, 1068, 1068},  {kVkF1 + 10, 1133, 1133}, {kVkF1 + 11, 1134, 1134},
      {kVkHome, 1071, 1119}, {kVkUp, 1072, 1141},   {kVkPrior, 1073, 1132},   {kVkLeft, 1075, 1115},
      {kVkRight, 1077, 1116}, {kVkEnd, 1079, 1117}, {kVkDown, 1080, 1145},    {kVkNext, 1081, 1118},
      {kVkInsert, 1082, 1146}, {kVkDelete, 1083, 1147}, {'A', 0, 0},           {kVkReturn, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.vk);
    EXPECT_EQ(KeyCodeOf(r.vk, false), r.plain);
    EXPECT_EQ(KeyCodeOf(r.vk, true), r.ctrl);
  }
}

TEST(KeyMap, ScanCodesAndMessageParameters) {
  // X key codes lie 8 above the keyboard's own numbers: 38 - 8 = 30, which is 0x1E. Extended keys
  // carry 0x100 on top of the scan code, and a code below 8 has none and gives 0.
  EXPECT_EQ(ScanOfKeycode(38), 0x1E) << "A";
  EXPECT_EQ(ScanOfKeycode(110), 0x147) << "Home is extended";
  EXPECT_EQ(ScanOfKeycode(104), 0x11C) << "keypad Enter";
  EXPECT_EQ(ScanOfKeycode(3), 0);
  EXPECT_EQ(KeyLParam(0x1E, false, false, false), 0x001E0001);
  // 0x41470001 is repeat count 1, scan code 0x47 in bits 16 to 23, bit 24 for the extended key and
  // bit 30 for the repeat.
  EXPECT_EQ(KeyLParam(0x147, false, true, false), 0x41470001) << "extended, repeated";
  // All three flags together set bits 29 to 31, hence the leading 0xE. The unsigned literal keeps
  // the value positive where intptr_t has 64 bits.
  EXPECT_EQ(KeyLParam(0x1E, true, true, true), static_cast<intptr_t>(0xE01E0001u)) << "Alt, key-up";
}

}  // namespace
