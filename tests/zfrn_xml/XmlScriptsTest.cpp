// Compile checks of the scripts of a document through the script manager seam.
#include <gtest/gtest.h>

#include "XmlFixture.h"
#include "support/RecordingMnjScr.h"

namespace {

// The lambda given to SetGetMnjScr captures nothing, so it reaches the running test's recorder
// through this pointer.
RecordingMnjScr* g_mgr = nullptr;

class VerifyScripts : public ::testing::Test {
protected:
  void SetUp() override {
    g_mgr = &mgr;
    SetGetMnjScr([]() -> MnjScr* { return g_mgr; });
  }
  void TearDown() override {
    // The hook is withdrawn while mgr still exists; left in place, it would hand later tests a
    // null manager.
    SetGetMnjScr(nullptr);
    g_mgr = nullptr;
  }
  RecordingMnjScr mgr;
};

// Scripts are found at any depth and in document order, with CDATA markers already gone. The page
// the manager receives is the owner given to the document's constructor, not the document itself.
TEST_F(VerifyScripts, HandsEachScriptToTheManagerWithTheDocumentsOwner) {
  XmlSch owner;
  XmlDct doc(&owner);
  ASSERT_EQ(doc.Parse(u"<pag><grp><script>a</script></grp><script><![CDATA[b<c]]></script></pag>", 1), 1);
  int id = -1;
  size_t pos = 0;
  const zchar* msg = nullptr;
  EXPECT_EQ(doc.VerifyScripts(&doc, &id, &pos, &msg), 1);
  ASSERT_EQ(mgr.parses.size(), 2u);
  EXPECT_EQ(mgr.parses[0].source, u"a");
  EXPECT_EQ(mgr.parses[1].source, u"b<c");
  EXPECT_EQ(mgr.parses[0].page, &owner);
}

// The manager reports a position within the script, and VerifyScripts adds the offset of the
// script text in the document: the second script starts at 34, so 34 + 4 = 38, the ';'. Site and
// message pass through unchanged.
TEST_F(VerifyScripts, ReportsTheFirstErrorAtItsPositionInTheDocument) {
  std::u16string text = u"<pag>\r<script>ok</script>\r<script>x = ;</script><script>bad too</script></pag>";
  XmlDct doc;
  ASSERT_EQ(doc.Parse(text.c_str(), 1), 1);
  mgr.failWhenContains = u"x = ;";
  mgr.parseSite = 1042;
  mgr.parsePos = 4;
  mgr.parseMsg = u"expresion no valida";
  int id = 0;
  size_t pos = 0;
  const zchar* msg = nullptr;
  EXPECT_EQ(doc.VerifyScripts(&doc, &id, &pos, &msg), 0);
  EXPECT_EQ(mgr.parses.size(), 2u) << "the walk stops at the first failure";
  EXPECT_EQ(id, 1042);
  EXPECT_EQ(pos, text.find(u"x = ;") + 4);
  EXPECT_EQ(U16(msg), u"expresion no valida");
}

TEST_F(VerifyScripts, ScriptWithoutTextPassesWithoutAsking) {
  XmlDct doc;
  ASSERT_EQ(doc.Parse(u"<pag><script/></pag>", 1), 1);
  // The three result pointers may be null here, as nothing fails.
  EXPECT_EQ(doc.VerifyScripts(&doc, nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(mgr.parses.empty());
}

// Uses no fixture, so no manager is installed. A missing manager is an error only once there is a
// script to check: the document without scripts still passes.
TEST(VerifyScriptsWithoutEngine, FailsWithAReason) {
  SetGetMnjScr(nullptr);
  XmlDct doc;
  ASSERT_EQ(doc.Parse(u"<pag><script>a</script></pag>", 1), 1);
  const zchar* msg = nullptr;
  EXPECT_EQ(doc.VerifyScripts(&doc, nullptr, nullptr, &msg), 0);
  EXPECT_FALSE(U16(msg).empty());
  XmlDct plain;
  ASSERT_EQ(plain.Parse(u"<pag><txt>no scripts</txt></pag>", 1), 1);
  EXPECT_EQ(plain.VerifyScripts(&plain, nullptr, nullptr, nullptr), 1);
}

}  // namespace
