// Socket: a TCP socket with its ok flag and exact-length receive; SockCli and SockSrv.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <netinet/in.h>

namespace zapi {

// Largest exact receive: a longer count from the wire marks the socket failed.
inline constexpr size_t kRecvCap = 99'999'999;

// A growable byte block that is never zero-filled (receive and frame buffers reach
// megabytes, and every byte is overwritten before it is read).
class ByteBuf {
public:
  ByteBuf() = default;
  ByteBuf(const ByteBuf&) = delete;
  ByteBuf& operator=(const ByteBuf&) = delete;
  ~ByteBuf() { Free(); }

  uint8_t* Data() { return data_; }
  size_t Capacity() const { return cap_; }
  // Keeps the first `keep` bytes; false when memory is short (the block is then unchanged).
  bool Reserve(size_t bytes, size_t keep = 0);
  void Free();

private:
  uint8_t* data_ = nullptr;
  size_t cap_ = 0;
};

class Socket {
public:
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  // Closes as Close() does.
  virtual ~Socket();

  bool Ok() const { return ok_ && fd_ >= 0; }
  int Fd() const { return fd_; }
  int Port() const { return port_; }
  int TimeoutMs() const { return timeoutMs_; }
  // Once cleared the flag stays cleared.
  void Fail() { ok_ = false; }
  // Fails the socket and ends its receiving side, so that a receive waiting on another
  // thread returns at once; the peer sees nothing until the socket closes. The one
  // operation that may run while another thread uses the socket.
  void Abort();

  // A bound on everything the socket does from now on, as a whole: a send or receive not
  // done within ms from now fails the socket as timed out. ms <= 0 lifts it.
  void SetDeadline(int ms);
  // The socket failed because a bound ran out: the deadline, the receive time-out, or a
  // send that the peer did not take within the time-out.
  bool TimedOut() const { return timedOut_; }

  // Sends everything, looping over short sends; an error marks the socket failed. Bounded
  // by the deadline, else as a whole by the receive time-out when one is set.
  bool SendAll(const void* bytes, size_t count);
  // Exactly count bytes, followed by a zero byte in the buffer; null on failure (a count
  // above kRecvCap, a time-out, a closed peer or an error), which marks the socket failed.
  // The block stays valid until the next receive or FreeRecvBuf.
  const uint8_t* RecvExact(size_t count);
  void FreeRecvBuf() { rbuf_.Free(); }
  // 1 when something (data, end of stream or an error) is readable within ms, 0 when
  // the time ran out, -1 when the wait itself failed.
  int WaitReadable(int ms) const;

  // Shuts the sending side down; without a receive time-out drains what the peer still
  // sends for a bounded time, so that the peer sees an orderly end; then closes.
  void Close();

protected:
  Socket() = default;
  using Clock = std::chrono::steady_clock;
  // Keep-alive on, and the receive time-out when above 0.
  bool SetOptions(int timeoutMs);
  void NoDelay();
  // Waits until the socket is ready for events or `until` passes; false, with the socket
  // failed as timed out, when the time ran out or the wait failed.
  bool WaitUntil(short events, Clock::time_point until);
  bool HasDeadline() const { return deadline_ != Clock::time_point::max(); }

  std::atomic<bool> ok_{true};  // cleared from another thread by Abort
  std::atomic<bool> timedOut_{false};  // read by the owner after the reading thread is done
  int port_ = 0;
  int timeoutMs_ = 0;   // receive time-out; 0 = none
  Clock::time_point deadline_ = Clock::time_point::max();  // none: max
  int fd_ = -1;
  bool listening_ = false;
  sockaddr_in addr_{};  // the peer (accepted) or the bound address (listening)
  ByteBuf rbuf_;        // last exact receive plus its zero byte
};

// The client side of a connection.
class SockCli final : public Socket {
public:
  // host is 8-bit text: dotted IPv4, tried once, or else a name resolved by the system.
  // The connect waits at most connectMs (<= 0: as long as the system tries). Null when the
  // connection cannot be made.
  static std::unique_ptr<SockCli> Connect(const std::string& host, int port, int timeoutMs,
                                          int connectMs = 0);

private:
  SockCli() = default;
  // One connect, given up at `until`.
  bool ConnectTo(const sockaddr_in& addr, Clock::time_point until);
};

// A listening socket, or one accepted from it.
class SockSrv final : public Socket {
public:
  // Bound to every interface; port 0 asks the system for a free port (Port() tells it).
  static std::unique_ptr<SockSrv> Listen(int port);
  // Blocks until a client connects. The result is never null: a failed accept gives a
  // socket that is not Ok(). It inherits this socket's port.
  std::unique_ptr<SockSrv> Accept();
  // An already connected descriptor (owned from now on).
  static std::unique_ptr<SockSrv> Adopt(int fd, int port);

  // The peer's IPv4 address, first byte first (accepted sockets).
  void PeerBytes(int out[4]) const;

private:
  SockSrv() = default;
};

}  // namespace zapi
