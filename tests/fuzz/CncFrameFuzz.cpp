// Fuzz entry: a connection reading wire primitives and compressed frames from hostile bytes.
//
// Input: byte 0 flags (bit 0: start in compressed-receive mode, bit 1: reads under a
// deadline that the closing peer never lets run out), bytes 1-8 a program of
// reads, the rest is what the peer sent (then the peer closes). Each program byte picks a
// read (low 3 bits) and a size (high 5 bits); the program repeats until the connection
// fails, which the closing peer guarantees.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

#include "net/CliSrv.h"
#include "shared/ztext.h"

namespace {

volatile uint8_t sink;

void Touch(const void* p, size_t n) {
  auto* b = static_cast<const uint8_t*>(p);
  uint8_t x = 0;
  for (size_t i = 0; i < n; ++i) x ^= b[i];
  sink = x;
}

void TouchTxt(const zchar* t) {
  if (t) Touch(t, (TxtLen(t) + 1) * sizeof(zchar));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kProg = 8;
  if (size < 1 + kProg || size > 65536) return 0;
  const uint8_t flags = data[0];
  const uint8_t* prog = data + 1;
  const uint8_t* wire = data + 1 + kProg;
  const size_t wireLen = size - 1 - kProg;

  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
  int buf = 1 << 18;
  ::setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &buf, sizeof buf);
  for (size_t done = 0; done < wireLen;) {
    ssize_t n = ::send(fds[1], wire + done, wireLen - done, MSG_NOSIGNAL);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fds[1]);

  zapi::CliSrv cnc(zapi::SockSrv::Adopt(fds[0], 1));
  if (flags & 1) cnc.PackRecvBegin();
  if (flags & 2) cnc.SetDeadline(60'000);
  for (int step = 0; step < 512 && cnc.IsOpen(); ++step) {
    const uint8_t op = prog[step % kProg];
    const int arg = op >> 3;
    switch (op & 7) {
      case 0: sink = static_cast<uint8_t>(cnc.RecvInt()); break;
      case 1: TouchTxt(cnc.RecvTxt(-1)); break;
      case 2: TouchTxt(cnc.RecvTxt(arg)); break;
      case 3: {
        const int n = arg * 97;
        if (const void* p = cnc.RecvBytes(n)) Touch(p, static_cast<size_t>(n));
        break;
      }
      case 4: cnc.PackRecvBegin(); break;
      case 5: cnc.PackRecvEnd(); break;
      case 6: cnc.WaitRecv(0); break;
      default:
        if (const void* p = cnc.RecvBytes(arg)) Touch(p, static_cast<size_t>(arg));
        break;
    }
  }
  return 0;
}
