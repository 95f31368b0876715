// A page script that calls every shared block inside one webPage function: compiled by
// the real script engine, run against SrvPeer's data sets, and its HTML handed to html5lib
// (strict), with every inline script and handler text through node --check. Hostile
// definition and server texts must come out as the same texts, adding nothing.
#include <gtest/gtest.h>

#include <string>

#include "EveryBlockPage.h"
#include "WebCheck.h"
#include "shared/ztext.h"
#include "support/SrvPeer.h"
#include "support/WebEngine.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

namespace {

using webtest::JsonStr;

// The text tries several ways out of its place: both kinds of quote, a tag, a closing script, an
// image with a handler, and a backslash at the end that could swallow a closing quote. The
// ready-made entity must stay the five characters it is and not turn into a lone ampersand.
const std::u16string kHostile = u"q'x\"y<b>z\\</script><script>x()</script><img src=n onerror=y()>&amp;\\";

class WebPageRun : public ::testing::Test {
protected:
  void SetUp() override {
    // The texts are read when the request arrives, not here, so a test may change them up to its
    // call of Html. Trees other than exec get an empty answer.
    srv.onTree = [this](const PeerSession&, const PeerReq& q) {
      return q.tree.name == u"exec" ? webtest::EveryBlockData(texts) : PeerTree();
    };
    web.SetServer(srv.Port());
    opts = WebEngine::Xml().NvoElm();
  }
  // The option tree belongs to the fixture and is given back even when a test stops early.
  void TearDown() override { WebEngine::Xml().DelElm(opts); }

  std::u16string Html() {
    // The option is added this late so that it takes the test's own texts, and only to an empty
    // tree, so a second call does not add it twice. The child's name is the text shown and its
    // value is the option's value: Cash with 1 gives the pair 1, Cash.
    if (opts->GetChildCount(nullptr) == 0) opts->AddChild(texts.option.c_str(), texts.optValue.c_str());
    script = webtest::EveryBlockPage(texts, opts);
    if (!web.LoadScript(script)) {
      ADD_FAILURE() << "the page script does not compile: " << ToUtf8(web.Error());
      return u"";
    }
    // The page function gets an empty JSON object as its data.
    return web.Call(u"webPage", {{u"data", u"{}"}});
  }

  SrvPeer srv;
  WebEngine web;
  webtest::BlockTexts texts;
  EXml* opts = nullptr;
  std::u16string script;
};

TEST_F(WebPageRun, EveryBlockGivesAPageThatParsesAndCompiles) {
  const std::u16string html = Html();
  // The doctype has 15 characters and its CR LF two more, hence 17.
  ASSERT_EQ(html.compare(0, 17, u"<!DOCTYPE html>\r\n"), 0)
      << ToUtf8(html.substr(0, 200)) << "\n" << ToUtf8(web.Error());
  EXPECT_NE(html.find(u"<input type='image' id='_z_butc' src='/assets/images/Exit.png'"), std::u16string::npos)
      << "the image path takes the empty _z_srv";
  EXPECT_EQ(html.find(u"\\\""), std::u16string::npos) << "the backslash form is gone";
  // The list of kind begins with an empty choice, and its other entries join name and code, as in
  // Main branch - A1. The one script is the page's own.
  const std::vector<std::string> expect = {
      R"(["ids", ["divSearch","pSearch","inpSearch","butSearch","butSearchO","tSearch","divMssg","titleMssg",)"
      R"("mssgMssg","yesMssg","noMssg","cancelMssg","_z_butc","_z_butcM","divFrame","iframeZ","divPrint",)"
      R"("tPrint","yesPrint","noPrint","cancelPrint","cmmntItem","tInvAux","updateInvAux","cancelAuxStock",)"
      R"("_zs_code","_zf_code","_z_buti","_z_buth","pay","kind","kindCode","notes","area","chg"]])",
      R"(["attr", "fromField", "value", "Main branch"])",
      R"(["attr", "rec", "value", "Main branch"])",
      R"(["attr", "qty", "value", "10"])",
      R"(["options", "kind", [["", "_undefined_"], ["A1", "Main branch - A1"], ["B2", "Second - B2"]]])",
      R"(["options", "pay", [["1", "Cash"]]])",
      R"(["selected", "kindCode", "A1"])",
      R"(["count", "script", 1])",
  };
  EXPECT_EQ(webtest::HtmlCheck(html, expect), "");
  // The date keywords ran: today and the first of the year as CCYY-MM-DD.
  for (const zchar* id : {u"id='day'", u"id='first'", u"id='last'"}) {
    const size_t at = html.find(id);
    ASSERT_NE(at, std::u16string::npos);
    // The search starts at the id, so it finds the first value after it; the 7 added below skips
    // value=' itself.
    const size_t v = html.find(u"value='", at);
    ASSERT_NE(v, std::u16string::npos);
    const std::u16string date = html.substr(v + 7, 10);
    // The length is tested first, so the two index reads stay inside the text.
    EXPECT_TRUE(date.size() == 10 && date[4] == u'-' && date[7] == u'-') << ToUtf8(date);
  }
  // The year comes from the clock, so only the month and day parts are compared.
  EXPECT_NE(html.find(u"-01-01' onchange"), std::u16string::npos) << ToUtf8(html.substr(html.find(u"id='first'"), 120));
  EXPECT_NE(html.find(u"-31'"), std::u16string::npos) << ToUtf8(html.substr(html.find(u"id='last'"), 120));
}

TEST_F(WebPageRun, HostileTextsComeOutAsTheyWentIn) {
  // The label is the bare text, while each of the others gets its own first letter, so two texts
  // that changed places would show up as a mismatch.
  texts.label = kHostile;
  texts.option = u"o" + kHostile;
  texts.optValue = u"v" + kHostile;
  texts.dflt = u"d" + kHostile;
  texts.title = u"t" + kHostile;
  texts.srvCode = u"c" + kHostile;
  texts.srvName = u"n" + kHostile;
  const std::u16string html = Html();
  // An empty page means that the script did not compile or gave nothing, and the queries below
  // would only repeat that.
  ASSERT_FALSE(html.empty());
  // JsonStr escapes the texts for the query only; what is compared is the parsed page's text,
  // character for character. The server's name is expected in three places: in the option next to
  // its code, in fromField and in rec.
  const std::vector<std::string> expect = {
      "[\"text\", \"rowInp\", " + JsonStr(kHostile) + "]",
      "[\"attr\", \"qty\", \"value\", " + JsonStr(texts.dflt) + "]",
      "[\"text\", \"bar\", " + JsonStr(texts.title) + "]",
      "[\"options\", \"pay\", [[" + JsonStr(texts.optValue) + ", " + JsonStr(texts.option) + "]]]",
      "[\"options\", \"kind\", [[\"\", \"_undefined_\"], [" + JsonStr(texts.srvCode) + ", " + JsonStr(texts.srvName + u" - " + texts.srvCode) +
          "], [\"B2\", \"Second - B2\"]]]",
      "[\"attr\", \"fromField\", \"value\", " + JsonStr(texts.srvName) + "]",
      "[\"attr\", \"rec\", \"value\", " + JsonStr(texts.srvName) + "]",
      R"(["count", "script", 1])",
      R"(["count", "img", 0])",
      R"(["count", "b", 0])",
  };
  EXPECT_EQ(webtest::HtmlCheck(html, expect), "");
}

}  // namespace
