// The reference window over real platform windows under Xvfb, with real sessions against the
// tests' server: the window holds the reference tree of its opener's page between its bars,
// paints it, and keys and clicks from the X server walk, edit and save it.
#include <gtest/gtest.h>

#include <string>

#include "RefFixture.h"
#include "ScreenPixels.h"
#include "zapi_win/WinTest.h"
#include "zfrn_editor_win/SecFixture.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/pages/status/ObjStt.h"
#include "zfrn/windows/secondary/GrpVntRef.h"
#include "zfrn/windows/secondary/VntRef.h"

namespace {

constexpr guint32 kSelActive = 0xFFFF6F, kSelIdle = 0xD4D0C8;

// The page window that opens the reference window: its captioned windows are real top
// levels; its own platform window is the recording one.
class LiveRefOwner : public SecOwner {
public:
  explicit LiveRefOwner(MnjWin* mgr) : mgr_(mgr) {}
  Zwnd* NvoWndDlg(int, const zchar* caption, int x, int y, int width, int height,
                  VntZ* sink) override {
    return mgr_->NvoVntPopup(caption, x, y, width, height, sink, nullptr);
  }

private:
  MnjWin* mgr_;  // not owned
};

class RefWndLive : public WinTest, public RefSrv {
protected:
  void SetUp() override {
    WinTest::SetUp();
    if (IsSkipped()) return;
    Frn().win = mgr_.get();
    owner_ = std::make_unique<LiveRefOwner>(mgr_.get());
    owner_->progDir = FromUtf8(dir_.Path());
    Serve(owner_.get());
    // The window's frame page: a menu, a tool and a status bar with its message item.
    const std::u16string page =
        u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\"><menu><menu name=\"File\">"
        u"<menu name=\"Close\" macro=\"51\"/></menu></menu><tools><tool name=\"save\" "
        u"macro=\"4\"/></tools><statusBar><sttMnsj/></statusBar></pag>";
    ASSERT_EQ(api.Tbl()->TxtSave(dir_.Wide("zs_edtrefer.zpl").c_str(), page.c_str(), 1), 1);
    srv.SetReference(u"sales/order", RefNodes(u"Orders[Open,Closed],Invoices,Customers"));
  }
  void TearDown() override {
    if (!IsSkipped()) {
      owner_.reset();  // the reference window and its platform window go with it
      RunFor(20);
    }
    WinTest::TearDown();
  }

  // Opens the reference window, shows it with the keyboard focus and waits until the tree's
  // current row is painted.
  VntRef* Open(int editable) {
    owner_->pag->EdtOk = editable;
    owner_->OpenRef();
    auto* w = dynamic_cast<VntRef*>(owner_->GetChild());
    if (!w) return nullptr;
    zwnd_ = static_cast<Zwnd2*>(w->GetZwnd());
    tree_ = dynamic_cast<Ref2*>(w->GetRefRoot()->GetTree());
    if (!tree_ || !ShowAndFocus(zwnd_)) return nullptr;
    RunUntil([&] { return Count(kSelActive) + Count(kSelIdle) > 0; });
    return w;
  }
  // The pixels of that colour inside the tree's box as the screen shows it.
  int Count(guint32 rgb) {
    int x = 0, y = 0, w = 0, h = 0;
    Base::GetWndBox(tree_, &x, &y, &w, &h);
    return CountPixels(zwnd_, x, y, w, h, [rgb](guint32 p, guint32) { return p == rgb; });
  }
  bool Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "30"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    return RunTool(argv) == 0;
  }
  std::u16string Current() const { return tree_ && tree_->CurNode ? tree_->CurNode->Label() : u"-"; }

  TempDir dir_;
  std::unique_ptr<LiveRefOwner> owner_;
  Zwnd2* zwnd_ = nullptr;  // owned by the reference window
  Ref2* tree_ = nullptr;   // owned by the window's root group
};

TEST_F(RefWndLive, TheWindowShowsTheReferenceTreeOfTheOpenersPage) {
  VntRef* w = Open(0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(tree_->EdtAllowed, 0) << "opened read-only";
  ASSERT_EQ(tree_->Root()->KidCnt(), 3u);
  EXPECT_EQ(tree_->Root()->Kid(1)->Label(), u"Invoices");
  EXPECT_EQ(Current(), u"Orders");
  ASSERT_TRUE(AllEnded());
  ASSERT_EQ(srv.SessionCount(), 1u);
  EXPECT_EQ(srv.Session(0).reqs.at(0).tree.AttOr(u"pag"), u"sales/order");
  EXPECT_EQ(made, 2) << "one for loading the frame page by the page road, one for the tree";
  EXPECT_EQ(released, 2);
  // It fills the window's width between the tool bar and the status bar.
  int x = 0, y = 0, tw = 0, th = 0, cw = 0, ch = 0;
  Base::GetWndBox(tree_, &x, &y, &tw, &th);
  zwnd_->GetClientDim(&cw, &ch);
  Base* bar = w->GetRefRoot()->StatusBar;
  ASSERT_NE(bar, nullptr);
  int bx = 0, by = 0;
  Base::GetWndBox(bar, &bx, &by, nullptr, nullptr);
  EXPECT_GT(y, 0);
  EXPECT_GE(tw, cw - 4);
  EXPECT_EQ(y + th, by);
  EXPECT_EQ(by + bar->H, ch) << "the status bar ends the window";
  // The current row is painted with the selection brush.
  EXPECT_GT(Count(kSelActive) + Count(kSelIdle), 0);
  // The window's menu commands reach the tree: zoom works read-only, a new entry does not.
  EXPECT_EQ(w->ExecMenuCmd(59, 0, nullptr), 1);
  EXPECT_EQ(tree_->ZoomLvl, Ref2::kBaseZoom + 1);
  EXPECT_EQ(w->ExecMenuCmd(53, 0, nullptr), 0);
  EXPECT_EQ(tree_->Root()->Kid(0)->KidCnt(), 2u);
}

TEST_F(RefWndLive, KeysAndClicksFromTheXServerWalkEditAndSaveTheTree) {
  if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool is missing";
  VntRef* w = Open(1);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(tree_->EdtOn, 1);
  ASSERT_TRUE(Keys({"Right", "Down"}));
  EXPECT_TRUE(RunUntil([&] { return Current() == u"Open"; })) << "Right opened Orders";
  EXPECT_TRUE(tree_->Root()->Kid(0)->Open);
  // A click on a label makes its node current.
  // Node boxes are in window coordinates.
  RefTre* cust = tree_->Root()->Kid(2);
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "--window", std::to_string(XidOf(zwnd_)),
                     std::to_string(cust->TextStart() + 4), std::to_string(cust->Y + cust->LineH / 2),
                     "click", "1"}),
            0);
  EXPECT_TRUE(RunUntil([&] { return Current() == u"Customers"; })) << ToUtf8(Current());
  // F2 edits the label, typing goes into it, Enter ends it and Ctrl+S saves the tree.
  ASSERT_TRUE(Keys({"F2", "End"}));
  ASSERT_EQ(RunTool({"xdotool", "type", "--delay", "30", " Ltd"}), 0);
  ASSERT_TRUE(Keys({"Return", "ctrl+s"}));
  ASSERT_TRUE(RunUntil([&] { return srv.ReferenceSaves() == 1; }, 10000));
  std::optional<PeerTree> saved = srv.Reference(u"index");
  ASSERT_TRUE(saved.has_value());
  ASSERT_EQ(saved->kids.size(), 3u);
  EXPECT_EQ(saved->kids[2].AttOr(u"txt"), u"Customers Ltd");
  EXPECT_EQ(tree_->Root()->Kid(2)->Edt, 0) << "Enter ended the label edit";
  auto* msg = dynamic_cast<MensajeDePie*>(w->GetRefRoot()->StatusBar->FindItem(u"sttMnsj"));
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(U16(msg->GetMsg()), u"Save");
  ASSERT_TRUE(AllEnded());
  EXPECT_EQ(made, released);
}

}  // namespace
