// Line settings of serial ports on termios, and where the COMn and LPTn ports live.
#pragma once

#include <string>

struct termios;

namespace zapi {

// COMn is /dev/ttyS(n-1) and LPTn is /dev/lp(n-1), unless the setting ZELV_COMn or
// ZELV_LPTn (an environment variable) names another device file.
std::string PortPath(bool parallel, int n);

// The settings as asked for; Normalise applies the defaults of out-of-range values.
struct LineSettings {
  int baud = 9600;      // 110 ... 256000; any other rate is 9600
  int dataBits = 8;     // 5-8, else 8
  int parity = 'N';     // 'E', 'M', 'N', 'O', 'S'; any other letter is none
  int stopBits = 1;     // 1 or 2; any other value means one and a half
  LineSettings Normalise() const;
};

// Raw 8-bit line with the given settings, receiver on, modem lines ignored, no hardware
// flow control, XON/XOFF both ways, DTR and RTS raised. Reads return at once with what
// has arrived. False when the port is not a terminal (a parallel port) or refuses.
bool ApplyLineSettings(int fd, const LineSettings& s);

// The termios part of it, applied to t. True when the rate has no termios constant and
// goes through SetOtherBaud once t is set.
bool LineTermios(const LineSettings& s, termios* t);

// The rate the port runs at, also for rates termios has no constant for; 0 when unknown.
int ReadBaud(int fd);

// termios2 with BOTHER, for the rates termios has no constant for (BaudOther.cpp, which
// cannot include <termios.h>).
bool SetOtherBaud(int fd, int baud);
int GetOtherBaud(int fd);

}  // namespace zapi
