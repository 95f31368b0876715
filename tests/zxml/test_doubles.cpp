// The shared test doubles: the in-memory connection speaks the platform's wire form, and
// the platform double's real slots do what the platform's do.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "support/ApiTblDouble.h"
#include "support/CncPipe.h"
#include "support/TempDir.h"
#include "support/TestText.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(CncPipeDouble, WirePrimitives) {
  CncPipe p(CncPipe::Mode::Split);
  CncTbl* t = CncPipe::Tbl();
  t->SendTxt(p.Cnc(), u"abc");
  t->SendTxt(p.Cnc(), nullptr);
  t->SendInt(p.Cnc(), -2);
  t->SendChars(p.Cnc(), u"xy", 1);
  t->SendBytes(p.Cnc(), "\x01\x02", 2);
  // A text goes out as a 4-byte little-endian character count and then its UTF-16 units, and a
  // null text as a count of 0. SendInt gives -2 as FE FF FF FF, while SendChars and SendBytes add
  // no count.
  EXPECT_EQ(p.Sent(), (Bytes{3, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF,
                             0xFF, 'x', 0, 1, 2}));

  // This 0 is read below as the count of an empty text, not as a number.
  p.FeedInt(0);
  p.FeedInt(7);
  p.FeedTxt(u"hi");
  const zchar* empty = t->RecvTxt(p.Cnc());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(U16(empty), u"");  // a count of 0 reads nothing more
  EXPECT_EQ(t->RecvInt(p.Cnc()), 7);
  EXPECT_EQ(U16(t->RecvTxt(p.Cnc())), u"hi");
  // Everything fed has been read by now, so the wait answers 1; with four bytes waiting it answers
  // 0.
  EXPECT_EQ(t->WaitRecv(p.Cnc(), 0), 1);
  p.FeedInt(1);
  EXPECT_EQ(t->WaitRecv(p.Cnc(), 0), 0);
  EXPECT_EQ(t->IsOpen(nullptr), 0);
  EXPECT_EQ(t->IsOpen(p.Cnc()), 1);
}

TEST(CncPipeDouble, FailuresStick) {
  CncPipe p(CncPipe::Mode::Split);
  CncTbl* t = CncPipe::Tbl();
  EXPECT_NE(t->RecvBytes(p.Cnc(), 100000000), nullptr);  // an empty block...
  EXPECT_EQ(t->IsOpen(p.Cnc()), 0);                       // ...and the connection failed
  // Data that arrives after the failure is not delivered: the read gives 0, and the send that
  // follows leaves nothing in the pipe.
  p.FeedInt(5);
  EXPECT_EQ(t->RecvInt(p.Cnc()), 0);
  t->SendInt(p.Cnc(), 1);
  EXPECT_TRUE(p.Sent().empty());

  CncPipe q(CncPipe::Mode::Split);
  q.FeedInt(3);  // a count, then only one character
  // The length is given because the text holds a zero byte. A count of 3 needs six bytes and only
  // two come, so the partial text is dropped and the pipe fails; the first read still returns an
  // empty text, the next one null.
  q.Feed("a\0", 2);
  EXPECT_EQ(U16(t->RecvTxt(q.Cnc())), u"");
  EXPECT_FALSE(q.Ok());
  EXPECT_EQ(t->RecvTxt(q.Cnc()), nullptr);

  CncPipe r;
  t->Fail(r.Cnc());
  EXPECT_EQ(t->IsOpen(r.Cnc()), 0);
  EXPECT_EQ(r.FailCalls(), 1);
}

TEST(CncPipeDouble, CompressedFrames) {
  CncPipe p(CncPipe::Mode::Split);
  CncTbl* t = CncPipe::Tbl();
  t->PackSendBegin(p.Cnc());
  t->PackSendEnd(p.Cnc());
  EXPECT_TRUE(p.Sent().empty());  // no payload, no frame

  Bytes plain;
  // The frame holds 1000 bytes, so reading 998 leaves 2, too few for the 4-byte read that follows.
  for (int i = 0; i < 1000; ++i) plain.push_back(static_cast<uint8_t>(i % 7));
  p.FeedFrame(plain);
  p.FeedFrame({9, 0, 0, 0});
  t->PackRecvBegin(p.Cnc());
  const auto* first = static_cast<const uint8_t*>(t->RecvBytes(p.Cnc(), 998));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::memcmp(first, plain.data(), 998), 0);
  EXPECT_EQ(t->RecvBytes(p.Cnc(), 4), nullptr);  // never spans two frames
  // The refused read did not fail the connection. The two bytes left over are passed by, and the
  // number comes from the start of the second frame.
  EXPECT_EQ(t->RecvInt(p.Cnc()), 9);             // the next frame
  t->PackRecvEnd(p.Cnc());

  // In the default mode what is sent comes back on the receiving side, so the packed frame is
  // unpacked again by the same pipe.
  CncPipe loop;
  t->PackSendBegin(loop.Cnc());
  t->SendTxt(loop.Cnc(), u"packed");
  t->SendInt(loop.Cnc(), 42);
  t->PackSendEnd(loop.Cnc());
  t->PackRecvBegin(loop.Cnc());
  EXPECT_EQ(U16(t->RecvTxt(loop.Cnc())), u"packed");
  EXPECT_EQ(t->RecvInt(loop.Cnc()), 42);
}

TEST(CncPipeDouble, OpenHandsOutQueuedPipes) {
  CncTbl* t = CncPipe::Tbl();
  // With no pipe queued, Open finds nothing to hand out and returns null, as for a failed
  // connection.
  EXPECT_EQ(t->Open(u"127.0.0.1", 1801, 0, 5000), nullptr);
  CncPipe p;
  CncPipe::QueueOpen(&p);
  EXPECT_EQ(t->Open(u"srv", 1801, 0, 5000), p.Cnc());
  EXPECT_EQ(p.host, u"srv");
  EXPECT_EQ(t->GetPort(p.Cnc()), 1801);
  t->Close(p.Cnc());
  EXPECT_TRUE(p.Closed());
  EXPECT_EQ(t->IsOpen(p.Cnc()), 0);
  // The queue belongs to the class and outlives this test, so it is emptied for the tests that
  // follow.
  CncPipe::ClearOpenQueue();
}

class ApiDouble : public ::testing::Test {
protected:
  // The order of these members matters: path_ is built from dir_, wpath_ from path_, and t_ refers
  // to the table inside api_.
  TempDir dir_;
  std::string path_ = dir_.Sys("zelv-api-double");
  std::u16string wpath_ = FromUtf8(path_);
  ApiTblDouble api_;
  ApiTbl& t_ = api_.tbl;
};

TEST_F(ApiDouble, FilesReadWriteAndTextFiles) {
  void* f = t_.FileOpen(wpath_.c_str(), 0, 1);
  EXPECT_EQ(f, nullptr);  // must exist
  // The last argument decides: 1 refused the missing file above, 0 creates it.
  f = t_.FileOpen(wpath_.c_str(), 0, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(t_.FileWrite(f, "hello", 5, -1), 1);
  EXPECT_EQ(t_.FileGetSize(f), 5u);
  char buf[8] = {};
  // Reads 3 bytes from offset 1 of "hello". The buffer starts zeroed, which ends "ell" for the
  // string comparison.
  EXPECT_EQ(t_.FileRead(f, buf, 3, 1), 1);
  EXPECT_STREQ(buf, "ell");
  EXPECT_EQ(t_.FileRead(f, buf, 9, 0), 0);  // short: what was read stays
  EXPECT_EQ(std::memcmp(buf, "hello", 5), 0);
  t_.FileClose(f);

  EXPECT_EQ(t_.TxtSave(wpath_.c_str(), u"t\u00e9xt", 0), 1);
  EXPECT_EQ(t_.TxtGetLen(wpath_.c_str()), 5);
  zchar text[8];
  EXPECT_EQ(t_.TxtLoad(wpath_.c_str(), text, 8, nullptr), 1);
  EXPECT_EQ(U16(text), u"t\u00e9xt");
  EXPECT_EQ(t_.BinGetSize(wpath_.c_str()), 10u);  // FF FE and four UTF-16 units

  FILE* a = std::fopen(path_.c_str(), "wb");
  // There is no FF FE mark at the front, so the bytes are taken as ANSI and E9 becomes U+00E9.
  std::fputs("caf\xE9", a);  // ANSI text
  std::fclose(a);
  EXPECT_EQ(t_.TxtLoad(wpath_.c_str(), text, 8, nullptr), 1);
  EXPECT_EQ(U16(text), u"caf\u00e9");
  EXPECT_EQ(t_.FileExists(wpath_.c_str()), 1);
  EXPECT_EQ(t_.FileDel(wpath_.c_str()), 1);
  EXPECT_EQ(t_.FileExists(wpath_.c_str()), 0);
}

TEST_F(ApiDouble, ConversionsValuesAndCrc) {
  char mb[16];
  EXPECT_EQ(t_.CpToMb(u"\u20ac", mb, 1, 16, kCpAnsi), 1);
  EXPECT_EQ(static_cast<uint8_t>(mb[0]), 0x80);
  // A null output with capacity 0 only measures: the euro sign takes three bytes in UTF-8 but one,
  // 0x80, in ANSI.
  EXPECT_EQ(t_.CpToMb(u"\u20ac", nullptr, 1, 0, kCpUtf8), 3);
  EXPECT_EQ(t_.CpToMb(u"\u20ac", mb, 1, 16, 7), 1);  // any other selector: ANSI
  zchar w[8] = {};
  EXPECT_EQ(t_.CpToWide("\x82", w, 1, 8, kCpOem), 1);
  EXPECT_EQ(w[0], u'\u00e9');
  // The well-known check value of the standard CRC-32 for these nine digits.
  EXPECT_EQ(t_.CrcCalc("123456789", 9), 0xCBF43926u);

  // Bits outside the date fields are set beforehand to prove that packing leaves them alone: the
  // day uses the low 22 bits and the zone the low 7.
  PackedDate p{0xFFC00000u, 0xF8000000u, 0x0080};
  PlainDate d{738950, 1000, -4};
  t_.DatePack(&d, &p);
  EXPECT_EQ(p.day, 0xFFC00000u | 738950);
  // -4 in seven bits is 128 - 4 = 0x7C. Unpacking must ignore bit 7 and extend the sign from bit 6
  // to get -4 back.
  EXPECT_EQ(p.zone, 0x0080 | 0x7C);  // the owner's bit 7 kept
  PlainDate back{};
  t_.DateUnpack(&p, &back);
  EXPECT_EQ(back.zone, -4);
  EXPECT_EQ(back.ms, 1000);
}

TEST_F(ApiDouble, ClockLoaderThreadsAndRecords) {
  api_.fixedTime = ApiTblDouble::Time{2024, 3, 5, 2, 10, 30, 0, 50};
  int y, mo, d, dow, h, mi, s, ms;
  EXPECT_EQ(t_.TimeGet(&y, &mo, &d, &dow, &h, &mi, &s, &ms), 50);
  EXPECT_EQ(y * 10000 + mo * 100 + d, 20240305);

  // With 0 as second argument a failed load is silent; with 1, as below, it shows a message and
  // asks for an exit, which the double only counts.
  EXPECT_EQ(t_.LibLoad(u"NoSuchLib", 0), nullptr);
  EXPECT_TRUE(api_.messages.empty());
  EXPECT_EQ(t_.LibLoad(u"../evil", 1), nullptr);  // not a plain name
  EXPECT_EQ(api_.messages, std::vector<std::u16string>{u"../evil not found"});
  EXPECT_EQ(api_.exits, 1);
  EXPECT_EQ(t_.LibGetProc(nullptr, "x"), nullptr);
  EXPECT_EQ(t_.LibFree(nullptr), 1);

  static std::atomic<int> ran{0};
  void* th = t_.ThrStart([](void* p) -> unsigned {
    *static_cast<std::atomic<int>*>(p) += 1;
    return 0;
  }, &ran);
  // Closing joins the thread, so the counter read next is final.
  EXPECT_EQ(t_.ThrClose(th), 1);  // waits for the thread
  EXPECT_EQ(ran.load(), 1);
  EXPECT_EQ(t_.ThrClose(nullptr), 0);

  EXPECT_EQ(t_.MsgShow(nullptr, u"", u"cap", 0), 1);
  // Sets the answer MsgShow returns, so a test can play the user's choice; the text shown is kept
  // in messages.
  api_.msgAnswer = 0;
  EXPECT_EQ(t_.MsgShow(nullptr, u"sure?", u"cap", 2), 0);
  EXPECT_EQ(api_.messages.back(), u"sure?");
  t_.ProcRun(u"prog", u"-x", nullptr, 1, 0);
  // The program and its arguments are recorded as one text, joined by a space.
  EXPECT_EQ(api_.runs, std::vector<std::u16string>{u"prog -x"});
  EXPECT_EQ(ApiTblDouble::Current(), &api_);
}

}  // namespace
