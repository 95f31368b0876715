// CliSrv: the one connection: wire primitives and compressed frames over a Socket.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/CncIP.h"
#include "net/Socket.h"

namespace zapi {

// Why a connection stopped working; the first fault is kept.
enum class CncFault {
  None,
  Send,          // a send failed (peer gone, reset)
  Recv,          // a receive failed: closed peer, time-out or error
  Count,         // a count from the wire or the caller is negative or above the cap
  FrameHeader,   // a compressed frame announced sizes out of range
  FrameData,     // a compressed frame did not decompress to its announced size
  FrameOverrun,  // a read ran past the end of the current frame
  Memory,        // a buffer could not be allocated
  Refused,       // a reader above the connection refused what it received (CncTbl::Fail)
};

// On the wire a frame is int32 compressed length c, int32 payload length u, then c bytes of
// LZO1X-1 data that decompress to exactly u bytes.
inline constexpr size_t kFrameHeader = 8;
inline constexpr size_t kPackSendCap = 2'000'000;
inline constexpr size_t kPackGrowSlack = 200'000;

class CliSrv final : public CncIP {
public:
  // sock may be a socket that is not Ok() (a failed accept); IsOpen then gives 0.
  explicit CliSrv(std::unique_ptr<Socket> sock);
  ~CliSrv();
  CliSrv(const CliSrv&) = delete;
  CliSrv& operator=(const CliSrv&) = delete;

  // ORDER CncIP
  void SendInt(int value) override;
  void SendTxt(const zchar* text, int count) override;
  void SendBytes(const void* bytes, int count) override;
  const zchar* RecvTxt(int count) override;
  int RecvInt() override;
  const void* RecvBytes(int count) override;
  int IsOpen() override;
  void PackSendBegin() override;
  void PackSendEnd() override;
  void PackRecvBegin() override;
  void PackRecvEnd() override;
  int GetPort() override;
  int GetSock() override;
  int WaitRecv(int ms) override;

  // Marks the connection failed; later sends and receives do nothing. Its receiving side
  // ends too, so that a receive waiting on another thread returns at once: the one
  // operation that may run while another thread uses the connection.
  void Fail(CncFault why = CncFault::Refused);
  CncFault Fault() const { return fault_; }
  // Bounds every send and receive from now on as a whole (the frame reads included): what
  // is not done within ms from now fails the connection as timed out. ms <= 0 lifts it.
  void SetDeadline(int ms);
  // The connection failed because a bound ran out (its fault tells the operation).
  bool TimedOut() const;
  Socket* Sock() { return sock_.get(); }

private:
  bool Flush();
  bool ReadFrame();
  // Records the first fault, clears the ok flag and returns false.
  bool Failed(CncFault why);

  size_t sendCap_ = 0;              // payload room of sendBuf_ after the header
  size_t sendUsed_ = kFrameHeader;  // header plus buffered payload
  bool packSend_ = false;
  bool packRecv_ = false;
  std::unique_ptr<Socket> sock_;
  std::u16string text_;             // the last received text
  ByteBuf sendBuf_;                 // frame being gathered: header room, then payload
  ByteBuf packOut_;                 // header and compressed data of a flush
  ByteBuf frame_;                   // decompressed data of the current frame
  size_t frameLen_ = 0;             // bytes of data in frame_
  size_t framePos_ = 0;             // read position in frame_
  std::atomic<CncFault> fault_{CncFault::None};  // the first fault; Fail may come from another thread
};

// The connection behind a CncTbl handle.
inline CliSrv* AsCliSrv(void* cnc) { return static_cast<CliSrv*>(cnc); }

}  // namespace zapi
