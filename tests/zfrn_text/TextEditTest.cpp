// Styled text editing in the visual editor: the keys a text takes, typing through its
// group, overwrite mode, style changes, splitting, and undo and redo of every edit.
#include "TextFixture.h"
#include "support/TestEvnt.h"
#include "zfrn/elements/Evento.h"

namespace {

// The code alone does not identify a key: 45 and 46 are Insert and Delete as a key press, but the
// characters "-" and "." when typed. The kind passed with it decides. Ctrl with a letter arrives
// as a character with the letter's place in the alphabet, T as 20 and Y as 25.
enum : int { kBackspace = 8, kCtrlT = 20, kCtrlY = 25, kInsert = 45, kDelete = 46 };

// Keys go through the page where the whole path matters, and straight to the text where its return
// value is the point of the test.
class TextEditTest : public TextTest {
protected:
  // A page with one text in its group; the caret at pos.
  Texto* Start(const std::u16string& text, int pos) {
    // Replaces the page, so pointers taken from an earlier Start are no longer valid. The text is
    // placed in markup as it is and must not contain < or &.
    pag_ = TextPage(u"<txt fnt='Arial,16'>" + text + u"</txt>");
    Texto* t = Txt();
    t->SetCaretPos(pos);
    return t;
  }
  // One key through the page, as the window hands it over in design mode.
  int Key(int code, int kind, int shift = 0, int ctrl = 0, int alt = 0) {
    TestKeyEvnt k(code, kind, shift, ctrl, alt);
    Base* out = nullptr;
    pag_->HandleKey(&k, 1, &out);
    // Gives 1 when something on the way marked the event as done, whatever HandleKey of the page
    // returned.
    return k.State == kEvntDone;
  }
  void Type(const std::u16string& s) {
    // One event per character, which makes each character an undo step of its own. The results are
    // dropped, so check the text afterwards.
    for (zchar c : s) Key(c, kKeyChar);
  }
  // Alt+Backspace. Without alt, the same code deletes the character before the caret.
  int Undo() { return Key(kBackspace, kKeyChar, 0, 0, 1); }
  int Redo() { return Key(kCtrlY, kKeyChar, 0, 1); }
  // The plain text of the group.
  std::u16string Text() { return U16(grp->GetTxt()); }

  std::unique_ptr<GrpPag> pag_;
};

TEST_F(TextEditTest, EveryEditIsOneUndoStepAndRedoes) {
  // Rows with typed leave code, kind and ctrl at 0, as those are not used then.
  const struct {
    const char* note;
    int pos;
    int code, kind, ctrl;
    const char16_t* typed;  // typed instead of the key when set
    const char16_t* after;
  } rows[] = {
      {"backspace", 3, kBackspace, kKeyChar, 0, nullptr, u"ab def"},
      {"delete", 0, kDelete, kKeyDown, 0, nullptr, u"bc def"},
      {"ctrl+delete of a word", 0, kDelete, kKeyDown, 1, nullptr, u" def"},
      {"ctrl+T of a blank", 3, kCtrlT, kKeyChar, 1, nullptr, u"abcdef"},
      {"typing in the middle", 3, 0, 0, 0, u"x", u"abcx def"},
      {"typing at the end", 7, 0, 0, 0, u"!", u"abc def!"},
      {"typing at the start", 0, 0, 0, 0, u"<", u"<abc def"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // A new page for each row, so its undo history starts empty and one Undo must lead back to the
    // original text.
    Start(u"abc def", r.pos);
    if (r.typed) Type(r.typed);
    else EXPECT_TRUE(Key(r.code, r.kind, 0, r.ctrl));
    EXPECT_EQ(Text(), r.after);
    // A single undo restores all of it, also where ctrl+Delete removed three letters. The second
    // undo, after the redo, shows that redoing puts the step back on the undo side.
    EXPECT_TRUE(Undo());
    EXPECT_EQ(Text(), u"abc def");
    EXPECT_TRUE(Redo());
    EXPECT_EQ(Text(), r.after);
    Undo();
    EXPECT_EQ(Text(), u"abc def");
  }
}

TEST_F(TextEditTest, UndoTakesBackOnlyTheLastKeyAndANewEditDropsRedo) {
  Texto* t = Start(u"ab", 2);
  Type(u"xyz");
  EXPECT_EQ(Text(), u"abxyz");
  Undo();
  EXPECT_EQ(Text(), u"abxy");
  Undo();
  EXPECT_EQ(Text(), u"abx");
  Redo();
  EXPECT_EQ(Text(), u"abxy");
  // The text is fetched from the group again after the undos and the redo, so the caret is set on
  // the element that stands there now.
  t = Txt();
  t->SetCaretPos(0);
  // The undone z was still waiting to be redone. Typing ends that branch, so the redo below must
  // not bring it back.
  Type(u"-");
  EXPECT_EQ(Text(), u"-abxy");
  EXPECT_EQ(grp->Evnts->RedoChain, nullptr);
  Redo();
  EXPECT_EQ(Text(), u"-abxy");  // nothing left to redo
}

TEST_F(TextEditTest, KeysAtTheEdgesChangeNothing) {
  Texto* t = Start(u"abc", 0);
  TestKeyEvnt back(kBackspace, kKeyChar);
  // Called on the text itself, with 1 for the editor. A return of 0 says that the key was not
  // taken.
  EXPECT_EQ(t->HandleKey(&back, 1, nullptr), 0);
  // -1 puts the caret behind the last character, where Delete finds nothing to remove.
  t->SetCaretPos(-1);
  TestKeyEvnt del(kDelete, kKeyDown);
  EXPECT_EQ(t->HandleKey(&del, 1, nullptr), 0);
  TestKeyEvnt run(kDelete, kKeyDown);
  EXPECT_EQ(t->HandleKey(&run, 0, nullptr), 0);  // outside the editor nothing happens
  EXPECT_EQ(U16(t->GetTxt()), u"abc");
  // A key without effect must not leave an empty step, as the user's next undo would then seem to
  // do nothing.
  EXPECT_EQ(grp->Evnts->UndoChain, nullptr);
}

TEST_F(TextEditTest, OverwriteReplacesTheNextCharacterInOneStep) {
  Start(u"abc def", 0);
  EXPECT_TRUE(Key(kInsert, kKeyDown));
  EXPECT_EQ(wnd.IsOverwrite(), 1);
  int x, y, w, h;
  Txt()->GetCaretRect(&x, &y, &w, &h);
  EXPECT_EQ(w, RecordingDevCon::kCharWidth);  // a whole character wide
  // x replaces a and y replaces b. Removing and inserting belong to one step: after one undo the
  // text is "xbc def", whereas two separate steps would show "xc def" in between.
  Type(u"xy");
  EXPECT_EQ(Text(), u"xyc def");
  Undo();
  EXPECT_EQ(Text(), u"xbc def");
  Undo();
  EXPECT_EQ(Text(), u"abc def");
  Redo();
  Redo();
  EXPECT_EQ(Text(), u"xyc def");
}

TEST_F(TextEditTest, DeletingTheOnlyCharacterRemovesTheElementUndoably) {
  Start(u"a", 0);
  EXPECT_TRUE(Key(kDelete, kKeyDown));
  EXPECT_EQ(grp->GetChildCnt(), 0u);  // the emptied text was tidied away
  Undo();
  // The undo has to bring back the element as well as its letter. Fatal, because there must be a
  // text to read.
  ASSERT_NE(Txt(), nullptr);
  EXPECT_EQ(Text(), u"a");
  Redo();
  EXPECT_EQ(Text(), u"");
}

TEST_F(TextEditTest, CtrlDeleteTakesOneClassOfCharacters) {
  // A word, a blank, or a run of one punctuation mark goes at once. Three commas vanish together,
  // but in ",;" the comma goes alone because the semicolon is a different character.
  const struct {
    const char16_t* text;
    int pos;
    const char16_t* after;
  } rows[] = {
      {u"abc def", 0, u" def"},
      {u"abc def", 3, u"abcdef"},
      {u"ab,,,cd", 2, u"abcd"},
      {u"ab,;cd", 2, u"ab;cd"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.text) + " at " + std::to_string(r.pos));
    Texto* t = Start(r.text, r.pos);
    TestKeyEvnt k(kDelete, kKeyDown, 0, 1);
    EXPECT_EQ(t->HandleKey(&k, 1, nullptr), 1);
    EXPECT_EQ(U16(t->GetTxt()), r.after);
  }
}

TEST_F(TextEditTest, BoldOverARangeUndoesAndRedoes) {
  Texto* t = Start(u"Hello", 0);
  // Set by hand because the style is changed by a direct call here. It opens a new undo step for
  // what follows.
  grp->Evnts->NewAction = 1;
  // The range runs from 2 up to but not including 4, which is the "ll" of Hello. One run becomes
  // three, and the undo below must give a single run again.
  t->SetRangeStyle(1, 2, 4, kStyleBold, 1, nullptr, nullptr);
  EXPECT_EQ(Runs(t), (std::vector<std::u16string>{u"He|Arial,16", u"ll|Arial,16b", u"o|Arial,16"}));
  EXPECT_EQ(pag_->UndoEdt(), 1);
  EXPECT_EQ(Runs(Txt()), (std::vector<std::u16string>{u"Hello|Arial,16"}));
  EXPECT_EQ(pag_->RedoEdt(), 1);
  EXPECT_EQ(Runs(Txt()), (std::vector<std::u16string>{u"He|Arial,16", u"ll|Arial,16b", u"o|Arial,16"}));
}

TEST_F(TextEditTest, TextAttributeChangesReplayBothWays) {
  // The event keeps the old and the new text; the recorder takes the new one first.
  Texto* t = Start(u"ab", 1);
  grp->Evnts->NewAction = 1;
  // Recording does not change the attribute. The arguments only describe a change from 2,2,2 to
  // 1,1,1.
  pag_->NvoEvntCStr(4, u"1,1,1", u"2,2,2", grp);  // the group's own bclr
  grp->Evnts->NewAction = 1;
  grp->NvoEvntCStr(3, u"9,9,9", nullptr, t);  // the text's group clr, absent before
  // The clr change was recorded last and is found at child 0, so the newest step comes first in
  // the chain.
  auto* ev = dynamic_cast<EvntCStr*>(grp->Evnts->UndoChain->GetChild(0)->GetChild(0));
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(U16(ev->NewTxt), u"9,9,9");
  EXPECT_EQ(ev->OldTxt, nullptr);
  // Brings the group into the state that the two recorded events claim to have produced, so that
  // undoing starts from the right values.
  grp->SetAtt(u"clr", u"9,9,9");
  grp->SetAtt(u"bclr", u"1,1,1");
  pag_->UndoEdt();
  // The old text was null, so undo removes the attribute instead of leaving it empty, and the
  // earlier bclr step stays untouched.
  EXPECT_EQ(grp->OwnAtt(u"clr"), nullptr);
  EXPECT_EQ(U16(grp->OwnAtt(u"bclr")), u"1,1,1");
  pag_->UndoEdt();
  EXPECT_EQ(U16(grp->OwnAtt(u"bclr")), u"2,2,2");
  pag_->RedoEdt();
  EXPECT_EQ(U16(grp->OwnAtt(u"bclr")), u"1,1,1");
  pag_->RedoEdt();
  EXPECT_EQ(U16(grp->OwnAtt(u"clr")), u"9,9,9");
}

TEST_F(TextEditTest, SplittingInsideABoldRunKeepsBoldOnBothSides) {
  pag_ = TextPage(u"<txt fnt='Arial,16'>ab</txt><txt fnt='Arial,16b'>cde</txt>");
  Texto* t = Txt();
  // The bold run moves into the first text and the second element is then removed, leaving one
  // text with two runs to split.
  Texto::JoinTxt(t, Txt(1));
  grp->DelElm(1);
  // Caret 3 lies between c and d, inside the bold run. The two halves are "ab" with a bold "c",
  // and a bold "de".
  t->CaretIdx = 3;
  EXPECT_EQ(t->SplitAtCaret(0, 0), 1);
  ASSERT_EQ(grp->GetChildCnt(), 2u);
  EXPECT_EQ(Runs(t), (std::vector<std::u16string>{u"ab|Arial,16", u"c|Arial,16b"}));
  EXPECT_EQ(Runs(Txt(1)), (std::vector<std::u16string>{u"de|Arial,16b"}));
  EXPECT_EQ(t->CaretIdx, 3);
  t->CaretIdx = 0;
  EXPECT_EQ(t->SplitAtCaret(0, 0), 0);  // nothing to split at an end
}

TEST_F(TextEditTest, TypingAfterATabMakesATextThatTakesTheNextLetters) {
  pag_ = TextPage(u"<tab/>");
  // The tab has to hold the caret, placed behind it, before letters typed through the page can
  // land after it.
  grp->GetChildAt(0)->CaretState = 1;
  static_cast<BaseE*>(grp->GetChildAt(0))->SetCaretPos(-1);
  Type(u"ab");
  ASSERT_EQ(grp->GetChildCnt(), 2u);
  Texto* t = Txt(1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(U16(t->GetTxt()), u"ab");
  // The first undo takes b, and the second takes a together with the text element that was made
  // for it.
  Undo();
  Undo();
  EXPECT_EQ(grp->GetChildCnt(), 1u);
  Redo();
  // The tab counts as three blanks in the group's plain text, and the redo brings back the first
  // letter alone.
  EXPECT_EQ(Text(), u"   a");
}

}  // namespace
