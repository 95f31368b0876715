// Mutex boxes and guards, the reader/writer lock, and guarded one-time creation.
#include "tables/Locks.h"

namespace zapi {

namespace {

// The mutex may be taken again by the thread that holds it, as the system's mutexes may.
struct MutexBox {
  std::recursive_mutex m;
};

struct MutexGuard {
  MutexBox* held = nullptr;  // not owned; null when nothing was taken
};

// Creates into *place; guarded creation happens once even when threads race.
template <typename T>
void NvoInto(void** place, int guarded) {
  if (!place) return;
  if (!guarded) {
    *place = new T;
    return;
  }
  std::lock_guard lock(CreationMutex());
  if (!*place) *place = new T;
}

}  // namespace

std::mutex& CreationMutex() {
  static std::mutex m;
  return m;
}

void RwLock::Read() {
  std::lock_guard outer(outer_);
  std::lock_guard inner(inner_);
  ++readers_;
}

void RwLock::ReadEnd() {
  std::lock_guard inner(inner_);
  if (readers_ > 0 && --readers_ == 0) noReaders_.notify_all();
}

void RwLock::Write() {
  outer_.lock();
  WaitNoReaders();
}

void RwLock::WriteEnd() { outer_.unlock(); }

void RwLock::WaitNoReaders() {
  std::unique_lock inner(inner_);
  noReaders_.wait(inner, [&] { return readers_ == 0; });
}

bool RwLock::WriterIn() {
  if (!outer_.try_lock()) return true;
  outer_.unlock();
  return false;
}

void MtxNvo(void** place, int guarded) { NvoInto<MutexBox>(place, guarded); }

void MtxDel(void* mutex) { delete static_cast<MutexBox*>(mutex); }

void* MtxWait(void* mutex) {
  auto* guard = new MutexGuard;
  if (auto* box = static_cast<MutexBox*>(mutex)) {
    box->m.lock();
    guard->held = box;
  }
  return guard;
}

void MtxRelease(void* guard) {
  auto* g = static_cast<MutexGuard*>(guard);
  if (!g) return;
  if (g->held) g->held->m.unlock();
  delete g;
}

void RwlNvo(void** place, int guarded) { NvoInto<RwLock>(place, guarded); }

void RwlDel(void* lock) {
  auto* l = static_cast<RwLock*>(lock);
  if (!l) return;
  l->WaitNoReaders();
  delete l;
}

void RwlRead(void* lock) {
  if (lock) static_cast<RwLock*>(lock)->Read();
}
void RwlReadEnd(void* lock) {
  if (lock) static_cast<RwLock*>(lock)->ReadEnd();
}
void RwlWrite(void* lock) {
  if (lock) static_cast<RwLock*>(lock)->Write();
}
void RwlWriteEnd(void* lock) {
  if (lock) static_cast<RwLock*>(lock)->WriteEnd();
}

}  // namespace zapi
