// Saving from the source editor through the real page-and-file sessions: a server page
// reaches the tests' server with the window's login, a local page becomes a file that
// xmllint reads, an existing file is kept on request, and a failed write keeps the old file.
#include <cstdlib>
#include <string>

#include "EdtFixture.h"
#include "HostCtx.h"
#include "Zdb8s2.h"
#include "common/DbEnv.h"
#include "files/Caches.h"
#include "files/Files.h"
#include "support/NetCnc.h"
#include "support/SrvPeer.h"
#include "support/TempDir.h"
#include "zfrn/windows/editor/FileCmds.h"

namespace {

const std::u16string kNs = u"http://www.zelvarine.com/2003/ZSchema";
const std::u16string kPage = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<pag xmlns=\"" + kNs +
                             u"\">\r<grp dim=\"1,1,10,20\"><txt>hi</txt></grp>\r</pag>";

class EdtSaveTest : public EdtTest {
protected:
  void SetUp() override {
    EdtTest::SetUp();
    OpenXmlH(&netXml, &NetCnc(), api.Tbl());
    host.Api = api.Tbl();
    host.Cnc = &NetCnc();
    host.Xml = &netXml;
    zdb::Env().host = &host;
    Frn().zdbs = &mgr;
    // Local pages are written by the platform's own save, which replaces files whole.
    api.tbl.TxtSave = zapi::TxtSave;
    wnd.cfg = {{u"user/name", u"ana"},  {u"user/password", u"pw"},
               {u"user/role", u"boss"}, {u"user/language", u"es"},
               {u"server/pages", u"127.0.0.1:" + Port()}};
    wnd.ownCnc = true;
  }
  void TearDown() override {
    srv.WaitFor([&] {
      for (const PeerSession& s : srv.Sessions())
        if (!s.ended) return false;
      return true;
    });
    zapi::FailNthWrite(0);
    zapi::CacheClear();
    zdb::Env() = zdb::DbEnv{};
    EdtTest::TearDown();
  }
  std::u16string Port() { return FromUtf8(std::to_string(srv.Port())); }

  XmlTbl netXml{};
  HostCtx host{};
  MnjZdb8s2 mgr;
  SrvPeer srv;
  TempDir dir;
};

TEST_F(EdtSaveTest, AServerPageReachesTheServerWithTheWindowsLogin) {
  owner.path = u"//127.0.0.1:" + Port() + u"/sales/order";
  Open(kPage);
  ASSERT_EQ(edt->SavePag(0, nullptr), 1);
  ASSERT_TRUE(srv.WaitFor([&] { return srv.SessionCount() == 1 && srv.ReqCount(0) >= 1; }));
  const PeerSession s = srv.Session(0);
  EXPECT_EQ(s.loginTexts, (std::vector<std::u16string>{u"ana", u"pw", u"boss", u"es"}));
  ASSERT_FALSE(s.reqs.empty());
  const PeerReq& put = s.reqs.back();
  EXPECT_EQ(put.op, 4);
  ASSERT_GE(put.texts.size(), 2u);
  EXPECT_EQ(put.texts[0], u"/sales/order.zpl");
  EXPECT_NE(put.texts[1].find(u"<txt>hi</txt>"), std::u16string::npos);
}

// A page of another server than the configured one is saved without the stored password,
// as it was read; Save As to the configured server takes it again.
TEST_F(EdtSaveTest, APageOfAnotherServerIsSavedWithoutThePassword) {
  SrvPeer other;
  owner.path = u"//127.0.0.1:" + FromUtf8(std::to_string(other.Port())) + u"/sales/order";
  Open(kPage);
  ASSERT_EQ(edt->SavePag(0, nullptr), 1);
  ASSERT_TRUE(other.WaitFor([&] { return other.SessionCount() == 1 && other.ReqCount(0) >= 1; }));
  EXPECT_EQ(other.Session(0).loginTexts, (std::vector<std::u16string>{u"ana", u"", u"boss", u"es"}));
  ASSERT_EQ(edt->SavePagAs((u"//127.0.0.1:" + Port() + u"/sales/copy").c_str(), 0, nullptr), 1);
  ASSERT_TRUE(srv.WaitFor([&] { return srv.SessionCount() == 1 && srv.ReqCount(0) >= 1; }));
  EXPECT_EQ(srv.Session(0).loginTexts, (std::vector<std::u16string>{u"ana", u"pw", u"boss", u"es"}));
  other.WaitFor([&] { return other.Session(0).ended; });
}

TEST_F(EdtSaveTest, ALocalPageBecomesAFileThatXmllintReads) {
  owner.path = dir.Wide("order.zpl");
  Open(kPage);
  ASSERT_EQ(edt->SavePag(0, nullptr), 1);
  ASSERT_TRUE(dir.Exists("order.zpl"));
  const std::string cmd = "xmllint --noout '" + dir.Sys("order.zpl") + "' 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(EdtSaveTest, AnExistingFileIsKeptOnRequestAndAFailedWriteKeepsTheOldOne) {
  dir.Write("order.zpl", "old");
  owner.path = dir.Wide("order.zpl");
  Open(kPage);
  int exists = 0;
  EXPECT_EQ(edt->SavePag(1, &exists), 1);
  EXPECT_EQ(exists, 1);
  EXPECT_EQ(dir.Read("order.zpl"), "old") << "kept";
  zapi::FailNthWrite(1);
  EXPECT_EQ(edt->SavePag(0, nullptr), 0);
  EXPECT_EQ(dir.Read("order.zpl"), "old") << "a failed save leaves the old file whole";
  zapi::FailNthWrite(0);
  EXPECT_EQ(edt->SavePag(0, nullptr), 1);
  EXPECT_NE(dir.Read("order.zpl"), "old");
}



// The frame command that saves page text writes an absolute file through a real session.
TEST_F(EdtSaveTest, SavePagCommandWritesAnAbsolutePathInATemporaryFolder) {
  Zdb8s2 local(0);
  wnd.ownCnc = false;
  wnd.session = &local;
  EXml* args = netXml.NvoElm();
  const std::u16string path = dir.Wide("saved");
  args->AddChild(u"a", path.c_str());
  args->AddChild(u"a", kPage.c_str());
  FrnCmdCtx ctx{nullptr, &wnd, args, nullptr};
  EXPECT_EQ(FindFileCmd(u"savePag")->run(ctx), 1);
  netXml.DelElm(args);
  EXPECT_TRUE(dir.Exists("saved.zpl"));
  wnd.session = nullptr;
}

}  // namespace
