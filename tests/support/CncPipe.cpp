// CncPipe: the in-memory connection and its CncTbl.
#include "support/CncPipe.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <deque>

namespace {

// The largest exact receive a connection accepts; more marks it failed.
constexpr size_t kMaxRecv = 99999999;

// The queue holds plain pointers and owns nothing, so a queued pipe must stay alive until it is
// taken or the queue is cleared.
std::deque<CncPipe*>& OpenQueue() {
  static std::deque<CncPipe*> q;
  return q;
}

CncPipe* TakeQueued() {
  auto& q = OpenQueue();
  if (q.empty()) return nullptr;
  CncPipe* p = q.front();
  q.pop_front();
  return p;
}

// Lowest byte first, shifted as unsigned so that negative values are well defined: 258 is written
// as 02 01 00 00, and -1 as four FF bytes.
void PutInt(std::vector<uint8_t>& v, int32_t x) {
  uint32_t u = static_cast<uint32_t>(x);
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// The count is in code units, not bytes: "end" becomes 03 00 00 00, then 65 00 6E 00 64 00, ten
// bytes in all.
void PutTxt(std::vector<uint8_t>& v, std::u16string_view t) {
  PutInt(v, static_cast<int32_t>(t.size()));
  for (zchar c : t) {
    v.push_back(static_cast<uint8_t>(c & 0xFF));
    v.push_back(static_cast<uint8_t>(c >> 8));
  }
}

int32_t GetInt(const uint8_t* p) {
  // The top byte is widened to unsigned before its shift; as an int, a byte of 80 or more would be
  // shifted into the sign bit.
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& plain) {
  // The static makes lzo_init run once, before the first compression.
  static bool ready = lzo_init() == LZO_E_OK;
  (void)ready;
  // Data that does not compress grows, so the buffer has LZO's worst-case size: 1600 plain bytes
  // get 1600 + 100 + 67 = 1767. The resize below cuts it to the length really written.
  std::vector<uint8_t> packed(plain.size() + plain.size() / 16 + 64 + 3);
  static thread_local std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);  // needs no clearing
  lzo_uint len = 0;
  lzo1x_1_compress(plain.data(), plain.size(), packed.data(), &len, work.data());
  packed.resize(len);
  return packed;
}

}  // namespace

// ---- The table slots ------------------------------------------------------------------------

namespace slot {

CncPipe* P(void* cnc) { return CncPipe::From(cnc); }

void* Open(const zchar* host, int port, int, int recvTimeoutMs) {
  CncPipe* p = TakeQueued();
  if (p) {
    p->host = host ? host : u"";
    p->port = port;
    p->recvTimeoutMs = recvTimeoutMs;
  }
  return p;
}

void* OpenSrv(void*, int port) {
  CncPipe* p = TakeQueued();
  if (p) p->port = port;
  return p;
}

void* OpenSrvPeer(void* listener, int port, int* a1, int* a2, int* a3, int* a4) {
  void* p = OpenSrv(listener, port);
  int peer[4] = {0, 0, 0, 0};
  if (p && listener) peer[0] = 127, peer[3] = 1;
  if (a1) *a1 = peer[0];
  if (a2) *a2 = peer[1];
  if (a3) *a3 = peer[2];
  if (a4) *a4 = peer[3];
  return p;
}

void SendTxt(void* c, const zchar* t) { P(c)->SendTxt(t); }
void SendChars(void* c, const zchar* t, int n) { P(c)->SendChars(t, n); }
void SendInt(void* c, int v) { P(c)->SendInt(v); }
void SendBytes(void* c, const void* b, int n) {
  // A negative count must stop here: cast to size_t it would become a huge length.
  if (n > 0) P(c)->SendBytes(b, static_cast<size_t>(n));
}
const zchar* RecvTxt(void* c) { return P(c)->RecvTxt(); }
const zchar* RecvChars(void* c, int n) { return P(c)->RecvChars(n); }
int RecvInt(void* c) { return P(c)->RecvInt(); }
const void* RecvBytes(void* c, int n) { return P(c)->RecvBytes(n); }
int IsOpen(void* c) { return c && P(c)->Ok() && !P(c)->Closed() ? 1 : 0; }
void PackSendBegin(void* c) { P(c)->PackSendBegin(); }
void PackSendEnd(void* c) { P(c)->PackSendEnd(); }
void PackRecvBegin(void* c) { P(c)->PackRecvBegin(); }
void PackRecvEnd(void* c) { P(c)->PackRecvEnd(); }
void Close(void* c) {
  if (c) P(c)->Close();
}
int GetPort(void* c) { return c ? P(c)->port : 0; }
int GetSock(void* c) { return c ? 1000 : 0; }
int WaitRecv(void* c, int) { return c ? P(c)->WaitRecv() : 0; }
void Fail(void* c) {
  if (c) P(c)->Fail();
}
void Nop() {}
// Nothing in memory waits: a bound never runs out.
void SetDeadline(void*, int) {}
int TimedOut(void*) { return 0; }

}  // namespace slot

// The slots are filled by position, so their order must follow the fields of CncTbl exactly. The
// table is one static object: a slot changed through the returned pointer changes for every pipe.
CncTbl* CncPipe::Tbl() {
  // ORDER CncTbl
  static CncTbl tbl = {
      slot::Open,          slot::OpenSrv,     slot::OpenSrvPeer,   slot::SendTxt,
      slot::SendChars,     slot::SendInt,     slot::SendBytes,     slot::RecvTxt,
      slot::RecvChars,     slot::RecvInt,     slot::RecvBytes,     slot::IsOpen,
      slot::PackSendBegin, slot::PackSendEnd, slot::PackRecvBegin, slot::PackRecvEnd,
      slot::Close,         slot::GetPort,     slot::GetSock,       slot::WaitRecv,
      slot::Fail,          slot::Nop,         slot::SetDeadline,   slot::TimedOut};
  return &tbl;
}

void CncPipe::QueueOpen(CncPipe* pipe) { OpenQueue().push_back(pipe); }
void CncPipe::ClearOpenQueue() { OpenQueue().clear(); }

CncPipe::CncPipe(Mode mode) : mode_(mode) {}

// ---- Feeding ----------------------------------------------------------------------------------

void CncPipe::Feed(const void* bytes, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  in_.insert(in_.end(), b, b + n);
}

void CncPipe::FeedInt(int32_t v) { PutInt(in_, v); }

void CncPipe::FeedTxt(std::u16string_view text) { PutTxt(in_, text); }

void CncPipe::FeedTokens(std::initializer_list<std::u16string_view> tokens) {
  for (auto t : tokens) FeedTxt(t);
}

// Builds the same layout that Flush sends and NextFrame reads: packed length, plain length, data.
void CncPipe::FeedFrame(const std::vector<uint8_t>& plain) {
  std::vector<uint8_t> packed = Compress(plain);
  FeedInt(static_cast<int32_t>(packed.size()));
  FeedInt(static_cast<int32_t>(plain.size()));
  Feed(packed.data(), packed.size());
}

std::vector<std::u16string> CncPipe::SentTexts() const {
  std::vector<std::u16string> texts;
  size_t i = 0;
  while (i < out_.size()) {
    // Fewer than four bytes left cannot hold a count. The bytes are read as they went out, so
    // compressed frames are not unpacked here.
    if (out_.size() - i < 4) {
      texts.push_back(u"<partial>");
      break;
    }
    int32_t n = GetInt(&out_[i]);
    i += 4;
    // The sign is tested first, because a negative count cast to size_t would be meaningless. A
    // count of 3 needs 6 more bytes.
    if (n < 0 || out_.size() - i < static_cast<size_t>(n) * 2) {
      texts.push_back(u"<partial>");
      break;
    }
    std::u16string t;
    for (int32_t k = 0; k < n; ++k, i += 2)
      t.push_back(static_cast<zchar>(out_[i] | out_[i + 1] << 8));
    texts.push_back(std::move(t));
  }
  return texts;
}

std::vector<uint8_t> WireTokens(std::initializer_list<std::u16string_view> tokens) {
  std::vector<uint8_t> v;
  for (auto t : tokens) PutTxt(v, t);
  return v;
}

// ---- Sending ----------------------------------------------------------------------------------

void CncPipe::Write(const void* bytes, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  out_.insert(out_.end(), b, b + n);
  // Loopback copies at this level, below the compression, so a compressed frame also comes back as
  // a frame and needs compressed receive to be read.
  if (mode_ == Mode::Loopback) in_.insert(in_.end(), b, b + n);
}

void CncPipe::SendBytes(const void* bytes, size_t n) {
  // A send on a failed or closed connection is dropped silently; callers learn of it through
  // IsOpen.
  if (!ok_ || closed_) return;
  if (packSend_) {
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    packBuf_.insert(packBuf_.end(), b, b + n);
  } else {
    Write(bytes, n);
  }
}

void CncPipe::SendInt(int32_t v) {
  wire_.clear();
  PutInt(wire_, v);
  SendBytes(wire_.data(), wire_.size());
}

void CncPipe::SendTxt(const zchar* text) {
  wire_.clear();
  PutTxt(wire_, text ? std::u16string_view(text) : std::u16string_view());
  SendBytes(wire_.data(), wire_.size());  // count and characters in one send
}

void CncPipe::SendChars(const zchar* text, int count) {
  wire_.clear();
  PutTxt(wire_, std::u16string_view(text ? text : u"", text && count > 0 ? count : 0));
  // PutTxt always writes the four count bytes first; skipping them sends the bare characters.
  SendBytes(wire_.data() + 4, wire_.size() - 4);
}

void CncPipe::Flush() {
  // With nothing gathered no frame is written, not even an empty one.
  if (packBuf_.empty()) return;
  std::vector<uint8_t> packed = Compress(packBuf_);
  std::vector<uint8_t> head;
  PutInt(head, static_cast<int32_t>(packed.size()));
  PutInt(head, static_cast<int32_t>(packBuf_.size()));
  head.insert(head.end(), packed.begin(), packed.end());
  Write(head.data(), head.size());
  packBuf_.clear();
}

void CncPipe::PackSendBegin() {
  packSend_ = true;
  packBuf_.clear();
}

void CncPipe::PackSendEnd() {
  // Flush goes through Write, so its frame is not gathered again. On a failed connection the
  // payload is discarded.
  if (ok_ && !closed_) Flush();
  packBuf_.clear();
  packSend_ = false;
}

// ---- Receiving --------------------------------------------------------------------------------

const uint8_t* CncPipe::ReadExact(size_t n) {
  if (!ok_ || closed_) return nullptr;
  // The callback gets one chance per receive, and the count is taken again afterwards because it
  // may have fed bytes.
  if (Unread() < n && onStarve) onStarve(*this);
  if (Unread() < n) {
    ok_ = false;  // the peer stopped: as a closed connection
    return nullptr;
  }
  rbuf_.assign(in_.begin() + static_cast<ptrdiff_t>(inPos_),
               in_.begin() + static_cast<ptrdiff_t>(inPos_ + n));
  // The extra zero also keeps the returned pointer non-null for a receive of 0 bytes. The block is
  // a copy, valid until the next exact receive.
  rbuf_.push_back(0);
  inPos_ += n;
  return rbuf_.data();
}

bool CncPipe::NextFrame() {
  framePos_ = frameLen_ = 0;
  const uint8_t* h = ReadExact(8);
  if (!h) return false;
  // Both lengths must be taken out now: the next ReadExact overwrites the buffer h points into.
  int32_t c = GetInt(h), u = GetInt(h + 4);
  if (c <= 0) return true;  // a frame without data
  const uint8_t* data = ReadExact(static_cast<size_t>(c));
  if (!data) return false;
  // Tested only after the packed data was consumed, so the stream stands at the next frame header.
  if (u < 0) return true;
  frame_.assign(static_cast<size_t>(u) + 1, 0);
  lzo_uint len = static_cast<lzo_uint>(u);
  int r = lzo1x_decompress_safe(data, static_cast<lzo_uint>(c), frame_.data(), &len, nullptr);
  frameLen_ = r == LZO_E_OK && len == static_cast<lzo_uint>(u) ? len : 0;  // else dropped
  return true;
}

const void* CncPipe::RecvBytes(int count) {
  return count < 0 ? nullptr : RecvN(static_cast<size_t>(count));
}

const void* CncPipe::RecvN(size_t n) {
  if (!packRecv_) {
    if (n > kMaxRecv) {
      if (!ok_ || closed_) return nullptr;
      ok_ = false;
      rbuf_.assign(1, 0);
      return rbuf_.data();  // an empty block, the connection marked failed
    }
    return ReadExact(n);
  }
  // An empty or dropped frame leaves the length at 0: the receive returns null while the
  // connection stays ok.
  if (framePos_ >= frameLen_ && !NextFrame()) return nullptr;
  size_t at = framePos_;
  // The position advances even when the read does not fit. In a 10-byte frame, a third 4-byte read
  // reaches 12, returns null, and the next receive opens a new frame.
  framePos_ += n;
  return at + n <= frameLen_ ? frame_.data() + at : nullptr;  // never spans two frames
}

// A failed receive also gives 0, so only the connection state tells it from a received 0.
int CncPipe::RecvInt() {
  const void* p = RecvBytes(4);
  return p ? GetInt(static_cast<const uint8_t*>(p)) : 0;
}

// A negative count reads as a huge one: the connection fails and the text is empty.
const zchar* CncPipe::TakeTxt(int count) {
  txt_.clear();
  if (count == 0) return txt_.c_str();
  // The limit applies to bytes, two per character: 49999999 characters (99999998 bytes) are still
  // tried, 50000000 are refused.
  size_t n = count < 0 ? kMaxRecv + 1 : static_cast<size_t>(count);
  const uint8_t* p = static_cast<const uint8_t*>(RecvN(n * 2));
  // The ok test matters because an oversized receive returns a non-null block of a single byte,
  // which the loop would overrun.
  if (!p || count < 0 || !ok_) return txt_.c_str();  // characters missing: the empty text
  for (size_t i = 0; i < n; ++i) txt_.push_back(static_cast<zchar>(p[2 * i] | p[2 * i + 1] << 8));
  return txt_.c_str();
}

// Null means the count itself could not be read; once a count has arrived, the result is a text,
// perhaps empty.
const zchar* CncPipe::RecvTxt() {
  const void* p = RecvBytes(4);
  if (!p) return nullptr;
  return TakeTxt(GetInt(static_cast<const uint8_t*>(p)));
}

const zchar* CncPipe::RecvChars(int count) {
  if (!ok_ || closed_) return nullptr;
  return TakeTxt(count);
}

void CncPipe::PackRecvBegin() {
  packRecv_ = true;
  framePos_ = frameLen_ = 0;
}

// What is left of the current frame is dropped; plain receives go on with the bytes behind it.
void CncPipe::PackRecvEnd() {
  packRecv_ = false;
  framePos_ = frameLen_ = 0;
  frame_.clear();
}

int CncPipe::WaitRecv() {
  if (!ok_ || closed_) return 0;  // an error is pending
  if (!Unread() && onStarve) onStarve(*this);
  // 0 means bytes are ready or an error is pending, 1 that nothing came.
  return Unread() ? 0 : 1;
}
