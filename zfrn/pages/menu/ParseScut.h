// ParseScut: the shortcut text of a menu item ("Ctrl+S", "Shift+F5") read into the four
// values that key events carry.
#pragma once

#include "ZDefs.h"

// Virtual-key codes of the named keys, so that the menu bar and the tests agree.
enum ScutKey : int {
  kScutSpace = 32,
  kScutPgUp = 33,
  kScutPgDn = 34,
  kScutEnd = 35,
  kScutHome = 36,
  kScutLeft = 37,
  kScutUp = 38,
  kScutRight = 39,
  kScutDown = 40,
  kScutIns = 45,
  kScutDel = 46,
  kScutF1 = 112,   // F1 ... F20 follow in order
  kScutF10 = 121,
  kScutF20 = 131,
};

// All four outputs become 0 first; a null text leaves them so. The text is read from its
// first character, names compared exactly ("ctrl" is no modifier); the modifier words need
// a character after them, every later key replaces the one before, and a character that is
// no name is the key itself (a-z as A-Z) and also takes the character after it. Reading
// always stops at the terminator. A text that names no key leaves the key 0, which never
// matches an event.
void ParseScut(const zchar* text, int* shift, int* ctrl, int* alt, int* key);
