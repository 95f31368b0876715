// The compression slots against liblzo2 and against their own round trip.
#include <vector>

#include <lzo/lzo1x.h>

#include <gtest/gtest.h>

#include "RawPeer.h"
#include "net/Lzo.h"

namespace {

TEST(Lzo, CompressMatchesLiblzoAndRoundTrips) {
  for (size_t n : {size_t{0}, size_t{1}, size_t{17}, size_t{65536}, size_t{1'000'003}}) {
    SCOPED_TRACE(n);
    Bytes plain(n);
    // Mixes a fast and a slow counter, so the bytes do not simply repeat every 256: i = 64 gives
    // 448 ^ 2 = 450, stored as 194.
    for (size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
    Bytes packed(zapi::LzoBound(n));
    size_t c = 0;
    ASSERT_EQ(zapi::LzoCompress(plain.data(), n, packed.data(), &c), LZO_E_OK);
    packed.resize(c);
    EXPECT_EQ(packed, LzoRaw(plain)) << "LZO1X-1, byte for byte";
    // The spare byte gives even n = 0 a real output buffer. u goes in as the capacity and must
    // come back as exactly n.
    Bytes back(n + 1);
    size_t u = back.size();
    ASSERT_EQ(zapi::LzoDecompress(packed.data(), c, back.data(), &u), LZO_E_OK);
    back.resize(u);
    EXPECT_EQ(back, plain);
  }
}

TEST(Lzo, DecompressIsSafe) {
  Bytes plain(1000, 'a');
  Bytes packed = LzoRaw(plain);
  // One byte short of the 1000 that the data unpacks to, so the last byte has no room.
  Bytes small(999);
  size_t u = small.size();
  EXPECT_EQ(zapi::LzoDecompress(packed.data(), packed.size(), small.data(), &u),
            LZO_E_OUTPUT_OVERRUN);
  Bytes out(2000);
  // The call overwrites u, so the capacity is set again before each use.
  u = out.size();
  EXPECT_LT(zapi::LzoDecompress(packed.data(), packed.size() - 2, out.data(), &u), 0)
      << "truncated input";
  Bytes junk = {0x11, 0xff, 0xff, 0xff, 0x00, 0x01};
  u = out.size();
  EXPECT_LT(zapi::LzoDecompress(junk.data(), junk.size(), out.data(), &u), 0);
}

TEST(Lzo, NullArgumentsFail) {
  Bytes buf(100);
  size_t n = 100;
  EXPECT_LT(zapi::LzoCompress(nullptr, 10, buf.data(), &n), 0);
  EXPECT_LT(zapi::LzoCompress(buf.data(), 10, buf.data(), nullptr), 0);
  EXPECT_LT(zapi::LzoDecompress(buf.data(), 10, nullptr, &n), 0);
}

}  // namespace
