// The text area's key table: caret moves, word moves, selection by keys, typing rules, and
// what keys do while the area is not being edited.
#include "tests/zfrn_textarea/AreaFixture.h"

namespace {

// One key event, with fields in the order of Key()'s parameters, so that Run() can pass them
// straight on. The defaults make {kLeft} a plain key down, while {kHome, kKeyDown, 0, 1} is
// Ctrl+Home.
struct K {
  int key;
  int kind = kKeyDown;
  int shift = 0;
  int ctrl = 0;
  int alt = 0;
};

class AreaKeys : public AreaTest {
protected:
  void Run(const std::vector<K>& keys) {
    for (const K& k : keys) Key(k.key, k.kind, k.shift, k.ctrl, k.alt);
  }
};

TEST_F(AreaKeys, CaretMoves) {
  const K left{kLeft}, right{kRight}, up{kUp}, down{kDown}, home{kHome}, end{kEnd};
  const K ctrlHome{kHome, kKeyDown, 0, 1}, ctrlEnd{kEnd, kKeyDown, 0, 1};
  const K wordL{kLeft, kKeyDown, 0, 1}, wordR{kRight, kKeyDown, 0, 1};
  const K pgDn{kPgDn}, pgUp{kPgUp};
  struct Case {
    std::u16string text;
    // Goes through WidthFor(): 20 characters make 20 * 8 + 3 = 163 pixels.
    int chars;
    // Counted in Rights from the start of the text, a CR being one position: 5 in "abc\rdefgh"
    // stands between "d" and "e".
    int at;
    std::vector<K> keys;
    std::u16string want;  // the text with "|" at the caret
    const char* note;
    int lines = 0;        // the area's height in lines; 0 for a tall area
  } cases[] = {
      {u"", 20, 0, {end, home, left, right, up, down}, u"|", "an empty text keeps the caret at 0"},
      {u"abc", 20, 0, {left, left}, u"|abc", "Left stops at the start"},
      {u"abc", 20, 3, {right}, u"abc|", "Right stops at the end"},
      {u"abc\rdefgh", 20, 5, {ctrlHome}, u"|abc\rdefgh", "Ctrl+Home"},
      {u"abc\rdefgh", 20, 1, {ctrlEnd}, u"abc\rdefgh|", "Ctrl+End"},
      {u"abc\rdefgh", 20, 6, {home}, u"abc\r|defgh", "Home goes to the start of the caret's line"},
      {u"abcdef\rab\rabcdef", 20, 5, {down}, u"abcdef\rab|\rabcdef", "Down to a shorter line ends it"},
      {u"abcdef\rab\rabcdef", 20, 5, {down, down}, u"abcdef\rab\rabcde|f",
       "the column is remembered across a run of Down"},
      {u"abcdef\rab\rabcdef", 20, 5, {down, right, left, down}, u"abcdef\rab\rab|cdef",
       "another key forgets the column"},
      {u"abcdef\rabcdef", 20, 9, {up}, u"ab|cdef\rabcdef", "Up keeps the column"},
      {u"abc", 20, 1, {up}, u"a|bc", "Up on the first line stays in the column"},
      {u"abc\rdef", 20, 1, {down, down}, u"abc\rdef|", "Down on the last line goes to its end"},
      {u"one two three", 20, 13, {wordL}, u"one two |three", "Ctrl+Left to the word start"},
      {u"one two three", 20, 13, {wordL, wordL}, u"one |two three", "over the space before it"},
      {u"one two three", 20, 0, {wordR}, u"one |two three", "Ctrl+Right past the word and spaces"},
      {u"ab/cd", 20, 5, {wordL, wordL}, u"ab|/cd", "a slash passed is a stop of its own"},
      {u"ab/cd", 20, 0, {wordR, wordR}, u"ab/|cd", "and going right"},
      {u"say \"hi\"", 20, 8, {wordL}, u"say \"hi|\"", "a quote just left is a stop"},
      {u"a\rb\rc\rd\re\rf", 20, 0, {pgDn}, u"a\rb\r|c\rd\re\rf", "Page Down by the area height", 3},
      {u"a\rb\rc\rd\re\rf", 20, 11, {pgUp}, u"a\rb\rc|\rd\re\rf", "Page Up from the scrolled end", 3},
      {u"abc def", 5, 5, {up, end}, u"abc| def", "End on a soft-broken line"},
  };
  // All cases run on the same editor. Start() replaces the text and At() begins with Ctrl+Home, so
  // a case does not depend on where the one before left the caret.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    Start(c.text, WidthFor(c.chars), c.lines ? c.lines * kLh + 4 : 300);
    At(c.at);
    Run(c.keys);
    // WithCaret() types into the text to find the caret, so it comes after the keys under test.
    EXPECT_EQ(WithCaret(), c.want);
  }
}

// The position where Shift was first used stays fixed and the caret is the moving end. From 2, one
// Shift+Left and three Shift+Rights take the caret 2, 1, 2, 3, 4, which leaves positions 2 to 4,
// "ll", selected.
TEST_F(AreaKeys, ShiftMovesSelectAndTypingReplacesTheSelection) {
  const K sLeft{kLeft, kKeyDown, 1}, sRight{kRight, kKeyDown, 1};
  const K csLeft{kLeft, kKeyDown, 1, 1}, sEnd{kEnd, kKeyDown, 1}, sHome{kHome, kKeyDown, 1};
  struct Case {
    int at;
    std::vector<K> keys;
    std::u16string sel;
    const char* note;
  } cases[] = {
      {1, {sRight, sRight}, u"el", "Shift+Right twice"},
      {3, {sLeft, sLeft, sRight}, u"l", "back and forth moves the same end"},
      {3, {sLeft, sRight}, u"", "back to the start point clears it"},
      {2, {sLeft, sRight, sRight, sRight}, u"ll", "through the start point it turns round"},
      {11, {csLeft}, u"world", "Ctrl+Shift+Left selects a word"},
      {6, {sEnd}, u"world", "Shift+End"},
      {6, {sHome}, u"hello ", "Shift+Home"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    Start(u"hello world");
    At(c.at);
    Run(c.keys);
    // Read through Ctrl+C, not through WithCaret(), whose typed marker would replace the
    // selection.
    EXPECT_EQ(Sel(), c.sel);
  }
  // From here the steps build on each other: the X typed over "el" stays in the text for the two
  // checks that follow.
  Start(u"hello world");
  At(1);
  Run({sRight, sRight});
  Type(u"X");
  EXPECT_EQ(Txt(), u"hXlo world");
  At(1);
  // Selects 1 to 3 with the caret at 3. A plain step left would end at 2, so the expected caret at
  // 1 shows that Left jumps to the start of the selection.
  Run({sRight, sRight, {kLeft}});
  EXPECT_EQ(WithCaret(), u"h|Xlo world") << "Left collapses the selection to its start";
  At(3);
  // The mirror case: the selection is made backwards, so the caret is at 1, and Right must land on
  // 3 and not on 2.
  Run({sLeft, sLeft, {kRight}});
  EXPECT_EQ(WithCaret(), u"hXl|o world") << "Right collapses it to its end";
}

// For kKeyChar the key value is the character itself, for kKeyDown it is a key code. Each case
// starts from an empty text, so the result holds just what its own events inserted.
TEST_F(AreaKeys, WhatTypingInserts) {
  struct Case {
    std::vector<K> keys;
    std::u16string want;
    const char* note;
  } cases[] = {
      {{{'a', kKeyChar}, {'B', kKeyChar, 1}}, u"aB", "plain and shifted characters"},
      {{{kEnter, kKeyDown}, {kEnter, kKeyChar}}, u"\r\r", "Enter breaks the line whatever its kind"},
      {{{kEnter, kKeyChar, 1, 1, 1}}, u"\r", "and whatever the modifiers"},
      {{{' ', kKeyChar, 1}}, u"", "Shift+Space is not typed"},
      {{{' ', kKeyChar}}, u" ", "Space is"},
      {{{9, kKeyChar}, {27, kKeyChar}, {3, kKeyChar}}, u"", "Tab, Esc and Ctrl+C characters are not"},
      {{{'q', kKeyChar, 0, 1}, {'q', kKeyChar, 0, 0, 1}}, u"", "Ctrl or Alt alone types nothing"},
      {{{0x20AC, kKeyChar, 0, 1, 1}}, u"\u20AC", "Ctrl+Alt types a third-level character"},
      {{{'A', kKeyDown}}, u"", "a key down is no character"},
      {{{0, kKeyChar}}, u"", "a character 0 is not typed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    Start(u"");
    Run(c.keys);
    EXPECT_EQ(Txt(), c.want);
  }
}

TEST_F(AreaKeys, KeysNeedEditingAndModifiersAloneAreRefused) {
  // Start() is not used here because it would begin the editing; text and placement alone leave
  // the caret state at 0, and keys then return 0 and change nothing.
  ed->SetTxt(u"abc");
  Place(400, 300);
  EXPECT_EQ(Key('x', kKeyChar), 0);
  EXPECT_EQ(Key(kDel), 0);
  EXPECT_EQ(Txt(), u"abc");
  EXPECT_EQ(ed->GetCaretState(), 0);
  ed->SetCaretState(1);
  EXPECT_EQ(ed->GetCaretState(), 1);
  // 16, 17 and 18 are the key codes of Shift, Ctrl and Alt. Pressed alone they return 0 even
  // during editing, unlike Ctrl+Up below, which does nothing either but returns 1.
  for (int modifier : {16, 17, 18}) EXPECT_EQ(Key(modifier), 0) << modifier;
  EXPECT_EQ(Key(kUp, kKeyDown, 0, 1), 1) << "a key without an action still counts as handled";
  EXPECT_EQ(Key('x', kKeyChar), 1);
  EXPECT_EQ(Txt(), u"abcx") << "editing starts at the end of the first line";
}

TEST_F(AreaKeys, DeletingKeys) {
  // The kind matters: Backspace is sent as a character event, Delete as a key down. As a
  // character, code 46 would be a full stop.
  const K bs{kBack, kKeyChar}, del{kDel}, ctrlDel{kDel, kKeyDown, 0, 1};
  struct Case {
    std::u16string text;
    int at;
    std::vector<K> keys;
    std::u16string want;
    const char* note;
  } cases[] = {
      {u"abc", 2, {bs}, u"a|c", "Backspace"},
      {u"abc", 0, {bs}, u"|abc", "Backspace at the start"},
      {u"abc", 2, {{kBack, kKeyChar, 1}}, u"ab|c", "Shift+Backspace does nothing"},
      {u"abc", 1, {del}, u"a|c", "Delete"},
      {u"abc", 3, {del}, u"abc|", "Delete at the end"},
      {u"one two/x  three", 4, {ctrlDel}, u"one |three", "Ctrl+Delete: the word up to a space and the spaces"},
      {u"one two", 7, {ctrlDel}, u"one two|", "at the end"},
  };
  // In the Ctrl+Delete case the caret is at 4, and "two/x" (5 characters) plus two spaces go,
  // positions 4 to 11. The slash does not stop the deletion, though it is a stop for Ctrl+Left and
  // Ctrl+Right.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    Start(c.text);
    At(c.at);
    Run(c.keys);
    EXPECT_EQ(WithCaret(), c.want);
  }
}

}  // namespace
