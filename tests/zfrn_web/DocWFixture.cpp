// The web document page fixture.
#include "DocWFixture.h"

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "WebCheck.h"
#include "zfrn/wizards/web/WzrdDocW.h"
#include "zfrn/xml/XmlDct.h"

namespace webtest {

// Takes a document page from its definition to the HTML it produces. SetUp has the peer answer
// exec requests from data and points the engine at it; Page has WzrdDocW write the script, Html
// loads and runs it, and Batch reads the requests back from the peer's first session.
void DocW::SetUp() {
  srv.onTree = [this](const PeerSession&, const PeerReq& q) {
    return q.tree.name == u"exec" ? data.Tree() : PeerTree();
  };
  web.SetServer(srv.Port());
  SetGetMnjScr([] { return WebEngine::Mgr(); });
}

void DocW::TearDown() {
  SetGetMnjScr(nullptr);
  // Holder only records its elements; they are released here, so a definition stays usable after
  // Page returns.
  for (EXml* h : holders_) WebEngine::Xml().DelElm(h);
}

EXml* DocW::Holder(const Kids& def) {
  EXml* h = WebEngine::Xml().NvoElm();
  h->AddChild(u"r", nullptr);
  EXml* d = h->AddChild(u"r2", nullptr);
  for (const auto& [n, v] : def) d->AddChild(n.c_str(), v.c_str());
  holders_.push_back(h);
  return h;
}

std::u16string DocW::Page(const Kids& def, const zchar* code) {
  EXml* out = WebEngine::Xml().NvoElm();
  result = WzrdDocW(code, out, Holder(def));
  // The text is copied out before its element is deleted.
  std::u16string text = out->GetVal();
  WebEngine::Xml().DelElm(out);
  return text;
}

std::string DocW::Check(const std::u16string& page) { return PageCheck(page); }

std::u16string DocW::Html(const std::u16string& page, const std::u16string& json) {
  if (!web.Load(page)) {
    ADD_FAILURE() << "the page does not load: " << ToUtf8(web.Error());
    return u"";
  }
  std::u16string html = web.Call(u"webPage", {{u"data", json}});
  if (!web.Error().empty()) ADD_FAILURE() << ToUtf8(web.Error());
  return html;
}

std::vector<std::u16string> DocW::Batch() {
  std::vector<std::u16string> out;
  bool session = false;
  for (const PeerReq& r : srv.Session(0).reqs) {
    if (r.tree.name == u"exec") {
      // An exec that follows an xsp drops what was gathered; the next exec without one ends the
      // search. So xsp, exec, stmt, stmt, exec returns the two stmt entries.
      if (!session) return out;
      out.clear();
      session = false;
      continue;
    }
    if (r.tree.name.empty()) continue;
    session = session || r.tree.name == u"xsp";
    out.push_back(r.tree.name + u"|" + (r.tree.kids.empty() ? u"" : r.tree.kids[0].value));
  }
  return out;
}

}  // namespace webtest
