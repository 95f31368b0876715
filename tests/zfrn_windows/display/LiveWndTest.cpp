// Framework windows over real platform windows under Xvfb: keys typed with xdotool make the
// events of the window base's table, a child window is closed through its parent's queue,
// and a window destroyed by a queued command goes only once its step has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ApiTblDouble.h"
#include "support/RecordingVnt2.h"
#include "support/XmlTree.h"
#include "zapi_win/WinTest.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

using U16s = std::vector<std::u16string>;

// A framework window whose sink is a real platform window; the platform deletes it when its
// platform window is destroyed, and it deletes the platform window object when it goes.
class LiveWnd : public RecordingVnt2 {
public:
  explicit LiveWnd(bool* deleted = nullptr) : deleted_(deleted) {}
  ~LiveWnd() override {
    if (deleted_) *deleted_ = true;
    if (zwnd_ != &zwnd && Frn().win) Frn().win->DelVnt(zwnd_);
  }
  void Attach(Zwnd* z) { zwnd_ = z; }
  int OnSysVkDown(int vk, int repeat, ZLParam lp) override {
    const int r = Vnt2::OnSysVkDown(vk, repeat, lp);
    sysResults.push_back({vk, r});
    return r;
  }
  std::vector<std::pair<int, int>> sysResults;  // what each system key-down answered

private:
  bool* deleted_;
};

class LiveWndTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    if (IsSkipped()) return;
    saved_ = Frn();
    Frn().api = api_.Tbl();
    Frn().win = mgr_.get();
    Frn().xml = &LinkedXml();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      WinTest::TearDown();  // destroys what is left; the platform deletes those windows
      Frn() = saved_;
      return;
    }
    WinTest::TearDown();
  }
  LiveWnd* Open(const zchar* title, int x, int y, bool* deleted = nullptr) {
    auto* w = new LiveWnd(deleted);
    w->Attach(mgr_->NvoVntPopup(title, x, y, 200, 150, w, nullptr));
    return w;
  }
  std::vector<std::u16string> Keys(LiveWnd* w) { return w->CallsOf("OnKeyEvnt"); }

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api_ is the current one
  ApiTblDouble api_;
  FrnCtx saved_;
};

// Num Lock on, as a user with a numeric keypad has it; the keypad keys by their codes.
bool NumLockOn() {
  GdkKeymap* km = gdk_keymap_get_for_display(gdk_display_get_default());
  if (!gdk_keymap_get_num_lock_state(km) && RunTool({"xdotool", "key", "Num_Lock"}) != 0)
    return false;
  return RunUntil([km] { return gdk_keymap_get_num_lock_state(km) != 0; });
}
std::string KeyCode(unsigned keyval) {
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  std::string code;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                        keyval, &keys, &n) && n > 0)
    code = std::to_string(keys[0].keycode);
  g_free(keys);
  return code;
}

TEST_F(LiveWndTest, TypedKeysBecomeTheEventsOfTheTable) {
  if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool is missing";
  LiveWnd* w = Open(u"keys", 40, 40);
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(w->GetZwnd())));
  ASSERT_TRUE(NumLockOn());
  RunFor(30);
  w->calls.clear();  // Num Lock's own key
  const std::string six = KeyCode(GDK_KEY_KP_6), five = KeyCode(GDK_KEY_KP_5);
  ASSERT_FALSE(six.empty() || five.empty());
  ASSERT_EQ(RunTool({"xdotool", "type", "--delay", "20", "ab"}), 0);
  ASSERT_EQ(RunTool({"xdotool", "key", "F10", "Return"}), 0);
  ASSERT_EQ(RunTool({"xdotool", "keydown", "alt", "key", six, "key", five, "keyup", "alt"}), 0);
  const U16s want = {u"OnKeyEvnt|97|0",  u"OnKeyEvnt|98|0", u"OnKeyEvnt|121|3",
                     u"OnKeyEvnt|13|1",  u"OnKeyEvnt|13|0", u"OnKeyEvnt|13|2",
                     u"OnKeyEvnt|18|3",  u"OnKeyEvnt|65|0"};
  RunUntil([&] { return Keys(w).size() >= want.size(); });
  RunFor(50);  // nothing more may follow
  EXPECT_EQ(Keys(w), want) << "letters only as characters; Alt+6,5 one character 65";
  bool f10 = false;
  for (auto [vk, r] : w->sysResults) {
    if (vk == 121) f10 = r == 1;
  }
  EXPECT_TRUE(f10) << "F10 answers handled";
  EXPECT_EQ(w->GetAltCode(), 0);
}

// A dialog-like child: a close command in its own step asks its opener to close it.
class LiveChild : public LiveWnd {
public:
  using LiveWnd::LiveWnd;
  int Close(int apply, int level) override {
    RecordingVnt2::Close(apply, level);
    return GetOwner()->CloseChildren();
  }
};

// The opener checks, when the pending text arrives, that the child's platform window is gone.
class LiveOpener : public LiveWnd {
public:
  LiveChild* child = nullptr;
  bool* childDeleted = nullptr;
  int childGoneAtText = -1;
  int SetPagTxt(const zchar* path, const zchar* name, const zchar* text, const int* bps,
                int count, int activate, int mode, int flag) override {
    childGoneAtText = !*childDeleted && child->GetZwnd()->GetHnd() == nullptr;
    return RecordingVnt2::SetPagTxt(path, name, text, bps, count, activate, mode, flag);
  }
};

TEST_F(LiveWndTest, AChildClosedFromItsOwnStepIsDeletedByTheParentsStep) {
  bool childDeleted = false;
  auto* opener = new LiveOpener;
  opener->Attach(mgr_->NvoVntPopup(u"opener", 40, 40, 300, 200, opener, nullptr));
  auto* child = new LiveChild(&childDeleted);
  child->SetOwner(opener);
  child->Attach(mgr_->NvoVntPopup(u"dialog", 80, 80, 150, 100, child, nullptr));
  opener->SetChild(child);
  opener->child = child;
  opener->childDeleted = &childDeleted;
  opener->GetZwnd()->Show(1);
  child->GetZwnd()->Show(1);
  opener->SetPendPagTxt(u"pag", u"/p/pag.zpl", u"<pag/>", nullptr, 0, 0);
  // Menu command 21 in the child's queue: its step asks the opener to close it.
  child->GetEvnts()->AddAction(0, 21, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
  child->GetZwnd()->Wake(0);
  ASSERT_TRUE(RunUntil([&] { return childDeleted; }, 10000));
  EXPECT_EQ(opener->GetChild(), nullptr);
  EXPECT_EQ(opener->childGoneAtText, 1) << "the pending text came after the child's window went";
  EXPECT_EQ(opener->CallsOf("SetPagTxt").size(), 1u);
  RunFor(50);
}

// Command 20 closes the window; its platform window is destroyed, and the window deleted,
// only after the step that served the command has ended.
class ClosingLive : public LiveWnd {
public:
  using LiveWnd::LiveWnd;
  int inStepAtClose = -1;
  int Close(int apply, int level) override {
    RecordingVnt2::Close(apply, level);
    RequestDestroy([](Vnt2* self) {
      auto* me = static_cast<ClosingLive*>(self);
      me->inStepAtClose = me->InStep();
      *me->seen = me->inStepAtClose;
      me->GetZwnd()->SendMsg(kWmClose, 0, 0);  // the platform destroys and deletes us
    });
    return 1;
  }
  int* seen = nullptr;
};

TEST_F(LiveWndTest, CommandTwentyDestroysTheWindowAfterItsStep) {
  bool deleted = false;
  int seen = -1;
  auto* w = new ClosingLive(&deleted);
  w->seen = &seen;
  w->Attach(mgr_->NvoVntPopup(u"closing", 40, 40, 200, 150, w, nullptr));
  w->GetZwnd()->Show(1);
  w->GetEvnts()->AddAction(0, 20, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr);
  w->GetEvnts()->AddKey('a', kKeyChar, 0, 0, 0);  // more work: the step wakes itself again
  w->GetZwnd()->Wake(0);
  ASSERT_TRUE(RunUntil([&] { return deleted; }));
  EXPECT_EQ(seen, 0) << "not inside the step";
  RunFor(50);  // the pending wake-up finds no window (ASan watches)
}

}  // namespace
