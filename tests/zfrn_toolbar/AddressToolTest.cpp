// The address tool: taking and giving up the window's input, Enter opening the typed page
// and marking it for the history, the history recorded when the tool is rebuilt, read-only
// boxes, edit commands outside editing, and the layout around the box.
#include <filesystem>

#include "support/RecordingDevCon.h"
#include "support/TestEvnt.h"
#include "tests/zfrn_toolbar/ToolFixture.h"
#include "support/TestPlugins.h"
#include "zfrn/elements/history/Hist.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/windows/dropdown/VntCmb.h"

namespace {

// Drives a ToolA in the toolbar fixture by handing events straight to its handlers, then reads
// what reached the recording window, the root's input holder and the history. Make loads one
// address definition and lays the bar out, so it comes before any press or key. A press gives the
// box the input, Enter posts the page and sets HistRecNext, and the next Load turns that mark into
// a history entry. The history list and the mark are globals and the file lives in the current
// folder, so both are reset and the folder switched around each test.
class AddressTool : public ToolTest {
protected:
  void SetUp() override {
    ToolTest::SetUp();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());  // where "history" is kept
    HistFree();
    HistRecNext = 0;
    wnd.pagNames[1] = u"_pag2";
  }
  void TearDown() override {
    HistFree();
    HistRecNext = 0;
    std::filesystem::current_path(old_);
    ToolTest::TearDown();
  }
  // The attributes are pasted directly behind hk='p', so a non-empty text must start with a space,
  // as " modify='No'" does. Load clears the bar by default, which makes the new tool child 0; the
  // result is null when that child is no ToolA.
  ToolA* Make(const std::u16string& atts) {
    Load(u"<tool name='address' txt='Page' hk='p'" + atts + u"/>");
    LayOut(1000, 30);
    return dynamic_cast<ToolA*>(At(0));
  }
  // The key goes to the tool itself, not through the bar. 1 means that the handler marked the
  // event done, 0 that it left it for others.
  int Key(ToolA* a, int key, int kind, int shift = 0, int ctrl = 0, int alt = 0) {
    TestKeyEvnt e(key, kind, shift, ctrl, alt);
    a->HandleKey(&e, 0, nullptr);
    return e.State == kEvntDone;
  }
  // Sends the button press alone; a test that needs the release builds its own event.
  int Press(ToolA* a, int x, int y) {
    TestMouseEvnt e(kMouseLDown, x, y);
    a->HandleMouseLDown(&e);
    return e.State == kEvntDone;
  }
  std::vector<std::u16string> Opens() { return wnd.CallsOf("PostAction"); }
  std::filesystem::path old_;
};

TEST_F(AddressTool, EnterOpensThePageOnceAndMarksItForTheHistory) {
  ToolA* a = Make(u"");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Press(a, 20, 10), 1);
  EXPECT_EQ(a->FocusState, 1);
  EXPECT_EQ(root->holder, bar) << "the toolbar holds the window's input";
  EXPECT_EQ(Key(a, 13, kKeyChar), 1);
  const auto opens = Opens();
  ASSERT_EQ(opens.size(), 1u) << "exactly one open-page action";
  // The 13 characters are "PostAction|3|". The page name behind them is left unchecked here, so
  // only the start and the end of the record are compared.
  EXPECT_EQ(opens[0].substr(0, 13), u"PostAction|3|");
  const std::u16string tail = u"|3|(null)";  // the page name, then "3"
  EXPECT_EQ(opens[0].compare(opens[0].size() - tail.size(), tail.size(), tail), 0) << ToUtf8(opens[0]);
  // Enter only sets the mark; nothing is in the history list until the tool is loaded again.
  EXPECT_EQ(HistRecNext, 1);
  EXPECT_EQ(a->FocusState, 0) << "Enter leaves the box";
  EXPECT_EQ(root->holder, nullptr);
  EXPECT_EQ(wnd.GetPagFocus(0), -1);
  const auto inv = wnd.zwnd.Of(RecordingZwnd::kInvalidate);
  ASSERT_FALSE(inv.empty());
  EXPECT_EQ(inv.back().a, -1) << "the whole window is repainted";
  EXPECT_EQ(Key(a, 13, kKeyChar), 0) << "without the input Enter is not the tool's";
  EXPECT_EQ(Opens().size(), 1u);
}

TEST_F(AddressTool, ThePageIsRecordedWhenShownNotWhenTheOpenFailed) {
  ToolA* a = Make(u"");
  Press(a, 20, 10);
  Key(a, 13, kKeyChar);
  ASSERT_EQ(HistRecNext, 1);
  // The page is shown: the window rebuilds its bars, the tool is loaded again.
  Load(u"<tool name='address' txt='Page'/>", 0);
  // Loading without clearing reuses the tool of the same name, so the pointer stays valid for the
  // second press below.
  EXPECT_EQ(HistRecNext, 0);
  ASSERT_NE(HistLst, nullptr);
  EXPECT_EQ(HistLst->Items, std::vector<std::u16string>{u"_pag2"});
  EXPECT_TRUE(std::filesystem::exists(dir.Sys("history")));
  // An open that failed cleared the mark: the next rebuild records nothing.
  wnd.pagNames[1] = u"_other";
  Press(a, 20, 10);
  Key(a, 13, kKeyChar);
  // Clearing the mark by hand plays the failed open. The window now names "_other", so a rebuild
  // that ignored the mark would put that name in the list.
  HistRecNext = 0;
  Load(u"<tool name='address' txt='Page'/>", 0);
  EXPECT_EQ(HistLst->Items, std::vector<std::u16string>{u"_pag2"});
}

TEST_F(AddressTool, ReadOnlyBoxIgnoresPressesTypingAndTheHistory) {
  // One entry is needed here: with an empty history no list would open anyway, and the Shift+Down
  // check would prove nothing.
  HistAdd(u"a");
  ToolA* a = Make(u" modify='No'");
  EXPECT_EQ(Press(a, 20, 10), 0);
  EXPECT_EQ(a->FocusState, 0);
  // The press was refused, so the input is forced on both sides, root and tool, to show that Enter
  // is still turned away.
  root->holder = bar;  // even holding the input
  a->FocusState = 1;
  Key(a, 13, kKeyChar);
  EXPECT_TRUE(Opens().empty()) << "Enter opens nothing";
  EXPECT_EQ(HistRecNext, 0);
  EXPECT_EQ(Key(a, 40, kKeyDown, 1), 0) << "Shift+Down opens no list";
  RecordingDevCon dc;
  // The box is painted first, and its background attribute is read afterwards.
  a->Paint(0, 0, &dc, 0, 0, 999, 29);
  EXPECT_EQ(std::u16string(a->Box->OwnAtt(u"bclr")), u"230,230,230");
}

TEST_F(AddressTool, HotKeyTakesTheInputAndEscLeaves) {
  ToolA* a = Make(u"");
  EXPECT_EQ(Key(a, 'P', kKeyDown, 0, 0, 1), 0) << "the hot key is a system key";
  // The definition says 'p' and the key code is 'P', so letter case does not matter. The line
  // above sends the same key and Alt as an ordinary key down, so the event kind alone decides.
  EXPECT_EQ(Key(a, 'P', kKeySysDown, 0, 0, 1), 1);
  EXPECT_EQ(a->FocusState, 1);
  EXPECT_EQ(root->holder, bar);
  EXPECT_EQ(Key(a, 'P', kKeySysDown, 0, 0, 1), 0) << "not while holding the input";
  EXPECT_EQ(Key(a, 27, kKeyChar), 1);
  EXPECT_EQ(a->FocusState, 0);
  EXPECT_EQ(root->holder, nullptr);
  EXPECT_TRUE(Opens().empty()) << "Esc opens nothing";
}

TEST_F(AddressTool, CutAndCopyOutsideEditingUseTheWholeBox) {
  ToolA* a = Make(u"");
  // No press comes before this, so the box is not editing when the commands run.
  EXPECT_EQ(a->ExecUndo(), 0) << "undo needs the box editing";
  EXPECT_EQ(a->ExecCopy(), 1);
  EXPECT_EQ(wnd.zwnd.Count(82), 1) << "copy takes the whole box";
  EXPECT_EQ(a->ExecCut(), 1);
  // The count adds up over the whole test: still 1 after the cut means that the cut sent nothing
  // of its own.
  EXPECT_EQ(wnd.zwnd.Count(82), 1) << "cut empties the box without the clipboard";
  EXPECT_EQ(a->Box->GetCaretState(), 1) << "and starts editing it";
}

TEST_F(AddressTool, LayoutPlacesLabelBoxAndButton) {
  ToolA* a = Make(u"");
  // The label "Page" is 4 characters of 8 x 16 pixels; the tool 40 columns of 10 pixels.
  EXPECT_EQ(a->W, 400);
  // The label's 32 pixels plus 25 give 57, which the button and box positions below build on.
  EXPECT_EQ(a->LabelW, 32 + 25);
  // 400 - 32 - 35 leaves 333, so the button starts at 333 + 57 - 16 = 374 and ends at 388, inside
  // the tool's 400.
  EXPECT_EQ(a->BoxW, 400 - 32 - 35);
  EXPECT_EQ(a->BoxH, 26);
  EXPECT_EQ(a->VOff, (a->H - 26) / 2);
  EXPECT_EQ(a->BtnX, a->BoxW + a->LabelW - 16);
  EXPECT_EQ(a->BtnY, a->VOff + 6);
  EXPECT_EQ(a->BtnW, 14);
  EXPECT_EQ(a->BtnH, 18);
  ASSERT_NE(a->Box, nullptr);
  EXPECT_EQ(a->Box->X, 26 + 57 - 17);
  EXPECT_EQ(a->Box->Y, a->VOff + 3);
  EXPECT_EQ(a->Box->W, a->BoxW - 35);
  EXPECT_EQ(a->Box->H, 19);
  EXPECT_EQ(a->Box->EdtRootFlag, 1);
  EXPECT_EQ(std::u16string(a->Box->OwnAtt(u"fnt")), u"Arial,20");
}

TEST_F(AddressTool, PressOnTheButtonAsksForTheListAndTheReleaseTakesIt) {
  ToolA* a = Make(u"");
  int x, y;
  // Mouse events carry window coordinates while BtnX and BtnY count from the tool's corner, so the
  // tool's window position is added. The extra pixel lands just inside the button.
  Base::GetWndBox(a, &x, &y, nullptr, nullptr);
  EXPECT_EQ(Press(a, x + a->BtnX + 1, y + a->BtnY + 1), 1);
  EXPECT_EQ(a->DropReq, 1);
  TestMouseEvnt up(kMouseLUp, x + a->BtnX + 1, y + a->BtnY + 1);
  EXPECT_EQ(a->HandleMouseLUp(&up), 1);
  // The release uses up the request even though no list opens.
  EXPECT_EQ(a->DropReq, 0) << "an empty history opens nothing";
}

// The list comes from ZOlist.so, the list plug-in of the tests.
TEST_F(AddressTool, TheHistoryListOffersTheEntriesAndEnterOpensTheChosenOne) {
  UseTestPlugins(api);
  // Each added name goes to the front, so the list shows "newest" at 0 and "older" at 1.
  HistAdd(u"older");
  HistAdd(u"newest");
  ToolA* a = Make(u"");
  Press(a, 20, 10);
  EXPECT_EQ(Key(a, 40, kKeyDown, 1), 1) << "Shift+Down opens the list";
  ASSERT_NE(a->GetHist(), nullptr);
  BotonVrt* list = a->GetHist()->GetList()->GetCtl();
  EXPECT_EQ(U16(list->GetItemTxt(0, nullptr, 0)), u"newest");
  EXPECT_EQ(U16(list->GetItemTxt(1, nullptr, 0)), u"older");
  EXPECT_EQ(list->GetCurIndex(), 0) << "the first entry is current";
  EXPECT_EQ(Key(a, u'x', kKeyChar), 1) << "the open list takes every key";
  // Down moves from entry 0 to 1, so Enter takes "older"; the 'x' typed before has not changed the
  // choice.
  EXPECT_EQ(Key(a, 40, kKeyDown), 1);
  EXPECT_EQ(Key(a, 13, kKeyChar), 1);
  EXPECT_EQ(a->GetHist(), nullptr);
  EXPECT_EQ(U16(a->BoxTxt()), u"older");
  const auto opens = Opens();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0], u"PostAction|3|0|older|3|(null)");
  EXPECT_EQ(HistRecNext, 1);
}

TEST_F(AddressTool, EscClosesTheHistoryListLeavingTheBox) {
  UseTestPlugins(api);
  HistAdd(u"page");
  ToolA* a = Make(u"");
  Press(a, 20, 10);
  // The text is kept before the list opens, to show that Esc does not copy the current entry into
  // the box.
  const std::u16string before = U16(a->BoxTxt());
  a->OpenHistory();
  ASSERT_NE(a->GetHist(), nullptr);
  a->OpenHistory();
  EXPECT_NE(a->GetHist(), nullptr) << "a second opening replaces the list";
  EXPECT_EQ(Key(a, 27, kKeyChar), 1);
  EXPECT_EQ(a->GetHist(), nullptr);
  EXPECT_EQ(U16(a->BoxTxt()), before);
  EXPECT_TRUE(Opens().empty());
}

}  // namespace
