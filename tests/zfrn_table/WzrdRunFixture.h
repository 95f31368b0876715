// Wizard pages run for real: the page's script on the real engine and bridge, its
// database object talking to the tests' server, whose exec hook runs the statements in
// MariaDB. The field values live in the page's input fields (ZOinp.so beside the test
// program); a name without a field is a page variable.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "support/ErrBridge.h"
#include "support/MariaDb.h"
#include "support/KeptEngine.h"
#include "support/SqlPeer.h"
#include "support/SrvPeer.h"
#include "zfrn_bridge/BridgeFixture.h"
#include "zfrn_table/TableFixture.h"

class WzrdRunTest : public WithMariaDb<BridgeTest> {
protected:
  void SetUp() override {
    BridgeTest::SetUp();
    Frn().host = NetHost();
    // The suite keeps one engine, made on the bridge of the suite, for all its tests.
    Frn().bridge = &Errs();
    Errs().errors.clear();
    KeptEngine::Take();
    ASSERT_TRUE(db_->Ok()) << db_->Error();
    peer = std::make_unique<SqlPeer>(*db_);
    ASSERT_TRUE(peer->Ok());
    peer->Attach(srv);
    wnd.srvPag = u"127.0.0.1:" + FromUtf8(std::to_string(srv.Port()));
  }
  void TearDown() override {
    pag.reset();  // the page's database object closes its connection first
    KeptEngine::Keep();
    BridgeTest::TearDown();
  }
  static ErrBridge& Errs() {
    static ErrBridge* b = new ErrBridge();  // the engine keeps it to the end of the process
    return *b;
  }
  // The page's script element as the page parser reads it compiles alone, and the page
  // made from the text has its script object.
  void Compiles(const std::u16string& text) {
    pag = ZPage(text);
    EXPECT_NE(pag->ScrObj, nullptr);
    XmlPtr holder = XmlOf(text);
    const std::u16string script = holder->GetChild(u"pag", 0, 0, 0)->GetChild(u"script", 0, 0, 0)->GetVal();
    int site = 0, pos = 0;
    const zchar* msg = nullptr;
    ASSERT_NE(Frn().scr, nullptr) << "Zscr.so beside the test program";
    EXPECT_EQ(Frn().scr->ParseScr(script.c_str(), pag->AsScrPage(), &site, &pos, &msg), 1)
        << site << " at " << pos << ": " << ToUtf8(msg ? msg : u"") << " near "
        << ToUtf8(script.substr(static_cast<size_t>(std::max(0, pos - 200)), 220));
    for (auto& e : Errs().errors) ADD_FAILURE() << ToUtf8(e);
    Errs().errors.clear();
  }
  // Opens the page and runs its Main.
  void OpenPage(const std::u16string& text) {
    pag = ZPage(text);
    ASSERT_NE(pag->ScrObj, nullptr) << "the script compiles";
    for (auto& e : Errs().errors) ADD_FAILURE() << ToUtf8(e);
    ASSERT_EQ(Frn().scr->RunMain(pag->ScrObj, nullptr), 1);
  }
  // Runs a function of the page's script to its end, resuming while it waits for the
  // server; a message box is answered with `answer` and its text kept in `shown`.
  void Call(const std::u16string& call, const zchar* answer = u"1") {
    RunToEnd(call, [&](const Posted& p) {
      if (p.code != 12) return;
      shown.push_back(p.p[0]);
      wnd.SetVntRet(answer);
    });
    for (const Posted& p : Actions())
      if (p.code == 12) shown.push_back(p.p[0]);
  }
  void Set(const zchar* id, const std::u16string& v) {
    if (Base* e = Base::FindElmById(pag.get(), id)) e->SetVal(v.c_str());
    else pag->VarLst->GetChild(id, 0, 1, 0)->SetVal(v.c_str());
  }
  std::u16string Field(const zchar* id) {
    Base* e = Base::FindElmById(pag.get(), id);
    if (!e) return Var(id);
    const zchar* v = e->GetVal(0, 0, 0);
    return v ? v : u"";
  }
  // Pages a table of three rows, keyed a,b = (x'y,1), (x'y,a\) and (z,0): forward past its
  // end, back, to both ends and to the second row by its typed key. `rows` are the three
  // rows as `row` reads them from the page.
  void PagesThreeRows(const std::function<std::u16string()>& row, const std::u16string (&rows)[3], const char* pastEnd) {
    Call(u"Srch(nxt)");
    EXPECT_EQ(row(), rows[1]);
    Call(u"Srch(nxt)");
    EXPECT_EQ(row(), rows[2]);
    Call(u"Srch(nxt)");
    EXPECT_EQ(row(), rows[2]) << pastEnd;
    Call(u"Srch(prv)");
    EXPECT_EQ(row(), rows[1]);
    Call(u"Srch(ini)");
    EXPECT_EQ(row(), rows[0]);
    Call(u"Srch(end)");
    EXPECT_EQ(row(), rows[2]);
    Set(u"a", u"x'y");
    Set(u"b", u"a\\");
    Call(u"Srch(match)");
    EXPECT_EQ(row(), rows[1]);
  }
  // The page file `path` (the example wizard page) opened, its function `call` opens the
  // page the wizard stored, `stored`.
  void OpensStoredPage(const std::string& path, const zchar* call, const std::u16string& stored) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    pag = ZPage(FromUtf8(text.str()));
    ASSERT_NE(pag->ScrObj, nullptr);
    Frn().scr->RunMain(pag->ScrObj, nullptr);
    EXPECT_EQ(BridgeTest::Call(pag.get(), call), 1);
    bool opened = false;
    for (const Posted& a : Actions()) opened = opened || (!a.p.empty() && a.p[0] == stored);
    EXPECT_TRUE(opened) << ToUtf8(call) << " opens the stored page";
  }
  // Each function that reaches the server, with a period that is not two digits, shows the
  // period message and sends nothing.
  void RefusesBadPeriods() {
    const size_t before = peer->Ran().size();
    for (const char16_t* period : {u"1x", u"123", u"1; DROP TABLE x", u"", u"+1"}) {
      SCOPED_TRACE(ToUtf8(period));
      Set(u"z_per", period);
      shown.clear();
      Call(u"Srch(ini)");
      Call(u"Update(n)");
      Call(u"Delete()");
      Call(u"Search()");
      EXPECT_EQ(shown, std::vector<std::u16string>(4, u"Specify the date period you want to work"));
    }
    EXPECT_EQ(peer->Ran().size(), before) << "no statement reached the server";
  }
  // Looks up a key that no row has and whose text would end the statement's literal and
  // comment out its rest if it went in unescaped.
  void MatchesHostileKey() {
    Set(u"a", u"\\' OR 1=1 -- x");
    Set(u"b", u"k\\");
    Call(u"Srch(match)");
  }
  // The first column of each row of the query, as text.
  std::vector<std::string> Query(const std::u16string& sql) {
    MariaDb::Rows rows;
    EXPECT_TRUE(db_->Run(sql, &rows)) << db_->Error();
    std::vector<std::string> out;
    for (auto& r : rows) out.push_back(r.empty() ? "" : r[0]);
    return out;
  }

  SrvPeer srv;
  std::unique_ptr<SqlPeer> peer;
  std::vector<std::u16string> shown;  // texts of the message boxes
};
