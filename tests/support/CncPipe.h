// CncPipe: an in-memory connection behind a complete CncTbl, for tests of everything that
// talks to the server. It speaks the wire primitives of the platform's connections exactly:
// 32-bit little-endian ints, counted UTF-16LE texts (count, then the code units), raw
// bytes, and compressed frames (compressed length, plain length, LZO1X-1 data).
//
// Use:
//   CncPipe pipe;                         // loopback: what is sent can be received
//   xml.SendTree(tree, pipe.Cnc());
//   xml.RecvTree(copy, pipe.Cnc(), 0);
//
//   CncPipe peer(CncPipe::Mode::Split);   // sends go to Sent(), receives read Feed()
//   peer.FeedTokens({u"req", u"", u"end"});
//   peer.onStarve = [](CncPipe& p) { ... p.FeedInt(0); };  // a peer that answers late
//
// A receive that finds too few bytes (after onStarve had its chance) fails like a closed
// peer: the connection's ok flag clears, IsOpen reports 0 and later calls do nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ZDefs.h"
#include "api/CncTbl.h"

class CncPipe {
public:
  enum class Mode {
    Loopback,  // sent bytes become receivable
    Split,     // sent bytes only go to Sent(); receives read what was fed
  };

  explicit CncPipe(Mode mode = Mode::Loopback);
  CncPipe(const CncPipe&) = delete;
  CncPipe& operator=(const CncPipe&) = delete;

  // The table shared by every pipe: all 22 slots filled.
  static CncTbl* Tbl();
  // The connection handle to hand to code under test.
  void* Cnc() { return this; }
  static CncPipe* From(void* cnc) { return static_cast<CncPipe*>(cnc); }

  // CncTbl::Open, OpenSrv and OpenSrvPeer hand out queued pipes in order (null when none
  // is queued). The queue is global to the test program; Clear it in a fixture's TearDown.
  static void QueueOpen(CncPipe* pipe);
  static void ClearOpenQueue();

  // ---- Bytes the code under test will receive ------------------------------------------
  void Feed(const void* bytes, size_t n);
  void FeedInt(int32_t v);
  void FeedTxt(std::u16string_view text);  // a counted text
  void FeedTokens(std::initializer_list<std::u16string_view> tokens);
  // One compressed frame holding the bytes (as a peer in compressed-send mode writes it).
  void FeedFrame(const std::vector<uint8_t>& plain);
  size_t Unread() const { return in_.size() - inPos_; }

  // ---- What the code under test sent ---------------------------------------------------
  const std::vector<uint8_t>& Sent() const { return out_; }
  // Sent() read as counted texts; a trailing partial text is reported as "<partial>".
  std::vector<std::u16string> SentTexts() const;
  void ClearSent() { out_.clear(); }

  // ---- State ---------------------------------------------------------------------------
  bool Ok() const { return ok_; }
  void Break() { ok_ = false; }  // as a send error or a closed peer would
  bool Closed() const { return closed_; }
  int FailCalls() const { return failCalls_; }  // CncTbl::Fail calls
  int port = 0;                  // what Open was asked for / GetPort reports
  std::u16string host;           // what Open was asked for
  int recvTimeoutMs = 0;         // what Open was asked for

  // Called when a receive wants more bytes than are unread; it may Feed() more.
  std::function<void(CncPipe&)> onStarve;

  // ---- The connection's operations (the table slots call these) -----------------------
  void SendBytes(const void* bytes, size_t n);
  void SendInt(int32_t v);
  void SendTxt(const zchar* text);
  void SendChars(const zchar* text, int count);
  const zchar* RecvTxt();
  const zchar* RecvChars(int count);
  int RecvInt();
  const void* RecvBytes(int count);
  void PackSendBegin();
  void PackSendEnd();
  void PackRecvBegin();
  void PackRecvEnd();
  int WaitRecv();
  void Fail() {
    ok_ = false;
    ++failCalls_;
  }
  void Close() {
    closed_ = true;
    ok_ = false;
  }

private:
  void Write(const void* bytes, size_t n);       // below the compression
  const uint8_t* ReadExact(size_t n);            // below the compression; null on failure
  const void* RecvN(size_t n);
  bool NextFrame();
  void Flush();
  const zchar* TakeTxt(int count);

  Mode mode_;
  bool ok_ = true;
  bool closed_ = false;
  int failCalls_ = 0;
  std::vector<uint8_t> in_;      // receivable bytes
  size_t inPos_ = 0;             // read position in in_
  std::vector<uint8_t> out_;     // every byte sent, as it went on the wire
  std::vector<uint8_t> rbuf_;    // the last exact receive, zero-terminated
  std::u16string txt_;           // the last received text
  std::vector<uint8_t> wire_;    // scratch for the wire form of one send
  bool packSend_ = false;
  std::vector<uint8_t> packBuf_;  // payload gathered in compressed-send mode
  bool packRecv_ = false;
  std::vector<uint8_t> frame_;   // the current decompressed frame
  size_t framePos_ = 0;
  size_t frameLen_ = 0;
};

// The counted-text wire form of a list of tokens, for comparing with Sent().
std::vector<uint8_t> WireTokens(std::initializer_list<std::u16string_view> tokens);
