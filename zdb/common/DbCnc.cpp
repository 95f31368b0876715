// The connection over a socket or an in-process object.
#include "DbCnc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "DbEnv.h"
#include "db/CncLocal.h"
#include "shared/WaitBound.h"
#include "shared/ztext.h"

namespace zdb {

// Carries ints, texts, bytes and trees over a CncTbl socket or an in-process object, with local_
// deciding on each call which of them cnc_ points to. A socket exchange runs SendBegin, the sends,
// Flush, Await or repeated looks with Due, then RecvBegin, the reads and RecvEnd. Flush sets
// until_, Await and Due measure against it, and RecvEnd puts it back to the maximum, which stands
// for no running bound. Sends and reads without a connection do nothing or give 0 or null.
int WaitMs(int boundMs) { return WaitBoundMs(boundMs); }

DbCnc::~DbCnc() { Close(); }

bool DbCnc::Open(const zchar* host, int port) {
  Close();
  CncTbl* c = Cnc();
  if (!c || !c->Open) return false;
  const int connectMs = WaitMs(kGreetWaitMs);
  const Clock::time_point start = Clock::now();
  cnc_ = c->Open(host, port, connectMs, WaitMs(kReplyWaitMs));
  local_ = false;
  givenUp_ = false;
  until_ = Clock::time_point::max();
  // A refused or unknown server answers at once; only a connect that ran to its bound is
  // a server that did not answer in time.
  timedOut_ = !cnc_ && Clock::now() - start >= std::chrono::milliseconds(connectMs);
  return cnc_ != nullptr;
}

bool DbCnc::OpenLocal(const zchar* host) {
  Close();
  HostCtx* h = Env().host;
  if (!h || !h->NvoCncLocal) return false;
  cnc_ = h->NvoCncLocal(host);
  local_ = cnc_ != nullptr;
  return cnc_ != nullptr;
}

bool DbCnc::IsOpen() const {
  if (!cnc_) return false;
  if (local_) return true;
  CncTbl* c = Cnc();
  return c && c->IsOpen && c->IsOpen(cnc_);
}

void DbCnc::Close() {
  if (!cnc_) return;
  // Each kind must go back to the side that made it, so local_ may be reset only after this
  // choice.
  if (local_) {
    HostCtx* h = Env().host;
    if (h && h->DelCncLocal) h->DelCncLocal(cnc_);
  } else if (CncTbl* c = Cnc()) {
    c->Close(cnc_);
  }
  cnc_ = nullptr;
  local_ = false;
}

void DbCnc::Fail() {
  // The handle stays set after a failure; Close is still needed to release it.
  if (!cnc_ || local_) return;
  CncTbl* c = Cnc();
  if (c && c->Fail) c->Fail(cnc_);
}

bool DbCnc::Await() {
  if (!cnc_ || local_) return true;
  CncTbl* c = Cnc();
  // True here means only that there is nothing to wait for, so the caller goes on to its reads.
  if (!c || !c->WaitRecv || !c->IsOpen || !c->IsOpen(cnc_)) return true;
  long long left = WaitMs(kReplyWaitMs);
  // Only what remains of the exchange's bound is waited. It is rounded up and kept at 1 ms or
  // more, so a bound that has already passed still gives a short, valid wait.
  if (until_ != Clock::time_point::max())
    left = std::max<long long>(
        1, std::chrono::ceil<std::chrono::milliseconds>(until_ - Clock::now()).count());
  if (c->WaitRecv(cnc_, static_cast<int>(std::min<long long>(left, INT32_MAX))) == 0) return true;
  timedOut_ = true;
  // A late answer must not be read as the reply to the next request, so the connection is given up
  // here.
  Fail();
  return false;
}

bool DbCnc::Due() {
  if (!cnc_ || local_) return true;
  CncTbl* c = Cnc();
  if (!c || !c->WaitRecv || !c->IsOpen || !c->IsOpen(cnc_)) return true;
  // Only the first look sets the end; later looks keep it, so polling does not lengthen the wait,
  // and a following Await gets just the rest.
  if (until_ == Clock::time_point::max())
    until_ = Clock::now() + std::chrono::milliseconds(WaitMs(kReplyWaitMs));
  return c->WaitRecv(cnc_, 0) == 0 || Clock::now() >= until_;
}

void DbCnc::GiveUp() {
  givenUp_ = true;
  Fail();
}

bool DbCnc::TimedOut() const {
  if (timedOut_) return true;
  if (!cnc_ || local_) return false;
  CncTbl* c = Cnc();
  return c && c->TimedOut && c->TimedOut(cnc_);
}

void DbCnc::SendBegin(EXml* reply) {
  if (!cnc_) return;
  if (local_) Local()->Begin(reply);
  else Cnc()->PackSendBegin(cnc_);
}

void DbCnc::Flush(int boundMs) {
  if (!cnc_ || local_) return;
  CncTbl* c = Cnc();
  const int ms = WaitMs(boundMs);
  until_ = Clock::now() + std::chrono::milliseconds(ms);
  // The deadline is set before PackSendEnd so that the sending of the frame counts against it too.
  if (c->SetDeadline) c->SetDeadline(cnc_, ms);
  c->PackSendEnd(cnc_);
}

void DbCnc::RecvBegin() {
  if (cnc_ && !local_) Cnc()->PackRecvBegin(cnc_);
}

void DbCnc::RecvEnd() {
  if (!cnc_ || local_) return;
  CncTbl* c = Cnc();
  c->PackRecvEnd(cnc_);
  until_ = Clock::time_point::max();
  if (c->SetDeadline) c->SetDeadline(cnc_, 0);
}

void DbCnc::SendInt(int v) {
  if (!cnc_) return;
  if (local_) Local()->SendInt(0, v);
  else Cnc()->SendInt(cnc_, v);
}

void DbCnc::SendTxt(const zchar* text) {
  if (!cnc_) return;
  if (local_) Local()->SendTxt(0, text);
  else Cnc()->SendTxt(cnc_, text);
}

void DbCnc::SendChars(const zchar* text, int count) {
  if (!cnc_) return;
  if (local_) Local()->SendChars(0, text, count);
  else Cnc()->SendChars(cnc_, text, count);
}

void DbCnc::SendBytes(const void* bytes, int count) {
  if (!cnc_ || count <= 0) return;
  if (local_) Local()->SendBytes(0, bytes, count);
  else Cnc()->SendBytes(cnc_, bytes, count);
}

void DbCnc::SendTree(EXml* tree) {
  if (!cnc_) return;
  if (local_) Local()->SendTree(0, tree);
  else if (XmlTbl* x = Xml()) x->SendTree(tree, cnc_);
}

int DbCnc::RecvInt() {
  if (!cnc_) return 0;
  return local_ ? Local()->RecvInt(0) : Cnc()->RecvInt(cnc_);
}

const zchar* DbCnc::RecvChars(int count) {
  if (!cnc_ || count < 0) return nullptr;
  if (local_) return Local()->RecvChars(0, count);
  // Read as the bytes they are on the wire: a byte block is whole or null, while a text
  // that could not be read whole may still come back short.
  if (count > INT32_MAX / 2) return nullptr;
  // Two bytes are read per character. A count of 0 skips the read and gives an empty text, which
  // callers can tell from the null of a failure.
  const void* p = count ? Cnc()->RecvBytes(cnc_, 2 * count) : nullptr;
  if (count && !p) return nullptr;
  chars_.resize(static_cast<size_t>(count));
  // The copy in chars_ adds a terminator and stays valid until the next socket RecvChars changes
  // it.
  if (count) std::memcpy(chars_.data(), p, 2 * static_cast<size_t>(count));
  return chars_.c_str();
}

const void* DbCnc::RecvBytes(int count) {
  if (!cnc_) return nullptr;
  return local_ ? Local()->RecvBytes(0, count) : Cnc()->RecvBytes(cnc_, count);
}

int DbCnc::RecvTree(EXml* tree, int merge) {
  if (!cnc_) return 0;
  if (local_) return Local()->RecvTree(0, tree, merge);
  XmlTbl* x = Xml();
  return x ? x->RecvTree(tree, cnc_, merge) : 0;
}

int PortOf(const std::u16string& text) {
  // The cast keeps the low 16 bits: 1801 stays 1801, while 65537 becomes 1.
  return static_cast<uint16_t>(TxtToInt(text.c_str()));
}

}  // namespace zdb
