// The frame command "wizard" from a page script in the real engine on the real bridge, and
// the example page of the wizards.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shared/ztext.h"
#include "zfrn/pages/page/WzrdEntry.h"
#include "zfrn/windows/editor/FileCmds.h"
#include "zfrn/wizards/Wizards.h"
#include "DocScrFixture.h"

namespace {

// Runs the page wizard from two sides: a script calls frn.wizard with definitions it builds
// itself, and the stored example page is parsed, validated, compiled and run. The wizard table is
// shared by the whole process, so it is saved before InstallWizards runs and put back afterwards;
// the base class sets up first and tears down last, which keeps the engine and bridge ready in
// between.
class WizardCmdTest : public DocScrTest {
protected:
  void SetUp() override {
    DocScrTest::SetUp();
    saved_ = Wzrds();
    InstallWizards();
  }
  void TearDown() override {
    Wzrds() = saved_;
    SetFileCmdWzrd(nullptr);
    DocScrTest::TearDown();
  }

private:
  WzrdFns saved_{};
};

TEST_F(WizardCmdTest, AScriptsDefinitionGivesItsPageAndADocChildAloneTheInactivePage) {
  MakePage(u"var def, d2; setXml(def, \"doc\", \"FAC\"); setXml(def, \"gender\", \"S\");"
           u" setXml(def, \"group\", \"A & B\"); setXml(def, \"type\", \"T\"); setXml(def, \"z_pginv\", \"1\");"
           u" x = frn.wizard(\"document\", def); setXml(d2, \"doc\", \"FAC\"); y = frn.wizard(\"document\", d2);"
           u" frn.set(\"page\", x, \"inactive\", y);");
  ASSERT_EQ(Go(), 1);
  const std::u16string page = Var(u"page"), inactive = Var(u"inactive");
  EXPECT_EQ(page.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r", 0), 0u);
  // The script gave the group as A & B, so the attribute must hold the escaped form or the page
  // would not parse.
  EXPECT_NE(page.find(u"tit=\"A &amp; B\""), std::u16string::npos) << ToUtf8(page.substr(0, 200));
  EXPECT_NE(page.find(u"id=\"items\""), std::u16string::npos);
  EXPECT_NE(inactive.find(u">Inactive document<"), std::u16string::npos);
  EXPECT_NE(inactive.find(u"OnPgUp=\"PgUp\""), std::u16string::npos) << "the classic group";
}

TEST_F(WizardCmdTest, TheExamplePageValidatesAndItsScriptCompiles) {
  // Binary mode hands FromUtf8 the bytes as stored, with no line-end translation.
  std::ifstream in(std::string(ZELV_EXAMPLES_DIR) + "/zs_wizard.zpl", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::u16string text = FromUtf8(s.str());
  XmlDct doc;
  ASSERT_EQ(doc.Parse(text.c_str(), 1), 1);
  EXPECT_EQ(XmlDct::Validate(&doc), 1) << doc.GetErrCode();
  pag = ZPage(text);
  // An assertion rather than an expectation, because RunMain needs the compiled object.
  ASSERT_NE(pag->ScrObj, nullptr) << "the script compiles on the bridge";
  Frn().scr->RunMain(pag->ScrObj, nullptr);
  EXPECT_EQ(Call(pag.get(), u"Doc()"), 1);
  const std::vector<Posted> acts = Actions();
  bool opened = false;
  // A posted action may have no parameters, so emptiness is tested before the first one is read.
  for (const Posted& a : acts) opened = opened || (!a.p.empty() && a.p[0] == u"_gen.zpl");
  EXPECT_TRUE(opened) << "Doc() opens the stored page";
}

}  // namespace
