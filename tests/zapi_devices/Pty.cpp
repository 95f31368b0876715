// Pseudo-terminal pairs for the device tests.
#include "Pty.h"

#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

// Holds the master end of a pseudo-terminal, publishes the slave's path in the environment for the
// code under test, and plays the far device by writing to, reading from and polling that one
// descriptor until the destructor closes it.
Pty::Pty() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  slave_ = ::ptsname(master_);
  // The master end passes bytes through untouched.
  termios t{};
  ::tcgetattr(master_, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(master_, TCSANOW, &t);
}

Pty::~Pty() { ::close(master_); }

void Pty::BindAs(const char* portName) const {
  ::setenv((std::string("ZELV_") + portName).c_str(), slave_.c_str(), 1);
}

void Pty::Send(const std::string& bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes, so done moves on by the accepted count.
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string Pty::Receive(size_t n, int ms) const {
  std::string out;
  char buf[4096];
  while (out.size() < n) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) break;
    // Asking for no more than is still wanted leaves later bytes queued for the next Receive or
    // Quiet.
    ssize_t r = ::read(master_, buf, std::min(sizeof buf, n - out.size()));
    if (r <= 0) break;
    out.append(buf, static_cast<size_t>(r));
  }
  return out;
}

bool Pty::Quiet(int ms) const {
  pollfd p{master_, POLLIN, 0};
  return ::poll(&p, 1, ms) == 0;
}
