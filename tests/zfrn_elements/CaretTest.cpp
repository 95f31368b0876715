// The design caret and the selection: caret states, focus resumption, caret moves, the
// selection dragged with the mouse, and the control caret of positioned elements.
#include "ElmFixture.h"

namespace {

// Drives the design caret and the selection by calling the elements' handlers directly on small
// pages. CaretState is 0 without a caret, 1 when it is shown and 2 when it is held but hidden;
// Anchor and CaretIdx bound a selection, with Anchor at -1 for none. In a blank the pair counts
// positions, in the page it counts children. Cells are 10 wide, so a blank with n='4' covers 40
// pixels and mouse coordinates convert to caret positions. A page takes the mouse only while one
// of its children holds the caret, which is why the mouse tests first call SetCaretPos.
enum : int { kLeft = 37, kUp = 38, kRight = 39, kDown = 40 };

class CaretTest : public ElmTest {
protected:
  // Window caret calls since the last Clear: +1 shown, -1 hidden, 0 none.
  int CaretShown() {
    // A show call wins over a hide call, so a caret that was hidden and shown again since the last
    // Clear counts as shown.
    if (wnd.zwnd.Count(RecordingZwnd::kNvoCaret)) return 1;
    return wnd.zwnd.Count(RecordingZwnd::kDelCaret) ? -1 : 0;
  }
  // The cast is unchecked: child i has to be an "sp" element.
  Blanco* B(TestPag* p, size_t i) { return static_cast<Blanco*>(p->GetChildAt(i)); }
};

TEST_F(CaretTest, SetCaretStateCodes) {
  const struct {
    // The result is 1 exactly where the new state is not 0. Code 3 shows a hidden caret again but
    // does nothing from state 0, and code 4 hides a shown one but likewise leaves state 0 alone.
    // Codes 0 and 5 both drop the caret; only 0 makes the window hide it.
    int from, code, result, to, shown;
  } rows[] = {
      {0, 1, 1, 1, 1},  {1, 2, 1, 2, -1}, {2, 2, 1, 2, 0},  {0, 3, 0, 0, 0},  {2, 3, 1, 1, 1},
      {1, 4, 1, 2, -1}, {0, 4, 0, 0, 0},  {1, 5, 0, 0, 0},  {1, 0, 0, 0, -1}, {2, 9, 0, 0, 0},
  };
  auto pag = LaidOut(u"<pag><sp n='3'/></pag>", 200, 100);
  Blanco* b = B(pag.get(), 0);
  // The states are set directly, without SetCaretPos, so the caret rectangle is given by hand.
  b->CaretX = 5;
  b->CaretY = 6;
  b->CaretW = 3;
  b->CaretH = 20;
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "state " << r.from << " code " << r.code);
    b->CaretState = r.from;
    // Cleared just before the call, so that calls from the previous row don't count.
    wnd.zwnd.Clear();
    EXPECT_EQ(b->SetCaretState(r.code), r.result);
    EXPECT_EQ(b->CaretState, r.to);
    EXPECT_EQ(CaretShown(), r.shown);
  }
}

// A blank with a settable run-mode focus.
class FocusBlank : public Blanco {
public:
  using Blanco::Blanco;
  int focus = 0;
  // The states passed to SetFocus, in order, so the test can see each request and not just the
  // last focus.
  std::vector<int> set;
  int GetFocus() override { return focus; }
  int SetFocus(int state, int, int) override {
    set.push_back(state);
    focus = state;
    return 1;
  }
};

TEST_F(CaretTest, SuspendAndResumeInDesignAndRunMode) {
  auto pag = Page(u"<pag/>");
  auto* b = pag->Add(new FocusBlank(pag->Evnts, &wnd, pag.get(), 2));
  b->CaretW = 3;
  b->CaretH = 10;
  b->CaretState = 1;
  // The argument 1 selects design mode, where the caret goes from 1 to 2 and back; 0 selects run
  // mode, which goes through SetFocus.
  b->SuspendFocus(1);
  EXPECT_EQ(b->CaretState, 2);
  b->ResumeFocus(1);
  EXPECT_EQ(b->CaretState, 1);
  b->focus = 1;
  b->SuspendFocus(0);
  b->ResumeFocus(0);
  // Resuming from focus 3 asks for 1 as well. The calls so far are 2 for the suspend and 1 for the
  // first resume, which makes the recorded list 2, 1, 1.
  b->focus = 3;
  b->ResumeFocus(0);
  EXPECT_EQ(b->set, (std::vector<int>{2, 1, 1}));
  EXPECT_EQ(b->CaretState, 1);  // run mode leaves the design caret alone
}

TEST_F(CaretTest, CaretMovesInsideABlank) {
  const struct {
    const char* note;
    // A blank with n='4' has caret positions 0 to 4. At either end the move returns 0 and leaves
    // the caret in place; ctrl jumps to the end in that direction.
    int caret, key, shift, ctrl;
    int handled, after;
  } rows[] = {
      {"left at 0", 0, kLeft, 0, 0, 0, 0},
      {"left", 2, kLeft, 0, 0, 1, 1},
      {"ctrl left", 3, kLeft, 0, 1, 1, 0},
      {"right", 1, kRight, 0, 0, 1, 2},
      {"ctrl right", 1, kRight, 0, 1, 1, 4},
      {"right at the end", 4, kRight, 0, 0, 0, 4},
      {"shift right at the end", 4, kRight, 1, 0, 0, 4},
      {"up is the group's", 2, kUp, 0, 0, 0, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto pag = LaidOut(u"<pag><sp n='4'/></pag>", 200, 100);
    Blanco* b = B(pag.get(), 0);
    b->SetCaretPos(r.caret);
    EXPECT_EQ(b->MoveCaret(r.key, kKeyDown, r.shift, r.ctrl, 0), r.handled);
    EXPECT_EQ(b->CaretIdx, r.after);
    // Shift sets the anchor to the position before the move, even when the caret can't go further:
    // at the end, anchor and caret are both 4.
    EXPECT_EQ(b->Anchor, r.shift ? r.caret : -1);
  }
}

TEST_F(CaretTest, MovingWithoutShiftCollapsesTheSelectionToItsEnd) {
  auto pag = LaidOut(u"<pag><sp n='4'/></pag>", 200, 100);
  Blanco* b = B(pag.get(), 0);
  // Two shifted steps from 1 select 1 to 3. A plain right must then stay at 3 and a plain left go
  // to 1; moving on from the caret instead would give 4 and 2.
  b->SetCaretPos(1);
  b->MoveCaret(kRight, kKeyDown, 1, 0, 0);
  b->MoveCaret(kRight, kKeyDown, 1, 0, 0);
  ASSERT_EQ(b->Anchor, 1);
  ASSERT_EQ(b->CaretIdx, 3);
  EXPECT_EQ(b->MoveCaret(kRight, kKeyDown, 0, 0, 0), 1);  // the caret is at the end already
  EXPECT_EQ(b->CaretIdx, 3);
  EXPECT_EQ(b->Anchor, -1);
  b->SetCaretPos(1);
  b->MoveCaret(kRight, kKeyDown, 1, 0, 0);
  b->MoveCaret(kRight, kKeyDown, 1, 0, 0);
  EXPECT_EQ(b->MoveCaret(kLeft, kKeyDown, 0, 0, 0), 1);  // the start is the anchor's end
  EXPECT_EQ(b->CaretIdx, 1);
  EXPECT_EQ(b->Anchor, -1);
}

TEST_F(CaretTest, DraggingFromOneBlankIntoAnotherSelectsEverythingBetween) {
  auto pag = LaidOut(u"<pag><sp n='4'/><sp n='2'/><sp n='4'/></pag>", 200, 100);
  // On the line the blanks cover 0 to 40, 40 to 60 and 60 to 100.
  Blanco *a = B(pag.get(), 0), *b = B(pag.get(), 1), *c = B(pag.get(), 2);
  a->SetCaretPos(0);  // the page is being edited
  // 21 pixels into the first blank is nearest to position 2.
  TestMouseEvnt down(kMouseLDown, 21, 5);
  EXPECT_EQ(a->HandleMouseLDown(&down), 1);
  EXPECT_EQ(down.State, kEvntDone);
  EXPECT_EQ(a->CaretIdx, 2);
  EXPECT_EQ(pag->MouseSel, 1u);
  TestMouseEvnt move(kMouseMove, 79, 5);
  // The handlers of the third blank are called directly, so the start of the drag has to be known
  // from the page and the first blank. Here 79 lies 19 pixels in, which rounds to position 2.
  EXPECT_EQ(c->HandleMouseMove(&move), 1);
  TestMouseEvnt up(kMouseLUp, 79, 5);
  EXPECT_EQ(c->HandleMouseLUp(&up), 1);
  EXPECT_EQ(pag->MouseSel, 0u);
  EXPECT_EQ(a->CaretState, 0);
  EXPECT_EQ(c->CaretState, 1);
  // The first blank is selected from the press to its end, the middle one whole, and the last from
  // its start to the mouse.
  EXPECT_EQ(std::make_pair(a->Anchor, a->CaretIdx), std::make_pair(2, 4));
  EXPECT_EQ(std::make_pair(b->Anchor, b->CaretIdx), std::make_pair(0, 2));
  EXPECT_EQ(std::make_pair(c->Anchor, c->CaretIdx), std::make_pair(0, 2));
  // In the page the pair names children: the selection began in child 0 and the caret is in child
  // 2.
  EXPECT_EQ(pag->Anchor, 0);
  EXPECT_EQ(pag->CaretIdx, 2);
  pag->painted.clear();
  // No drawing context is needed, as the check reads the page's own record of what was painted.
  b->Paint(0, 1, nullptr, 0, 0, 199, 99);
  ASSERT_EQ(pag->painted.size(), 1u);
  EXPECT_EQ(pag->painted[0].kind, 1);  // highlighted
}

TEST_F(CaretTest, ClickWithoutDraggingLeavesNoSelection) {
  auto pag = LaidOut(u"<pag><sp n='4'/><sp n='2'/></pag>", 200, 100);
  Blanco *a = B(pag.get(), 0), *b = B(pag.get(), 1);
  a->SetCaretPos(0);
  TestMouseEvnt down(kMouseLDown, 49, 5);
  EXPECT_EQ(b->HandleMouseLDown(&down), 1);
  TestMouseEvnt up(kMouseLUp, 49, 5);
  EXPECT_EQ(b->HandleMouseLUp(&up), 1);
  // The click is 9 pixels into the blank and gives position 1, so the nearest position counts;
  // cutting the fraction off would give 0.
  EXPECT_EQ(b->CaretIdx, 1);
  EXPECT_EQ(b->Anchor, -1);
  EXPECT_EQ(b->CaretState, 1);
  EXPECT_EQ(Base::HasSel(pag.get()), 0);
  // Outside the edited area the mouse is not taken.
  a->SetCaretState(0);
  b->SetCaretState(0);
  TestMouseEvnt idle(kMouseLDown, 49, 5);
  EXPECT_EQ(b->HandleMouseLDown(&idle), 0);
  EXPECT_EQ(idle.State, 0);
}

TEST_F(CaretTest, SelectRangeSpreadsBetweenTheCaretAndTheAnchorChild) {
  auto pag = LaidOut(u"<pag><sp n='4'/><sp n='2'/><sp n='3'/><sp n='5'/></pag>", 200, 100);
  Blanco *a = B(pag.get(), 0), *b = B(pag.get(), 1), *c = B(pag.get(), 2), *d = B(pag.get(), 3);
  c->SetCaretPos(1);
  pag->Anchor = 0;  // the selection began in the first blank, the caret is in the third
  a->Anchor = 1;
  Base::SelectRange(pag.get(), 1, 0, 0);
  // From anchor 1 the first blank is selected to its end at 4. The second is covered whole, the
  // third from 0 to its caret at 1, and the fourth, beyond the caret, stays unselected.
  EXPECT_EQ(a->CaretIdx, 4);
  EXPECT_EQ(std::make_pair(b->Anchor, b->CaretIdx), std::make_pair(0, 2));
  EXPECT_EQ(c->Anchor, 0);
  EXPECT_EQ(d->Anchor, -1);
  Base::SelectRange(pag.get(), 0, 0, 0);
  // With 0 as the second argument the same call clears the selection: three anchors at -1 add up
  // to -3.
  EXPECT_EQ(a->Anchor + b->Anchor + c->Anchor, -3);
}

TEST_F(CaretTest, CaretCandidatesAndExitPoints) {
  auto pag = LaidOut(u"<pag hSpace='2'><sp n='4'/><br/><sp n='2'/></pag>", 200, 100);
  Blanco* a = B(pag.get(), 0);  // 0,2 .. 40,22 in the window
  a->SetCaretPos(3);
  const struct {
    const char* note;
    int key, x, y;
    // Distances run to the nearest pixel of the blank, whose last column is 39 and last row 21:
    // from 50,30 that is 11 and 9. They are filled in even when the blank is no candidate, and
    // keys other than up and down rule nothing out.
    int candidate, dx, dy;
  } dist[] = {
      {"up from below", kUp, 50, 30, 1, 11, 9},
      {"up from above", kUp, 10, 0, 0, 0, 2},
      {"down from above", kDown, 10, 0, 1, 0, 2},
      {"down from below", kDown, 10, 40, 0, 0, 19},
      {"other keys", kRight, 10, 90, 1, 0, 69},
  };
  for (const auto& r : dist) {
    SCOPED_TRACE(r.note);
    int dx = -1, dy = -1;
    EXPECT_EQ(a->GetCaretDist(r.key, kKeyDown, r.x, r.y, &dx, &dy), r.candidate);
    EXPECT_EQ(dx, r.dx);
    EXPECT_EQ(dy, r.dy);
  }
  const struct {
    // Up and down keep the caret's x of 30 and leave above row 2 or below row 21. Left and right
    // leave at columns -1 and 40, at half the height, 2 + 10 = 12.
    int key, x, y;
  } exits[] = {{kUp, 30, 1}, {kDown, 30, 24}, {kRight, 40, 12}, {kLeft, -1, 12}};
  for (const auto& r : exits) {
    SCOPED_TRACE(r.key);
    int x = 0, y = 0;
    EXPECT_EQ(a->GetCaretExitPt(r.key, kKeyDown, &x, &y), 1);
    EXPECT_EQ(x, r.x);
    EXPECT_EQ(y, r.y);
  }
}

TEST_F(CaretTest, LineAndColumnOfTheCaret) {
  auto pag = LaidOut(u"<pag><sp n='3'/><tab n='2'/><br/><sp n='5'/></pag>", 300, 100);
  auto* sp = B(pag.get(), 0);
  auto* tab = static_cast<Tab*>(pag->GetChildAt(1));
  auto* br = static_cast<CR_LF*>(pag->GetChildAt(2));
  int col = 0, line = 0;
  EXPECT_EQ(sp->GetCaretLnCol(&col, &line), 0);
  EXPECT_EQ(tab->GetCaretLnCol(&col, &line), 0);
  // The counters add up from element to element while the result is 0: three blanks, then two tabs
  // of three columns.
  EXPECT_EQ(col, 3 + 6);
  EXPECT_EQ(br->GetCaretLnCol(&col, &line), 0);
  // A break passed by starts a new line, so the column returns to 0.
  EXPECT_EQ(std::make_pair(col, line), std::make_pair(0, 1));
  tab->SetCaretPos(1);
  col = line = 0;
  sp->GetCaretLnCol(&col, &line);
  EXPECT_EQ(tab->GetCaretLnCol(&col, &line), 1);
  // With the caret after the first tab, counting stops there and only three of its six columns are
  // added.
  EXPECT_EQ(col, 3 + 3);
  tab->SetCaretState(0);
  br->SetCaretPos(0);
  col = 7;
  EXPECT_EQ(br->GetCaretLnCol(&col, &line), 1);
  EXPECT_EQ(col, 7);  // before the break nothing changes
}

TEST_F(CaretTest, ControlCaretStandsBeforeOnOrAfterTheElement) {
  auto pag = LaidOut(u"<pag><grp dim='5,1,0,0'/></pag>", 200, 100);
  auto* g = static_cast<TestGrp*>(pag->GetChildAt(0));
  const struct {
    // The codes fold into three positions: 0 before, 1 on and 2 after the element. A code past the
    // end, such as 7, is cut to 2; -2 gives 1, -5 gives 0, and -1 and -3 give 2.
    int code, index, x;
  } rows[] = {{-1, 2, 47}, {-2, 1, 25}, {-5, 0, 0}, {7, 2, 47}, {-3, 2, 47}, {0, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(g->SetCaretPos(r.code), 1);
    EXPECT_EQ(g->CaretIdx, r.index);
    EXPECT_EQ(g->CaretX, r.x);
    EXPECT_EQ(g->CaretState, 1);
  }
  EXPECT_EQ(win.liveDcs, 0);  // the measuring contexts were given back
  // A leftover anchor has to go when the caret is placed, or the element would seem to have a
  // selection.
  g->Anchor = 9;
  g->SetCaretPos(-8);
  EXPECT_EQ(g->CaretIdx, 2);
  EXPECT_EQ(g->Anchor, -1);
  g->SetCaretPos(0);
  EXPECT_EQ(g->MoveCtlCaret(kLeft, kKeyDown, 0, 0), 0);
  EXPECT_EQ(g->MoveCtlCaret(kRight, kKeyDown, 0, 1), 0);  // ctrl alone is not handled
  EXPECT_EQ(g->MoveCtlCaret(kRight, kKeyDown, 0, 0), 1);
  EXPECT_EQ(g->CaretIdx, 1);
  // 44 is nearest to the last position, at 47, and 20 to the middle one, at 25.
  EXPECT_EQ(g->SetCtlCaretAt(0, 44), 1);
  EXPECT_EQ(g->CaretIdx, 2);
  EXPECT_EQ(g->SetCtlCaretAt(0, 20), 1);
  EXPECT_EQ(g->CaretIdx, 1);
}

}  // namespace
