// The seven event kinds: key copies, script calls with their debugger state, actions with
// their parameter list, and file data.
#include "zfrn/windows/base/VnEvnt2.h"

#include <cstring>
#include <string>

#include "xml/XmlTbl.h"
#include "zfrn/windows/debug/ScrDebug2.h"

// ---- Key events ----------------------------------------------------------------------------

VnEvntK2::VnEvntK2(int key, int kind, int shift, int ctrl, int alt)
    : key_(key), kind_(kind), shift_(shift), ctrl_(ctrl), alt_(alt) {
  FlagCap = kFlagSlots;
}

VnEvntK2::~VnEvntK2() {
  // A copy deleted on its own clears its source's pointer to it, so the source neither deletes it
  // again nor hands it out; the next GetCopy makes a new one.
  if (src_) src_->copy_ = nullptr;
  DelCopy();
}

void VnEvntK2::DelCopy() {
  if (!copy_) return;
  VnEvntK2* c = copy_;
  // Both links are cut before the delete: with src_ null, the copy's destructor does not write
  // back into this event.
  copy_ = nullptr;
  c->src_ = nullptr;
  delete c;
}

void VnEvntK2::SetKeep() {
  if (src_) src_->Keep = Keep;
}

// Hands over Keep as it stands, so the caller clears this event's own mark first. The link runs
// from source to copy, opposite to SetKeep and SetDone.
void VnEvntK2::ClrKeep() {
  if (copy_) copy_->Keep = Keep;
}

void VnEvntK2::SetDone() {
  if (src_) src_->State = State;
}

int VnEvntK2::GetKey(int* kind) {
  if (kind) *kind = kind_;
  return key_;
}

void VnEvntK2::GetKeyAll(int* key, int* kind, int* shift, int* ctrl, int* alt) {
  if (key) *key = key_;
  if (kind) *kind = kind_;
  if (shift) *shift = shift_;
  if (ctrl) *ctrl = ctrl_;
  if (alt) *alt = alt_;
}

// Both ranges lie 32 above their capitals: 'a' 97 becomes 65, 233 becomes 201. 247 is the division
// sign, and 255 has no Latin-1 capital. A copy made earlier keeps the old key.
void VnEvntK2::UpcaseKey() {
  if (key_ >= 'a' && key_ <= 'z') key_ -= 32;
  else if (key_ >= 224 && key_ <= 254 && key_ != 247) key_ -= 32;
}

VnEvntK* VnEvntK2::GetCopy() {
  if (!copy_) {
    copy_ = new VnEvntK2(key_, kind_, shift_, ctrl_, alt_);
    copy_->src_ = this;
  }
  copy_->Keep = 0;
  return copy_;
}

void VnEvntK2::SetDfltReq() {
  DfltReq = 1;
  if (src_) src_->DfltReq = 1;
}

// ---- Mouse events --------------------------------------------------------------------------

void VnEvntM2::GetMouse(int* kind, int* x, int* y) {
  if (kind) *kind = kind_;
  if (x) *x = x_;
  if (y) *y = y_;
}

void VnEvntM2::GetMouseAll(int* kind, int* x, int* y, int* shift, int* ctrl, int* alt) {
  GetMouse(kind, x, y);
  if (shift) *shift = shift_;
  if (ctrl) *ctrl = ctrl_;
  if (alt) *alt = alt_;
}

// ---- Script calls --------------------------------------------------------------------------

VnEvntS2::VnEvntS2(Objeto* scr, const zchar* call, int bpCount, const int* bps)
    : scr_(scr), call_(call ? call : u""), dbg_(new ScrDebug2) {
  dbg_->SetBrkLines(bpCount, bps);
}

// Defined here because the header only forward-declares ScrDebug2, and the delete needs the full
// type.
VnEvntS2::~VnEvntS2() { delete dbg_; }

void VnEvntS2::GetScr(Objeto** scr, const zchar** call, int* resume, int* value,
                      ScrDebug** dbg) {
  if (scr) *scr = scr_;
  if (call) *call = call_.c_str();
  if (resume) *resume = resume_;
  if (value) *value = value_;
  if (dbg) *dbg = dbg_;
}

void VnEvntS2::SetScrState(int resume, int value) {
  resume_ = resume;
  value_ = value;
}

// ---- Actions -------------------------------------------------------------------------------

namespace {

// Widening char by char is enough, as std::to_string gives only ASCII digits and a minus sign.
std::u16string Decimal(int v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

VnEvntA2::VnEvntA2(XmlTbl* xml, int code, int num, const zchar* const texts[8], void* value,
                   EXml* item)
    : xml_(xml), code_(code), value_(value) {
  // Without a parameter list the number, texts and item are dropped; GetCode and GetArgs then fall
  // back on code_ and value_.
  if (!xml_ || !xml_->NvoElm) return;
  args_ = xml_->NvoElm();
  if (!args_) return;
  // All nine children always exist; an absent text leaves its child without value.
  for (size_t i = 0; i < 9; ++i) args_->GetOrAddChildAt(i);
  args_->GetChildAt(0)->SetVal(Decimal(code).c_str());
  // A non-zero num wins over text 1: num 12 reads back from GetArgs as the text "12". A num of 0
  // is not written as "0".
  if (num != 0) args_->GetChildAt(1)->SetVal(Decimal(num).c_str());
  else if (texts && texts[0]) args_->GetChildAt(1)->SetVal(texts[0]);
  // Texts shift by one place because child 0 holds the code: texts[1] goes to child 2, texts[7] to
  // child 8.
  for (size_t i = 1; i < 8; ++i) {
    if (texts && texts[i]) args_->GetChildAt(i + 1)->SetVal(texts[i]);
  }
  // Added after the nine numbered children, so their positions 0 to 8 stay fixed for GetArgs.
  EXml* x = args_->AddChild(u"xml", nullptr);
  if (x && item) x->Copy(item);
  // Naming it after the copy makes sure the child carries the name GetXmlItem looks for.
  if (x) x->SetName(u"xml");
}

VnEvntA2::~VnEvntA2() {
  if (args_ && xml_ && xml_->DelElm) xml_->DelElm(args_);
}

int VnEvntA2::GetCode() {
  if (!args_) return code_;  // no XML library: only the code travels
  if (args_->GetChildCount(nullptr) == 0) return 0;
  return args_->GetChildAt(0)->GetValInt();
}

int VnEvntA2::GetArgs(const zchar* texts[8], void** value) {
  if (value) *value = value_;
  // Cleared before the early return, so a caller never reads stale pointers when there is no list.
  if (texts) {
    for (int i = 0; i < 8; ++i) texts[i] = nullptr;
  }
  if (!args_) return code_;
  const size_t n = args_->GetChildCount(nullptr);
  if (texts) {
    // r1 to r7, then r8 only when all nine exist.
    for (size_t i = 1; i <= 7 && i < n; ++i) texts[i - 1] = args_->GetChildAt(i)->GetValOrNull();
    if (n >= 9) texts[7] = args_->GetChildAt(8)->GetValOrNull();
  }
  return GetCode();
}

EXml* VnEvntA2::GetXmlItem() {
  if (!args_) return nullptr;
  return args_->GetChild(u"xml", 0, 0, 0);
}

// ---- File data -----------------------------------------------------------------------------

VnEvntI2::VnEvntI2(const zchar* name, int size, const void* bytes) : name_(name ? name : u"") {
  if (size < 0 || !bytes) size = 0;
  // The cast comes before the addition, so the largest int cannot overflow. Three bytes give a
  // buffer of four; empty or refused input still leaves one zero byte.
  bytes_.assign(static_cast<size_t>(size) + 1, 0);
  if (size > 0) std::memcpy(bytes_.data(), bytes, static_cast<size_t>(size));
}

void VnEvntI2::GetData(int* size, const zchar** name, const unsigned char** bytes) {
  // The closing zero is not counted; the buffer holds at least that byte, so the size is never
  // negative.
  if (size) *size = static_cast<int>(bytes_.size()) - 1;
  if (name) *name = name_.c_str();
  if (bytes) *bytes = bytes_.data();
}
