// The event queue under worker threads: four threads add while the user-interface thread
// drains. Built alone so that it can also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "support/ApiTblDouble.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/base/VntEvntGrp2.h"

namespace {

// Four worker threads add while the user-interface thread drains; every event arrives once,
// and within one priority each thread's events come out in the order it added them.
TEST(QueueThreads, WorkersAddWhileTheInterfaceThreadDrains) {
  ApiTblDouble api;
  VntEvntGrp2 q(api.Tbl(), nullptr);
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2500;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&q, &running, t] {
      for (int i = 0; i < kPerThread; ++i) {
        const int seq = t * kPerThread + i;
        switch (i % 3) {
          case 0: q.AddKey(seq, kKeyChar, 0, 0, 0); break;                     // priority 5
          case 1: q.AddMouse(kMouseMove, seq, t, 0, 0, 0); break;              // priority 5
          default: q.AddFileData(u"f", sizeof seq, &seq); break;               // priority 1
        }
      }
      --running;
    });
  }
  int served = 0;
  std::array<std::array<int, 2>, kThreads> last{};  // per thread: last seq at priority 1, 5
  for (auto& l : last) l = {-1, -1};
  bool ordered = true;
  while (running > 0 || q.GetFirst()) {
    VnEvnt* e = q.GetFirst();
    if (!e) {
      std::this_thread::yield();
      continue;
    }
    int seq = -1, prioSlot = e->GetPrio() == 1 ? 0 : 1;
    if (e->GetType() == kEvntKey) {
      seq = static_cast<VnEvntK*>(e)->GetKey(nullptr);
    } else if (e->GetType() == kEvntMouse) {
      int kind, y;
      static_cast<VnEvntM*>(e)->GetMouse(&kind, &seq, &y);
    } else {
      int size;
      const unsigned char* b;
      static_cast<VnEvntI*>(e)->GetData(&size, nullptr, &b);
      std::memcpy(&seq, b, sizeof seq);
    }
    const int thread = seq / kPerThread;
    if (seq <= last[thread][prioSlot]) ordered = false;
    last[thread][prioSlot] = seq;
    q.DelEvnt(e);
    ++served;
  }
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(served, kThreads * kPerThread);
  EXPECT_TRUE(ordered);
  EXPECT_EQ(q.GetCount(), 0);
}

}  // namespace
