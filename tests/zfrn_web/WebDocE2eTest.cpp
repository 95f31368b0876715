// The web document page over HTTP: the stand-in web engine serves the generated page, its
// requests reach Server with the posted fields and headers, and headless Chromium runs the
// page from the portal's frame to a saved document and its print preview.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "DocWFixture.h"
#include "WebCheck.h"
#include "shared/ztext.h"
#include "support/WebServer.h"

namespace {

// The portal's frame: the session the page takes from its parent, and a cookie.
constexpr const char* kPortal =
    "<!DOCTYPE html><html lang='en-US'><head><title>Portal</title></head><body style='margin:0'>"
    "<script>var _z_user='u1', _z_session='s1', _z_lang='en'; document.cookie='zs=k1; path=/';"
    "function closeFrame(v){}</script>"
    "<iframe id='app' name='app' src='/docFACW.zpl/webPage?data=%7B%22z_user%22%3A%22u1%22%2C%22z_session%22%3A%22s1%22%7D' "
    "style='width:1380px;height:960px;border:0'></iframe></body></html>";

// A customer's invoice: every switch of the all-on definition but the portfolio and the
// journal, so that the items make the total.
webtest::Kids Invoice() {
  webtest::Kids def = webtest::AllOn(false);
  for (auto& [n, v] : def) {
    if (n == u"nature") v = u"D";
    if (n == u"z_pgprt" || n == u"z_pgacc") v = u"0";
  }
  return def;
}

// The document page served over HTTP, its server's batches answered by request: the session
// check (valid for the portal's session only), the page's lists, the party, the item and the
// save, which hands back the stored document as the mapping wrote it.
class DocHttp : private webtest::BrowserTurn, public webtest::DocW {
protected:
  void SetUp() override {
    DocW::SetUp();
    srv.onExec = [this](const std::vector<PeerTree>& batch) { return Answer(batch); };
    http.SetServer(srv.Port());
    http.AddFile("/portal.html", "text/html; charset=utf-8", kPortal);
    http.AddFile("/assets/*", "image/png", WebServer::Pixel());
  }

  PeerTree Answer(const std::vector<PeerTree>& batch) {
    std::lock_guard<std::mutex> l(m);
    PeerTree t;
    for (const PeerTree& q : batch) {
      const std::u16string first = q.kids.empty() ? u"" : q.kids[0].value;
      if (q.name == u"xsp") {
        std::vector<std::u16string> args;
        for (const PeerTree& k : q.kids) args.push_back(k.value);
        sessions.push_back(args);
        const bool ok = args.size() >= 5 && args[4] == u"s1";
        t.Add(u"datValidSession").Set(u"ok", ok ? u"1" : u"0").Set(u"html", u"<p>login</p>");
        return t;
      }
      if (q.name == u"sp" && first == u"orgBranch")
        for (PeerTree& k : data.Tree().kids)
          if (k.name != u"datValidSession") t.kids.push_back(std::move(k));
      if (q.name == u"stmt" && first.find(u"from acrCustomer where z_code=") != std::u16string::npos)
        t.Add(u"dCode")
            .Add(u"r0")
            .Set(u"z_code", u"C1")
            .Set(u"z_name", u"Ann's Shop")
            .Set(u"z_addr1", u"1 Main St")
            .Set(u"z_crdlimit", u"1000")
            .Set(u"z_dayscred", u"30");
      if (q.name == u"stmt" && first.find(u"from invItem where z_code=") != std::u16string::npos)
        t.Add(u"zml")
            .Add(u"r0")
            .Set(u"z_code", u"I1")
            .Set(u"z_dscr", u"Widget <b>")
            .Set(u"z_price", u"10")
            .Set(u"z_unit", u"pc")
            .Set(u"z_factor", u"1");
      if (q.name == u"sp" && first == u"docSave" && q.kids.size() > 1) {
        saved.push_back(q.kids[1]);
        t.Add(u"dRes").Set(u"ok", u"1").Set(u"z_folio", u"16");
        PeerTree& d = t.Add(u"datDoc");
        d.kids = q.kids[1].kids;
        d.Add(u"z_folio", u"16");
        d.Add(u"z_name", u"Ann's Shop");
      }
    }
    return t;
  }

  // The value of the path of names under a tree, "<none>" when it is not there.
  static std::u16string At(const PeerTree& t, std::initializer_list<const zchar*> path) {
    const PeerTree* p = &t;
    for (const zchar* n : path)
      if (!(p = p->Kid(n))) return u"<none>";
    return p->value;
  }

  WebServer http;
  std::mutex m;
  std::vector<std::vector<std::u16string>> sessions;
  std::vector<PeerTree> saved;
};

TEST_F(DocHttp, TheStandInServesThePageAndHandsOverFieldsAndHeaders) {
  ASSERT_TRUE(http.AddPage(u"docFACW.zpl", Page(webtest::AllOn(false)))) << ToUtf8(http.Error());
  const std::string session = WebUrlEnc(u"{\"z_user\":\"u1\",\"z_session\":\"s1\"}");
  const WebReply page = WebFetch(http.Port(), "GET", "/docFACW.zpl/webPage?data=" + session, "", {{"Cookie", "zs=k1"}});
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.type, "text/html; charset=utf-8");
  EXPECT_EQ(page.body.rfind("<!DOCTYPE html>", 0), 0u) << page.body.substr(0, 200);
  ASSERT_FALSE(sessions.empty());
  EXPECT_EQ(sessions.back(), (std::vector<std::u16string>{u"zw_webUtilH5.zpl", u"ValidSession", u"datValidSession", u"u1",
                                                          u"s1", u"zs=k1", u"/docFACW.zpl/webPage"}));

  // A posted text with a quote, a backslash and a non-ASCII letter reaches the statement in
  // the backslash form between its quotes.
  const WebReply code = WebFetch(http.Port(), "POST", "/docFACW.zpl/Server",
                                 "mode=code&data=" + WebUrlEnc(u"{\"z_session\":\"s1\",\"code\":\"C'1\\\\ñ\"}"),
                                 {{"Cookie", "zs=k1"}});
  EXPECT_EQ(code.status, 200);
  EXPECT_EQ(code.type, "application/json; charset=utf-8");
  EXPECT_NE(code.body.find("\"v\":\"Ann's Shop\""), std::string::npos) << code.body;
  std::vector<PeerTree> batch;
  for (const PeerReq& r : srv.Session(srv.SessionCount() - 1).reqs)
    if (r.tree.name == u"stmt" && !r.tree.kids.empty() && r.tree.kids[0].value.find(u"acrCustomer") != std::u16string::npos)
      batch.push_back(r.tree);
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_NE(batch[0].kids[0].value.find(u"where z_code='C\\'1\\\\ñ' limit 1"), std::u16string::npos)
      << ToUtf8(batch[0].kids[0].value);

  // Without the portal's session: ok 0, and the page gets the login text.
  const WebReply stale = WebFetch(http.Port(), "POST", "/docFACW.zpl/Server",
                                  "mode=save&data=" + WebUrlEnc(u"{\"z_session\":\"old\"}"));
  EXPECT_EQ(stale.body, "{\"n\":\"\",\"c\":[{\"n\":\"ok\",\"v\":\"0\"}]}");
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(WebFetch(http.Port(), "GET", "/docFACW.zpl/webPage").body, "<p>login</p>");

  EXPECT_EQ(WebFetch(http.Port(), "GET", "/other.zpl/webPage").status, 404);
  const WebReply img = WebFetch(http.Port(), "GET", "/assets/images/save.png");
  EXPECT_EQ(img.type, "image/png");
  EXPECT_EQ(img.body, WebServer::Pixel());
}

TEST_F(DocHttp, ChromiumSavesADocumentAndShowsItsPrintPreview) {
  ASSERT_TRUE(http.AddPage(u"docFACW.zpl", Page(Invoice()))) << ToUtf8(http.Error());
  ASSERT_NO_FATAL_FAILURE(webtest::BrowserRun("web_doc_e2e", http));

  std::lock_guard<std::mutex> l(m);
  ASSERT_EQ(saved.size(), 1u);
  const PeerTree& doc = saved[0];
  EXPECT_EQ(At(doc, {u"z_branch"}), u"01");
  EXPECT_EQ(At(doc, {u"z_type"}), u"FAC");
  EXPECT_EQ(At(doc, {u"z_code"}), u"C1");
  EXPECT_EQ(At(doc, {u"z_items", u"r0", u"z_item"}), u"I1");
  EXPECT_EQ(At(doc, {u"z_items", u"r0", u"z_q"}), u"3");
  EXPECT_EQ(At(doc, {u"z_items", u"r0", u"z_price"}), u"10");
  EXPECT_EQ(At(doc, {u"z_items", u"r0", u"z_amount"}), u"30");
  EXPECT_EQ(At(doc, {u"z_store"}), u"S1");
  EXPECT_EQ(At(doc, {u"z_duedays"}), u"30") << "the party's credit days";
  EXPECT_EQ(At(doc, {u"z_total"}), u"30");
  EXPECT_EQ(At(doc, {u"z_tax"}), u"4.8") << "the branch's rate of 16";
  EXPECT_EQ(At(doc, {u"z_amount"}), u"34.8");
  EXPECT_EQ(At(doc, {u"z_debit"}), u"34.8");
  EXPECT_EQ(At(doc, {u"z_credit"}), u"<none>");
  EXPECT_EQ(At(doc, {u"z_reference"}), u"<none>") << "an empty reference is not stored";
  bool portalSession = false;
  for (const auto& s : sessions) portalSession = portalSession || (s.size() >= 6 && s[4] == u"s1" && s[5] == u"zs=k1");
  EXPECT_TRUE(portalSession) << "the page's requests carry the portal's session and cookie";
}

}  // namespace
