// The report script's data function runs in the real engine on the real bridge, with the
// database class talking to the tests' server, whose exec hook runs the statements in
// MariaDB: hostile texts select exactly their rows, and a number parameter that is no
// number sends no statement; a typed catalogue code finds exactly its own record.
#include <chrono>
#include <memory>
#include <thread>

#include "support/ErrBridge.h"
#include "support/MariaDb.h"
#include "support/NetCnc.h"
#include "support/SqlPeer.h"
#include "support/SrvPeer.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn_bridge/BridgeFixture.h"
#include "zfrn_report_wzrd/RepGolden.h"

namespace {

using Str = std::u16string;

// A local report over table notes, with a text parameter x and a number parameter n; Go()
// runs GetData over a page record of the fields' values and keeps the notes it answered.
const Str kDef =
    u"<d><rep>R</rep><local>1</local><cols><c><col>note</col><data>A</data></c></cols><header><h><tit>T</tit></h></header>"
    u"<limits><p><id>x</id><txt>X</txt></p><p><id>n</id><txt>N</txt><type>1</type></p></limits>"
    u"<query><q><stmt>SELECT note FROM notes WHERE a=_z@(x) AND k&gt;=_z@(n) ORDER BY note</stmt><data>A</data></q></query>"
    u"<extraCode>fun Go() { var pag,r,s=\"\"; setXml(pag,\"x\",frn.get(\"x\")); setXml(pag,\"n\",frn.get(\"n\"));\r"
    u" r=GetData(pag); for(var i=0,m=nXml(r,\"A\");i&lt;m;i++) s=s&getXmlAtt(r,\"A\",\"r\"&i,\"note\")&\";\";"
    u" frn.set(\"got\",s); }\r"
    u"fun Bad() { var pag,r; setXml(pag,\"x\",\"x\"); setXml(pag,\"n\",\"1 OR 1=1\"); r=GetData(pag); frn.set(\"got\",\"[\"&r&\"]\"); }"
    u"</extraCode></d>";

// A local report with a catalogue field c over table cust (key k, description dscr), the
// last key first when the code matches nothing.
const Str kCodeDef =
    u"<d><rep>R</rep><local>1</local><cols><c><col>note</col><data>A</data></c></cols><header><h><tit>T</tit></h></header>"
    u"<limits><p><id>c</id><txt>C</txt><but>edt</but><link>dscr</link><stmt>_z_catalog(recSearch,cust,k)</stmt><F>1</F></p>"
    u"</limits><query><q><stmt>SELECT note FROM notes</stmt><data>A</data></q></query></d>";

class RepRun : public BridgeTest {
protected:
  static void SetUpTestSuite() { db_ = new MariaDb(); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    BridgeTest::SetUp();
    static HostCtx* process = [] {
      auto* h = new HostCtx{};
      static XmlTbl xml{};
      OpenXmlH(&xml, &NetCnc(), LinkedApi().Tbl());
      h->Api = LinkedApi().Tbl();
      h->Xml = &xml;
      h->Cnc = &NetCnc();
      return h;
    }();
    Frn().host = process;
    Frn().bridge = &Errs();
    Errs().errors.clear();
    ASSERT_TRUE(db_->Ok()) << db_->Error();
    peer = std::make_unique<SqlPeer>(*db_);
    ASSERT_TRUE(peer->Ok());
    peer->Attach(srv);
    wnd.srvPag = u"127.0.0.1:" + FromUtf8(std::to_string(srv.Port()));
  }
  void TearDown() override {
    pag.reset();
    BridgeTest::TearDown();
  }
  void Open(const Str& def = kDef) {
    XmlPtr args = WzrdArgs(u"report", def);
    args->AddChild(u"r2", u"");
    args->AddChild(u"r3", u"");
    XmlPtr result(LinkedXml().NvoElm());
    ASSERT_EQ(WzrdRep(result.get(), args.get(), nullptr, u""), 1);
    pag = ZPage(result->GetVal());
    ASSERT_NE(pag->ScrObj, nullptr) << "the script compiles";
    ASSERT_EQ(Frn().scr->RunMain(pag->ScrObj, nullptr), 1);
  }
  // Runs a function of the script to its end, resuming while it waits for the server.
  void Go(const zchar* call = u"Go()") {
    MnjScr* mgr = Frn().scr;
    int done = 0, steps = 0;
    mgr->ExecFun(pag->ScrObj, call, 0, 1, &done, &steps, nullptr, nullptr, nullptr, nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < until) {
      Actions();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      mgr->ExecFun(pag->ScrObj, nullptr, 0, 0, &done, &steps, nullptr, nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(done, 1) << ToUtf8(call) << " ran to its end";
    for (auto& e : Errs().errors) ADD_FAILURE() << ToUtf8(e);
    Errs().errors.clear();
  }
  // The page's input fields (ZOinp.so beside the test program) hold what the user typed.
  void Set(const zchar* id, const Str& v) {
    Base* e = Base::FindElmById(pag.get(), id);
    ASSERT_NE(e, nullptr) << ToUtf8(id);
    e->SetVal(v.c_str());
  }

  static ErrBridge& Errs() {
    static ErrBridge* b = new ErrBridge();  // the engine keeps it to the end of the process
    return *b;
  }
  static MariaDb* db_;
  SrvPeer srv;
  std::unique_ptr<SqlPeer> peer;
};
MariaDb* RepRun::db_ = nullptr;

TEST_F(RepRun, ParametersSelectExactlyTheirRows) {
  ASSERT_TRUE(db_->Run(u"DROP TABLE IF EXISTS notes; CREATE TABLE notes (a VARCHAR(40), k INT, note VARCHAR(20));"
                       u"INSERT INTO notes VALUES ('x''y',1,'q1'),('a\\\\',1,'bs'),('\\' OR 1=1 -- ',1,'or'),"
                       u"('x''y',5,'q5'),('other',9,'o')"))
      << db_->Error();
  Open();
  struct Row {
    Str x, n, got;
    bool sent;
    const char* note;
  } rows[] = {
      {u"x'y", u"0", u"q1;q5;", true, "an apostrophe"},
      {u"x'y", u"2", u"q5;", true, "the number limits"},
      {u"x'y", u"", u"q1;q5;", true, "an empty number is 0"},
      {u"a\\", u"0", u"bs;", true, "a trailing backslash"},
      {u"' OR 1=1 -- x", u"0", u"", true, "a hostile text is a text"},
      {u"x'y", u"1 OR 1=1", u"", true, "a number field keeps only its digits: 111 selects nothing"},
      {u"x'y", u"-1.5", u"q1;q5;", true, "a signed decimal is a number"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Set(u"x", r.x);
    Set(u"n", r.n);
    const size_t before = peer->Ran().size();
    Go();
    EXPECT_EQ(ToUtf8(Var(u"got")), ToUtf8(r.got));
    EXPECT_EQ(peer->Ran().size() > before, r.sent);
  }
  // A number parameter that is no number reaches GetData past the field: no statement goes.
  const size_t before = peer->Ran().size();
  Go(u"Bad()");
  EXPECT_EQ(peer->Ran().size(), before);
  EXPECT_EQ(ToUtf8(Var(u"got")), "[]");
}

TEST_F(RepRun, CatalogueCodeFindsExactlyItsRecord) {
  ASSERT_TRUE(db_->Run(u"DROP TABLE IF EXISTS cust; CREATE TABLE cust (k VARCHAR(40), dscr VARCHAR(20));"
                       u"INSERT INTO cust VALUES ('a\\\\','bs'),('x''y','apo'),('\\' OR 1=1 -- k','or'),('zz','last')"))
      << db_->Error();
  Open(kCodeDef);
  struct Row {
    Str code, kept, link;
    const char* note;
  } rows[] = {
      {u"x'y", u"x'y", u"apo", "an apostrophe"},
      {u"a\\", u"a\\", u"bs", "a trailing backslash"},
      {u"' OR 1=1 -- k", u"' OR 1=1 -- k", u"or", "a hostile code is only a code"},
      {u"x' OR '1'='1", u"zz", u"last", "no such code: the last record, not the first of all"},
      {u"a\\' OR 1=1 -- ", u"zz", u"last", "a backslash does not free the apostrophe"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Set(u"c", r.code);
    const size_t before = peer->Ran().size();
    Go(u"Codec()");
    EXPECT_EQ(ToUtf8(Var(u"c")), ToUtf8(r.kept));
    EXPECT_EQ(ToUtf8(Var(u"linkc")), ToUtf8(r.link));
    EXPECT_GT(peer->Ran().size(), before) << "the code went to the server";
  }
}

}  // namespace
