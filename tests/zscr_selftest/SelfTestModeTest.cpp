// The frame command's self-test battery with the script suite of Zscr.so: its seam is
// filled as the framework fills it, with a script bridge (here the recording one), the
// library loaded by name, a fresh debugger state and MnjScr::RunTest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostCtx.h"
#include "scr/MnjScr.h"
#include "support/ApiTblDouble.h"
#include "support/RecordingMnjFrnScr.h"
#include "support/XmlTree.h"
#include "zfrn/windows/debug/ScrDebug2.h"
#include "zfrn/windows/frame/FrnSelfTests.h"
#include "zfrn/xml/SelfTest.h"

namespace {

// What the seams saw: suite runs with their answers, and the exits asked for.
std::vector<std::string> gRan;

int LoadedScriptSuite() {
  ApiTblDouble* api = ApiTblDouble::Current();
  void* lib = api->tbl.LibLoad(u"Zscr", 0);
  if (!lib) return 0;
  auto nvo = reinterpret_cast<NvoMnjScrFn>(api->tbl.LibGetProc(lib, "NvoMnjScr"));
  auto del = reinterpret_cast<DelMnjScrFn>(api->tbl.LibGetProc(lib, "DelMnjScr"));
  RecordingMnjFrnScr bridge;
  HostCtx host;
  host.Api = api->Tbl();
  host.Xml = &LinkedXml();
  MnjScr* mgr = nvo(&bridge, &host);
  auto* dbg = new ScrDebug2;
  int r = mgr->RunTest(dbg);
  delete dbg;
  del(mgr);
  api->tbl.LibFree(lib);
  gRan.push_back("script suite " + std::to_string(r));
  return r;
}

class Battery : public ::testing::Test {
protected:
  void SetUp() override {
    gRan.clear();
    InstallSelfTests();
    SetScriptSelfTest(LoadedScriptSuite);
    SetSelfTestExit([](int code) { gRan.push_back("exit " + std::to_string(code)); });
  }
  void TearDown() override {
    SetEditorSelfTest(nullptr);
    SetScriptSelfTest(nullptr);
    SetSelfTestExit(nullptr);
  }
  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api_ is the current one
  ApiTblDouble api_;
};

TEST_F(Battery, ModeFiveRunsTheScriptSuiteOfTheLibrary) {
  EXPECT_EQ(RunSelfTest(5), 1);
  EXPECT_EQ(gRan, std::vector<std::string>{"script suite 1"});
}

TEST_F(Battery, ModeOneRunsEverythingAndPasses) {
  EXPECT_EQ(RunSelfTest(1), 1);
  EXPECT_EQ(gRan, std::vector<std::string>{"script suite 1"});
}

TEST_F(Battery, ModeFourNeverLoadsTheScriptLibrary) {
  EXPECT_EQ(RunSelfTest(4), 1);
  EXPECT_TRUE(gRan.empty());
}

}  // namespace
