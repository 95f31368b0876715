// SrvPeer: the tests' server over plain sockets and liblzo2.
//
// Sections: PeerTree; one connection (frames, reading and writing items and trees); the
// server (listening, holding answers, serving each greeting and opcode); reading what
// arrived.
#include "support/SrvPeer.h"

#include <arpa/inet.h>
#include <lzo/lzo1x.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {

constexpr int kReadWaitMs = 60000;    // a quiet client is given up after this: long enough for a test that runs node or a browser between two requests under load
constexpr int kHoldWaitMs = 10000;    // the longest an answer is held
// Bounds both sizes in a frame header and the length of a byte block before memory is set aside
// for them. A text may have half as many units, since each takes two bytes.
constexpr size_t kMaxFrame = 50'000'000;
constexpr int kMaxDepth = 512;  // as deep as the XML library reads and writes

// Little-endian whatever the host's byte order. The top byte is made unsigned before the shift,
// because an int of 128 or more shifted by 24 would overflow; FF FF FF FF comes out as -1.
int32_t GetI32(const uint8_t* p) {
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void PutI32(std::vector<uint8_t>& v, int32_t x) {
  // Shifting the unsigned form handles negative values like the others; 258 is written as 02 01 00
  // 00.
  const uint32_t u = static_cast<uint32_t>(x);
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

}  // namespace

// ===== PeerTree ================================================================================

const std::u16string* PeerTree::Att(std::u16string_view n) const {
  // The result points into this tree, so adding an attribute may invalidate it. Names read from
  // the wire can repeat; the first one wins.
  for (const auto& a : atts)
    if (a.first == n) return &a.second;
  return nullptr;
}

std::u16string PeerTree::AttOr(std::u16string_view n, std::u16string_view dflt) const {
  const std::u16string* v = Att(n);
  return v ? *v : std::u16string(dflt);
}

const PeerTree* PeerTree::Kid(std::u16string_view n) const {
  for (const PeerTree& k : kids)
    if (k.name == n) return &k;
  return nullptr;
}

// The reference is for filling the new child at once: another Add on the same parent may move the
// children and leave it dangling.
PeerTree& PeerTree::Add(std::u16string kidName, std::u16string kidValue) {
  kids.push_back(PeerTree{});
  kids.back().name = std::move(kidName);
  kids.back().value = std::move(kidValue);
  return kids.back();
}

PeerTree& PeerTree::Set(std::u16string att, std::u16string val) {
  // A changed attribute keeps its position, which matters because PutTree and AttList follow the
  // stored order.
  for (auto& a : atts)
    if (a.first == att) {
      a.second = std::move(val);
      return *this;
    }
  atts.emplace_back(std::move(att), std::move(val));
  return *this;
}

std::u16string PeerTree::AttList() const {
  std::u16string s;
  for (const auto& a : atts) {
    // After the first attribute s holds at least a "=", so testing for empty is enough: a=1 and an
    // empty b give "a=1;b=".
    if (!s.empty()) s += u";";
    s += a.first + u"=" + a.second;
  }
  return s;
}

// ===== One connection ==========================================================================

struct SrvPeer::Conn {
  int fd = -1;
  std::thread th;
  // Goes false at the first failure and stays so. The readers then return empty values, so Serve
  // can check it after a run of reads instead of after each one.
  bool ok = true;
  std::u16string fault;
  int frames = 0;
  std::vector<uint8_t> in;                          // payload of the frames being read
  // Offset in `in` of the next unread byte. It cannot pass the end, because the readers advance it
  // only after Need has succeeded.
  size_t pos = 0;
  std::vector<std::pair<size_t, int>> frameStarts;  // offset in `in`, frame number
  std::vector<uint8_t> out;                         // the answer being gathered

  // Keeps only the first reason. A null one marks a plain close and leaves the fault text empty,
  // even if later reads fail too.
  bool Fail(const char16_t* why) {
    if (ok && fault.empty() && why) fault = why;
    ok = false;
    return false;
  }

  bool RecvRaw(uint8_t* buf, size_t n) {
    size_t got = 0;
    // recv may deliver less than asked, so the loop goes on until n bytes are there. The time
    // limit covers each silence, not the whole read.
    while (got < n) {
      pollfd p{fd, POLLIN, 0};
      const int r = poll(&p, 1, kReadWaitMs);
      if (r <= 0) return Fail(r == 0 ? u"time-out" : u"poll");
      const ssize_t k = recv(fd, buf + got, n - got, 0);
      if (k <= 0) return Fail(nullptr);  // the client closed
      got += static_cast<size_t>(k);
    }
    return true;
  }

  // Reads one frame: the compressed and the plain length, 4 bytes each, then the LZO1X data, whose
  // decoded bytes are appended to `in`.
  bool NextFrame() {
    uint8_t head[8];
    if (!RecvRaw(head, 8)) return false;
    const int32_t c = GetI32(head), u = GetI32(head + 4);
    if (c <= 0 || u < 0 || static_cast<size_t>(c) > kMaxFrame || static_cast<size_t>(u) > kMaxFrame)
      return Fail(u"bad frame header");
    std::vector<uint8_t> packed(static_cast<size_t>(c));
    if (!RecvRaw(packed.data(), packed.size())) return false;
    std::vector<uint8_t> plain(static_cast<size_t>(u) + 16);
    // Goes in as the room available and comes back as the decoded length. Data decoding to up to
    // 16 bytes too many is caught by the comparison with u, anything longer by the decompressor's
    // own overrun error.
    lzo_uint len = plain.size();
    if (lzo1x_decompress_safe(packed.data(), packed.size(), plain.data(), &len, nullptr) != LZO_E_OK ||
        len != static_cast<lzo_uint>(u))
      return Fail(u"bad frame data");
    // The buffer restarts only when every byte has been consumed. An item split over two frames
    // keeps its first part here and the new frame is added behind it. The frame starts are offsets
    // into this buffer, so they go with it.
    if (pos >= in.size()) {
      in.clear();
      pos = 0;
      frameStarts.clear();
    }
    frameStarts.emplace_back(in.size(), frames++);
    in.insert(in.end(), plain.begin(), plain.begin() + u);
    return true;
  }

  // Items may straddle frames: with 3 bytes left, an Int pulls in another frame. A frame with no
  // plain bytes is accepted and simply leads to one more turn.
  bool Need(size_t n) {
    while (ok && in.size() - pos < n)
      if (!NextFrame()) return false;
    return ok;
  }

  // The frame of the next byte to read (reading a new frame when none is left).
  int ItemFrame() {
    // This comes first because it may load a frame and rebuild the start list. The last start at
    // or before pos then wins: with starts 0 and 120, offset 119 is in the first frame and 120 in
    // the second.
    if (!Need(1)) return -1;
    int f = 0;
    for (const auto& s : frameStarts)
      if (s.first <= pos) f = s.second;
    return f;
  }

  int Int() {
    if (!Need(4)) return 0;
    const int v = GetI32(in.data() + pos);
    pos += 4;
    return v;
  }

  std::u16string Chars(int n) {
    // n counts UTF-16 units. It is checked before it is doubled, so a negative count cannot turn
    // into a huge size.
    if (n < 0 || static_cast<size_t>(n) > kMaxFrame / 2) {
      Fail(u"bad count");
      return {};
    }
    if (!Need(2 * static_cast<size_t>(n))) return {};
    std::u16string s;
    for (int i = 0; i < n; ++i, pos += 2) s.push_back(static_cast<char16_t>(in[pos] | in[pos + 1] << 8));
    return s;
  }

  // A count and then the units: "ab" travels as 02 00 00 00 61 00 62 00.
  std::u16string Txt() { return Chars(Int()); }

  std::string Bytes(int n) {
    if (n < 0 || static_cast<size_t>(n) > kMaxFrame) {
      Fail(u"bad count");
      return {};
    }
    if (!Need(static_cast<size_t>(n))) return {};
    std::string b(reinterpret_cast<const char*>(in.data() + pos), static_cast<size_t>(n));
    pos += static_cast<size_t>(n);
    return b;
  }

  // tree -> name value { "att" name value } { "elm" tree } "end"
  PeerTree Tree(int depth = 0) {
    PeerTree t;
    // Keeps a long run of nested "elm" tokens from using up the stack. The root has depth 0, so
    // depth 512 still passes and 513 fails.
    if (depth > kMaxDepth) {
      Fail(u"tree too deep");
      return t;
    }
    t.name = Txt();
    t.value = Txt();
    // A failed read yields an empty token, which lands in the last branch; Fail keeps the earlier
    // reason and the loop ends. Enclosing levels end the same way, so a broken tree comes back
    // partly filled.
    while (ok) {
      const std::u16string tok = Txt();
      if (tok == u"att") {
        // Read into a local first: with both reads as arguments of one call, their order would not
        // be fixed and name and value could be swapped.
        std::u16string n = Txt();
        t.atts.emplace_back(std::move(n), Txt());
      } else if (tok == u"elm") {
        t.kids.push_back(Tree(depth + 1));
      } else if (tok == u"end") {
        break;
      } else {
        Fail(u"bad token");
      }
    }
    return t;
  }

  void PutInt(int v) { PutI32(out, v); }
  void PutChars(std::u16string_view s) {
    for (char16_t c : s) {
      out.push_back(static_cast<uint8_t>(c & 0xFF));
      out.push_back(static_cast<uint8_t>(c >> 8));
    }
  }
  void PutTxt(std::u16string_view s) {
    PutInt(static_cast<int>(s.size()));
    PutChars(s);
  }
  void PutBytes(const std::string& b) { out.insert(out.end(), b.begin(), b.end()); }
  // Writes the form that Tree reads. Each level closes with its own "end", so a childless tree d
  // with value 1 is the three texts "d", "1", "end".
  void PutTree(const PeerTree& t) {
    PutTxt(t.name);
    PutTxt(t.value);
    for (const auto& a : t.atts) {
      PutTxt(u"att");
      PutTxt(a.first);
      PutTxt(a.second);
    }
    for (const PeerTree& k : t.kids) {
      PutTxt(u"elm");
      PutTree(k);
    }
    PutTxt(u"end");
  }

  // Everything gathered goes as one compressed frame; with trickleMs a byte at a time.
  void Send(int trickleMs = 0) {
    // A local static is initialised once, even when several connection threads send their first
    // answer together.
    static const bool ready = lzo_init() == LZO_E_OK;
    (void)ready;
    // LZO can enlarge data it cannot compress, so there is room for the worst case: 1600 bytes of
    // answer get 1600 + 100 + 67 = 1767.
    std::vector<uint8_t> packed(out.size() + out.size() / 16 + 64 + 3);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint len = 0;
    lzo1x_1_compress(out.data(), out.size(), packed.data(), &len, work.data());
    std::vector<uint8_t> wire;
    PutI32(wire, static_cast<int32_t>(len));
    PutI32(wire, static_cast<int32_t>(out.size()));
    wire.insert(wire.end(), packed.begin(), packed.begin() + static_cast<long>(len));
    out.clear();
    size_t sent = 0;
    while (sent < wire.size()) {
      // The pause comes before each byte but the first, so a wire frame of 10 bytes takes nine
      // pauses.
      if (trickleMs > 0 && sent > 0) std::this_thread::sleep_for(std::chrono::milliseconds(trickleMs));
      const size_t piece = trickleMs > 0 ? 1 : wire.size() - sent;
      // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and by default
      // end the test process; this way it becomes a "send" fault.
      const ssize_t k = ::send(fd, wire.data() + sent, piece, MSG_NOSIGNAL);
      if (k <= 0) {
        Fail(u"send");
        return;
      }
      sent += static_cast<size_t>(k);
    }
  }
};

// ===== The server ==============================================================================

SrvPeer::SrvPeer() {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 makes the system choose a free one; getsockname below finds out which. If any step
  // fails, port_ stays 0 and no acceptor starts.
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(listenFd_, 16) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (listenFd_ >= 0) close(listenFd_);
    listenFd_ = -1;
    return;
  }
  port_ = ntohs(a.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

SrvPeer::~SrvPeer() {
  {
    // Setting stop_ and shutting the sockets down under one lock leaves no gap for AcceptLoop: a
    // new connection is either listed already and shut down here, or AcceptLoop sees stop_ and
    // closes it. The lock is released before the joins, since Serve needs it to finish.
    std::lock_guard<std::mutex> l(m_);
    stop_ = true;
    held_ = false;
    for (auto& c : conns_) shutdown(c->fd, SHUT_RDWR);
  }
  cv_.notify_all();
  if (acceptor_.joinable()) acceptor_.join();
  if (listenFd_ >= 0) close(listenFd_);
  // With the acceptor joined nothing adds to conns_, so no lock is needed. Each descriptor is
  // closed after its thread has ended; closed earlier, its number could be reused while the thread
  // still reads from it.
  for (auto& c : conns_) {
    if (c->th.joinable()) c->th.join();
    close(c->fd);
  }
}

void SrvPeer::AcceptLoop() {
  for (;;) {
    {
      std::lock_guard<std::mutex> l(m_);
      if (stop_) return;
    }
    pollfd p{listenFd_, POLLIN, 0};
    // The short limit is how stop_ gets noticed, as nothing wakes this poll at shutdown.
    if (poll(&p, 1, 50) <= 0) continue;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> l(m_);
    if (stop_) {
      close(fd);
      return;
    }
    auto c = std::make_unique<Conn>();
    c->fd = fd;
    // The order of acceptance numbers the sessions. Serve gets the index rather than a reference
    // because sessions_ may move its elements as it grows; the Conn stays put on the heap, so its
    // pointer remains good.
    const size_t index = sessions_.size();
    sessions_.emplace_back();
    Conn* raw = c.get();
    conns_.push_back(std::move(c));
    raw->th = std::thread([this, raw, index] { Serve(raw, index); });
  }
}

void SrvPeer::Changed() { cv_.notify_all(); }

void SrvPeer::WaitHeld() {
  std::unique_lock<std::mutex> l(m_);
  // When the limit passes while still held, the caller goes on and sends its answer anyway.
  cv_.wait_for(l, std::chrono::milliseconds(kHoldWaitMs), [&] { return !held_ || stop_; });
}

void SrvPeer::Hold() {
  std::lock_guard<std::mutex> l(m_);
  held_ = true;
}

void SrvPeer::Release() {
  {
    std::lock_guard<std::mutex> l(m_);
    held_ = false;
  }
  cv_.notify_all();
}

void SrvPeer::DropAll() {
  std::lock_guard<std::mutex> l(m_);
  for (auto& c : conns_) shutdown(c->fd, SHUT_RDWR);
}

void SrvPeer::Serve(Conn* c, size_t index) {
  // Not even the greeting is read, so the session's service stays empty.
  if (deaf) {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [&] { return stop_; });
    sessions_[index].ended = true;
    return;
  }
  // Hooks get a copy and run without the lock, so they may call the peer's own locking methods and
  // do not stall other connections.
  auto snapshot = [&] {
    std::lock_guard<std::mutex> l(m_);
    return sessions_[index];
  };
  // Runs before the answer is made, so with requests kept a hook finds the current one last in its
  // session, and a test can see a request whose answer is still held.
  auto record = [&](const PeerReq& r) {
    std::lock_guard<std::mutex> l(m_);
    std::vector<PeerReq>& reqs = sessions_[index].reqs;
    // Without keeping, the batch in hand still is: onExec reads it back at its exec.
    if (!keepReqs && !reqs.empty() && reqs.back().tree.name == u"exec") reqs.clear();
    if (keepReqs || onExec) reqs.push_back(r);
    ++sessions_[index].reqCount;
    sessions_[index].frames = c->frames;
    Changed();
  };
  auto answerTree = [&](const PeerReq& r) {
    if (silent) return;
    PeerTree t;
    if (onExec && r.tree.name == u"exec") {
      const PeerSession s = snapshot();
      std::vector<PeerTree> batch;
      // This exec is the last request kept; the batch starts after the exec before it.
      size_t from = s.reqs.empty() ? 0 : s.reqs.size() - 1;
      while (from > 0 && s.reqs[from - 1].tree.name != u"exec") --from;
      // For stmt, exec, stmt, sp, exec the search starts at 4 and stops at 2, so the batch is stmt
      // and sp; the bound i + 1 leaves out the exec itself.
      for (size_t i = from; i + 1 < s.reqs.size(); ++i) batch.push_back(s.reqs[i].tree);
      t = onExec(batch);
    } else if (onTree) {
      t = onTree(snapshot(), r);
    } else if (r.op == 8 && !r.texts.empty() && r.texts[0] == u"SrvReference") {
      const std::u16string pag = r.tree.AttOr(u"pag");
      std::lock_guard<std::mutex> l(m_);
      // Checking ok keeps a tree cut short by a failed read from replacing the stored one.
      if (const PeerTree* save = r.tree.Kid(u"save"); save && c->ok) {
        references_[pag] = *save;
        ++referenceSaves_;
      } else if (auto it = references_.find(pag); it != references_.end()) {
        t.kids.push_back(it->second);
      }
    }
    // The answer is already made by now, so a hold delays only its sending. WaitHeld takes m_
    // itself, so the lock of the branch above must be gone.
    WaitHeld();
    c->PutTree(t);
    c->Send(trickleMs);
  };

  const std::u16string service = c->Txt();
  {
    std::lock_guard<std::mutex> l(m_);
    sessions_[index].service = service;
  }
  const bool script = service == u"Servicio80", older = service == u"Servicio7";
  if (script || older) {
    PeerTree login = c->Tree();
    std::lock_guard<std::mutex> l(m_);
    sessions_[index].login = std::move(login);
    sessions_[index].frames = c->frames;
    Changed();
  } else if (service == u"Servicio8") {
    std::vector<std::u16string> texts;
    for (int i = 0; i < 4; ++i) texts.push_back(c->Txt());
    std::lock_guard<std::mutex> l(m_);
    sessions_[index].loginTexts = std::move(texts);
    Changed();
  } else if (c->ok) {
    c->Fail(u"unknown service");
  }
  const bool session = service == u"Servicio8";
  while (c->ok) {
    PeerReq r;
    // Must come before Int, which moves pos past the opcode. For an opcode split over two frames
    // it gives the frame of the first byte.
    r.frame = c->ItemFrame();
    r.op = c->Int();
    if (!c->ok) break;
    switch (r.op) {
      case 7777:
      case 8888:
      case 9:
      case 6:
      case 6666:
        if (session) {
          c->Fail(u"request of a database object in a session");
          break;
        }
        r.tree = c->Tree();
        record(r);
        // Of 7777 and 8888 only a tree named "exec" gets a reply. The others are just recorded,
        // and onExec later receives them as its batch.
        if (r.op == 9 || r.op == 6 || r.op == 6666 || r.tree.name == u"exec") answerTree(r);
        break;
      case 9999:
        // The tree follows only after the "Servicio80" greeting; otherwise the opcode stands
        // alone. Neither form is answered.
        if (script) r.tree = c->Tree();
        record(r);
        break;
      // The direction decides what follows the first text: 2 a counted byte block, 4 a second
      // text, other values nothing. Only 3 is answered, with a count and bytes but no tree.
      case 3: {
        const int dir = c->Int();
        r.ints.push_back(dir);
        r.texts.push_back(c->Txt());
        if (dir == 2) {
          const int n = c->Int();
          r.ints.push_back(n);
          // A count of 0 or less is recorded and no block is read; passing a negative one to Bytes
          // would fail the connection.
          if (n > 0) r.bytes = c->Bytes(n);
        } else if (dir == 4) {
          r.texts.push_back(c->Txt());
        }
        record(r);
        if (dir == 3 && !silent) {
          const std::string b = onCopyFrom ? onCopyFrom(snapshot(), r) : std::string();
          WaitHeld();
          c->PutInt(static_cast<int>(b.size()));
          c->PutBytes(b);
          c->Send(trickleMs);
        }
        break;
      }
      case 1:
      case 2: {
        r.tree = c->Tree();
        record(r);
        if (silent) break;
        if (r.op == 1) {
          auto page = onPage ? onPage(snapshot(), r) : std::pair<std::u16string, PeerTree>{};
          WaitHeld();
          // A page's count is in UTF-16 units, so 5 announces 10 bytes; a file's count below is in
          // bytes.
          c->PutInt(badCount ? *badCount : static_cast<int>(page.first.size()));
          if (!badCount) c->PutChars(page.first);
          c->PutTree(page.second);
        } else {
          auto file = onFile ? onFile(snapshot(), r) : std::pair<std::string, PeerTree>{};
          WaitHeld();
          c->PutInt(badCount ? *badCount : static_cast<int>(file.first.size()));
          if (!badCount) c->PutBytes(file.first);
          c->PutTree(file.second);
        }
        c->Send(trickleMs);
        break;
      }
      case 4:
      case 5: {
        r.texts.push_back(c->Txt());
        r.ints.push_back(c->Int());  // keep
        const int n = c->Int();
        r.ints.push_back(n);
        // The same n means units for 4 and bytes for 5: a count of 10 reads 20 bytes or 10.
        if (r.op == 4) r.texts.push_back(c->Chars(n));
        else r.bytes = c->Bytes(n);
        record(r);
        if (silent) break;
        auto put = onPut ? onPut(snapshot(), r) : std::pair<int, int>{1, 0};
        WaitHeld();
        c->PutInt(put.first);
        c->PutInt(put.second);
        c->Send(trickleMs);
        break;
      }
      case 7:
      case 8:
        if (r.op == 8) r.texts.push_back(c->Txt());
        r.tree = c->Tree();
        record(r);
        answerTree(r);
        break;
      default:
        // The length of an unknown request cannot be told, so the start of the next one cannot be
        // found and the connection is given up.
        c->Fail(u"unknown opcode");
        break;
    }
  }
  // Our end goes too, as a server's does: a client's close waits for it.
  shutdown(c->fd, SHUT_RDWR);
  // Set under one lock, so a test that sees ended also sees the fault and the final frame count.
  // The descriptor stays open for the destructor to close.
  std::lock_guard<std::mutex> l(m_);
  sessions_[index].ended = true;
  sessions_[index].fault = c->fault;
  sessions_[index].frames = c->frames;
  Changed();
}

// ===== Reading what arrived ====================================================================

void SrvPeer::SetReference(const std::u16string& pag, PeerTree tree) {
  std::lock_guard<std::mutex> l(m_);
  references_[pag] = std::move(tree);
}

std::optional<PeerTree> SrvPeer::Reference(const std::u16string& pag) {
  std::lock_guard<std::mutex> l(m_);
  auto it = references_.find(pag);
  if (it == references_.end()) return std::nullopt;
  return it->second;
}

size_t SrvPeer::ReferenceSaves() {
  std::lock_guard<std::mutex> l(m_);
  return referenceSaves_;
}

// A copy, so a test can go through it while connections keep adding requests.
std::vector<PeerSession> SrvPeer::Sessions() {
  std::lock_guard<std::mutex> l(m_);
  return sessions_;
}

PeerSession SrvPeer::Session(size_t i) {
  std::lock_guard<std::mutex> l(m_);
  return i < sessions_.size() ? sessions_[i] : PeerSession{};
}

size_t SrvPeer::SessionCount() {
  std::lock_guard<std::mutex> l(m_);
  return sessions_.size();
}

size_t SrvPeer::ReqCount(size_t session) {
  std::lock_guard<std::mutex> l(m_);
  return session < sessions_.size() ? sessions_[session].reqCount : 0;
}

bool SrvPeer::WaitFor(const std::function<bool()>& cond, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    // Tested before the deadline, so the condition is tried at least once even with ms at 0. It
    // runs without m_, which conditions lock themselves through calls such as ReqCount.
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    // The condition reads the records under the lock itself; a short wait bounds a wake
    // that falls between the check and the wait.
    std::unique_lock<std::mutex> l(m_);
    cv_.wait_for(l, std::chrono::milliseconds(20));
  }
}
