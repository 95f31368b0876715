// Port names and termios line settings.
#include "devices/LineSettings.h"

#include <cstdlib>

#include <sys/ioctl.h>
#include <termios.h>

namespace zapi {

std::string PortPath(bool parallel, int n) {
  std::string name = (parallel ? "LPT" : "COM") + std::to_string(n);
  if (const char* over = std::getenv(("ZELV_" + name).c_str()); over && *over) return over;
  return (parallel ? "/dev/lp" : "/dev/ttyS") + std::to_string(n - 1);
}

namespace {

struct Rate {
  int baud;
  speed_t constant;  // 0: none in termios, set through termios2
};

const Rate kRates[] = {
    {110, B110},     {300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},   {9600, B9600},   {14400, 0},        {19200, B19200},   {38400, B38400},
    {56000, 0},      {57600, B57600}, {115200, B115200}, {128000, 0},       {256000, 0},
};

const Rate* FindRate(int baud) {
  for (const Rate& r : kRates)
    if (r.baud == baud) return &r;
  return nullptr;
}

}  // namespace

LineSettings LineSettings::Normalise() const {
  LineSettings s = *this;
  if (!FindRate(s.baud)) s.baud = 9600;
  if (s.dataBits < 5 || s.dataBits > 8) s.dataBits = 8;
  if (s.parity != 'E' && s.parity != 'M' && s.parity != 'O' && s.parity != 'S') s.parity = 'N';
  return s;
}

bool LineTermios(const LineSettings& asked, termios* t) {
  const LineSettings s = asked.Normalise();
  cfmakeraw(t);
  static const tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  t->c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  t->c_cflag |= kSizes[s.dataBits - 5] | CREAD | CLOCAL;
  // Mark and space parity are a parity bit that sticks at 1 (odd + CMSPAR) or 0 (CMSPAR).
  switch (s.parity) {
    case 'E': t->c_cflag |= PARENB; break;
    case 'O': t->c_cflag |= PARENB | PARODD; break;
    case 'M': t->c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 'S': t->c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  // termios has no one and a half stop bits; two is the nearest the receiver accepts.
  if (s.stopBits != 1) t->c_cflag |= CSTOPB;
  t->c_iflag |= INPCK | IXON | IXOFF;
  t->c_iflag &= ~IXANY;
  // The kernel picks its own XON/XOFF thresholds; there is no limit to set.
  t->c_cc[VSTART] = 0x11;
  t->c_cc[VSTOP] = 0x13;
  t->c_cc[VMIN] = 0;
  t->c_cc[VTIME] = 0;
  const Rate* rate = FindRate(s.baud);
  if (!rate->constant) return true;
  cfsetispeed(t, rate->constant);
  cfsetospeed(t, rate->constant);
  return false;
}

bool ApplyLineSettings(int fd, const LineSettings& s) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  const bool other = LineTermios(s, &t);
  if (tcsetattr(fd, TCSANOW, &t) != 0) return false;
  if (other && !SetOtherBaud(fd, s.Normalise().baud)) return false;
  // Pseudo-terminals have no modem lines; a port without them still works.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &lines);
  return true;
}

int ReadBaud(int fd) { return GetOtherBaud(fd); }

}  // namespace zapi
