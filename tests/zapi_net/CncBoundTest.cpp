// Bounds of a connection against peers that trickle, never read or never finish the
// handshake: a deadline ends the whole exchange, sends are bounded like receives, and a
// connect waits no longer than its own bound.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "RawPeer.h"
#include "support/FullListener.h"
#include "net/CliSrv.h"

using zapi::AsCliSrv;
using zapi::CncFault;

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Writes the bytes one at a time, a byte every stepMs, until done or told to stop.
class Trickle {
public:
  Trickle(RawPeer& peer, Bytes bytes, int stepMs)
      : t_([this, &peer, bytes, stepMs] {
          for (uint8_t b : bytes) {
            if (stop_) return;
            peer.Write(Bytes{b});
            std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
          }
        }) {}
  ~Trickle() {
    stop_ = true;
    t_.join();
  }

private:
  std::atomic<bool> stop_{false};
  std::thread t_;
};

TEST(CncDeadline, ATrickledReceiveEndsAtTheDeadline) {
  struct Case {
    bool framed;
    const char* note;
  };
  for (const Case& c : {Case{false, "plain bytes"}, Case{true, "a compressed frame"}}) {
    SCOPED_TRACE(c.note);
    CncPair p;
    // 56 bytes at one each 100 ms would take 5.6 s; the deadline is 1 s for all of it.
    const Bytes payload(48, 0x41);
    const Bytes wire = c.framed ? Frame(payload) : Bytes(56, 0x42);
    Trickle trickle(p.peer, wire, 100);
    Cnc().SetDeadline(p.cnc, 1000);
    if (c.framed) Cnc().PackRecvBegin(p.cnc);
    const auto t0 = Clock::now();
    const void* got = Cnc().RecvBytes(p.cnc, c.framed ? 48 : 56);
    const long long took = MsSince(t0);
    EXPECT_EQ(got, nullptr);
    EXPECT_GE(took, 900);
    EXPECT_LT(took, 2500);
    EXPECT_EQ(Cnc().IsOpen(p.cnc), 0);
    EXPECT_EQ(Cnc().TimedOut(p.cnc), 1);
    EXPECT_EQ(AsCliSrv(p.cnc)->Fault(), CncFault::Recv);
  }
}

TEST(CncDeadline, LiftedOrUnsetItChangesNothing) {
  CncPair p;
  Cnc().SetDeadline(p.cnc, 50);
  Cnc().SetDeadline(p.cnc, 0);
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    p.peer.Write(Le32(5));
  });
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 5);
  late.join();
  // Within the bound everything goes as without one.
  Cnc().SetDeadline(p.cnc, 5000);
  p.peer.Write(Cat({Le32(6), Frame(Le32(7))}));
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 6);
  Cnc().PackRecvBegin(p.cnc);
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 7);
  Cnc().PackRecvEnd(p.cnc);
  EXPECT_EQ(Cnc().IsOpen(p.cnc), 1);
  EXPECT_EQ(Cnc().TimedOut(p.cnc), 0);
  EXPECT_EQ(Cnc().TimedOut(nullptr), 0);
  Cnc().SetDeadline(nullptr, 10);
}

// A peer that accepts and never reads: the kernel's buffers fill, and a send waits for
// room that never comes.
TEST(CncDeadline, ASendToAPeerThatNeverReadsEnds) {
  struct Case {
    int deadlineMs;  // 0: the connection's time-out alone bounds the send
    bool framed;
    const char* note;
  };
  const Case cases[] = {
      {800, false, "plain, by the deadline"},
      {800, true, "a compressed frame, by the deadline"},
      {0, false, "plain, by the time-out of the connection"},
  };
  // Incompressible, so that the frame is as large as the block.
  Bytes block(16 << 20);
  uint32_t x = 2463534242u;
  for (uint8_t& b : block) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    RawListener l;
    void* cnc = Cnc().Open(u"127.0.0.1", l.Port(), 0, c.deadlineMs ? 0 : 800);
    ASSERT_TRUE(cnc);
    RawPeer deaf = l.Accept();
    if (c.deadlineMs) Cnc().SetDeadline(cnc, c.deadlineMs);
    const auto t0 = Clock::now();
    if (c.framed) Cnc().PackSendBegin(cnc);
    Cnc().SendBytes(cnc, block.data(), static_cast<int>(block.size()));
    if (c.framed) Cnc().PackSendEnd(cnc);
    const long long took = MsSince(t0);
    EXPECT_GE(took, 700);
    EXPECT_LT(took, 2500);
    EXPECT_EQ(Cnc().IsOpen(cnc), 0);
    EXPECT_EQ(Cnc().TimedOut(cnc), 1);
    EXPECT_EQ(AsCliSrv(cnc)->Fault(), CncFault::Send);
    deaf.Close();
    Cnc().Close(cnc);
  }
}

TEST(CncConnect, AHandshakeNeverAnsweredEndsAtTheBound) {
  FullListener full;
  ASSERT_TRUE(full.Full()) << "the listener's queue did not fill";
  const auto t0 = Clock::now();
  void* c = Cnc().Open(u"127.0.0.1", full.Port(), 600, 0);
  const long long took = MsSince(t0);
  EXPECT_EQ(c, nullptr);
  EXPECT_GE(took, 500);
  // A literal address is tried once: a second try would take the bound again.
  EXPECT_LT(took, 1100);
  // A connect that the listener answers is not held by the bound.
  RawListener l;
  void* ok = Cnc().Open(u"127.0.0.1", l.Port(), 600, 0);
  ASSERT_TRUE(ok);
  RawPeer far = l.Accept();
  Cnc().SendInt(ok, 3);
  EXPECT_EQ(far.Read(4), Le32(3));
  far.Close();
  Cnc().Close(ok);
}

}  // namespace
