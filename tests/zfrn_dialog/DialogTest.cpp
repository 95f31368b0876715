// The dialog window: its bars from the page, its size and place, keys with Escape and the
// page's own, the close box and the page's OnExit, the services it keeps or asks its opener
// for, and opening through the opener's action.
#include <fstream>

#include "scr/MnjFrnScr.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingMnjScr.h"
#include "support/TempDir.h"
#include "support/XmlTree.h"
#include "zfrn_dialog/PagText.h"
#include "zfrn_menu/MenuFixture.h"
#include "zfrn/elements/toolbar/GrpTool.h"
#include "zfrn/pages/holder/PagP2.h"
#include "zfrn/pages/menu/UMenu.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/base/VntEvntGrp2.h"
#include "zfrn/windows/dialogs/GrpVntDlg.h"
#include "zfrn/windows/dialogs/VntDlg.h"

namespace {

// An opener whose platform window has a place and a client size, and whose dialog opener
// is the window base's.
class Opener : public MenuWnd {
public:
  // Points the window at its own placed member instead of a separate platform window, so a test
  // can set the opener's place and read back the calls made on it.
  explicit Opener(MenuTestWin* win) : MenuWnd(win) { zwnd_ = &placed; }
  // Records the call and then runs the window base's opener, whose result is returned. Tests that
  // call opener.Vnt2::OpenDlg directly skip this override and leave no record.
  int OpenDlg(const zchar* name, const zchar* caption, int maximise, EXml* arg) override {
    RecordingVnt2::OpenDlg(name, caption, maximise, arg);
    return Vnt2::OpenDlg(name, caption, maximise, arg);
  }
  // The visual editor's selection: its property page, or none.
  const zchar* GetSelEdtPag() override { return selEdt.empty() ? nullptr : selEdt.c_str(); }
  PlacedZwnd placed;
  // Empty means no selection, which GetSelEdtPag reports as null.
  std::u16string selEdt;
};

// An element that takes Escape.
class EscTaker : public BaseE {
public:
  using BaseE::BaseE;
  int GetElmType() override { return kKindButton; }
  int GetCols() override { return 0; }
  void PlaceInFlow(int*, int*, int*, int, int, int, int, DevCon*) override {}
  void Paint(int, int, DevCon*, int, int, int, int) override {}
  // Takes 27 as a character only; a key-down with the same code returns 0 and goes on to the next
  // handler. MarkDone goes with the 1, so the event counts as handled.
  int HandleKey(VnEvntK* key, int, Base**) override {
    int kind = 0;
    if (key->GetKey(&kind) != 27 || kind != kKeyChar) return 0;
    MarkDone(key);
    return 1;
  }
};

// An element at a fixed box that takes presses and counts the releases it gets.
class PressTaker : public EscTaker {
public:
  PressTaker(EvntLst* lst, Vnt2* wnd, Base* parent, int* releases)
      : EscTaker(lst, wnd, parent), releases_(releases) {
    // The box spans 5 to 25 both ways, so the press at 10,10 falls inside it and the release at
    // 300,300 well outside.
    X = Y = 5;
    W = H = 20;
  }
  Base* GetElmAt(int, int) override { return this; }
  int HandleMouseLDown(VnEvntM* m) override {
    // Naming itself as the target is what brings the later release here, even when the pointer has
    // left the box by then.
    m->Target = this;
    MarkDone(m);
    return 1;
  }
  int HandleMouseLUp(VnEvntM* m) override {
    // The count lives in the test and not in the element, because the test reads it after the
    // element has been deleted.
    ++*releases_;
    MarkDone(m);
    return 1;
  }

private:
  // Not owned; the counter must outlive the element.
  int* releases_;
};

// One page with all three bars. The tests rely on its details: hot key F and Ctrl+W for the key
// tests, command 21 on Close, and a status bar row 17 high, which is part of the 92 that GetBarsH
// reports.
constexpr const char16_t* kAllBars =
    u"<pag tit='Customer' dim='0,0,10,20'><grp dim='1,-1,10,20'><grp dim='30,10,10,20'/></grp>"
    u"<menu><menu name='File' hk='F'><menu name='Close' macro='21' scut='Ctrl+W'/></menu></menu>"
    u"<tools><tool name='save' macro='4'/></tools>"
    u"<statusBar><sttMnsj name='m' dim='20,1,10,17'/></statusBar></pag>";

class DialogTest : public MenuTest {
protected:
  // Puts the opener at 100,50 with a size of 800 by 600, which gives the centre 500,350 that the
  // placing tests compute from. The local folder is the temporary one, so "_dlg" resolves to the
  // dlg.zpl that Page writes there.
  DialogTest() {
    opener.SetFocusMark(1);
    opener.placed.dim[0] = 100;
    opener.placed.dim[1] = 50;
    opener.placed.dim[2] = 800;
    opener.placed.dim[3] = 600;
    opener.cfg[u"server/local"] = FromUtf8(dir.Path());
    opener.root = nullptr;
    // Scripts of the pages (the built-in error page's too) get no engine of their own.
    Frn().nvoMnjScr = NoEngine;
  }
  // Stands in for the factory of page script engines; pages then load with a null engine.
  static MnjScr* NoEngine(MnjFrnScr*, HostCtx*) { return nullptr; }
  ~DialogTest() override {
    // The dialog goes before the opener it tells.
    Vnt2* child = opener.GetChild();
    // Detached before it is deleted, so the opener holds no pointer to a dialog that is being
    // destroyed and can't delete it a second time.
    opener.SetChild(nullptr);
    delete child;
    if (Frn().bridge != saved_bridge_) delete Frn().bridge;
  }
  // Saves name.zpl in the local folder. A test opens it with an underscore before the name, which
  // selects that folder over the server.
  void Page(const std::string& name, const std::u16string& xml) {
    const std::u16string text = PagFileTxt(xml);
    api.tbl.TxtSave(FromUtf8(dir.Path() + "/" + name + ".zpl").c_str(), text.c_str(), 0);
  }
  // Writes the page and opens it through the window base, so the whole load road runs. The dialog
  // belongs to the opener as its child. The cast gives null when no dialog came up, so callers
  // assert on the result before using it.
  VntDlg* Open(const std::u16string& xml) {
    Page("dlg", xml);
    EXPECT_EQ(opener.Vnt2::OpenDlg(u"_dlg", nullptr, 0, nullptr), 1);
    return dynamic_cast<VntDlg*>(opener.GetChild());
  }
  // An unchecked cast: it holds as long as the test platform gives dialogs a PlacedZwnd.
  PlacedZwnd* Zwnd(VntDlg* d) { return static_cast<PlacedZwnd*>(d->GetZwnd()); }
  // Runs one event step. Nothing happens to a queued key, press or action until its window is
  // stepped, and opener and dialog each have a queue of their own.
  static void Step(Vnt2& w) {
    int r = 0;
    w.OnUser(&r, 0, 0);
  }
  std::vector<std::string> OpenerActions() { return Actions(opener); }
  // Lists the queued event types in order without consuming them, up to the first null entry.
  std::vector<int> Types(Vnt2& w) {
    std::vector<int> out;
    auto* q = static_cast<VntEvntGrp2*>(w.GetEvnts());
    for (int i = 0; VnEvnt* e = q->GetAt(i); ++i) out.push_back(e->GetType());
    return out;
  }

  // Declared before the opener, so the folder exists when the constructor uses it and is removed
  // after the opener is gone.
  TempDir dir;
  Opener opener{&win};
  // Taken while the fixture is built, so the destructor can tell a bridge made during the test,
  // which it deletes, from one that was there before.
  MnjFrnScr* saved_bridge_ = Frn().bridge;
};

// Opens the same content twice, without and with bars, so the difference in height is the bars'
// alone: 284 for the plain dialog and 376 for the full one, at an unchanged content size.
TEST_F(DialogTest, APageWithoutBarsAddsNothingAndAllThreeAdd92) {
  VntDlg* plain = Open(u"<pag dim='0,0,10,20'><grp dim='1,-1,10,20'><grp dim='30,10,10,20'/></grp></pag>");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetBarsH(), 0);
  EXPECT_EQ(plain->GetRoot()->GetChildCnt(), 1u) << "the page alone";
  // The content, 30 columns of 10 and 10 rows of 20, 60 more each way, the frame's 8 and 24.
  EXPECT_EQ(Zwnd(plain)->dim[2], 300 + 60 + 8);
  EXPECT_EQ(Zwnd(plain)->dim[3], 200 + 60 + 24);
  // An opener takes one child at a time, so the first dialog has to go before the second can open.
  // It is detached first, as in the fixture's destructor.
  opener.SetChild(nullptr);
  delete plain;

  VntDlg* full = Open(kAllBars);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->GetBarsH(), 92);
  EXPECT_EQ(Zwnd(full)->dim[3], 200 + 60 + 24 + 92);
  std::vector<std::u16string> tags;
  // The order matters as well as the set: lines and breaks separate the bars, and the page comes
  // before the status bar.
  for (size_t i = 0; i < full->GetRoot()->GetChildCnt(); ++i) {
    tags.push_back(U16(full->GetRoot()->GetChildAt(i)->GetName()));
  }
  EXPECT_EQ(tags, (std::vector<std::u16string>{u"hLine", u"br", u"menuBar", u"hLine", u"br",
                                               u"toolBar", u"page", u"statusBar"}));
  EXPECT_EQ(full->GetRoot()->GetMenuBar()->GetChildCnt(), 2u) << "File and the last item";
  EXPECT_EQ(full->GetRoot()->GetToolBar()->GetChildCnt(), 1u);
  EXPECT_EQ(U16(full->GetToolDim()), u"-1,1,48,48") << "the opener has no tool bar";
  EXPECT_EQ(Zwnd(full)->Count(6), 1) << "the caption set from the page's title";
  // The last such call belongs to the second dialog. The comparison stops after 16 characters, the
  // length of the expected prefix, and leaves the remaining arguments open.
  EXPECT_EQ(opener.CallsOf("NvoWndDlg").back().substr(0, 16), u"NvoWndDlg|0|tit|");
}

// A page's main group fills the page whatever its dim says, the page its holder, and the holder
// what the status bar leaves: the texts and the box are painted in the window, the status
// bar at its foot. The window is sized from the group's content, not from its dim.
TEST_F(DialogTest, ThePageFillsTheDialogAboveItsStatusBarAndIsSizedFromItsContent) {
  // The group's own dim of 1,-1 would say nothing useful about the window size. The coloured box
  // gives the measure: 20 columns of 10 make 200 wide, 2 rows of 20 make 40 high, so the window
  // comes out at 268 by 177.
  VntDlg* d = Open(u"<pag tit='A dialog' dim='0,0,10,20'><grp dim='1,-1,10,20' bclr='250,250,236'>"
                   u"<br/><txt>A dialog</txt><br/><grp id='box' dim='20,2,10,20' bclr='200,150,20'/>"
                   u"</grp><statusBar><sttMnsj/></statusBar></pag>");
  ASSERT_NE(d, nullptr);
  const int w = Zwnd(d)->dim[2], h = Zwnd(d)->dim[3];
  // Content: the text row (16), the box row (40) and a row of 20 before them, the box 200
  // wide; 60 more each way, the frame's 8 and 24, the status bar's 17.
  EXPECT_EQ(w, 200 + 60 + 8);
  EXPECT_EQ(h, 20 + 16 + 40 + 60 + 24 + 17);
  RecordingDevCon dc;
  // Painted at the full window size first, because the sizes and boxes checked below are those of
  // a painted dialog.
  d->OnPaint(&dc, 0, 0, w, h);
  GrpVntDlg* root = d->GetRoot();
  Grupo* main = root->Page()->EdtGrp;
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->W, root->Holder()->W) << "the main group fills the page and its holder";
  EXPECT_EQ(main->H, root->Holder()->H);
  // With a height of 177 the holder gets 160.
  EXPECT_EQ(root->Holder()->H, h - 17) << "the holder takes what the status bar leaves";
  ASSERT_NE(root->StatusBar, nullptr);
  int sx, sy, sw, sh;
  // Gives the box in window coordinates, which is what makes it comparable with the window's
  // height.
  Base::GetWndBox(root->StatusBar, &sx, &sy, &sw, &sh);
  EXPECT_EQ(sy + sh, h) << "the status bar at the foot";
  // The text may be in any of the recorded boxes, but it has to match in full.
  bool text = false;
  for (const auto& b : dc.boxes) text = text || b.text == u"A dialog";
  EXPECT_TRUE(text) << "the page's text is painted";
  Base* box = Base::FindElmById(main, u"box");
  ASSERT_NE(box, nullptr);
  int bx, by, bw, bh;
  Base::GetWndBox(box, &bx, &by, &bw, &bh);
  EXPECT_EQ(bw, 200);
  EXPECT_GT(by, 0);
  EXPECT_LT(by + bh, h - 17) << "the box inside the page, above the status bar";
}

// With no content to measure, the size comes from the opener: 90 percent of 800 by 600 is 720 by
// 540. The margin of 60 is taken off and added again, so it cancels out, and the frame makes it
// 728 by 564. Centred on 500,350 that starts at 136,68.
TEST_F(DialogTest, AnEmptyPageTakesNinetyPercentOfTheOpenersClientArea) {
  VntDlg* d = Open(u"<pag/>");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Zwnd(d)->dim[2], 800 * 9 / 10 - 60 + 60 + 8);
  EXPECT_EQ(Zwnd(d)->dim[3], 600 * 9 / 10 - 60 + 60 + 24);
  const int cx = 100 + 400, cy = 50 + 300;
  EXPECT_EQ(Zwnd(d)->dim[0], cx - (720 + 8) / 2) << "centred on the opener";
  EXPECT_EQ(Zwnd(d)->dim[1], cy - (540 + 24) / 2);
  EXPECT_EQ(Zwnd(d)->Count(70), 1) << "moved into the work area";
  EXPECT_EQ(d->HasFocus(), 1);
  EXPECT_EQ(opener.placed.Count(36), 1) << "the opener repaints at once";
}

// The opener's centre is at 100 and the dialog is 368 wide, so centring alone would start it at
// -84; the left edge is held at 0. The top is not affected: 350 less 142 gives 208.
TEST_F(DialogTest, ADialogCentredNearTheLeftEdgeStartsAtZero) {
  opener.placed.dim[0] = 0;
  opener.placed.dim[2] = 200;
  VntDlg* d = Open(u"<pag dim='0,0,10,20'><grp dim='1,-1,10,20'><grp dim='30,10,10,20'/></grp></pag>");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Zwnd(d)->dim[0], 0) << "centre 100, half the width 184";
  EXPECT_EQ(Zwnd(d)->dim[1], 50 + 300 - (284 / 2));
}

TEST_F(DialogTest, EscapeNobodyTakesClosesTheDialogThroughItsOpener) {
  VntDlg* d = Open(u"<pag dim='0,0,10,20'><grp dim='30,10,10,20'/></pag>");
  ASSERT_NE(d, nullptr);
  PagZ* pag = d->GetRoot()->Page();
  // The page takes over the element on insertion. It goes in as the last child, which is how the
  // DelElm below finds it again.
  auto* taker = new EscTaker(pag->Evnts, d, pag);
  pag->InsChild(pag->GetChildCnt(), taker);
  // The same Escape is sent twice, with the taker and without it, so the difference in outcome is
  // due to the element alone.
  d->GetEvnts()->AddKey(27, kKeyChar, 0, 0, 0);
  Step(*d);
  EXPECT_TRUE(Types(opener).empty()) << "an element took the Escape";
  pag->DelElm(pag->GetChildCnt() - 1);
  d->GetEvnts()->AddKey(27, kKeyChar, 0, 0, 0);
  // The dialog does not delete itself while it handles its own key. It queues a close event with
  // the opener, and the deletion happens in the opener's next step, when no code of the dialog is
  // still running.
  Step(*d);
  EXPECT_EQ(Types(opener), std::vector<int>{kEvntCloseDlg});
  Step(opener);
  EXPECT_EQ(opener.GetChild(), nullptr) << "deleted by the opener's close-dialog event";
  // The platform window must be gone too, not just the object behind it.
  EXPECT_EQ(win.liveWnds, 0);
}

TEST_F(DialogTest, TheCloseBoxOfAPageWithOnExitRunsItAndKeepsTheWindow) {
  RecordingMnjScr scr;
  // Lets the recorder hand out script objects, so that the page gets the ScrObj asserted below.
  scr.fakeObjects = 1;
  Frn().scr = &scr;
  VntDlg* d = Open(u"<pag OnExit='Main.bye()'><script>class Main {}</script></pag>");
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->GetRoot()->Page()->ScrObj, nullptr);
  // The result tells the platform what to do: 1 keeps the window, 0 lets it close. OnExit is
  // merely queued here as a script event and has not run yet.
  EXPECT_EQ(d->OnClose(0, 0, 0), 1) << "the window stays";
  EXPECT_EQ(Types(*d), std::vector<int>{kEvntScr}) << "the script decides";
  // The recorder is a local of this test, so the global pointer is cleared before it goes out of
  // scope.
  Frn().scr = nullptr;
  // Built directly and not through the opener. There is no page of that name, so it shows the
  // built-in one, which has no OnExit.
  VntDlg plain(0, 0, u"_none", nullptr, nullptr, nullptr, nullptr, &opener);
  EXPECT_EQ(plain.OnClose(0, 0, 0), 0) << "without OnExit the platform closes it";
}

TEST_F(DialogTest, OnlyTheLogoutNameOpensAPageAndThatLogsTheOpenerOut) {
  VntDlg* d = Open(u"<pag/>");
  ASSERT_NE(d, nullptr);
  // A dialog is no place to browse pages: an ordinary name returns 0 and queues nothing with the
  // opener.
  EXPECT_EQ(d->OpenPag(u"other", 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(OpenerActions().empty());
  // The special name becomes command 14 in the opener's queue, where it waits for the opener's
  // step.
  d->OpenPag(u"$%$%logout%$%$", 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(OpenerActions(), std::vector<std::string>{"0 14 "});
}

TEST_F(DialogTest, WhatBelongsToTheRunIsTheOpenersAndAFailedSaveStaysFailed) {
  VntDlg* d = Open(u"<pag tit='T'/>");
  ASSERT_NE(d, nullptr);
  // Both answers are tried, because a dialog that returned a fixed success would pass with the
  // second one alone.
  opener.answers["SavePagAs"] = 0;
  int exists = 0;
  EXPECT_EQ(d->SavePagAs(u"x", 0, 0, &exists), 0);
  opener.answers["SavePagAs"] = 1;
  EXPECT_EQ(d->SavePagAs(u"x", 0, 0, &exists), 1);
  EXPECT_EQ(U16(d->GetCfg(u"server", u"local", 0)), FromUtf8(dir.Path()));
  EXPECT_EQ(U16(d->GetPagAtt(u"tit")), u"T");
  EXPECT_EQ(d->GetPagAtt(u"missing"), nullptr);
  // Unlike saving and configuration, an action is not handed on. It stays in the dialog's queue,
  // so it acts on the dialog's page.
  d->PostAction(3, 0, u"p", nullptr, nullptr);
  EXPECT_EQ(Actions(*d), std::vector<std::string>{"3 p "}) << "its own queue";
  EXPECT_TRUE(OpenerActions().empty());
}

TEST_F(DialogTest, TheDialogsMenuTakesItsHotKeysAndShortcuts) {
  VntDlg* d = Open(kAllBars);
  ASSERT_NE(d, nullptr);
  // The arguments after the kind are shift, ctrl and alt, so this is Ctrl+W. The shortcut does not
  // run the command at once but queues command 21 with the item's name.
  d->GetEvnts()->AddKey('W', kKeyDown, 0, 1, 0);
  Step(*d);
  EXPECT_EQ(Actions(*d), std::vector<std::string>{"0 21 Close"}) << "a shortcut of the page's menu";
  // Removes the queued Close before the next step, which would otherwise process it ahead of the
  // hot key.
  d->GetEvnts()->DelEvnt(d->GetEvnts()->GetFirst());
  d->GetEvnts()->AddKey('F', kKeySysDown, 0, 0, 1);
  Step(*d);
  auto* file = dynamic_cast<UMenu*>(d->GetRoot()->GetMenuBar()->GetChildAt(0));
  ASSERT_NE(file, nullptr);
  EXPECT_NE(file->GetPopup(), nullptr) << "Alt+F opens the page's File menu";
  d->ClosePopups(0);
  EXPECT_EQ(file->GetPopup(), nullptr);
}

// Follows one action over three steps of the opener: held back while the box is its child, still
// waiting while the close event removes the box, and run once there is no child.
TEST_F(DialogTest, TheDialogActionWaitsWhileAMessageBoxIsOpen) {
  Page("dlg", u"<pag/>");
  opener.Vnt2::OpenMsgBox(u"Busy", nullptr, u"Ok", nullptr, nullptr);
  opener.GetEvnts()->AddAction(5, 0, u"_dlg", nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
  Step(opener);
  EXPECT_EQ(Types(opener), std::vector<int>{kEvntAction}) << "the dialog action stays queued";
  // The Escape goes straight to the box, which answers by queuing a close event with the opener.
  opener.GetChild()->OnKeyEvnt(Key(27, kKeyChar).get());
  Step(opener);  // the close-dialog event goes first
  EXPECT_EQ(opener.GetChild(), nullptr);
  Step(opener);
  EXPECT_NE(dynamic_cast<VntDlg*>(opener.GetChild()), nullptr) << "and then the dialog opens";
}

TEST_F(DialogTest, ThePropertyDialogOpensOnlyForASelectedElementWithAPage) {
  Page("prop", u"<pag tit='Properties'/>");
  // The result is 1 with and without a selection, so the child has to be checked to see whether a
  // dialog opened.
  EXPECT_EQ(opener.Vnt2::OpenSelEdtDlg(), 1);
  EXPECT_EQ(opener.GetChild(), nullptr) << "nothing selected";
  opener.selEdt = u"_prop";
  EXPECT_EQ(opener.Vnt2::OpenSelEdtDlg(), 1);
  auto* d = dynamic_cast<VntDlg*>(opener.GetChild());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(U16(d->GetPagAtt(u"tit")), u"Properties");
  EXPECT_EQ(opener.Vnt2::OpenDlg(u"_prop", nullptr, 0, nullptr), 0) << "one child at a time";
}

TEST_F(DialogTest, APressReachesTheBarsUnlessAWindowOfTheDialogIsOverIt) {
  VntDlg* d = Open(kAllBars);
  ASSERT_NE(d, nullptr);
  RecordingDevCon dc;
  // The press is aimed at the title's painted box, so the dialog is painted first; the width
  // asserted below guards against an empty box.
  d->OnPaint(&dc, 0, 0, 1000, 1000);
  auto* file = dynamic_cast<UMenu*>(d->GetRoot()->GetMenuBar()->GetChildAt(0));
  ASSERT_NE(file, nullptr);
  int x = 0, y = 0, w = 0, h = 0;
  Base::GetWndBox(file, &x, &y, &w, &h);
  ASSERT_GT(w, 0);

  d->Vnt2::OpenMsgBox(u"Wait", nullptr, u"Ok", nullptr, nullptr);
  ASSERT_NE(d->GetChild(), nullptr);
  // Aimed at the middle of the File title. The same press is repeated below once the box is gone,
  // so the open child is the one thing that differs.
  d->GetEvnts()->AddMouse(kMouseLDown, x + w / 2, y + h / 2, 0, 0, 0);
  Step(*d);
  EXPECT_EQ(file->GetPopup(), nullptr) << "the message box holds the dialog's input";
  EXPECT_TRUE(Types(*d).empty()) << "and the press is done";

  d->GetChild()->OnKeyEvnt(Key(27, kKeyChar).get());
  Step(*d);  // the box goes through the dialog's queue
  ASSERT_EQ(d->GetChild(), nullptr);
  d->GetEvnts()->AddMouse(kMouseLDown, x + w / 2, y + h / 2, 0, 0, 0);
  Step(*d);
  EXPECT_NE(file->GetPopup(), nullptr) << "a press on the title opens its menu";
  d->OnKillFocus(0, 0, 0);
  EXPECT_EQ(file->GetPopup(), nullptr) << "losing the focus closes it";
  EXPECT_EQ(d->HasFocus(), 0);
}

// A press target that went (its page rebuilt by a script) before the button was let go.
TEST_F(DialogTest, AReleaseAfterThePressedElementWentReachesNothing) {
  VntDlg* d = Open(u"<pag dim='0,0,10,20'><grp dim='30,10,10,20'/></pag>");
  ASSERT_NE(d, nullptr);
  PagZ* pag = d->GetRoot()->Page();
  int releases = 0;
  RecordingDevCon dc;
  d->OnPaint(&dc, 0, 0, 1000, 1000);
  // Adds a new taker as the last child and presses inside its box, so that each call leaves the
  // dialog with a fresh press target.
  auto press = [&] {
    pag->InsChild(pag->GetChildCnt(), new PressTaker(pag->Evnts, d, pag, &releases));
    d->GetEvnts()->AddMouse(kMouseLDown, 10, 10, 0, 0, 0);
    Step(*d);
  };
  press();
  // Released far outside the element's box, which shows that the target of the press decides and
  // not the position.
  d->GetEvnts()->AddMouse(kMouseLUp, 300, 300, 0, 0, 0);
  Step(*d);
  EXPECT_EQ(releases, 1) << "the release goes to the element that took the press";
  press();
  // Two deletions, because the taker of the first press is still there as well. After them no
  // taker is left, and the remembered press target must not be used any more.
  pag->DelElm(pag->GetChildCnt() - 1);
  pag->DelElm(pag->GetChildCnt() - 1);
  // Released where the deleted element used to be, so neither the old target nor a search by
  // position may find it.
  d->GetEvnts()->AddMouse(kMouseLUp, 10, 10, 0, 0, 0);
  Step(*d);
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(Types(*d).empty()) << "the release is done all the same";
}

// ==== The page through its holder ============================================================

TEST_F(DialogTest, ThePageLoadsThroughItsHolderWithTheTargetAndTheOpenersStrings) {
  Page("dlg", u"<pag tit='Pick'><grp/></pag>");
  XmlPtr arg(LinkedXml().NvoElm());
  arg->AddChild(u"s", u"first");
  arg->AddChild(u"s", u"second");
  // The second argument, which OpenDlg calls a caption, arrives as the page's DlgTarget; the
  // window title still comes from the page's tit.
  ASSERT_EQ(opener.Vnt2::OpenDlg(u"_dlg", u"custNo", 0, arg.get()), 1);
  auto* d = dynamic_cast<VntDlg*>(opener.GetChild());
  ASSERT_NE(d, nullptr);
  GrpVntDlg* root = d->GetRoot();
  ASSERT_NE(root->Holder(), nullptr);
  EXPECT_EQ(root->GetPagHolder(), root->Holder());
  EXPECT_EQ(root->Holder()->GetPag(), root->Page());
  EXPECT_EQ(d->GetPag(0), root->Page());
  PagZ* pag = root->Page();
  EXPECT_EQ(pag->DlgTarget, u"custNo");
  EXPECT_EQ(U16(pag->OwnAtt(u"tit")), u"Pick");
  EXPECT_EQ(pag->PagPath, FromUtf8(dir.Path()) + u"/dlg.zpl") << "resolved by the load road";

  // A frame command addressed to the dialog runs on its page, with the opener's strings.
  XmlPtr index(LinkedXml().NvoElm()), result(LinkedXml().NvoElm());
  // The index counts from zero, so 1 picks "second".
  index->SetVal(u"1");
  // The name and its arguments are set first, since ExecFrnCmd takes neither of them itself.
  d->SetCmdName(u"strDlg");
  d->AddCmdArg(index.get());
  int ok = 1, wait = 0, steps = 0;
  EXPECT_EQ(d->ExecFrnCmd(0, 0, &ok, &wait, &steps, nullptr, result.get()), 1);
  EXPECT_EQ(U16(result->GetVal()), u"second");
}

TEST_F(DialogTest, AMissingPageShowsTheNotFoundPageInTheDialog) {
  // Built on the stack, so it is destroyed at the end of the test, ahead of the opener it was
  // given.
  VntDlg d(0, 0, u"_nowhere", nullptr, nullptr, nullptr, nullptr, &opener);
  PagZ* pag = d.GetRoot()->Page();
  ASSERT_NE(pag, nullptr);
  EXPECT_GT(pag->GetChildCnt(), 0u) << "the built-in page stands in";
  EXPECT_TRUE(pag->DlgTarget.empty());
}

TEST_F(DialogTest, ValuesAndVariablesGoThroughTheHolder) {
  VntDlg* d = Open(u"<pag><grp/></pag>");
  ASSERT_NE(d, nullptr);
  PagZ* pag = d->GetRoot()->Page();
  XmlPtr val(LinkedXml().NvoElm()), path(LinkedXml().NvoElm()), out(LinkedXml().NvoElm());
  val->SetVal(u"42");
  // Set on the page directly and read back through the dialog, which shows that both reach the
  // same variables.
  pag->SetVar(u"cust", val.get(), nullptr);
  path->AddChild(u"p", u"cust");
  EXPECT_EQ(d->GetPagPrm(out.get(), path.get()), 1);
  EXPECT_EQ(U16(out->GetVal()), u"42");
  // Its vals section is empty, so the record brings no values of its own; loading it still
  // succeeds and discards cust.
  XmlPtr record(LinkedXml().NvoElm());
  record->AddChild(u"vals", nullptr);
  EXPECT_EQ(d->LoadXmlVals(record.get()), 1);
  EXPECT_EQ(d->GetPagPrm(out.get(), path.get()), 0) << "a value record starts the variables anew";
  EXPECT_EQ(d->GetRepGrp(0), nullptr) << "the page has no report";
}

}  // namespace
