// What a window keeps over itself: closing the child window and the report viewer through
// the queue, the pending page text, the tool-tip flow, the script timers and the tick.
#include <string>
#include <vector>

#include "WndFixture.h"
#include "support/RecordingMnjScr.h"
#include "support/TestGrp.h"

namespace {

using U16s = std::vector<std::u16string>;

// Runs one turn of the window's event queue. The -1 stays in the result if OnUser does not set it.
int Step(Vnt2& w) {
  int r = -1;
  w.OnUser(&r, 0, 0);
  return r;
}

// A child window that notes, in its parent's record, when it is deleted.
class NotingChild : public RecordingVnt2 {
public:
  // The owner is set by the child itself, since it reports to that window when it goes.
  explicit NotingChild(RecordingVnt2* parent) : parent_(parent) { SetOwner(parent); }
  ~NotingChild() override {
    // The note is written before the parent is told, so its place in calls marks the moment the
    // deletion begins.
    parent_->calls.push_back(u"child deleted");
    parent_->OnChildClosed(this);
  }

private:
  // Not owned, but used in the destructor, so the parent must outlive this child.
  RecordingVnt2* parent_;
};

class ChildTest : public WndTest {};

TEST_F(ChildTest, CloseChildrenQueuesTheCloseEventsOfWhatIsOpen) {
  RecordingVnt2 w;
  // With neither a child nor a viewer open, no event is queued.
  w.CloseChildren();
  EXPECT_TRUE(WndTest::Queued(w).empty());
  // The test does not delete these two windows: w does so when it is destroyed with them still
  // open.
  w.SetChild(new RecordingVnt2);
  w.SetRep(new RecordingVnt2);
  EXPECT_EQ(w.CloseChildren(), 1);
  // The close is only queued, the viewer's event ahead of the dialog's. Nothing is closed until a
  // step runs.
  EXPECT_EQ(WndTest::Queued(w), (std::vector<std::string>{"closerep", "closedlg"}));
  EXPECT_GE(w.zwnd.Count(RecordingZwnd::kWake), 1);
}

TEST_F(ChildTest, CloseDialogDestroysTheChildAppliesThePendingTextThenDeletesIt) {
  RecordingVnt2 w;
  auto* child = new NotingChild(&w);
  w.SetChild(child);
  const int bps[] = {0, 1};
  // Stored, not applied: the page text waits until the dialog closes. The array gives two
  // breakpoint entries, and 5 is passed on unchanged.
  w.SetPendPagTxt(u"pag", u"/p/pag.zpl", u"<pag/>", bps, 2, 5);
  w.GetEvnts()->AddCloseDlg();
  Step(w);
  EXPECT_EQ(w.GetChild(), nullptr);
  EXPECT_EQ(win.Count(7), 1) << "its platform window destroyed (CloseVnt)";
  // The order is the point. The text is applied while the child object still exists, then the
  // child is deleted, and the caret is set last. In the recorded call the path comes before the
  // name, the reverse of SetPendPagTxt.
  const U16s want = {u"SetPagTxt|/p/pag.zpl|pag|<pag/>|ptr|2|1|5|1", u"child deleted",
                     u"SetPagCaret|-3"};
  EXPECT_EQ(w.calls, want);
  EXPECT_TRUE(w.GetBreakLst().empty()) << "the pending breakpoints went with the text";
  EXPECT_TRUE(WndTest::Queued(w).empty());
}

TEST_F(ChildTest, PendingTextKeepsItsLastTextAndANullNameOnlyChangesBreakpoints) {
  RecordingVnt2 w;
  // The second call replaces the first outright. The third has a null name, so b, pb and tb stay
  // while the breakpoints and the last number become those of the third, giving 3 entries and 3.
  w.SetPendPagTxt(u"a", u"pa", u"ta", nullptr, 0, 1);
  w.SetPendPagTxt(u"b", u"pb", u"tb", nullptr, 0, 2);
  const int bps[] = {1, 0, 1};
  w.SetPendPagTxt(nullptr, nullptr, nullptr, bps, 3, 3);
  EXPECT_EQ(w.GetBreakLst().size(), 3u);
  w.ApplyPendPagTxt();
  EXPECT_EQ(w.calls, U16s{u"SetPagTxt|pb|b|tb|ptr|3|1|3|1"});
  // Applying uses the pending text up, so a second call must not add to the record.
  w.ApplyPendPagTxt();
  EXPECT_EQ(w.calls.size(), 1u) << "nothing pending any more";
}

// A report viewer that notes its close and its deletion in its parent's record.
class NotingRep : public RecordingVnt2 {
public:
  explicit NotingRep(RecordingVnt2* parent) : parent_(parent) { SetOwner(parent); }
  ~NotingRep() override { parent_->calls.push_back(u"rep deleted"); }
  int Close(int apply, int level) override {
    // Each argument is written as one character counted from 0, which is readable only for values
    // 0 to 9.
    parent_->calls.push_back(u"rep Close|" + std::u16string(1, u'0' + apply) + u"|" +
                             std::u16string(1, u'0' + level));
    return 1;
  }

private:
  RecordingVnt2* parent_;
};

TEST_F(ChildTest, CloseReportClosesAndDeletesTheViewerOnly) {
  RecordingVnt2 w;
  w.SetRep(new NotingRep(&w));
  auto* child = new NotingChild(&w);
  w.SetChild(child);
  // Only the report's close event is queued, so the open child must come through the step
  // unharmed.
  w.GetEvnts()->AddCloseRep();
  Step(w);
  EXPECT_EQ(w.GetRepVnt(), nullptr);
  EXPECT_EQ(w.GetChild(), child) << "the child window stays";
  EXPECT_EQ(win.Count(7), 1) << "the viewer's platform window destroyed";
  // Close runs on the viewer before its deletion, with both arguments 0.
  EXPECT_EQ(w.calls, (U16s{u"rep Close|0|0", u"rep deleted"}));
  // The child is taken out of w first and then deleted while w still exists, because its
  // destructor writes into w.calls and calls w.
  w.SetChild(nullptr);
  delete child;
}

// A dialog tells its opener that it goes from its destructor; the opener deleting it in its
// own destruction must not call back into its window class (a pure virtual call otherwise).
class TellingChild : public RecordingVnt2 {
public:
  explicit TellingChild(Vnt2* opener) { SetOwner(opener); }
  // Runs while the opener may itself be half destroyed, which is the case the next test builds.
  ~TellingChild() override { GetOwner()->OnChildClosed(this); }
};

// There is no expectation to check: the test passes if the deletion returns without a crash. Both
// slots are filled, so the child and the viewer each report back.
TEST_F(ChildTest, AWindowDeletedWithItsChildOpenIsNotCalledBackFromItsDestructor) {
  auto* w = new RecordingVnt2;
  w->SetChild(new TellingChild(w));
  w->SetRep(new TellingChild(w));
  delete w;
}

TEST_F(ChildTest, TheInnermostOpenWindowIsWokenAtTheEndOfAStep) {
  RecordingVnt2 w;
  auto* child = new RecordingVnt2;
  auto* grandChild = new RecordingVnt2;
  child->SetChild(grandChild);
  w.SetChild(child);
  // A key gives the step an event to handle; it goes to the outermost window, yet the wake must go
  // to the innermost one.
  w.GetEvnts()->AddKey('a', kKeyChar, 0, 0, 0);
  Step(w);
  EXPECT_EQ(grandChild->zwnd.Count(RecordingZwnd::kWake), 1);
  EXPECT_EQ(child->zwnd.Count(RecordingZwnd::kWake), 0);
}

// ---- Tool tips ---------------------------------------------------------------------------

class TipTest : public WndTest {
public:
  // Tips need the focus mark. The window stands at 100, 50, which the expected tip positions add
  // in. Elements a and b share the group g, while c sits alone in h.
  TipTest() {
    w.SetFocusMark(1);
    w.zwnd.dim[0] = 100;
    w.zwnd.dim[1] = 50;
    g.Add(a);
    g.Add(b);
    h.Add(c);
  }
  // Counts only starts of timer 2 with 1000 ms, so starts of other timers do not disturb the
  // tests.
  int TimerStarts() {
    int n = 0;
    for (const auto& call : w.zwnd.Of(RecordingZwnd::kStartTimer)) n += call.a == 2 && call.b == 1000;
    return n;
  }
  // Declared before the groups and elements, whose initialisers take its address; the groups come
  // before their elements for the same reason.
  RecordingVnt2 w;
  TestGrp g{nullptr, &w, nullptr, 10, 20};
  TestGrp h{nullptr, &w, nullptr, 10, 20};
  TestGrp* a = new TestGrp(nullptr, &w, &g, 10, 20);
  TestGrp* b = new TestGrp(nullptr, &w, &g, 10, 20);
  TestGrp* c = new TestGrp(nullptr, &w, &h, 10, 20);
};

TEST_F(TipTest, ARequestRestartsTimerTwoAndTheTipShowsBelowThePoint) {
  w.SetTip(30, 40, u"hello", a);
  EXPECT_EQ(TimerStarts(), 1);
  EXPECT_EQ(w.IsTipShown(), 0);
  w.SetTipOffset(4, 20);
  w.ShowTip();  // the timer fired
  int x = 0, y = 0;
  const zchar* t = nullptr;
  w.GetTipShown(&x, &y, &t);
  // Position is window origin plus tip offset plus requested point: x is 100 + 4 + 30 = 134, and y
  // is 50 + 20 + 40 = 110 with 21 more, so 131.
  EXPECT_EQ(x, 100 + 4 + 30);
  EXPECT_EQ(y, 50 + 20 + 40 + 21);
  EXPECT_EQ(std::u16string(t), u"hello");
  EXPECT_EQ(w.IsTipShown(), 1);
}

TEST_F(TipTest, SiblingsOfOneGroupSwitchAtOnceOthersWaitForTheTimer) {
  w.SetTip(1, 1, u"a", a);
  w.ShowTip();
  // The tip of a is showing and b is in the same group, so no ShowTip call is needed. For c the
  // old tip is hidden and the delay starts over.
  w.SetTip(2, 2, u"b", b);
  EXPECT_EQ(TimerStarts(), 1) << "the sibling's tip shows without the delay";
  EXPECT_EQ(w.IsTipShown(), 1);
  const zchar* t = nullptr;
  w.GetTipShown(nullptr, nullptr, &t);
  EXPECT_EQ(std::u16string(t), u"b");
  w.SetTip(3, 3, u"c", c);
  EXPECT_EQ(TimerStarts(), 2) << "another group's element waits again";
  EXPECT_EQ(w.IsTipShown(), 0);
}

TEST_F(TipTest, RepeatsUpdateOnlyWhileNothingShowsAndNothingWithoutFocus) {
  w.SetTip(1, 1, u"a", a);
  // Only the point differs, so the running timer is kept and the newer position is taken: the tip
  // appears at 100 + 5, not 100 + 1.
  w.SetTip(5, 6, u"a", a);  // the same element and text: not a new request
  EXPECT_EQ(TimerStarts(), 1);
  w.ShowTip();
  int x = 0;
  w.GetTipShown(&x, nullptr, nullptr);
  EXPECT_EQ(x, 100 + 5) << "the position was updated";
  // A request with no text and no element takes the tip away.
  w.SetTip(0, 0, nullptr, nullptr);
  EXPECT_EQ(w.IsTipShown(), 0);
  w.SetFocusMark(0);
  w.SetTip(1, 1, u"z", b);
  EXPECT_EQ(TimerStarts(), 1) << "no focus, no tip";
}

// The tip windows the test's maker made, deleted by their parent when it hides them.
int tipsAlive = 0;
// Counts its live instances, so that tests can tell a deleted tip window from one that is only
// hidden.
class TipWnd : public RecordingVnt2 {
public:
  TipWnd() {
    kind = 14;
    ++tipsAlive;
  }
  ~TipWnd() override { --tipsAlive; }
};

TEST_F(TipTest, HidingDestroysAndDeletesTheTipWindow) {
  // Replaces the creation of tip windows. The maker sets the owner, and the parent deletes what it
  // returns.
  Frn().tipMaker = [](Vnt2* parent, int, int, const zchar*) -> Vnt2* {
    auto* t = new TipWnd;
    t->SetOwner(parent);
    return t;
  };
  w.SetTip(1, 1, u"a", a);
  w.ShowTip();
  // The hook is shared beyond this test, so it is reset before the ASSERT lines, which leave the
  // test early when they fail.
  Frn().tipMaker = nullptr;
  ASSERT_EQ(tipsAlive, 1);
  ASSERT_EQ(w.IsTipShown(), 1);
  w.HideTip();
  EXPECT_EQ(tipsAlive, 0);
  EXPECT_EQ(win.Count(7), 1) << "its platform window destroyed first";
}

TEST_F(TipTest, TheTipWindowsOwnStepHandsAMouseEventToItsParent) {
  // Static so that the lambda can store the window without a capture.
  static TipWnd* made = nullptr;
  Frn().tipMaker = [](Vnt2* parent, int, int, const zchar*) -> Vnt2* {
    made = new TipWnd;
    made->SetOwner(parent);
    return made;
  };
  w.SetTip(1, 1, u"a", a);
  w.ShowTip();
  Frn().tipMaker = nullptr;
  ASSERT_NE(made, nullptr);
  made->GetEvnts()->AddMouse(kMouseMove, 2, 2, 0, 0, 0);
  // After this call made points to a deleted object, so only the counter and the parent may be
  // looked at.
  Step(*made);  // the parent deletes the tip window inside its step (ASan watches)
  EXPECT_EQ(tipsAlive, 0);
  EXPECT_EQ(w.IsTipShown(), 0);
}

TEST_F(TipTest, KeysOnTheWindowHideTheTip) {
  Frn().tipMaker = [](Vnt2* parent, int, int, const zchar*) -> Vnt2* {
    auto* t = new TipWnd;
    t->SetOwner(parent);
    return t;
  };
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    // The text alternates y, x, y, so that each round is a new request. The same element with the
    // same text would count as a repeat.
    w.SetTip(1, 1, which % 2 ? u"x" : u"y", a);
    w.ShowTip();
    ASSERT_EQ(tipsAlive, 1);
    if (which == 0) w.OnChar('a', 1, 0);
    if (which == 1) w.OnVkDown(40, 1, 0);
    if (which == 2) w.OnSysVkDown(65, 1, 0);
    EXPECT_EQ(tipsAlive, 0);
  }
  Frn().tipMaker = nullptr;
}

// ---- Script timers and the tick ---------------------------------------------------------

class TimerTest : public WndTest {
public:
  // Builds the parameters of a timer job, with the call text in c. A null call leaves that child
  // out altogether, which differs from an empty text. The job belongs to the window once
  // SetScrTimer has it.
  EXml* Prm(const zchar* call) {
    EXml* p = LinkedXml().NvoElm();
    p->AddChild(u"a", u"0");
    p->AddChild(u"b", u"1");
    if (call) p->AddChild(u"c", call);
    return p;
  }
  RecordingVnt2 w;
  TestGrp elm{nullptr, &w, nullptr, 10, 20};
};

TEST_F(TimerTest, ATimerRunsOnceFreesItsJobAndARepeatedSlotReplacesIt) {
  w.SetScrTimer(3, 500, &elm, Prm(u"Tick(1)"));
  w.SetScrTimer(3, 700, &elm, Prm(u"Tock(2)"));  // the first job is freed (LSan watches)
  const auto starts = w.zwnd.Of(RecordingZwnd::kStartTimer2);
  ASSERT_EQ(starts.size(), 2u);
  // Slot 3 runs as timer 13, that is 10 plus the slot.
  EXPECT_EQ(starts[1].a, 13);
  EXPECT_EQ(starts[1].b, 700);
  int dummy = 0;
  // The dummy's address only serves as a non-null script object; it is not a real Objeto and must
  // not be used as one.
  w.scripts[&elm] = {reinterpret_cast<Objeto*>(&dummy), {0, 1}};
  w.FireScrTimer(3);
  EXPECT_EQ(WndTest::Queued(w), (std::vector<std::string>{"scr Tock(2)"}));
  w.FireScrTimer(3);  // fired once: the slot is empty now
  // The queue was not emptied in between, so a count of 1 means that the second firing added
  // nothing.
  EXPECT_EQ(WndTest::Queued(w).size(), 1u);
  EXPECT_GE(w.zwnd.Count(RecordingZwnd::kStopTimer2), 3);
}

TEST_F(TimerTest, AnElementWithoutAScriptStillFreesTheJob) {
  w.SetScrTimer(0, 10, &elm, Prm(u"f()"));
  // No script is registered for elm, so no event is queued, but the job must be freed all the
  // same.
  w.FireScrTimer(0);
  EXPECT_TRUE(WndTest::Queued(w).empty());
  // With a script but no c child the event is still queued, with an empty call.
  w.SetScrTimer(1, 10, &elm, Prm(nullptr));
  int dummy = 0;
  w.scripts[&elm] = {reinterpret_cast<Objeto*>(&dummy), {}};
  w.FireScrTimer(1);
  EXPECT_EQ(WndTest::Queued(w), (std::vector<std::string>{"scr "})) << "no call text";
}

TEST_F(TimerTest, SlotsOutsideZeroToNineDoNothingAndTheTopWindowKeepsTheJobs) {
  w.SetScrTimer(10, 10, &elm, Prm(u"f()"));
  w.SetScrTimer(-1, 10, &elm, Prm(u"f()"));
  EXPECT_EQ(w.zwnd.Count(RecordingZwnd::kStartTimer2), 0);
  RecordingVnt2 child;
  child.SetOwner(&w);
  // Asked of the child, but the start is recorded on w, the window at the top of the owner chain.
  // Slot 9 is the highest one accepted.
  child.SetScrTimer(9, 10, &elm, Prm(u"f()"));
  EXPECT_EQ(w.zwnd.Count(RecordingZwnd::kStartTimer2), 1);
  EXPECT_EQ(child.zwnd.Count(RecordingZwnd::kStartTimer2), 0);
  // The window's destruction frees a job that never fired (LSan watches).
}

class TickTest : public WndTest {
public:
  TickTest() { Frn().scr = &mgr; }
  // Sets the clock the window reads. The date stays the same, so a passed midnight shows only as a
  // smaller time of day.
  void At(int h, int m, int s) { api.fixedTime = ApiTblDouble::Time{2024, 5, 6, 1, h, m, s, 0}; }
  // Counts starts of timer 4 with 120000 ms, the two minutes of the tick.
  int Starts() {
    int n = 0;
    for (const auto& c : w.zwnd.Of(RecordingZwnd::kStartTimer)) n += c.a == 4 && c.b == 120000;
    return n;
  }
  int Stops() {
    int n = 0;
    for (const auto& c : w.zwnd.Of(RecordingZwnd::kStopTimer)) n += c.a == 4;
    return n;
  }
  RecordingMnjScr mgr;
  RecordingVnt2 w;
  // Made-up addresses that serve as identities in the list and in mgr.ticks; nothing may
  // dereference them.
  ObjExtern* a = reinterpret_cast<ObjExtern*>(0x10);
  ObjExtern* b = reinterpret_cast<ObjExtern*>(0x20);
};

TEST_F(TickTest, TwoSubscribersStartTheTimerOnceAndLeavingBothStopsIt) {
  At(10, 0, 0);
  w.SubScrTick(a, 0);
  w.SubScrTick(b, 0);
  w.SubScrTick(a, 0);  // listed already
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(w.GetTickCount(), 2);
  // Mode -1 takes one subscriber out. The timer must run on while b is still listed and stop only
  // with the last one.
  w.SubScrTick(a, -1);
  EXPECT_EQ(Stops(), 0);
  w.SubScrTick(b, -1);
  EXPECT_EQ(Stops(), 1);
  EXPECT_EQ(w.GetTickCount(), 0);
  w.SubScrTick(a, 0);
  w.SubScrTick(nullptr, 0);  // null with mode 0: everyone leaves
  EXPECT_EQ(Stops(), 2);
  // The second start comes from a subscribing again after the list had become empty.
  EXPECT_EQ(Starts(), 2);
}

TEST_F(TickTest, SubscribersAreTickedAtMostOncePerTwoMinutesOfTheClock) {
  struct Case {
    int h, m, s;
    size_t ticks;  // total SendTick calls after the timer fires at that time
    const char* note;
  };
  At(10, 0, 0);
  // Subscribing sets the start of the first interval, so 10:01:59 is 119 s later and too early,
  // while 10:02:00 is just enough.
  w.SubScrTick(a, 0);
  w.SubScrTick(b, 0);
  const Case cases[] = {
      {10, 1, 59, 0, "early: within 120 s of the start"},
      {10, 2, 0, 2, "120 s later both are ticked, in order"},
      {10, 3, 0, 2, "60 s after that tick: nothing"},
      {23, 59, 59, 4, "late in the day"},
      {0, 0, 10, 6, "the first tick after midnight passes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // ticks counts calls since the start, two per round that passes. At 0:00:10 the clock reads
    // less than at the last tick, and the round passes although only seconds have gone by.
    At(c.h, c.m, c.s);
    w.OnScrTick();
    EXPECT_EQ(mgr.ticks.size(), c.ticks);
  }
  ASSERT_GE(mgr.ticks.size(), 2u);
  // Subscribers are ticked in the order in which they joined.
  EXPECT_EQ(mgr.ticks[0], a);
  EXPECT_EQ(mgr.ticks[1], b);
  w.SubScrTick(nullptr, 0);
}

}  // namespace
