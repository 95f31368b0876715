// Wake-ups: from any thread, exactly one OnUser on the user-interface thread per pending
// wake, the process-wide delay rule, and none once the window is gone.
#include <atomic>
#include <thread>

#include "WinTest.h"

namespace {

using S = RecordingVntZ;

class WakeTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    if (IsSkipped()) return;
    sink_ = NewSink(&deleted_);
    sink_->onUser = [this](int* result) {
      ++users_;
      if (std::this_thread::get_id() != ui_) offThread_ = true;
      if (result && *result != 0) badResult_ = true;
      if (onUser_) onUser_();
    };
    wnd_ = static_cast<Zwnd2*>(mgr_->NvoVntPopup(u"w", 0, 0, 50, 50, sink_, nullptr));
  }

  std::thread::id ui_ = std::this_thread::get_id();
  RecordingVntZ* sink_ = nullptr;
  Zwnd2* wnd_ = nullptr;
  bool deleted_ = false;
  int users_ = 0;
  bool offThread_ = false;
  bool badResult_ = false;
  std::function<void()> onUser_;
};

TEST_F(WakeTest, FromAnotherThread_OneOnUserOnTheInterfaceThread) {
  std::thread t([this] { wnd_->Wake(0); });
  t.join();
  ASSERT_TRUE(RunUntil([&] { return users_ == 1; }));
  RunFor(50);
  EXPECT_EQ(users_, 1);
  EXPECT_FALSE(offThread_) << "OnUser runs on the user-interface thread";
  EXPECT_FALSE(badResult_) << "the result starts at 0";
}

TEST_F(WakeTest, PendingWakesCollapseIntoOne) {
  std::vector<std::thread> ts;
  for (int i = 0; i < 8; ++i)
    ts.emplace_back([this] {
      for (int k = 0; k < 50; ++k) wnd_->Wake(0);
    });
  for (auto& t : ts) t.join();
  ASSERT_TRUE(RunUntil([&] { return users_ >= 1; }));
  RunFor(50);
  EXPECT_EQ(users_, 1) << "400 wakes before the loop ran are one pending wake";
}

// A window that takes one event per wake wakes itself again while work remains.
TEST_F(WakeTest, WakeDuringOnUserGivesOneMore) {
  int remaining = 3;
  onUser_ = [&] {
    if (--remaining > 0) {
      wnd_->Wake(0);
      wnd_->Wake(0);
    }
  };
  wnd_->Wake(0);
  ASSERT_TRUE(RunUntil([&] { return users_ == 3; }));
  RunFor(50);
  EXPECT_EQ(users_, 3);
}

TEST_F(WakeTest, TheFirstPendingDelayWins) {
  gint64 start = g_get_monotonic_time();
  gint64 at = 0;
  onUser_ = [&] { at = g_get_monotonic_time(); };
  wnd_->Wake(200);
  wnd_->Wake(50);
  EXPECT_EQ(Ctx().wakeDelay.load(), 200);
  ASSERT_TRUE(RunUntil([&] { return users_ == 1; }));
  EXPECT_GE(at - start, 200 * 1000) << "one wait of 200 ms";
  EXPECT_EQ(Ctx().wakeDelay.load(), 0) << "the delay is used up";
  RunFor(100);
  EXPECT_EQ(users_, 1) << "then one OnUser";
}

// Another thread keeps waking while the window is destroyed: its owner (deleted with the
// window) is never called again.
TEST_F(WakeTest, NoneAfterTheWindowIsDestroyed) {
  std::atomic<bool> stop{false};
  std::thread waker([&] {
    while (!stop) {
      wnd_->Wake(0);
      std::this_thread::yield();
    }
  });
  ASSERT_TRUE(RunUntil([&] { return users_ > 2; }));
  wnd_->CloseHnd();
  EXPECT_TRUE(deleted_);
  int atDestroy = users_;
  RunFor(100);
  stop = true;
  waker.join();
  EXPECT_EQ(users_, atDestroy);
  EXPECT_EQ(wnd_->Wake(0), 0) << "a destroyed window takes no wake";
}

TEST_F(WakeTest, NoneAfterTheObjectIsDeleted) {
  wnd_->Wake(0);
  bool gone = false;
  auto* sink = NewSink(&gone);
  int users = 0;
  sink->onUser = [&](int*) { ++users; };
  Zwnd* other = mgr_->NvoVntPopup(u"o", 0, 0, 50, 50, sink, nullptr);
  other->Wake(0);
  mgr_->DelVnt(other);  // pending wake, then the object goes before the loop runs
  ASSERT_TRUE(RunUntil([&] { return users_ == 1; }));
  RunFor(50);
  EXPECT_EQ(users, 0);
  delete sink;
}

TEST_F(WakeTest, ADetachedWindowIsNotCalled) {
  wnd_->Wake(0);
  mgr_->CloseVnt(wnd_);
  RunFor(60);
  EXPECT_EQ(users_, 0);
  EXPECT_FALSE(deleted_) << "closed through the manager: the owner is not deleted";
  mgr_->DelVnt(wnd_);
  delete sink_;
}

}  // namespace
