// The configuration commands on a window with a real configuration file and the in-memory
// password store: the version, the password kept out of scripts, and what a server page
// may change for this run only.
#include <string>
#include <vector>

#include "CmdRunner.h"
#include "zfrn_cfg/CfgFixture.h"
#include "support/XmlTree.h"

namespace {

// The XML library's own platform double is made first, so that the test's table is the
// one the password store is loaded through.
struct XmlFirst {
  XmlFirst() { LinkedXml(); }
};

class CfgCmdTest : private XmlFirst, public CfgTest {
protected:
  void SetUp() override {
    CfgTest::SetUp();
    Frn().xml = &LinkedXml();
    WriteCfg(CfgText(u"bob", u""));
    ASSERT_EQ(fake.Put(u"10.0.0.5", u"bob", u"s3cret"), 1);
    wnd = Wnd();
    ASSERT_EQ(wnd->LoadCfg(u"config.zpl"), 1);
  }
  void TearDown() override {
    cmds_.reset();
    CfgTest::TearDown();
  }
  // Runs the command with the texts as arguments; the result's text.
  std::u16string Run(const char16_t* name, const std::vector<std::u16string>& args, int local = 0) {
    FrnCmdCtx call;
    call.own = wnd.get();
    call.localPage = local;
    return cmds_->Run(name, args, call);
  }

  std::unique_ptr<RecordingVnt2> wnd;
  std::unique_ptr<CmdRunner> cmds_ = std::make_unique<CmdRunner>();
};

TEST_F(CfgCmdTest, ConfigReadsTheWindowButNeverThePassword) {
  ASSERT_EQ(Val(*wnd, u"user", u"password", 1), u"s3cret") << "the password is loaded";
  const struct {
    std::vector<std::u16string> args;
    const char16_t* answer;
    const char* note;
  } rows[] = {
      {{u"_z_version", u"anything"}, u"202606190", "the client version whatever the key"},
      {{u"user", u"password"}, u"", "the stored password stays out of scripts"},
      {{u"user", u"name"}, u"bob", "other values as configured"},
      {{u"server", u"pages"}, u"10.0.0.5", ""},
      {{u"user", u"nothing"}, u"", "an absent key"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(Run(u"config", r.args), r.answer);
  }
}

TEST_F(CfgCmdTest, AServerPageMovesOnlyThisRunsServerAndLogin) {
  Run(u"configSet", {u"server", u"pages", u"h2"});
  EXPECT_EQ(wnd->srvPag, u"h2") << "this run's pages come from h2";
  EXPECT_EQ(Val(*wnd, u"server", u"pages"), u"10.0.0.5") << "the configured server stays";
  Run(u"configSet", {u"user", u"name", u"mallory"});
  Run(u"configSet", {u"user", u"password", u"guess"});
  Run(u"configSet", {u"start", u"page", u"other.zpl"});
  EXPECT_EQ(Val(*wnd, u"user", u"name"), u"mallory") << "read back in this run";
  wnd->SaveCfg();
  EXPECT_EQ(XPath("string(//*[local-name()='server']/@pages)"), "10.0.0.5");
  EXPECT_EQ(XPath("string(//*[local-name()='user']/@name)"), "bob");
  EXPECT_EQ(XPath("string(//*[local-name()='user']/@password)"), "");
  EXPECT_EQ(XPath("string(//*[local-name()='start']/@page)"), "other.zpl") << "not a login value";
  EXPECT_EQ(fake.Get(u"10.0.0.5", u"bob"), u"s3cret") << "the kept password is untouched";
  EXPECT_EQ(fake.Get(u"10.0.0.5", u"mallory"), u"<none>");
  EXPECT_EQ(fake.Get(u"h2", u"mallory"), u"<none>");
  EXPECT_EQ(Val(*wnd, u"user", u"name"), u"mallory") << "still this run's after saving";
}

TEST_F(CfgCmdTest, ALocalPageSavesTheLoginItSets) {
  Run(u"configSet", {u"user", u"name", u"ana"}, 1);
  Run(u"configSet", {u"user", u"password", u"pw2"}, 1);
  wnd->SaveCfg();
  EXPECT_EQ(XPath("string(//*[local-name()='user']/@name)"), "ana");
  EXPECT_EQ(XPath("string(//*[local-name()='user']/@password)"), "") << "never in clear";
  EXPECT_EQ(fake.Get(u"10.0.0.5", u"ana"), u"pw2");
}

TEST_F(CfgCmdTest, RstSrvDataEmptiesTheSession) {
  Run(u"rstSrvData", {});
  EXPECT_EQ(wnd->CallsOf("ClrSession").size(), 1u);
}

}  // namespace
