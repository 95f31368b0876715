// Byte files through the binary cache: hits, too-small buffers and the size limit.
#include <gtest/gtest.h>

#include <vector>

#include "support/TempDir.h"
#include "files/Caches.h"
#include "files/Crc.h"

using namespace zapi;

namespace {

// Drives the byte-file cache through real files in a temporary folder and compares the buffer,
// size and CRC that come back with the cache's own entry list and byte total. Several tests change
// a file behind the cache, so that an old answer proves that it came from memory. The cache is
// shared by the tests, so the fixture empties it before and after each one.
class BinCacheTest : public ::testing::Test {
protected:
  void SetUp() override { CacheClear(); }
  void TearDown() override {
    // One test lowers the limit, which would otherwise stay low for the tests after it. The unit
    // is a million bytes: BinSetLimit(1) answers 1000000.
    BinSetLimit(300);
    CacheClear();
  }
  TempDir dir;
};

}  // namespace

TEST_F(BinCacheTest, LoadCachesAndServesLaterLoads) {
  dir.Write("img.bin", "PNG\x01\x02");
  std::u16string p = dir.Wide("img.bin");
  char buf[16] = {};
  size_t len = 0;
  int crc = 0;
  ASSERT_EQ(BinLoad(p.c_str(), buf, sizeof buf, &len, &crc), 1);
  EXPECT_EQ(len, 5u);
  EXPECT_EQ(std::string(buf, 5), "PNG\x01\x02");
  EXPECT_EQ(static_cast<uint32_t>(crc), CrcCalc("PNG\x01\x02", 5));

  // The file now has 11 bytes, but the answers stay at the old 5 until CacheClear makes the next
  // call look at the disk.
  dir.Write("img.bin", "other bytes");
  EXPECT_EQ(BinGetSize(p.c_str()), 5u) << "the size comes from the cache";
  ASSERT_EQ(BinLoad(p.c_str(), buf, sizeof buf, &len, &crc), 1);
  EXPECT_EQ(std::string(buf, len), "PNG\x01\x02");
  CacheClear();
  EXPECT_EQ(BinGetSize(p.c_str()), 11u);
  EXPECT_EQ(BinGetSize(dir.Wide("none.bin").c_str()), 0u);
}

TEST_F(BinCacheTest, TooSmallBufferReportsTheSizeAndIsNotCached) {
  dir.Write("big.bin", std::string(100, 'b'));
  std::u16string p = dir.Wide("big.bin");
  char buf[10] = {'x'};
  size_t len = 0;
  int crc = 5;
  // A buffer that is too small still answers 1. The caller tells by len, 100 against a room of 10,
  // that no bytes came; the x and the 5 set above show that buffer and CRC are cleared.
  EXPECT_EQ(BinLoad(p.c_str(), buf, sizeof buf, &len, &crc), 1);
  EXPECT_EQ(len, 100u);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(crc, 0);
  EXPECT_TRUE(BinCache().entries.empty());

  EXPECT_EQ(BinLoad(nullptr, buf, 10, &len, &crc), 0);
  EXPECT_EQ(BinLoad(p.c_str(), nullptr, 10, &len, &crc), 0);
  EXPECT_EQ(BinLoad(p.c_str(), buf, 0, &len, &crc), 0);
  EXPECT_EQ(BinLoad(dir.Wide("none.bin").c_str(), buf, 10, &len, &crc), 0);
}

TEST_F(BinCacheTest, PassingTheLimitDropsTheWholeCache) {
  EXPECT_EQ(BinSetLimit(1), 1000000u);
  dir.Write("a.bin", std::string(600000, 'a'));
  dir.Write("b.bin", std::string(600000, 'b'));
  dir.Write("c.bin", std::string(2000000, 'c'));
  std::vector<char> buf(2000000);
  size_t len = 0;
  int crc = 0;
  ASSERT_EQ(BinLoad(dir.Wide("a.bin").c_str(), buf.data(), buf.size(), &len, &crc), 1);
  EXPECT_EQ(BinCache().bytes, 600000u);
  // 600000 + 600000 would pass the limit of 1000000, so the cache is emptied before b goes in.
  ASSERT_EQ(BinLoad(dir.Wide("b.bin").c_str(), buf.data(), buf.size(), &len, &crc), 1);
  EXPECT_EQ(BinCache().entries.size(), 1u) << "a was dropped with the rest";
  EXPECT_EQ(BinCache().bytes, 600000u);
  ASSERT_EQ(BinLoad(dir.Wide("c.bin").c_str(), buf.data(), buf.size(), &len, &crc), 1);
  EXPECT_EQ(BinCache().entries.size(), 1u) << "a file above the limit is still kept, alone";
  EXPECT_EQ(BinCache().bytes, 2000000u);
}

TEST_F(BinCacheTest, SaveWritesTheFileAndReplacesTheEntry) {
  std::u16string p = dir.Wide("s.bin");
  ASSERT_EQ(BinSave(p.c_str(), "12345", 5), 1);
  EXPECT_EQ(dir.Read("s.bin"), "12345");
  EXPECT_EQ(BinCache().bytes, 5u);
  // The total goes 5 - 5 + 2 = 2; adding without taking off the old entry would give 7.
  ASSERT_EQ(BinSave(p.c_str(), "ab", 2), 1);
  EXPECT_EQ(dir.Read("s.bin"), "ab") << "the file is cut after the new bytes";
  EXPECT_EQ(BinCache().bytes, 2u) << "the total follows the replaced entry";
  char buf[8];
  size_t len = 0;
  int crc = 0;
  // Changed on disk only, so reading "ab" back shows that the save itself filled the cache.
  dir.Write("s.bin", "disk");
  ASSERT_EQ(BinLoad(p.c_str(), buf, sizeof buf, &len, &crc), 1);
  EXPECT_EQ(std::string(buf, len), "ab");
  EXPECT_EQ(BinSave(p.c_str(), nullptr, 3), 0);
}
