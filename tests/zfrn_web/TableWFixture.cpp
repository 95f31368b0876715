// The web table page fixture.
#include "TableWFixture.h"

#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/table/WzrdTableW.h"

namespace webtest {

// Generates a web table page from a column list and runs its functions against a scripted server.
// Args lays a TblIn out as the wizard's argument tree, Gen has WzrdTableW write the page, and Post
// calls Server on the page, which must already be loaded. The handler set in SetUp logs template
// and session requests apart from the other batches, which Stmts reads back.
TblIn ItemTable() {
  TblIn t;
  t.cols = {
      {u"code", 0, 1, u"Code", u"The item's <code> & key", u"10", u""},
      {u"line", 1, 2, u"Line", u"", u"5", u""},
      {u"name", 0, 0, u"Name & title", u"Help 'quoted' \"x\" \\ end", u"40", u""},
      {u"grp", 0, 0, u"Group", u"", u"10", u"itemGroup"},
      {u"qty", 1, 0, u"", u"", u"8", u""},
      {u"price", 2, 0, u"Price", u"", u"", u""},
      {u"since", 3, 0, u"Since", u"", u"", u""},
  };
  t.index = {{u"name"}};
  return t;
}

void TableW::SetUp() {
  DocW::SetUp();
  // This pointer lives outside the fixture, so the old value is kept for TearDown to put back;
  // otherwise later code would go on using the engine's table.
  savedXml_ = Frn().xml;
  Frn().xml = &WebEngine::Xml();
  srv.onExec = [this](const std::vector<PeerTree>& batch) {
    PeerTree t;
    // The first xsp request settles the answer for the whole batch, which then stays out of
    // batches. WebTemplate is tested first because the second branch takes any xsp request and
    // would log it as a session check.
    for (const PeerTree& q : batch)
      if (q.name == u"xsp" && q.kids.size() > 1 && q.kids[1].value == u"WebTemplate") {
        templates.push_back(q);
        PeerTree& d = t.Add(u"datWebTemplate");
        for (const char16_t* s : {u"header", u"contentIni", u"contentEnd", u"footer"})
          d.Set(s, u"<!--" + std::u16string(s) + u"-->");
        return t;
      } else if (q.name == u"xsp") {
        sessions.push_back(q);
        t.Add(u"datValidSession").Set(u"ok", valid ? u"1" : u"0").Set(u"html", u"<p>login here</p>");
        return t;
      }
    batches.push_back(batch);
    if (sql) return sql->RunBatch(batch);
    // Without sql, only statements aimed at z_data get a row; others get no data set. zdata goes
    // in under the name it already carries.
    for (const PeerTree& q : batch)
      if (q.name == u"stmt" && q.kids.size() > 1 && q.kids[1].value == u"z_data") t.kids.push_back(zdata);
    return t;
  };
}

void TableW::TearDown() {
  Frn().xml = savedXml_;
  DocW::TearDown();
}

EXml* TableW::Args(const TblIn& t) {
  EXml* h = WebEngine::Xml().NvoElm();
  holders_.push_back(h);
  h->AddChild(u"r", nullptr);
  EXml* d = h->AddChild(u"def", nullptr);
  d->AddChild(u"tbl", t.tbl.c_str());
  d->AddChild(u"dscr", t.dscr.c_str());
  EXml* cols = d->AddChild(u"cols", nullptr);
  for (const TblColIn& c : t.cols) {
    EXml* e = cols->AddChild(u"c", nullptr);
    e->AddChild(u"col", c.col.c_str());
    e->AddChild(u"type", nullptr)->SetValInt(c.type);
    e->AddChild(u"pk", nullptr)->SetValInt(c.pk);
    e->AddChild(u"dscr", c.dscr.c_str());
    e->AddChild(u"dscr2", c.dscr2.c_str());
    e->AddChild(u"nc", c.nc.c_str());
    e->AddChild(u"tbl", c.tbl.c_str());
  }
  // Leaving the index child out and giving one without entries are different inputs; an empty
  // t.index with hasIndex set gives the second.
  if (t.hasIndex) {
    EXml* index = d->AddChild(u"index", nullptr);
    for (const auto& entry : t.index) {
      EXml* r = index->AddChild(u"r", nullptr);
      for (const std::u16string& c : entry) r->AddChild(u"c", c.c_str());
    }
  }
  return h;
}

std::u16string TableW::Gen(const TblIn& t) {
  EXml* out = WebEngine::Xml().NvoElm();
  // A marker that shows whether the wizard wrote anything: if it returns early, the caller gets
  // this word back.
  out->SetVal(u"untouched");
  result = WzrdTableW(out, Args(t), nullptr, nullptr);
  std::u16string text = out->GetVal();
  WebEngine::Xml().DelElm(out);
  return text;
}

std::u16string TableW::Post(const std::u16string& mode, const std::u16string& json) {
  // Cleared so that Stmts sees the last call only; sessions and templates keep growing through the
  // test.
  batches.clear();
  return web.Call(u"Server", {{u"mode", mode}, {u"data", json}, {u"z_user", u"u1"}, {u"z_sessionID", u"s1"}},
                  {{u"Cookie", u"c=1"}});
}

std::vector<std::u16string> TableW::Stmts() {
  std::vector<std::u16string> out;
  for (const auto& b : batches)
    for (const PeerTree& q : b)
      if (q.name == u"stmt" && !q.kids.empty()) out.push_back(q.kids[0].value);
  return out;
}

}  // namespace webtest
