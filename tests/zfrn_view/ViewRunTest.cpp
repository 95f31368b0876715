// The catalogue page's script in the real engine on the real bridge: it compiles, and it
// runs against the database class talking to the tests' server, whose exec hook runs the
// statements in MariaDB. The field values live in the page's input fields (ZOinp.so beside
// the test program) or, for the kinds whose controls are not built, in its variables.
#include <chrono>
#include <memory>
#include <thread>

#include "support/ErrBridge.h"
#include "support/MariaDb.h"
#include "support/NetCnc.h"
#include "support/SqlPeer.h"
#include "support/SrvPeer.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn_bridge/BridgeFixture.h"
#include "zfrn_view/ViewFixture.h"

namespace {

class ViewRun : public BridgeTest {
protected:
  static void SetUpTestSuite() { db_ = new MariaDb(); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    BridgeTest::SetUp();
    // The database class library keeps the first host record it is given for the process.
    static HostCtx* process = [] {
      auto* h = new HostCtx{};
      static XmlTbl xml{};  // trees sent over real connections
      OpenXmlH(&xml, &NetCnc(), LinkedApi().Tbl());
      h->Api = LinkedApi().Tbl();
      h->Xml = &xml;
      h->Cnc = &NetCnc();
      return h;
    }();
    Frn().host = process;
    Frn().bridge = &Errs();
    Errs().errors.clear();
    Engine& e = Kept();
    if (e.scr) {
      Frn().scr = e.scr;
      Frn().scrLib = e.lib;
      Frn().nvoMnjScr = e.nvo;
      Frn().delMnjScr = e.del;
    }
    ASSERT_TRUE(db_->Ok()) << db_->Error();
    peer = std::make_unique<SqlPeer>(*db_);
    ASSERT_TRUE(peer->Ok());
    peer->Attach(srv);
    wnd.srvPag = u"127.0.0.1:" + FromUtf8(std::to_string(srv.Port()));
  }
  void TearDown() override {
    pag.reset();
    FrnCtx& f = Frn();
    if (f.scr) Kept() = Engine{f.scr, f.scrLib, f.nvoMnjScr, f.delMnjScr};
    f.scr = nullptr;
    f.scrLib = nullptr;
    BridgeTest::TearDown();
  }
  struct Engine {
    MnjScr* scr = nullptr;
    void* lib = nullptr;
    NvoMnjScrFn nvo = nullptr;
    DelMnjScrFn del = nullptr;
  };
  static Engine& Kept() {
    static Engine e;
    return e;
  }
  static ErrBridge& Errs() {
    static ErrBridge* b = new ErrBridge();
    return *b;
  }
  std::u16string Gen(const std::u16string& view) {
    XmlPtr def = XmlOf(view);
    XmlPtr result(LinkedXml().NvoElm());
    auto* ctx = static_cast<WzrdViewCtx*>(WzrdViewNew(def->GetChildAt(0), nullptr));
    EXPECT_EQ(WzrdView(ctx, result.get()), 1);
    WzrdViewDel(ctx);
    return result->GetVal();
  }
  void Compiles(const std::u16string& view) {
    const std::u16string text = Gen(view);
    pag = ZPage(text);
    EXPECT_NE(pag->ScrObj, nullptr);
    XmlPtr holder = XmlOf(text);
    const std::u16string script = holder->GetChild(u"pag", 0, 0, 0)->GetChild(u"script", 0, 0, 0)->GetVal();
    int site = 0, pos = 0;
    const zchar* msg = nullptr;
    ASSERT_NE(Frn().scr, nullptr) << "Zscr.so beside the test program";
    EXPECT_EQ(Frn().scr->ParseScr(script.c_str(), pag->AsScrPage(), &site, &pos, &msg), 1)
        << site << " at " << pos << ": " << ToUtf8(msg ? msg : u"") << " near "
        << ToUtf8(script.substr(static_cast<size_t>(std::max(0, pos - 400)), 420));
    for (auto& e : Errs().errors) ADD_FAILURE() << ToUtf8(e);
    Errs().errors.clear();
  }

  static MariaDb* db_;
  SrvPeer srv;
  std::unique_ptr<SqlPeer> peer;
  std::vector<std::u16string> shown;
};
MariaDb* ViewRun::db_ = nullptr;

TEST_F(ViewRun, ScriptsOfEveryKindCompile) {
  const std::u16string ab = Col(u"a", u"inp", u"<pk>1</pk>") + Col(u"b", u"cmb", u"<pk>2</pk>");
  const std::u16string views[] = {
      View(Col(u"a", u"inp", u"<pk>1</pk>")),
      View(ab + Col(u"g", u"grp") + Col(u"n", u"inp", u"<defView>it's \\</defView>") + Col(u"y", u"inp", u"<addlElm>Yes</addlElm>"),
           u"<per>1</per><sysTable>Y</sysTable><bZ7>1</bZ7><vfyDelSql>SELECT x FROM m WHERE a=@a AND n=@n@</vfyDelSql>"
           u"<initialCode>var x; x=1;</initialCode><extraCode>fun InitializeAddlElm() {}\rfun SetDataAddlElm() {}\rfun DeleteAddlElm() {}</extraCode>"
           u"<changesLog><e><author>A</author><ticket>T</ticket></e></changesLog>"),
      View(Col(u"k", u"edt", u"<pk>1</pk><type>3</type>") + Col(u"c", u"cmb", u"<objParams>0;A:B,C:D</objParams>") +
               Col(u"s", u"cmb", u"<objParams>1;SELECT k,d FROM x;d;k;z_session</objParams>") +
               Col(u"u", u"cmb", u"<objParams>1;SELECT k FROM y;;;other</objParams>") + Col(u"n", u"inp", u"<name>N \"q\"</name>"),
           u"<per>2</per>", u"invItem"),
  };
  for (const std::u16string& v : views) {
    SCOPED_TRACE(ToUtf8(v));
    Compiles(v);
  }
}

}  // namespace
