// Shortcut texts: names, modifier words, characters and where reading stops.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "zfrn/pages/menu/ParseScut.h"

namespace {

// Feeds shortcut texts to ParseScut and compares the modifier flags and key code it gives with the
// expected ones, a row at a time. Parse gathers the four output integers in one Scut, so that a
// single equality decides a row. The null text has its own test, because Parse needs a string to
// copy.
struct Scut {
  int shift, ctrl, alt, key;
  bool operator==(const Scut& o) const {
    return shift == o.shift && ctrl == o.ctrl && alt == o.alt && key == o.key;
  }
};

// Parses a copy that ends exactly at its terminator, so that a read past it is caught.
Scut Parse(const std::u16string& text) {
  std::unique_ptr<zchar[]> exact(new zchar[text.size() + 1]);
  text.copy(exact.get(), text.size());
  // copy writes no terminator, so the extra unit is set here; for the empty text it is the whole
  // buffer.
  exact[text.size()] = 0;
  // No row expects -1, so an output that ParseScut leaves unwritten fails the comparison instead
  // of passing for a cleared flag.
  Scut s{-1, -1, -1, -1};
  ParseScut(exact.get(), &s.shift, &s.ctrl, &s.alt, &s.key);
  return s;
}

TEST(ParseScutTest, TextsGiveTheirKeyAndModifiers) {
  // Function keys come out as 111 plus their number: F1 is 112, F10 is 121, F20 is 131.
  const struct {
    const char16_t* text;
    Scut want;
    const char* note;
  } rows[] = {
      {u"Ctrl+A", {0, 1, 0, 65}, "a modifier word and a letter"},
      {u"Ctrl+a", {0, 1, 0, 65}, "letters are upper-cased"},
      {u"ctrl+a", {0, 0, 0, 65}, "names are exact: c and r read as characters, then a"},
      {u"Ctrl+Shift+S", {1, 1, 0, 83}, "modifiers accumulate"},
      {u"Ctrl+Alt+Del", {0, 1, 1, 46}, "a key name"},
      {u"Ctrl+Shift+Alt+F10", {1, 1, 1, 121}, "all three flags"},
      {u"Space", {0, 0, 0, 32}, ""},
      {u"PgUp", {0, 0, 0, 33}, ""},
      {u"PgDn", {0, 0, 0, 34}, ""},
      {u"End", {0, 0, 0, 35}, ""},
      {u"Home", {0, 0, 0, 36}, ""},
      {u"Shift+Left", {1, 0, 0, 37}, ""},
      {u"Up", {0, 0, 0, 38}, ""},
      {u"Right", {0, 0, 0, 39}, ""},
      {u"Down", {0, 0, 0, 40}, ""},
      {u"Ins", {0, 0, 0, 45}, ""},
      {u"F1", {0, 0, 0, 112}, ""},
      {u"Shift+F5", {1, 0, 0, 116}, ""},
      {u"F9", {0, 0, 0, 120}, ""},
      {u"F12", {0, 0, 0, 123}, "F10 to F20 are tried before F1 to F9"},
      {u"F19", {0, 0, 0, 130}, ""},
      {u"F20", {0, 0, 0, 131}, ""},
      {u"F21", {0, 0, 0, 49}, "F2, then the character 1"},
      {u"F1+A", {0, 0, 0, 65}, "a later key replaces the earlier"},
      {u"Shift", {0, 0, 0, 84}, "a modifier word at the end: S, i and t, each skipping one"},
      {u"Ctrl", {0, 0, 0, 82}, "C, then r"},
      {u"Alt", {0, 0, 0, 84}, "A, then t"},
      {u"Tab", {0, 0, 0, 66}, "no name for Tab: T, then b"},
      {u"Esc", {0, 0, 0, 67}, "no name for Escape"},
      {u"ab", {0, 0, 0, 65}, "a character takes the one after it"},
      {u"A+B", {0, 0, 0, 66}, ""},
      {u"+", {0, 0, 0, 0}, "a lone plus names no key"},
      {u"", {0, 0, 0, 0}, "the empty text"},
      {u"Ctrl+\u00e4", {0, 1, 0, 228}, "characters above 127 stay as they are"},
      {u"x", {0, 0, 0, 88}, "a last character alone"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    SCOPED_TRACE(std::string(r.text, r.text + std::char_traits<char16_t>::length(r.text)));
    EXPECT_EQ(Parse(r.text), r.want);
  }
}

TEST(ParseScutTest, ANullTextClearsTheOutputs) {
  // The outputs start at 7, so one left unwritten would add 7 to the sum checked below.
  int s = 7, c = 7, a = 7, k = 7;
  ParseScut(nullptr, &s, &c, &a, &k);
  EXPECT_EQ(s + c + a + k, 0);
}

}  // namespace
