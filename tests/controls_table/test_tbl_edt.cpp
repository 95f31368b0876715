// The edit table end to end: pages built by the element factory whose "tbl" is hosted by
// ZOtbl.so, the real script bridge binding it, and ZDB9 and ZDB7 objects talking to the
// tests' server over TCP.
#include <dlfcn.h>

#include <functional>

#include "ClsDb7.h"
#include "ClsDb8.h"
#include "MnjScrDrv2.h"
#include "ScrCtx.h"
#include "common/DbEnv.h"
#include "common/ObjDbBase.h"
#include "support/NetCnc.h"
#include "support/SrvPeer.h"
#include "support/TestPlugins.h"
#include "tests/controls_table/TblHostFixture.h"
#include "tests/controls_table/TblPeek.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"

namespace {

std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }

PeerTree Row(std::initializer_list<std::u16string> cells) {
  PeerTree r;
  r.name = u"row";
  int i = 0;
  for (const auto& c : cells) r.Set(u"c" + Num(i++), c);
  return r;
}

// The test plug-ins' folder with ZOtbl.so copied in, so that a page may hold both.
class TblEdtTest : public TblHostTest {
protected:
  void SetUp() override {
    TblHostTest::SetUp();
    UseTestPlugins(api);
    // Trees travel over the real connections: the XML library opened on their table.
    OpenXmlH(&xml, &NetCnc(), api.Tbl());
    Frn().xml = &xml;
    ctx.Xml = &xml;
    GetScrCtx().bridge = &bridge;
    GetScrCtx().host = &ctx;
    ctx.Api = api.Tbl();
    ctx.Cnc = &NetCnc();
    zdb::Env().host = &ctx;
    zdb::Env().drv = &drv;
  }
  // The objects go before their page, as a page deletes its script objects first.
  void TearDown() override {
    objs.clear();
    pag.reset();
    srv.WaitFor([&] {
      for (const PeerSession& s : srv.Sessions())
        if (!s.ended) return false;
      return true;
    });
    GetScrCtx().bridge = nullptr;
    GetScrCtx().host = nullptr;
    zdb::Env() = zdb::DbEnv{};
    TblHostTest::TearDown();
  }
  struct ObjDel {
    void operator()(ObjExtern* o) const { delete o; }
  };
  ObjExtern* Keep(ObjExtern* o) {
    objs.emplace_back(o);
    return o;
  }
  void Drop(ObjExtern* o) {
    for (auto& p : objs)
      if (p.get() == o) p.reset();
  }
  // A call as the engine makes it, with text arguments.
  void Call(ObjExtern* o, const zchar* method, const std::vector<std::u16string>& args) {
    std::vector<EXml*> held;
    o->BeginCall(method);
    for (const auto& a : args) {
      held.push_back(xml.NvoElm());
      held.back()->SetVal(a.c_str());
      o->AddArg(held.back());
    }
    EXml* result = xml.NvoElm();
    int ok = 0, wait = 0;
    o->Invoke(1, 1, &ok, &wait, nullptr, nullptr, nullptr, result);
    for (EXml* e : held) xml.DelElm(e);
    xml.DelElm(result);
  }
  // The last cursor request the server read (opcode 6).
  PeerTree Sent(int op = 6) {
    const PeerSession s = srv.Session(0);
    for (size_t i = s.reqs.size(); i-- > 0;)
      if (s.reqs[i].op == op) return s.reqs[i].tree;
    return {};
  }
  BotonVrt* Table(PagZ* pag, const zchar* id = u"grid") {
    ObjetoX* h = ObjetoX::From(Base::FindElmById(pag, id));
    return h ? h->GetCtl() : nullptr;
  }
  static int ZtDataSrcs() {
    void* m = dlopen((TestPluginDir() + "/ZOzt.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!m) return -1;
    auto f = reinterpret_cast<int (*)()>(dlsym(m, "ZOztDataSrcs"));
    const int n = f ? f() : -1;
    dlclose(m);
    return n;
  }

  XmlTbl xml{};
  std::unique_ptr<PagZ> pag;  // the page of the test, after its objects
  MnjFrnScr2 bridge;
  MnjScrDrv2 drv;
  ClsDb8 cls8;
  ClsDb7 cls7;
  PeerTree reply;  // the peer's answer: it outlives the peer, which still answers in TearDown
  SrvPeer srv;
  std::vector<std::unique_ptr<ObjExtern, ObjDel>> objs;
};

int CountingRows(void* user, EXml*, EXml*) {
  ++*static_cast<int*>(user);
  return 1;
}

TEST_F(TblEdtTest, TheBridgeBindsOnlyATablesControl) {
  pag = ZPage(u"<pag><tbl id='grid'><col id='a'/></tbl><zz id='z' dll='ZOzt'/><grp id='g'/></pag>");
  BotonVrt* t = Table(pag.get());
  ASSERT_NE(t, nullptr);
  ASSERT_NE(Table(pag.get(), u"z"), nullptr) << "the other plug-in is there";
  int asked = 0;
  BotonVrt* out = nullptr;
  EXPECT_EQ(bridge.SetTblDataSrc(pag.get(), u"grid", nullptr, &asked, reinterpret_cast<void*>(&CountingRows), &out), 1);
  EXPECT_EQ(out, t);
  EXPECT_EQ(asked, 1) << "the table's first load";
  const int before = ZtDataSrcs();
  for (const zchar* id : {u"z", u"g", u"none"}) {
    SCOPED_TRACE(ToUtf8(id));
    out = nullptr;
    EXPECT_EQ(bridge.SetTblDataSrc(pag.get(), id, nullptr, &asked, reinterpret_cast<void*>(&CountingRows), &out), 0);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(ZtDataSrcs(), before) << "no other control was asked";
  EXPECT_EQ(asked, 1);
  // The provider goes before the table: it unbinds, so the table never writes its handle.
  out = t;
  EXPECT_EQ(bridge.SetTblDataSrc(pag.get(), u"grid", nullptr, nullptr, nullptr, &out), 0);
  pag.reset();
  EXPECT_EQ(out, t);
}

TEST_F(TblEdtTest, AZdb9CursorFillsTheTableAndWritesItsRowBack) {
  pag = ZPage(u"<pag><tbl id='grid' nren='fixed'/></pag>");
  BotonVrt* t = Table(pag.get());
  ASSERT_NE(t, nullptr);
  reply.Set(u"z_ColName", u"a,b").Set(u"z_ColType", u"0,1").Set(u"z_ColNd", u"0,2");
  reply.Set(u"pos", u"0").Set(u"topeI", u"0").Set(u"topeF", u"0");
  reply.kids = {Row({u"x", u"1.5"}), Row({u"y", u"2"})};
  srv.onTree = [this](const PeerSession&, const PeerReq&) { return reply; };
  ObjExtern* o = Keep(cls8.NvoObj(pag.get()));
  Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + Num(srv.Port())});
  Call(o, u"edittable", {u"ini", u"grid", u"table:T", u"columns:'a,b'", u"n:20"});
  EXPECT_EQ(Sent().AttOr(u"modo"), u"ini");
  EXPECT_EQ(Field(t, TblPeek::kColCount), 2);
  EXPECT_EQ(Field(t, TblPeek::kRowCount), 2) << "[1][0][1] = 6";
  EXPECT_EQ(Field(t, TblPeek::kCurRow), 0);
  EXml* lines = Store(t, TblPeek::kLines);
  EXPECT_EQ(std::u16string(lines->GetChildAt(0)->GetChildAt(ObjTbl::kColType)->GetVal()), u"0") << "a text column";
  EXPECT_EQ(std::u16string(lines->GetChildAt(1)->GetChildAt(ObjTbl::kColType)->GetVal()), u"1") << "a number column";
  EXml* rows = Store(t, TblPeek::kRows);
  EXPECT_EQ(std::u16string(rows->GetChild(u"1", 0, 0, 0)->GetAttVal(u"b")), u"2");

  // Backwards: the server's rows come reversed in the answer, in their order on top.
  reply.kids = {Row({u"p", u"7"}), Row({u"q", u"8"})};
  reply.Set(u"topeI", u"1");
  EXPECT_EQ(TblFetchRange(t, -1), 1);
  EXPECT_EQ(Sent().AttOr(u"modo"), u"prv");
  rows = Store(t, TblPeek::kRows);
  EXPECT_EQ(std::u16string(rows->GetChild(u"0", 0, 0, 0)->GetAttVal(u"a")), u"p");
  EXPECT_EQ(std::u16string(Store(t, TblPeek::kRows)->GetChild(u"2", 0, 0, 0)->GetAttVal(u"a")), u"x");
  EXPECT_EQ(Field(t, TblPeek::kCurRow), 2);
  // The last page: the answer points at its last row.
  reply.kids = {Row({u"u", u"1"}), Row({u"v", u"2"}), Row({u"w", u"3"})};
  EXPECT_EQ(TblReqPage(t, 1), 1);
  EXPECT_EQ(Sent().AttOr(u"modo"), u"end");
  EXPECT_EQ(Field(t, TblPeek::kCurRow), 2);
  // The second search form sends no mode.
  EXPECT_EQ(TblSaveSrcRow(t, -98, nullptr), 1);
  EXPECT_EQ(Sent().Att(u"modo"), nullptr);

  // Update and delete carry the current row.
  Field(t, TblPeek::kCurCol) = 1;
  Field(t, TblPeek::kCurRow) = 2;
  Call(o, u"edittable", {u"update", u"grid"});
  PeerTree up = Sent();
  EXPECT_EQ(up.AttOr(u"modo"), u"update");
  EXPECT_EQ(up.AttOr(u"col2"), u"b");
  EXPECT_EQ(up.AttOr(u"val"), u"3");
  ASSERT_EQ(up.kids.size(), 2u);
  EXPECT_EQ(up.kids[0].value, u"w");
  Call(o, u"edittable", {u"delete", u"grid"});
  PeerTree del = Sent();
  EXPECT_EQ(del.AttOr(u"modo"), u"delete");
  ASSERT_EQ(del.kids.size(), 2u);
  EXPECT_EQ(del.kids[1].value, u"3");

  // The object goes (saying goodbye): the table forgets it, and fetches send nothing.
  Drop(o);
  const size_t sent = srv.ReqCount(0);
  EXPECT_EQ(TblFetchRange(t, -1), 0);
  EXPECT_EQ(TblReqPage(t, 0), 0);
  EXPECT_EQ(srv.ReqCount(0), sent);
}

TEST_F(TblEdtTest, APageBuiltAgainUnderALiveObjectLeavesItWithoutATable) {
  std::u16string text = u"<pag><tbl id='grid' nren='fixed'/></pag>";
  pag = ZPage(text);
  reply.Set(u"z_ColName", u"a").Set(u"z_ColType", u"0").Set(u"pos", u"0");
  reply.kids = {Row({u"x"})};
  srv.onTree = [this](const PeerSession&, const PeerReq&) { return reply; };
  ObjExtern* o = Keep(cls8.NvoObj(pag.get()));
  Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + Num(srv.Port())});
  Call(o, u"edittable", {u"ini", u"grid"});
  ASSERT_EQ(Field(Table(pag.get()), TblPeek::kRowCount), 1);
  // The elements go while the object lives, as when a page is built again.
  pag->DelChildren();
  const size_t sent = srv.ReqCount(0);
  Call(o, u"edittable", {u"update", u"grid"});
  Call(o, u"edittable", {u"delete", u"grid"});
  EXPECT_EQ(srv.ReqCount(0), sent) << "no table bound: nothing reaches the old handle";
}

TEST_F(TblEdtTest, AZdb7CursorFillsTheTableByPosition) {
  pag = ZPage(u"<pag><tbl id='grid' nren='fixed'/></pag>");
  BotonVrt* t = Table(pag.get());
  ASSERT_NE(t, nullptr);
  // o rows of t cells (the four heading rows first: ids, types, unused, decimals), then the
  // position and the end marks.
  std::vector<std::u16string> reply = {u"6", u"2", u"a", u"b", u"0", u"2", u"", u"", u"0", u"1",
                                       u"x", u"1.5", u"y", u"2", u"5", u"1", u"1"};
  srv.onTree = [reply](const PeerSession&, const PeerReq&) {
    PeerTree r;
    for (const auto& v : reply) r.Add(u"v", v);
    return r;
  };
  ObjExtern* o = Keep(cls7.NvoObj(pag.get()));
  Call(o, u"connect", {u"srv:127.0.0.1:" + Num(srv.Port())});
  Call(o, u"edittable", {u"CUR", u"1", u"grid", u"Code,Amount"});
  EXPECT_EQ(Field(t, TblPeek::kColCount), 2);
  EXPECT_EQ(Field(t, TblPeek::kRowCount), 2);
  EXPECT_EQ(Field(t, TblPeek::kCurRow), 1) << "position 5";
  EXml* lines = Store(t, TblPeek::kLines);
  EXPECT_EQ(std::u16string(lines->GetChildAt(0)->GetChildAt(ObjTbl::kColCaption)->GetVal()), u"Code");
  EXPECT_EQ(std::u16string(lines->GetChildAt(1)->GetChildAt(ObjTbl::kColType)->GetVal()), u"1");
  EXPECT_EQ(std::u16string(Store(t, TblPeek::kRows)->GetChild(u"1", 0, 0, 0)->GetAttVal(u"a")), u"y");
  Call(o, u"edittable", {u"Update"});
  const PeerTree up = Sent(srv.Session(0).reqs.back().op);
  ASSERT_GE(up.kids.size(), 5u);
  EXPECT_EQ(up.kids[1].value, u"6") << "the older update code";
  Drop(o);
  const size_t sent = srv.ReqCount(0);
  EXPECT_EQ(TblFetchRange(t, -1), 0);
  EXPECT_EQ(srv.ReqCount(0), sent);
}

}  // namespace
