// Text files: encoding detection, the cache's hits and misses, sizes, and atomic saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "files/Caches.h"
#include "files/Crc.h"
#include "files/Files.h"

using namespace zapi;

namespace {

// Checks text loading and saving on real files in a temporary directory, comparing the cached
// slots with the raw ones that read the disk. Tests put bytes in place with dir.Write or TxtSave,
// read them back mostly through Load, and often change the file behind the cache to see which side
// answered. The cache, the lock timeout and the injected write failure outlive a test, so TearDown
// resets all three and SetUp clears the cache again.
class TxtCacheTest : public ::testing::Test {
protected:
  void SetUp() override { CacheClear(); }
  void TearDown() override {
    FailNthWrite(0);
    SetLockTimeout(30000);
    CacheClear();
  }

  // Loads through the slot into a buffer of the given room.
  std::u16string Load(const std::string& name, size_t room, int* result, bool cached = true,
                      uint32_t* crc = nullptr) {
    // The '#' fill tells an emptied buffer from an untouched one: tests expect u"" after a failed
    // load, which needs a zero written at the front.
    std::vector<zchar> buf(room + 1, u'#');
    std::u16string p = dir.Wide(name);
    uint32_t c = 0;
    *result = cached ? TxtLoad(p.c_str(), buf.data(), room, &c) : TxtLoadRaw(p.c_str(), buf.data(), room, &c);
    if (crc) *crc = c;
    return std::u16string(buf.data());
  }

  size_t FilesIn() const {
    size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) (void)e, ++n;
    return n;
  }

  TempDir dir;
};

}  // namespace

TEST_F(TxtCacheTest, EncodingIsDetectedFromTheFirstBytes) {
  struct Row {
    std::string bytes;
    std::u16string text;
    int len;  // TxtGetLen: characters + 1
    const char* note;
  } rows[] = {
      {std::string("A\0", 2), u"A", 2, "A in UTF-16LE without mark"},
      {std::string("\xff\xfe" "A\0B\0", 6), u"AB", 3, "UTF-16LE with mark"},
      {"A\xf1o", u"A\u00f1o", 4, "Latin-1 letters are 8-bit text"},
      {"\xd3le", u"\u00d3le", 4, "so is a leading O acute"},
      {"\r\nA", u"\r\nA", 4, "CR LF starts 8-bit text"},
      {"\tx\x80", u"\tx\u20ac", 4, "TAB, and bytes of the ANSI code page"},
      {"\xef\xbb\xbf" "caf\xc3\xa9", u"caf\u00e9", 5, "UTF-8 with mark"},
      {"", u"", 1, "empty file"},
      {"Z", u"Z", 2, "one byte"},
      {std::string("abcdefghijklmnopqrstu\0", 22), u"abcdefghijklmnopqrstu", 23,
       "a zero past the first 20 bytes is a character of 8-bit text"},
      {std::string("\x41\x42\x43\x00", 4), u"\u4241\u0043", 3, "a zero at an odd offset means UTF-16"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    dir.Write("t.txt", r.bytes);
    int ok = 0;
    EXPECT_EQ(Load("t.txt", 100, &ok, false), r.text);
    EXPECT_EQ(ok, 1);
    // The length counts zeros inside the text, while Load stops at the first one. The row of 21
    // letters and a zero has 22 characters, so 23 here, yet compares equal to the 21 letters
    // above.
    EXPECT_EQ(TxtGetLenRaw(dir.Wide("t.txt").c_str()), r.len);
  }
}

TEST_F(TxtCacheTest, TextThatDoesNotFitGivesZeroAndStaysUncached) {
  dir.Write("a.txt", "hello");
  int ok = -1;
  EXPECT_EQ(Load("a.txt", 5, &ok), u"");
  EXPECT_EQ(ok, 0) << "five characters and the terminator need six";
  EXPECT_TRUE(TxtCache().entries.empty());
  EXPECT_EQ(Load("a.txt", 6, &ok), u"hello");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(Load("a.txt", 3, &ok), u"") << "a cache hit does not fit either";
  EXPECT_EQ(ok, 0);

  std::u16string p = dir.Wide("a.txt");
  zchar buf[4];
  uint32_t crc = 1;
  EXPECT_EQ(TxtLoad(nullptr, buf, 4, &crc), 0);
  EXPECT_EQ(TxtLoad(u"", buf, 4, &crc), 0);
  EXPECT_EQ(TxtLoad(p.c_str(), nullptr, 4, &crc), 0);
  EXPECT_EQ(TxtLoad(p.c_str(), buf, 0, &crc), 0);
  EXPECT_EQ(Load("missing.txt", 10, &ok), u"");
  EXPECT_EQ(ok, 0);
  // Zero means failure here; an existing empty file measures 1, for its terminator.
  EXPECT_EQ(TxtGetLen(dir.Wide("missing.txt").c_str()), 0);
}

TEST_F(TxtCacheTest, HitsMissesAndSeparatorFolding) {
  std::filesystem::create_directory(dir.Sys("pages"));
  std::u16string back = dir.Wide("pages") + u"\\a.zpl";
  ASSERT_EQ(TxtSave(back.c_str(), u"saved", 1), 1);
  // Two bytes of mark and five characters of two bytes make 12, so no terminator reaches the disk.
  EXPECT_EQ(dir.Read("pages/a.zpl"), std::string("\xff\xfes\0a\0v\0e\0d\0", 12));

  dir.Write("pages/a.zpl", "changed on disk");
  int ok = 0;
  uint32_t crc = 0;
  EXPECT_EQ(Load("pages/a.zpl", 100, &ok, true, &crc), u"saved") << "served from the cache";
  EXPECT_EQ(crc, CrcCalcWide(u"saved", 5));
  EXPECT_EQ(TxtGetLen(dir.Wide("pages/a.zpl").c_str()), 6);
  EXPECT_EQ(Load("pages/a.zpl", 100, &ok, false), u"changed on disk") << "the raw slot reads the disk";
  // The two lengths tell the sources apart: "saved" gives 5 + 1 = 6 from the cache, "changed on
  // disk" gives 15 + 1 = 16 from the file.
  EXPECT_EQ(TxtGetLenRaw(dir.Wide("pages/a.zpl").c_str()), 16);
  EXPECT_EQ(Load("Pages/A.zpl", 100, &ok), u"") << "names are case-sensitive: another file";

  CacheClear();
  EXPECT_EQ(Load("pages/a.zpl", 100, &ok), u"changed on disk");
  dir.Write("pages/a.zpl", "again");
  EXPECT_EQ(Load("pages/a.zpl", 100, &ok), u"changed on disk") << "a miss fills the cache";
}

TEST_F(TxtCacheTest, SaveWithoutCacheFlagReplacesOnlyCachedTexts) {
  std::u16string p = dir.Wide("s.txt");
  ASSERT_EQ(TxtSave(p.c_str(), u"one", 0), 1);
  EXPECT_TRUE(TxtCache().entries.empty());
  int ok = 0;
  EXPECT_EQ(Load("s.txt", 10, &ok), u"one");
  ASSERT_EQ(TxtSave(p.c_str(), u"two", 0), 1);
  // Different text on the disk proves that the next load gets "two" from the cache entry and not
  // by reading the file again.
  dir.Write("s.txt", "disk");
  uint32_t crc = 0;
  EXPECT_EQ(Load("s.txt", 10, &ok, true, &crc), u"two") << "the cached copy was replaced";
  EXPECT_EQ(crc, CrcCalcWide(u"two", 3));
  EXPECT_EQ(TxtSave(p.c_str(), nullptr, 1), 0);
}

TEST_F(TxtCacheTest, FailedSaveLeavesTheOldFileAndNoLeftovers) {
  std::u16string p = dir.Wide("keep.txt");
  ASSERT_EQ(TxtSave(p.c_str(), u"old text", 1), 1);
  std::string before = dir.Read("keep.txt");
  for (int nth : {1, 2}) {
    SCOPED_TRACE(nth == 1 ? "the mark fails" : "the text fails");
    // A save writes the mark first and the text second, so failing write 1 or 2 covers both points
    // where a file could be left half written. The failure is armed again for each round.
    FailNthWrite(nth);
    EXPECT_EQ(TxtSave(p.c_str(), u"new text", 1), 0);
    EXPECT_EQ(dir.Read("keep.txt"), before);
    EXPECT_EQ(FilesIn(), 1u) << "the temporary file is gone";
    int ok = 0;
    EXPECT_EQ(Load("keep.txt", 20, &ok), u"old text") << "the cache is untouched";
  }
  FailNthWrite(1);
  EXPECT_EQ(BinSave(dir.Wide("keep.txt").c_str(), "xyz", 3), 0);
  EXPECT_EQ(dir.Read("keep.txt"), before);
}

TEST_F(TxtCacheTest, LockedOrExclusiveFilesFailInsteadOfWaitingForever) {
  dir.Write("busy.txt", "busy");
  std::u16string p = dir.Wide("busy.txt");
  // The waits below run into this limit, so it is cut from the 30000 that TearDown restores.
  SetLockTimeout(50);
  void* holder = FileOpen(p.c_str(), 1, 1);
  ASSERT_EQ(FileLock(holder, 0, -1), 4);
  int ok = -1;
  EXPECT_EQ(Load("busy.txt", 10, &ok), u"");
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(TxtGetLenRaw(p.c_str()), 0);
  EXPECT_EQ(TxtSave(p.c_str(), u"x", 1), 0);
  // The lock must be gone before the next part, so that only the exclusive open can make those
  // calls fail.
  FileClose(holder);

  void* exclusive = FileOpen(p.c_str(), 0, 1);
  ASSERT_NE(exclusive, nullptr);
  EXPECT_EQ(TxtSave(p.c_str(), u"x", 1), 0) << "someone holds it exclusively";
  EXPECT_EQ(Load("busy.txt", 10, &ok), u"");
  FileClose(exclusive);
  EXPECT_EQ(dir.Read("busy.txt"), "busy");
}

TEST_F(TxtCacheTest, ConcurrentLoadsAgree) {
  std::u16string text(5000, u'q');
  std::u16string p = dir.Wide("c.txt");
  ASSERT_EQ(TxtSave(p.c_str(), text.c_str(), 0), 1);
  std::vector<std::thread> threads;
  // Each thread counts in its own int, so no lock is needed; elements of a vector<bool> could
  // share a byte and race.
  std::vector<int> good(8, 0);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      std::vector<zchar> buf(6000);
      uint32_t crc = 0;
      for (int k = 0; k < 50; ++k) {
        // One thread empties the cache halfway, so the others meet both hits and misses. All 50
        // loads of each thread must still succeed, and the refills must end in a single entry.
        if (k == 25 && i == 0) CacheClear();
        if (TxtLoad(p.c_str(), buf.data(), buf.size(), &crc) && std::u16string(buf.data()) == text) ++good[i];
      }
    });
  for (auto& t : threads) t.join();
  for (int g : good) EXPECT_EQ(g, 50);
  EXPECT_EQ(TxtCache().entries.size(), 1u);
}

TEST_F(TxtCacheTest, MeasuredLengthAgreesWithTheLoadedTextForAnyBytes) {
  // Bytes that steer the detection (marks, zeros) mixed with ordinary text.
  const unsigned char pool[] = {0x00, 0xFF, 0xFE, 0xEF, 0xBB, 0xBF, 'A', 0xE9, 0x0D, 0xC3, 0xA9, 0x80};
  uint32_t seed = 12345;
  // The fixed seed repeats the same bytes on every run, so a failing round can be replayed. The
  // unsigned product wraps at 32 bits, and bits 16 to 30 give values from 0 to 32767.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 400; ++round) {
    size_t len = next() % 26;
    std::string bytes;
    for (size_t i = 0; i < len; ++i) bytes += static_cast<char>(pool[next() % sizeof pool]);
    if (round % 7 == 0 && len >= 3) bytes.replace(0, 3, "\xef\xbb\xbf");
    // In rounds divisible by 35 both marks apply, and this one overwrites the first two bytes of
    // the other: EF BB BF becomes FF FE BF.
    if (round % 5 == 0 && len >= 2) bytes.replace(0, 2, "\xff\xfe");
    dir.Write("p.txt", bytes);
    std::u16string expected = DecodeTxt(bytes);
    std::vector<zchar> buf(expected.size() + 1);
    uint32_t crc = 0;
    SCOPED_TRACE(round);
    ASSERT_EQ(TxtGetLenRaw(dir.Wide("p.txt").c_str()), static_cast<int>(expected.size() + 1));
    ASSERT_EQ(TxtLoadRaw(dir.Wide("p.txt").c_str(), buf.data(), buf.size(), &crc), 1) << "exactly the room measured";
    // Compares by length, because decoded text may hold zeros that would end a plain C string
    // early.
    ASSERT_EQ(std::u16string(buf.data(), expected.size()), expected);
    ASSERT_EQ(crc, CrcCalcWide(expected.c_str(), expected.size()));
  }
}
