// TCP sockets over POSIX: connect, listen, accept, send, exact receive and close.
#include "net/Socket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace zapi {

namespace {

// Blocks of a large receive grow from here, so that a count announced by the peer costs
// memory only as its bytes arrive.
constexpr size_t kRecvFirstBlock = 1 << 20;
// Closing without a receive time-out drains the peer's last bytes this long at most.
constexpr int kDrainMs = 2000;

int NewTcpSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP); }

}  // namespace

// ---- ByteBuf ------------------------------------------------------------------------------

bool ByteBuf::Reserve(size_t bytes, size_t keep) {
  if (bytes <= cap_) return true;
  auto* grown = static_cast<uint8_t*>(std::malloc(bytes));
  if (!grown) return false;
  if (keep) std::memcpy(grown, data_, std::min(keep, cap_));
  std::free(data_);
  data_ = grown;
  cap_ = bytes;
  return true;
}

void ByteBuf::Free() {
  std::free(data_);
  data_ = nullptr;
  cap_ = 0;
}

// ---- Socket -------------------------------------------------------------------------------

Socket::~Socket() { Close(); }

bool Socket::SetOptions(int timeoutMs) {
  int on = 1;
  if (::setsockopt(fd_, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0) return false;
  NoDelay();
  if (timeoutMs > 0) {
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) return false;
    timeoutMs_ = timeoutMs;
  }
  return true;
}

void Socket::SetDeadline(int ms) {
  deadline_ = ms > 0 ? Clock::now() + std::chrono::milliseconds(ms) : Clock::time_point::max();
}

bool Socket::WaitUntil(short events, Clock::time_point until) {
  for (;;) {
    int ms = -1;
    if (until != Clock::time_point::max()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) {
        timedOut_ = true;
        ok_ = false;
        return false;
      }
      ms = static_cast<int>(std::min<long long>(left, INT_MAX));
    }
    pollfd p{fd_, events, 0};
    const int r = ::poll(&p, 1, ms);
    if (r > 0) return true;
    if (r == 0 || errno == EINTR) continue;  // the time left is looked at again
    ok_ = false;
    return false;
  }
}

bool Socket::SendAll(const void* bytes, size_t count) {
  if (!Ok()) return false;
  // A peer that takes nothing must not hold the sender: with a bound, the socket is only
  // written when it has room, and never waited on past the bound.
  Clock::time_point until = deadline_;
  if (!HasDeadline() && timeoutMs_ > 0) until = Clock::now() + std::chrono::milliseconds(timeoutMs_);
  const bool bounded = until != Clock::time_point::max();
  auto* p = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    if (bounded && !WaitUntil(POLLOUT, until)) return false;
    // MSG_NOSIGNAL: a peer that went away is a failed send, not a SIGPIPE.
    ssize_t n = ::send(fd_, p, count, MSG_NOSIGNAL | (bounded ? MSG_DONTWAIT : 0));
    if (n < 0 && (errno == EINTR || (bounded && (errno == EAGAIN || errno == EWOULDBLOCK)))) continue;
    if (n <= 0) {
      ok_ = false;
      return false;
    }
    p += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

const uint8_t* Socket::RecvExact(size_t count) {
  if (!Ok()) return nullptr;
  if (count > kRecvCap) {
    ok_ = false;
    return nullptr;
  }
  const size_t need = count + 1;
  if (rbuf_.Capacity() < need && !rbuf_.Reserve(std::min(need, kRecvFirstBlock))) {
    ok_ = false;
    return nullptr;
  }
  size_t got = 0;
  while (got < count) {
    if (got + 1 >= rbuf_.Capacity() &&
        !rbuf_.Reserve(std::min(need, rbuf_.Capacity() * 2), got)) {
      ok_ = false;
      return nullptr;
    }
    size_t room = std::min(count - got, rbuf_.Capacity() - 1 - got);
    // The deadline bounds the whole count, however slowly the bytes come.
    if (HasDeadline() && !WaitUntil(POLLIN, deadline_)) return nullptr;
    // With a receive time-out set, SO_RCVTIMEO makes a silent peer an EAGAIN here.
    ssize_t n = ::recv(fd_, rbuf_.Data() + got, room, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) timedOut_ = true;
    if (n <= 0) {
      ok_ = false;
      return nullptr;
    }
    got += static_cast<size_t>(n);
  }
  rbuf_.Data()[count] = 0;
  return rbuf_.Data();
}

void Socket::Abort() {
  ok_ = false;
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RD);
}

int Socket::WaitReadable(int ms) const {
  if (fd_ < 0) return -1;
  pollfd p{fd_, POLLIN, 0};
  int r;
  do r = ::poll(&p, 1, ms < 0 ? 0 : ms);
  while (r < 0 && errno == EINTR);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void Socket::Close() {
  if (fd_ < 0) return;
  if (!listening_) {
    ::shutdown(fd_, SHUT_WR);
    if (timeoutMs_ == 0) {
      const auto end = Clock::now() + std::chrono::milliseconds(kDrainMs);
      uint8_t sink[4096];
      for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        ssize_t n = ::recv(fd_, sink, sizeof sink, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
      }
    }
  }
  ::close(fd_);
  fd_ = -1;
  rbuf_.Free();
}

void Socket::NoDelay() {
  // Requests are several small sends answered by the peer: waiting to gather them (Nagle)
  // against the peer's delayed acknowledgement costs tens of milliseconds per request.
  int on = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// ---- SockCli ------------------------------------------------------------------------------

bool SockCli::ConnectTo(const sockaddr_in& addr, Clock::time_point until) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = NewTcpSocket();
  if (fd_ < 0 || !SetOptions(timeoutMs_)) return false;
  // Connected without blocking, so that a listener that never completes the handshake
  // costs the bound and not the kernel's retries; the socket blocks again afterwards.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  int r = ::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  if (r != 0 && (errno == EINPROGRESS || errno == EINTR)) {
    if (!WaitUntil(POLLOUT, until)) return false;
    int err = 0;
    socklen_t len = sizeof err;
    r = ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0 ? 0 : -1;
  }
  if (r != 0 || ::fcntl(fd_, F_SETFL, flags) != 0) return false;
  addr_ = addr;
  return true;
}

std::unique_ptr<SockCli> SockCli::Connect(const std::string& host, int port, int timeoutMs,
                                          int connectMs) {
  const Clock::time_point until =
      connectMs > 0 ? Clock::now() + std::chrono::milliseconds(connectMs) : Clock::time_point::max();
  std::unique_ptr<SockCli> s(new SockCli());
  s->port_ = port;
  s->timeoutMs_ = timeoutMs > 0 ? timeoutMs : 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  // A dotted address is tried once: resolving it would give the same address, and a second
  // connect would only double the wait on a listener that does not answer.
  if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) == 1) {
    if (!s->ConnectTo(addr, until)) return nullptr;
    return s;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
    return nullptr;
  addr.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  if (!s->ConnectTo(addr, until)) return nullptr;
  return s;
}

// ---- SockSrv ------------------------------------------------------------------------------

std::unique_ptr<SockSrv> SockSrv::Listen(int port) {
  std::unique_ptr<SockSrv> s(new SockSrv());
  s->port_ = port;
  s->listening_ = true;
  s->fd_ = NewTcpSocket();
  if (s->fd_ < 0) return nullptr;
  // A restarted server binds again at once while old connections linger in TIME_WAIT.
  int on = 1;
  ::setsockopt(s->fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  s->addr_.sin_family = AF_INET;
  s->addr_.sin_addr.s_addr = htonl(INADDR_ANY);
  s->addr_.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(s->fd_, reinterpret_cast<const sockaddr*>(&s->addr_), sizeof s->addr_) != 0)
    return nullptr;
  if (!s->SetOptions(0)) return nullptr;
  // The system clamps the backlog to its own maximum.
  if (::listen(s->fd_, INT_MAX) != 0) return nullptr;
  if (port == 0) {
    socklen_t len = sizeof s->addr_;
    if (::getsockname(s->fd_, reinterpret_cast<sockaddr*>(&s->addr_), &len) == 0)
      s->port_ = ntohs(s->addr_.sin_port);
  }
  return s;
}

std::unique_ptr<SockSrv> SockSrv::Accept() {
  std::unique_ptr<SockSrv> s(new SockSrv());
  s->port_ = port_;
  if (!Ok()) return s;
  socklen_t len = sizeof s->addr_;
  int fd;
  do fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&s->addr_), &len, SOCK_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  s->fd_ = fd;
  if (fd < 0)
    s->ok_ = false;
  else
    s->NoDelay();
  return s;
}

std::unique_ptr<SockSrv> SockSrv::Adopt(int fd, int port) {
  std::unique_ptr<SockSrv> s(new SockSrv());
  s->fd_ = fd;
  s->port_ = port;
  return s;
}

void SockSrv::PeerBytes(int out[4]) const {
  const auto* b = reinterpret_cast<const uint8_t*>(&addr_.sin_addr.s_addr);
  for (int i = 0; i < 4; ++i) out[i] = listening_ || fd_ < 0 ? 0 : b[i];
}

}  // namespace zapi
