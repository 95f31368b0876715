// The framework's entry run in the test program: start-up and the eight shut-down steps in
// order, the frame seam, the script engine loaded only on demand, and the fatal loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "HostCtx.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/RecordingMnjFrnScr.h"
#include "support/RecordingMnjWin.h"
#include "support/StubFrm.h"
#include "support/TempDir.h"
#include "zfrn/windows/frame/FrnEntry.h"

namespace {

std::string ProgramDirForTest() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
  return p.substr(0, p.rfind('/'));
}

using Steps = std::vector<std::string>;

// Shared by the trace, query and process-end hooks, which are plain functions or captureless
// lambdas and have no other place to write to.
Steps steps;
size_t frameSeen = 0;  // entries of StubFrm's log already copied into steps

// Frame entries first, so that one list holds both in the order they happened.
void TakeFrameLog() {
  // frameSeen moves past what was copied, so calling this again adds nothing twice and picks up
  // just the newer entries.
  const auto& log = StubFrm::Log();
  for (; frameSeen < log.size(); ++frameSeen) steps.push_back("frame " + log[frameSeen]);
}
void Trace(const char* step) {
  TakeFrameLog();
  steps.push_back(step);
}
int Query(int code) {
  steps.push_back("query " + std::to_string(code));
  return 0;
}

// A frame whose page has a script: the script manager is asked for while the frame is built.
VntZ* FrameWithScript(MnjWin* win, HostCtx* host) {
  // The frame is made first so that its log entry comes before the library load. The first
  // GetMnjScr loads the engine, later calls return the same manager, and the bridge set here is
  // deleted by shut-down step 3.
  VntZ* f = StubFrm::Make(win, host);
  Frn().bridge = new RecordingMnjFrnScr;
  EXPECT_NE(GetMnjScr(), nullptr);
  EXPECT_EQ(GetMnjScr(), GetMnjScr()) << "one manager";
  return f;
}

// A window manager with a command line when one is given.
class CmdWin : public RecordingMnjWin {
public:
  std::u16string line;
  const zchar* GetCmdLine() override { return line.empty() ? nullptr : line.c_str(); }
};

// The framework context is global, so each test saves it, starts from a blank one and puts the old
// one back. The logs and frameSeen are reset together; an old index over an emptied log would skip
// entries.
class EntryTest : public ::testing::Test {
public:
  EntryTest() {
    saved_ = Frn();
    Frn() = FrnCtx{};
    steps.clear();
    StubFrm::Log().clear();
    frameSeen = 0;
    SetFrnTrace(Trace);
    // Takes the place of ending the process, so the test program survives and an unexpected end
    // shows up as an extra step in the compared list.
    Frn().procEnd = [](int code) { steps.push_back("process end " + std::to_string(code)); };
  }
  ~EntryTest() override { Frn() = saved_; }

  // The last TakeFrameLog collects frame entries written after the final trace call, which would
  // otherwise be missing from steps.
  int Run() {
    Param(1);
    int r = Principal(Query, &win, api.Tbl(), nullptr);
    TakeFrameLog();
    return r;
  }

  ApiTblDouble api;
  CmdWin win;

private:
  FrnCtx saved_;
};

// The start-up steps common to the order tests: the host record and its queries, then the XML
// library and its table, then the database library and its manager. No script library appears
// here.
const Steps kStart = {"HostCtx",     "query 1",      "query 0", "HostQuery 1 0", "LibLoad Zxml",
                      "OpenXmlH",    "LibLoad Zdb8", "NvoMnjZdb8s"};

Steps Join(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(EntryTest, AFrameRunsItsLoopAndTheShutDownKeepsItsOrder) {
  SetFrameMaker(StubFrm::Make);
  EXPECT_EQ(Run(), 1);
  // "frame made" and "frame deleted" come from the stub's own log, the rest from the trace and
  // query hooks. Trace copies the log before adding its step, which is why "frame deleted" stands
  // ahead of "1 frame deleted".
  const Steps want = Join(kStart, {"frame made", "frame built", "RunMsgLoop returned",
                                   "frame deleted", "1 frame deleted", "2 DelMnjZdb8s",
                                   "3 no bridge", "4 no script manager", "5 LibFree Zxml",
                                   "5 LibFree Zdb8", "6 MtxDel", "7 shared tables",
                                   "8 HostCtx freed"});
  EXPECT_EQ(steps, want) << "and the script engine was never loaded";
  EXPECT_EQ(Frn().host, nullptr);
  EXPECT_EQ(Frn().api, nullptr);
}

TEST_F(EntryTest, TheMainFrameRunsTheStartAndTheShutDownKeepsItsOrder) {
  TempDir dir;
  dir.Write("config.zpl",
            "<config xmlns=\"http://www.zelvarine.com/2003/ZSchema\">"
            "<start frame=\"_f\" page=\"_s.zpl\"/></config>");
  dir.Write("f.zpl", "<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\"><grp><page/></grp></pag>");
  // A start page without script, so the script engine is never loaded.
  dir.Write("s.zpl", "<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\"><grp><txt>s</txt></grp></pag>");
  // The command line is a quoted path into the temporary folder. No file of that name is written
  // there; the folder holds the configuration and the two pages.
  win.line = u"\"" + FromUtf8(dir.Path()) + u"/Zelvarine95\"";
  SetFrameMaker(NvoMainFrm);
  EXPECT_EQ(Run(), 1);
  // The real frame does not write to the stub's log, so the "frame made" and "frame deleted"
  // entries of the previous test are absent while the traced steps stay the same.
  const Steps want = Join(kStart, {"frame built", "RunMsgLoop returned", "1 frame deleted",
                                   "2 DelMnjZdb8s", "3 no bridge", "4 no script manager",
                                   "5 LibFree Zxml", "5 LibFree Zdb8", "6 MtxDel",
                                   "7 shared tables", "8 HostCtx freed"});
  EXPECT_EQ(steps, want) << "the frame page was found: no message, no end of the process";
  EXPECT_TRUE(api.messages.empty());
}

TEST_F(EntryTest, WithoutAFrameTheRunGoesStraightToShutDown) {
  SetFrameMaker(nullptr);
  EXPECT_EQ(Run(), 1);
  // "no frame" takes the place of the build and loop steps. The shut-down still runs from step 1,
  // and the entry still returns 1.
  const Steps want = Join(kStart, {"no frame", "1 frame deleted", "2 DelMnjZdb8s",
                                   "3 no bridge", "4 no script manager", "5 LibFree Zxml",
                                   "5 LibFree Zdb8", "6 MtxDel", "7 shared tables",
                                   "8 HostCtx freed"});
  EXPECT_EQ(steps, want);
  EXPECT_EQ(win.Count(41), 0) << "no message loop without a frame";
}

TEST_F(EntryTest, AScriptLoadsTheEngineOnceAndItGoesAtShutDown) {
  SetFrameMaker(FrameWithScript);
  EXPECT_EQ(Run(), 1);
  // "LibLoad Zscr" appears once although the frame maker asks for the manager three times. At
  // shut-down the bridge goes before the manager, and the manager before its library, whose code
  // it needs; libraries are freed in the order they were loaded.
  const Steps want = Join(kStart, {"frame made", "LibLoad Zscr", "frame built",
                                   "RunMsgLoop returned", "frame deleted", "1 frame deleted",
                                   "2 DelMnjZdb8s", "3 bridge deleted", "4 DelMnjScr",
                                   "5 LibFree Zxml", "5 LibFree Zdb8", "5 LibFree Zscr",
                                   "6 MtxDel", "7 shared tables", "8 HostCtx freed"});
  EXPECT_EQ(steps, want);
}

TEST_F(EntryTest, TheHostRecordStartsZeroedWithTheTablesAndTheFilledXmlBlock) {
  // Static so that the captureless lambda can write to them. The records are copied inside the
  // maker because the host is freed at shut-down step 8, before the checks run.
  static HostCtx seen;
  static XmlTbl xmlSeen;
  static ApiTbl* apiSeen;
  SetFrameMaker([](MnjWin*, HostCtx* host) -> VntZ* {
    seen = *host;
    xmlSeen = *host->Xml;
    apiSeen = Frn().api;
    // Returning no frame skips the message loop and sends the run straight to shut-down.
    return nullptr;
  });
  Run();
  EXPECT_EQ(seen.SrvMode, 0u);
  EXPECT_EQ(seen.ExitCode, 0u);
  // Compares addresses and nothing more: the context's table pointer was noted during the run,
  // since it is null again once the run ends.
  EXPECT_EQ(seen.Api, apiSeen);
  EXPECT_EQ(seen.Cnc, nullptr);
  EXPECT_EQ(seen.WebReq, nullptr);
  EXPECT_EQ(seen.NvoCncLocal, nullptr);
  EXPECT_EQ(seen.DelCncLocal, nullptr);
  EXPECT_NE(xmlSeen.NvoElm, nullptr) << "OpenXmlH filled the block";
  EXPECT_EQ(xmlSeen.Rsv3[0], nullptr) << "slots it does not write stay zero";
}

TEST_F(EntryTest, AMissingServerClientIsTheLoadersFatalFailure) {
  // Only Zxml beside the program: the platform reports Zdb8 and ends the process (the
  // double counts the exit instead).
  TempDir dir;
  // Libraries are now looked up in the temporary folder, which holds a link to the real Zxml and
  // nothing else, so the first load succeeds and the second fails.
  api.libDir = dir.Path();
  SetFrameMaker(nullptr);
  std::string prog = api.libDir;
  ASSERT_EQ(symlink((ProgramDirForTest() + "/Zxml.so").c_str(), (prog + "/Zxml.so").c_str()), 0);
  Run();
  EXPECT_EQ(api.messages, std::vector<std::u16string>{u"Zdb8 not found"});
  EXPECT_EQ(api.exits, 1);
}

TEST(FrnEntry, ShowNoFrameIsAPlainMessageWithoutOwner) {
  ApiTblDouble api;
  // This test has no fixture, so it saves and restores the global context itself. ShowNoFrame
  // needs just the table, which it finds through that context.
  FrnCtx saved = Frn();
  Frn().api = api.Tbl();
  ShowNoFrame();
  Frn() = saved;
  EXPECT_EQ(api.messages, std::vector<std::u16string>{u"Frame no encontrado"});
}

}  // namespace
