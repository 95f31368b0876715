// Threads and events over the C++ standard library; time from the system clock.
#include "tables/Threads.h"

#include <errno.h>
#include <sched.h>
#include <time.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "tables/Handle.h"
#include "tables/Platform.h"

namespace zapi {

// The object is built on the first call, which the language makes safe between threads, and each
// later call returns the same one.
PlatformState& State() {
  static PlatformState state;
  return state;
}

namespace {

// Shared by the thread and its handle, so that either may go first.
struct ThreadState {
  std::mutex m;
  std::condition_variable cv;
  // Guarded by m. It goes from false to true once and is not reset, so waits made after the end
  // return at once, however many there are.
  bool done = false;
};

// Closing the handle leaves the thread running, as closing a thread handle does.
class ThreadHandle final : public Handle {
public:
  explicit ThreadHandle(std::shared_ptr<ThreadState> s) : state_(std::move(s)) {}
  int Wait() override {
    std::unique_lock lock(state_->m);
    // The condition is tested before sleeping, so a thread that ended before the wait began is not
    // missed.
    state_->cv.wait(lock, [&] { return state_->done; });
    return kWaitSignalled;
  }

private:
  std::shared_ptr<ThreadState> state_;
};

// An event that remembers its signal until a waiter takes it. Setting it twice with no wait in
// between still releases only one waiter.
class EventHandle final : public Handle {
public:
  void Set() {
    std::lock_guard lock(m_);
    signalled_ = true;
    cv_.notify_one();
  }
  void Reset() {
    std::lock_guard lock(m_);
    signalled_ = false;
  }
  // Auto-reset: one waiter takes the signal.
  int Wait() override {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return signalled_; });
    signalled_ = false;
    return kWaitSignalled;
  }

private:
  std::mutex m_;
  std::condition_variable cv_;
  bool signalled_ = false;
};

// The void pointer must go back to Handle first, the type it was made from. The dynamic cast then
// gives null for other kinds of handle, so EvntSet on a thread handle returns 0.
EventHandle* AsEvent(void* h) { return dynamic_cast<EventHandle*>(static_cast<Handle*>(h)); }

}  // namespace

void* ThrStart(ZThrProc routine, void* param) {
  if (!routine) return nullptr;
  try {
    auto state = std::make_shared<ThreadState>();
    // The lambda holds its own shared pointer, so the state outlives a handle closed while the
    // routine still runs.
    std::thread t([state, routine, param] {
      try {
        routine(param);
      } catch (...) {
        // A routine of another library must not throw; its thread still ends cleanly.
      }
      // Reached after a caught exception too, so waiters are released either way.
      std::lock_guard lock(state->m);
      state->done = true;
      state->cv.notify_all();
    });
    // Destroying a std::thread that is still joinable would terminate the process; waiting goes
    // through the shared state instead.
    t.detach();
    return static_cast<Handle*>(new ThreadHandle(std::move(state)));
  } catch (...) {
    return nullptr;
  }
}

int ThrClose(void* handle) {
  if (!handle) return 0;
  delete static_cast<Handle*>(handle);
  return 1;
}

void* EvntNvo() { return static_cast<Handle*>(new EventHandle); }

int EvntSet(void* event) {
  EventHandle* e = event ? AsEvent(event) : nullptr;
  if (!e) return 0;
  e->Set();
  return 1;
}

int EvntReset(void* event) {
  EventHandle* e = event ? AsEvent(event) : nullptr;
  if (!e) return 0;
  e->Reset();
  return 1;
}

int EvntWait(void* handle) {
  if (!handle) return kWaitFailed;
  return static_cast<Handle*>(handle)->Wait();
}

int EvntDel(void* handle) { return ThrClose(handle); }

void ThrSleep(int ms) {
  // Comes before the test, so a time of 0 or less still gives up the processor once.
  sched_yield();
  if (ms <= 0) return;
  // For 2500 ms this gives 2 seconds and 500000000 nanoseconds.
  timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // When a signal interrupts the sleep, the time left is written back into ts, so the next round
  // sleeps only the remainder.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

int TimeGet(int* year, int* month, int* day, int* dayOfWeek, int* hour, int* minute, int* second,
            int* millisecond) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  int ms = static_cast<int>(now.tv_nsec / 1000000);
  if (year) *year = local.tm_year + 1900;
  if (month) *month = local.tm_mon + 1;
  if (day) *day = local.tm_mday;
  if (dayOfWeek) *dayOfWeek = local.tm_wday;
  if (hour) *hour = local.tm_hour;
  if (minute) *minute = local.tm_min;
  // The C library may report second 60 for a leap second; callers get 59 at most.
  if (second) *second = local.tm_sec > 59 ? 59 : local.tm_sec;
  if (millisecond) *millisecond = ms;
  return ms;
}

// Runs exit handlers and static destructors, but not the destructors of the callers' local
// objects.
void ProcExit() { std::exit(1); }

void Nop() {}

}  // namespace zapi
