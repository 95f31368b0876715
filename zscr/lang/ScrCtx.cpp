// The engine-wide context.
#include "ScrCtx.h"

#include "HostCtx.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

XmlTbl* ScrXml() {
  HostCtx* h = GetScrCtx().host;
  return h ? h->Xml : nullptr;
}

ApiTbl* ScrApi() {
  HostCtx* h = GetScrCtx().host;
  return h ? h->Api : nullptr;
}


namespace {
// Elements given back, cleared, for the next ScrNvoElm: a call's result made and dropped
// at every call allocates nothing.
struct Spares {
  static constexpr int kMax = 4;
  EXml* elm[kMax] = {};
  int n = 0;
};
Spares& Spare() {
  static Spares s;
  return s;
}
// What an element holds beside its value; a kept or spare one must hold none of it.
bool HoldsBesideVal(EXml* e) {
  return e->GetNameOrNull() || e->GetAttCount() || e->GetChildCount(nullptr) || e->GetUserData();
}

EXml* g_room = nullptr;  // made by the host's factory
// A long value is not held on to for a room.
constexpr size_t kRoomText = 256;
// A value short enough to be kept as a room's (what the element holds beside it goes).
bool RoomVal(EXml* e) {
  const zchar* v = e->GetValOrNull();
  for (size_t i = 0; v && v[i]; ++i)
    if (i == kRoomText) return false;
  return true;
}
}  // namespace

EXml* ScrTakeRoom() {
  EXml* r = g_room;
  g_room = nullptr;
  return r;
}

void ScrKeepRoom(EXml* room) {
  if (g_room) ScrDelElm(room);  // a call made meanwhile let one go
  else g_room = room;
}

EXml* ScrNvoElm() {
  XmlTbl* x = ScrXml();
  if (!x || !x->NvoElm) return nullptr;
  Spares& s = Spare();
  if (s.n) return s.elm[--s.n];
  return x->NvoElm();
}

EXml* ScrNvoElmCopy(EXml* src) {
  XmlTbl* x = ScrXml();
  return x && x->NvoElmCopy ? x->NvoElmCopy(src) : nullptr;
}

// Without the factory that made it an element still goes through its virtual destructor.
void ScrDelElm(EXml* elm) {
  if (!elm) return;
  XmlTbl* x = ScrXml();
  const bool factory = x && x->DelElm;
  const zchar* name = factory ? elm->GetNameOrNull() : nullptr;
  if (name && !g_room && RoomVal(elm)) {
    elm->ClearContent();
    g_room = elm;
    return;
  }
  Spares& s = Spare();
  if (factory && s.n < Spares::kMax) {
    // Blank already, as an unused result is: only its content block can be left.
    if (!name && !elm->GetValOrNull()) {
      elm->ClearContent();
      s.elm[s.n++] = elm;
      return;
    }
    // Kept only when clearing leaves it as a new one reads.
    elm->Clear();
    elm->SetName(nullptr);
    if (!elm->GetValOrNull() && !HoldsBesideVal(elm)) {
      s.elm[s.n++] = elm;
      return;
    }
  }
  if (factory) x->DelElm(elm);
  else delete elm;
}

namespace {
struct KeptArgs {
  EXml* elm[ScrArgElm::kKept] = {};  // made by the host's factory
  bool lent = false;
};
KeptArgs& Kept() {
  static KeptArgs k;
  return k;
}
}  // namespace

ScrArgElm::ScrArgElm() {
  KeptArgs& k = Kept();
  if (k.lent) return;
  k.lent = true;
  kept_ = k.elm;
}

EXml* ScrArgElm::At(size_t i) {
  if (kept_ && i < kKept) {
    if (!kept_[i]) kept_[i] = ScrNvoElm();
    if (i >= used_) used_ = i + 1;
    return kept_[i];
  }
  if (!own_) own_ = ScrNvoElm();
  return own_;
}

// What a callee did to an element beyond its value (none of ours does) is not carried into
// the next call: such an element is let go.
ScrArgElm::~ScrArgElm() {
  ScrDelElm(own_);
  if (!kept_) return;
  Kept().lent = false;
  for (size_t i = 0; i < used_; ++i) {
    EXml* e = kept_[i];
    if (e && HoldsBesideVal(e)) {
      kept_[i] = nullptr;
      ScrDelElm(e);
    }
  }
}

void ScrDropKept() {
  KeptArgs& k = Kept();
  if (!k.lent) {  // else still in a call's hands: they go at the next drop
    for (EXml*& e : k.elm) {
      ScrDelElm(e);
      e = nullptr;
    }
  }
  // The host may be gone already: it is asked only for something to free.
  if (EXml* r = ScrTakeRoom()) {
    XmlTbl* x = ScrXml();
    if (x && x->DelElm) x->DelElm(r);
    else delete r;
  }
  Spares& s = Spare();
  const int n = s.n;
  if (n == 0) return;
  s.n = Spares::kMax;  // full: what is deleted now goes
  XmlTbl* x = ScrXml();
  for (int i = 0; i < n; ++i) {
    if (x && x->DelElm) x->DelElm(s.elm[i]);
    else delete s.elm[i];
  }
  s.n = 0;
}

int g_scrFaultSite = 0;
namespace {
int g_scrFaultCode = 0;
}  // namespace

void ScrRaiseFault(int site, int code) {
  if (g_scrFaultSite) return;
  g_scrFaultSite = site;
  g_scrFaultCode = code;
}

int ScrTakeFault(int* site, int* code) {
  if (!g_scrFaultSite) return 0;
  if (site) *site = g_scrFaultSite;
  if (code) *code = g_scrFaultCode;
  g_scrFaultSite = g_scrFaultCode = 0;
  return 1;
}
