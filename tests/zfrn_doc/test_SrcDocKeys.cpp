// Keys, word moves, word selection and search of the source document.
#include <gtest/gtest.h>

#include "support/RecordingMnjWin.h"
#include "support/TestText.h"
#include "zfrn/windows/editor/SrcDoc.h"

namespace {

// Feeds key events to a bare doc2, with no editor element around it, and checks the resulting
// text, caret, selection and undo history. Typing and deleting go in through EditKey, moves
// through NavKey and PageKey, while word selection and search are called directly. Caret positions
// are offsets into the whole text, where a line break counts as one character, so expected values
// add up line lengths and breaks.
constexpr int kChar = 0, kDown = 1;

struct DocKeys : testing::Test {
  doc2 d;
  int changed = 0;
  void Type(const char16_t* s) {
    for (; *s; ++s) d.EditKey(*s, kChar, 0, 0, 0, 0);
  }
  // The kind matters as much as the number: 40 is the Down arrow here, but the same 40 sent as
  // kChar is '(' and gets typed.
  void Nav(int key, int shift = 0, int ctrl = 0) { d.NavKey(key, kDown, shift, ctrl, &changed); }
  std::u16string Line(int i) { return U16(d.Line(i).GetTxt()); }
  int Col() {
    int c, l;
    d.GetCaretPos(&c, &l);
    return c;
  }
};

}  // namespace

// Tab stops lie 3 columns apart. The spaces run from column 4 to 7 and the tab on to 9; two tabs
// from column 4 reach 6 and then 9, so they cover the same width.
TEST_F(DocKeys, TabAfterSpacesCompactsWithItsOwnUndoStep) {
  d.SetText(u"abcd", nullptr, 0);
  d.SetCaret(4);
  Type(u"   \t");
  EXPECT_EQ(Line(0), u"abcd\t\t");
  EXPECT_EQ(d.Caret(), 6);
  EXPECT_EQ(d.History().UndoCount(), 5);  // four typed characters and the compaction
  d.Undo();
  EXPECT_EQ(Line(0), u"abcd   \t");
}

TEST_F(DocKeys, EnterKeepsIndentationInTwoUndoSteps) {
  d.SetText(u"\t\tx", nullptr, 0);
  d.SetCaret(3);
  d.EditKey(13, kChar, 0, 0, 0, 0);
  EXPECT_EQ(Line(1), u"\t\t");
  EXPECT_EQ(d.Caret(), 6);
  d.Undo();
  EXPECT_EQ(Line(1), u"");
  d.Undo();
  // One line of text counts as two, because the document closes it with a break and an empty line
  // follows; Enter had made it three.
  EXPECT_EQ(d.LineCount(), 2);
  EXPECT_EQ(Line(0), u"\t\tx");
}

TEST_F(DocKeys, InsertionRulesForModifiers) {
  struct Row { int key, shift, ctrl, alt, inserts; const char* note; } rows[] = {
      {'a', 0, 0, 0, 1, "plain letter"},
      {'a', 0, 1, 0, 0, "Ctrl with a letter"},
      {'a', 0, 1, 1, 1, "AltGr"},
      {'a', 0, 0, 1, 0, "Alt with a letter"},
      {'(', 0, 0, 1, 1, "Alt with a delimiter"},
      {9, 0, 1, 0, 0, "Ctrl with TAB"},
      {27, 0, 0, 0, 0, "Esc never inserts"},
      {32, 1, 0, 0, 1, "Shift with space"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    d.SetText(u"x", nullptr, 0);
    d.SetCaret(1);
    d.EditKey(r.key, kChar, r.shift, r.ctrl, r.alt, 0);
    EXPECT_EQ(d.Line(0).Len(), 1 + r.inserts);
  }
}

TEST_F(DocKeys, BackspaceDeleteAndOverwrite) {
  d.SetText(u"abc", nullptr, 0);
  d.SetCaret(2);
  d.EditKey(8, kChar, 0, 0, 0, 0);
  EXPECT_EQ(Line(0), u"ac");
  d.EditKey(46, kDown, 0, 0, 0, 0);
  EXPECT_EQ(Line(0), u"a");
  d.SetCaret(d.TextLen());
  d.EditKey(46, kDown, 0, 0, 0, 0);  // at the end: an empty event, nothing changes
  // Tells an empty event from none at all: without a new event, the latest one would still be the
  // delete that removed "c".
  EXPECT_EQ(d.History().undo->removed, u"");
  d.SetCaret(0);
  d.EditKey('z', kChar, 0, 0, 0, 1);
  EXPECT_EQ(Line(0), u"z");
}

TEST_F(DocKeys, CtrlDeleteOnBlanksJoinsLines) {
  d.SetText(u"ab  \r  cd", nullptr, 0);
  d.SetCaret(2);
  // One key takes the two blanks, the break and the next line's two blanks, as a single undo step.
  d.EditKey(46, kDown, 0, 1, 0, 0);
  EXPECT_EQ(Line(0), u"abcd");
  d.Undo();
  EXPECT_EQ(Line(0), u"ab  ");
}

TEST_F(DocKeys, HomeAlternatesAndGoalColumnSurvivesShortLines) {
  d.SetText(u"\t  xyz\rabcdefghij\rab\rabcdefghij", nullptr, 0);
  d.SetCaret(5);
  Nav(36);
  EXPECT_EQ(d.Caret(), 3);
  Nav(36);
  EXPECT_EQ(d.Caret(), 0);
  Nav(36);
  EXPECT_EQ(d.Caret(), 3);
  d.SetCaret(7 + 8);  // column 8 of the second line
  d.UpdCaretPos();
  Nav(40);
  EXPECT_EQ(Col(), 2);  // the short line's end
  Nav(40);
  EXPECT_EQ(Col(), 8);  // back to the column it started from
}

TEST_F(DocKeys, ShiftSelectsAndLeftCollapses) {
  d.SetText(u"abcdef", nullptr, 0);
  d.SetCaret(1);
  Nav(39, 1);
  Nav(39, 1);
  EXPECT_EQ(U16(d.GetSelText()), u"bc");
  EXPECT_EQ(changed, 1);
  // Left goes to the start of the selection, offset 1, not one step back from 3 to 2.
  Nav(37);
  EXPECT_EQ(d.Caret(), 1);
  EXPECT_EQ(d.HasSel(), 0);
  EXPECT_EQ(d.NavKey(27, kChar, 0, 0, &changed), 0);  // Esc without a selection
}

TEST_F(DocKeys, WordMoves) {
  d.SetText(u"foo.bar  baz", nullptr, 0);
  d.SetCaret(0);
  Nav(39, 0, 1);
  EXPECT_EQ(d.Caret(), 3);
  Nav(39, 0, 1);
  EXPECT_EQ(d.Caret(), 4);
  Nav(39, 0, 1);
  EXPECT_EQ(d.Caret(), 9);
  Nav(37, 0, 1);
  EXPECT_EQ(d.Caret(), 4);
  d.SetCaret(5);
  // The blanks after the word are selected with it, from 4 to 9, the same stops the word moves
  // make.
  d.SelWord();
  EXPECT_EQ(U16(d.GetSelText()), u"bar  ");
  d.SetCaret(9);  // on the first character of a word: that word
  d.SelWord();
  EXPECT_EQ(U16(d.GetSelText()), u"baz");
}

TEST_F(DocKeys, PageDownFromTheLastVisibleLine) {
  std::u16string t;
  for (int i = 0; i < 40; ++i) t += u"line\r";
  d.SetText(t.c_str(), nullptr, 0);
  int scroll = 0;
  d.PageKey(34, kDown, 0, &scroll, 160, 16, &changed);  // ten lines visible
  int c, l;
  d.GetCaretPos(&c, &l);
  EXPECT_EQ(l, 9);
  d.PageKey(34, kDown, 0, &scroll, 160, 16, &changed);
  d.GetCaretPos(&c, &l);
  EXPECT_EQ(l, 18);
  scroll = 16 * 10;
  d.PageKey(33, kDown, 0, &scroll, 160, 16, &changed);
  d.GetCaretPos(&c, &l);
  EXPECT_EQ(l, 10);
}

TEST_F(DocKeys, WordAtColumnKeepsDots) {
  d.SetText(u"\tx=frn.get(\"a\");", nullptr, 0);
  d.LayTokens(nullptr, nullptr);
  EXPECT_EQ(U16(d.GetWordAt(6, 0)), u"frn.get");
  EXPECT_EQ(d.GetWordAt(0, 5), nullptr);
}

TEST_F(DocKeys, SearchWholeWordCaseAndWrap) {
  RecordingMnjWin win;
  d.SetWinMgr(&win);
  d.SetText(u"format for getXml; for\r", nullptr, 0);
  d.SetCaret(0);
  d.SetSrchOpt(1, u"for", u"S", u"N", u"N", nullptr);
  EXPECT_EQ(d.Anchor(), 7);  // not inside "format"
  d.FindNext(0);
  EXPECT_EQ(d.Anchor(), 19);
  EXPECT_EQ(win.Count(RecordingMnjWin::kPlayBeep), 0);
  d.FindNext(0);  // nothing further: beep and wrap to the first match
  EXPECT_EQ(win.Count(RecordingMnjWin::kPlayBeep), 1);
  EXPECT_EQ(d.Anchor(), 7);
  // The match ignores case, yet the selection holds the text's own spelling.
  d.SetSrchOpt(1, u"GETXML", u"N", u"N", u"N", nullptr);
  EXPECT_EQ(U16(d.GetSelText()), u"getXml");
  EXPECT_EQ(U16(d.GetSrchOpt(1)), u"0");
  d.SetSrchOpt(2, u"GETXML", u"N", u"N", u"Y", u"setXml");
  EXPECT_EQ(U16(d.Line(0).GetTxt()), u"format for setXml; for");
  EXPECT_EQ(U16(d.GetSrchOpt(4)), u"setXml");
}
