// Plain files: share modes, the scratch file, reads and writes at offsets, region locks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "support/TempDir.h"
#include "files/Files.h"

using namespace zapi;

namespace {

// Closes a handle of the table at the end of a scope.
struct Closer {
  // Locals go in reverse order, so a Closer declared after the TempDir closes its file before the
  // folder object ends.
  void* h;
  ~Closer() { FileClose(h); }
};

}  // namespace

TEST(FileOpen, ShareModesRefuseConflictingOpens) {
  TempDir dir;
  std::u16string p = dir.Wide("f.bin");
  EXPECT_EQ(FileOpen(p.c_str(), 1, 1), nullptr) << "must exist";

  // The second argument chooses sharing, 0 for exclusive and 1 for shared; the third, when 1,
  // demands that the file exists. So this call creates the file and holds it alone.
  void* ex = FileOpen(p.c_str(), 0, 0);
  ASSERT_NE(ex, nullptr);
  EXPECT_EQ(FileOpen(p.c_str(), 1, 1), nullptr) << "held exclusively";
  EXPECT_EQ(FileOpen(p.c_str(), 0, 1), nullptr);
  FileClose(ex);

  void* a = FileOpen(p.c_str(), 1, 1);
  void* b = FileOpen(p.c_str(), 1, 1);
  Closer ca{a}, cb{b};
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr) << "shared opens share";
  EXPECT_EQ(FileOpen(p.c_str(), 0, 1), nullptr) << "no exclusive open while shared";
  EXPECT_EQ(FileOpen(u"C:\\x.txt", 1, 0), nullptr) << "drive letters are refused";
}

TEST(FileOpen, NullPathTakesTheFirstFreeScratchName) {
  TempDir dir;
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  // The scratch file is made in the current folder, so the test moves into its own. The folder
  // belongs to the whole process and is set back at the end, or later tests would run in the wrong
  // place.
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  // With temp.000 taken, the search must go on to temp.001.
  FileHandle* held = OpenSysFile("temp.000", 0, 0);
  void* scratch = FileOpen(nullptr, 0, 0);
  EXPECT_NE(scratch, nullptr);
  EXPECT_TRUE(dir.Exists("temp.001"));
  EXPECT_EQ(FileOpen(u"temp.001", 1, 1), nullptr) << "and holds it";
  FileClose(scratch);
  // The cast to the base type comes first because a void pointer no longer carries the type needed
  // to adjust the address.
  FileClose(static_cast<Handle*>(held));
  ASSERT_EQ(chdir(old), 0);
}

TEST(FileReadWrite, OffsetsCurrentPositionAndWideText) {
  TempDir dir;
  std::u16string p = dir.Wide("rw.bin");
  void* f = FileOpen(p.c_str(), 1, 0);
  ASSERT_NE(f, nullptr);
  Closer c{f};
  // The content goes "hello", "hello!!", "Jello!!", "J?llo!!". Writing J at 0 leaves the position
  // at 1, which is where the question mark lands.
  EXPECT_EQ(FileWrite(f, "hello", 5, 0), 1);
  EXPECT_EQ(FileWrite(f, "!!", 2, -1), 1) << "-1 continues at the current position";
  EXPECT_EQ(FileWrite(f, "J", 1, 0), 1);
  EXPECT_EQ(FileWrite(f, "?", 1, 0xFFFFFFFFll), 1) << "the 32-bit -1 is the current position too";
  EXPECT_EQ(FileGetSize(f), 7u);
  EXPECT_EQ(dir.Read("rw.bin"), "J?llo!!");

  char buf[8] = {};
  EXPECT_EQ(FileRead(f, buf, 3, 2), 1);
  EXPECT_EQ(std::string(buf, 3), "llo");
  // Five bytes are asked for at offset 5 of a 7-byte file, so only two can be read.
  EXPECT_EQ(FileRead(f, buf, 5, 5), 0) << "short read";
  EXPECT_EQ(std::string(buf, 2), "!!") << "what was read stays";

  EXPECT_EQ(FileWriteWide(f, u"ab", 7), 1);
  zchar wide[3] = {};
  EXPECT_EQ(FileRead(f, nullptr, 0, 7), 0);
  // Reading 0 bytes at offset 7 only sets the position, since FileReadWide takes no offset and
  // reads on from there.
  ASSERT_EQ(FileRead(f, buf, 0, 7), 1);
  // The count is in characters: two of them take the four bytes from 7 to the end at 11.
  EXPECT_EQ(FileReadWide(f, wide, 2), 1);
  EXPECT_EQ(std::u16string(wide, 2), u"ab");
  EXPECT_EQ(FileReadWide(f, wide, 1), 0) << "end of file";

  EXPECT_EQ(FileRead(nullptr, buf, 1, 0), 0);
  EXPECT_EQ(FileWrite(nullptr, "x", 1, 0), 0);
  EXPECT_EQ(FileGetSize(nullptr), 0u);
  FileClose(nullptr);
}

TEST(FileLock, RangesConflictBetweenHandlesAndTimeOut) {
  TempDir dir;
  dir.Write("l.bin", std::string(100, 'x'));
  std::u16string p = dir.Wide("l.bin");
  void* a = FileOpen(p.c_str(), 1, 1);
  void* b = FileOpen(p.c_str(), 1, 1);
  Closer ca{a}, cb{b};

  // A lock answers the number of bytes it covers. This one holds 0 to 9, so 5 to 14 overlaps it
  // and 20 to 29 does not.
  EXPECT_EQ(FileLock(a, 0, 10), 10);
  EXPECT_EQ(FileLockFor(b, 5, 10, 30), 0) << "held by the other handle";
  EXPECT_EQ(FileLockFor(b, 20, 10, 30), 10) << "another range is free";
  FileUnlock(a, 0, 10);
  EXPECT_EQ(FileLockFor(b, 5, 10, 30), 10);
  FileUnlock(b, 5, 10);
  FileUnlock(b, 20, 10);

  // Covers bytes 0 to 99, so the last byte is refused to the other handle until the unlock with
  // the same arguments.
  EXPECT_EQ(FileLock(a, 0, -1), 100) << "-1 is the current size";
  EXPECT_EQ(FileLockFor(b, 99, 0, 30), 0) << "length 0 locks one byte";
  FileUnlock(a, 0, -1);
  EXPECT_EQ(FileLock(b, 99, 0), 1);
  EXPECT_EQ(FileLock(nullptr, 0, 1), 0);
}

// The single-instance check: a held lock answers 0 at once (the waiting lock would retry for
// 30 seconds), and the lock is the open file's, so a second handle of one process is refused.
TEST(FileTryLock, GivesUpAtOnceWhileAnotherHandleHoldsTheFile) {
  TempDir dir;
  dir.Write("mono", "algo");
  std::u16string p = dir.Wide("mono");
  void* a = FileOpen(p.c_str(), 1, 1);
  void* b = FileOpen(p.c_str(), 1, 1);
  Closer ca{a}, cb{b};

  // The file holds the four bytes of "algo", so -1 locks 4.
  EXPECT_EQ(FileTryLock(a, 0, -1), 4) << "the whole file";
  EXPECT_EQ(FileTryLock(b, 0, -1), 0);
  // Byte 2 lies inside the held range 0 to 3; a partial overlap is enough to be refused.
  EXPECT_EQ(FileTryLock(b, 2, 1), 0) << "any byte of the range";
  FileUnlock(a, 0, -1);
  EXPECT_EQ(FileTryLock(b, 0, -1), 4);
  EXPECT_EQ(FileTryLock(nullptr, 0, -1), 0);
}
