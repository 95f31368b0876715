// Folder operations: creating, copying, moving and deleting by pattern and age.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>

#include "support/TempDir.h"
#include "files/Folders.h"

using namespace zapi;

namespace {

// Runs the folder and file calls on real temporary folders and checks the returned number together
// with what is left on disk. Refusals matter as much as successes: a move onto an existing file or
// the removal of a folder in use must leave things as they were. MakeOld gives entries a past date
// for the test that deletes by age.
void MakeOld(const std::string& path, int daysAgo) {
  timeval tv[2];
  // Both the access and the modification time are set; 10 days back is 864000 seconds before now.
  tv[0].tv_sec = tv[1].tv_sec = time(nullptr) - daysAgo * 86400L;
  tv[0].tv_usec = tv[1].tv_usec = 0;
  // lutimes stamps a link itself and not the file it points to.
  lutimes(path.c_str(), tv);
}

}  // namespace

TEST(DirMake, CreatesEveryMissingLevel) {
  TempDir dir;
  // The path mixes both kinds of separator and ends in one, and three levels are missing. The
  // answer is 1 only when something new was made, as the repeated call below shows.
  EXPECT_EQ(DirMake((dir.Wide("a") + u"\\b/c\\").c_str()), 1);
  struct stat st {};
  EXPECT_EQ(stat(dir.Sys("a/b/c").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(DirMake(dir.Wide("a/b/c").c_str()), 0) << "nothing new to create";
  EXPECT_EQ(DirMake(dir.Wide("a/b/d").c_str()), 1);
  dir.Write("file", "");
  EXPECT_EQ(DirMake(dir.Wide("file/x").c_str()), 0) << "a file stands in the way";
  EXPECT_EQ(DirDel(dir.Wide("a/b/d").c_str()), 1);
  // The folder a still holds b/c, so it must stay.
  EXPECT_EQ(DirDel(dir.Wide("a").c_str()), 0) << "not empty";
}

TEST(DirCopy, CopiesPlainFilesWithoutEmptyingTheTarget) {
  TempDir dir;
  mkdir(dir.Sys("src").c_str(), 0777);
  mkdir(dir.Sys("src/sub").c_str(), 0777);
  dir.Write("src/a.txt", "A");
  // The explicit length keeps the zero byte, so a copy that treated the content as text would lose
  // it.
  dir.Write("src/b.bin", std::string("\0\1", 2));
  dir.Write("src/.hidden", "H");
  dir.Write("src/sub/deep.txt", "D");
  mkdir(dir.Sys("dst").c_str(), 0777);
  dir.Write("dst/keep.txt", "K");
  // An older a.txt shows that a file of the same name is overwritten, while keep.txt has no
  // counterpart in src and must survive.
  dir.Write("dst/a.txt", "old");

  EXPECT_EQ(DirCopy(dir.Wide("src").c_str(), dir.Wide("dst").c_str()), 1);
  EXPECT_EQ(dir.Read("dst/a.txt"), "A");
  EXPECT_EQ(dir.Read("dst/b.bin"), std::string("\0\1", 2));
  EXPECT_EQ(dir.Read("dst/keep.txt"), "K") << "the target is never emptied";
  EXPECT_FALSE(dir.Exists("dst/.hidden"));
  EXPECT_FALSE(dir.Exists("dst/sub"));

  // Neither new nor new/deeper exists yet; the copy makes both levels.
  EXPECT_EQ(DirCopy(dir.Wide("src").c_str(), dir.Wide("new/deeper").c_str()), 1);
  EXPECT_EQ(dir.Read("new/deeper/a.txt"), "A");

  dir.Write("plain", "x");
  EXPECT_EQ(DirCopy(dir.Wide("src").c_str(), dir.Wide("plain").c_str()), 0) << "target is a file";
  EXPECT_EQ(DirCopy(dir.Wide("nosrc").c_str(), dir.Wide("dst").c_str()), 0);
  chmod(dir.Sys("src/a.txt").c_str(), 0);
  // Root may read a file whatever its mode, so the failure can only be expected of other users.
  if (geteuid() != 0) {
    EXPECT_EQ(DirCopy(dir.Wide("src").c_str(), dir.Wide("dst").c_str()), 0) << "unreadable file";
  }
}

TEST(FileDelMask, DeletesMatchesAndFoldersCountingRealRemovals) {
  TempDir dir;
  TempDir outside;
  outside.Write("precious.txt", "P");
  mkdir(dir.Sys("tmp").c_str(), 0777);
  mkdir(dir.Sys("tmp/sub").c_str(), 0777);
  dir.Write("tmp/a.log", "");
  dir.Write("tmp/b.log", "");
  dir.Write("tmp/c.txt", "");
  dir.Write("tmp/sub/d.log", "");
  // The link leads to a folder outside. Following it would delete precious.txt there.
  symlink(outside.Path().c_str(), dir.Sys("tmp/link").c_str());

  // The pattern applies to tmp itself: a.log and b.log go, but sub does not match, so its d.log
  // stays for the later count. Age 0 takes files written just now.
  EXPECT_EQ(FileDelMask(dir.Wide("tmp/*.log").c_str(), 0), 2);
  EXPECT_TRUE(dir.Exists("tmp/c.txt"));
  EXPECT_EQ(FileDelMask(dir.Wide("tmp/*.zzz").c_str(), 0), 0) << "nothing matches";
  // The pattern *.* also takes names without a dot, here sub and link. A matching folder goes with
  // its content, and each removed entry counts as one.
  EXPECT_EQ(FileDelMask((dir.Wide("tmp") + u"\\*.*").c_str(), 0), 4) << "c.txt, d.log, sub and the link";
  EXPECT_TRUE(outside.Exists("precious.txt")) << "a link is removed, never followed";
  EXPECT_FALSE(dir.Exists("tmp/sub"));
}

TEST(FileDelMask, AgeKeepsEntriesWrittenSinceTheThreshold) {
  TempDir dir;
  dir.Write("old.log", "");
  dir.Write("new.log", "");
  dir.Write("edge.log", "");
  MakeOld(dir.Sys("old.log"), 10);
  MakeOld(dir.Sys("new.log"), 1);
  MakeOld(dir.Sys("edge.log"), 5);
  // Only the file of 10 days is old enough; the ones of 5 and 1 days stay.
  EXPECT_EQ(FileDelMask(dir.Wide("*.log").c_str(), 5), 1) << "five days ago is not below today - 5";
  EXPECT_FALSE(dir.Exists("old.log"));
  EXPECT_TRUE(dir.Exists("new.log"));
  EXPECT_TRUE(dir.Exists("edge.log"));
}

TEST(FileMove, MovesButNeverReplaces) {
  TempDir dir;
  dir.Write("a", "A");
  dir.Write("b", "B");
  // A plain rename would silently replace b. The refused move leaves both files alone, so a can
  // still go to c below.
  EXPECT_EQ(FileMove(dir.Wide("a").c_str(), dir.Wide("b").c_str()), 0);
  EXPECT_EQ(dir.Read("b"), "B");
  EXPECT_EQ(FileMove(dir.Wide("a").c_str(), dir.Wide("c").c_str()), 1);
  EXPECT_EQ(dir.Read("c"), "A");
  EXPECT_FALSE(dir.Exists("a"));
  EXPECT_EQ(FileDel(dir.Wide("c").c_str()), 1);
  EXPECT_EQ(FileDel(dir.Wide("c").c_str()), 0);
  EXPECT_EQ(FileExists(dir.Wide("b").c_str()), 1);
  EXPECT_EQ(FileExists(dir.Wide("*.x").c_str()), 0);
  // Only b is left in the folder, and its one-letter name fits the single wildcard.
  EXPECT_EQ(FileExists(dir.Wide("?").c_str()), 1);
}

TEST(DirGetCur, CopiesWhenItFitsElseGivesTheRoomNeeded) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  int len = static_cast<int>(std::string(cwd).size());
  zchar buf[4096];
  EXPECT_EQ(DirGetCur(buf, 4096), len);
  EXPECT_EQ(buf[len], 0);
  zchar small[2] = {u'x', u'x'};
  // When the path fits, the answer is its length without the terminator; when it does not, the
  // terminator is counted in. For /tmp that is 4 or 5, so an answer above the given room means
  // nothing was copied.
  EXPECT_EQ(DirGetCur(small, 2), len + 1);
  EXPECT_EQ(small[0], u'x');
}
