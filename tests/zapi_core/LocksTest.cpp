// Threads, events, mutexes and the reader/writer lock, exercised from several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tables/Locks.h"
#include "tables/Threads.h"

using namespace zapi;
using namespace std::chrono_literals;

namespace {

// Polls until the condition holds; false after five seconds, so a hang fails the test.
template <typename F>
bool WaitFor(F cond) {
  // The steady clock is not moved by changes to the system time. The condition is tested before
  // the deadline, so one that already holds returns at once.
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// The window in which something must not happen.
void QuietWindow() { std::this_thread::sleep_for(50ms); }

// Records the order in which threads got in. It has a mutex of its own, so the log stays sound
// even if the lock under test fails.
class OrderLog {
public:
  void Add(const std::string& s) {
    std::lock_guard lock(m_);
    log_.push_back(s);
  }
  // Returns a copy made under the mutex, so the caller can compare it while other threads still
  // add entries.
  std::vector<std::string> Get() {
    std::lock_guard lock(m_);
    return log_;
  }

private:
  std::mutex m_;
  std::vector<std::string> log_;
};

}  // namespace

TEST(RwLock, WaitingWriterKeepsLaterReadersOut) {
  void* lock = nullptr;
  RwlNvo(&lock, 0);
  ASSERT_NE(lock, nullptr);
  OrderLog log;

  // Held by the main thread until the log has been checked, which keeps the writer blocked all
  // that time.
  RwlRead(lock);  // a reader is inside
  std::thread writer([&] {
    RwlWrite(lock);
    log.Add("writer");
    RwlWriteEnd(lock);
  });
  // The writer has to be registered before the second reader starts; otherwise that reader could
  // enter beside the first and log ahead of it. WriterIn() turns true while the writer is still
  // waiting.
  ASSERT_TRUE(WaitFor([&] { return static_cast<RwLock*>(lock)->WriterIn(); }));

  std::thread reader([&] {
    RwlRead(lock);
    log.Add("reader");
    RwlReadEnd(lock);
  });
  QuietWindow();
  EXPECT_TRUE(log.Get().empty()) << "the writer waits for the reader inside; the new reader waits for the writer";

  // Once the last reader inside leaves, the writer goes first and the reader queued behind it
  // follows, which gives the order checked below.
  RwlReadEnd(lock);
  writer.join();
  reader.join();
  EXPECT_EQ(log.Get(), (std::vector<std::string>{"writer", "reader"}));
  RwlDel(lock);
}

TEST(RwLock, ReadersShareAndWritersExclude) {
  void* lock = nullptr;
  RwlNvo(&lock, 0);

  RwlRead(lock);
  std::atomic<bool> secondIn{false};
  std::thread second([&] {
    RwlRead(lock);
    secondIn = true;
    RwlReadEnd(lock);
  });
  // The main thread still holds its own read side, so the flag can only turn true if two readers
  // are inside together.
  EXPECT_TRUE(WaitFor([&] { return secondIn.load(); })) << "a second reader enters beside the first";
  second.join();
  RwlReadEnd(lock);

  std::atomic<int> readersIn{0};
  std::atomic<bool> overlap{false};
  // A plain int on purpose: two writers inside at once could lose an increment, and 4 writers of
  // 1000 rounds each must end at exactly 4000.
  int shared = 0;  // changed only under the writer side
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      for (int k = 0; k < 1000; ++k) {
        RwlRead(lock);
        // Raised and lowered entirely inside the read side, so a writer that sees a value other
        // than 0 has shared the lock with a reader.
        ++readersIn;
        --readersIn;
        RwlReadEnd(lock);
      }
    });
    threads.emplace_back([&] {
      for (int k = 0; k < 1000; ++k) {
        RwlWrite(lock);
        if (readersIn.load() != 0) overlap = true;
        ++shared;
        RwlWriteEnd(lock);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_FALSE(overlap.load());
  EXPECT_EQ(shared, 4000);
  RwlDel(lock);
}

TEST(RwLock, GuardedCreationMakesOneLockForRacingThreads) {
  // Both creation functions have the same signature, so one loop covers the reader/writer lock and
  // the mutex.
  for (auto nvo : {&RwlNvo, &MtxNvo}) {
    void* place = nullptr;
    std::vector<void*> seen(8);
    std::vector<std::thread> threads;
    // Holds the threads in a spin until all eight have been started, so that their creation calls
    // really collide.
    std::atomic<bool> go{false};
    for (int i = 0; i < 8; ++i)
      threads.emplace_back([&, i] {
        while (!go) std::this_thread::yield();
        // The second argument 1 asks for guarded creation; the tests that create a lock from a
        // single thread pass 0.
        nvo(&place, 1);
        seen[i] = place;
      });
    go = true;
    for (auto& t : threads) t.join();
    // A thread that had created a second lock, or seen one that was later replaced, would have
    // kept a different pointer.
    for (void* p : seen) EXPECT_EQ(p, place);
    if (nvo == &RwlNvo)
      RwlDel(place);
    else
      MtxDel(place);
  }
}

TEST(Mutex, GuardsExcludeOtherThreadsAndNest) {
  void* mtx = nullptr;
  MtxNvo(&mtx, 0);
  // Not atomic, so only the mutex protects it: 6 threads of 2000 rounds give 12000 unless
  // increments are lost.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 2000; ++k) {
        // Each wait returns a guard, and it is the guard, not the mutex, that is passed to
        // MtxRelease, the inner one first.
        void* outer = MtxWait(mtx);
        void* inner = MtxWait(mtx);  // the holder may take it again
        ++counter;
        MtxRelease(inner);
        MtxRelease(outer);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 12000);

  // A guard of no mutex holds nothing and releases cleanly; null guards are ignored.
  MtxRelease(MtxWait(nullptr));
  MtxRelease(nullptr);
  MtxDel(mtx);
  MtxDel(nullptr);
}

TEST(Event, AutoResetWakesOneWaiterPerSet) {
  void* ev = EvntNvo();
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 2; ++i)
    waiters.emplace_back([&] {
      EXPECT_EQ(EvntWait(ev), kWaitSignalled);
      ++woken;
    });
  QuietWindow();
  EXPECT_EQ(woken.load(), 0) << "not signalled at creation";

  EXPECT_EQ(EvntSet(ev), 1);
  // Which of the two threads wakes is not fixed, so only the count is checked. The quiet window
  // after it gives the other thread time to wake wrongly.
  ASSERT_TRUE(WaitFor([&] { return woken.load() == 1; }));
  QuietWindow();
  EXPECT_EQ(woken.load(), 1) << "one set releases one waiter";

  EXPECT_EQ(EvntSet(ev), 1);
  for (auto& t : waiters) t.join();
  EXPECT_EQ(woken.load(), 2);
  EXPECT_EQ(EvntDel(ev), 1);
}

TEST(Event, SignalWaitsForTheNextWaiterUnlessReset) {
  void* ev = EvntNvo();
  EvntSet(ev);
  EXPECT_EQ(EvntWait(ev), kWaitSignalled);  // kept until taken, then reset

  std::atomic<bool> woke{false};
  EvntSet(ev);
  // The reset comes before the waiter starts, so the waiter can find no signal and has to block
  // until the later set.
  EXPECT_EQ(EvntReset(ev), 1);
  std::thread waiter([&] {
    EvntWait(ev);
    woke = true;
  });
  QuietWindow();
  EXPECT_FALSE(woke.load()) << "a reset drops the pending signal";
  EvntSet(ev);
  waiter.join();
  EXPECT_TRUE(woke.load());
  EvntDel(ev);
}

TEST(Event, NullAndForeignHandlesFailCleanly) {
  EXPECT_EQ(EvntSet(nullptr), 0);
  EXPECT_EQ(EvntReset(nullptr), 0);
  EXPECT_EQ(EvntWait(nullptr), kWaitFailed);
  EXPECT_EQ(EvntDel(nullptr), 0);
  EXPECT_EQ(ThrClose(nullptr), 0);
}

namespace {
unsigned CountRoutine(void* param) {
  static_cast<std::atomic<int>*>(param)->fetch_add(1);
  return 7;
}
}  // namespace

TEST(Thread, HandleSignalsWhenTheRoutineEnds) {
  std::atomic<int> ran{0};
  void* h = ThrStart(CountRoutine, &ran);
  ASSERT_NE(h, nullptr);
  // A thread handle is waited on with the same call as an event. The wait returns only after the
  // routine has ended, so the counter can be read straight away.
  EXPECT_EQ(EvntWait(h), kWaitSignalled);
  EXPECT_EQ(ran.load(), 1);
  EXPECT_EQ(EvntSet(h), 0) << "a thread handle is no event";
  EXPECT_EQ(ThrClose(h), 1);
  EXPECT_EQ(ThrStart(nullptr, nullptr), nullptr);
}

TEST(Thread, ClosingTheHandleLeavesTheThreadRunning) {
  void* gate = EvntNvo();
  std::atomic<int> ran{0};
  // The thread uses the job and the gate after its handle is closed, so both must live until the
  // counter shows that it has got past them.
  struct Job {
    void* gate;
    std::atomic<int>* ran;
  } job{gate, &ran};
  void* h = ThrStart(
      [](void* p) -> unsigned {
        auto* j = static_cast<Job*>(p);
        EvntWait(j->gate);
        j->ran->fetch_add(1);
        return 0;
      },
      &job);
  ASSERT_NE(h, nullptr);
  // The gate is still unset, so the thread cannot have finished; the count seen later proves that
  // it outlived its handle.
  EXPECT_EQ(ThrClose(h), 1);
  EvntSet(gate);
  // With the handle closed there is nothing left to wait on, so the counter is polled.
  EXPECT_TRUE(WaitFor([&] { return ran.load() == 1; }));
  EvntDel(gate);
}

TEST(Time, TimeGetFillsLocalFieldsAndSleepWaits) {
  int y, mo, d, dow, h, mi, s, ms;
  int r = TimeGet(&y, &mo, &d, &dow, &h, &mi, &s, &ms);
  EXPECT_EQ(r, ms);
  EXPECT_GE(y, 2024);
  EXPECT_TRUE(mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && dow >= 0 && dow <= 6);
  EXPECT_TRUE(h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59 && ms >= 0 && ms <= 999);
  // Each output pointer may be null, for callers that want only some fields.
  TimeGet(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);

  auto t0 = std::chrono::steady_clock::now();
  ThrSleep(20);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, 20ms);
  ThrSleep(-5);
}
