// AXml2, the element's storage and its attribute operations.
//
//   1. Texts and numbers
//   2. AXml2
//   3. The data block and its lifetime
//   4. Element name, value and copies
//   5. Attributes
#include "zxml/EXml2.h"

#include <cstring>
#include <string>

#include "shared/Dates.h"
#include "shared/zstring2.h"
#include "shared/ztext.h"
#include "zxml/NoThrow.h"

// ===== 1. Texts and numbers ===============================================================

zchar* CopyTxt(const zchar* text) {
  if (!text) return nullptr;
  size_t n = TxtLen(text);
  zchar* out = new zchar[n + 1];
  std::memcpy(out, text, (n + 1) * sizeof(zchar));
  return out;
}

zchar* UIntTxt(zchar* out, uint64_t v) {
  zchar tmp[kNumTxtRoom];
  int n = 0;
  do {
    tmp[n++] = static_cast<zchar>(u'0' + v % 10);
    v /= 10;
  } while (v);
  for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
  out[n] = 0;
  return out;
}

zchar* IntTxt(zchar* out, int64_t v) {
  if (v >= 0) return UIntTxt(out, static_cast<uint64_t>(v));
  out[0] = u'-';
  UIntTxt(out + 1, 0 - static_cast<uint64_t>(v));
  return out;
}

zchar* CodedName(zchar* out, zchar c, int64_t n) {
  if (!c) return IntTxt(out, n);
  out[0] = c;
  IntTxt(out + 1, n);
  return out;
}

namespace {

// The coded name as the attribute operations use it: empty when the character is 0.
const zchar* AttCode(zchar* buf, zchar c, int n) {
  return c ? CodedName(buf, c, n) : kNoTxt;
}

}  // namespace

// ===== 2. AXml2 =============================================================================

AXml2::AXml2(const zchar* name, const zchar* val) {
  name_ = CopyTxt(name);
  try {
    val_ = CopyTxt(val);
  } catch (...) {
    delete[] name_;
    throw;
  }
}

AXml2::~AXml2() {
  delete[] name_;
  delete[] val_;
}

void AXml2::SetName(const zchar* name) {
  NoThrow([&] {
    zchar* n = CopyTxt(name);
    delete[] name_;
    name_ = n;
  });
}

void AXml2::SetVal(const zchar* val) {
  // A text no longer than the one held, and not much shorter, goes into its room: a value
  // set over and over (arguments, results) allocates nothing.
  if (val && val_) {
    // Both counted in one walk, which stops early when the new text is the longer.
    size_t n = 0;
    while (val[n] && val_[n]) ++n;
    const size_t room = val[n] ? 0 : n + std::char_traits<zchar>::length(val_ + n);
    if (!val[n] && room <= 2 * n + 16) {
      std::memmove(val_, val, (n + 1) * sizeof(zchar));
      return;
    }
  }
  NoThrow([&] {
    zchar* v = CopyTxt(val);
    delete[] val_;
    val_ = v;
  });
}

int AXml2::GetValInt() { return val_ ? TxtToInt(val_) : 0; }

double AXml2::GetValDbl() { return val_ ? TxtToDbl(val_) : 0.0; }

void AXml2::SetValDbl(double v) {
  zchar buf[kDblTxtRoom];
  SetVal(FmtDbl(buf, kDblTxtRoom, -1, v));
}

void AXml2::Copy(AXml* src) {
  NoThrow([&] {
    zchar* n = src ? CopyTxt(src->GetNameOrNull()) : nullptr;
    zchar* v = nullptr;
    try {
      v = src ? CopyTxt(src->GetValOrNull()) : nullptr;
    } catch (...) {
      delete[] n;
      throw;
    }
    delete[] name_;
    delete[] val_;
    name_ = n;
    val_ = v;
  });
}

// ===== 3. The data block and its lifetime ==================================================

namespace {

void Doom(std::vector<EXml2*>& doomed, EXml2* e) {
  try {
    doomed.push_back(e);
  } catch (...) {
    delete e;  // no room for the list: this one subtree is deleted recursively
  }
}

}  // namespace

ElmData::~ElmData() {
  for (AXml2* a : atts) delete a;
  delete cache;
  // Leaf children go at once; any deeper tree is taken apart through a list instead of
  // recursion, so that a deep chain cannot exhaust the stack.
  bool leaves = true;
  for (const Kid& k : kids) leaves = leaves && !k.elm->data_;
  if (leaves) {
    for (Kid& k : kids) delete k.elm;
    kids.clear();
    return;
  }
  std::vector<EXml2*> doomed;
  for (Kid& k : kids) Doom(doomed, k.elm);
  kids.clear();
  while (!doomed.empty()) {
    EXml2* e = doomed.back();
    doomed.pop_back();
    if (e->data_) {
      for (Kid& k : e->data_->kids) Doom(doomed, k.elm);
      e->data_->kids.clear();  // so that deleting e does not recurse
    }
    delete e;
  }
}

EXml2::~EXml2() { DropData(); }

ElmData& EXml2::Data() {
  if (!data_) data_ = new ElmData;
  return *data_;
}

void EXml2::DropData() {
  delete data_;
  data_ = nullptr;
}

void EXml2::Clear() {
  SetVal(nullptr);
  DropData();
}

void EXml2::ClearContent() { DropData(); }

void EXml2::DelAtts() {
  if (!data_) return;
  for (AXml2* a : data_->atts) delete a;
  data_->atts.clear();
  data_->atts.shrink_to_fit();
  data_->attIdx = AttIndex();
}

void EXml2::SetUserData(void* data) {
  if (!data && !data_) return;
  NoThrow([&] { Data().user = data; });
}

// ===== 4. Element name, value and copies ===================================================

int EXml2::GetValDate() {
  DateVal d;
  DateVal::Parse(&d, GetVal(), 0);
  return d.DayNumber();
}

void EXml2::SetValInt(int v) {
  zchar buf[kNumTxtRoom];
  SetVal(IntTxt(buf, v));
}

EXml2* EXml2::NewCopy(EXml* src) {
  std::unique_ptr<EXml2> e(new EXml2);
  if (src) e->FillCopy(src);
  return e.release();
}

// Attributes are copied one for one, so that two attributes of one name stay two; the
// first of each name is indexed, as in the source. Unset names and values become empty.
void EXml2::CopyAttsExact(EXml* src) {
  size_t n = src->GetAttCount();
  if (!n) return;
  ElmData& d = Data();
  RoomFor(d.atts, n);
  for (size_t i = 0; i < n; ++i) {
    AXml* a = src->GetAttAt(i);
    if (!a) continue;
    const zchar* name = a->GetName();
    d.atts.push_back(nullptr);
    d.atts.back() = new AXml2(name, a->GetVal());
    if (*name) d.attIdx.Enter(name, d.atts.size() - 1);
  }
}

// Level by level through a list of pending copies instead of recursion, so that a deep
// tree cannot exhaust the stack.
void EXml2::FillCopy(EXml* src) {
  name_ = CopyTxt(src->GetNameOrNull());
  val_ = CopyTxt(src->GetValOrNull());
  if (!src->GetAttCount() && !src->GetChildCount(nullptr) && !src->GetUserData()) return;
  struct Job {
    EXml* from;
    EXml2* to;  // named and valued already
  };
  std::vector<Job> jobs{{src, this}};
  while (!jobs.empty()) {
    Job j = jobs.back();
    jobs.pop_back();
    if (void* user = j.from->GetUserData()) j.to->Data().user = user;
    j.to->CopyAttsExact(j.from);
    size_t n = j.from->GetChildCount(nullptr);
    if (!n) continue;
    j.to->Data().kids.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      EXml* k = j.from->GetChildAt(i);
      if (!k) continue;
      EXml2* c = j.to->AppendKid(new EXml2(k->GetNameOrNull(), k->GetValOrNull()));
      if (k->GetAttCount() || k->GetChildCount(nullptr) || k->GetUserData()) jobs.push_back({k, c});
    }
  }
}

// The copy is built aside and then swapped in, so that src may be this element's own
// descendant and a failure leaves this element as it was.
void EXml2::Copy(EXml* src) {
  if (src == this) return;
  NoThrow([&] {
    EXml2 copy;
    if (src) copy.FillCopy(src);
    std::swap(name_, copy.name_);
    std::swap(val_, copy.val_);
    std::swap(data_, copy.data_);
  });
}

void EXml2::CopyContent(EXml* src) {
  if (src == this) return;
  NoThrow([&] {
    EXml2 copy;
    if (src) {
      copy.CopyAttsExact(src);
      size_t n = src->GetChildCount(nullptr);
      if (n) copy.Data().kids.reserve(n);
      for (size_t i = 0; i < n; ++i)
        if (EXml* k = src->GetChildAt(i)) copy.AppendKid(NewCopy(k));
    }
    std::swap(data_, copy.data_);
  });
}

// ===== 5. Attributes =======================================================================

const zchar* EXml2::GetAttName(size_t index) {
  if (index >= GetAttCount()) return nullptr;
  return data_->atts[index]->GetName();
}

void EXml2::SetAttName(size_t index, const zchar* name) {
  if (index >= GetAttCount()) return;
  NoThrow([&] {
    AXml2* a = data_->atts[index];
    // Copied before anything changes: name may be the old name itself.
    std::unique_ptr<zchar[]> n(CopyTxt(name));
    if (*a->GetName()) data_->attIdx.Remove(a->GetName(), index);
    if (n && n[0]) data_->attIdx.Enter(n.get(), index);  // kept by an attribute that holds it
    a->AdoptName(n.release());
  });
}

AXml2* EXml2::SetAttValRaw(const zchar* name, const zchar* text) {
  ElmData& d = Data();
  size_t n = d.atts.size();
  RoomFor(d.atts, 1);
  if (name && *name) {
    AttIndex& idx = d.attIdx;
    ptrdiff_t at = idx.Find(name);
    if (at >= 0) {
      AXml2* a = d.atts[static_cast<size_t>(at)];
      a->SetVal(text);
      return a;
    }
    std::unique_ptr<AXml2> a(new AXml2(name, text));
    idx.Enter(name, n);
    d.atts.push_back(a.release());
    return d.atts.back();
  }
  d.atts.push_back(new AXml2(name, text));
  return d.atts.back();
}

AXml* EXml2::SetAttVal(const zchar* name, const zchar* text) {
  return NoThrow<AXml*>(nullptr, [&] { return SetAttValRaw(name, text); });
}

AXml* EXml2::SetAttEx(const zchar* name, int create, const zchar* text, int value, int suffix) {
  zchar coded[kNumTxtRoom + 1];
  if (suffix >= 0 && name) name = CodedName(coded, name[0], suffix);
  AXml* a = FindAtt(name);
  if (!a && create) a = SetAttVal(name, nullptr);
  if (!a) return nullptr;
  if (text) a->SetVal(text);
  if (value) {
    zchar buf[kNumTxtRoom];
    a->SetVal(IntTxt(buf, value));
  }
  return a;
}

AXml* EXml2::FindAtt(const zchar* name) {
  if (!name || !data_) return nullptr;
  ptrdiff_t at = data_->attIdx.Find(name);
  return at < 0 ? nullptr : data_->atts[static_cast<size_t>(at)];
}

AXml* EXml2::GetAttAt(size_t index) {
  return index < GetAttCount() ? data_->atts[index] : nullptr;
}

const zchar* EXml2::GetAttValByCode(zchar c, int n) {
  zchar buf[kNumTxtRoom];
  return GetAttVal(AttCode(buf, c, n));
}

const zchar* EXml2::GetAttVal(const zchar* name) {
  AXml* a = FindAtt(name);
  return a ? a->GetVal() : kNoTxt;
}

const zchar* EXml2::GetAttValAt(size_t index) {
  AXml* a = GetAttAt(index);
  return a ? a->GetVal() : kNoTxt;
}

const zchar* EXml2::GetAttValOrNull(const zchar* name) {
  AXml* a = FindAtt(name);
  return a ? a->GetValOrNull() : nullptr;
}

const zchar* EXml2::GetAttValNoCase(const zchar* name) {
  if (AXml* a = FindAtt(name)) return a->GetVal();
  if (!name) return kNoTxt;
  for (size_t i = 0; i < GetAttCount(); ++i) {
    AXml2* a = data_->atts[i];
    if (TxtCmpNoCase(a->GetName(), name) == 0) return a->GetVal();
  }
  return kNoTxt;
}

int EXml2::GetAttIntAt(size_t index) { return TxtToInt(GetAttValAt(index)); }
int EXml2::GetAttIntByCode(zchar c, int n) { return TxtToInt(GetAttValByCode(c, n)); }
int EXml2::GetAttInt(const zchar* name) { return TxtToInt(GetAttVal(name)); }
int EXml2::GetAttIntNoCase(const zchar* name) { return TxtToInt(GetAttValNoCase(name)); }
double EXml2::GetAttDblByCode(zchar c, int n) { return TxtToDbl(GetAttValByCode(c, n)); }
double EXml2::GetAttDblAt(size_t index) { return TxtToDbl(GetAttValAt(index)); }
double EXml2::GetAttDbl(const zchar* name) { return TxtToDbl(GetAttVal(name)); }
double EXml2::GetAttDblNoCase(const zchar* name) { return TxtToDbl(GetAttValNoCase(name)); }

int EXml2::GetAttDate(const zchar* name) {
  DateVal d;
  DateVal::Parse(&d, GetAttVal(name), 0);
  return d.DayNumber();
}

void EXml2::CopyAtts(EXml* src) {
  if (!src || src == this) return;
  size_t n = src->GetAttCount();
  for (size_t i = 0; i < n; ++i)
    if (AXml* a = src->GetAttAt(i)) SetAttVal(a->GetName(), a->GetVal());
}

AXml* EXml2::AddAttDbl(const zchar* name, double v, int add) {
  if (add) v += GetAttDbl(name);
  return SetAttDbl(name, v);
}

AXml* EXml2::SetAttDate(const zchar* name, int dayNum, int time) {
  zchar buf[100];
  return SetAttVal(name, FmtDateTime(dayNum, time, buf));
}

AXml* EXml2::SetAtt(const zchar* name, unsigned v) {
  zchar buf[kNumTxtRoom];
  return SetAttVal(name, UIntTxt(buf, v));
}

AXml* EXml2::CopyAtt(AXml* att) {
  if (!att) return nullptr;
  return SetAttVal(att->GetName(), att->GetVal());
}

AXml* EXml2::SetAttDblByCode(zchar c, int n, double v) {
  zchar buf[kNumTxtRoom];
  return SetAttDbl(AttCode(buf, c, n), v);
}

AXml* EXml2::SetAttDbl(const zchar* name, double v) {
  zchar buf[kDblTxtRoom];
  return SetAttVal(name, FmtDbl(buf, kDblTxtRoom, -1, v));
}

AXml* EXml2::SetAttIntByCode(zchar c, int n, int v) {
  zchar buf[kNumTxtRoom];
  return SetAttInt(AttCode(buf, c, n), v);
}

AXml* EXml2::SetAttI64(const zchar* name, int64_t v) {
  zchar buf[kNumTxtRoom];
  return SetAttVal(name, IntTxt(buf, v));
}

AXml* EXml2::SetAttInt(const zchar* name, int v) {
  zchar buf[kNumTxtRoom];
  return SetAttVal(name, IntTxt(buf, v));
}

AXml* EXml2::SetAttValByCode(zchar c, int n, const zchar* text) {
  zchar buf[kNumTxtRoom];
  return SetAttVal(AttCode(buf, c, n), text);
}
