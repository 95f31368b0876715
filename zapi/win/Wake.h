// WakeCell: the wake-up of one window. Any thread may wake it; the window takes exactly
// one VntZ::OnUser on the user-interface thread per pending wake, and none once stopped.
#pragma once

#include <memory>
#include <mutex>

class Zwnd2;

class WakeCell : public std::enable_shared_from_this<WakeCell> {
public:
  explicit WakeCell(Zwnd2* wnd) : wnd_(wnd) {}

  // Any thread. A non-zero delay is kept process-wide when none is pending (the first
  // pending request wins); the wake-up waits that long first. 0 once stopped.
  int Wake(int delayMs);
  // User-interface thread: empties the cell; a pending wake-up then does nothing.
  void Stop();

private:
  static int OnCycle(void* self);
  static int OnDelayed(void* self);
  static int OnDeferred(void* self);
  void Schedule(int (*fn)(void*), int delayMs);
  void Deliver(bool delayed);

  std::mutex m_;
  Zwnd2* wnd_;            // the cell: the window to wake, null once stopped
  bool signaled_ = false; // the wake event: set by Wake, cleared when a cycle starts
  bool busy_ = false;     // a cycle is scheduled, waiting or delivering
};
