// The self-test battery: the eighteen XML Schema tests through the code that RunSelfTest
// runs, the modes, the registered tests and the exit of a failing battery.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "zfrn/windows/editor/SrcDoc.h"
#include "zfrn/xml/SelfTest.h"

namespace {

// Tests the self-test battery at two levels. The parameterized tests call RunXmlSchemaTest for one
// number at a time, once as it is and once with its document broken. The Battery tests run whole
// modes through RunSelfTest and RunSelfTestEx, with recording functions registered in place of the
// editor test, the script test and the process exit. Those functions append to g_ran, so a test
// reads the order of events from that one list.
class XmlSchemaSelfTest : public ::testing::TestWithParam<int> {};

TEST_P(XmlSchemaSelfTest, Passes) { EXPECT_EQ(RunXmlSchemaTest(GetParam()), 1); }

TEST_P(XmlSchemaSelfTest, FailsWhenItsDocumentIsBroken) { EXPECT_EQ(RunXmlSchemaTest(GetParam(), 1), 0); }

// Range leaves out its end, hence the + 1 to include the last test.
INSTANTIATE_TEST_SUITE_P(All, XmlSchemaSelfTest, ::testing::Range(1, kXmlSchemaTestCount + 1),
                         [](const auto& info) { return "Test" + std::to_string(info.param); });

TEST(XmlSchemaSelfTestData, NumbersOutOfRangeRunNothing) {
  EXPECT_EQ(RunXmlSchemaTest(0), 0);
  EXPECT_EQ(RunXmlSchemaTest(kXmlSchemaTestCount + 1), 0);
}

// Records which registered tests ran, in order, and the exits asked for.
std::vector<std::string> g_ran;
int g_editorResult = 1;
int g_scriptResult = 1;
bool g_throw = false;

class Battery : public ::testing::Test {
protected:
  // The registered lambdas capture nothing and share their state through the globals, which are
  // therefore reset before each test.
  void SetUp() override {
    g_ran.clear();
    g_editorResult = g_scriptResult = 1;
    g_throw = false;
    SetEditorSelfTest([] {
      // Recorded before the throw, so a test can tell that the function was entered.
      g_ran.push_back("editor");
      if (g_throw) throw std::runtime_error("editor");
      return g_editorResult;
    });
    SetScriptSelfTest([] {
      g_ran.push_back("script");
      return g_scriptResult;
    });
    SetSelfTestExit([](int code) { g_ran.push_back("exit " + std::to_string(code)); });
  }
  // Takes the functions out again, so later tests in this process do not call the recorders.
  void TearDown() override {
    SetEditorSelfTest(nullptr);
    SetScriptSelfTest(nullptr);
    SetSelfTestExit(nullptr);
  }
};

TEST_F(Battery, ModesRunTheirTestsInOrder) {
  struct Case {
    int mode;
    std::vector<std::string> ran;
  } cases[] = {
      {1, {"editor", "script"}}, {4, {"editor"}}, {5, {"script"}},
      {0, {}}, {2, {}}, {3, {}}, {6, {}}, {-1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    g_ran.clear();
    // A mode that runs no registered test still returns 1.
    EXPECT_EQ(RunSelfTest(c.mode), 1);
    EXPECT_EQ(g_ran, c.ran);
  }
}

TEST_F(Battery, ScriptModeRunsNoXmlTest) {
  EXPECT_EQ(RunSelfTestEx(5, 3), 1) << "the broken XML test does not run";
  EXPECT_EQ(g_ran, std::vector<std::string>{"script"});
}

TEST_F(Battery, AFailureEndsTheBatteryWithExitCodeOne) {
  // The second argument picks the XML test to break. The editor is missing from the record, so the
  // XML tests run ahead of the registered ones in mode 4.
  EXPECT_EQ(RunSelfTestEx(4, 9), 0);
  EXPECT_EQ(g_ran, std::vector<std::string>{"exit 1"}) << "later tests do not run";

  g_ran.clear();
  g_scriptResult = 0;
  EXPECT_EQ(RunSelfTest(1), 0);
  EXPECT_EQ(g_ran, (std::vector<std::string>{"editor", "script", "exit 1"}));

  g_ran.clear();
  g_editorResult = 0;
  EXPECT_EQ(RunSelfTest(1), 0);
  EXPECT_EQ(g_ran, (std::vector<std::string>{"editor", "exit 1"}));
}

TEST_F(Battery, ATestThatWasNeverRegisteredNeverPasses) {
  SetScriptSelfTest(nullptr);
  EXPECT_EQ(RunSelfTest(5), 0);
  EXPECT_EQ(g_ran, std::vector<std::string>{"exit 1"});
  g_ran.clear();
  EXPECT_EQ(RunSelfTest(4), 1) << "mode 4 needs no script suite";
  SetEditorSelfTest(nullptr);
  g_ran.clear();
  EXPECT_EQ(RunSelfTest(4), 0);
  EXPECT_EQ(g_ran, std::vector<std::string>{"exit 1"});
}

TEST_F(Battery, AnEscapingExceptionGivesZeroWithoutExit) {
  g_throw = true;
  // Result 0 as for a failed test, but no exit is recorded.
  EXPECT_EQ(RunSelfTest(4), 0);
  EXPECT_EQ(g_ran, std::vector<std::string>{"editor"});
}

TEST_F(Battery, RunsTheSourceEditorsDocumentTest) {
  SetEditorSelfTest([] { return TestDoc(); });
  EXPECT_EQ(RunSelfTest(4), 1);
  EXPECT_TRUE(g_ran.empty());
}

TEST(BatteryDeathTest, ABrokenSchemaTestEndsTheProcessWithCodeOne) {
  // The editor test passes, so the exit can come only from broken schema test 7. Passing null to
  // SetSelfTestExit below brings back the real exit, which EXPECT_EXIT observes in a child
  // process.
  SetEditorSelfTest([] { return 1; });
  SetSelfTestExit(nullptr);
  EXPECT_EXIT(RunSelfTestEx(4, 7), ::testing::ExitedWithCode(1), "");
  SetEditorSelfTest(nullptr);
}

}  // namespace
