// Argument splitting and running programs without a shell.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/TempDir.h"
#include "shared/ztext.h"
#include "tables/Process.h"

using namespace zapi;

TEST(ProcRun, ArgumentsSplitByQuotesAndEscapes) {
  struct Row {
    const zchar* text;
    std::vector<std::string> args;
    const char* note;
  } rows[] = {
      {u"a b  c", {"a", "b", "c"}, "blanks separate"},
      {u"\"a b\" c", {"a b", "c"}, "quotes group"},
      {u"x\"y z\"w", {"xy zw"}, "quotes inside an argument"},
      {u"say \\\"hi\\\"", {"say", "\"hi\""}, "escaped quotes"},
      {u"C:\\dir\\file.txt", {"C:\\dir\\file.txt"}, "other backslashes stay"},
      {u"\"\"", {""}, "an empty quoted argument"},
      {u"a;rm -rf x|y", {"a;rm", "-rf", "x|y"}, "no shell meaning"},
      {u"", {}, "nothing"},
      {nullptr, {}, "null"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // Comparing whole lists tells one empty argument, from a pair of quotes, apart from no
    // arguments at all, from empty or null text.
    EXPECT_EQ(SplitArgs(r.text), r.args);
  }
}

TEST(ProcRun, StartsProgramWithArgumentsInFolderAndWaits) {
  TempDir dir;
  std::u16string args = u"\"file one\" ;two";
  // Both names are relative, so they appear in the folder given as third argument. The 1 after it
  // makes the call wait, so the files can be checked at once.
  ProcRun(u"touch", args.c_str(), FromUtf8(dir.Path()).c_str(), 1, 4);
  EXPECT_TRUE(dir.Exists("file one"));
  EXPECT_TRUE(dir.Exists(";two")) << "the shell's separator is just a name";

  // Without waiting an executable still starts.
  std::u16string target = dir.Wide("later");
  // No folder is given, so the target is a full path. With 0 the call does not wait for the
  // program, hence the polling below.
  ProcRun(u"/usr/bin/touch", target.c_str(), nullptr, 0, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!dir.Exists("later") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(dir.Exists("later"));
}

TEST(ProcRun, RefusedOrMissingProgramsDoNothing) {
  ProcRun(u"C:/tools//x.exe", u"a", nullptr, 1, 0);
  ProcRun(u"zapi-no-such-program", nullptr, nullptr, 1, 0);
  ProcRun(nullptr, nullptr, nullptr, 1, 0);
  EXPECT_EQ(Spawn({}, {}, true), -1);
  // An empty command and a program that cannot be found both give -1, which stays distinct from
  // the exit status 1 of a program that did run.
  EXPECT_EQ(Spawn({"zapi-no-such-program"}, {}, true), -1);
  EXPECT_EQ(Spawn({"false"}, {}, true), 1) << "the exit status when waiting";
}

TEST(SndPlay, MissingFileGivesZero) {
  EXPECT_EQ(SndPlay(u"/nonexistent/zapi.wav", 0), 0);
  // A null name with 1 as second argument gives 1, unlike the missing file above.
  EXPECT_EQ(SndPlay(nullptr, 1), 1);
}
