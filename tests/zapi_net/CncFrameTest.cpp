// Compressed frames: their layout on the wire, the send buffer, and hostile frames.
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include <lzo/lzo1x.h>

#include <gtest/gtest.h>

#include "RawPeer.h"
#include "support/TestText.h"
#include "net/CliSrv.h"

using zapi::AsCliSrv;
using zapi::CncFault;

namespace {

// The lengths stay -1 when no complete header arrived, which tells a missing frame from an empty
// one.
struct WireFrame {
  int32_t c = -1;
  int32_t u = -1;
  Bytes plain;  // decompressed straight with liblzo2
};

// Reads one frame as a peer would, with liblzo2 only.
WireFrame ReadFrame(RawPeer& peer) {
  WireFrame f;
  Bytes h = peer.Read(8);
  if (h.size() != 8) return f;
  // The header is two 32-bit little-endian lengths, compressed first and then plain. Copying them
  // straight into integers relies on a little-endian host.
  std::memcpy(&f.c, h.data(), 4);
  std::memcpy(&f.u, h.data() + 4, 4);
  Bytes data = peer.Read(static_cast<size_t>(f.c));
  f.plain.resize(static_cast<size_t>(f.u));
  // len goes in as the room available and comes back as the number of bytes written, so the safe
  // decompressor cannot write past the announced length.
  lzo_uint len = f.plain.size();
  if (lzo1x_decompress_safe(data.data(), data.size(), f.plain.data(), &len, nullptr) != LZO_E_OK)
    f.plain.clear();
  f.plain.resize(len);
  return f;
}

// The same size and seed give the same bytes on every platform, so a test can rebuild its expected
// data by a second call instead of keeping a copy.
Bytes Pattern(size_t n, uint32_t seed) {
  // Compressible but not trivial: words from a small vocabulary.
  static const char* words[] = {"<row ", "id=\"", "name", "\" qty=\"", "12", "7.50", "/>", "\n"};
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < n) {
    const char* w = words[rng() % 8];
    out.insert(out.end(), w, w + std::strlen(w));
  }
  // The loop stops only after reaching n and may overshoot inside a word; the cut makes the size
  // exact.
  out.resize(n);
  return out;
}

TEST(CncPackSend, SectionBecomesOneFrame) {
  CncPair p;
  Cnc().PackSendBegin(p.cnc);
  Cnc().SendTxt(p.cnc, u"abc");
  Cnc().SendInt(p.cnc, -1);
  Cnc().SendBytes(p.cnc, "\x01\x02", 2);
  EXPECT_FALSE(p.peer.Readable(0)) << "nothing leaves before the section ends";
  Cnc().PackSendEnd(p.cnc);
  // This integer must arrive uncompressed right behind the frame. ReadFrame takes exactly the
  // frame's bytes, so the four left over can be compared as they are.
  Cnc().SendInt(p.cnc, 5);  // plain again after the section
  WireFrame f = ReadFrame(p.peer);
  // The text is a count of UTF-16 units followed by two bytes for each: 4 + 6 bytes for "abc",
  // then 4 for the -1 and 2 raw bytes, 16 in all.
  Bytes payload = Hex("03000000 610062006300 ffffffff 0102");
  EXPECT_EQ(f.u, static_cast<int32_t>(payload.size()));
  EXPECT_EQ(ToHex(f.plain), ToHex(payload));
  EXPECT_EQ(p.peer.Read(4), Le32(5));
}

TEST(CncPackSend, EmptySectionSendsNothing) {
  CncPair p;
  Cnc().PackSendBegin(p.cnc);
  Cnc().PackSendEnd(p.cnc);
  // Had the empty section sent a header of two zero lengths, the peer's first four bytes would be
  // 0 and not 1.
  Cnc().SendInt(p.cnc, 1);
  EXPECT_EQ(p.peer.Read(4), Le32(1));
}

TEST(CncPackSend, PayloadNoPeerAcceptsIsRefused) {
  CncPair p;
  // Only one byte exists behind the pointer, so the size has to be judged before anything is
  // copied.
  static const uint8_t one = 1;
  Cnc().PackSendBegin(p.cnc);
  Cnc().SendInt(p.cnc, 5);
  Cnc().SendBytes(p.cnc, &one, 100'000'000);  // refused before a byte is read
  Cnc().PackSendEnd(p.cnc);
  EXPECT_EQ(Cnc().IsOpen(p.cnc), 0);
  EXPECT_EQ(AsCliSrv(p.cnc)->Fault(), CncFault::Count);
  // The 5 buffered earlier is dropped along with the refused block: ending the section on a failed
  // connection sends no part of it.
  EXPECT_FALSE(p.peer.Readable(20));
}

TEST(CncPackSend, FullBufferFlushesAndLargeSendTravelsWhole) {
  CncPair p;
  Bytes a = Pattern(1'500'000, 1), b = Pattern(800'000, 2), big = Pattern(3'000'000, 3);
  std::vector<WireFrame> frames;
  // The peer has to read while the sender runs: with megabytes under way and nobody reading, a
  // send could block on full socket buffers. The frames are looked at only after the join.
  std::thread far([&] {
    for (int i = 0; i < 3; ++i) frames.push_back(ReadFrame(p.peer));
  });
  Cnc().PackSendBegin(p.cnc);
  Cnc().SendBytes(p.cnc, a.data(), static_cast<int>(a.size()));
  Cnc().SendBytes(p.cnc, b.data(), static_cast<int>(b.size()));    // does not fit: a goes first
  Cnc().SendBytes(p.cnc, big.data(), static_cast<int>(big.size()));  // b goes, big grows the buffer
  Cnc().PackSendEnd(p.cnc);
  far.join();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].plain, a);
  EXPECT_EQ(frames[1].plain, b);
  EXPECT_EQ(frames[2].plain, big);
  EXPECT_EQ(Cnc().IsOpen(p.cnc), 1);
}

TEST(CncPackRecv, ReadsFramesWrittenWithLiblzo) {
  CncPair p;
  Bytes first = Cat({Le32(42), Hex("02000000 4f004b00")});
  Bytes second = Pattern(100'000, 4);
  // One receive section spans both frames: a read that finds the first one used up loads the next.
  // The 9 lies outside and is read plain once the section has ended.
  p.peer.Write(Cat({Frame(first), Frame(second), Le32(9)}));
  Cnc().PackRecvBegin(p.cnc);
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 42);
  EXPECT_EQ(U16(Cnc().RecvTxt(p.cnc)), u"OK");
  auto* got = static_cast<const uint8_t*>(Cnc().RecvBytes(p.cnc, 100'000));
  ASSERT_TRUE(got);
  EXPECT_EQ(Bytes(got, got + second.size()), second);
  Cnc().PackRecvEnd(p.cnc);
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 9);
  EXPECT_EQ(Cnc().IsOpen(p.cnc), 1);
}

TEST(CncPackRecv, WaitRecvCountsDataLeftInTheFrame) {
  CncPair p;
  p.peer.Write(Frame(Cat({Le32(1), Le32(2)})));
  Cnc().PackRecvBegin(p.cnc);
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 1);
  // Here 0 means data is ready and 1 that none came in time. The whole frame has already left the
  // socket, so the remaining integer is found only by looking at the decompressed data.
  EXPECT_EQ(Cnc().WaitRecv(p.cnc, 10), 0);
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 2);
  EXPECT_EQ(Cnc().WaitRecv(p.cnc, 10), 1);
}

// Header and data may both arrive in pieces, so each read has to go on until its full length is
// there; one short read taken as complete would shift everything after it.
TEST(CncPackRecv, FramesSplitAtEveryByteStillDecode) {
  Bytes plain = Cat({Le32(-7), Hex("03000000 780079007a00"), Pattern(300, 5)});
  Bytes wire = Cat({Frame(plain), Frame(Le32(8))});
  CncPair p;
  std::thread far([&] {
    for (uint8_t b : wire) p.peer.Write(Bytes{b});
  });
  Cnc().PackRecvBegin(p.cnc);
  EXPECT_EQ(Cnc().RecvInt(p.cnc), -7);
  EXPECT_EQ(U16(Cnc().RecvTxt(p.cnc)), u"xyz");
  auto* rest = static_cast<const uint8_t*>(Cnc().RecvBytes(p.cnc, 300));
  ASSERT_TRUE(rest);
  EXPECT_EQ(Bytes(rest, rest + 300), Pattern(300, 5));
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 8);
  far.join();
}

TEST(CncPackRecv, EndOfSectionFreesBuffersAndPlainReadsResume) {
  CncPair p;
  p.peer.Write(Cat({Frame(Le32(3)), Le32(4)}));
  Cnc().PackRecvBegin(p.cnc);
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 3);
  Cnc().PackRecvEnd(p.cnc);
  Cnc().PackRecvEnd(p.cnc);  // twice is harmless
  EXPECT_EQ(Cnc().RecvInt(p.cnc), 4);
}

// Frames a broken or hostile peer may send. None may crash, hang or allocate what the
// header claims; each leaves the connection failed with a reason.
TEST(CncPackRecv, HostileFramesFailTheConnection) {
  // Both are compressed correctly but announced as 20 bytes: one decodes to 10 and falls short,
  // the other to 30 and must be stopped at 20.
  Bytes ten = Pattern(10, 6), thirty = Pattern(30, 7);
  Bytes junk = {0xde, 0xad, 0xbe, 0xef, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
  struct Case {
    const char* note;
    Bytes wire;
    bool closeAfter;
    CncFault fault;
  };
  // The cases with a bad header send no more than eight bytes and keep the peer open, so a
  // receiver that waited for the data before judging the lengths would be left waiting. For 4
  // compressed bytes a claim of 4 * 256 + 257 = 1281 plain ones is already too much.
  const Case cases[] = {
      {"negative compressed length", Cat({Le32(-1), Le32(4)}), false, CncFault::FrameHeader},
      {"negative payload length", Cat({Le32(4), Le32(-4)}), false, CncFault::FrameHeader},
      {"compressed length past the cap", Cat({Le32(100'000'000), Le32(4)}), false,
       CncFault::FrameHeader},
      {"payload length past the cap", Cat({Le32(1000), Le32(100'000'000)}), false,
       CncFault::FrameHeader},
      {"payload without data", Cat({Le32(0), Le32(4)}), false, CncFault::FrameHeader},
      {"payload beyond what the data can hold", Cat({Le32(4), Le32(4 * 256 + 257)}), false,
       CncFault::FrameHeader},
      {"undecodable data", Cat({Le32(10), Le32(40), junk}), false, CncFault::FrameData},
      {"data shorter than announced",
       Cat({Le32(static_cast<int32_t>(LzoRaw(ten).size())), Le32(20), LzoRaw(ten)}), false,
       CncFault::FrameData},
      {"data longer than announced",
       Cat({Le32(static_cast<int32_t>(LzoRaw(thirty).size())), Le32(20), LzoRaw(thirty)}), false,
       CncFault::FrameData},
      {"peer closes inside the header", Hex("0a000000 14"), true, CncFault::Recv},
      {"peer closes inside the data", Cat({Le32(100), Le32(200), Bytes(10, 1)}), true,
       CncFault::Recv},
      {"read runs past the frame", Frame(Hex("0102")), false, CncFault::FrameOverrun},
      {"empty frame holds nothing to read", Cat({Le32(0), Le32(0)}), false,
       CncFault::FrameOverrun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    CncPair p;
    p.peer.Write(c.wire);
    if (c.closeAfter) p.peer.Close();
    Cnc().PackRecvBegin(p.cnc);
    // Four bytes are asked for in every case, which is what makes the two-byte frame and the empty
    // one overruns.
    EXPECT_EQ(Cnc().RecvBytes(p.cnc, 4), nullptr);
    EXPECT_EQ(Cnc().IsOpen(p.cnc), 0);
    EXPECT_EQ(AsCliSrv(p.cnc)->Fault(), c.fault);
    // After a failure receives return 0 without trying the stream again, since the position of the
    // next frame is no longer known.
    EXPECT_EQ(Cnc().RecvInt(p.cnc), 0) << "stays failed";
  }
}

TEST(CncPackRecv, TextRunningPastTheFrameIsEmptyAndFails) {
  CncPair p;
  // The count promises 5 units, 10 bytes, but the frame holds one unit. The result must be empty,
  // not the single "a" that did arrive.
  p.peer.Write(Frame(Cat({Le32(5), Hex("6100")})));
  Cnc().PackRecvBegin(p.cnc);
  EXPECT_EQ(U16(Cnc().RecvTxt(p.cnc)), u"");
  EXPECT_EQ(AsCliSrv(p.cnc)->Fault(), CncFault::FrameOverrun);
}

TEST(CncPack, RoundTripBetweenTwoConnections) {
  // Port 0 lets the system choose a free port, which GetPort then reports. The client can connect
  // before the second OpenSrv accepts it, because the listener queues the connection.
  void* listener = Cnc().OpenSrv(nullptr, 0);
  ASSERT_TRUE(listener);
  void* client = Cnc().Open(u"127.0.0.1", Cnc().GetPort(listener), 0, 5000);
  void* server = Cnc().OpenSrv(listener, 0);
  ASSERT_TRUE(client && server);
  Bytes blob = Pattern(2'500'000, 8);
  // The sender needs its own thread, as a round of 2.5 MB may not fit the socket buffers until the
  // other side reads. It opens three sections, while the receiver reads them all in one, so
  // section boundaries need not match.
  std::thread sender([&] {
    for (int round = 0; round < 3; ++round) {
      Cnc().PackSendBegin(client);
      Cnc().SendInt(client, round);
      Cnc().SendTxt(client, u"Zelvarine \u00e9t\u00e9");
      Cnc().SendBytes(client, blob.data(), static_cast<int>(blob.size()));
      Cnc().PackSendEnd(client);
    }
  });
  Cnc().PackRecvBegin(server);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(Cnc().RecvInt(server), round);
    EXPECT_EQ(U16(Cnc().RecvTxt(server)), u"Zelvarine \u00e9t\u00e9");
    auto* got = static_cast<const uint8_t*>(Cnc().RecvBytes(server, static_cast<int>(blob.size())));
    ASSERT_TRUE(got);
    EXPECT_EQ(std::memcmp(got, blob.data(), blob.size()), 0);
  }
  Cnc().PackRecvEnd(server);
  // The thread uses both client and blob, so it has to finish before the connection is closed.
  sender.join();
  EXPECT_EQ(Cnc().IsOpen(server), 1);
  Cnc().Close(client);
  Cnc().Close(server);
  Cnc().Close(listener);
}

}  // namespace
