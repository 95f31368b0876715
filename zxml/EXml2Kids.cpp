// The element's children: the child list, the child-name index and its shared-name state.
#include <algorithm>
#include <atomic>
#include <typeinfo>
#include <vector>

#include "shared/Dates.h"
#include "shared/ztext.h"
#include "zxml/EXml2.h"
#include "zxml/NoThrow.h"

namespace {

// Operations that append children up to a position or occurrence refuse to append more
// than this many at once: an index that came from a negative number must not exhaust
// memory.
constexpr size_t kMaxGrowth = size_t{1} << 24;

// A child list this short keeps its room when emptied.
constexpr size_t kKeptKids = 8;

// Neither attributes nor children nor the caller's pointer.
bool Leaf(EXml* e) { return !e->GetAttCount() && !e->GetChildCount(nullptr) && !e->GetUserData(); }

// The element as ours when it is one, so that its fields can be read without virtual calls.
EXml2* Own(EXml* e) { return typeid(*e) == typeid(EXml2) ? static_cast<EXml2*>(e) : nullptr; }

// Two names alike, unset counting as its own value.
bool SameTxt(const zchar* a, const zchar* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

}  // namespace

// ---- The child-name index ------------------------------------------------------------------

EXml2::EXml2(const zchar* name, const zchar* val) : AXml2(name, val) {}

void EXml2::EnterKid(size_t pos) {
  ElmData& d = *data_;
  d.stamp = 0;
  ElmData::Kid& k = d.kids[pos];
  const zchar* name = k.elm->GetName();
  k.key = ChildIndex::kNone;
  if (!*name) {
    d.nameState = 2;
    return;
  }
  if (d.nameState == 0) {
    d.sharedName = name;
    d.nameState = 1;
  } else if (d.nameState == 1 && d.sharedName != name) {
    d.nameState = 2;
  }
  k.key = d.kidIdx.Enter(name, pos);
}

void EXml2::LeaveKid(size_t pos) {
  data_->stamp = 0;
  ElmData::Kid& k = data_->kids[pos];
  data_->kidIdx.Remove(k.key, pos);
  k.key = ChildIndex::kNone;
}

void EXml2::LeaveKidsFrom(size_t pos) {
  for (size_t p = pos; p < KidCount(); ++p) LeaveKid(p);
}

void EXml2::EnterKidsFrom(size_t pos) {
  for (size_t p = pos; p < KidCount(); ++p) EnterKid(p);
}

EXml2* EXml2::AppendKid(EXml2* kid) {
  std::unique_ptr<EXml2> own(kid);
  ElmData& d = Data();
  d.kids.push_back({kid, ChildIndex::kNone});
  own.release();
  try {
    EnterKid(d.kids.size() - 1);
  } catch (...) {
    d.kids.pop_back();
    delete kid;
    throw;
  }
  return kid;
}

EXml2* EXml2::NewKid(const zchar* name, const zchar* text) { return new EXml2(name, text); }

// Position of the occurrence-th child bearing the name, or -1.
ptrdiff_t EXml2::KidPos(const zchar* name, size_t occurrence) {
  if (!name || !*name || !data_) return -1;
  size_t n = data_->kids.size();
  if (data_->nameState == 1 && data_->sharedName == name)
    return occurrence < n ? static_cast<ptrdiff_t>(occurrence) : -1;
  const PosList* list = data_->kidIdx.Find(name);
  if (!list || occurrence >= list->Size()) return -1;
  size_t pos = list->At(occurrence);
  return pos < n ? static_cast<ptrdiff_t>(pos) : -1;
}

// Deletes the children whose positions are marked and re-enters the ones that moved.
void EXml2::EraseKids(const std::vector<bool>& doomed, size_t first) {
  ElmData& d = *data_;
  d.stamp = 0;
  LeaveKidsFrom(first);
  size_t w = first;
  for (size_t r = first; r < d.kids.size(); ++r) {
    if (r < doomed.size() && doomed[r])
      delete d.kids[r].elm;
    else
      d.kids[w++] = d.kids[r];
  }
  d.kids.resize(w);
  EnterKidsFrom(first);
}

void EXml2::ReindexKids(std::vector<EXml2*>&& order, bool rename) {
  ElmData& d = Data();
  d.stamp = 0;
  d.kidIdx.Clear();
  d.kids.clear();  // keeps its room: no allocation below
  for (EXml2* e : order) d.kids.push_back({e, ChildIndex::kNone});
  for (size_t p = 0; p < d.kids.size(); ++p) {
    if (rename) {
      zchar buf[kNumTxtRoom];
      d.kids[p].elm->SetName(CodedName(buf, u'r', static_cast<int64_t>(p)));
    }
    EnterKid(p);
  }
}

// ---- Counting and finding ------------------------------------------------------------------

size_t EXml2::GetChildCount(const zchar* name) {
  if (!name) return KidCount();
  if (!data_) return 0;
  if (data_->nameState == 1 && data_->sharedName == name) return data_->kids.size();
  const PosList* list = data_->kidIdx.Find(name);
  return list ? list->Size() : 0;
}

// Handed out from one counter of the process, so that no two lists, nor one list before
// and after a change, ever share a stamp; every change of the kids or their index sets it
// back to 0.
uint64_t EXml2::GetKidsStamp() {
  static std::atomic<uint64_t> issued{0};
  if (!data_) return 0;
  if (!data_->stamp) data_->stamp = issued.fetch_add(1, std::memory_order_relaxed) + 1;
  return data_->stamp;
}

size_t EXml2::GetChildIndex(const zchar* name, size_t occurrence) {
  return static_cast<size_t>(KidPos(name, occurrence) + 1);
}

EXml* EXml2::GetChild(const zchar* name, size_t occurrence, int create, int reset) {
  if (!name || !*name) return nullptr;
  if (!KidCount() && !create) return nullptr;
  ptrdiff_t pos = KidPos(name, occurrence);
  if (pos >= 0) {
    EXml2* kid = KidAt(static_cast<size_t>(pos));
    if (reset) {
      kid->Clear();
      kid->SetName(name);
    }
    return kid;
  }
  if (!create) return nullptr;
  size_t count = GetChildCount(name);
  if (occurrence - count >= kMaxGrowth) return nullptr;
  return NoThrow<EXml*>(nullptr, [&] {
    EXml2* last = nullptr;
    for (size_t i = count; i <= occurrence; ++i) last = AppendKid(NewKid(name, nullptr));
    return last;
  });
}

EXml* EXml2::GetChildByCode(zchar c, int n, size_t occurrence, int create, int reset) {
  zchar buf[kNumTxtRoom];
  return GetChild(c ? CodedName(buf, c, n) : kNoTxt, occurrence, create, reset);
}

EXml* EXml2::GetChildAt(size_t index) { return index < KidCount() ? KidAt(index) : nullptr; }

EXml* EXml2::GetChildNoCase(const zchar* name) {
  if (EXml* e = GetChild(name, 0, 0, 0)) return e;
  if (!name) return nullptr;
  for (size_t i = 0; i < KidCount(); ++i) {
    const zchar* n = KidAt(i)->GetName();
    if (*n && TxtCmpNoCase(n, name) == 0) return KidAt(i);
  }
  return nullptr;
}

const zchar* EXml2::GetChildName(size_t index) {
  return index < KidCount() ? KidAt(index)->GetName() : kNoTxt;
}

int EXml2::GetChildNameInt(size_t index) { return TxtToInt(GetChildName(index)); }

// ---- Adding ---------------------------------------------------------------------------------

EXml* EXml2::AddChild(const zchar* name, const zchar* text) {
  return NoThrow<EXml*>(nullptr, [&] { return AppendKid(NewKid(name, text)); });
}

EXml* EXml2::AddChildByCode(zchar c, int n, const zchar* text) {
  zchar buf[kNumTxtRoom];
  return AddChild(CodedName(buf, c, n), text);
}

EXml* EXml2::AddChildDate(const zchar* name, int dayNum, int time) {
  zchar buf[100];
  return AddChild(name, FmtDateTime(dayNum, time, buf));
}

EXml* EXml2::AddChildDbl(const zchar* name, double v) {
  EXml* kid = AddChild(name, nullptr);
  if (kid) kid->SetValDbl(v);
  return kid;
}

// Code 0: a deep copy of src. Otherwise the child coded by the code's character and the
// current child count is found or made, emptied, and given src's attributes and children.
EXml* EXml2::AddChildCopy(EXml* src, int code) {
  if (!src) return nullptr;
  if (code == 0) return NoThrow<EXml*>(nullptr, [&] { return AppendKid(NewCopy(src)); });
  zchar c = static_cast<zchar>(code & 0xFFFF);
  EXml* kid = GetChildByCode(c, static_cast<int>(KidCount()), 0, 1, 1);
  if (!kid) return nullptr;
  kid->CopyAtts(src);
  kid->CopyChildren(src);
  return kid;
}

EXml* EXml2::InsChild(size_t index, const zchar* name, const zchar* text) {
  if (index >= KidCount()) return nullptr;
  return NoThrow<EXml*>(nullptr, [&] {
    std::unique_ptr<EXml2> kid(NewKid(name, text));
    ElmData& d = *data_;
    RoomFor(d.kids, 1);
    d.stamp = 0;
    LeaveKidsFrom(index);
    d.kids.insert(d.kids.begin() + static_cast<ptrdiff_t>(index), {kid.get(), ChildIndex::kNone});
    EXml2* made = kid.release();
    EnterKidsFrom(index);
    return made;
  });
}

EXml* EXml2::GetOrAddChildAt(size_t index) {
  if (index >= KidCount() && index - KidCount() >= kMaxGrowth) return nullptr;
  return NoThrow<EXml*>(nullptr, [&] {
    while (KidCount() <= index) {
      zchar buf[kNumTxtRoom];
      AppendKid(NewKid(CodedName(buf, u'r', static_cast<int64_t>(KidCount())), nullptr));
    }
    return KidAt(index);
  });
}

// Copies are made before any is appended, so that src may be this element or one of its
// ancestors.
void EXml2::CopyChildren(EXml* src) {
  if (!src) {
    DelChildren();
    return;
  }
  NoThrow([&] {
    size_t n = src->GetChildCount(nullptr);
    if (!n) return;
    std::vector<std::unique_ptr<EXml2>> copies;
    copies.reserve(n);
    for (size_t i = 0; i < n; ++i)
      if (EXml* k = src->GetChildAt(i)) copies.emplace_back(NewCopy(k));
    RoomFor(Data().kids, copies.size());
    for (auto& c : copies) AppendKid(c.release());
  });
}

// ---- Setting values and names -----------------------------------------------------------------

EXml* EXml2::SetChildValDbl(const zchar* name, double v, int create) {
  if (EXml* kid = GetChild(name, 0, 0, 0)) {
    kid->SetValDbl(v);
    return kid;
  }
  return create ? AddChildDbl(name, v) : nullptr;
}

EXml* EXml2::SetChildValInt(const zchar* name, int v, int create) {
  if (EXml* kid = GetChild(name, 0, 0, 0)) {
    kid->SetValInt(v);
    return kid;
  }
  return create ? AddChildDbl(name, v) : nullptr;
}

EXml* EXml2::SetChildVal(const zchar* name, const zchar* text, int create) {
  if (EXml* kid = GetChild(name, 0, 0, 0)) {
    kid->SetVal(text);
    return kid;
  }
  return create ? AddChild(name, text) : nullptr;
}

void EXml2::SetChildName(const zchar* name, size_t occurrence, const zchar* newName) {
  ptrdiff_t pos = KidPos(name, occurrence);
  if (pos >= 0) SetChildNameAt(static_cast<size_t>(pos), newName);
}

void EXml2::SetChildNameAt(size_t index, const zchar* newName) {
  if (index >= KidCount()) return;
  NoThrow([&] {
    std::unique_ptr<zchar[]> n(CopyTxt(newName));  // newName may be the old name itself
    LeaveKid(index);
    KidAt(index)->AdoptName(n.release());
    EnterKid(index);
  });
}

void EXml2::SetChildAt(size_t index, EXml* src) {
  // A leaf appended is copied straight into its place: no placeholder named first.
  if (index == KidCount() && src && src != this && !src->GetChildCount(nullptr)) {
    NoThrow([&] { AppendKid(NewCopy(src)); });
    return;
  }
  // A leaf over a leaf of the same name takes the value alone: the copy would be the same.
  // Arguments refilled call after call come this way, so our own elements are read
  // straight rather than through the interface.
  if (index < KidCount() && src) {
    EXml2* kid = KidAt(index);
    EXml2* own = Own(src);
    if ((own ? own->IsLeaf() : Leaf(src)) && kid->IsLeaf() &&
        SameTxt(kid->GetNameOrNull(), own ? own->GetNameOrNull() : src->GetNameOrNull())) {
      kid->SetVal(own ? own->GetValOrNull() : src->GetValOrNull());
      return;
    }
  }
  EXml* kid = GetOrAddChildAt(index);
  if (!kid) return;
  NoThrow([&] {
    LeaveKid(index);
    kid->Copy(src);
    EnterKid(index);
  });
}

// ---- Deleting ---------------------------------------------------------------------------------


void EXml2::DelChildren() {
  if (!data_) return;
  ElmData& d = *data_;
  d.stamp = 0;
  d.sharedName.clear();
  d.nameState = 0;
  // A short list keeps its room and its index's, so that a list refilled call after call
  // (a command's arguments) allocates nothing; a long one lets go of them.
  if (d.kids.capacity() <= kKeptKids) {
    d.kidIdx.Clear();
    for (ElmData::Kid& k : d.kids) delete k.elm;
    d.kids.clear();
    return;
  }
  d.kidIdx = ChildIndex();
  std::vector<ElmData::Kid> kids;
  kids.swap(d.kids);
  for (ElmData::Kid& k : kids) delete k.elm;
}

void EXml2::DelChildAt(size_t index) {
  if (index >= KidCount()) return;
  NoThrow([&] {
    std::vector<bool> doomed(index + 1);
    doomed[index] = true;
    EraseKids(doomed, index);
  });
}

int EXml2::DelChild(const zchar* name, int occurrence) {
  if (occurrence >= 0) {
    ptrdiff_t pos = KidPos(name, static_cast<size_t>(occurrence));
    if (pos < 0) return 0;
    DelChildAt(static_cast<size_t>(pos));
    return 1;
  }
  if (occurrence != -1) return 0;
  return NoThrow(0, [&] {
    size_t n = GetChildCount(name);
    if (!n || !name || !*name) return 0;
    std::vector<bool> doomed(KidCount());
    size_t first = KidCount();
    int deleted = 0;
    for (size_t i = 0; i < n; ++i) {
      ptrdiff_t pos = KidPos(name, i);
      if (pos < 0 || doomed[static_cast<size_t>(pos)]) continue;
      doomed[static_cast<size_t>(pos)] = true;
      first = std::min(first, static_cast<size_t>(pos));
      ++deleted;
    }
    EraseKids(doomed, first);
    return deleted;
  });
}

int EXml2::KeepChildren(size_t count, size_t start) {
  size_t n = KidCount();
  if (!n) return 0;
  size_t end = count > n ? n : std::min(n, start + count);
  if (start + count < start) end = n;  // the sum wrapped around
  return NoThrow(0, [&] {
    std::vector<bool> doomed(n);
    for (size_t i = 0; i < n; ++i) doomed[i] = i < start || i >= end;
    EraseKids(doomed, 0);
    return 1;
  });
}
