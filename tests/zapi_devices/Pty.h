// Pty: a pseudo-terminal pair standing in for a serial port. The line device opens the
// slave (through the ZELV_COMn setting); the test plays the far device on the master.
#pragma once

#include <cstddef>
#include <string>

class Pty {
public:
  Pty();
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  const std::string& SlavePath() const { return slave_; }
  // Makes COMn (or LPTn) of the platform this pseudo-terminal.
  void BindAs(const char* portName) const;
  void Send(const std::string& bytes) const;
  // What the line device wrote: up to n bytes, waiting at most ms for each piece.
  std::string Receive(size_t n, int ms = 2000) const;
  bool Quiet(int ms) const;

private:
  int master_ = -1;
  std::string slave_;
};
