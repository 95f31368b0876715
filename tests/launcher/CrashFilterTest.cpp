// The crash reporter's parts in this process: report names, the stack text of a context, and
// guarded steps.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <sstream>

#include "launcher/CrashFilter.h"
#include "launcher/StackTxt.h"
#include "support/TempDir.h"

using launcher::ReportKind;

namespace {

// A newline at the end of the text adds no empty last element, so the size of the result is the
// number of lines written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

int gContextLine = 0;

// Must stay out of line: the captured instruction pointer then lies in a function of this name,
// which the test looks for in the first line of the stack text.
__attribute__((noinline)) void TakeContext(ucontext_t* uc) {
  // Counts on getcontext standing on the very next line; keep the two together.
  gContextLine = __LINE__ + 1;
  getcontext(uc);
}

// Recurses depth times and writes the stack text from the innermost call, so depth + 1 frames of
// this function lie on the stack. The result only serves to give each call work to do after the
// inner one returns.
__attribute__((noinline)) int DeepStackTxt(int depth, const std::string& path) {
  if (depth == 0) {
    ucontext_t uc;
    TakeContext(&uc);
    launcher::WriteStackTxt(&uc, path.c_str(), 20);
    return 0;
  }
  volatile int below = DeepStackTxt(depth - 1, path);  // keeps each call a frame of its own
  return below + 1;
}

}  // namespace

TEST(CrashFilter, ReportNamesCarryProgramBaseNameAndLocalTime) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 must come out as "2024-03".
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  struct Row {
    const char* program;
    const char* stack;
    const char* dump;
    const char* note;
  } rows[] = {
      {"/opt/z/app.exe", "coredump/app_stack_2024-03-05T07-08-09.txt", "coredump/app_2024-03-05T07-08-09.dmp",
       "the extension is cut"},
      {"/opt/z/X.Y.exe", "coredump/X.Y_stack_2024-03-05T07-08-09.txt", "coredump/X.Y_2024-03-05T07-08-09.dmp",
       "only the last extension"},
      {"/opt/z.d/Zelvarine95", "coredump/Zelvarine95_stack_2024-03-05T07-08-09.txt",
       "coredump/Zelvarine95_2024-03-05T07-08-09.dmp", "a name without a full stop is whole"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    char name[512];
    launcher::ReportName(ReportKind::Stack, r.program, t, name, sizeof name);
    EXPECT_STREQ(name, r.stack);
    launcher::ReportName(ReportKind::Dump, r.program, t, name, sizeof name);
    EXPECT_STREQ(name, r.dump);
  }
}

TEST(CrashFilter, StackTextOfAContextStartsAtItsInstruction) {
  TempDir dir;
  ucontext_t uc;
  TakeContext(&uc);
  launcher::WriteStackTxt(&uc, dir.Sys("stack.txt").c_str(), 20);
  std::vector<std::string> lines = Lines(dir.Read("stack.txt"));
  ASSERT_GE(lines.size(), 2u);
  // "00: 0x<pc> | launcher_test + 0x<offset> | <function> + 0x<disp> | <file>:<line>"
  std::string top = lines[0];
  // Each separator is three characters long. The inner find stops at the one after the pc, the
  // outer at the one after the module, and the last + 3 lands on the function's first character.
  size_t fn = top.find(" | ", top.find(" | ") + 3) + 3;
  size_t file = top.find(" | ", fn) + 3;
  ASSERT_EQ(top.rfind("00: 0x", 0), 0u) << top;
  EXPECT_NE(top.find(" | launcher_test + 0x"), std::string::npos) << top;
  EXPECT_EQ(top.substr(fn, top.find(" + 0x", fn) - fn), "(anonymous namespace)::TakeContext(ucontext_t*)")
      << "names are demangled";
  // The last colon is the one before the line number; the function name holds colons of its own.
  size_t colon = top.rfind(':');
  EXPECT_NE(top.substr(file, colon - file).find("CrashFilterTest.cpp"), std::string::npos) << top;
  // The saved instruction follows the call, so the debug information may give a neighbouring line.
  EXPECT_NEAR(std::stoi(top.substr(colon + 1)), gContextLine, 1);
  EXPECT_NE(lines[1].find("CrashFilter_StackTextOfAContextStartsAtItsInstruction_Test::TestBody()"), std::string::npos)
      << lines[1];
}

TEST(CrashFilter, StackTextStopsAfter64Frames) {
  TempDir dir;
  // Depth 80 puts 81 frames of DeepStackTxt below TakeContext, well past the limit of 64.
  DeepStackTxt(80, dir.Sys("stack.txt"));
  std::vector<std::string> lines = Lines(dir.Read("stack.txt"));
  ASSERT_EQ(lines.size(), 64u);
  for (int i = 0; i < 64; ++i) {
    char index[8];
    std::snprintf(index, sizeof index, "%02d: 0x", i);
    EXPECT_EQ(lines[i].rfind(index, 0), 0u) << lines[i];
  }
  EXPECT_NE(lines[63].find("DeepStackTxt"), std::string::npos);
}

TEST(CrashFilter, ContextOutsideAnyModuleIsUnknown) {
  // An anonymous mapping belongs to no loaded library, so a pc inside it can be given neither
  // module nor symbol.
  void* page = mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  ucontext_t uc;
  getcontext(&uc);
  uc.uc_mcontext.gregs[REG_RIP] = reinterpret_cast<greg_t>(page) + 0x10;
  TempDir dir;
  launcher::WriteStackTxt(&uc, dir.Sys("stack.txt").c_str(), 20);
  std::vector<std::string> lines = Lines(dir.Read("stack.txt"));
  ASSERT_FALSE(lines.empty());
  char expected[64];
  std::snprintf(expected, sizeof expected, "00: %p | unknown + 0x0", static_cast<char*>(page) + 0x10);
  EXPECT_EQ(lines[0], expected);
  munmap(page, 4096);
}

TEST(CrashFilter, StackFileThatCannotBeCreatedIsToldOnStandardError) {
  TempDir dir;
  ucontext_t uc;
  getcontext(&uc);
  testing::internal::CaptureStderr();
  // The parent folder does not exist, so opening the file fails; the last check shows that the
  // writer does not create the folder either.
  launcher::WriteStackTxt(&uc, dir.Sys("missing/stack.txt").c_str(), 20);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "FATAL: Failed to create stack file.\n");
  EXPECT_FALSE(dir.Exists("missing"));
}

namespace {

// The volatile store must really be executed, and without the sanitizer's null check in front of
// it, so that the step ends in a true SIGSEGV.
__attribute__((noinline, no_sanitize_undefined)) void FaultingStep(void*) {
  *static_cast<volatile int*>(nullptr) = 1;
}
// pause returns once a signal handler has run, so the loop waits again: the step cannot end by
// itself.
void HangingStep(void*) {
  for (;;) pause();
}
void FinishingStep(void* arg) { *static_cast<int*>(arg) = 7; }

}  // namespace

// A fault or a hang inside a step of the report ends that step, not the report.
TEST(CrashFilter, GuardedStepsSurviveFaultsAndHangs) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The filter is installed in the child process alone. The order of the steps matters: a step
  // that finishes after a fault and a hang, and a second fault after that, show that the guard
  // works again after each use. The value 7 shows that the argument reached the step.
  EXPECT_EXIT(
      {
        launcher::InstallCrashFilter();
        int value = 0;
        int faulted = launcher::RunGuarded(FaultingStep, nullptr, 0);
        int hung = launcher::RunGuarded(HangingStep, nullptr, 1);
        int finished = launcher::RunGuarded(FinishingStep, &value, 1);
        int faultedAgain = launcher::RunGuarded(FaultingStep, nullptr, 5);
        std::fprintf(stderr, "faulted=%d hung=%d finished=%d value=%d again=%d\n", faulted, hung,
                     finished, value, faultedAgain);
        _exit(faulted == 0 && hung == 0 && finished == 1 && value == 7 && faultedAgain == 0 ? 0 : 3);
      },
      testing::ExitedWithCode(0), "faulted=0 hung=0 finished=1 value=7 again=0");
}
