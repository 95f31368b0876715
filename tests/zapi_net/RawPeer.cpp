// Plain POSIX loopback helpers for the connection tests.
#include "RawPeer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <lzo/lzo1x.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tables/Slots.h"

namespace {
// Fills the table slot between CncFail and CncSetDeadline, which these tests do not call through.
void Nop() {}
}  // namespace

// Builds the table on the first call and hands out the same one from then on. The slots are filled
// by position, so an entry added, dropped or moved here shifts those after it away from the
// members of CncTbl.
CncTbl& Cnc() {
  using namespace zapi;
  // ORDER CncTbl
  static CncTbl tbl{CncOpen,        CncOpenSrv,    CncOpenSrvPeer, CncSendTxt,       CncSendChars,
                    CncSendInt,     CncSendBytes,  CncRecvTxt,     CncRecvChars,     CncRecvInt,
                    CncRecvBytes,   CncIsOpen,     CncPackSendBegin, CncPackSendEnd, CncPackRecvBegin,
                    CncPackRecvEnd, CncClose,      CncGetPort,     CncGetSock,       CncWaitRecv,
                    CncFail,        Nop,           CncSetDeadline, CncTimedOut};
  return tbl;
}

// Drops the blanks first, then reads digits in pairs, so a blank may stand anywhere: "02000000
// 4f004b00" gives 8 bytes. An odd last digit is ignored.
Bytes Hex(const std::string& hex) {
  Bytes out;
  std::string digits;
  for (char ch : hex)
    if (ch != ' ') digits += ch;
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

std::string ToHex(const Bytes& b) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (uint8_t x : b) {
    s += d[x >> 4];
    s += d[x & 15];
  }
  return s;
}

// Copies the int as it lies in memory, which is little-endian on a little-endian machine: 42
// becomes 2a 00 00 00.
Bytes Le32(int32_t v) {
  Bytes b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Initialises the library once per process and throws if that fails. Incompressible input grows,
// so the buffer has room for the worst case: 1000 bytes get 1000 + 62 + 64 + 3 = 1129, cut
// afterwards to the length written.
Bytes LzoRaw(const Bytes& plain) {
  static const bool ready = lzo_init() == LZO_E_OK;
  if (!ready) throw std::runtime_error("lzo_init");
  Bytes out(plain.size() + plain.size() / 16 + 64 + 3);
  std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
  lzo_uint len = 0;
  lzo1x_1_compress(plain.data(), plain.size(), out.data(), &len, work.data());
  out.resize(len);
  return out;
}

// The compressed size comes first, then the plain size, then the data; neither size counts the 8
// header bytes.
Bytes Frame(const Bytes& plain) {
  Bytes packed = LzoRaw(plain);
  return Cat({Le32(static_cast<int32_t>(packed.size())), Le32(static_cast<int32_t>(plain.size())),
              packed});
}

// ---- RawPeer ------------------------------------------------------------------------------

RawPeer& RawPeer::operator=(RawPeer&& o) noexcept {
  // Without this check a self-move would close the descriptor it is meant to keep. Clearing the
  // source leaves one owner, so the descriptor is closed once.
  if (this != &o) {
    Close();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

RawPeer RawPeer::Connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    // A failed connection gives a peer without a descriptor rather than an exception.
    return RawPeer();
  }
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return RawPeer(fd);
}

// send may take only part of the data, so the loop goes on from what was taken. MSG_NOSIGNAL turns
// a vanished receiver into an error instead of a SIGPIPE that would end the test process; that
// error ends the write silently.
void RawPeer::Write(const Bytes& b) {
  size_t done = 0;
  while (done < b.size()) {
    ssize_t n = ::send(fd_, b.data() + done, b.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Also true when the other side has closed, since poll reports the end as readable.
bool RawPeer::Readable(int ms) const {
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

// The wait starts afresh for each piece, so the total may exceed ms. Asking for no more than is
// still wanted leaves later bytes in the socket for the next read.
Bytes RawPeer::Read(size_t n, int ms) {
  Bytes out;
  uint8_t buf[65536];
  while (out.size() < n && Readable(ms)) {
    ssize_t r = ::recv(fd_, buf, std::min(sizeof buf, n - out.size()), 0);
    if (r <= 0) break;
    out.insert(out.end(), buf, buf + r);
  }
  return out;
}

Bytes RawPeer::ReadAll(int ms) { return Read(SIZE_MAX, ms); }

void RawPeer::ShutWrite() { ::shutdown(fd_, SHUT_WR); }

// Resetting the descriptor makes a second call harmless, as when a test closes the peer before its
// destructor does.
void RawPeer::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// ---- RawListener --------------------------------------------------------------------------

RawListener::RawListener() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left at 0, so the system picks a free one at bind; getsockname then writes it into
  // the same address.
  socklen_t len = sizeof a;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("raw listener");
  port_ = ntohs(a.sin_port);
}

RawListener::~RawListener() { ::close(fd_); }

RawPeer RawListener::Accept() { return RawPeer(::accept(fd_, nullptr, nullptr)); }

// ---- CncPair ------------------------------------------------------------------------------

CncPair::CncPair() {
  listener = Cnc().OpenSrv(nullptr, 0);
  if (!listener) throw std::runtime_error("listen");
  // The system completes the connection from the listener's queue, so this returns before the
  // accept below and one thread can play both sides.
  peer = RawPeer::Connect(Cnc().GetPort(listener));
  cnc = Cnc().OpenSrvPeer(listener, 0, &peerAddr[0], &peerAddr[1], &peerAddr[2], &peerAddr[3]);
}

CncPair::~CncPair() {
  // The raw side goes first, so that closing the connection does not wait for its end.
  peer.Close();
  // cnc is null here when a test has closed the connection itself and cleared the pointer.
  Cnc().Close(cnc);
  Cnc().Close(listener);
}
