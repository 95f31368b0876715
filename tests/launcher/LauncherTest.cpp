// The program's start-up: what it hands the platform's Principal, its exit code, and its
// failures when the platform or the framework cannot be loaded.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "support/TempDir.h"

namespace {

std::string Standin(const std::string& file) { return BinDir() + "/launcher_standin/" + file; }

// The program beside the stand-in platform, in a given mode.
ProgramRun RunStandin(const TempDir& dir, const std::string& mode = "result:0") {
  // Staged anew on each call, so a caller may use one folder for several runs. The folder belongs
  // to the caller, who can still look into it afterwards.
  StageProgram(dir, {{Standin("Zapi.so"), "Zapi.so"}});
  return RunProgram(dir, {"ZELV_STANDIN_MODE=" + mode});
}

}  // namespace

TEST(Launcher, PrincipalsResultIsTheExitCode) {
  // 255 is the largest code a parent can see, as an exit status keeps only its low eight bits.
  struct Row {
    const char* mode;
    int code;
  } rows[] = {{"result:0", 0}, {"result:5", 5}, {"result:255", 255}};
  // One folder for all rows, so the check after the loop covers every run.
  TempDir dir;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    ProgramRun run = RunStandin(dir, r.mode);
    EXPECT_EQ(run.code, r.code) << run.err;
    EXPECT_EQ(run.err, "");
  }
  EXPECT_FALSE(dir.Exists("coredump")) << "a run without a fault leaves no report";
}

TEST(Launcher, HandsThePlatformItsHandlesStartFlagAndEmptyBaseFolder) {
  TempDir dir;
  ProgramRun run = RunStandin(dir);
  ASSERT_EQ(run.code, 0) << run.err;
  // The newline is part of each text searched for, so a longer value such as "start=10" would not
  // pass; the order of the lines does not matter.
  EXPECT_NE(run.out.find("instance=program\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("previous=null\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("start=1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("base=empty\n"), std::string::npos) << run.out;
}

// The unwinder library linked for the stack walk must not take over C++ exceptions.
TEST(Launcher, ExceptionsOfLoadedLibrariesUseTheCompilersUnwinder) {
  TempDir dir;
  ProgramRun run = RunStandin(dir);
  ASSERT_EQ(run.code, 0) << run.err;
  // The library that serves the unwinder is checked by name, and a real throw and catch is checked
  // as well.
  EXPECT_NE(run.out.find("unwinder=libgcc_s.so.1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("exception=caught\n"), std::string::npos) << run.out;
}

TEST(Launcher, MissingPlatformOrEntryFailsWithExitCode1) {
  // The rows get one step further each time: no platform, a platform without its entry, a platform
  // without its framework, and a framework without its entry.
  struct Row {
    std::vector<std::pair<std::string, std::string>> libs;
    const char* text;
    const char* note;
  } rows[] = {
      {{}, "Zapi not found\n", "no Zapi.so beside the program"},
      {{{Standin("NoExports.so"), "Zapi.so"}}, "Procedure Principal not found\n", "Zapi.so without Principal"},
      {{{BinDir() + "/Zapi.so", "Zapi.so"}}, "Zfrn not found\n", "the platform finds no framework"},
      {{{BinDir() + "/Zapi.so", "Zapi.so"}, {Standin("NoExports.so"), "Zfrn.so"}},
       "Procedure Param not found\n", "the framework lacks its entry"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // A new folder for each row, or a library staged for an earlier row would still be found.
    TempDir dir;
    StageProgram(dir, r.libs);
    ProgramRun run = RunProgram(dir, {});
    EXPECT_EQ(run.code, 1);
    // Only the start of the error text is compared; more may follow it.
    EXPECT_EQ(run.err.rfind(r.text, 0), 0u) << run.err;
    // A failed start is an ordinary exit, not a crash, so no report folder may appear.
    EXPECT_FALSE(dir.Exists("coredump"));
  }
}
