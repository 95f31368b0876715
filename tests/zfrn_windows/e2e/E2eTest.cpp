// The real start of the system in a test program folder: Zapi.so's Principal runs Zfrn.so's
// with a stand-in frame; closing the frame window ends the run with exit code 1 after every
// shut-down step. A folder without Zdb8.so ends at the loader's fatal failure.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Here() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
  return p.substr(0, p.rfind('/'));
}

struct RunResult {
  int status = -1;  // exit code, or -1 when the program did not exit normally
  std::vector<std::string> lines;  // standard output and error, line by line
};

// The runner of a folder, bounded by a time-out so that a hung loop fails the test.
RunResult RunIn(const std::string& folder, bool display) {
  std::string cmd = (display ? "" : "env -u DISPLAY ") + std::string("timeout 60 ") + Here() +
                    "/" + folder + "/zfrn_e2e_runner 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[1024];
  std::string all;
  while (size_t n = fread(buf, 1, sizeof buf, p)) all.append(buf, n);
  const int st = pclose(p);
  if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  return r;
}

TEST(FrnE2e, ClosingTheFrameEndsTheRunWithExitCodeOneAfterEveryShutDownStep) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const RunResult r = RunIn("zfrn_windows_e2e", true);
  const std::vector<std::string> want = {
      "HostCtx", "HostQuery 1 0", "LibLoad Zxml", "OpenXmlH", "LibLoad Zdb8", "NvoMnjZdb8s",
      "frame made", "frame shown", "frame built", "frame OnUser", "frame close",
      "frame OnDestroy", "RunMsgLoop returned", "frame deleted", "1 frame deleted",
      "2 DelMnjZdb8s", "3 no bridge", "4 no script manager", "5 LibFree Zxml",
      "5 LibFree Zdb8", "6 MtxDel", "7 shared tables", "8 HostCtx freed", "result 1"};
  EXPECT_EQ(r.lines, want) << "no script in the run, so Zscr.so is never loaded";
  EXPECT_EQ(r.status, 1);
}

TEST(FrnE2e, AMissingServerClientShowsTheLoadersTextAndEndsWithOne) {
  // No display: the platform's message box cannot show, so the text goes to standard error
  // alone and the process ends at once.
  const RunResult r = RunIn("zfrn_windows_e2e_nodb", false);
  EXPECT_EQ(r.status, 1);
  bool told = false;
  for (const std::string& l : r.lines) told = told || l == "Zdb8 not found";
  EXPECT_TRUE(told);
  for (const std::string& l : r.lines) {
    EXPECT_NE(l, "frame made") << "no frame is made";
    EXPECT_NE(l.rfind("result", 0), 0u) << "Principal never returns";
  }
}

}  // namespace
