// Raw ports: plain blocking writes to the port's device file.
#include "devices/RawPort.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "devices/LineSettings.h"
#include "shared/ztext.h"

namespace zapi {

std::unique_ptr<RawPort> RawPort::Open(int index) {
  if (index < 0 || index > 6) return nullptr;
  const bool parallel = index <= 2;
  const std::string path = PortPath(parallel, parallel ? index + 1 : index - 2);
  // Existing only (no O_CREAT); not shared with another opener.
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  if (::isatty(fd)) ::ioctl(fd, TIOCEXCL);
  return std::unique_ptr<RawPort>(new RawPort(fd));
}

RawPort::~RawPort() { ::close(fd_); }

bool RawPort::Write(const zchar* data, int count) {
  if (count == -1) count = static_cast<int>(TxtLen(data));
  if (count < 0 || (count > 0 && !data)) return false;
  std::string bytes(static_cast<size_t>(count), '\0');
  for (int i = 0; i < count; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(data[i] & 0xff);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<size_t>(w);
  }
  if (::isatty(fd_))
    ::tcdrain(fd_);
  else
    ::fsync(fd_);  // device files that cannot sync report EINVAL; what was written stands
  return true;
}

}  // namespace zapi
