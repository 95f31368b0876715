// The event step: held events under the load-wait and busy marks, the modal-child rule,
// the actions and built-in menu commands reaching the window's services, the retry of
// actions that must wait for a child, the step's result and its deferred destruction.
#include <string>
#include <vector>

#include "HostCtx.h"
#include "WndFixture.h"

namespace {

using U16s = std::vector<std::u16string>;

// One step as the wake-up message runs it; its result, -1 when it wrote none.
int Step(Vnt2& w) {
  // The preset -1 survives when OnUser writes nothing, which is how callers tell a held event or
  // an empty queue from a real result. The value lives here and not in the window, so it can still
  // be returned after a step that deletes the window.
  int result = -1;
  w.OnUser(&result, 0, 0);
  return result;
}

// Runs steps as the wake-up thread would, one per wake, until the window goes idle; the
// number of steps, or -1 when it never does.
int RunUntilIdle(RecordingVnt2& w, int limit = 200) {
  // Simulates the wake-up loop: a step that records at least one new wake earns another step, and
  // the first step without one ends the run. Several wakes from one step still lead to a single
  // next step, because pending is recomputed each time and not added up.
  int steps = 0;
  int seen = 0;
  int pending = 1;  // the wake that queued the first event
  while (pending > 0) {
    // The check comes before the step, so exactly limit steps may run; with 200, needing a 201st
    // gives -1.
    if (++steps > limit) return -1;
    Step(w);
    // The recorder's count is a running total, so the wakes of this step are the difference from
    // the total seen before. If the total goes from 3 to 5, pending is 2; if it stays at 5,
    // pending is 0 and the loop ends.
    const int wakes = w.zwnd.Count(RecordingZwnd::kWake);
    pending = wakes - seen;
    seen = wakes;
  }
  return steps;
}

// Only queues the action, with zero or null for everything but the code and three texts; a Step
// must follow for it to run.
void Action(Vnt2& w, int code, const zchar* t1 = nullptr, const zchar* t2 = nullptr,
            const zchar* t3 = nullptr) {
  w.GetEvnts()->AddAction(code, 0, t1, t2, t3, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr);
}

class StepTest : public WndTest {};

TEST_F(StepTest, HeldEventsWaitForTheirMark) {
  enum Kind { kKey, kMouse, kScr, kAct4, kAct15, kCloseDlg, kFile };
  struct Case {
    const char* note;
    // The marks are set before the step. The load-wait mark has an expected value of its own
    // because an event can clear it and still be held: with both marks set, a key leaves load-wait
    // at 0 but stays queued for the busy mark.
    int loadWait, busy;
    Kind kind;
    bool served;
    int loadWaitAfter;
  };
  const Case cases[] = {
      {"load-wait: file data is served", 1, 0, kFile, true, 1},
      {"load-wait: the load's hand-back is served and clears the mark", 1, 0, kAct15, true, 0},
      {"load-wait: another action stays", 1, 0, kAct4, false, 1},
      {"load-wait: a key stays", 1, 0, kKey, false, 1},
      {"load-wait: a close-dialog stays", 1, 0, kCloseDlg, false, 1},
      {"both marks: a key clears the load-wait and stays for the busy mark", 1, 1, kKey, false, 0},
      {"both marks: a close-dialog clears the load-wait and is served", 1, 1, kCloseDlg, true, 0},
      {"busy: a key stays", 0, 1, kKey, false, 0},
      {"busy: a mouse event stays", 0, 1, kMouse, false, 0},
      {"busy: a script call stays", 0, 1, kScr, false, 0},
      {"busy: an action is served", 0, 1, kAct4, true, 0},
      {"busy: file data is served", 0, 1, kFile, true, 0},
      {"busy: a close-dialog is served", 0, 1, kCloseDlg, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    RecordingVnt2 w;
    w.SetLoadWait(c.loadWait);
    w.SetBusy(c.busy);
    switch (c.kind) {
      case kKey: w.GetEvnts()->AddKey('a', kKeyChar, 0, 0, 0); break;
      case kMouse: w.GetEvnts()->AddMouse(kMouseLDown, 1, 1, 0, 0, 0); break;
      // The null script object is enough here, since the one row that uses this kind expects the
      // call to stay queued and never run.
      case kScr: w.GetEvnts()->AddScr(nullptr, u"f()", 0, nullptr); break;
      case kAct4: Action(w, 4, u"p"); break;
      case kAct15: Action(w, 15); break;
      case kCloseDlg: w.GetEvnts()->AddCloseDlg(); break;
      case kFile: w.GetEvnts()->AddFileData(u"a.gif", 1, "x"); break;
    }
    const int r = Step(w);
    EXPECT_EQ(WndTest::Queued(w).empty(), c.served);
    EXPECT_EQ(w.IsLoadWait(), c.loadWaitAfter);
    if (!c.served) {
      EXPECT_EQ(r, -1) << "a held event writes no result";
      EXPECT_EQ(w.zwnd.Count(RecordingZwnd::kWake), 0) << "and wakes nothing";
    }
  }
}

TEST_F(StepTest, AScriptCallWaitsBehindAModalChildWhichIsWoken) {
  RecordingVnt2 w;
  auto* box = new RecordingVnt2;
  // Answering 1 makes the child count as modal. The step then keeps the script call and passes the
  // wake to the child, so the child records one wake and the parent none.
  box->answers["IsModal"] = 1;
  w.SetChild(box);
  w.GetEvnts()->AddScr(nullptr, u"f()", 0, nullptr);
  Step(w);
  EXPECT_EQ(WndTest::Queued(w), (std::vector<std::string>{"scr f()"}));
  EXPECT_EQ(box->zwnd.Count(RecordingZwnd::kWake), 1);
  EXPECT_EQ(w.zwnd.Count(RecordingZwnd::kWake), 0);
  // A key still goes first: it is not behind the script call.
  w.GetEvnts()->AddKey(13, kKeyDown, 0, 0, 0);
  EXPECT_EQ(WndTest::Queued(w).front(), "scr f()");
}

TEST_F(StepTest, ActionsAndMenuCommandsReachTheirServices) {
  struct Case {
    int code;
    const zchar* t1;
    const zchar* t2;
    const zchar* t3;
    U16s want;  // the services after ClosePopups
  };
  const zchar* kNone = nullptr;
  const U16s none;
  // The six trailing OpenPag arguments when none is given. The row for code 6 with a third text
  // spells them out, because there the first of them is t3.
  const std::u16string pag6 = u"|(null)|(null)|(null)|(null)|(null)|(null)";
  // Code 0 reads t1 as a command number, and "3x" is refused as a whole instead of being taken as
  // 3. For code 6, t2 selects the second OpenPag argument: "2" gives 0, "7" gives 4, and both null
  // and "0" give 3. For code 3, t2 is passed on as that argument, with null giving 0. Rows that
  // expect none still record the closing of the drop-downs, which is checked apart from the table.
  const Case cases[] = {
      {2, u"p", kNone, kNone, {u"OpenPag|p|1|0|1" + pag6}},
      {3, u"p", u"5", kNone, {u"OpenPag|p|5|0|0" + pag6}},
      {3, u"p", kNone, kNone, {u"OpenPag|p|0|0|0" + pag6}},
      {4, u"p", kNone, kNone, {u"OpenPag|p|0|0|0" + pag6}},
      {5, u"d", u"Cap", u"z_max", {u"OpenDlg|d|Cap|1|ptr"}},
      {5, u"d", kNone, u"0", {u"OpenDlg|d|(null)|0|ptr"}},
      {6, u"p", u"2", u"t3", {u"OpenPag|p|0|0|0|t3|(null)|(null)|(null)|(null)|(null)"}},
      {6, u"p", kNone, kNone, {u"OpenPag|p|3|0|0" + pag6}},
      {6, u"p", u"0", kNone, {u"OpenPag|p|3|0|0" + pag6}},
      {6, u"p", u"7", kNone, {u"OpenPag|p|4|0|0" + pag6}},
      {12, u"a", u"b", u"c", {u"OpenMsgBox|a|b|c|(null)|(null)"}},
      {13, u"id7", kNone, kNone, {u"OpenEdt|0|id7|null"}},
      {14, kNone, kNone, kNone, {u"OpenHome|2"}},
      {16, kNone, kNone, kNone, none},
      {1, kNone, kNone, kNone, none},
      {7, kNone, kNone, kNone, none},
      {17, kNone, kNone, kNone, none},
      {0, u"1", kNone, kNone, {u"Exit"}},
      {0, u"2", kNone, kNone, {u"OpenHome|2"}},
      {0, u"3", kNone, kNone, {u"NewPag"}},
      {0, u"4", kNone, kNone, {u"StorePag|3|Save"}},
      {0, u"5", kNone, kNone, {u"Undo"}},
      {0, u"6", kNone, kNone, {u"Redo"}},
      {0, u"7", kNone, kNone, {u"Copy"}},
      {0, u"8", kNone, kNone, {u"Paste"}},
      {0, u"9", kNone, kNone, {u"CutSel"}},
      {0, u"10", kNone, kNone, {u"Del"}},
      {0, u"11", kNone, kNone, {u"ToggleFntJ"}},
      {0, u"12", kNone, kNone, {u"OpenSelEdtDlg"}},
      {0, u"13", kNone, kNone, {u"OpenRep"}},
      {0, u"14", kNone, kNone,
       {u"SetSrvPag||0", u"DelCfgSection|temp", u"OpenPag|$%$%logout%$%$|0|0|0" + pag6}},
      {0, u"15", kNone, kNone, {u"ToggleSplit"}},
      {0, u"16", kNone, kNone, {u"SetEdtMode|1|3|0"}},
      {0, u"17", kNone, kNone, {u"FindNext"}},
      {0, u"18", kNone, kNone, {u"SetEdtMode|0|3|0"}},
      {0, u"19", kNone, kNone, {u"OpenEdt|0|(null)|null"}},
      {0, u"20", kNone, kNone, {u"Close|0|0"}},
      {0, u"21", kNone, kNone, {u"Close|1|0"}},
      {0, u"22", kNone, kNone, {u"Search|0|(null)|(null)|(null)|(null)|(null)"}},
      {0, u"23", kNone, kNone, {u"Close|1|1"}},
      {0, u"24", kNone, kNone, {u"SetEdtMode|1|0|0"}},
      {0, u"25", kNone, kNone, {u"SetEdtMode|0|0|0"}},
      {0, u"26", kNone, kNone, {u"SetEdtMode|1|1|0"}},
      {0, u"27", kNone, kNone, {u"SetEdtMode|0|1|0"}},
      {0, u"28", kNone, kNone, {u"Search|2|(null)|(null)|(null)|(null)|(null)"}},
      {0, u"29", kNone, kNone, none},
      {0, u"30", kNone, kNone, none},
      {0, u"31", kNone, kNone, {u"ExecMenuCmd|31|1|(null)"}},
      {0, u"41", kNone, kNone, {u"ExecMenuCmd|41|1|(null)"}},
      {0, u"42", kNone, kNone,
       {u"ClrSession", u"GetPagName|0|3", u"OpenPag||3|0|0" + pag6}},
      {0, u"43", kNone, kNone, {u"StartMacro|(null)|1"}},
      {0, u"44", kNone, kNone, {u"SaveMacro|(null)"}},
      {0, u"45", kNone, kNone, none},
      {0, u"46", kNone, kNone, none},
      {0, u"48", kNone, kNone, {u"OpenRef"}},
      {0, u"49", kNone, kNone, none},
      {0, u"50", kNone, kNone, {u"ExecMenuCmd|50|1|(null)"}},
      {0, u"61", kNone, kNone, {u"ExecMenuCmd|61|1|(null)"}},
      {0, u"62", kNone, kNone, none},
      {0, u"63", kNone, kNone, none},
      {0, u"64", kNone, kNone, none},
      {0, u"0", kNone, kNone, none},
      {0, u"3x", kNone, kNone, none},
      {0, kNone, kNone, kNone, none},
  };
  for (const Case& c : cases) {
    const std::u16string t1 = c.t1 ? c.t1 : u"(null)";
    SCOPED_TRACE(std::to_string(c.code) + " " + std::string(t1.begin(), t1.end()));
    RecordingVnt2 w;
    Action(w, c.code, c.t1, c.t2, c.t3);
    Step(w);
    // This must stop the test on an empty list, since both front() and begin() + 1 below need at
    // least one call.
    ASSERT_FALSE(w.calls.empty());
    EXPECT_EQ(w.calls.front(), u"ClosePopups|1") << "drop-downs close first";
    const U16s rest(w.calls.begin() + 1, w.calls.end());
    EXPECT_EQ(rest, c.want);
    EXPECT_TRUE(WndTest::Queued(w).empty()) << "the action is done";
  }
}

TEST_F(StepTest, MenuCommandsWithEffectsOfTheirOwn) {
  {
    SCOPED_TRACE("45: the top window replays at once");
    // The service table shows command 45 as no call at all. In a window without an owner its
    // effect is visible only in the macro mode, which becomes 2.
    RecordingVnt2 w;
    Action(w, 0, u"45");
    Step(w);
    EXPECT_EQ(w.GetMacroMode(), 2);
  }
  {
    SCOPED_TRACE("45: a child hands it to its parent");
    RecordingVnt2 parent, child;
    // Having an owner is what redirects the command: the parent gets StartMacro with a last
    // argument of 0, where command 43 passes 1 to its own window, and the child's mode stays 0.
    child.SetOwner(&parent);
    Action(child, 0, u"45");
    Step(child);
    EXPECT_EQ(parent.CallsOf("StartMacro"), U16s{u"StartMacro|(null)|0"});
    EXPECT_EQ(child.GetMacroMode(), 0);
  }
  {
    SCOPED_TRACE("46: the calculator, not waiting");
    RecordingVnt2 w;
    Action(w, 0, u"46");
    Step(w);
    // The size is asserted before the index is used. Only the first four characters are compared,
    // so the rest of the command line is left open.
    ASSERT_EQ(api.runs.size(), 1u);
    EXPECT_EQ(api.runs[0].substr(0, 4), u"calc");
  }
  {
    SCOPED_TRACE("47: the design grid toggles and the next paint lays out");
    RecordingVnt2 w;
    Action(w, 0, u"47");
    Step(w);
    EXPECT_EQ(w.IsGridOff(), 1);
    EXPECT_EQ(w.GetPaintRect()[0], -1);
    EXPECT_EQ(w.zwnd.Count(RecordingZwnd::kInvalidate), 1);
  }
  {
    SCOPED_TRACE("14 with the password-not-saved mark blanks the stored password first");
    RecordingVnt2 w;
    w.SetPwdNotSaved(1);
    // The stored value starts non-empty so that the blank one afterwards proves a write. Compared
    // with the plain row for 14, the mark adds one SetCfg call, between SetSrvPag and
    // DelCfgSection; comparing the whole list pins that order.
    w.cfg[u"user/password"] = u"secret";
    Action(w, 0, u"14");
    Step(w);
    EXPECT_EQ(w.cfg[u"user/password"], u"");
    const U16s want = {u"ClosePopups|1", u"SetSrvPag||0", u"SetCfg|user|password|",
                       u"DelCfgSection|temp",
                       u"OpenPag|$%$%logout%$%$|0|0|0|(null)|(null)|(null)|(null)|(null)|(null)"};
    EXPECT_EQ(w.calls, want) << "before the logout page opens";
  }
  {
    SCOPED_TRACE("10: a dialog asks its parent to close it and insert the element");
    RecordingVnt2 parent, dlg;
    // Only the dialog is stepped, so action 9 is still in the parent's queue when it is checked,
    // while the insertion has already been recorded. The parent needs a wake of its own to serve
    // what was queued for it.
    dlg.SetOwner(&parent);
    Action(dlg, 10, u"btn");
    Step(dlg);
    EXPECT_EQ(WndTest::Queued(parent), (std::vector<std::string>{"action 9 "}));
    EXPECT_EQ(parent.CallsOf("InsElm"), U16s{u"InsElm|btn"});
    EXPECT_GE(parent.zwnd.Count(RecordingZwnd::kWake), 1);
  }
}

TEST_F(StepTest, DialogAndMessageBoxWaitWhileAChildIsOpenAndRunOnceItCloses) {
  for (int code : {5, 12}) {
    SCOPED_TRACE(code);
    RecordingVnt2 w;
    auto* child = new RecordingVnt2;
    w.SetChild(child);
    // The opener refuses while a child is open.
    w.answers["OpenDlg"] = 0;
    // An answer of 0 means the opener did not open, so the action must stay queued. If the window
    // woke itself for the retry, it would run step after step for as long as the child is open.
    w.answers["OpenMsgBox"] = 0;
    Action(w, code, u"x");
    Step(w);
    EXPECT_EQ(WndTest::Queued(w).size(), 1u) << "the action stays queued";
    EXPECT_EQ(w.zwnd.Count(RecordingZwnd::kWake), 0) << "no immediate retry";
    EXPECT_EQ(child->zwnd.Count(RecordingZwnd::kWake), 1) << "the final wake goes to the child";
    // The child closes; the retry opens.
    w.SetChild(nullptr);
    delete child;
    w.answers["OpenDlg"] = 1;
    w.answers["OpenMsgBox"] = 1;
    EXPECT_GT(RunUntilIdle(w), 0);
    EXPECT_TRUE(WndTest::Queued(w).empty());
    // Both attempts are recorded: the refused one while the child was open and the one that
    // succeeded after it closed.
    EXPECT_EQ(w.CallsOf(code == 5 ? "OpenDlg" : "OpenMsgBox").size(), 2u);
  }
}

TEST_F(StepTest, WithStandInsTheWindowGoesIdle) {
  RecordingVnt2 w;
  // Eight actions here, the close command and one key, mouse and file event make twelve events, so
  // the bound of 16 leaves room for four extra steps. Going past the helper's limit would give -1
  // and fail the check for more than 0.
  for (int code : {2, 3, 4, 5, 6, 12, 13, 14}) Action(w, code, u"p");
  Action(w, 0, u"20");
  w.GetEvnts()->AddKey('a', kKeyChar, 0, 0, 0);
  w.GetEvnts()->AddMouse(kMouseMove, 1, 1, 0, 0, 0);
  w.GetEvnts()->AddFileData(u"f", 0, nullptr);
  const int steps = RunUntilIdle(w);
  EXPECT_GT(steps, 0) << "the wake-ups stop";
  EXPECT_LE(steps, 16);
  EXPECT_TRUE(WndTest::Queued(w).empty());
}

TEST_F(StepTest, TheResultIsTheExitCodeOfTheRun) {
  HostCtx host{};
  host.ExitCode = 7;
  // The global context holds a pointer to this local, so it must be reset before the test returns.
  // An exit code of 7 cannot be confused with the preset -1.
  Frn().host = &host;
  RecordingVnt2 w;
  w.GetEvnts()->AddKey('a', kKeyChar, 0, 0, 0);
  EXPECT_EQ(Step(w), 7);
  EXPECT_EQ(Step(w), -1) << "an empty queue writes nothing";
  Frn().host = nullptr;
}

TEST_F(StepTest, EventsGoToTheirHandlersAndTheCloseKindsToTheirs) {
  RecordingVnt2 w;
  w.GetEvnts()->AddKey('q', kKeyChar, 0, 0, 0);
  w.GetEvnts()->AddMouse(kMouseRDown, 3, 4, 0, 0, 0);
  w.GetEvnts()->AddFileData(u"a.gif", 2, "GI");
  // The events are not served in the order they were added: file data has priority 1 and goes
  // ahead of the key and the mouse event, which share priority 5 and keep their order. Closing the
  // report leaves no call in the list.
  w.GetEvnts()->AddCloseRep();  // no report viewer: nothing to close
  EXPECT_GT(RunUntilIdle(w), 0);
  const U16s want = {u"OnFileEvnt|a.gif|2", u"OnKeyEvnt|113|0", u"OnMouseEvnt|3|3|4"};
  EXPECT_EQ(w.calls, want);
}

// A window whose Close destroys it, as the page window's closes the frame.
class ClosingWnd : public RecordingVnt2 {
public:
  // Points to a variable of the test, because a value kept in the window would be gone with it.
  int* inStepAtDestroy;
  explicit ClosingWnd(int* seen) : inStepAtDestroy(seen) {}
  int Close(int apply, int level) override {
    RecordingVnt2::Close(apply, level);
    // Outside a step this call deletes the window before it returns, so the recording comes first
    // and no member may be touched afterwards; returning a constant is still fine. The lambda
    // captures nothing and works only on the pointer it is handed, reading InStep before the
    // delete.
    RequestDestroy([](Vnt2* self) {
      auto* me = static_cast<ClosingWnd*>(self);
      *me->inStepAtDestroy = me->InStep();
      delete me;
    });
    return 1;
  }
};

TEST_F(StepTest, ADestroyingRequestWaitsForTheEndOfTheStep) {
  int inStep = -1;
  // On the heap because the window deletes itself; the test must neither delete it nor use it
  // after the step.
  auto* w = new ClosingWnd(&inStep);
  Action(*w, 0, u"20");
  Action(*w, 4, u"next");  // a second event: steps 13 and 14 still touch the window
  Step(*w);                // deletes w as its last act (ASan checks nothing follows)
  // A 0 shows that the request ran after the step mark was cleared. A value still at -1 would mean
  // that it never ran, and any other value that it ran inside the step.
  EXPECT_EQ(inStep, 0);
  // Outside a step the request runs at once.
  inStep = -1;
  // The variable was set back to -1 so that the 0 from the first window cannot satisfy the second
  // check.
  auto* v = new ClosingWnd(&inStep);
  v->Close(0, 0);
  EXPECT_EQ(inStep, 0);
}

}  // namespace
