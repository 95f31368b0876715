// The edit-table cursor of the current generation: binding a table, the cursor requests
// by code, the answer in the table's form, and writing the current row back.
#include "ObjDb8.h"
#include "ZdbFixture.h"
#include "db/DataSrc.h"
#include "xml/EXml.h"

namespace {

std::u16string CellAt(EXml* ans, size_t a, size_t b, size_t c) {
  EXml* e = ans ? ans->GetChildAt(a) : nullptr;
  e = e ? e->GetChildAt(b) : nullptr;
  e = e ? e->GetChildAt(c) : nullptr;
  return e ? e->GetVal() : u"(none)";
}

PeerTree Row(std::initializer_list<std::u16string> cells) {
  PeerTree r;
  r.name = u"row";
  int i = 0;
  for (const auto& c : cells) r.Set(u"c" + Num(i++), c);
  return r;
}

// A table that binds the way the table control does: it keeps the provider and loads its
// first page through it at once.
class EdtTbl : public ZdbTest {
protected:
  void SetUp() override {
    ZdbTest::SetUp();
    bridge.setTblDataSrc = [this](ScrPage, const zchar* name, void*, void* u, void* p, void* out) {
      if (!p) {  // the object goes: the table it bound forgets it
        unbound.push_back(name);
        unboundOut = out;
        return 0;
      }
      bound = name;
      user = u;
      provider = reinterpret_cast<TblRowProviderFn>(p);
      *static_cast<void**>(out) = this;
      loaded = Request({u"1"});
      return 1;
    };
    bridge.writeTblRowsXml = [this](void* control, EXml* mode, EXml* out) {
      EXPECT_EQ(control, this);
      const int kind = mode->GetChildAt(0)->GetValInt();
      for (const auto& v : kind == 1 ? std::vector<std::u16string>{u"7", u"2", u"1", u"old", u"v0", u"v1"}
                                     : std::vector<std::u16string>{u"8", u"2", u"v0", u"v1"})
        out->AddChild(u"c", v.c_str());
      return 1;
    };
    srv.onTree = [this](const PeerSession&, const PeerReq&) { return reply; };
    o = New8();
    Connect(o);
  }
  void TearDown() override {
    loaded.reset();  // freed through the factory while it is still there
    answer.reset();
    ZdbTest::TearDown();
  }
  zdb::ElmPtr Request(std::vector<std::u16string> kids) {
    zdb::ElmPtr req(xml.NvoElm());
    answer.reset(xml.NvoElm());
    for (const auto& k : kids) req->AddChild(u"c", k.c_str());
    lastResult = provider ? provider(user, req.get(), answer.get()) : -1;
    return zdb::ElmPtr(xml.NvoElmCopy(answer.get()));
  }
  // The cursor request the server received last.
  PeerTree Sent() {
    const PeerSession s = srv.Session(0);
    for (size_t i = s.reqs.size(); i-- > 0;)
      if (s.reqs[i].op == 6) return s.reqs[i].tree;
    return {};
  }
  void Bind(std::vector<std::u16string> args) { Call(o, u"edittable", args); }

  zdb::ObjDbBase* o = nullptr;
  PeerTree reply;
  std::u16string bound;
  std::vector<std::u16string> unbound;  // names unbound with a null provider
  void* unboundOut = nullptr;
  void* user = nullptr;
  TblRowProviderFn provider = nullptr;
  zdb::ElmPtr loaded, answer;
  int lastResult = 0;
};

TEST_F(EdtTbl, ALoadAsksByTheCursorAndFillsTheAnswer) {
  reply.Set(u"z_ColName", u"a,b").Set(u"z_ColType", u"0,1").Set(u"z_ColNd", u"0,2");
  reply.Set(u"pos", u"0").Set(u"topeI", u"1").Set(u"topeF", u"0");
  reply.Set(u"z_index", u"B,a").Set(u"z_indexTy", u"1,2").Set(u"z_indexNc", u"10").Set(u"z_indexNd", u"0,3");
  reply.kids = {Row({u"1", u"x"}), Row({u"2", u"y"})};
  Bind({u"ini", u"grid", u"table:T", u"columns:'a,b'", u"limits:L", u"order:o", u"n:20", u"search:s"});
  EXPECT_EQ(bound, u"grid");
  EXPECT_EQ(lastResult, 1);
  const PeerTree sent = Sent();
  EXPECT_EQ(sent.AttList(), u"key=s;modo=ini;tbl=T;col=a,b;lim=L;num=20;ord=o");
  EXml* a = loaded.get();
  EXPECT_EQ(CellAt(a, 0, 0, 0) + CellAt(a, 0, 0, 1), u"ab");
  EXPECT_EQ(CellAt(a, 0, 1, 0) + CellAt(a, 0, 1, 1), u"12");  // text, number
  EXPECT_EQ(CellAt(a, 0, 3, 1), u"2");
  EXPECT_EQ(CellAt(a, 0, 4, 0) + CellAt(a, 0, 4, 1) + CellAt(a, 0, 5, 1), u"1xy");
  EXPECT_EQ(CellAt(a, 1, 0, 1), u"6");  // rows + 4
  EXPECT_EQ(CellAt(a, 1, 0, 2), u"2");  // cells of the last row
  EXPECT_EQ(CellAt(a, 1, 0, 3), u"4");  // pos + 4
  EXPECT_EQ(CellAt(a, 1, 0, 4) + CellAt(a, 1, 0, 5), u"10");
  EXPECT_EQ(CellAt(a, 1, 1, 0), u"");  // the list holds names
  EXPECT_EQ(CellAt(a, 1, 1, 1), u"2");
  EXPECT_EQ(CellAt(a, 1, 1, 2) + CellAt(a, 1, 1, 3), u"Ba");
  EXPECT_EQ(CellAt(a, 1, 2, 2) + CellAt(a, 1, 2, 3), u"12");
  EXPECT_EQ(CellAt(a, 1, 3, 2), u"10");
  EXPECT_EQ(CellAt(a, 1, 3, 3), u"(none)");  // a shorter list leaves its cell out
  EXPECT_EQ(CellAt(a, 1, 4, 3), u"3");
}

TEST_F(EdtTbl, EachCodeHasItsMode) {
  reply.kids = {Row({u"x"}), Row({u"y"}), Row({u"z"})};
  Bind({u"end", u"grid"});
  EXPECT_EQ(Sent().AttOr(u"modo"), u"end");
  EXPECT_EQ(CellAt(loaded.get(), 1, 0, 3), u"6");  // a load at the end points at the last row
  struct Case {
    std::u16string code;
    const zchar* modo;  // null: none sent
    const char* note;
  };
  const Case cases[] = {{u"2", u"nxt", "next"},   {u"3", u"prv", "previous"}, {u"4", u"ini", "first"},
                        {u"5", u"end", "last"},   {u"6", u"srch", "search"},  {u"9", nullptr, "second search form"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    zdb::ElmPtr ans = Request({c.code, u"key text"});
    const PeerTree sent = Sent();
    if (c.modo) EXPECT_EQ(sent.AttOr(u"modo", u"(none)"), c.modo);
    else EXPECT_EQ(sent.Att(u"modo"), nullptr);
    EXPECT_EQ(sent.AttOr(u"key"), u"");  // the table's texts never travel
    EXPECT_EQ(CellAt(ans.get(), 1, 0, 1), u"7");
  }
  // Previous rows come nearest first: the answer turns them round.
  zdb::ElmPtr prev = Request({u"3"});
  EXPECT_EQ(CellAt(prev.get(), 0, 4, 0) + CellAt(prev.get(), 0, 5, 0) + CellAt(prev.get(), 0, 6, 0), u"zyx");
  zdb::ElmPtr last = Request({u"5"});
  EXPECT_EQ(CellAt(last.get(), 1, 0, 3), u"6");
  zdb::ElmPtr first = Request({u"4"});
  EXPECT_EQ(CellAt(first.get(), 1, 0, 3), u"4");
  const size_t before = srv.ReqCount(0);
  EXPECT_EQ(Request({u"12"}).get()->GetChildCount(nullptr), 0u);  // unknown codes send nothing
  EXPECT_EQ(lastResult, 0);
  EXPECT_EQ(srv.ReqCount(0), before);
}

TEST_F(EdtTbl, ParametersStayUntilACursorWordReplacesThem) {
  Bind({u"ini", u"grid", u"table:T", u"n:5"});
  Bind({u"other", u"grid"});  // binds and reloads, keeping the parameters
  EXPECT_EQ(Sent().AttList(), u"key=;modo=ini;tbl=T;col=;lim=;num=5;ord=");
  Bind({u"srch", u"grid", u"search:q"});
  EXPECT_EQ(Sent().AttList(), u"key=q;modo=srch;tbl=;col=;lim=;num=;ord=");
  // Without a grid name nothing is bound.
  const size_t binds = BridgeCalls(u"SetTblDataSrc").size();
  Bind({u"ini"});
  EXPECT_EQ(BridgeCalls(u"SetTblDataSrc").size(), binds);
}

TEST_F(EdtTbl, UpdateAndDeleteWriteTheCurrentRowBack) {
  Call(o, u"edittable", {u"update"});  // nothing bound yet
  EXPECT_TRUE(BridgeCalls(u"WriteTblRowsXml").empty());
  reply.Set(u"z_ColName", u"a,b");
  Bind({u"ini", u"grid"});
  Call(o, u"edittable", {u"update"});
  PeerTree up = Sent();
  EXPECT_EQ(up.AttList(), u"key=;modo=update;col2=b;val=v1;prv=old;tbl=;col=;lim=;num=;ord=");
  ASSERT_EQ(up.kids.size(), 2u);
  EXPECT_EQ(up.kids[0].name + up.kids[0].value + up.kids[1].name + up.kids[1].value, u"r0v0r1v1");
  Call(o, u"edittable", {u"delete"});
  PeerTree del = Sent();
  EXPECT_EQ(del.AttOr(u"modo"), u"delete");
  ASSERT_EQ(del.kids.size(), 2u);
  EXPECT_EQ(del.kids[1].value, u"v1");
}

TEST_F(EdtTbl, WithoutAConnectionTheProviderSendsNothing) {
  Call(o, u"close");
  Bind({u"ini", u"grid"});
  EXPECT_EQ(lastResult, 0);
  EXPECT_EQ(loaded->GetChildCount(nullptr), 0u);
}

// The table a going object bound forgets it: by name, with a null provider and the grid
// handle's address; one bound under another name is told before the new one binds.
TEST_F(EdtTbl, AGoingObjectUnbindsItsTableByName) {
  Bind({u"ini", u"grid"});
  Bind({u"ini", u"other"});
  EXPECT_EQ(unbound, std::vector<std::u16string>{u"grid"});
  unbound.clear();
  Drop(o);
  EXPECT_EQ(unbound, std::vector<std::u16string>{u"other"});
  EXPECT_NE(unboundOut, nullptr);
  unbound.clear();
  zdb::ObjDbBase* never = New8();
  Drop(never);
  EXPECT_TRUE(unbound.empty()) << "an object that bound nothing tells nobody";
}

// A plain load keeps its search indexes by the cursor's own column names.
TEST(IndexNames, TakeTheFirstColumnOfTheSameNameWithoutRegardToCase) {
  XmlTbl xml{};
  OpenXmlH(&xml, &NetCnc(), nullptr);
  EXml* cols = xml.NvoElm();
  for (const zchar* c : {u"Code", u"name", u"NAME", u"\u00c9t\u00e9"}) cols->AddChild(u"r", c);
  struct Case {
    std::vector<std::u16string> names;
    std::vector<std::u16string> want;
    const char* note;
  };
  const Case cases[] = {
      {{u"code", u"NaMe"}, {u"Code", u"name"}, "the column's spelling; the first of two"},
      {{u"missing", u"CODE", u"missing"}, {u"missing", u"Code", u"missing"}, "no column: as it was; order kept"},
      {{u"\u00e9T\u00c9"}, {u"\u00c9t\u00e9"}, "letters beyond ASCII"},
      {{u""}, {u""}, "an empty name"},
      {{}, {}, "no indexes"},
  };
  auto texts = [](const std::vector<const zchar*>& v) { return std::vector<std::u16string>(v.begin(), v.end()); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(texts(ByColumnNames(cols, c.names)), c.want);
  }
  const std::vector<std::u16string> one{u"a"};
  EXPECT_EQ(texts(ByColumnNames(nullptr, one)), one);
  xml.DelElm(cols);
}

}  // namespace
