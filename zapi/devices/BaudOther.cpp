// Rates without a termios constant (14400, 56000, 128000, 256000) through termios2 and
// BOTHER. The kernel's termbits clash with <termios.h>, so this file stands alone.
#include <asm/ioctls.h>
#include <asm/termbits.h>

#include "devices/LineSettings.h"

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace zapi {

bool SetOtherBaud(int fd, int baud) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  // Input follows output: the input-speed field is cleared along with the output's.
  t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  t.c_ispeed = static_cast<speed_t>(baud);
  t.c_ospeed = static_cast<speed_t>(baud);
  return ioctl(fd, TCSETS2, &t) == 0;
}

int GetOtherBaud(int fd) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) return 0;
  return static_cast<int>(t.c_ospeed);
}

}  // namespace zapi
