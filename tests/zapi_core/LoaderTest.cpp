// The library loader: paths it tries, what it refuses, and its fatal failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"
#include "tables/Loader.h"
#include "tables/Paths.h"
#include "tables/Platform.h"
#include "tables/Threads.h"

using namespace zapi;

namespace {

// The start flag, the alternative flag and the base folder are shared through State(), so a value
// left by one test would change the paths that the next one tries. TearDown puts them back, and
// gtest runs it even after a failed ASSERT.
class LoaderTest : public ::testing::Test {
protected:
  void TearDown() override {
    State().startFlag = 1;
    State().altDirFlag = 0;
    // A raw pointer: one test aims it into a local string that is already destroyed when TearDown
    // runs, so it must be cleared before the next lookup.
    State().baseDir = nullptr;
  }
};

}  // namespace

TEST_F(LoaderTest, BaseFolderAppliesByStartAndAlternativeFlags) {
  struct Row {
    int startFlag, altDirFlag;
    const zchar* base;
    std::u16string name;
    std::string expected;  // the first file tried, "" when only the program folder is
    const char* note;
  } rows[] = {
      {1, 0, u"", u"Zfrn", "", "start flag 1: the program folder only"},
      {0, 0, u"/opt/app/", u"Zfrn", "/opt/app/Zfrn.so", "start flag 0: the base folder first"},
      {0, 0, u"\\opt\\app", u"Zfrn", "/opt/app/Zfrn.so", "backslashes, no trailing separator"},
      {0, 0, u"C:\\app\\", u"Zfrn", "", "a drive letter is no folder here"},
      {0, 0, u"", u"Zfrn", "", "an empty base folder"},
      {1, 1, u"/opt/app", u"zsfrn", "/opt/app/zsfrn.so", "the alternative flag, any case"},
      {1, 1, u"/opt/app", u"ZZcrd2", "/opt/app/ZZcrd2.so", ""},
      {1, 1, u"/opt/app", u"ZZDCT", "/opt/app/ZZDCT.so", ""},
      {1, 1, u"/opt/app", u"Zfrn", "", "other names ignore the alternative flag"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    State().startFlag = r.startFlag;
    State().altDirFlag = r.altDirFlag;
    State().baseDir = r.base;
    EXPECT_EQ(LibPathInBase(r.name), r.expected);
    // The program path must come out the same in each row, whatever the flags and the base folder
    // say. Copying the UTF-16 units one by one into a narrow string works because these names are
    // ASCII.
    EXPECT_EQ(LibPathInProgram(r.name), ProgramDir() + "/" + std::string(r.name.begin(), r.name.end()) + ".so");
  }
}

TEST_F(LoaderTest, OnlyPlainLibraryNamesAreLoaded) {
  // Separators, a dot, a wildcard and an empty name are refused by the loader and the path builder
  // alike. With 0 as second argument the refusal is a null return; with 1 a failed load ends the
  // process.
  for (const zchar* name : {u"../Zfrn", u"Zfrn.so", u"sub/Zfrn", u"sub\\Zfrn", u"", u"Zfrn*"}) {
    EXPECT_EQ(LibLoad(name, 0), nullptr);
    EXPECT_EQ(LibPathInProgram(name), "");
  }
  EXPECT_EQ(LibLoad(nullptr, 0), nullptr);
  void* frn = LibLoad(u"Zfrn", 0);
  EXPECT_NE(frn, nullptr) << "the stand-in beside this test";
  EXPECT_NE(LibGetProc(frn, "Param"), nullptr);
  EXPECT_EQ(LibFree(frn), 1);
}

TEST_F(LoaderTest, BaseFolderIsTriedBeforeTheProgramFolder) {
  TempDir dir;
  // The copy has a name that the program folder lacks, so a successful load can only come from the
  // base folder.
  std::filesystem::copy_file(ProgramDir() + "/Zfrn.so", dir.Sys("ZCopy.so"));
  std::u16string base = dir.Wide("");
  State().baseDir = base.c_str();
  // The base folder is already set here, so only the start flag keeps it out of the search.
  State().startFlag = 1;
  EXPECT_EQ(LibLoad(u"ZCopy", 0), nullptr) << "not in the program folder";
  State().startFlag = 0;
  void* m = LibLoad(u"ZCopy", 0);
  EXPECT_NE(m, nullptr);
  LibFree(m);
  void* frn = LibLoad(u"Zfrn", 0);
  EXPECT_NE(frn, nullptr) << "missing in the base folder: the program folder";
  LibFree(frn);
}

TEST_F(LoaderTest, NullModulesAndHandlesAreQuiet) {
  EXPECT_EQ(LibGetProc(nullptr, "Param"), nullptr);
  EXPECT_EQ(LibFree(nullptr), 1);
  EXPECT_EQ(LibLoad(u"ZNoSuchLib", 0), nullptr);
  EXPECT_EQ(ThrClose(nullptr), 0);
}

TEST_F(LoaderTest, MissingFatalLibraryEndsTheProcessWithItsName) {
  // EXPECT_EXIT runs the call in a child process, so the test program survives, and matches the
  // pattern against the child's error output.
  EXPECT_EXIT(LibLoad(u"ZNoSuchLib", 1), ::testing::ExitedWithCode(1), "^ZNoSuchLib not found\n");
}

TEST_F(LoaderTest, MissingExportOfALoadedLibraryIsFatal) {
  void* frn = LibLoad(u"Zfrn", 0);
  // A null module makes LibGetProc return null quietly, so without this check a failed load would
  // look like a missing fatal exit.
  ASSERT_NE(frn, nullptr);
  EXPECT_EXIT(LibGetProc(frn, "NoSuchExport"), ::testing::ExitedWithCode(1),
              "^Procedure NoSuchExport not found\n");
  LibFree(frn);
}

TEST_F(LoaderTest, ProcExitEndsWithCodeOne) {
  EXPECT_EXIT(ProcExit(), ::testing::ExitedWithCode(1), "");
}
