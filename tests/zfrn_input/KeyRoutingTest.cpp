// Run-mode keys in groups: children first with resumable offers, the key-script table and
// its queueing, focus navigation, page scrolling, the default action and lookups by id.
#include "scr/ScrDebug.h"
#include "zfrn_input/InputFixture.h"

namespace {

using Calls = std::vector<std::u16string>;

// The tests send keys, or direct focus and default-action calls, into small pages and look at what
// is left behind: the focus of the leaves, the keys they were offered and the calls in the
// window's queue. Send gives the page a copy of the event and reports whether the original came
// back done, and Queued reads the queue without emptying it. A script does not run while a key is
// handled; mgr records it only when the window's OnUser works on the queue.
class KeyRoutingTest : public InputTest {};

TEST_F(KeyRoutingTest, KeyScriptTableSelectsByKeyKindAndCtrl) {
  const struct {
    const char16_t* atts;  // attributes of the group
    int code, kind, ctrl;
    const char16_t* queued;  // null: nothing queued and the key not done
    const char* note;
  } rows[] = {
      {u"OnF10='f10'", 121, kKeySysDown, 0, u"f10", "F10 arrives as a system key"},
      {u"OnF10='f10'", 121, kKeyDown, 0, nullptr, "F10 as a plain key down runs nothing"},
      {u"OnF9='f9'", 120, kKeyDown, 0, u"f9", "F9 as a key down"},
      {u"OnF9='f9'", 120, kKeySysDown, 0, nullptr, "F9 only as a plain key down"},
      {u"OnEnter='ent'", 13, kKeyChar, 0, u"ent", "Enter as a character"},
      {u"OnEnter='ent'", 13, kKeyChar, 1, nullptr, "Ctrl+Enter never runs OnEnter"},
      {u"OnEnter='ent'", 13, kKeyDown, 0, nullptr, "Enter as a key down"},
      {u"OnF5='f5' OnCtrF5='cf5'", 116, kKeyDown, 1, u"cf5", "the Ctrl form"},
      {u"OnF5='f5'", 116, kKeyDown, 1, nullptr, "a group with only OnF5 ignores Ctrl+F5"},
      {u"OnRright='r'", 39, kKeyDown, 0, u"r", "Right with the double r"},
      {u"OnCtrRright='cr'", 39, kKeyDown, 1, u"cr", "Ctrl+Right with the double r"},
      {u"OnRight='r'", 39, kKeyDown, 0, nullptr, "the plain spelling is not read"},
      {u"OnIni='i' OnEnd='e'", 36, kKeyDown, 0, u"i", "Home is OnIni"},
      {u"OnPgDn='pd'", 34, kKeyDown, 0, u"pd", "Page Down"},
      {u"OnCtrIns='ci'", 45, kKeyDown, 1, u"ci", "Ctrl+Insert"},
      {u"OnDel='d'", 46, kKeyDown, 0, u"d", "Delete"},
      {u"OnF12='f12'", 123, kKeyDown, 0, u"f12", "F12"},
      {u"OnF2=''", 113, kKeyDown, 0, u"", "an empty script is still a script"},
  };
  // The rows share one window and one queue, and Queued() reads the whole queue, so each row
  // removes its events at the end. Otherwise the next row would also see the calls of this one.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto pag = Pag(u"<pag><grp " + std::u16string(r.atts) + u"><f id='a'/></grp></pag>");
    wnd.zwnd.Clear();
    const bool done = Send(pag.get(), r.code, r.kind, 0, r.ctrl);
    // The expectation tests for null, not for empty text. The row with OnF2='' has a queued text
    // that is empty but not null, so the key must be done and the queue must hold one call with no
    // characters.
    EXPECT_EQ(done, r.queued != nullptr);
    EXPECT_EQ(Queued(), r.queued ? Calls{r.queued} : Calls{});
    EXPECT_EQ(wnd.zwnd.Count(RecordingZwnd::kWake), r.queued ? 1 : 0);
    EXPECT_TRUE(mgr.execs.empty()) << "a key script is never run on the spot";
    while (VnEvnt* e = wnd.GetEvnts()->GetFirst()) wnd.GetEvnts()->DelEvnt(e);
  }
}

TEST_F(KeyRoutingTest, ScriptsRunOnlyInTheWindowsEventStep) {
  auto pag = Pag(u"<pag><grp OnF3='a()' OnF4='b()'><f/></grp></pag>");
  ASSERT_TRUE(Send(pag.get(), 114, kKeyDown));
  ASSERT_TRUE(Send(pag.get(), 115, kKeyDown));
  EXPECT_EQ(Queued(), (Calls{u"a()", u"b()"}));
  EXPECT_TRUE(mgr.execs.empty());
  int result = 0;
  // Two event steps for the two queued calls. The order in mgr.execs then shows that the queue
  // works first in, first out.
  wnd.OnUser(&result, 0, 0);
  wnd.OnUser(&result, 0, 0);
  ASSERT_EQ(mgr.execs.size(), 2u) << "in the order they were queued";
  EXPECT_EQ(mgr.execs[0].call, u"a()");
  EXPECT_EQ(mgr.execs[1].call, u"b()");
  // Pag registers the script under the page, while OnF3 stands on the inner group, so the script
  // was found by way of the group's page. Script() is a made-up address that may be compared but
  // not dereferenced.
  EXPECT_EQ(mgr.execs[0].obj, Script());
}

TEST_F(KeyRoutingTest, PageWithoutScriptQueuesNothingButTakesTheKey) {
  auto pag = Pag(u"<pag><grp OnF3='a()'><f/></grp></pag>");
  // The group still has its OnF3 attribute, so the key counts as taken. Only the script object is
  // gone, and with it the event that would have been queued.
  wnd.scripts.clear();
  EXPECT_TRUE(Send(pag.get(), 114, kKeyDown));
  EXPECT_TRUE(Queued().empty());
}

TEST_F(KeyRoutingTest, PageElementQueuesItsOwnScriptWithItsBreakpoints) {
  auto pag = ZPage(u"<pag><grp OnF3='go()'><grp id='in'/></grp></pag>");
  // Here the page object itself holds the script and the break lines, instead of the window's
  // scripts map that Pag fills.
  pag->ScrObj = Script();
  pag->Breaks = {0, 1, 0, 1};
  ASSERT_TRUE(Send(pag.get(), 114, kKeyDown));
  EXPECT_EQ(pag->CallScr(u"more()"), 1);
  EXPECT_EQ(Queued(), (Calls{u"go()", u"more()"}));
  EXPECT_EQ(wnd.zwnd.Count(RecordingZwnd::kWake), 2);
  EXPECT_TRUE(mgr.execs.empty()) << "queued, never run on the spot";
  // GetFirst leaves the event where it is: the queue still counts two events at the end of this
  // test.
  auto* first = dynamic_cast<VnEvntS*>(wnd.GetEvnts()->GetFirst());
  ASSERT_NE(first, nullptr);
  Objeto* scr = nullptr;
  ScrDebug* dbg = nullptr;
  first->GetScr(&scr, nullptr, nullptr, nullptr, &dbg);
  EXPECT_EQ(scr, Script());
  ASSERT_NE(dbg, nullptr);
  ASSERT_EQ(dbg->GetBrkCnt(), 4);
  EXPECT_EQ(std::vector<int>(dbg->GetBrkLines(), dbg->GetBrkLines() + 4), (std::vector<int>{0, 1, 0, 1}));

  // Tools and timers ask the window, which finds the script through the element's page.
  int count = 0;
  const int* bps = nullptr;
  EXPECT_EQ(wnd.GetElmScr(Base::FindElmById(pag.get(), u"in"), &count, &bps), Script());
  EXPECT_EQ(count, 4);
  // This is the address of the page's own vector data, not of a copy, so a caller may use it only
  // until Breaks is changed or the page is destroyed.
  EXPECT_EQ(bps, pag->Breaks.data());

  pag->DelScrObjs();
  // CallScr answers 1 here as it did above when the call was queued, so its result does not tell
  // whether there was a script. The queue size does.
  EXPECT_EQ(pag->CallScr(u"lost()"), 1);
  EXPECT_EQ(Queued().size(), 2u) << "a page without a script drops the call";
  EXPECT_EQ(wnd.GetElmScr(pag.get(), &count, &bps), nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(KeyRoutingTest, SiblingGroupsAskedInOrderAndChildrenFirst) {
  // Both groups carry OnF2: the first in child order runs it, though the focus is in the
  // second; a leaf that takes F2 itself keeps the group's script from running.
  auto pag = Pag(u"<pag><grp OnF2='one'><f/></grp><grp OnF2='two'><f id='b'/></grp>"
                 u"<grp OnF3='three'><f id='c' take='114'/></grp></pag>");
  Leaf(pag.get(), u"b")->Focus = 1;
  EXPECT_TRUE(Send(pag.get(), 113, kKeyDown));
  EXPECT_TRUE(Send(pag.get(), 114, kKeyDown));
  // 113 reaches the first group, whose leaf declines it, so "one" is queued and the key is done.
  // 114 passes the first two groups, which have no OnF3, and is taken by c, so "three" is not
  // queued.
  EXPECT_EQ(Queued(), Calls{u"one"});
  EXPECT_EQ(Leaf(pag.get(), u"c")->keys, std::vector<int>{114}) << "F2 was done before";
}

TEST_F(KeyRoutingTest, KeptKeyResumesAtTheKeepingChildThroughNestedGroups) {
  auto pag = Pag(u"<pag><f id='a'/><grp><f id='b'/><f id='c' keep='1' take='65'/></grp>"
                 u"<f id='d' take='66'/></pag>");
  Key k(65, kKeyChar);
  // The page works on a copy, and the result is read from k.src instead of the return value. This
  // checks that the marks travel back from the nested group to the event the window holds.
  pag->HandleKey(k.Copy(), 0, nullptr);
  // The keep mark reaches the window's event two levels up.
  EXPECT_EQ(k.src.Keep, 1);
  EXPECT_FALSE(k.Done());
  // The second copy goes straight to c. Its keep works for one key only, so this time c compares
  // the code with its take list, finds 65 and takes the key. The offers add up to one for a, one
  // for b, two for c and none for d.
  pag->HandleKey(k.Copy(), 0, nullptr);
  EXPECT_TRUE(k.Done()) << "the done state reaches the window's event";
  EXPECT_EQ(Leaf(pag.get(), u"a")->keys.size(), 1u) << "earlier children are not asked twice";
  EXPECT_EQ(Leaf(pag.get(), u"b")->keys.size(), 1u);
  EXPECT_EQ(Leaf(pag.get(), u"c")->keys.size(), 2u);
  EXPECT_TRUE(Leaf(pag.get(), u"d")->keys.empty()) << "nobody sees a done key";

  // A key taken deep down is done for the window as well.
  EXPECT_TRUE(Send(pag.get(), 66, kKeyChar));
}

TEST_F(KeyRoutingTest, TabMovesWithinNestedGroupsAndWrapsAtThePage) {
  auto pag = Pag(u"<pag><f id='a'/><grp><f id='b'/><f id='c'/></grp><f id='d'/></pag>");
  const char16_t* ids[] = {u"a", u"b", u"c", u"d"};
  // The ids of all focused leaves are joined, so a focus left behind on the old leaf would give
  // two letters and a lost focus an empty text. Comparing with one letter therefore checks that
  // exactly one leaf holds it.
  auto holder = [&]() -> std::u16string {
    std::u16string out;
    for (const char16_t* id : ids) {
      if (Leaf(pag.get(), id)->Focus) out += id;
    }
    return out;
  };
  Leaf(pag.get(), u"b")->Focus = 1;
  const struct {
    int shift;
    const char16_t* after;
    const char* note;
  } rows[] = {
      {0, u"c", "inside the nested group"},
      {0, u"d", "the nested group leaves its last element to the page"},
      {0, u"a", "the page wraps to its first element"},
      {1, u"d", "Shift+Tab wraps to the last"},
      {1, u"c", "into the nested group at its end"},
  };
  // The rows run on one page and each starts where the last one ended: from b to c, d and a, then
  // back to d and c. Changing their order changes the expected ids.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_TRUE(Send(pag.get(), 9, kKeyChar, r.shift));
    EXPECT_EQ(holder(), r.after);
  }
}

TEST_F(KeyRoutingTest, EnterMovesLikeTabOnlyWithActiveEnter) {
  for (const char16_t* ae : {u"Yes", u"no", u""}) {
    SCOPED_TRACE(testing::Message() << "ActiveEnter " << ToUtf8(ae));
    // An empty entry leaves the attribute out altogether, which is the third case beside "Yes" and
    // "no".
    std::u16string atts = *ae ? u" ActiveEnter='" + std::u16string(ae) + u"'" : u"";
    auto pag = Pag(u"<pag" + atts + u"><f id='a'/><f id='b'/></pag>");
    Leaf(pag.get(), u"a")->Focus = 1;
    const bool moves = ae[0] == u'Y';
    EXPECT_EQ(Send(pag.get(), 13, kKeyChar), moves);
    EXPECT_EQ(Leaf(pag.get(), u"b")->Focus, moves ? 1 : 0);
  }
}

TEST_F(KeyRoutingTest, UpAndDownPickTheNearestStartColumn) {
  // Lines of leaves; "-" leaves cannot take the focus and only take room.
  const struct {
    // A leaf's column is the sum of the widths before it on its line, from 0. In the first row h
    // starts at 12, and below it p starts at 10, q at 11 and r at 14. The distances are 2, 1 and
    // 2, so q gets the focus.
    const char16_t* page;
    int key;
    const char16_t* to;  // null: nothing moves and the key stays for the parent
    const char* note;
  } rows[] = {
      {u"<f n='12' can='0'/><f id='h'/><br/><f n='10' can='0'/><f id='p'/><f id='q' n='3'/>"
       u"<f id='r'/>", 40, u"q", "column 11 is nearer to 12 than 10 and 14"},
      {u"<f n='12' can='0'/><f id='h'/><br/><f n='10' can='0'/><f id='p' n='4'/><f id='r'/>",
       40, u"p", "10 and 14 are equally near: the earlier one"},
      {u"<f id='h'/><br/><f can='0'/><br/><f n='3' can='0'/><f id='x'/>", 40, u"x",
       "a line without candidates is skipped"},
      {u"<f id='u'/><f id='v' n='6'/><br/><f n='5' can='0'/><f id='h'/>", 38, u"v",
       "Up to the nearest column of the line above"},
      {u"<f id='h'/><f id='x'/>", 40, nullptr, "no line below: nothing moves"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto pag = Pag(u"<pag>" + std::u16string(r.page) + u"</pag>");
    Leaf(pag.get(), u"h")->Focus = 1;
    EXPECT_EQ(Send(pag.get(), r.key, kKeyDown), r.to != nullptr);
    if (r.to) {
      // For the Up row h starts at 5, with u at 0 and v at 1 on the line above. The distances are
      // 5 and 4, so v wins.
      EXPECT_EQ(Leaf(pag.get(), r.to)->Focus, 1);
      EXPECT_EQ(Leaf(pag.get(), u"h")->Focus, 0);
    } else {
      EXPECT_EQ(Leaf(pag.get(), u"h")->Focus, 1);
    }
  }
}

TEST_F(KeyRoutingTest, ArrowLockAndScriptFocusStopNavigation) {
  auto pag = Pag(u"<pag><f id='a'/><f id='b'/></pag>");
  Leaf(pag.get(), u"a")->Focus = 1;
  pag->ArrowLock = 1;
  EXPECT_FALSE(Send(pag.get(), 39, kKeyDown));
  EXPECT_EQ(Leaf(pag.get(), u"a")->Focus, 1) << "Left and Right never move under the lock";
  // ArrowLock stays set, so Tab meets both flags. It comes back done, unlike Right above, although
  // the focus stays on a in both cases.
  pag->PosByScr = 1;
  EXPECT_TRUE(Send(pag.get(), 9, kKeyChar)) << "taken, but the focus stays";
  EXPECT_EQ(Leaf(pag.get(), u"a")->Focus, 1);
}

TEST_F(KeyRoutingTest, FocusMoveQueuesTheNewHoldersOnActive) {
  auto pag = Pag(u"<pag><grp><f id='a'/><f id='b' OnActive='act()'/></grp></pag>");
  Leaf(pag.get(), u"a")->Focus = 1;
  ASSERT_TRUE(Send(pag.get(), 9, kKeyChar));
  // FocusLeaf::SetFocus only stores the state, so act() is queued by the code that moves the focus
  // and not by the leaf.
  EXPECT_EQ(Queued(), Calls{u"act()"});
}

TEST_F(KeyRoutingTest, QueuedCallMovesAFocusItsElementCanNoLongerTake) {
  auto pag = Pag(u"<pag OnF4='x'><grp OnF3='go()'><f id='a'/><f id='b'/></grp></pag>");
  Leaf(pag.get(), u"a")->Focus = 1;
  // Setting Can directly leaves a with a focus that its CanFocus now denies. OnUser is not called
  // in this test, so the move to b comes with the queuing of go() and does not wait for the script
  // to run.
  Leaf(pag.get(), u"a")->Can = 0;
  ASSERT_TRUE(Send(pag.get(), 114, kKeyDown));
  EXPECT_EQ(Leaf(pag.get(), u"a")->Focus, 0);
  EXPECT_EQ(Leaf(pag.get(), u"b")->Focus, 1);
}

TEST_F(KeyRoutingTest, FiredScriptTimerMovesAFocusItsElementCanNoLongerTake) {
  auto pag = Pag(u"<pag><grp><f id='a'/><f id='b'/></grp></pag>");
  FocusLeaf* a = Leaf(pag.get(), u"a");
  a->Focus = 1;
  a->Can = 0;
  wnd.scripts[a] = {Script(), {}};
  wnd.SetScrTimer(0, 100, a, nullptr);
  // The timer is fired by hand, so the test does not wait for the interval of 100.
  wnd.FireScrTimer(0);
  // The timer was set with a null call, and Queued() turns a null text into an empty one. One
  // empty entry thus stands for one script event.
  EXPECT_EQ(Queued(), Calls{u""});
  EXPECT_EQ(Leaf(pag.get(), u"b")->Focus, 1);
}

TEST_F(KeyRoutingTest, SetFocusGivesTheFirstOrLastChildOrTheEditRootItself) {
  auto pag = Pag(u"<pag><f id='a' can='0'/><grp><f id='b'/><f id='c'/></grp><f id='d'/></pag>");
  // The second argument picks the end at which the search begins: 38 takes the first leaf that can
  // have the focus, and 37 below takes the last.
  EXPECT_EQ(pag->SetFocus(1, 38, 1), 1);
  EXPECT_EQ(Leaf(pag.get(), u"b")->Focus, 1) << "the first that can, entering a group at its start";
  EXPECT_EQ(pag->SetFocus(0, 0, 0), 0);
  EXPECT_EQ(pag->GetFocus(), 0) << "state 0 releases every child";
  EXPECT_EQ(pag->SetFocus(1, 37, 1), 1);
  EXPECT_EQ(Leaf(pag.get(), u"d")->Focus, 1) << "backward gives the last";
  pag->SetFocus(0, 0, 0);

  auto none = Pag(u"<pag><f can='0'/></pag>");
  EXPECT_EQ(none->SetFocus(1, 0, 0), 1) << "an edit root takes the focus itself";
  EXPECT_EQ(none->OwnFocus, 1);
  // A Grupo without children is no page and does not take the focus for itself, so the answer is
  // 0, where the page above answers 1.
  Grupo plain(nullptr, &wnd, nullptr, 0, 0);
  EXPECT_EQ(plain.SetFocus(1, 0, 0), 0);
}

TEST_F(KeyRoutingTest, ExecByIdFocusesTheNamedElementAndSkipsUnfocusableNamesakes) {
  auto pag = Pag(u"<pag><f id='cur'/><grp><f id='x' can='0'/></grp><f id='x'/><f id='y'/></pag>");
  Leaf(pag.get(), u"cur")->Focus = 1;
  // Two leaves have the id x, so the second one is fetched by its index: cur is 0, the group is 1
  // and this leaf is 2.
  auto* second = static_cast<FocusLeaf*>(pag->GetChildAt(2));
  EXPECT_EQ(pag->ExecById(u"x", nullptr, nullptr, 0, nullptr), 1);
  EXPECT_EQ(second->execs, std::vector<int>{0});
  EXPECT_EQ(second->Focus, 1);
  EXPECT_EQ(Leaf(pag.get(), u"cur")->Focus, 0) << "the page released the old focus";

  // The fourth argument is now 1. The call is still carried out and answers 1, but y must not
  // receive the focus as x did with 0.
  EXPECT_EQ(pag->ExecById(u"y", nullptr, nullptr, 1, nullptr), 1);
  EXPECT_EQ(Leaf(pag.get(), u"y")->Focus, 0) << "direct calls do not move the focus";
  EXPECT_EQ(pag->ExecById(u"nobody", nullptr, nullptr, 0, nullptr), 0);
  EXPECT_EQ(pag->ExecById(nullptr, nullptr, nullptr, 0, nullptr), 0);
}

TEST_F(KeyRoutingTest, ExecDefaultRunsTheGroupsOnEnterWhenTheLastChildDeclines) {
  const struct {
    const char16_t* page;
    int result;
    const char16_t* queued;
    const char* note;
  } rows[] = {
      {u"<grp OnEnter='e()'><f dflt='1'/><f dflt='0'/></grp>", 1, u"e()",
       "an earlier child's 1 does not count"},
      {u"<grp OnEnter='e()'><f dflt='0'/><f dflt='7'/></grp>", 7, nullptr,
       "the last child's answer"},
      {u"<grp><f dflt='0'/></grp>", 0, nullptr, "no OnEnter"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto pag = Pag(u"<pag>" + std::u16string(r.page) + u"</pag>");
    auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
    // In the first row the last child answers 0, so the group falls back on its OnEnter, queues
    // e() and answers 1. In the second row the 7 of the last child is passed on unchanged and
    // OnEnter is not used.
    EXPECT_EQ(g->ExecDefault(0), r.result);
    EXPECT_EQ(Queued(), r.queued ? Calls{r.queued} : Calls{});
    while (VnEvnt* e = wnd.GetEvnts()->GetFirst()) wnd.GetEvnts()->DelEvnt(e);
  }
  // This group has an OnEnter but no page above it. Its answer of 1 must not be read as a sign
  // that a call was queued.
  Grupo root(nullptr, &wnd, nullptr, 0, 0);
  root.SetAtt(u"OnEnter", u"e()");
  EXPECT_EQ(root.ExecDefault(0), 1) << "a root that is no page answers 1";
  EXPECT_TRUE(Queued().empty());
}

TEST_F(KeyRoutingTest, TextFaceKeysKeepOrClearTheSelection) {
  auto pag = Pag(u"<pag><grp><f id='a' take='39,45'/></grp></pag>");
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
  const struct {
    int code, shift, ctrl;
    uint32_t selected;
    const char* note;
  } rows[] = {
      {39, 1, 0, 1, "Shift+Right recomputes the selection"},
      {45, 0, 1, 1, "Ctrl+Insert copies: the selection stays"},
      {39, 0, 0, 0, "a plain move clears it"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // The mark is set again for each row, because a row may clear it, as the plain Right does.
    Leaf(pag.get(), u"a")->Selected = 1;
    Key k(r.code, kKeyDown, r.shift, r.ctrl);
    // The key enters through the object that GetTxtEdt returns, not through the page as with Send.
    g->GetTxtEdt()->HandleKey(k.Copy(), 0, nullptr);
    EXPECT_EQ(Leaf(pag.get(), u"a")->Selected, r.selected);
  }
}

}  // namespace
