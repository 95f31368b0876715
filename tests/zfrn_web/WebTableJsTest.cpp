// The web table page's client code in jsdom: the page that webPage returned in the engine,
// driven by tablepage_test.js section by section, and a typed value that goes from the
// page to Server over MariaDB and back into the page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TableWFixture.h"
#include "WebCheck.h"
#include "shared/ztext.h"
#include "support/MariaDb.h"
#include "support/SqlPeer.h"

namespace {

// The form fields of a urlencoded body (only %XX escapes, as encodeURIComponent writes).
std::u16string Field(const std::string& body, const std::string& name) {
  size_t at = 0;
  while (at < body.size()) {
    size_t amp = body.find('&', at);
    if (amp == std::string::npos) amp = body.size();
    const std::string kv = body.substr(at, amp - at);
    at = amp + 1;
    const size_t eq = kv.find('=');
    if (kv.substr(0, eq) != name) continue;
    std::string v;
    for (size_t i = eq + 1; i < kv.size(); ++i) {
      if (kv[i] == '%' && i + 2 < kv.size()) {
        v += static_cast<char>(std::stoi(kv.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        v += kv[i];
      }
    }
    return FromUtf8(v);
  }
  return u"";
}

class TableWJs : public webtest::TableW {
protected:
  // The page's HTML as webPage answers it, with one row holding texts that mean something
  // in HTML and JavaScript.
  void WritePage() {
    zdata.name = u"z_data";
    zdata.Add(u"r0").Set(u"code", u"A<1>").Set(u"line", u"2").Set(u"name", u"O'Neil \"&\" <b>x</b>");
    const std::u16string html = Html(Gen(webtest::ItemTable()), u"{}");
    ASSERT_EQ(html.rfind(u"<!DOCTYPE html>", 0), 0u);
    page_.Write(html);
  }
  webtest::Ran Node(const char* section, const std::string& env = "") {
    return webtest::NodeTest("tablepage_test.js", {page_.Path(), section, out_.Path()}, env);
  }
  std::string Out() {
    const webtest::Ran r = webtest::Run("cat '" + out_.Path() + "'");
    return r.out;
  }

  webtest::Scratch page_{".html"}, out_{".txt"}, answer_{".json"};
};

TEST_F(TableWJs, TheClientCodeRunsInJsdom) {
  WritePage();
  webtest::ExpectSections([this](const char* section) { return Node(section); },
                          {{"ini"}, {"keydown"}, {"click"}, {"answers"}});
  // The update that Change on the search input sent runs no statement. The page is loaded
  // again: the node runs may outlast the server's hold on an idle connection.
  const std::string body = Out();
  ASSERT_FALSE(body.empty());
  ASSERT_TRUE(web.Load(Gen(webtest::ItemTable()))) << ToUtf8(web.Error());
  batches.clear();
  EXPECT_EQ(Post(Field(body, "mode"), Field(body, "data")), u"{\"n\":\"\"}");
  EXPECT_TRUE(batches.empty());
}

TEST_F(TableWJs, ATypedTextGoesToTheTableAndBackUnchanged) {
  MariaDb db;
  ASSERT_TRUE(db.Ok()) << db.Error();
  ASSERT_TRUE(db.Run("CREATE TABLE item (code VARCHAR(20), line INT, name VARCHAR(60), grp VARCHAR(20), qty INT, "
                     "price DOUBLE, since DATE); INSERT INTO item (code, line, name) VALUES ('A<1>',2,'old')"))
      << db.Error();
  WritePage();
  const webtest::Ran cap = Node("capture");
  ASSERT_EQ(cap.code, 0) << cap.out;
  const std::string body = Out();
  SqlPeer peer(db);
  ASSERT_TRUE(peer.Ok());
  sql = &peer;
  ASSERT_TRUE(web.Load(Gen(webtest::ItemTable()))) << ToUtf8(web.Error());
  EXPECT_EQ(Post(Field(body, "mode"), Field(body, "data")), u"{\"n\":\"\"}");
  MariaDb::Rows rows;
  ASSERT_TRUE(db.Run("SELECT name FROM item WHERE code='A<1>' AND line=2", &rows));
  ASSERT_EQ(rows.size(), 1u);
  const std::u16string ans = Post(u"match", u"{\"code\":\"A<1>\",\"line\":\"2\"}");
  answer_.Write(ans);
  const webtest::Ran show = Node("show", "ANSWER='" + answer_.Path() + "'");
  EXPECT_EQ(show.code, 0) << show.out << ToUtf8(ans);
  sql = nullptr;
}

}  // namespace
