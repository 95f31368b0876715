// Edit events of groups: undo and redo by user action, removed groups coming back, joined
// neighbours, placing elements by line and column, and replays of events whose elements
// are gone.
#include "VeditFixture.h"

namespace {

enum : int { kTab = 9, kEnter = 13, kSpace = 32 };

using VeditUndoTest = VeditTest;

// Each key is its own action, so three keys need three undos. The last part checks that Redo with
// nothing left to redo is still taken as a key but leaves the flow alone.
TEST_F(VeditUndoTest, OneUndoTakesBackOnlyTheLastKeyAndANewEditDropsRedo) {
  Make(u"<txt>ab</txt>");
  // Position -1 puts the caret at the end of the text, so the keys add their elements behind "ab"
  // and don't split it.
  CaretAt(grp, 0, -1);
  EXPECT_TRUE(Key(kTab, kKeyChar));
  EXPECT_TRUE(Key(kSpace, kKeyChar, 1));
  EXPECT_TRUE(Key(kEnter, kKeyChar));
  EXPECT_EQ(Flow(grp), u"\"ab\" tab1 sp1 br");
  EXPECT_TRUE(Undo());
  EXPECT_EQ(Flow(grp), u"\"ab\" tab1 sp1");
  EXPECT_TRUE(Undo());
  EXPECT_EQ(Flow(grp), u"\"ab\" tab1");
  EXPECT_TRUE(Redo());
  EXPECT_EQ(Flow(grp), u"\"ab\" tab1 sp1");
  // Two undos and one redo leave the line break waiting to be redone; without it, the check after
  // typing would prove nothing.
  ASSERT_NE(grp->Evnts->RedoChain, nullptr);
  Type(u"x");
  EXPECT_EQ(Flow(grp), u"\"ab\" tab1 sp1 \"x\"");
  EXPECT_EQ(grp->Evnts->RedoChain, nullptr) << "a new edit drops what was undone";
  EXPECT_TRUE(Redo());
  EXPECT_EQ(Flow(grp), u"\"ab\" tab1 sp1 \"x\"");
}

TEST_F(VeditUndoTest, ADeletedGroupComesBackWithItsAttributesAndRedoRemovesItAgain) {
  Make(u"<txt>a</txt><grp id='in' dim='3,1,10,20' bclr='1,2,3'><txt>x</txt><sp n='2'/></grp>"
       u"<txt>b</txt>");
  CaretAt(grp, 0, -1);
  grp->Evnts->NewAction = 1;
  // Deleting directly runs no cleanup, so "a" and "b" stay two texts here. The redo further down
  // does join them to "ab", and the undo after it has to split them again around the group.
  grp->DelChild(grp->Evnts, 1);
  EXPECT_EQ(Flow(grp), u"\"a\" \"b\"");
  EXPECT_TRUE(Undo());
  EXPECT_EQ(Flow(grp), u"\"a\" [\"x\" sp2] \"b\"");
  Base* back = grp->GetChildAt(1);
  EXPECT_EQ(U16(back->OwnAtt(u"bclr")), u"1,2,3");
  EXPECT_EQ(U16(back->OwnAtt(u"id")), u"in");
  EXPECT_TRUE(Redo());
  EXPECT_EQ(Flow(grp), u"\"ab\"") << "the cleanup removes it and joins its neighbours";
  EXPECT_TRUE(Undo());
  EXPECT_EQ(Flow(grp), u"\"a\" [\"x\" sp2] \"b\"") << "and it comes back where it stood";
}

// Joining adds the counts, so tabs of 1 and 2 become tab3. Only neighbours of the same kind join,
// and a blank without n counts as 1.
TEST_F(VeditUndoTest, NeighboursJoin) {
  const struct {
    const char16_t* content;
    const char16_t* after;
    const char* note;
  } rows[] = {
      {u"<sp n='2'/><sp n='3'/>", u"sp5", "blanks of 2 and 3"},
      {u"<tab n='1'/><tab n='2'/><sp/>", u"tab3 sp1", "tabs, not with the blank"},
      {u"<txt>ab</txt><txt>cd</txt><br/><txt>e</txt>", u"\"abcd\" br \"e\"", "texts"},
      {u"<sp n='2'/><br/><sp n='3'/>", u"sp2 br sp3", "a line break between"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make(r.content);
    grp->MergeSiblings();
    EXPECT_EQ(Flow(grp), r.after);
  }
}

// Lines and columns count from 0. At column 3 of a line holding one character, a blank of 3 - 1 =
// 2 is put in first. A column inside a blank of 4 moves the element behind that blank.
TEST_F(VeditUndoTest, PlaceAtCountsLinesAndColumns) {
  const struct {
    const char16_t* content;
    int col, line;
    const char16_t* after;
    const char* note;
  } rows[] = {
      {u"<txt>a</txt><br/>", 0, 3, u"\"a\" br br br hl", "line 3 of one line: two breaks appended"},
      {u"<txt>a</txt><br/>", 0, 0, u"hl \"a\" br", "start of the first line"},
      {u"<txt>a</txt><br/>", 3, 0, u"\"a\" sp2 hl br", "past the line's end: a blank fills"},
      {u"<sp n='4'/><br/><txt>b</txt>", 2, 0, u"sp4 hl br \"b\"", "a blank is not cut"},
      {u"<txt>a</txt><br/><txt>b</txt>", 0, 1, u"\"a\" br hl \"b\"", "second line"},
      {u"", 2, 1, u"br sp2 hl", "an empty group"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make(r.content);
    grp->PlaceAt(r.col, r.line, NvoLine(0, grp->Evnts, &wnd, grp));
    EXPECT_EQ(Flow(grp), r.after);
  }
}

// An event whose element is gone is skipped, never reached (the address checker reports a
// replay that reads a child that is not there).
TEST_F(VeditUndoTest, ReplayOfEventsWhoseElementsAreGoneDoesNothing) {
  Make(u"<txt>a</txt><sp n='2'/><grp dim='2,1,10,20'><txt>in</txt></grp><txt>b</txt>");
  CaretAt(grp, 0, -1);
  grp->Evnts->NewAction = 1;
  // The higher index goes first, because removing child 2 would shift child 3 down. Both deletions
  // belong to one action, so a single undo covers them.
  grp->DelChild(grp->Evnts, 3);
  grp->DelChild(grp->Evnts, 2);
  grp->DelChildren();  // outside the editor: nothing recorded
  // The caret's text is gone with the other children, so the group itself takes the caret before
  // the replays.
  grp->SetCaretState(1);
  EXPECT_EQ(grp->UndoEdt(), 1);
  EXPECT_EQ(grp->RedoEdt(), 1);
  EXPECT_EQ(grp->UndoEdt(), 1);
  EXPECT_EQ(grp->Evnts->UndoChain, nullptr);
}

TEST_F(VeditUndoTest, ReplaysRecordNothingOfTheirOwn) {
  Make(u"<txt>a</txt><grp dim='2,1,10,20'><txt>in</txt><sp n='3'/></grp><txt>b</txt>");
  CaretAt(grp, 0, -1);
  grp->Evnts->NewAction = 1;
  grp->DelChild(grp->Evnts, 1);
  Undo();
  Redo();  // the cleanup takes the group out again without recording it
  ASSERT_NE(grp->Evnts->UndoChain, nullptr);
  EXPECT_EQ(grp->Evnts->RedoChain, nullptr);
  int roots = 0;
  // Counts the top-level events. A replay that recorded its own removals would push the count
  // above three.
  for (Evento* e = grp->Evnts->UndoChain; e; e = e->Next) ++roots;
  EXPECT_EQ(roots, 3) << "the two contents and the group, as first recorded";
}

}  // namespace
