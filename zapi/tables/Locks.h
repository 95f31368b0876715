// Mutexes and the reader/writer lock of the service table, and the creation mutex.
#pragma once

#include <condition_variable>
#include <mutex>

#include "api/ApiTbl.h"

namespace zapi {

// Reader/writer lock with writer preference: a writer takes the outer section and keeps it,
// so readers that come after a waiting writer queue behind it; then it waits until the
// readers already inside have left. A thread must not take the reader side while it holds
// the writer side.
class RwLock {
public:
  void Read();
  void ReadEnd();
  void Write();
  void WriteEnd();
  // Waits until no reader is inside (before the lock is destroyed).
  void WaitNoReaders();
  // True while a writer holds the lock or waits for the readers inside to leave; asked
  // from a thread other than the writer (watchdogs and tests).
  bool WriterIn();

private:
  std::recursive_mutex outer_;  // held by a writer for its whole turn
  std::mutex inner_;            // guards readers_
  std::condition_variable noReaders_;
  int readers_ = 0;
};

// Scoped sides of a RwLock.
struct RwReadGuard {
  explicit RwReadGuard(RwLock& l) : lock(l) { lock.Read(); }
  ~RwReadGuard() { lock.ReadEnd(); }
  RwReadGuard(const RwReadGuard&) = delete;
  RwReadGuard& operator=(const RwReadGuard&) = delete;
  RwLock& lock;
};
struct RwWriteGuard {
  explicit RwWriteGuard(RwLock& l) : lock(l) { lock.Write(); }
  ~RwWriteGuard() { lock.WriteEnd(); }
  RwWriteGuard(const RwWriteGuard&) = delete;
  RwWriteGuard& operator=(const RwWriteGuard&) = delete;
  RwLock& lock;
};

// Taken only to create shared locks exactly once (MtxNvo and RwlNvo in guarded mode).
std::mutex& CreationMutex();

void MtxNvo(void** place, int guarded);
void MtxDel(void* mutex);
void* MtxWait(void* mutex);  // guard; its mutex pointer is null when there was none
void MtxRelease(void* guard);

void RwlNvo(void** place, int guarded);
void RwlDel(void* lock);
void RwlRead(void* lock);
void RwlReadEnd(void* lock);
void RwlWrite(void* lock);
void RwlWriteEnd(void* lock);

}  // namespace zapi
