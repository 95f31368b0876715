// Clipboard and insertion in the visual editor: the private snapshot and the plain text
// both ways, damaged snapshots, plain text pasted as runs and line breaks, the text limits
// of a control's entry group, new elements by name and the j flag of a font.
#include "VeditFixture.h"

namespace {

// Enter is sent as a typed character (kKeyChar), the same path as letters, so the line limit can
// refuse it; Insert is sent as a key press (kKeyDown).
enum : int { kEnter = 13, kInsert = 45 };

class VeditClipTest : public VeditTest {
protected:
  // The recorded clipboard has two independent forms: clip is the plain text and priv the bytes of
  // the private snapshot.
  RecordingZwnd& Clip() { return wnd.zwnd; }
  // Leaves priv as it is, so a test that wants the plain text pasted must also empty priv or put a
  // block there that is refused.
  void PutText(const std::u16string& t) {
    Clip().clip = t;
    Clip().hasClip = true;
  }
  // A running total for the whole test, never reset between steps, so an accepted key shows as an
  // unchanged count.
  int Beeps() { return win.Count(RecordingMnjWin::kPlayBeep); }
};

TEST_F(VeditClipTest, ANestedGroupAndTheTextAfterItRoundTripThroughThePrivateForm) {
  Make(u"<txt>a</txt><grp dim='3,1,10,20' bclr='1,2,3'><txt>in</txt>"
       u"<grp dim='2,1,10,20'><txt>deep</txt></grp></grp><txt>tail</txt>");
  // Select from the group through the whole text after it.
  CaretAt(grp, 2, -1);
  // The selection needs an anchor at both levels: child 1 in the group, and offset 0 in the text
  // that holds the caret. With the caret at the end of "tail" it covers the nested group and all
  // of "tail".
  auto* tail = static_cast<Texto*>(grp->GetChildAt(2));
  tail->Anchor = 0;
  grp->Anchor = 1;
  EXPECT_EQ(grp->CopyEdt(), 1);
  ASSERT_FALSE(Clip().priv.empty());
  EXPECT_NE(Clip().clip.find(u"tail"), std::u16string::npos) << "plain text beside it";

  // Drops the selection at both levels, so the paste starts from a bare caret at the end of
  // "tail".
  grp->Anchor = -1;
  BaseE::ClrSel(grp);
  CaretAt(grp, 2, -1);
  EXPECT_EQ(grp->PasteEdt(), 1);
  // Flow writes a text run in quotes, a group in brackets, and br, hl, vl or spN for a line break,
  // a line or N blanks.
  EXPECT_EQ(Flow(grp), u"\"a\" [\"in\" [\"deep\"]] \"tail\" [\"in\" [\"deep\"]] \"tail\"")
      << "the text lands after the group, not inside it";
  // Child 3 is the pasted copy, after "a", the original group and "tail"; its own attributes must
  // have travelled in the snapshot.
  EXPECT_EQ(U16(grp->GetChildAt(3)->OwnAtt(u"bclr")), u"1,2,3");
  EXPECT_EQ(U16(grp->GetChildAt(3)->OwnAtt(u"dim")), u"3,1,10,20");

  EXPECT_TRUE(Undo());
  EXPECT_EQ(Flow(grp), u"\"a\" [\"in\" [\"deep\"]] \"tail\"") << "the paste is one action";
}

TEST_F(VeditClipTest, PlainTextPastesAsRunsAndLineBreaks) {
  const struct {
    const char16_t* clip;
    int pos;
    const char16_t* after;
    const char* note;
  } rows[] = {
      {u"ab\r\ncd", 1, u"\"Xab\" br \"cdY\"", "CR LF: one line break, the LF makes nothing"},
      {u"a\tb", 2, u"\"XYa   b\"", "a TAB becomes three blanks"},
      {u"\n", 0, u"\"XY\"", "an LF alone inserts nothing"},
      {u"", 1, u"\"XY\"", "an empty clipboard inserts nothing"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make(u"<txt>XY</txt>");
    CaretAt(grp, 0, r.pos);
    PutText(r.clip);
    Clip().priv.clear();
    EXPECT_TRUE(Key(kInsert, kKeyDown, 1));
    EXPECT_EQ(Flow(grp), r.after);
    // The result of Undo is not checked because two rows insert nothing; the flow must be "XY"
    // either way.
    Undo();
    EXPECT_EQ(Flow(grp), u"\"XY\"");
  }
}

// Blocks that another program may put under the private target: each one is refused whole
// and the plain text is pasted instead.
TEST_F(VeditClipTest, DamagedSnapshotsPasteThePlainText) {
  Make(u"<txt>ab</txt><grp dim='2,1,10,20'><txt>in</txt></grp>");
  std::vector<DamagedBlock> rows = DamagedBlocks(grp);
  // A copy, not a reference: the push_back calls below may reallocate the vector and move its
  // rows.
  const std::string some = rows[0].block;
  rows.push_back({WithLen(some, 3), "a length shorter than its own field"});
  rows.push_back({WithLen(some, 0), "zero: no snapshot"});
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make(u"<txt>XY</txt>");
    CaretAt(grp, 0, -1);
    // The block and the plain text are offered together, so "XYplain" shows both that the fallback
    // ran and that nothing of the block was inserted first.
    Clip().priv = r.block;
    PutText(u"plain");
    EXPECT_EQ(grp->PasteEdt(), 1);
    EXPECT_EQ(Flow(grp), u"\"XYplain\"");
  }
}

TEST_F(VeditClipTest, ASnapshotOfEndlesslyNestedGroupsStopsAtTheNestingLimit) {
  ElmnLst lst;
  Make(u"<txt>XY</txt>");
  auto* one = new Grupo(nullptr, &wnd, nullptr, 0, 0);
  one->SetDim(2, 1, 10, 20);
  // Every entry opens a group and none closes one, so each lies inside the one before. The pattern
  // group is deleted before the list is written.
  for (int i = 0; i < 5000; ++i) lst.AddElm(new Elmn(kKindGroup, one, &lst));
  delete one;
  size_t len = 0;
  const unsigned char* bin = lst.WriteBin(&len);
  // The length is passed because the block is binary and may hold zero bytes.
  Clip().priv.assign(reinterpret_cast<const char*>(bin), len);
  CaretAt(grp, 0, -1);
  EXPECT_EQ(grp->PasteEdt(), 1);
  int depth = 0;
  // Follows first children down from the pasted group, which is child 1 after "XY", and counts the
  // levels: 64 remain of the 5000.
  for (Base* g = grp->GetChildAt(1); g && g->GetElmType() == kKindGroup; g = g->GetChildAt(0)) ++depth;
  EXPECT_EQ(depth, 64);
}

TEST_F(VeditClipTest, LimitsCutAPastedTextAndRefuseKeys) {
  Make(u"");
  // The third value limits the lines and the fourth the characters in a line. Here "1234567" is
  // cut to "12345", the second line just fits and the third is dropped, with one beep for the
  // whole pass.
  grp->Limits = {1, 0, 2, 5};
  grp->SetTxt(u"1234567\r12345\r123");
  grp->EnforceLimits();
  EXPECT_EQ(U16(grp->GetTxt()), u"12345\r12345");
  EXPECT_EQ(Beeps(), 1);

  // The entry group of a control is the edit root its keys reach.
  auto entry = [&](const std::u16string& content, GrupoEdit::TxtLimits lim) {
    // Replaces the page without setting grp again, so the checks that follow go through pag.
    pag = GLaidOut(u"<pag>" + content + u"</pag>", 400, 200);
    pag->PlainEdt = 1;
    pag->Limits = lim;
    CaretAt(pag.get(), 0, -1);
  };
  // Two lines at most, and the 0 for the line length does not stop typing: the first Enter and "c"
  // are accepted without a further beep, the second Enter is refused with one.
  entry(u"<txt>ab</txt>", {1, 0, 2, 0});
  EXPECT_TRUE(Key(kEnter, kKeyChar));
  Type(u"c");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_FALSE(Key(kEnter, kKeyChar)) << "a third line";
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(U16(pag->GetTxt()), u"ab\rc");

  entry(u"<txt>abcde</txt>", {1, 0, 0, 5});
  CaretAt(pag.get(), 0, 2);
  EXPECT_FALSE(Key(u'x', kKeyChar)) << "the line is full";
  EXPECT_EQ(U16(pag->GetTxt()), u"abcde");
  // Overwriting replaces the "c" at offset 2, so the line stays at five characters and the limit
  // is kept. The mode belongs to the window and outlives the page, so it is switched off again
  // below.
  wnd.SetOverwrite(1);
  EXPECT_TRUE(Key(u'x', kKeyChar)) << "overwriting inside the limit";
  EXPECT_EQ(U16(pag->GetTxt()), u"abxde");
  wnd.SetOverwrite(0);
  EXPECT_FALSE(Key(u' ', kKeyChar, 1)) << "no blanks in an entry group";
}

TEST_F(VeditClipTest, NewElementsByName) {
  const struct {
    const char16_t* content;
    size_t child;
    int pos;
    const char16_t* name;
    const char16_t* after;
    const char* note;
  } rows[] = {
      {u"<txt>ab</txt>", 0, -1, u"grp", u"\"ab\" [] br", "a group at the end takes a line break"},
      {u"<txt>ab</txt>", 0, 1, u"hline", u"\"a\" hl \"b\"", "a line splits the text"},
      {u"<txt>ab</txt>", 0, 0, u"11", u"vl \"ab\"", "by number, at the start"},
      {u"<txt>ab</txt>", 0, 1, u"noSuchTag", u"\"ab\"", "no plug-in makes it"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make(r.content);
    CaretAt(grp, r.child, r.pos);
    pag->InsNewElm(r.name);
    EXPECT_EQ(Flow(grp), r.after);
  }
  Make(u"<txt>ab</txt>");
  CaretAt(grp, 0, -1);
  pag->InsNewElm(u"grp");
  auto* made = static_cast<Grupo*>(grp->GetChildAt(1));
  EXPECT_EQ(U16(made->OwnAtt(u"dim")), u"5,5,7,12");
  EXPECT_NE(made->CaretState, 0) << "the caret is in the new group";
  // A single undo removes both the new group and the line break that came with it.
  EXPECT_TRUE(Undo());
  EXPECT_EQ(Flow(grp), u"\"ab\"");
}

TEST_F(VeditClipTest, ABlankBesideTheGroup) {
  const struct {
    int pos;
    const char16_t* after;
    const char* note;
  } rows[] = {
      {-1, u"[\"ab\"] sp1 \"z\"", "at the end of the last element: after the group"},
      {1, u"sp1 [\"ab\"] \"z\"", "elsewhere: before it"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    pag = GLaidOut(u"<pag><grp dim='-1,8,10,20'><grp dim='3,1,10,20'><txt>ab</txt></grp>"
                   u"<txt>z</txt></grp></pag>", 400, 200);
    grp = static_cast<Grupo*>(pag->GetChildAt(0));
    // The caret is inside the inner group, yet the blank goes into the outer one; only the caret's
    // place decides on which side of the inner group it lands.
    CaretAt(grp->GetChildAt(0), 0, r.pos);
    pag->InsNewElm(u"99");
    EXPECT_EQ(Flow(grp), r.after);
  }
}

TEST_F(VeditClipTest, FindDoesNothingAndTheJFlagToggles) {
  Make(u"<sp n='2' fnt='Arial,16b'/>");
  CaretAt(grp, 0, 1);
  EXPECT_EQ(pag->FindEdt(), 1);
  EXPECT_EQ(pag->ToggleFntJ(), 1);
  // The flag is appended after the existing b, and the second toggle removes just the j.
  EXPECT_EQ(U16(grp->GetChildAt(0)->OwnAtt(u"fnt")), u"Arial,16bj");
  EXPECT_EQ(pag->ToggleFntJ(), 1);
  EXPECT_EQ(U16(grp->GetChildAt(0)->OwnAtt(u"fnt")), u"Arial,16b");
  grp->SetCaretState(0);
  EXPECT_EQ(pag->ToggleFntJ(), 0) << "without the design caret";
}

TEST_F(VeditClipTest, CutTakesTheSelectionOutAndUndoPutsItBack) {
  Make(u"<txt>ab</txt><sp n='2'/><br/><txt>cd</txt>");
  CaretAt(grp, 3, 1);
  auto* last = static_cast<Texto*>(grp->GetChildAt(3));
  // Selects "c" in the last text, both blanks through offsets 0 to 2, and the line break between
  // them. What is left on either side, "ab" and "d", joins into one run.
  last->Anchor = 0;
  auto* blank = static_cast<Blanco*>(grp->GetChildAt(1));
  blank->Anchor = 0;
  blank->CaretIdx = 2;
  grp->Anchor = 1;
  EXPECT_EQ(grp->CutEdt(), 1);
  EXPECT_EQ(Flow(grp), u"\"abd\"");
  EXPECT_FALSE(Clip().priv.empty());
  EXPECT_TRUE(Undo());
  EXPECT_EQ(Flow(grp), u"\"ab\" sp2 br \"cd\"");
}

}  // namespace
