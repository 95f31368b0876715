// The table's keyboard and mouse: key copies delivered again while kept, as the host does,
// with the state values of each delivery; the search, clicks, SetCurPos and the bounds.
#include "shared/ztext.h"
#include "support/RecordingDevCon.h"
#include "support/TestEvnt.h"
#include "tests/controls_table/TblFixture.h"

namespace {

// Feeds the table control hand-made key and mouse events, with a recording host and a double
// editor around it instead of a page. A test applies columns and attributes, loads three rows,
// delivers an event until the control lets it go, and then compares event states, scripts, stored
// cells and the cursor. The control, the host, the editor and the window recorder are shared
// fixture state, so Make clears the editor and the host's calls before each case of a loop. The
// mouse tests build on the key tests and measure the table first, because their points are worked
// out from column widths and row heights.
enum : int { kVkPgUp = 33, kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkDel = 46 };

class TblKeyTest : public TblTest {
public:
  void SetUp() override {
    TblTest::SetUp();
    // The control reaches its editor through the host, so the double has to be in place before a
    // test edits or types.
    host.txtEdt = &ed;
  }
  // Delivers the key as the host does: again while kept and not done, the keep mark
  // cleared before each delivery; the state value after each delivery.
  std::vector<int> Deliver(TestKeyEvnt& k) {
    std::vector<int> states;
    // Eight rounds are a bound: a key that is still kept and unfinished after them fails the check
    // below instead of hanging the test.
    for (int i = 0; i < 8; ++i) {
      k.Redeliver();
      ctl->OnKey(&k, 0, nullptr);
      states.push_back(k.State);
      // A finished key ends the loop even if its keep mark is still set, so both conditions are
      // needed.
      if (!k.Keep || k.State == kEvntDone) break;
    }
    EXPECT_EQ(k.Keep == 0 || k.State == kEvntDone, true) << "a key is never left kept";
    // A key may also end unkept in another state, such as 5, and then its finish count has to be
    // 0.
    EXPECT_EQ(k.dones, k.State == kEvntDone ? 1 : 0) << "a finished key is finished once";
    return states;
  }
  std::vector<int> Key(int code, int kind, int shift = 0, int ctrl = 0, int alt = 0) {
    TestKeyEvnt k(code, kind, shift, ctrl, alt);
    last = Deliver(k);
    // The event dies when this method returns, so its finish count is copied out for tests that
    // look at it later.
    lastDones = k.dones;
    return last;
  }
  // Three columns a, b, c and rows of texts; focused, editing nothing.
  void Make(RecordingObjBs::Atts atts = {}, std::vector<RecordingObjBs::Child> cols = {}) {
    if (cols.empty()) cols = {Col({{u"id", u"a"}}), Col({{u"id", u"b"}}), Col({{u"id", u"c"}})};
    ed.editing = 0;
    ed.text.clear();
    ed.calls.clear();
    Apply(cols, atts);
    // Beta and bed share their first two letters and differ in case, which lets the same rows test
    // the search by prefix and the sort without case.
    Load(u"<d><r a='Alpha' b='1' c='x'/><r a='Beta' b='2' c='y'/><r a='bed' b='3' c='z'/></d>");
    // Focus is given after the load because most keys are left alone by an unfocused table; the
    // hot key test takes it away again.
    ctl->SetFocusState(1, 0, 0);
    host.calls.clear();
  }
  // Puts the editor into the middle of an edit directly, without sending keys, so no event or
  // script of the typing mixes with what the test records. The caret is a character position: 3 is
  // the end of "abc".
  void Edit(const std::u16string& text, int caret) {
    ed.text = text;
    ed.editing = 1;
    ed.caret = caret;
  }
  std::vector<std::u16string> Scripts() {
    std::vector<std::u16string> out;
    // The prefix is seven characters long, so a recorded "RunScr|Ent()" gives "Ent()". The order
    // of the calls is kept, which the tests for exit scripts rely on.
    for (const auto& c : host.calls)
      if (c.rfind(u"RunScr|", 0) == 0) out.push_back(c.substr(7));
    return out;
  }
  int Col_() { return F(TblPeek::kCurCol); }
  int Row() { return F(TblPeek::kCurRow); }

  TxtEdtDouble ed;
  std::vector<int> last;
  int lastDones = 0;
};

using States = std::vector<int>;
using Texts = std::vector<std::u16string>;
constexpr int kDone = kEvntDone;

// The states column lists the value after each delivery: {1, kDone} means that the key was kept
// once in state 1 while the first script ran and was finished when it came back.
TEST_F(TblKeyTest, ActiveEnterCommitsMovesOrRunsOnEnterTwice) {
  struct Case {
    RecordingObjBs::Atts atts;
    int posByScr;
    States states;
    int col;
    Texts scripts;
    const char* note;
  };
  const Case cases[] = {
      {{{u"ActiveEnter", u"Y"}}, 0, {kDone}, 1, {}, "no OnEnter: commit and the next column"},
      {{{u"ActiveEnter", u"Y"}, {u"OnEnter", u"Ent()"}}, 0, {1, kDone}, 0, {u"Ent()", u"Ent()"},
       "OnEnter: the exit script, then again as the Enter script; no move"},
      {{{u"ActiveEnter", u"Y"}}, 1, {kDone}, 0, {}, "positioned by a script: only the commit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Make(c.atts);
    // Set on every pass, after Make, so that the value 1 of one case cannot carry over into
    // another.
    host.posByScr = c.posByScr;
    Edit(u"new", 3);
    EXPECT_EQ(Key(13, kKeyChar), c.states);
    EXPECT_EQ(Stored(u"0", u"a"), u"new") << "committed";
    EXPECT_EQ(ed.editing, 0);
    EXPECT_EQ(Col_(), c.col);
    EXPECT_EQ(Scripts(), c.scripts);
  }
}

TEST_F(TblKeyTest, LeftAndRightLeaveAnEditByTheEditMode) {
  Make();
  // The middle of three columns, so that a wrong step to either side would show.
  Field(ctl, TblPeek::kCurCol) = 1;
  Field(ctl, TblPeek::kEditMode) = 1;
  Edit(u"abc", 2);
  EXPECT_EQ(Key(kVkLeft, kKeyDown), States{kDone});
  EXPECT_EQ(Col_(), 1) << "edit mode: Left goes to the editor";
  EXPECT_EQ(ed.editing, 1);
  EXPECT_EQ(Key(kVkRight, kKeyDown), States{kDone});
  EXPECT_EQ(Col_(), 1) << "the caret is not at the end yet";
  // Moved by hand to 3, the length of "abc", which is where Right stops belonging to the editor
  // and leaves the cell.
  ed.caret = 3;
  Key(kVkRight, kKeyDown);
  EXPECT_EQ(Col_(), 2) << "at the end Right leaves the cell";
  EXPECT_EQ(ed.editing, 0);
  Field(ctl, TblPeek::kEditMode) = 0;
  // The cursor is in column 2 by now and the caret is again inside the text, so the step to column
  // 1 can come only from edit mode 0.
  Edit(u"abc", 2);
  Key(kVkLeft, kKeyDown);
  EXPECT_EQ(Col_(), 1) << "edit mode 0: Left leaves at once";
}

TEST_F(TblKeyTest, EscapeKeepsTheStoredValue) {
  Make();
  Edit(u"typed", 5);
  EXPECT_EQ(Key(27, kKeyChar), States{kDone});
  EXPECT_EQ(Stored(u"0", u"a"), u"Alpha");
  EXPECT_EQ(ed.text, u"");
  EXPECT_EQ(ed.editing, 0);
}

// State 4 means that the row still has to go and 5 that this stage is over. With a script the key
// shows 4, then 5 once the row is deleted, then 5 again without being kept. It ends there
// unfinished, so its finish count stays 0.
TEST_F(TblKeyTest, CtrlDeleteRunsOnCtrDelFirstOrDeletesAtOnce) {
  struct Case {
    RecordingObjBs::Atts atts;
    States states;
    std::u16string first;
    const char* note;
  };
  const Case cases[] = {
      {{{u"OnCtrDel", u"Del()"}}, {4, 5, 5}, u"Beta", "the script runs first, the row goes on re-delivery"},
      {{}, {5, 5}, u"Beta", "without it the row goes in the same delivery"},
      {{{u"insdel", u"N"}}, {5}, u"Alpha", "insdel N: nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Make(c.atts);
    // Read after Make, since every case loads the rows anew.
    const int lastRow = F(TblPeek::kLastRow);
    EXPECT_EQ(Key(kVkDel, kKeyDown, 0, 1), c.states);
    EXPECT_EQ(Stored(u"0", u"a"), c.first);
    EXPECT_EQ(F(TblPeek::kLastRow), lastRow - (c.first == u"Beta" ? 1 : 0)) << "one row less";
  }
  // A copy that comes back in state 4 deletes without reading its key.
  Make();
  TestKeyEvnt k('x', kKeyChar);
  // Set by hand on a key that is not Delete. Redelivering has to leave the state alone, or the
  // control would see a plain letter here.
  k.State = 4;
  Deliver(k);
  EXPECT_EQ(Stored(u"0", u"a"), u"Beta");
}

// The cursor goes from row 2 to row 1 in both halves, so the stored text is what tells a swap from
// a plain move: bed in row 1 when swapped, Beta when not.
TEST_F(TblKeyTest, CtrlShiftUpSwapsOnlyWithReorder) {
  Make();
  Field(ctl, TblPeek::kCurRow) = 2;
  Key(kVkUp, kKeyDown, 1, 1);
  EXPECT_EQ(Row(), 1);
  EXPECT_EQ(Stored(u"1", u"a"), u"bed") << "swapped";
  Make({{u"Reorder", u"N"}});
  Field(ctl, TblPeek::kCurRow) = 2;
  Key(kVkUp, kKeyDown, 1, 1);
  EXPECT_EQ(Row(), 1) << "moves up";
  EXPECT_EQ(Stored(u"1", u"a"), u"Beta") << "without a swap";
}

// The rows are declared with the columns here instead of being loaded, because one of them has to
// be a comment. Left from row 2, column 0 skips row 1 and lands in row 0, column 1.
TEST_F(TblKeyTest, ColumnStepsWrapOverCommentRows) {
  Apply({Col({{u"id", u"a"}}), Col({{u"id", u"b"}}), Rec({{u"id", u"r0"}}), Rec({{u"id", u"r1"}, {u"type", u"comment"}}),
         Rec({{u"id", u"r2"}})});
  ctl->SetFocusState(1, 0, 0);
  Field(ctl, TblPeek::kCurRow) = 2;
  Field(ctl, TblPeek::kCurCol) = 0;
  Key(kVkLeft, kKeyDown);
  EXPECT_EQ(Row(), 0) << "over the comment row";
  EXPECT_EQ(Col_(), 1) << "to the last column";
  Field(ctl, TblPeek::kCurCol) = 0;
  // The single state 5 means one delivery, not kept and not finished.
  EXPECT_EQ(Key(kVkLeft, kKeyDown), States{5}) << "at row 0 nothing moves and the key stays";
  EXPECT_EQ(Row(), 0);
}

TEST_F(TblKeyTest, NavigationKeys) {
  Make();
  Key(kVkDown, kKeyDown);
  EXPECT_EQ(Row(), 1);
  Key(kVkEnd, kKeyDown);
  EXPECT_EQ(Col_(), 2);
  Key(kVkHome, kKeyDown);
  EXPECT_EQ(Col_(), 0);
  Key(kVkEnd, kKeyDown, 0, 1);
  // Taken from the row count and not written as 2, because the table can hold an appendable row
  // below the three loaded ones.
  EXPECT_EQ(Row(), F(TblPeek::kRowCount) - 1) << "Ctrl+End: the last row";
  Key(kVkHome, kKeyDown, 0, 1);
  EXPECT_EQ(Row(), 0);
  // Cleared so that the count below belongs to Ctrl+Down and not to scrolling by the keys before
  // it.
  host.calls.clear();
  Key(kVkDown, kKeyDown, 0, 1);
  EXPECT_EQ(host.Count(u"MoveScroll"), 1) << "Ctrl+Down scrolls";
  EXPECT_EQ(Row(), 0);
}

// The first character replaces the cell's text instead of being added to it: the editor holds one
// letter, not "Alpha" with a letter behind. The change to capitals happens before the editor gets
// the character.
TEST_F(TblKeyTest, TypingBeginsAnEditAndCapitalsUpcase) {
  Make({}, {Col({{u"id", u"a"}, {u"type", u"capital"}}), Col({{u"id", u"b"}})});
  EXPECT_EQ(Key(233, kKeyChar), States{kDone});
  EXPECT_EQ(ed.editing, 1);
  EXPECT_EQ(ed.text, u"\u00c9") << "233 reaches the editor as 201";
  // The editor is emptied by hand so that the next key begins a new edit in column b.
  ed.editing = 0;
  ed.text.clear();
  Field(ctl, TblPeek::kCurCol) = 1;
  Key(233, kKeyChar);
  EXPECT_EQ(ed.text, u"\u00e9") << "another column keeps 233";
}

// A key that left an edit through an exit script comes back with its edit-left mark, and
// then adds the row after the current one.
TEST_F(TblKeyTest, TheEditLeftMarkSurvivesTheKeptDeliveries) {
  Make({{u"OnChange", u"Chg()"}});
  const int last = F(TblPeek::kRowCount) - 1;  // the appendable row
  Field(ctl, TblPeek::kCurRow) = last;
  Edit(u"new", 3);
  // Delivered step by step instead of through Deliver, because the mark has to be looked at
  // between the two deliveries.
  TestKeyEvnt k(kVkDown, kKeyDown);
  k.Redeliver();
  ctl->OnKey(&k, 0, nullptr);
  ASSERT_EQ(k.Keep, 1) << "kept for the exit script";
  EXPECT_EQ(k.Flags[0], 1);
  k.Redeliver();
  ctl->OnKey(&k, 0, nullptr);
  // If last is 3, the count was 4 and becomes 5, and the cursor goes to the new row 4.
  EXPECT_EQ(F(TblPeek::kRowCount), last + 2) << "auto append added the row";
  EXPECT_EQ(Row(), last + 1);
  EXPECT_EQ(k.dones, 1);
}

// The key scripts: the current column's first, then the table's; while Ctrl is held the
// Ctrl names; F10 only as a system key. An edit in progress ends (its exit script, then the
// commit) before the key script runs, and the key is done.
TEST_F(TblKeyTest, KeyScriptsComeFromTheColumnThenTheTable) {
  struct Case {
    RecordingObjBs::Atts colAtts, atts;
    int code, kind, ctrl;
    Texts scripts;
    const char* note;
  };
  const Case cases[] = {
      {{{u"OnF5", u"c5()"}}, {{u"OnF5", u"t5()"}}, 116, kKeyDown, 0, {u"c5()"}, "the column's first"},
      {{}, {{u"OnF5", u"t5()"}}, 116, kKeyDown, 0, {u"t5()"}, "then the table's"},
      {{}, {{u"OnF5", u"t5()"}, {u"OnCtrF5", u"ct5()"}}, 116, kKeyDown, 1, {u"ct5()"}, "the Ctrl name"},
      {{}, {{u"OnF10", u"f10()"}}, 121, kKeyDown, 0, {}, "F10 as a key down runs nothing"},
      {{}, {{u"OnF10", u"f10()"}}, 121, kKeySysDown, 0, {u"f10()"}, "F10 as a system key"},
      {{}, {{u"OnRright", u"r()"}}, kVkRight, kKeyDown, 0, {u"r()"}, "Right with its double r"},
      {{}, {{u"OnCtrDel2", u"cd()"}, {u"OnCtrDel", u"del()"}}, kVkDel, kKeyDown, 1, {u"cd()"},
       "Ctrl+Delete's key script, not the row deletion"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    RecordingObjBs::Atts a = c.colAtts;
    // Every case needs the id, since the loaded rows are matched to columns by it and the check of
    // Alpha reads column a.
    a[u"id"] = u"a";
    Make(c.atts, {Col(a), Col({{u"id", u"b"}})});
    Key(c.code, c.kind, 0, c.ctrl);
    EXPECT_EQ(Scripts(), c.scripts);
    // A finish is required just where a script ran; for F10 as a plain key down the test leaves
    // open what becomes of the key.
    if (!c.scripts.empty()) {
      EXPECT_EQ(lastDones, 1);
    }
    // This counts most for Ctrl+Delete, where the deletion would have put Beta into row 0.
    EXPECT_EQ(Stored(u"0", u"a"), u"Alpha") << "no row went";
  }
  Make({{u"OnF5", u"t5()"}, {u"OnChange", u"chg()"}});
  Edit(u"new", 3);
  // One delivery is enough although two scripts run, unlike Enter with OnEnter, which has to come
  // back for its second script.
  EXPECT_EQ(Key(116, kKeyDown), States{kDone});
  EXPECT_EQ(Scripts(), (Texts{u"chg()", u"t5()"})) << "the edit's exit script first";
  EXPECT_EQ(Stored(u"0", u"a"), u"new");
  EXPECT_EQ(ed.editing, 0);
}

TEST_F(TblKeyTest, TheHotKeyFocusesTheTable) {
  Make({{u"hk", u"t"}});
  // Make leaves the table focused, so the focus is taken away again before the hot key can be seen
  // to bring it back. The attribute holds a small t while the key code is a capital T, so the
  // match ignores case.
  ctl->SetFocusState(0, 0, 0);
  host.pageFocus = 1;
  host.calls.clear();
  EXPECT_EQ(Key('T', kKeySysDown, 0, 0, 1), States{kDone});
  EXPECT_EQ(F(TblPeek::kFocusState), 1);
  EXPECT_EQ(host.Count(u"SetFocus"), 1);
  ctl->SetFocusState(0, 0, 0);
  // One delivery with state 0: the table neither keeps the key nor finishes it.
  EXPECT_EQ(Key('T', kKeySysDown), States{0}) << "without Alt the unfocused table leaves the key";
  EXPECT_EQ(F(TblPeek::kFocusState), 0);
}

TEST_F(TblKeyTest, PageKeysMoveByTheVisibleRows) {
  Apply({Col({{u"id", u"a"}})});
  std::u16string rows = u"<d>";
  for (int i = 0; i < 40; ++i) rows += u"<r a='" + FromUtf8(std::to_string(i)) + u"'/>";
  Load(rows + u"</d>");
  // The area is 200 high, too low for forty rows, so a page is a real part of the table.
  host.paintDim = {0, 0, 0, 0, 300, 200, 0};
  RecordingDevCon dc;
  // Row heights come from measuring, and the page step is worked out from them, so this has to
  // precede the page keys.
  ctl->MeasureContent(nullptr, nullptr, &dc, 1);
  ctl->SetFocusState(1, 0, 0);
  Key(34, kKeyDown);
  const int first = Row();
  EXPECT_GT(first, 0);
  // The height is summed over display rows, with the header as the first. Rows 0 to first are
  // first + 1 rows, and the header makes first + 2: for first = 7 that is nine display rows.
  EXPECT_LE(ctl->GetRowsHeight(0, first + 2), 200) << "the header and the rows down to it fit";
  Key(34, kKeyDown);
  EXPECT_GT(Row(), first) << "then a page on";
  Key(kVkPgUp, kKeyDown);
  // The recording host does not really scroll, so the top visible row is still row 0 after two
  // pages down, and Page Up goes there instead of one page back.
  EXPECT_EQ(Row(), 0) << "the top visible row: nothing is scrolled";
}

// The new row takes the place of the current one: inserted at row 1, it pushes Beta to row 2. The
// key is a key down, not the character 13 that commits an edit.
TEST_F(TblKeyTest, CtrlEnterInsertsARowAndRunsTheTablesChangeScript) {
  Make({{u"OnChange", u"Chg()"}});
  Field(ctl, TblPeek::kCurRow) = 1;
  const int lastRow = F(TblPeek::kLastRow);
  Key(13, kKeyDown, 0, 1);
  EXPECT_EQ(Stored(u"1", u"a"), u"(null)") << "a new empty row";
  EXPECT_EQ(Stored(u"2", u"a"), u"Beta");
  EXPECT_EQ(F(TblPeek::kLastRow), lastRow + 1);
  EXPECT_EQ(Scripts(), Texts{u"Chg()"});
  Make({{u"insdel", u"N"}});
  Key(13, kKeyDown, 0, 1);
  // An insertion at row 0 would have left Alpha here and one at row 1 an empty cell, so Beta shows
  // that neither happened.
  EXPECT_EQ(Stored(u"1", u"a"), u"Beta") << "insdel N";
}

// ---- Paste and values ----------------------------------------------------------------------

TEST_F(TblKeyTest, PasteFillsTheEditorWithTheFirstPieceCutToNc) {
  struct Case {
    RecordingObjBs::Atts colAtts;
    const char16_t* text;
    std::u16string edited;
    int beeps;
    const char* note;
  };
  const Case cases[] = {
      {{}, u"ab\tcd", u"ab", 0, "cut at a tab"},
      {{}, u"one\r\ntwo", u"one", 0, "cut at a line end"},
      {{{u"nc", u"3"}}, u"abcdef", u"abc", 1, "cut to nc with a beep"},
      {{{u"type", u"number"}}, u"x1", u"x1", 0, "the type does not filter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    RecordingObjBs::Atts a = c.colAtts;
    a[u"id"] = u"a";
    Make({}, {Col(a)});
    // Cleared after Make, so that the beeps counted are those of the paste.
    win.calls.clear();
    EXPECT_EQ(ctl->PasteTxt(c.text), 1);
    EXPECT_EQ(ed.text, c.edited);
    EXPECT_EQ(ed.editing, 1);
    EXPECT_EQ(win.Count(RecordingMnjWin::kPlayBeep), c.beeps);
  }
  Make({}, {Col({{u"id", u"a"}, {u"modify", u"N"}})});
  // The result 1 says that the focused table took the paste, not that a text changed; without
  // focus it is 0.
  EXPECT_EQ(ctl->PasteTxt(u"x"), 1);
  EXPECT_EQ(ed.editing, 0) << "a read-only cell takes nothing";
  Make();
  ctl->SetFocusState(0, 0, 0);
  EXPECT_EQ(ctl->PasteTxt(u"x"), 0) << "an unfocused table";
}

TEST_F(TblKeyTest, ValuesGoToFormsAndComeBackThroughTheRows) {
  Make({{u"id", u"grid"}});
  XmlPtr form(LinkedXml().NvoElm());
  ctl->AddFormVal(form.get(), 0, 0);
  EXml* into = form->GetChild(u"grid", 0, 0, 0);
  ASSERT_NE(into, nullptr) << "a child named by the table's id";
  XmlPtr out(LinkedXml().NvoElm());
  // With 0 the table writes its rows into the element and with 1 it reads them from there, so this
  // output serves as the measure for the form's child and later as the input.
  ctl->XchgValXml(out.get(), 0);
  EXPECT_EQ(into->GetChildCount(nullptr), out->GetChildCount(nullptr));
  Make();
  // The rows are emptied first, so that bed in row 2 can come only from the element read back.
  Load(u"<d/>");
  ctl->XchgValXml(out.get(), 1);
  EXPECT_EQ(Stored(u"2", u"a"), u"bed") << "read back";
}

// ---- Search ------------------------------------------------------------------------------------

TEST_F(TblKeyTest, SearchFollowsTheLongestMatch) {
  // The searched column is read-only because in another column the same letters would begin an
  // edit.
  Make({}, {Col({{u"id", u"a"}, {u"modify", u"N"}}), Col({{u"id", u"b"}})});
  const struct {
    int code;
    int row;
  } steps[] = {{'b', 1}, {'e', 1}, {'d', 2}, {'x', 2}};
  // The letters add up: "b" and "be" find Beta in row 1, "bed" finds row 2, and "bedx" matches
  // nothing longer, so the row stays at the best match so far.
  for (const auto& s : steps) {
    SCOPED_TRACE(static_cast<char>(s.code));
    Key(s.code, kKeyChar);
    EXPECT_EQ(Row(), s.row);
  }
  win.calls.clear();
  // Four letters were typed, and the x counts although it matched nothing, so four steps back
  // empty the search text and the fifth finds nothing to remove.
  for (int i = 0; i < 4; ++i) Key(8, kKeyChar);
  EXPECT_EQ(win.Count(RecordingMnjWin::kPlayBeep), 0);
  Key(8, kKeyChar);
  EXPECT_EQ(win.Count(RecordingMnjWin::kPlayBeep), 1) << "a fifth Backspace beeps";
  Field(ctl, TblPeek::kCurRow) = 2;
  Key('q', kKeyChar);
  EXPECT_EQ(Row(), 0) << "no match selects row 0";
  // With the q before the loop this makes 100 characters, the most the search text holds. A
  // further one is dropped without a new search, or the cursor would go from row 1 to row 0 again.
  for (int i = 1; i < 100; ++i) Key('q', kKeyChar);
  Field(ctl, TblPeek::kCurRow) = 1;
  Key('q', kKeyChar);
  EXPECT_EQ(Row(), 1) << "a 101st character changes nothing";
}

// ---- Mouse -----------------------------------------------------------------------------------------

class TblMouseTest : public TblKeyTest {
public:
  void SetUp() override {
    TblKeyTest::SetUp();
    // The mouse handlers ask the host whether it is focused, apart from the focus state that Make
    // gives the control, so both have to be set.
    host.focused = 1;
  }
  void Ready(RecordingObjBs::Atts atts = {}, std::vector<RecordingObjBs::Child> cols = {}) {
    Make(atts, cols);
    // A height of 300 leaves free space under the few rows, so a click at y = 295 is inside the
    // table but below its last row.
    host.paintDim = {0, 0, 0, 0, 400, 300, 0};
    RecordingDevCon dc;
    ctl->MeasureContent(nullptr, nullptr, &dc, 1);
    // Measuring may call the host too, and those calls must not count as results of a click.
    host.calls.clear();
  }
  // Display columns and rows are numbered one above the stored ones, as 0 is the header: X(2) and
  // Y(2) point at column 1, row 1. The extra 2 moves the point off the border into the cell.
  int X(int c) { return F(TblPeek::kFrameLeft) + ctl->GetColsWidth(0, c) + 2; }
  int Y(int r) { return F(TblPeek::kFrameTop) + ctl->GetRowsHeight(0, r) + 2; }
  // Delivers one event up to three times while the control keeps it, clearing the mark before each
  // round. The same event object is used throughout, so what the control stored in it lasts from
  // one delivery to the next.
  void Click(int x, int y, int kind = kMouseLDown) {
    TestMouseEvnt m(kind, x, y);
    for (int i = 0; i < 3; ++i) {
      m.Keep = 0;
      if (kind == kMouseLDown) ctl->OnMouseDown(&m);
      else if (kind == kMouseRDown) ctl->OnRMouseDown(&m);
      else ctl->OnDblClick(&m);
      if (!m.Keep) break;
    }
  }
};

TEST_F(TblMouseTest, ClicksSelectCellsAndHeadersRunTheColumnsScript) {
  Ready({{u"OnMouseL", u"TableL()"}}, {Col({{u"id", u"a"}, {u"OnMouseL", u"ColL()"}}), Col({{u"id", u"b"}})});
  Click(X(2), Y(2));
  EXPECT_EQ(Col_(), 1);
  EXPECT_EQ(Row(), 1);
  Click(X(1), 295);
  EXPECT_EQ(Row(), F(TblPeek::kRowCount) - 1) << "below the last row: the last row";
  // Row 1 is neither the first nor the last, so a header click that moved the cursor would be
  // noticed.
  Field(ctl, TblPeek::kCurRow) = 1;
  host.calls.clear();
  Click(X(1), Y(0));
  EXPECT_EQ(Row(), 1) << "a header click keeps the row";
  EXPECT_EQ(Scripts(), Texts{u"ColL()"}) << "the column's script; the table's is the host's";
  host.calls.clear();
  Click(X(2), Y(0));
  EXPECT_TRUE(Scripts().empty()) << "no column script: the table runs nothing itself";
}

TEST_F(TblMouseTest, ADoubleClickEditsAtThePointOrRunsOnMouseDOnReadOnlyCells) {
  Ready();
  // The single click selects the cell first, as a user's double click would: column 0, row 1,
  // which holds Beta.
  Click(X(1), Y(2));
  Click(X(1), Y(2), kMouseDblClk);
  EXPECT_EQ(ed.editing, 1);
  EXPECT_EQ(ed.text, u"Beta") << "the cell's text";
  EXPECT_EQ(ed.Count(u"MouseLDown"), 1) << "the caret goes where the click was";
  EXPECT_EQ(ed.Count(u"MouseLUp"), 1);
  EXPECT_EQ(F(TblPeek::kEditMode), 1);
  Ready({{u"OnMouseD", u"TD()"}}, {Col({{u"id", u"a"}, {u"modify", u"N"}, {u"OnMouseD", u"CD()"}}), Col({{u"id", u"b"}})});
  Click(X(1), Y(1), kMouseDblClk);
  EXPECT_EQ(ed.editing, 0);
  EXPECT_EQ(Scripts(), Texts{u"CD()"}) << "the column's script first";
  // The control's own focus state is still 1 here; the host's answer alone stops the double click.
  host.focused = 0;
  host.calls.clear();
  Click(X(1), Y(1), kMouseDblClk);
  EXPECT_TRUE(Scripts().empty()) << "an unfocused table does nothing";
}

TEST_F(TblMouseTest, RightClicksSortAndToggleUnlessATableScriptTakesThem) {
  Ready();
  Click(X(1), Y(1), kMouseRDown);
  EXPECT_EQ(Stored(u"0", u"a"), u"Alpha");
  // In lower case "bed" comes before "beta" because d precedes t; by character codes the capital B
  // would have put Beta first.
  EXPECT_EQ(Stored(u"1", u"a"), u"bed") << "without case: bed before Beta";
  EXPECT_EQ(Stored(u"2", u"a"), u"Beta");
  Click(X(1), Y(1), kMouseRDown);
  EXPECT_EQ(Stored(u"0", u"a"), u"Beta") << "the second sorts the other way";
  // Ready loads the rows again, so the order left by the two sorts is gone.
  Ready({{u"OnMouseR", u"R()"}});
  Click(X(2), 295, kMouseRDown);
  EXPECT_EQ(Row(), F(TblPeek::kRowCount) - 1) << "below the last row: the last row";
  Click(X(2), Y(1), kMouseRDown);
  EXPECT_EQ(Stored(u"0", u"b"), u"1") << "a table OnMouseR stops the sort";
  EXPECT_TRUE(Scripts().empty()) << "and the host runs it, not the table";
}

TEST_F(TblMouseTest, SetCurPosFindsAValueAndDropsTheWaitingClick) {
  Ready({{u"OnEnter", u"Ent()"}});
  // A click on an edited cell waits for the exit script, which sets the position.
  Edit(u"Alpha", 5);
  // Held here instead of sent through Click, which would deliver it again at once; the position
  // has to be set between the two deliveries.
  TestMouseEvnt m(kMouseLDown, X(3), Y(3));
  ctl->OnMouseDown(&m);
  ASSERT_EQ(m.Keep, 1);
  // The value is searched for down the current column first, which gives the row, and then along
  // that row, which gives the column. Beta is found at row 1, column 0.
  EXPECT_EQ(ctl->SetCurPos(u"-1", u"-1", 0, u"'Beta'"), 1);
  EXPECT_EQ(Row(), 1) << "Beta in the column";
  EXPECT_EQ(Col_(), 0) << "and then in the row";
  EXPECT_EQ(F(TblPeek::kPosSet), 1);
  m.Keep = 0;
  ctl->OnMouseDown(&m);
  EXPECT_EQ(m.State, kEvntDone);
  EXPECT_EQ(Row(), 1) << "the click that waited is dropped";
  // A new click on the same point works again, because the click that was dropped used up the
  // mark.
  Click(X(3), Y(3));
  EXPECT_EQ(Row(), 2) << "once";
  EXPECT_EQ(ctl->SetCurPos(u"-5", nullptr, 0, nullptr), 1);
  EXPECT_EQ(Row(), 2) << "-5 leaves the row";
}

// ---- Bounds ------------------------------------------------------------------------------------

TEST_F(TblKeyTest, TablesWithoutColumnsBoundTheirSearches) {
  Apply({});
  ctl->SetFocusState(1, 0, 0);
  for (auto key : {std::pair<int, int>{kVkEnd, 0}, {kVkEnd, 1}}) {
    // Reset for each key, so End and Ctrl+End each have the whole limit to themselves.
    host.findChildAttCalls = 0;
    Key(key.first, kKeyDown, 0, key.second);
    EXPECT_LE(host.findChildAttCalls, 1 + 2) << "columns present + 2";
  }
  host.findChildAttCalls = 0;
  // The search for a value goes through rows and columns as well, so it has to stop at the same
  // limit when there is nothing to find.
  ctl->SetCurPos(u"-1", u"-1", 0, u"'x'");
  EXPECT_LE(host.findChildAttCalls, 3);
}

}  // namespace
