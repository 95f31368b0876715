// The connection: wire primitives (int32, counted UTF-16LE texts, bytes) and frames.
#include "net/CliSrv.h"

#include <bit>
#include <cstring>

#include "net/Lzo.h"
#include "shared/ztext.h"

namespace zapi {

static_assert(std::endian::native == std::endian::little,
              "the wire is little-endian and is copied as it lies in memory");

namespace {

int32_t GetI32(const void* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void PutI32(void* p, int32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

CliSrv::CliSrv(std::unique_ptr<Socket> sock) : sock_(std::move(sock)) {}

CliSrv::~CliSrv() = default;

bool CliSrv::Failed(CncFault why) {
  CncFault none = CncFault::None;
  fault_.compare_exchange_strong(none, why);
  if (sock_) sock_->Fail();
  return false;
}

void CliSrv::Fail(CncFault why) {
  Failed(why);
  if (sock_) sock_->Abort();
}

// ---- Sending ------------------------------------------------------------------------------

void CliSrv::SendInt(int value) {
  uint8_t b[4];
  PutI32(b, value);
  SendBytes(b, 4);
}

void CliSrv::SendTxt(const zchar* text, int count) {
  if (!IsOpen()) return;
  const bool counted = count == -1;
  size_t n = counted ? TxtLen(text) : (count > 0 && text ? static_cast<size_t>(count) : 0);
  if (n > kRecvCap / 2) {
    Failed(CncFault::Count);
    return;
  }
  // Count and characters go out in one send, as the peer may read them in one receive.
  std::string block((counted ? 4 : 0) + 2 * n, '\0');
  if (counted) PutI32(block.data(), static_cast<int32_t>(n));
  if (n) std::memcpy(block.data() + (counted ? 4 : 0), text, 2 * n);
  SendBytes(block.data(), static_cast<int>(block.size()));
}

void CliSrv::SendBytes(const void* bytes, int count) {
  if (!IsOpen() || count <= 0 || !bytes) return;
  const size_t n = static_cast<size_t>(count);
  if (!packSend_) {
    if (!sock_->SendAll(bytes, n)) Failed(CncFault::Send);
    return;
  }
  // A frame's payload above the receive cap is one no peer accepts: refuse it here.
  if (n > kRecvCap) {
    Failed(CncFault::Count);
    return;
  }
  if (sendUsed_ + n > kFrameHeader + sendCap_) {
    if (!Flush()) return;
    if (sendUsed_ + n > kFrameHeader + sendCap_) {
      // One send larger than the buffer travels as one frame: a read never spans frames.
      size_t cap = n + kPackGrowSlack;
      sendBuf_.Free();
      if (!sendBuf_.Reserve(kFrameHeader + cap + 1)) {
        Failed(CncFault::Memory);
        return;
      }
      sendCap_ = cap;
    }
  }
  std::memcpy(sendBuf_.Data() + sendUsed_, bytes, n);
  sendUsed_ += n;
}

void CliSrv::PackSendBegin() {
  packSend_ = true;
  sendUsed_ = kFrameHeader;
  if (!sendBuf_.Data()) {
    if (sendBuf_.Reserve(kFrameHeader + kPackSendCap + 1))
      sendCap_ = kPackSendCap;
    else
      Failed(CncFault::Memory);
  }
}

bool CliSrv::Flush() {
  if (sendUsed_ <= kFrameHeader) return true;
  const size_t u = sendUsed_ - kFrameHeader;
  sendUsed_ = kFrameHeader;
  if (!IsOpen()) return false;
  if (!packOut_.Reserve(kFrameHeader + LzoBound(u))) return Failed(CncFault::Memory);
  size_t c = 0;
  if (LzoCompress(sendBuf_.Data() + kFrameHeader, u, packOut_.Data() + kFrameHeader, &c) != 0)
    return Failed(CncFault::Memory);
  if (c > kRecvCap) return Failed(CncFault::Count);
  PutI32(packOut_.Data(), static_cast<int32_t>(c));
  PutI32(packOut_.Data() + 4, static_cast<int32_t>(u));
  if (!sock_->SendAll(packOut_.Data(), kFrameHeader + c)) return Failed(CncFault::Send);
  return true;
}

void CliSrv::PackSendEnd() {
  if (packSend_) Flush();
  packSend_ = false;
  sendUsed_ = kFrameHeader;
  sendCap_ = 0;
  sendBuf_.Free();
  packOut_.Free();
}

// ---- Receiving ----------------------------------------------------------------------------

bool CliSrv::ReadFrame() {
  framePos_ = 0;
  frameLen_ = 0;
  const uint8_t* h = sock_->RecvExact(kFrameHeader);
  if (!h) return Failed(CncFault::Recv);
  const int32_t c = GetI32(h);
  const int32_t u = GetI32(h + 4);
  if (c < 0 || u < 0 || static_cast<size_t>(c) > kRecvCap || static_cast<size_t>(u) > kRecvCap ||
      (c == 0 && u != 0) || (c > 0 && static_cast<size_t>(u) > LzoMaxExpand(c)))
    return Failed(CncFault::FrameHeader);
  if (c == 0) return true;  // no data: a read from it runs past its end
  const uint8_t* data = sock_->RecvExact(static_cast<size_t>(c));
  if (!data) return Failed(CncFault::Recv);
  // Grown with room to spare, so that frames of similar size reuse the block.
  if (frame_.Capacity() < static_cast<size_t>(u) + 1) {
    frame_.Free();
    if (!frame_.Reserve(2 * static_cast<size_t>(u) + kPackGrowSlack)) return Failed(CncFault::Memory);
  }
  // The target's room is the announced size: a stream that would write more stops there.
  size_t out = static_cast<size_t>(u);
  if (LzoDecompress(data, static_cast<size_t>(c), frame_.Data(), &out) != 0 ||
      out != static_cast<size_t>(u))
    return Failed(CncFault::FrameData);
  frameLen_ = out;
  return true;
}

const void* CliSrv::RecvBytes(int count) {
  if (!IsOpen()) return nullptr;
  if (count < 0 || static_cast<size_t>(count) > kRecvCap) {
    Failed(CncFault::Count);
    return nullptr;
  }
  const size_t n = static_cast<size_t>(count);
  if (!packRecv_) {
    const uint8_t* p = sock_->RecvExact(n);
    if (!p) Failed(CncFault::Recv);
    return p;
  }
  if (framePos_ >= frameLen_ && !ReadFrame()) return nullptr;
  if (n > frameLen_ - framePos_) {
    Failed(CncFault::FrameOverrun);
    return nullptr;
  }
  const uint8_t* p = frame_.Data() + framePos_;
  framePos_ += n;
  return p;
}

int CliSrv::RecvInt() {
  const void* p = RecvBytes(4);
  return p ? GetI32(p) : 0;
}

const zchar* CliSrv::RecvTxt(int count) {
  if (!IsOpen()) return nullptr;
  int64_t n = count;
  if (count == -1) {
    const void* p = RecvBytes(4);
    if (!p) return nullptr;
    n = GetI32(p);
  }
  if (n < 0 || 2 * n > static_cast<int64_t>(kRecvCap)) {
    Failed(CncFault::Count);
    return nullptr;
  }
  text_.clear();
  if (n > 0) {
    // Room for the characters once they have arrived, not for the count a peer announced;
    // characters that could not be read leave the empty text (the connection has failed).
    if (const void* p = RecvBytes(static_cast<int>(2 * n))) {
      text_.resize(static_cast<size_t>(n));
      std::memcpy(text_.data(), p, static_cast<size_t>(2 * n));
    }
  }
  return text_.c_str();
}

void CliSrv::PackRecvBegin() {
  packRecv_ = true;
  frameLen_ = 0;
  framePos_ = 0;
}

void CliSrv::PackRecvEnd() {
  packRecv_ = false;
  frameLen_ = 0;
  framePos_ = 0;
  frame_.Free();
  text_.clear();
  text_.shrink_to_fit();
  if (sock_) sock_->FreeRecvBuf();
}

// ---- State --------------------------------------------------------------------------------

int CliSrv::IsOpen() { return sock_ && sock_->Ok() ? 1 : 0; }

int CliSrv::GetPort() { return sock_ ? sock_->Port() : 0; }

int CliSrv::GetSock() { return sock_ ? sock_->Fd() : -1; }

void CliSrv::SetDeadline(int ms) {
  if (sock_) sock_->SetDeadline(ms);
}

bool CliSrv::TimedOut() const { return sock_ && sock_->TimedOut(); }

int CliSrv::WaitRecv(int ms) {
  // Data left in the current frame is data that has arrived.
  if (packRecv_ && framePos_ < frameLen_) return 0;
  if (!sock_) return 0;
  return sock_->WaitReadable(ms) == 0 ? 1 : 0;
}

}  // namespace zapi
