// Editing the text area: overwrite mode, undo and redo of typed runs, deletions and pastes,
// the host's character limit, and the clipboard with its paste transforms.
#include "tests/zfrn_textarea/AreaFixture.h"

namespace {

// Drives the text area with simulated keys and checks the text, selection, beeps and clipboard
// that result. A test opens the edit with Start, places the caret with At and then sends keys;
// Undo and Redo go the same way, so key handling is covered as well. Much of it concerns undo
// records: which edits share one, which start a new one and what drops them.
class AreaEdit : public AreaTest {
protected:
  int Undo() { return Key('Z', kKeyDown, 0, 1); }
  // Y is the 25th letter, so Ctrl+Y arrives as character 25. Redo is sent as a character, undo as
  // a key press.
  int Redo() { return Key(25, kKeyChar, 0, 1); }
  int Beeps() { return win.Count(RecordingMnjWin::kPlayBeep); }
  int ClipSets() { return wnd.zwnd.Count(82); }
  void Clip(const std::u16string& t) {
    wnd.zwnd.clip = t;
    // The flag is separate from the text, so a test can take the clipboard away while clip still
    // holds characters.
    wnd.zwnd.hasClip = true;
  }
};

TEST_F(AreaEdit, OverwriteReplacesAndIsUndoneAsOneStep) {
  Start(u"abcd");
  At(1);
  Key(kIns);
  Type(u"XY");
  EXPECT_EQ(Txt(), u"aXYd");
  // Both typed characters go in one step, and the "bc" they replaced returns with it.
  Undo();
  EXPECT_EQ(Txt(), u"abcd") << "the replaced characters come back";
  Redo();
  EXPECT_EQ(Txt(), u"aXYd");
  Key(kEnd);
  Type(u"ZW");
  EXPECT_EQ(Txt(), u"aXYdZW") << "at the end overwrite appends";
  Undo();
  EXPECT_EQ(Txt(), u"aXYd");
  // Overwrite mode has outlasted the undo and redo above, so a second Insert is needed to leave
  // it.
  Key(kIns);
  At(0);
  Type(u"Q");
  EXPECT_EQ(Txt(), u"QaXYd") << "Insert again: back to inserting";
}

TEST_F(AreaEdit, TypedRunsUndoWholeAndRedoWithTheCtrlYCharacter) {
  Start(u"");
  Type(u"ab");
  Undo();
  EXPECT_EQ(Txt(), u"");
  Redo();
  EXPECT_EQ(Txt(), u"ab");
  Key(kLeft);
  Type(u"c");
  EXPECT_EQ(Txt(), u"acb");
  Undo();
  EXPECT_EQ(Txt(), u"ab") << "typing after a caret move is a record of its own";
  Undo();
  EXPECT_EQ(Txt(), u"");
  Undo();
  EXPECT_EQ(Txt(), u"") << "nothing more to undo";
  Type(u"x");
  Key(kBack, kKeySysDown, 0, 0, 1);
  EXPECT_EQ(Txt(), u"") << "Alt+Backspace undoes too";
}

TEST_F(AreaEdit, UndoOfADeletionSelectsWhatCameBack) {
  Start(u"hello");
  At(1);
  Keys(kRight, 3, 1);
  Key(kDel);
  EXPECT_EQ(Txt(), u"ho");
  Undo();
  EXPECT_EQ(Txt(), u"hello");
  EXPECT_EQ(Sel(), u"ell");
}

// Regression: Delete, Right, Delete once merged into one record that undo turned into
// "0123457689".
TEST_F(AreaEdit, DeletionsApartAreUndoneApart) {
  Start(u"0123456789");
  At(5);
  // The first Delete takes the 5, Right steps over the 6 and the second Delete takes the 7. The
  // two places do not touch, so each needs its own record.
  Key(kDel);
  Key(kRight);
  Key(kDel);
  EXPECT_EQ(Txt(), u"01234689");
  Undo();
  EXPECT_EQ(Txt(), u"012346789");
  Undo();
  EXPECT_EQ(Txt(), u"0123456789");
}

TEST_F(AreaEdit, RedoNeedsSomethingUndoneAndANewEditDropsIt) {
  Start(u"x");
  Redo();
  EXPECT_EQ(Txt(), u"x") << "redo on an area never edited does nothing";
  Type(u"ab");
  Undo();
  // The new "c" discards the undone "ab", so the redo finds nothing and the text stays "xc".
  Type(u"c");
  Redo();
  EXPECT_EQ(Txt(), u"xc");
}

TEST_F(AreaEdit, TextFromOutsideDropsRecordsThatNoLongerFit) {
  Start(u"");
  Type(u"abc");
  ed->SetTxt(u"abc");
  Undo();
  EXPECT_EQ(Txt(), u"") << "the same text keeps its records";
  // Redo brings back "abc" and its record, so there is something to drop when a different text
  // arrives.
  Redo();
  ed->SetTxt(u"something else");
  Undo();
  EXPECT_EQ(Txt(), u"something else");
}

TEST_F(AreaEdit, EndingTheEditClearsUndoAndStopsKeys) {
  Start(u"ab");
  Type(u"c");
  EXPECT_EQ(ed->EndEdt(), 0);
  EXPECT_EQ(ed->GetCaretState(), 0);
  EXPECT_EQ(Key('x', kKeyChar), 0);
  // The caret is switched on again so that the undo key gets through; otherwise the unchanged text
  // would only show that keys are stopped.
  ed->SetCaretState(1);
  Undo();
  EXPECT_EQ(Txt(), u"abc");
}

TEST_F(AreaEdit, CharacterLimitCutsBackWithABeep) {
  host->SetAtt(u"nc", u"5");
  Start(u"");
  Type(u"abcde");
  EXPECT_EQ(Beeps(), 0);
  Type(u"f");
  EXPECT_EQ(Txt(), u"abcde");
  EXPECT_EQ(Beeps(), 1);
  Clip(u"123");
  At(2);
  // Pasting at 2 would give "ab123cde"; the limit of 5 cuts it from the end to "ab123". The "cde"
  // is gone for good, so undoing the paste leaves "ab".
  Key('V', kKeyDown, 0, 1);
  EXPECT_EQ(Txt(), u"ab123");
  EXPECT_EQ(Beeps(), 2);
  Undo();
  EXPECT_EQ(Txt(), u"ab") << "undo stays inside the cut text";
}

TEST_F(AreaEdit, CopyAndCutTakeTheSelection) {
  Start(u"hello world");
  At(0);
  Key('X', kKeyDown, 0, 1);
  Key(kDel, kKeyDown, 1);
  EXPECT_EQ(Txt(), u"hello world") << "cut without a selection changes nothing";
  EXPECT_EQ(ClipSets(), 0) << "and leaves the clipboard alone";
  Key('C', kKeyDown, 0, 1);
  EXPECT_EQ(ClipSets(), 0) << "copy without a selection too";
  Keys(kRight, 5, 1);
  Key(kIns, kKeyDown, 0, 1);
  EXPECT_EQ(wnd.zwnd.clip, u"hello");
  Key('X', kKeyDown, 0, 1);
  EXPECT_EQ(Txt(), u" world");
  EXPECT_EQ(wnd.zwnd.clip, u"hello");
  Keys(kRight, 6, 1);
  Key(kDel, kKeyDown, 1);
  EXPECT_EQ(Txt(), u"");
  EXPECT_EQ(wnd.zwnd.clip, u" world") << "Shift+Delete cuts";
  const auto sets = wnd.zwnd.Of(82);
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.back().a, -1) << "a terminated text";
  EXPECT_EQ(sets.back().b, 0) << "as Unicode text";
}

TEST_F(AreaEdit, PasteTransformsTheClipboardText) {
  // Latin-1 capitals lie 32 below their small letters, as 201 does for 233. The division sign,
  // 247, is no letter, and 255 has its capital outside Latin-1, so both need their own treatment.
  struct Case {
    std::u16string clip;
    const zchar* type;
    std::u16string want;
    const char* note;
  } cases[] = {
      {u"a\tb", nullptr, u"a   b", "a tab becomes three spaces"},
      {u"a\r\nb\nc", nullptr, u"a\rbc", "line feeds go; a CR LF pair leaves its CR"},
      {u"\u00e9t\u00e9 abc", u"capital", u"\u00c9T\u00c9 ABC", "capital: upper case, 233 gives 201"},
      {u"\u00f7\u00ff", u"capital", u"\u00f7\u0178", "247 stays; 255 has its own capital"},
      {u"\u00e9", u"other", u"\u00e9", "only \"capital\" changes the case"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // The host lives through all rows, so a row without a type writes an empty one instead of
    // keeping the last.
    host->SetAtt(u"type", c.type ? c.type : u"");
    Start(u"");
    Clip(c.clip);
    Key('V', kKeyDown, 0, 1);
    EXPECT_EQ(Txt(), c.want);
  }
}

TEST_F(AreaEdit, PasteReplacesTheSelectionAndUndoesInOneStep) {
  Start(u"one two");
  At(4);
  Keys(kRight, 3, 1);
  Clip(u"three");
  Key(kIns, kKeyDown, 1);
  EXPECT_EQ(Txt(), u"one three");
  // Replacing a selection leaves two records: the first undo takes out "three", the second brings
  // back "two".
  Undo();
  EXPECT_EQ(Txt(), u"one ");
  Undo();
  EXPECT_EQ(Txt(), u"one two");
}

// Regression: an empty paste left a record without text, which undo never takes back, so
// nothing before it could be undone any more.
TEST_F(AreaEdit, EmptyPasteKeepsUndoWorking) {
  Start(u"");
  Type(u"ab");
  // Only line feeds are on the clipboard, and pasting drops those, so nothing is left to insert.
  // The second paste finds no clipboard text. Neither may add a record, or the undo below would
  // not reach "ab".
  Clip(u"\n\n");
  Key('V', kKeyDown, 0, 1);
  wnd.zwnd.hasClip = false;
  Key('V', kKeyDown, 0, 1);
  EXPECT_EQ(Txt(), u"ab");
  Undo();
  EXPECT_EQ(Txt(), u"");
}

}  // namespace
