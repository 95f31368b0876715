// The built-in script suite run whole, with the engine's own native classes and a recording
// bridge, as the script manager's test slot runs it.
#include <gtest/gtest.h>

#include <algorithm>

#include "BuiltinObjs.h"
#include "HostCtx.h"
#include "PrbScr.h"
#include "ScrCtx.h"
#include "support/ApiTblDouble.h"
#include "support/RecordingMnjFrnScr.h"
#include "support/XmlTree.h"

namespace {

class Suite : public ::testing::Test {
protected:
  void SetUp() override {
    host_.Xml = &LinkedXml();
    host_.Api = api_.Tbl();
    saved_ = GetScrCtx();
    GetScrCtx().host = &host_;
    GetScrCtx().bridge = &bridge_;
    SetBuiltinObjects(GetScrCtx());
  }
  void TearDown() override { GetScrCtx() = saved_; }

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api_ is the current one
  ApiTblDouble api_;
  HostCtx host_;
  RecordingMnjFrnScr bridge_;
  ScrCtx saved_;
};

TEST_F(Suite, PassesWithTheEngineObjects) {
  std::string why;
  EXPECT_EQ(PrbScr(nullptr, &why), 1) << why;
  // W20 made a report object and used it with no page open.
  auto calls = bridge_.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), u"SetRepVal|0|cta|22|(null)"), calls.end());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), u"ClrRep|0"), 5);
}

TEST_F(Suite, EachWholeScriptTestByNumber) {
  for (int num = 1; num <= 28; ++num) {
    SCOPED_TRACE("W" + std::to_string(num));
    std::string why;
    EXPECT_EQ(PrbCls(num, nullptr, &why), 1) << why;
  }
  std::string why;
  EXPECT_EQ(PrbCls(29, nullptr, &why), 0);
  EXPECT_EQ(why, "no such test");
}

TEST_F(Suite, StopsAtTheFirstFailingStepAndNamesIt) {
  // Without the report class W20 cannot compile; the suite ends there.
  GetScrCtx().makeExt[kExtRep] = nullptr;
  std::string why;
  EXPECT_EQ(PrbScr(nullptr, &why), 0);
  EXPECT_EQ(why.rfind("W20: ", 0), 0u) << why;
}

}  // namespace
