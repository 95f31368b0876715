// Wire primitives, failures and the lifecycle of CncTbl connections over loopback.
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include "RawPeer.h"
#include "support/TestText.h"
#include "net/CliSrv.h"

using zapi::AsCliSrv;
using zapi::CncFault;

namespace {

CncFault FaultOf(void* cnc) { return AsCliSrv(cnc)->Fault(); }

TEST(CncOpen, AcceptReportsPeerAddressAndPort) {
  CncPair p;
  ASSERT_TRUE(p.cnc);
  EXPECT_EQ(Cnc().IsOpen(p.cnc), 1);
  EXPECT_EQ(p.peerAddr[0], 127);
  EXPECT_EQ(p.peerAddr[1], 0);
  EXPECT_EQ(p.peerAddr[2], 0);
  EXPECT_EQ(p.peerAddr[3], 1);
  // An accepted connection carries its listener's port.
  EXPECT_EQ(Cnc().GetPort(p.cnc), Cnc().GetPort(p.listener));
  EXPECT_GT(Cnc().GetSock(p.cnc), 0);
}

TEST(CncOpen, ClientByAddressAndByName) {
  RawListener l;
  for (const char16_t* host : {u"127.0.0.1", u"localhost"}) {
    SCOPED_TRACE(ToUtf8(host));
    void* c = Cnc().Open(host, l.Port(), 0, 0);
    ASSERT_TRUE(c);
    RawPeer far = l.Accept();
    EXPECT_EQ(Cnc().GetPort(c), l.Port());
    Cnc().SendInt(c, 7);
    EXPECT_EQ(far.Read(4), Le32(7));
    far.Close();
    Cnc().Close(c);
  }
}

// Requests are several small sends: without TCP_NODELAY each one waits for the peer's
// delayed acknowledgement (tens of milliseconds a request, see the round-trip benchmark).
TEST(CncOpen, ConnectionsSendSmallPiecesAtOnce) {
  CncPair p;
  void* c = Cnc().Open(u"127.0.0.1", Cnc().GetPort(p.listener), 0, 100);
  void* s = Cnc().OpenSrv(p.listener, 0);
  for (void* cnc : {p.cnc, c, s}) {
    int on = 0;
    socklen_t len = sizeof on;
    ASSERT_EQ(getsockopt(Cnc().GetSock(cnc), IPPROTO_TCP, TCP_NODELAY, &on, &len), 0);
    EXPECT_NE(on, 0);
  }
  Cnc().Close(c);
  Cnc().Close(s);
}

TEST(CncOpen, UnreachableOrUnknownGivesNull) {
  int freePort;
  {
    RawListener l;
    freePort = l.Port();
  }
  EXPECT_EQ(Cnc().Open(u"127.0.0.1", freePort, 0, 0), nullptr);
  EXPECT_EQ(Cnc().Open(u"no-such-host.invalid", freePort, 0, 0), nullptr);
  EXPECT_EQ(Cnc().Open(u"", freePort, 0, 0), nullptr);
}

TEST(CncOpen, NullConnectionSlotsAnswerZero) {
  EXPECT_EQ(Cnc().IsOpen(nullptr), 0);
  EXPECT_EQ(Cnc().GetPort(nullptr), 0);
  EXPECT_EQ(Cnc().GetSock(nullptr), 0);
  EXPECT_EQ(Cnc().WaitRecv(nullptr, 10), 0);
  Cnc().Close(nullptr);
}

TEST(CncSend, PrimitivesAreByteExact) {
  struct Case {
    const char* note;
    void (*send)(void* cnc);
    const char* wire;
  };
  const Case cases[] = {
      {"counted text", [](void* c) { Cnc().SendTxt(c, u"abc"); }, "03000000 610062006300"},
      {"null text counts as empty", [](void* c) { Cnc().SendTxt(c, nullptr); }, "00000000"},
      {"text beyond the BMP", [](void* c) { Cnc().SendTxt(c, u"\U0001F600\u00e9"); },
       "03000000 3dd800dee900"},
      {"characters without count", [](void* c) { Cnc().SendChars(c, u"abc", 2); }, "61006200"},
      {"int", [](void* c) { Cnc().SendInt(c, 0x01020304); }, "04030201"},
      {"negative int", [](void* c) { Cnc().SendInt(c, -2); }, "feffffff"},
      {"bytes", [](void* c) { Cnc().SendBytes(c, "\xff\x00\x7f", 3); }, "ff007f"},
      {"no bytes", [](void* c) { Cnc().SendBytes(c, "x", 0); }, ""},
  };
  CncPair p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    c.send(p.cnc);
    Bytes want = Hex(c.wire);
    EXPECT_EQ(ToHex(p.peer.Read(want.size(), want.empty() ? 0 : 2000)), ToHex(want));
    EXPECT_FALSE(p.peer.Readable(0));
  }
}

TEST(CncRecv, PrimitivesFromTheWire) {
  CncPair p;
  p.peer.Write(Cat({Le32(-5), Hex("02000000 68006900"), Hex("7a00"), Hex("0a0b0c")}));
  EXPECT_EQ(Cnc().RecvInt(p.cnc), -5);
  EXPECT_EQ(U16(Cnc().RecvTxt(p.cnc)), u"hi");
  EXPECT_EQ(U16(Cnc().RecvChars(p.cnc, 1)), u"z");
  auto* b = static_cast<const uint8_t*>(Cnc().RecvBytes(p.cnc, 3));
  ASSERT_TRUE(b);
  EXPECT_EQ(Bytes(b, b + 4), Hex("0a0b0c00")) << "a block read from the socket ends in a zero";
  EXPECT_EQ(Cnc().IsOpen(p.cnc), 1);
}

TEST(CncRecv, ZeroCountTextReadsNothingMore) {
  CncPair p;
  p.peer.Write(Cat({Le32(0), Le32(77)}));
  const zchar* t = Cnc().RecvTxt(p.cnc);
  ASSERT_TRUE(t);
  EXPECT_EQ(U16(t), u"");
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 77);
}

// Counts that a hostile or broken peer may announce: each marks the connection failed and
// gives null at once, without waiting for (or allocating) the announced bytes.
TEST(CncRecv, HostileCountsFailTheConnection) {
  struct Case {
    const char* note;
    Bytes wire;
    const void* (*recv)(void* cnc);
  };
  const Case cases[] = {
      {"negative text count", Le32(-1), [](void* c) -> const void* { return Cnc().RecvTxt(c); }},
      {"text count past the cap", Le32(50'000'000),
       [](void* c) -> const void* { return Cnc().RecvTxt(c); }},
      {"text count at int limit", Le32(0x7fffffff),
       [](void* c) -> const void* { return Cnc().RecvTxt(c); }},
      {"byte count past the cap", {},
       [](void* c) -> const void* { return Cnc().RecvBytes(c, 100'000'000); }},
      {"negative byte count", {}, [](void* c) -> const void* { return Cnc().RecvBytes(c, -1); }},
      {"negative char count", {}, [](void* c) -> const void* { return Cnc().RecvChars(c, -3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    CncPair p;
    p.peer.Write(c.wire);
    EXPECT_EQ(c.recv(p.cnc), nullptr);
    EXPECT_EQ(Cnc().IsOpen(p.cnc), 0);
    EXPECT_EQ(FaultOf(p.cnc), CncFault::Count);
  }
}

TEST(CncRecv, PeerClosingMidValueFails) {
  CncPair p;
  p.peer.Write(Cat({Le32(3), Hex("6100")}));  // three characters announced, one sent
  p.peer.Close();
  EXPECT_EQ(U16(Cnc().RecvTxt(p.cnc)), u"");
  EXPECT_EQ(Cnc().IsOpen(p.cnc), 0);
  EXPECT_EQ(FaultOf(p.cnc), CncFault::Recv);
  // Once failed it stays failed: receives give 0 or null without touching the socket.
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 0);
  EXPECT_EQ(Cnc().RecvTxt(p.cnc), nullptr);
  EXPECT_EQ(Cnc().RecvBytes(p.cnc, 0), nullptr);
}

TEST(CncRecv, TimeOutFailsTheConnection) {
  RawListener l;
  void* c = Cnc().Open(u"127.0.0.1", l.Port(), 0, 50);
  ASSERT_TRUE(c);
  RawPeer far = l.Accept();
  far.Write(Hex("0102"));  // half an int, then silence
  EXPECT_EQ(Cnc().RecvInt(c), 0);
  EXPECT_EQ(Cnc().IsOpen(c), 0);
  EXPECT_EQ(FaultOf(c), CncFault::Recv);
  EXPECT_EQ(Cnc().TimedOut(c), 1);
  // With a time-out set, closing does not wait for the silent peer's end.
  Cnc().Close(c);
  EXPECT_TRUE(far.ReadAll(2000).empty());
}

TEST(CncState, FailMarksTheConnectionAndStopsSends) {
  CncPair p;
  Cnc().Fail(p.cnc);
  EXPECT_EQ(Cnc().IsOpen(p.cnc), 0);
  EXPECT_EQ(FaultOf(p.cnc), CncFault::Refused);
  Cnc().SendInt(p.cnc, 1);
  Cnc().SendTxt(p.cnc, u"x");
  EXPECT_FALSE(p.peer.Readable(50));
  Cnc().Fail(nullptr);
}

// A reply reader blocked in a receive on its own thread is released by Fail from another
// thread at once, while the peer stays silent; the peer sees the end only at the close.
TEST(CncState, FailFromAnotherThreadEndsAWaitingReceive) {
  RawListener l;
  void* c = Cnc().Open(u"127.0.0.1", l.Port(), 0, 5000);  // the time-out only stops a hang
  ASSERT_TRUE(c);
  RawPeer far = l.Accept();
  std::atomic<bool> done{false};
  int got = -1;
  std::thread reader([&] {
    got = Cnc().RecvInt(c);
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let it block
  Cnc().Fail(c);
  // Watchdog: without the release the receive waits for the time-out.
  bool quick = false;
  for (int i = 0; i < 200 && !(quick = done.load()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  reader.join();
  EXPECT_TRUE(quick);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(Cnc().IsOpen(c), 0);
  EXPECT_EQ(FaultOf(c), CncFault::Refused);
  EXPECT_FALSE(far.Readable(50));
  Cnc().Close(c);
}

TEST(CncState, SendToVanishedPeerFails) {
  CncPair p;
  p.peer.Close();
  // The first send may still be taken by the kernel; a reset follows within a few.
  Bytes block(65536, 0x55);
  for (int i = 0; i < 100 && Cnc().IsOpen(p.cnc); ++i)
    Cnc().SendBytes(p.cnc, block.data(), static_cast<int>(block.size()));
  EXPECT_EQ(Cnc().IsOpen(p.cnc), 0);
  EXPECT_EQ(FaultOf(p.cnc), CncFault::Send);
  EXPECT_EQ(Cnc().TimedOut(p.cnc), 0) << "a reset is no time-out";
}

TEST(CncState, WaitRecvTellsWhetherDataArrived) {
  CncPair p;
  EXPECT_EQ(Cnc().WaitRecv(p.cnc, 20), 1);
  p.peer.Write(Le32(9));
  EXPECT_EQ(Cnc().WaitRecv(p.cnc, 2000), 0);
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 9);
  p.peer.Close();
  EXPECT_EQ(Cnc().WaitRecv(p.cnc, 2000), 0) << "the peer's end counts as pending";
}

TEST(CncState, CloseDeliversEverythingThenEnds) {
  CncPair p;
  Bytes got;
  std::thread far([&] {
    got = p.peer.ReadAll(5000);
    p.peer.Close();
  });
  Bytes block(300'000, 0x33);
  Cnc().SendBytes(p.cnc, block.data(), static_cast<int>(block.size()));
  Cnc().Close(p.cnc);
  p.cnc = nullptr;
  far.join();
  EXPECT_EQ(got.size(), block.size());
}

TEST(CncState, ListenerOnBusyPortGivesNull) {
  RawListener l;
  // The raw listener is bound to 127.0.0.1 only, so binding every interface clashes.
  EXPECT_EQ(Cnc().OpenSrv(nullptr, l.Port()), nullptr);
}

}  // namespace
