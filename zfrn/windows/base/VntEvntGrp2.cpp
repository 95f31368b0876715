// The event queue: insertion by priority, growth in steps of ten, and its lock.
#include "zfrn/windows/base/VntEvntGrp2.h"

#include <algorithm>

#include "api/ApiTbl.h"
#include "zfrn/windows/base/VnEvnt2.h"

VntEvntGrp2::VntEvntGrp2(ApiTbl* api, XmlTbl* xml) : api_(api), xml_(xml) {
  if (api_ && api_->EvntNvo) lock_ = api_->EvntNvo();
  // The event starts unsignalled; setting it once makes the lock free.
  if (lock_) api_->EvntSet(lock_);
}

VntEvntGrp2::~VntEvntGrp2() {
  for (int i = 0; i < count_; ++i) delete items_[i];
  delete[] items_;
  if (lock_) api_->EvntDel(lock_);
}

void VntEvntGrp2::Lock() {
  if (!lock_) {
    mutex_.lock();
    return;
  }
  api_->EvntWait(lock_);
  api_->EvntReset(lock_);
}

void VntEvntGrp2::Unlock() {
  if (!lock_) {
    mutex_.unlock();
    return;
  }
  api_->EvntSet(lock_);
}

VnEvnt* VntEvntGrp2::GetFirst() {
  Lock();
  VnEvnt* e = count_ > 0 ? items_[0] : nullptr;
  Unlock();
  return e;
}

void VntEvntGrp2::DelEvnt(VnEvnt* e) {
  if (!e) return;
  Lock();
  int at = -1;
  for (int i = 0; i < count_; ++i) {
    if (items_[i] == e) {
      at = i;
      break;
    }
  }
  if (at >= 0) {
    std::copy(items_ + at + 1, items_ + count_, items_ + at);
    --count_;
  }
  Unlock();
  // An event that is not queued is not ours to delete.
  if (at >= 0) delete e;
}

void VntEvntGrp2::Insert(VnEvnt* e) {
  const int prio = e->GetPrio();
  Lock();
  if (count_ >= capacity_) {
    VnEvnt** grown = new VnEvnt*[capacity_ + kGrowBy];
    std::copy(items_, items_ + count_, grown);
    delete[] items_;
    items_ = grown;
    capacity_ += kGrowBy;
  }
  // Before the first event of a strictly greater priority, so that equal priorities keep
  // their arrival order; searched from the end, where a new event usually goes.
  int at = count_;
  while (at > 0 && items_[at - 1]->GetPrio() > prio) --at;
  std::copy_backward(items_ + at, items_ + count_, items_ + count_ + 1);
  items_[at] = e;
  ++count_;
  Unlock();
}

void VntEvntGrp2::AddKey(int key, int kind, int shift, int ctrl, int alt) {
  Insert(new VnEvntK2(key, kind, shift, ctrl, alt));
}

void VntEvntGrp2::AddMouse(int kind, int x, int y, int shift, int ctrl, int alt) {
  Insert(new VnEvntM2(kind, x, y, shift, ctrl, alt));
}

void VntEvntGrp2::AddScr(Objeto* scr, const zchar* call, int bpCount, const int* bps) {
  Insert(new VnEvntS2(scr, call, bpCount, bps));
}

void VntEvntGrp2::AddAction(int code, int num, const zchar* t1, const zchar* t2,
                            const zchar* t3, const zchar* t4, const zchar* t5, const zchar* t6,
                            const zchar* t7, const zchar* t8, void* value, EXml* xml) {
  const zchar* texts[8] = {t1, t2, t3, t4, t5, t6, t7, t8};
  Insert(new VnEvntA2(xml_, code, num, texts, value, xml));
}

void VntEvntGrp2::AddCloseDlg() { Insert(new VnEvntD2); }

void VntEvntGrp2::AddCloseRep() { Insert(new VnEvntR2); }

void VntEvntGrp2::AddFileData(const zchar* name, int size, const void* bytes) {
  Insert(new VnEvntI2(name, size, bytes));
}

int VntEvntGrp2::GetCount() {
  Lock();
  const int n = count_;
  Unlock();
  return n;
}

int VntEvntGrp2::GetCapacity() {
  Lock();
  const int n = capacity_;
  Unlock();
  return n;
}

VnEvnt* VntEvntGrp2::GetAt(int i) {
  Lock();
  VnEvnt* e = i >= 0 && i < count_ ? items_[i] : nullptr;
  Unlock();
  return e;
}
