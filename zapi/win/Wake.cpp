#include "zapi/win/Wake.h"

#include <glib.h>

#include "zapi/win/WinCtx.h"
#include "zapi/win/Zwnd2.h"

namespace {

void FreeRef(void* p) { delete static_cast<std::shared_ptr<WakeCell>*>(p); }

WakeCell* Self(void* p) { return static_cast<std::shared_ptr<WakeCell>*>(p)->get(); }

}  // namespace

int WakeCell::Wake(int delayMs) {
  if (delayMs != 0) {
    int none = 0;
    Ctx().wakeDelay.compare_exchange_strong(none, delayMs);
  }
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!wnd_) return 0;
    signaled_ = true;
    if (busy_) return 1;
    busy_ = true;
  }
  Schedule(&WakeCell::OnCycle, 0);
  return 1;
}

void WakeCell::Stop() {
  std::lock_guard<std::mutex> lock(m_);
  wnd_ = nullptr;
  signaled_ = false;
}

// The source holds a reference of its own, so the cell outlives its window when it must.
void WakeCell::Schedule(int (*fn)(void*), int delayMs) {
  GSource* s = delayMs > 0 ? g_timeout_source_new(static_cast<guint>(delayMs)) : g_idle_source_new();
  g_source_set_priority(s, G_PRIORITY_DEFAULT);
  g_source_set_callback(s, reinterpret_cast<GSourceFunc>(fn),
                        new std::shared_ptr<WakeCell>(shared_from_this()), FreeRef);
  g_source_attach(s, g_main_context_default());
  g_source_unref(s);
}

int WakeCell::OnCycle(void* p) {
  WakeCell* self = Self(p);
  {
    std::lock_guard<std::mutex> lock(self->m_);
    self->signaled_ = false;
    if (!self->wnd_) {
      self->busy_ = false;
      return G_SOURCE_REMOVE;
    }
  }
  int delay = Ctx().wakeDelay.load();
  if (delay != 0)
    self->Schedule(&WakeCell::OnDelayed, delay);
  else
    self->Deliver(false);
  return G_SOURCE_REMOVE;
}

int WakeCell::OnDeferred(void* p) {
  Self(p)->Deliver(false);
  return G_SOURCE_REMOVE;
}

int WakeCell::OnDelayed(void* p) {
  Self(p)->Deliver(true);
  return G_SOURCE_REMOVE;
}

void WakeCell::Deliver(bool delayed) {
  if (delayed) Ctx().wakeDelay.store(0);
  // A clipboard read runs a nested loop: the owner is inside a call of its own, so the
  // wake-up waits until the read is over.
  if (Ctx().clipReads > 0) {
    Schedule(&WakeCell::OnDeferred, 10);
    return;
  }
  Zwnd2* w;
  {
    std::lock_guard<std::mutex> lock(m_);
    w = wnd_;
  }
  if (w) w->DeliverWake();  // may stop the cell or delete the window
  bool again;
  {
    std::lock_guard<std::mutex> lock(m_);
    again = signaled_ && wnd_;
    if (!again) busy_ = false;
  }
  if (again) Schedule(&WakeCell::OnCycle, 0);
}
