// The CncTbl slots: plain functions over the CliSrv behind each handle.
#include "net/CliSrv.h"
#include "shared/ztext.h"
#include "tables/CodePage.h"
#include "tables/Slots.h"

namespace zapi {

namespace {

// Carries the connection table's plain C calls to CliSrv methods, with each connection passed as
// an opaque handle. CncOpen connects as a client, while both server slots go through OpenAccepted,
// which starts listening when given no listener and otherwise accepts from it. The slots check for
// a null handle before they forward a call. CncClose deletes the connection, so neither the handle
// nor a text received through it may be used afterwards.
void* OpenAccepted(void* listener, int port, int* peer) {
  if (!listener) {
    auto s = SockSrv::Listen(port);
    return s ? new CliSrv(std::move(s)) : nullptr;
  }
  // A handle that holds no server socket gives null here; the caller then gets a connection around
  // descriptor -1, which still has to be closed.
  auto* srv = dynamic_cast<SockSrv*>(AsCliSrv(listener)->Sock());
  std::unique_ptr<SockSrv> accepted;
  if (srv)
    accepted = srv->Accept();
  else
    accepted = SockSrv::Adopt(-1, port);
  if (peer) accepted->PeerBytes(peer);
  return new CliSrv(std::move(accepted));
}

}  // namespace

extern "C" {

void* CncOpen(const zchar* host, int port, int connectMs, int recvTimeoutMs) {
  // Connect takes the receive time-out before the connect time-out, the reverse of this slot's
  // order.
  auto s = SockCli::Connect(WideToCp(host ? host : u"", kCpAnsi), port, recvTimeoutMs, connectMs);
  return s ? new CliSrv(std::move(s)) : nullptr;
}

void* CncOpenSrv(void* listener, int port) { return OpenAccepted(listener, port, nullptr); }

void* CncOpenSrvPeer(void* listener, int port, int* a1, int* a2, int* a3, int* a4) {
  // Stays all zero when the call only starts listening, so the outputs are still defined.
  int peer[4] = {0, 0, 0, 0};
  void* c = OpenAccepted(listener, port, peer);
  int* out[4] = {a1, a2, a3, a4};
  for (int i = 0; i < 4; ++i)
    if (out[i]) *out[i] = peer[i];
  return c;
}

void CncSendTxt(void* cnc, const zchar* text) {
  if (cnc) AsCliSrv(cnc)->SendTxt(text, -1);
}
void CncSendChars(void* cnc, const zchar* text, int count) {
  // A negative count is dropped here, because -1 would make SendTxt send a count ahead of the
  // text.
  if (cnc && count >= 0) AsCliSrv(cnc)->SendTxt(text, count);
}
void CncSendInt(void* cnc, int value) {
  if (cnc) AsCliSrv(cnc)->SendInt(value);
}
void CncSendBytes(void* cnc, const void* bytes, int count) {
  if (cnc) AsCliSrv(cnc)->SendBytes(bytes, count);
}
const zchar* CncRecvTxt(void* cnc) { return cnc ? AsCliSrv(cnc)->RecvTxt(-1) : nullptr; }
const zchar* CncRecvChars(void* cnc, int count) {
  if (!cnc) return nullptr;
  // Passing -1 on would make RecvTxt read a count from the wire, so a negative count fails the
  // connection instead.
  if (count < 0) {
    AsCliSrv(cnc)->Fail(CncFault::Count);
    return nullptr;
  }
  return AsCliSrv(cnc)->RecvTxt(count);
}
int CncRecvInt(void* cnc) { return cnc ? AsCliSrv(cnc)->RecvInt() : 0; }
const void* CncRecvBytes(void* cnc, int count) {
  return cnc ? AsCliSrv(cnc)->RecvBytes(count) : nullptr;
}
int CncIsOpen(void* cnc) { return cnc ? AsCliSrv(cnc)->IsOpen() : 0; }
void CncPackSendBegin(void* cnc) {
  if (cnc) AsCliSrv(cnc)->PackSendBegin();
}
void CncPackSendEnd(void* cnc) {
  if (cnc) AsCliSrv(cnc)->PackSendEnd();
}
void CncPackRecvBegin(void* cnc) {
  if (cnc) AsCliSrv(cnc)->PackRecvBegin();
}
void CncPackRecvEnd(void* cnc) {
  if (cnc) AsCliSrv(cnc)->PackRecvEnd();
}
void CncClose(void* cnc) { delete AsCliSrv(cnc); }
int CncGetPort(void* cnc) { return cnc ? AsCliSrv(cnc)->GetPort() : 0; }
int CncGetSock(void* cnc) { return cnc ? AsCliSrv(cnc)->GetSock() : 0; }
int CncWaitRecv(void* cnc, int ms) { return cnc ? AsCliSrv(cnc)->WaitRecv(ms) : 0; }
void CncFail(void* cnc) {
  if (cnc) AsCliSrv(cnc)->Fail();
}
void CncSetDeadline(void* cnc, int ms) {
  if (cnc) AsCliSrv(cnc)->SetDeadline(ms);
}
int CncTimedOut(void* cnc) { return cnc && AsCliSrv(cnc)->TimedOut() ? 1 : 0; }

}  // extern "C"

}  // namespace zapi
