// The web document page's server functions in the engine: the dispatch of Server and the
// portal's session check, the lookups' statements on a private MariaDB server, the save,
// delete and load requests with the document mapping, and the printed document.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DocWFixture.h"
#include "WebCheck.h"
#include "shared/ztext.h"
#include "support/MariaDb.h"
#include "support/SqlPeer.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

namespace {

using webtest::Kids;

// The batches of the requests, each answered by the hook that the test sets; the portal's
// session check answers valid unless the test says otherwise.
class DocSrv : public webtest::DocW {
protected:
  // Installs the hook that answers the engine's batches. It reads valid, sql and answer at the
  // time of the call, so a test can change them between two requests without installing it again.
  void SetUp() override {
    DocW::SetUp();
    srv.onExec = [this](const std::vector<PeerTree>& batch) {
      PeerTree t;
      bool session = false;
      // A batch counts as the session check as soon as one of its requests is named xsp.
      for (const PeerTree& q : batch) session = session || q.name == u"xsp";
      // The session check returns before the batch is recorded. An empty batches therefore means
      // that the page sent nothing beyond the check, which several tests rely on.
      if (session) {
        t.Add(u"datValidSession").Set(u"ok", valid ? u"1" : u"0").Set(u"html", u"<p>login here</p>");
        return t;
      }
      batches.push_back(batch);
      // The database answers first and the test's hook second, so the hook can add data sets to
      // the real result or keep a copy of the finished answer.
      if (sql) t = sql->RunBatch(batch);
      if (answer) answer(batch, t);
      return t;
    };
  }
  // Server of the page with mode and data; its JSON answer.
  std::u16string Post(const std::u16string& mode, const std::u16string& json) {
    // Dropping the earlier batches ties Sent and Proc to this request. Without it, a request that
    // sends nothing would seem to have sent the previous one's procedures.
    batches.clear();
    // The cookie is part of the contract: the dispatch test expects s=1 among the arguments of the
    // session check.
    return web.Call(u"Server", {{u"mode", mode}, {u"data", json}}, {{u"Cookie", u"s=1"}});
  }
  // The requests of the last batch (procedures and statements), each as name and arguments.
  std::vector<std::vector<std::u16string>> Sent() {
    // Flattens the direct children only: index 0 is the request's name and the arguments start at
    // 1. A nested tree, such as the document of docSave, is not opened; Tree does that.
    std::vector<std::vector<std::u16string>> out;
    if (batches.empty()) return out;
    for (const PeerTree& q : batches.back()) {
      std::vector<std::u16string> r{q.name};
      for (const PeerTree& k : q.kids) r.push_back(k.value);
      out.push_back(r);
    }
    return out;
  }
  // The first request of the last batch named proc (sp) and its arguments.
  const PeerTree* Proc(const std::u16string& proc) {
    // Returns null when nothing was sent or no request matches. The pointer leads into batches, so
    // it is good until the next Post clears them.
    if (batches.empty()) return nullptr;
    for (const PeerTree& q : batches.back())
      if (q.name == u"sp" && !q.kids.empty() && q.kids[0].value == proc) return &q;
    return nullptr;
  }
  // A procedure's key:value argument read back as the server does.
  std::u16string Param(const PeerTree* sp, const zchar* name) {
    // A missing request gives a text that no test expects, so the comparison fails with a readable
    // message and callers can pass the result of Proc unchecked.
    if (!sp) return u"<no request>";
    XmlTbl& x = WebEngine::Xml();
    EXml* e = x.NvoElm();
    // The arguments become children of a temporary element, because GetParam searches an element's
    // children for the key. The value is copied into v before the element is deleted.
    for (const PeerTree& k : sp->kids) e->AddChild(u"a", k.value.c_str());
    std::u16string v = e->GetParam(name, nullptr);
    x.DelElm(e);
    return v;
  }

  // Answer of the session check. Set to false, it makes the page refuse the request and hand out
  // the login text.
  bool valid = true;
  // Not owned. Null in the plain tests, whose data comes from the answer hook alone; DocSql points
  // it at its own peer.
  SqlPeer* sql = nullptr;
  // Optional last step of the hook: it gets the batch and may change the answer tree in place.
  std::function<void(const std::vector<PeerTree>&, PeerTree&)> answer;
  // Batches of the current Post in the order of their arrival, without session checks.
  std::vector<std::vector<PeerTree>> batches;
};

TEST_F(DocSrv, ServerDispatchesEveryModeAndChecksTheSession) {
  // The loop below needs a page that holds the functions of all listed modes; the smaller page
  // loaded later shows what a missing one gives.
  ASSERT_TRUE(web.Load(Page(webtest::AllOn(false)))) << ToUtf8(web.Error());
  const struct {
    const zchar* mode;
    const zchar* proc;  // the request that shows the mode reached its function
  } modes[] = {
      {u"code", u"acrMonitor"}, {u"item", u"invAux"},     {u"account", u"accAccount"}, {u"concept", u"accConcept"},
      {u"project", u"accProject"}, {u"department", u"accDepartment"}, {u"search", u"acrCustomer"},
      {u"delete", u"docDelete"}, {u"cancel", u"docDelete"}, {u"save", u"docSave"}, {u"update", u"docSave"},
      {u"folio", u"docGet"},     {u"print", u"docGet"},    {u"PrvDoc", u"docPrvDoc"},   {u"PrvItems", u"docPrvItems"},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(ToUtf8(m.mode));
    // One body serves all modes: it carries the key of each lookup plus field and val for the
    // search, so no mode ends early for want of its value.
    const std::u16string ans = Post(m.mode, u"{\"code\":\"C1\",\"field\":\"code\",\"val\":\"x\",\"account\":\"1\","
                                            u"\"concept\":\"1\",\"project\":\"1\",\"department\":\"1\",\"item\":\"I1\"}");
    EXPECT_EQ(ans.rfind(u"{", 0), 0u) << ToUtf8(ans);
    // The expected name is searched as a part of each argument. That finds a procedure's name as
    // well as a table's name inside an SQL statement, so lookups of both kinds share one check.
    // The loop starts at 1 to skip the request's own name.
    bool reached = false;
    for (const auto& r : Sent())
      for (size_t i = 1; i < r.size(); ++i) reached = reached || r[i].find(m.proc) != std::u16string::npos;
    EXPECT_TRUE(reached);
  }
  EXPECT_EQ(Post(u"nothing", u"{}"), u"{\"n\":\"\"}") << "an unknown mode: the JSON of an empty value";
  EXPECT_TRUE(batches.empty());
  ASSERT_TRUE(web.Load(Page({{u"group", u"Sales"}})));
  EXPECT_EQ(Post(u"account", u"{\"account\":\"1\"}"), u"{\"n\":\"\"}") << "a page without accounts";
  // From here on the check answers 0. The save must then return ok 0 and record no batch.
  valid = false;
  EXPECT_EQ(Post(u"save", u"{\"z_user\":\"u\",\"z_session\":\"old\"}"), u"{\"n\":\"\",\"c\":[{\"n\":\"ok\",\"v\":\"0\"}]}");
  EXPECT_TRUE(batches.empty()) << "no procedure is queued";
  // The arguments are read from the raw log of the last connection, since the hook does not record
  // the session check.
  const PeerSession s = srv.Session(srv.SessionCount() - 1);
  std::vector<std::u16string> check;
  for (const PeerReq& r : s.reqs)
    if (r.tree.name == u"xsp")
      for (const PeerTree& k : r.tree.kids) check.push_back(k.value);
  // The log may hold several checks of the connection, so the last seven values are compared. This
  // size check must come first, because end() - 7 needs at least seven elements.
  ASSERT_GE(check.size(), 7u);
  EXPECT_EQ(std::vector<std::u16string>(check.end() - 7, check.end()),
            (std::vector<std::u16string>{u"zw_webUtilH5.zpl", u"ValidSession", u"datValidSession", u"u", u"old", u"s=1",
                                         u"/docFACW.zpl/Server"}));
  // With valid still false, both ways of asking for the page give the login text. Page wraps it in
  // JSON, where the slash of </p> is escaped, and webPage returns it as plain HTML.
  const std::u16string page = web.Call(u"Page", {{u"mode", u"page"}, {u"data", u"{}"}});
  EXPECT_EQ(page, u"{\"n\":\"\",\"v\":\"<p>login here<\\/p>\"}");
  EXPECT_EQ(web.Call(u"webPage", {{u"data", u"{}"}}), u"<p>login here</p>");
}

TEST_F(DocSrv, PageAnswersThePageTextAsJson) {
  ASSERT_TRUE(web.Load(Page({{u"group", u"Sales"}})));
  // The text of webPage serves as the reference, so the test holds whatever the page contains: the
  // JSON answer must carry the same text.
  const std::u16string direct = web.Call(u"webPage", {{u"data", u"{}"}});
  const std::u16string json = web.Call(u"Page", {{u"mode", u"page"}, {u"data", u"{}"}});
  webtest::ExpectPageJson(json, direct);
}

}  // namespace

namespace {

// The lookups' statements run on a private MariaDB server holding the tables they name.
class DocSql : public DocSrv {
protected:
  // The base installs the hook first. Then the server gets its tables, and at the end sql and
  // answer are set, so the statements of later requests run on real tables.
  void SetUp() override {
    DocSrv::SetUp();
    ASSERT_TRUE(db.Ok()) << db.Error();
    // Customers and suppliers share one column list and the same rows, so the page finds the same
    // parties on either side.
    const char* party = " (z_code VARCHAR(20), z_name VARCHAR(40), z_tin VARCHAR(20), z_addr1 VARCHAR(40), "
                        "z_addr2 VARCHAR(40), z_addr3 VARCHAR(40), z_trader VARCHAR(20), z_crdlimit DECIMAL(12,2), "
                        "z_crdlimitcurr VARCHAR(5), z_dayscred INT, z_shipto1 VARCHAR(40), z_shipto2 VARCHAR(40), "
                        "z_shipto3 VARCHAR(40), z_discount1 DECIMAL(5,2), z_discount2 DECIMAL(5,2), z_discount3 DECIMAL(5,2))";
    // The rows are chosen for quoting and patterns: a code with a quote, O'B, one that ends in a
    // backslash, X\, and two names that differ in 50% and 5 followed by a blank. The doubled
    // backslashes are C++ escapes; SQL removes the second layer.
    const std::string rows = " (z_code, z_name) VALUES ('C1','Ann'), ('O\\'B','Bob O\\'Neil'), ('X\\\\','Carl'), "
                             "('D50','Dora 50% off'), ('E5','Eve 5 off')";
    ASSERT_TRUE(db.Run(std::string("CREATE TABLE acrCustomer") + party + "; CREATE TABLE acpSupplier" + party +
                       "; INSERT INTO acrCustomer" + rows + "; INSERT INTO acpSupplier" + rows))
        << db.Error();
    ASSERT_TRUE(db.Run("CREATE TABLE invItem (z_code VARCHAR(20), z_barcode VARCHAR(20), z_dscr VARCHAR(40), "
                       "z_currency VARCHAR(5), z_unit VARCHAR(5), z_unit2 VARCHAR(5), z_factor INT, z_cost DECIMAL(12,2), "
                       "z_price DECIMAL(12,2), z_btax INT, z_tax DECIMAL(5,2), z_tax2 DECIMAL(5,2), z_serial INT, "
                       "z_lot INT, z_customs INT, z_smc INT, z_location INT, z_status INT); "
                       "INSERT INTO invItem (z_code, z_barcode, z_dscr, z_unit) VALUES ('I1','111','Bolt','pc'), "
                       "('I2','BAR1','Nut','pc'), ('I\\'3\\\\','333','Odd','pc')"))
        << db.Error();
    for (const char* t : {"accConcept", "accProject", "accDepartment"})
      ASSERT_TRUE(db.Run(std::string("CREATE TABLE ") + t + " (z_code VARCHAR(20), z_dscr VARCHAR(40), z_level CHAR(1)); "
                         "INSERT INTO " + t + " VALUES ('10','Ten','L'), ('1','One','G'), ('Q\\'\\\\','Quote','L')"));
    ASSERT_TRUE(db.Run("CREATE TABLE accAccount (z_account VARCHAR(20), z_dscr VARCHAR(40), z_level CHAR(1)); "
                       "INSERT INTO accAccount VALUES ('1101','Cash','L'), ('11','Assets','G')"));
    peer = std::make_unique<SqlPeer>(db);
    ASSERT_TRUE(peer->Ok());
    // From now on the hook runs each recorded batch through the peer, which the fixture owns.
    sql = peer.get();
    // Keeps a copy of the complete answer for Col. A test that sets its own hook replaces this one
    // and has to fill last itself.
    answer = [this](const std::vector<PeerTree>&, PeerTree& t) { last = t; };
  }
  // The values of a column of a data set of the last answer.
  std::vector<std::u16string> Col(const std::u16string& ds, const std::u16string& col) {
    // A missing data set and one without rows both give an empty list, so a test for no row
    // accepts either. Otherwise the values stand in row order, and the comparisons depend on it.
    std::vector<std::u16string> out;
    if (const PeerTree* d = last.Kid(ds))
      for (const PeerTree& r : d->kids) out.push_back(r.AttOr(col));
    return out;
  }
  // Builds the request body from pairs. JsonStr quotes and escapes the values, so quotes and
  // backslashes arrive as typed; the keys are written as they are and must be plain names. A
  // length above 1 means that a pair is already there and a comma is due.
  static std::u16string Json(std::initializer_list<std::pair<const char*, std::u16string>> kv) {
    std::string j = "{";
    for (const auto& [k, v] : kv) j += (j.size() > 1 ? "," : "") + std::string("\"") + k + "\":" + webtest::JsonStr(v);
    return FromUtf8(j + "}");
  }

  // Declared before peer, which is built from it. Members are destroyed in reverse order, so the
  // peer goes first.
  MariaDb db;
  std::unique_ptr<SqlPeer> peer;
  // The answer to the last recorded batch. A Post that sends none leaves the earlier one in place.
  PeerTree last;
};

TEST_F(DocSql, ThePartyLookupSelectsItsRowAndQuotesItsArguments) {
  ASSERT_TRUE(web.Load(Page(webtest::AllOn(false))));
  // A null name stands for a code without a row, for which the result must be empty.
  const struct {
    std::u16string code;
    const zchar* name;
  } cases[] = {{u"C1", u"Ann"}, {u"O'B", u"Bob O'Neil"}, {u"X\\", u"Carl"}, {u"none", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.code));
    // The branch holds a quote and a comma, the characters that would end an SQL text or an
    // argument in the list. The checks below want it back whole, as B'1,x.
    Post(u"code", Json({{"code", c.code}, {"branch", u"B'1,x"}, {"date", u"2024-01-10"}, {"currency", u"USD"},
                        {"rate", u"20"}}));
    EXPECT_EQ(Col(u"dCode", u"z_name"), c.name ? std::vector<std::u16string>{c.name} : std::vector<std::u16string>{});
    const PeerTree* mon = Proc(u"acrMonitor");
    EXPECT_EQ(Param(mon, u"code"), c.code);
    EXPECT_EQ(Param(mon, u"branch"), u"B'1,x");
    // The same request also asks for the portfolio, with the date and rate of the body and an
    // advance of 1 that the body does not contain.
    const PeerTree* port = Proc(u"acrPortfolio");
    EXPECT_EQ(Param(port, u"date"), u"2024-01-10");
    EXPECT_EQ(Param(port, u"rate"), u"20");
    EXPECT_EQ(Param(port, u"advance"), u"1");
  }
  // The rate is sent as a number. From 1,branch:X only 1 is left, and the branch stays empty
  // because the body names none; an empty rate stays empty and 2.5 passes unchanged.
  for (const auto& [rate, sent] : {std::pair<std::u16string, std::u16string>{u"1,branch:X", u"1"}, {u"", u""}, {u"2.5", u"2.5"}}) {
    Post(u"code", Json({{"code", u"C1"}, {"rate", rate}}));
    EXPECT_EQ(Param(Proc(u"acrPortfolio"), u"rate"), sent) << ToUtf8(rate);
    EXPECT_EQ(Param(Proc(u"acrPortfolio"), u"branch"), u"") << "no argument was added";
  }
  // This looks for the column's name and not its value, since the test rows leave z_dayscred null.
  EXPECT_NE(Post(u"code", Json({{"code", u"C1"}})).find(u"{\"n\":\"z_dayscred\""), std::u16string::npos);
  Post(u"code", Json({{"code", u""}}));
  EXPECT_TRUE(batches.empty()) << "an empty code sends no request";
}

TEST_F(DocSql, TheItemLookupFallsBackToTheBarcodeOnTheSupplierSide) {
  // Gender P selects the supplier side. No item has the code BAR1, so the row of I2 can only come
  // from its barcode.
  ASSERT_TRUE(web.Load(Page({{u"gender", u"P"}, {u"z_pginv", u"1"}})));
  Post(u"item", Json({{"item", u"BAR1"}, {"branch", u"B1"}}));
  EXPECT_EQ(Col(u"zml", u"z_code"), std::vector<std::u16string>{u"I2"});
  Post(u"item", Json({{"item", u"I'3\\"}, {"branch", u"B1"}}));
  EXPECT_EQ(Col(u"zml", u"z_dscr"), std::vector<std::u16string>{u"Odd"});
  ASSERT_TRUE(web.Load(Page({{u"z_pginv", u"1"}})));
  // Replaces the fixture's hook: the item still comes from the database, and two stock rows are
  // added to it. Copying to last comes at the end, so the copy holds both.
  answer = [this](const std::vector<PeerTree>&, PeerTree& t) {
    PeerTree& st = t.Add(u"datAuxStock");
    st.Add(u"r0").Set(u"z_q", u"5").Set(u"z_out", u"1").Set(u"z_lot", u"L1");
    st.Add(u"r1").Set(u"z_q", u"3").Set(u"z_out", u"0");
    last = t;
  };
  const std::u16string ans = Post(u"item", Json({{"item", u"I1"}, {"store", u"S1"}}));
  EXPECT_EQ(Col(u"zml", u"z_dscr"), std::vector<std::u16string>{u"Bolt"});
  // A stock row with z_out 1 has its quantity negated, so 5 becomes -5. The row with z_out 0 keeps
  // its 3.
  EXPECT_NE(ans.find(u"{\"n\":\"z_q\",\"v\":\"-5\"}"), std::u16string::npos) << ToUtf8(ans);
  EXPECT_NE(ans.find(u"{\"n\":\"z_q\",\"v\":\"3\"}"), std::u16string::npos);
}

TEST_F(DocSql, TheAccountingLookupsTakeTheLastLevelOnly) {
  ASSERT_TRUE(web.Load(Page({{u"z_pgacc", u"1"}})));
  // Account 1101 has level L and is found. Account 11 exists too, but with level G, so the second
  // request must give no row.
  Post(u"account", Json({{"account", u"1101"}, {"date", u"2024-01-10"}}));
  EXPECT_EQ(Col(u"data", u"z_dscr"), std::vector<std::u16string>{u"Cash"});
  Post(u"account", Json({{"account", u"11"}}));
  EXPECT_TRUE(Col(u"data", u"z_dscr").empty());
  for (const auto& [mode, table] : {std::pair<const zchar*, const zchar*>{u"concept", u"accConcept"},
                                    {u"project", u"accProject"}, {u"department", u"accDepartment"}}) {
    SCOPED_TRACE(ToUtf8(mode));
    // The body is written by hand because the mode is also the key. Its doubled backslash is
    // JSON's escape, so the server receives Q'\, the code of the Quote row.
    Post(mode, u"{\"" + std::u16string(mode) + u"\":\"Q'\\\\\"}");
    EXPECT_EQ(Col(u"data", u"z_dscr"), std::vector<std::u16string>{u"Quote"});
    // Code 1 exists in the three tables with level G. An empty result shows that the level is
    // checked and not merely the code.
    Post(mode, u"{\"" + std::u16string(mode) + u"\":\"1\"}");
    EXPECT_TRUE(Col(u"data", u"z_dscr").empty());
  }
}

TEST_F(DocSql, TheSearchFindsTheTextLiterally) {
  ASSERT_TRUE(web.Load(Page({{u"z_pginv", u"1"}})));
  // Each value would give other rows if it were used as a pattern. A bare % would match the five
  // parties but must find just Dora's 50%. An underscore in 5_ would match the 0 of 50% and the
  // blank after Eve's 5, yet the list is empty.
  const struct {
    const zchar* field;
    std::u16string val;
    std::vector<std::u16string> names;
  } cases[] = {
      {u"code", u"O'", {u"Bob O'Neil"}},
      {u"code", u"%", {u"Dora 50% off"}},
      {u"code", u"5_", {}},
      {u"code", u"\\", {u"Carl"}},
      {u"code", u"n", {u"Ann", u"Bob O'Neil"}},
      {u"item", u"'", {u"Odd"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.val));
    Post(u"search", Json({{"field", c.field}, {"val", c.val}}));
    // Parties are compared by name and items by description, in the order in which the rows come
    // back.
    EXPECT_EQ(Col(u"zml", std::u16string(c.field) == u"code" ? u"z_name" : u"z_dscr"), c.names);
  }
}

}  // namespace

namespace {

// The stored document tree of the last docSave, as names and values.
std::u16string Tree(const PeerTree& t) {
  // Writes a node as name=value(children), with blanks between the children and empty parts left
  // out. The root of a stored document has no name, so the expected texts start with a bracket.
  std::u16string out = t.name;
  if (!t.value.empty()) out += u"=" + t.value;
  if (!t.kids.empty()) {
    out += u"(";
    for (size_t i = 0; i < t.kids.size(); ++i) out += (i ? u" " : u"") + Tree(t.kids[i]);
    out += u")";
  }
  return out;
}

TEST_F(DocSrv, SaveStoresWhatQualifiesAndDeleteSaysCancelOrNot) {
  ASSERT_TRUE(web.Load(Page({{u"z_pginv", u"1"}, {u"z_pg", u"00000200000001"}})));
  // The values sit on both sides of the rule for storing: filled fields, a total of 0, empty
  // texts, one comment of blanks alone and one with blanks around it.
  const std::u16string data =
      u"{\"branch\":\"01\",\"type\":\"FAC\",\"folio\":\"\",\"date\":\"2024-01-10\",\"code\":\"C1\",\"refer\":\"\","
      u"\"total\":\"0\",\"discount1\":\"10\",\"interest\":\"5\",\"interestp\":\"2\",\"comment\":\"\",\"amount\":\"116\","
      u"\"items\":[{\"z_item\":\"I1\",\"z_comment\":\"  \"},{\"z_item\":\"I2\",\"z_comment\":\" two \"}]}";
  // Answers docSave alone with success and the new folio 16. Other requests in the batch get
  // nothing.
  answer = [](const std::vector<PeerTree>& b, PeerTree& t) {
    for (const PeerTree& q : b)
      if (q.name == u"sp" && !q.kids.empty() && q.kids[0].value == u"docSave") {
        t.Add(u"dRes").Set(u"ok", u"1").Set(u"z_folio", u"16");
        t.Add(u"datDoc").Add(u"z_folio", u"16");
      }
  };
  const std::u16string ans = Post(u"save", data);
  const PeerTree* sp = Proc(u"docSave");
  // The pointer and the number of arguments are checked with ASSERT, since the lines below use
  // both directly.
  ASSERT_NE(sp, nullptr);
  ASSERT_GE(sp->kids.size(), 5u);
  // The order is that of the mapping and not of the request: interestp comes before interest
  // although the body has them the other way round. In itemsExtra the comment is trimmed to two,
  // and the row keeps the name r1 of its grid row, so the two still belong together after r0 was
  // dropped.
  EXPECT_EQ(Tree(sp->kids[1]), u"(z_branch=01 z_type=FAC z_date=2024-01-10 z_code=C1 z_discount1=10 z_interestp=2 "
                               u"z_interest=5 z_amount=116 z_items(r0(z_item=I1 z_comment=  ) r1(z_item=I2 z_comment= two )) "
                               u"itemsExtra(r1(z_comment=two)))")
      << "a total of 0, an empty reference and comment stay out; the grid is kept; a blank comment gives no row";
  EXPECT_EQ(sp->kids[2].value, u"update:");
  EXPECT_EQ(sp->kids[3].value, u"data:dRes");
  EXPECT_EQ(sp->kids[4].value, u"getDocData:datDoc");
  EXPECT_NE(ans.find(u"{\"n\":\"ok\",\"v\":\"1\"}"), std::u16string::npos);
  // The page reads z_folio from datDoc and returns it under the client's name folio.
  EXPECT_NE(ans.find(u"{\"n\":\"folio\",\"v\":\"16\"}"), std::u16string::npos);
  Post(u"update", data);
  // Save and update send the same procedure; the flag after update: is what tells them apart,
  // empty for a new document and 1 for an existing one.
  EXPECT_EQ(Proc(u"docSave")->kids[2].value, u"update:1");
  for (const auto& [mode, cancel] : {std::pair<const zchar*, const zchar*>{u"delete", u"cancel:"}, {u"cancel", u"cancel:1"}}) {
    // The quote in the branch must reach the procedure as it is. Both modes call docDelete and
    // differ in the cancel argument, which is compared by its position, after the procedure's name
    // and three other arguments.
    Post(mode, u"{\"branch\":\"0'1\",\"type\":\"FAC\",\"folio\":\"15\"}");
    const PeerTree* del = Proc(u"docDelete");
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(Param(del, u"branch"), u"0'1");
    EXPECT_EQ(del->kids[4].value, cancel);
  }
}

TEST_F(DocSrv, PortfolioAndAccountsLeaveTheirFieldsOut) {
  // The body fills the fields of both kinds of page, so what is missing in the stored tree was
  // left out by the page and not by the client.
  const std::u16string data = u"{\"tin\":\"T1\",\"trader\":\"S\",\"dueDays\":\"30\",\"dueDate\":\"2024-02-10\",\"terms\":\"x\","
                              u"\"toassign\":\"4\",\"assign\":\"0\",\"tPortfolio\":[{\"z_folio\":\"F1\"}]}";
  // The answer offers a value for each field in question, also on the page that must not use it. A
  // field absent from the JSON was therefore dropped by the mapping.
  answer = [](const std::vector<PeerTree>&, PeerTree& t) {
    PeerTree& d = t.Add(u"datDoc");
    for (const zchar* f : {u"z_tin", u"z_trader", u"z_duedays", u"z_duedate", u"z_terms", u"z_toassign"}) d.Add(f, u"v");
  };
  ASSERT_TRUE(web.Load(Page({{u"z_pgprt", u"1"}})));
  Post(u"save", data);
  // With the portfolio on, toassign and the grid are stored, and the grid's name changes from
  // tPortfolio to z_portfolio. The assign value is not part of the document; it travels as an
  // argument of its own.
  EXPECT_EQ(Tree(Proc(u"docSave")->kids[1]), u"(z_toassign=4 z_portfolio(r0(z_folio=F1)))");
  EXPECT_EQ(Param(Proc(u"docSave"), u"assign"), u"0");
  // Loading applies the same rule as saving: the five fields are gone although the answer holds
  // them, while toassign comes through.
  std::u16string ans = Post(u"folio", u"{\"branch\":\"01\",\"all\":\"Y\",\"assign\":\"0\"}");
  for (const zchar* k : {u"\"tin\"", u"\"trader\"", u"\"dueDays\"", u"\"dueDate\"", u"\"terms\""})
    EXPECT_EQ(ans.find(k), std::u16string::npos) << ToUtf8(k);
  EXPECT_NE(ans.find(u"{\"n\":\"toassign\",\"v\":\"v\"}"), std::u16string::npos);
  EXPECT_EQ(Param(Proc(u"docGet"), u"z_all"), u"Y");
  ASSERT_TRUE(web.Load(Page({{u"z_pgacc", u"1"}})));
  Post(u"save", data);
  // Accounts behave differently: tin and trader are stored here, and so the load below must return
  // tin as well.
  EXPECT_EQ(Tree(Proc(u"docSave")->kids[1]), u"(z_tin=T1 z_trader=S)") << "no due fields or terms with accounts";
  ans = Post(u"folio", u"{}");
  EXPECT_EQ(ans.find(u"\"dueDays\""), std::u16string::npos);
  EXPECT_NE(ans.find(u"{\"n\":\"tin\",\"v\":\"v\"}"), std::u16string::npos);
}

TEST_F(DocSrv, FolioConvertsTheCreditLimitAndReturnsTheMapping) {
  ASSERT_TRUE(web.Load(Page({{u"z_pg", u"00001"}})));
  // Supplies a stored document, a credit limit in EUR with its rate, and the debit and credit
  // sums, each in the data set from which the page reads it.
  answer = [](const std::vector<PeerTree>&, PeerTree& t) {
    PeerTree& d = t.Add(u"datDoc");
    d.Add(u"z_folio", u"15");
    d.Add(u"z_date", u"2024-01-10 00:00:00");
    d.Add(u"z_code", u"C1");
    d.Add(u"z_reference", u"R<1>");
    t.Add(u"dCode2").Add(u"r0").Set(u"z_crdlimit", u"2000").Set(u"z_crdlimitcurr", u"EUR");
    t.Add(u"dCrdLimitRate2").Add(u"r0").Set(u"z_rate", u"20");
    t.Add(u"dBal2").Add(u"r0").Set(u"z_debit", u"500").Set(u"z_credit", u"200");
  };
  const std::u16string ans = Post(u"folio", u"{\"branch\":\"01\",\"type\":\"FAC\",\"folio\":\"15\"}");
  // The limit is converted with the rate: 2000 at 20 gives 40000. The balance is debit less
  // credit, 500 - 200 = 300.
  EXPECT_NE(ans.find(u"{\"n\":\"crdLimit\",\"v\":\"40000\"}"), std::u16string::npos) << ToUtf8(ans);
  EXPECT_NE(ans.find(u"{\"n\":\"balance\",\"v\":\"300\"}"), std::u16string::npos);
  // The time part of the stored date is cut off, so the client gets a plain date.
  EXPECT_NE(ans.find(u"{\"n\":\"date\",\"v\":\"2024-01-10\"}"), std::u16string::npos);
  EXPECT_NE(ans.find(u"{\"n\":\"nxtfolio\",\"v\":\"15\"}"), std::u16string::npos);
  // The reference returns with its angle brackets as they are: a JSON value is not escaped as
  // HTML.
  EXPECT_NE(ans.find(u"{\"n\":\"refer\",\"v\":\"R<1>\"}"), std::u16string::npos);
  EXPECT_EQ(Param(Proc(u"docGet"), u"folio"), u"15");
  // The client's bPrvDoc becomes the prev argument of docGet.
  Post(u"folio", u"{\"branch\":\"01\",\"type\":\"FAC\",\"folio\":\"15\",\"bPrvDoc\":\"1\"}");
  EXPECT_EQ(Param(Proc(u"docGet"), u"prev"), u"1");
  const std::u16string prv = Post(u"folio", u"{\"bPrvDoc\":\"1\"}");
  EXPECT_EQ(prv.find(u"\"nxtfolio\""), std::u16string::npos) << "a previous document leaves the folios to the client";
}

}  // namespace
