// The key-column lookup: the stored page's name beside the calling page, the entries it
// appends, the names it refuses before reading anything, and a page that the table wizard
// wrote read back through a real local session and through the tests' server.
#include <functional>
#include <memory>

#include "HostCtx.h"
#include "TableFixture.h"
#include "Zdb8s2.h"
#include "common/DbEnv.h"
#include "support/NetCnc.h"
#include "support/RecordingZdbs.h"
#include "support/SrvPeer.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/wizards/table/WzrdTblKeys.h"

namespace {

// A stored table page as the table wizard writes it, of a table with a key and an index.
std::u16string StoredPage(const std::u16string& index = u"<index><i><c></c><c>name</c></i><i><c>grp</c></i></index>",
                          const std::u16string& keyPk = u"1") {
  // The columns stand in the order grp, code, name while the key positions say otherwise, so a
  // lookup that took the first column of the table would be noticed. With keyPk 1 the key is
  // (code,grp); with 3 it is (grp,code), since grp holds 2.
  XmlPtr args = WzrdArgs(u"table", u"<def><tbl>item</tbl><dscr>Items</dscr><cols>"
                                   u"<c><col>grp</col><pk>2</pk></c><c><col>code</col><pk>" + keyPk + u"</pk></c>"
                                   u"<c><col>name</col></c></cols>" + index + u"</def>");
  XmlPtr page(LinkedXml().NvoElm());
  // A refused definition gives an empty page, which callers have to check if they want to tell it
  // from a lookup that found nothing.
  return WzrdTable(page.get(), args.get()) ? page->GetVal() : u"";
}

// A stored page written by hand: its table statement and an index statement.
std::u16string HandPage(const std::u16string& create, const std::u16string& index) {
  // Used for statements that the wizard itself would not write, such as a table without a key or
  // an index without a column. The table statement comes first, as on a written page.
  return u"<pag tit=\"item\"><grp/><def><stmt><![CDATA[" + create + u"]]></stmt><stmt><![CDATA[" + index +
         u"]]></stmt></def></pag>";
}

// Every test asks for the same field, so the entries differ only by what the stored page holds and
// by the table's name.
class TblKeys : public WzrdTest {
protected:
  // The lookup of field f (bot "inp", tblPg "itemPg", pk 1) through the recording session.
  void Look(const zchar* tbl, const zchar* path, EXml* colElm = nullptr, Zdbs* cnc = nullptr) {
    // A null cnc means the recording session here. A test that wants to pass no session at all has
    // to call WzrdTblKeys itself.
    WzrdTblKeys(u"f", u"inp", tbl, u"itemPg", 1, result.get(), cnc ? cnc : &ses, path, colElm);
  }
  // Entries pile up over the calls of one test and are named r0, r1 and so on. A test that expects
  // r0 again must put a fresh element here first.
  XmlPtr result{LinkedXml().NvoElm()};
  // Answers from its pages map and notes each request in pageAsks, so a test can see that a name
  // was refused before anything was read.
  RecordingZdbs ses;
};

TEST_F(TblKeys, TheStoredPageStandsBesideTheCallingPage) {
  // asked is the full location requested. The folder is kept up to and including the last
  // separator, of whichever kind: "a\b/orders.zpl" is cut after the slash, and "a/b\orders.zpl"
  // after the backslash.
  const struct {
    const zchar* path;
    std::u16string asked;
    const char* note;
  } cases[] = {
      {u"C:\\pages\\orders.zpl", u"C:\\pages\\zd_item.zpl", "a backslash folder"},
      {u"/srv/pages/orders.zpl", u"/srv/pages/zd_item.zpl", "a slash folder"},
      {u"a\\b/orders.zpl", u"a\\b/zd_item.zpl", "the last separator of either kind"},
      {u"a/b\\orders.zpl", u"a/b\\zd_item.zpl", "the other way round"},
      {u"//127.0.0.1:7/apps/orders", u"//127.0.0.1:7/apps/zd_item.zpl", "a server location"},
      {u"orders.zpl", u"zd_item.zpl", "no separator: an empty folder part"},
      {nullptr, u"zd_item.zpl", "no location"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // Emptied per case, so the comparison below also proves that the page is asked for exactly
    // once.
    ses.pageAsks.clear();
    Look(u"item", c.path);
    EXPECT_EQ(ses.pageAsks, std::vector<std::u16string>{c.asked});
  }
  // No page was registered with the session, so all seven requests came back without one, and none
  // of them may leave an entry.
  EXPECT_EQ(result->GetChildCount(nullptr), 0u) << "no page answered: no entry";
}

TEST_F(TblKeys, EntriesFollowWhatTheDefinitionHolds) {
  // entry is the compact form of the one child expected, attributes in order, or empty where the
  // lookup must add nothing. A missing key or an index without a column drops just its own
  // attribute, but a page without an index statement gives no entry.
  const struct {
    std::u16string page;
    std::u16string entry;
    const char* note;
  } cases[] = {
      {StoredPage(), u"r0[col=f][llave1=code][llave2=name][bot=inp][tbl=item][tblPg=itemPg][pk=1]",
       "the first pk-1 column and the first non-empty index column"},
      {StoredPage(u"<index><i><c>name</c><c>grp</c></i></index>", u"3"),
       u"r0[col=f][llave1=grp][llave2=name][bot=inp][tbl=item][tblPg=itemPg][pk=1]",
       "the stored key's order gives the positions: its first column is pk 1"},
      {HandPage(u"CREATE TABLE item (code CHAR(5), name CHAR(9), CONSTRAINT pk_item PRIMARY KEY(code))",
                u"CREATE INDEX sinditem01 ON item()"),
       u"r0[col=f][llave1=code][bot=inp][tbl=item][tblPg=itemPg][pk=1]", "an index without a column: no llave2"},
      {HandPage(u"CREATE TABLE item (code CHAR(5), name CHAR(9))", u"CREATE INDEX sinditem01 ON item(name)"),
       u"r0[col=f][llave2=name][bot=inp][tbl=item][tblPg=itemPg][pk=1]", "no key: no llave1"},
      {StoredPage(u"<index/>"), u"", "no index statement: no entry"},
      {u"<pag", u"", "a page that does not parse: no entry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // A new result for each case, as otherwise the second entry would be called r1 and no longer
    // match.
    result.reset(LinkedXml().NvoElm());
    ses.pages = {{u"p/zd_item.zpl", c.page}};
    XmlPtr colElm(LinkedXml().NvoElm());
    Look(u"item", u"p/x.zpl", colElm.get());
    EXPECT_EQ(result->GetChildCount(nullptr) ? Compact(result->GetChildAt(0)) : u"", c.entry);
    // The field's own element takes the same two names.
    std::u16string copied;
    // Written in the same bracket form as the entry, so the two can be compared as text.
    for (size_t i = 0; i < colElm->GetAttCount(); ++i)
      copied += u"[" + std::u16string(colElm->GetAttName(i)) + u"=" + colElm->GetAttValAt(i) + u"]";
    std::u16string want;
    // The expected names are cut out of the entry itself. From "r0[col=f][llave1=code][bot=inp]"
    // this takes "[llave1=code]" and nothing for llave2. An empty entry leaves want empty, so the
    // field's element must then have no attribute.
    for (const zchar* a : {u"llave1", u"llave2"}) {
      const size_t at = c.entry.find(u"[" + std::u16string(a) + u"=");
      if (at != std::u16string::npos) want += c.entry.substr(at, c.entry.find(u']', at) - at + 1);
    }
    EXPECT_EQ(copied, want);
  }
  result.reset(LinkedXml().NvoElm());
  // The second page has grp first in its index, so llave2 tells which of the two pages an entry
  // came from.
  ses.pages = {{u"p/zd_item.zpl", StoredPage()}, {u"p/zd_unit.zpl", StoredPage(u"<index><i><c>grp</c><c>name</c></i></index>")}};
  Look(u"item", u"p/x.zpl");
  Look(u"unit", u"p/x.zpl");
  // Fatal, since the next two lines read children 0 and 1.
  ASSERT_EQ(result->GetChildCount(nullptr), 2u) << "r0, then r1 on the same result";
  EXPECT_EQ(Compact(result->GetChildAt(0)), u"r0[col=f][llave1=code][llave2=name][bot=inp][tbl=item][tblPg=itemPg][pk=1]");
  EXPECT_EQ(Compact(result->GetChildAt(1)), u"r1[col=f][llave1=code][llave2=grp][bot=inp][tbl=unit][tblPg=itemPg][pk=1]");
}

TEST_F(TblKeys, NamesThatLeaveTheFolderAreNeverRead) {
  // Separators, a drive prefix, double dots, a blank and the empty name. Each of them could change
  // the location built from the name or is no table name, and the refusal has to come before the
  // session is asked.
  for (const zchar* bad : {u"../item", u"a/b", u"a\\b", u"C:item", u"..", u"a..b", u"", u"it em"}) {
    SCOPED_TRACE(ToUtf8(bad));
    ses.pageAsks.clear();
    Look(bad, u"p/x.zpl");
    EXPECT_TRUE(ses.pageAsks.empty());
  }
  Look(nullptr, u"p/x.zpl");
  // Called directly because Look would replace the null session with the recording one.
  WzrdTblKeys(u"f", u"inp", u"item", u"", 1, result.get(), nullptr, u"p/x.zpl", nullptr);
  EXPECT_TRUE(ses.pageAsks.empty());
  EXPECT_EQ(result->GetChildCount(nullptr), 0u) << "no session: no entry";
  // A single dot between two names passes, while "a..b" above does not.
  ses.pages = {{u"p/zd_inv.item.zpl", StoredPage()}};
  Look(u"inv.item", u"p/x.zpl");
  EXPECT_EQ(result->GetChildCount(nullptr), 1u) << "a schema-qualified table name is a name";
}

// The page the table wizard stored, read by a real session from a folder and from a server.
class TblKeysSes : public TblKeys {
protected:
  // The session needs the host's environment, so the host is filled and published before the
  // session is created and logged in.
  void SetUp() override {
    TblKeys::SetUp();
    OpenXmlH(&netXml, &NetCnc(), api.Tbl());
    host.Api = api.Tbl();
    host.Cnc = &NetCnc();
    host.Xml = &netXml;
    // A process-wide setting that points into this fixture. TearDown has to clear it before the
    // members are destroyed.
    zdb::Env().host = &host;
    real.reset(static_cast<Zdb8s2*>(mgr.NvoZdbs(3)));
    real->SetLogin(u"ana", u"pw", u"boss", u"es");
  }
  void TearDown() override {
    // The session goes first, because its end is what the wait below looks for on the server's
    // side.
    real.reset();
    // Waits until every session the server has seen is over, so none is still closing while the
    // environment is taken away. With no sessions the condition holds at once.
    srv.WaitFor([&] {
      for (const PeerSession& s : srv.Sessions())
        if (!s.ended) return false;
      return true;
    });
    // Replaces the whole environment by a default one, which also drops the pointer to host.
    zdb::Env() = zdb::DbEnv{};
    TblKeys::TearDown();
  }
  SrvPeer srv;
  XmlTbl netXml{};
  HostCtx host{};
  MnjZdb8s2 mgr;
  // Declared after mgr, which made it, so it would be destroyed before mgr even without the reset
  // in TearDown.
  std::unique_ptr<Zdb8s2> real;
  TempDir dir;
};

TEST_F(TblKeysSes, APageTheTableWizardStoredGivesItsKeyAndIndex) {
  const std::u16string page = StoredPage();
  // An empty page would mean that the wizard refused the definition, and the lookups below would
  // then fail for the wrong reason.
  ASSERT_FALSE(page.empty());
  // The file is UTF-16 with the low byte first, announced by the mark FF FE. The letter p, 0x0070,
  // is written as 70 00.
  std::string bytes = "\xFF\xFE";
  for (zchar ch : page) {
    bytes.push_back(static_cast<char>(ch & 0xFF));
    bytes.push_back(static_cast<char>(ch >> 8));
  }
  dir.Write("zd_item.zpl", bytes);
  // orders.zpl is not written to the folder. Its path serves only to locate the stored page beside
  // it.
  Look(u"item", dir.Wide("orders.zpl").c_str(), nullptr, real.get());
  const std::u16string want = u"r0[col=f][llave1=code][llave2=name][bot=inp][tbl=item][tblPg=itemPg][pk=1]";
  ASSERT_EQ(result->GetChildCount(nullptr), 1u);
  EXPECT_EQ(Compact(result->GetChildAt(0)), want);

  std::u16string asked;
  // A std::function instead of auto, because the lambda calls itself for the children.
  std::function<void(const PeerTree&)> gather = [&](const PeerTree& t) {
    asked += t.value + u";";
    for (const PeerTree& k : t.kids) gather(k);
  };
  // Collects every text of the request and answers with the same page that was written to the
  // file, so both routes must give the same entry.
  srv.onPage = [&](const PeerSession&, const PeerReq& r) {
    for (const std::u16string& t : r.texts) asked += t + u";";
    gather(r.tree);
    PeerTree a;
    a.Add(u"ok", u"1");
    return std::make_pair(page, a);
  };
  // The entry read from the folder is dropped, so the one from the server is r0 again.
  result.reset(LinkedXml().NvoElm());
  const std::u16string loc = u"//127.0.0.1:" + FromUtf8(std::to_string(srv.Port())) + u"/apps/orders.zpl";
  Look(u"item", loc.c_str(), nullptr, real.get());
  ASSERT_EQ(result->GetChildCount(nullptr), 1u);
  EXPECT_EQ(Compact(result->GetChildAt(0)), want);
  // The shared result alone would not show where the page came from. This proves that the request
  // reached the server and named the stored page.
  EXPECT_NE(asked.find(u"zd_item"), std::u16string::npos) << ToUtf8(asked);
}

}  // namespace
