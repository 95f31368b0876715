// Saves that replace files whole: names at the file system's limit, savers killed mid-save,
// and savers of one file at once, with unnamed and with named temporaries.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "files/Caches.h"
#include "files/Files.h"
#include "support/TempDir.h"

using namespace zapi;

namespace {

class ReplaceFileTest : public ::testing::Test {
protected:
  void SetUp() override { CacheClear(); }
  void TearDown() override {
    UseUnnamedTemps(true);
    FailNthWrite(0);
    CacheClear();
  }

  void KillRounds(bool blocked);

  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) names.insert(e.path().filename().string());
    return names;
  }

  TempDir dir;
};

// A byte file whose every version tells whether it arrived whole: 4 bytes of version, 4 of
// size, then the size in bytes of one letter of that version.
std::string BinVersion(uint32_t v) {
  uint32_t size = 40000 + (v % 7) * 9000;
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &v, 4);
  std::memcpy(bytes.data() + 4, &size, 4);
  bytes.append(size, static_cast<char>('a' + v % 26));
  return bytes;
}

bool IsWholeBinVersion(const std::string& bytes) {
  uint32_t v = 0;
  if (bytes.size() < 8) return false;
  std::memcpy(&v, bytes.data(), 4);
  return bytes == BinVersion(v);
}

// A text version: one letter repeated a number of times that the letter gives.
std::u16string TxtVersion(uint32_t v) {
  char16_t c = static_cast<char16_t>(u'A' + v % 26);
  return std::u16string(20000 + (c - u'A') * 700, c);
}

bool IsWholeTxtVersion(const std::string& bytes) {
  if (bytes.size() < 4 || bytes.compare(0, 2, "\xFF\xFE") != 0) return false;
  uint32_t v = static_cast<uint32_t>(bytes[2] - 'A');
  std::u16string t = TxtVersion(v);
  return bytes.size() == 2 + t.size() * 2 && std::memcmp(bytes.data() + 2, t.data(), t.size() * 2) == 0;
}

}  // namespace

TEST_F(ReplaceFileTest, NamesAtTheFileSystemLimitSaveLikeShorterOnes) {
  struct Row {
    size_t len;
    bool unnamed;
  } rows[] = {{248, true}, {251, true}, {255, true}, {248, false}, {255, false}, {40, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.len) + (r.unnamed ? " unnamed" : " named"));
    UseUnnamedTemps(r.unnamed);
    std::string bin = std::string(r.len - 4, 'b') + ".bin";
    std::string txt = std::string(r.len - 4, 't') + ".zpl";
    std::u16string wb = dir.Wide(bin), wt = dir.Wide(txt);
    for (const char* round : {"created", "replaced"}) {
      SCOPED_TRACE(round);
      EXPECT_EQ(BinSave(wb.c_str(), round, std::strlen(round)), 1);
      EXPECT_EQ(dir.Read(bin), round);
      std::u16string text(round, round + std::strlen(round));
      EXPECT_EQ(TxtSave(wt.c_str(), text.c_str(), 0), 1);
      EXPECT_EQ(dir.Read(txt), "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    }
    EXPECT_EQ(Entries(), (std::set<std::string>{bin, txt})) << "no temporary file is left";
    std::filesystem::remove(dir.Sys(bin));
    std::filesystem::remove(dir.Sys(txt));
  }
  std::u16string tooLong = dir.Wide(std::string(256, 'x'));
  EXPECT_EQ(FileOpen(tooLong.c_str(), 1, 0), nullptr);
  EXPECT_EQ(BinSave(tooLong.c_str(), "x", 1), 0) << "a name the file system refuses fails";
  EXPECT_TRUE(Entries().empty());
}

TEST_F(ReplaceFileTest, FailedWritesLeaveTheOldFileWithEitherTemporary) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    UseUnnamedTemps(unnamed);
    std::u16string fresh = dir.Wide("fresh.bin"), kept = dir.Wide("kept.bin");
    ASSERT_EQ(BinSave(kept.c_str(), "old", 3), 1);
    FailNthWrite(1);
    EXPECT_EQ(BinSave(kept.c_str(), "new", 3), 0);
    FailNthWrite(1);
    EXPECT_EQ(BinSave(fresh.c_str(), "new", 3), 0);
    EXPECT_EQ(dir.Read("kept.bin"), "old");
    EXPECT_EQ(Entries(), (std::set<std::string>{"kept.bin"})) << "no half-made target, no temporary";
  }
}

// Savers killed at random moments: every target is always one whole version, old or new, and
// whatever a killed save left is gone after the next save of that target. One target is
// removed before each round, so that saves that create a file are killed too. With blocked,
// a folder stands at each target's reserved name, so that every save takes another name.
void ReplaceFileTest::KillRounds(bool blocked) {
  const std::vector<std::string> bins = {"a.bin", "b.bin", "new.bin"};
  const std::vector<std::string> txts = {"p.zpl", "q.zpl"};
  uint32_t version = 1;
  auto saveAll = [&](uint32_t v) {
    bool ok = true;
    for (const std::string& b : bins) {
      std::string bytes = BinVersion(v);
      ok = BinSave(dir.Wide(b).c_str(), bytes.data(), bytes.size()) && ok;
    }
    for (const std::string& t : txts) ok = TxtSave(dir.Wide(t).c_str(), TxtVersion(v).c_str(), 0) && ok;
    return ok;
  };
  ASSERT_TRUE(saveAll(version));
  std::set<std::string> targets(bins.begin(), bins.end());
  targets.insert(txts.begin(), txts.end());
  std::set<std::string> expected = targets;
  if (blocked) {
    for (const std::string& t : targets) {
      const std::filesystem::path reserved = ReservedSaveName(dir.Sys(t));
      std::filesystem::create_directory(reserved);
      expected.insert(reserved.filename().string());
    }
  }

  uint32_t seed = 20240611;
  int leftAfterKill = 0;        // rounds whose kill left a new temporary file
  std::set<std::string> seen;  // temporary files found so far
  for (int round = 0; round < 40; ++round) {
    std::filesystem::remove(dir.Sys("new.bin"));
    uint32_t first = version + 1;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (uint32_t v = first;; ++v) saveAll(v);
    }
    seed = seed * 1103515245u + 12345u;
    usleep(2000 + (seed >> 8) % 25000);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    version += 1000;

    for (const std::string& b : bins) {
      if (b == "new.bin" && !dir.Exists(b)) continue;  // killed before its first save ended
      EXPECT_TRUE(IsWholeBinVersion(dir.Read(b))) << b << " in round " << round;
    }
    for (const std::string& t : txts) EXPECT_TRUE(IsWholeTxtVersion(dir.Read(t))) << t << " in round " << round;
    std::set<std::string> strays;
    for (const std::string& e : Entries())
      if (!expected.count(e) && !seen.count(e)) strays.insert(e);
    leftAfterKill += !strays.empty();
    seen.insert(strays.begin(), strays.end());
  }
  // A kill between linking the new content and renaming it over the target leaves it under
  // a temporary name: a window of two system calls, rarely hit.
  EXPECT_LE(leftAfterKill, 10);
  ASSERT_TRUE(saveAll(version));
  EXPECT_EQ(Entries(), expected);
}

TEST_F(ReplaceFileTest, KilledSaversLeaveWholeFilesAndNoTemporaries) { KillRounds(false); }

TEST_F(ReplaceFileTest, KilledSaversBesideTakenReservedNamesLeaveNoTemporariesEither) {
  KillRounds(true);
}

// The reserved name beside a target is predictable: whatever stands there that the saver
// did not make is neither followed nor removed, and the save still replaces the target whole
// through a name nobody can guess. A plain file of the saver's own is what a killed save
// left, and goes.
TEST_F(ReplaceFileTest, AReservedNameTakenByAnyoneElseIsLeftAloneAndTheSaveStillWorks) {
  struct Row {
    const char* note;
    std::function<void(const std::string& reserved)> take;  // puts something at the name
    bool stays;                                              // it is still there afterwards
  };
  const std::string victim = dir.Sys("victim.txt");
  const Row rows[] = {
      {"a folder", [](const std::string& r) { std::filesystem::create_directory(r); }, true},
      {"a link to another file",
       [&](const std::string& r) { std::filesystem::create_symlink(victim, r); }, true},
      {"another user's file",
       [](const std::string& r) {
         std::ofstream(r) << "theirs";
         if (chown(r.c_str(), 65534, 65534) != 0) std::filesystem::remove(r);
       },
       true},
      {"a file a killed save of this user left", [](const std::string& r) { std::ofstream(r) << "stale"; },
       false},
  };
  for (bool unnamed : {true, false}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.note) + (unnamed ? ", unnamed" : ", named"));
      UseUnnamedTemps(unnamed);
      for (const auto& e : std::filesystem::directory_iterator(dir.Path())) std::filesystem::remove_all(e);
      dir.Write("victim.txt", "keep me");
      const std::u16string target = dir.Wide("t.bin");
      ASSERT_EQ(BinSave(target.c_str(), "old", 3), 1);
      const std::string reserved = ReservedSaveName(dir.Sys("t.bin"));
      const std::string base = std::filesystem::path(reserved).filename().string();
      row.take(reserved);
      std::error_code ec;
      if (!std::filesystem::exists(std::filesystem::symlink_status(reserved, ec))) {
        ASSERT_NE(geteuid(), 0u);
        continue;  // only the superuser gives a file to another user
      }
      struct stat before {};
      ASSERT_EQ(lstat(reserved.c_str(), &before), 0);
      const std::string held = S_ISREG(before.st_mode) ? dir.Read(base) : "";
      ASSERT_EQ(BinSave(target.c_str(), "new!", 4), 1);
      EXPECT_EQ(dir.Read("t.bin"), "new!");
      EXPECT_EQ(dir.Read("victim.txt"), "keep me");
      std::set<std::string> expected = {"t.bin", "victim.txt"};
      // Saves through a named temporary never use the reserved name at all.
      if (row.stays || !unnamed) {
        expected.insert(base);
        struct stat after {};
        ASSERT_EQ(lstat(reserved.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        if (S_ISREG(after.st_mode)) {
          EXPECT_EQ(dir.Read(base), held);
        }
      }
      EXPECT_EQ(Entries(), expected) << "no temporary left beside the target";
      // A second save goes the same way.
      ASSERT_EQ(BinSave(target.c_str(), "again", 5), 1);
      EXPECT_EQ(dir.Read("t.bin"), "again");
      EXPECT_EQ(Entries(), expected);
    }
  }
}

TEST_F(ReplaceFileTest, SaversOfOneFileAtOnceEachReplaceItWhole) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    UseUnnamedTemps(unnamed);
    // The file does not exist yet: the first saves race to create it.
    std::filesystem::remove(dir.Sys("shared.bin"));
    std::u16string p = dir.Wide("shared.bin");
    std::vector<std::thread> savers;
    std::vector<int> good(4, 0);
    for (uint32_t i = 0; i < 4; ++i)
      savers.emplace_back([&, i] {
        for (uint32_t k = 0; k < 25; ++k) {
          std::string bytes = BinVersion(i * 100 + k);
          good[i] += BinSave(p.c_str(), bytes.data(), bytes.size());
        }
      });
    for (auto& t : savers) t.join();
    for (int g : good) EXPECT_EQ(g, 25);
    EXPECT_TRUE(IsWholeBinVersion(dir.Read("shared.bin")));
    EXPECT_EQ(Entries(), (std::set<std::string>{"shared.bin"}));
  }
}
