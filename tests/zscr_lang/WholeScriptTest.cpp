// Whole scripts compiled as units: the shared whole-script table, then statements,
// functions and classes case by case.
#include <gtest/gtest.h>

#include "Class.h"
#include "PrbScr.h"
#include "Run.h"
#include "ScrTestUtil.h"

namespace {
class WholeScripts : public ::testing::Test {
protected:
  void SetUp() override {
    GetScrCtx().makeExt[kExtRep] = StubCls<kStubRep>::Make;
  }
  void TearDown() override { GetScrCtx().makeExt[kExtRep] = nullptr; }
};

TEST_F(WholeScripts, EveryTestOfTheSharedTable) {
  for (int i = 0; i < kPrbWTestCount; ++i) {
    const PrbWTest& t = kPrbWTests[i];
    SCOPED_TRACE("W" + std::to_string(t.num));
    std::string why;
    EXPECT_TRUE(PrbWhole(t, nullptr, &why)) << why;
  }
  EXPECT_GT(StubCls<kStubRep>::calls, 0);  // W20 used the report object
}

TEST_F(WholeScripts, SourcesAreJoinedByCarriageReturns) {
  std::u16string s;
  AddPrbLine(&s, u"ab");
  EXPECT_EQ(s, u"ab");
  AddPrbLine(&s, u"cde");
  AddPrbLine(&s, u"fghi");
  EXPECT_EQ(s.size(), 11u);
  EXPECT_EQ(s[2], u'\r');
  EXPECT_EQ(s[6], u'\r');
  // W18: the error position 72 is the name in fec=Fecha(2,12,"04").
  const std::u16string w18 = PrbSource(kPrbWTests[17]);
  EXPECT_EQ(w18.substr(72, 5), u"Fecha");
}
}  // namespace
