// RawPeer: the far end of a loopback connection, written with plain POSIX calls only, so
// that tests check the connection layer against bytes rather than against itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "api/CncTbl.h"

using Bytes = std::vector<uint8_t>;

Bytes Hex(const std::string& hex);           // "03 00 ab" -> bytes (blanks ignored)
std::string ToHex(const Bytes& b);           // bytes -> "0300ab"
Bytes Le32(int32_t v);
Bytes Cat(std::initializer_list<Bytes> parts);
// LZO1X-1 straight from liblzo2, and a frame holding the result.
Bytes LzoRaw(const Bytes& plain);
Bytes Frame(const Bytes& plain);

// The connection table filled with the real slot functions.
CncTbl& Cnc();

class RawPeer {
public:
  RawPeer() = default;
  explicit RawPeer(int fd) : fd_(fd) {}
  RawPeer(RawPeer&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  RawPeer& operator=(RawPeer&& o) noexcept;
  ~RawPeer() { Close(); }

  // A plain client socket connected to 127.0.0.1:port.
  static RawPeer Connect(int port);
  int Fd() const { return fd_; }
  void Write(const Bytes& b);
  // Up to n bytes, waiting at most ms for each piece; fewer when the peer ended or went quiet.
  Bytes Read(size_t n, int ms = 2000);
  // Everything until the other side closes (bounded by ms of silence).
  Bytes ReadAll(int ms = 2000);
  bool Readable(int ms) const;
  void ShutWrite();
  void Close();

private:
  int fd_ = -1;
};

// A raw listener on a free port of 127.0.0.1.
class RawListener {
public:
  RawListener();
  ~RawListener();
  int Port() const { return port_; }
  RawPeer Accept();

private:
  int fd_ = -1;
  int port_ = 0;
};

// A connected pair: `cnc` is the accepted CncTbl connection, `peer` the raw client.
struct CncPair {
  CncPair();
  ~CncPair();
  void* listener = nullptr;
  void* cnc = nullptr;
  RawPeer peer;
  int peerAddr[4] = {-1, -1, -1, -1};
};
