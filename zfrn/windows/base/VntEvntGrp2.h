// VntEvntGrp2: a framework window's priority queue of events.
#pragma once

#include <mutex>

#include "zfrn/windows/base/VnEvnt.h"

struct ApiTbl;
struct XmlTbl;

// Events sorted by priority, arrival order within a priority. Adds may come from any
// thread; GetFirst and DelEvnt run on the user-interface thread; all three hold the lock.
// The lock is an auto-reset event of the platform table; without a table (element tests)
// the queue's own mutex stands in for it.
class VntEvntGrp2 final : public VnEvntGrp {
public:
  // The array grows by this many entries at a time.
  static constexpr int kGrowBy = 10;

  VntEvntGrp2(ApiTbl* api, XmlTbl* xml);
  // Deletes every queued event; takes no lock (nothing else may use the queue by then).
  ~VntEvntGrp2() override;
  VntEvntGrp2(const VntEvntGrp2&) = delete;
  VntEvntGrp2& operator=(const VntEvntGrp2&) = delete;

  // ORDER VnEvntGrp
  VnEvnt* GetFirst() override;
  void DelEvnt(VnEvnt* e) override;
  void AddKey(int key, int kind, int shift, int ctrl, int alt) override;
  void AddMouse(int kind, int x, int y, int shift, int ctrl, int alt) override;
  void AddScr(Objeto* scr, const zchar* call, int bpCount, const int* bps) override;
  void AddAction(int code, int num, const zchar* t1, const zchar* t2, const zchar* t3,
                 const zchar* t4, const zchar* t5, const zchar* t6, const zchar* t7,
                 const zchar* t8, void* value, EXml* xml) override;
  void AddCloseDlg() override;
  void AddCloseRep() override;
  void AddFileData(const zchar* name, int size, const void* bytes) override;

  // ---- Not slots ----
  int GetCount();
  int GetCapacity();  // entries of the array
  VnEvnt* GetAt(int i);  // null out of range; for tests and the step's look-ahead

private:
  void Insert(VnEvnt* e);
  void Lock();
  void Unlock();

  ApiTbl* api_;           // not owned
  XmlTbl* xml_;           // not owned: makes the actions' parameter lists
  void* lock_ = nullptr;  // the platform event; owned
  std::mutex mutex_;      // the lock without a platform table
  VnEvnt** items_ = nullptr;  // owned array of capacity_ entries, count_ used
  int count_ = 0;
  int capacity_ = 0;
};
