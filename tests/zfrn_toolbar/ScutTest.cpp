// The shortcut text of toolbar tools.
#include <gtest/gtest.h>

#include "zfrn/elements/toolbar/Tool.h"

namespace {

// Runs ParseToolScut over a table of shortcut texts and compares the three modifier flags and the
// key code. Function keys count up from 112, so F5 is 111 + 5 = 116 and F20 is 131. In
// "Ctrl+Shift+A" Ctrl is the only modifier: Shift follows a plus and is read as a key, which the
// final A then replaces.
TEST(ToolScut, ParsesModifierWordsAndTheKeyAfterThePlus) {
  struct Case {
    const zchar* text;
    int shift, ctrl, alt, key;
    const char* note;
  } cases[] = {
      {u"Ctrl+F5", 0, 1, 0, 116, "a function key"},
      {u"Ctrl+F10", 0, 1, 0, 121, "a two-digit function key before its one-digit prefix"},
      {u"Shift+F20", 1, 0, 0, 131, "the last function key"},
      {u"Ctrl+F1", 0, 1, 0, 112, "F1 at the end is no F10"},
      {u"Alt+Home", 0, 0, 1, 36, "a named key"},
      {u"+a", 0, 0, 0, 'A', "a letter, upper-cased, without modifiers"},
      {u"Ctrl+Space", 0, 1, 0, 32, "Space"},
      {u"Ctrl+PgDn", 0, 1, 0, 34, "PgDn"},
      {u"Ctrl+Shift+A", 0, 1, 0, 'A', "a modifier after a plus is read as a letter key"},
      {u"Ctrl+Hom", 0, 1, 0, 'H', "a name is taken only whole"},
      {u"Ctrl", 0, 0, 0, 0, "a modifier word with nothing after it"},
      {u"Ctrl+", 0, 1, 0, 0, "a plus at the end names no key, but follows the word"},
      {u"Shift+Ctrl+Alt", 1, 0, 0, 'A', "only the first modifier; the last letter after a plus"},
      {u"+F2+x", 0, 0, 0, 'X', "a later key replaces an earlier one"},
      {u"ctrl+s", 0, 0, 0, 'S', "modifier words are case-sensitive"},
      {u"", 0, 0, 0, 0, "empty"},
      {nullptr, 0, 0, 0, 0, "no value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // No case expects 9, so an output that the parser leaves unwritten fails, even for empty or
    // null text.
    int shift = 9, ctrl = 9, alt = 9, key = 9;
    ParseToolScut(c.text, &shift, &ctrl, &alt, &key);
    EXPECT_EQ(shift, c.shift);
    EXPECT_EQ(ctrl, c.ctrl);
    EXPECT_EQ(alt, c.alt);
    EXPECT_EQ(key, c.key);
  }
}

}  // namespace
