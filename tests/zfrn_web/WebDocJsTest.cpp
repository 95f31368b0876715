// The web document page's client code in jsdom: pages that webPage returned in the engine
// for a few definitions, driven by docpage_test.js section by section.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "DocWFixture.h"
#include "WebCheck.h"
#include "shared/ztext.h"

namespace {

using webtest::Kids;

// The pages the node cases name, written once for the whole program.
class DocPages : public webtest::DocW {
protected:
  // Writes one generated page per definition to its own scratch file and returns the path of a
  // JSON object that maps each name to its file. Node calls this on every run, so the pages are
  // generated again each time, and earlier files stay in files_ until the fixture goes.
  std::string Manifest() {
    static const std::map<std::string, Kids> defs = {
        {"plain", {{u"group", u"Sales"}}},
        {"discounts2", {{u"z_pg", u"000002"}}},
        {"portfolio", {{u"z_pgprt", u"1"}}},
        {"rates", {{u"z_pg", u"10000000010001"}, {u"z_pgcode", u"0000001"}}},
        {"ratesCredit", {{u"z_pg", u"1"}, {u"z_pgcode", u"000001"}}},
        {"accounts", {{u"z_pgacc", u"1"}}},
        {"dueTerms", {{u"z_pg", u"000000001"}, {u"z_pgcode", u"00001"}}},
        {"allOn", webtest::AllOn(false)},
        {"allOnSupplier", webtest::AllOn(true)},
        {"inventory", {{u"z_pginv", u"1"}}},
        {"inventorySup", {{u"z_pginv", u"1"}, {u"gender", u"P"}}},
        {"prevInv", {{u"z_pginv", u"1"}, {u"z_pg", u"00001"}}},
        {"advance", {{u"z_pgcode", u"0000001"}}},
        {"allOnGrids", {{u"z_pginv", u"1"}, {u"z_pgcode", u"0000001"}, {u"z_pgprt", u"1"}, {u"z_pgacc", u"1"}}},
        {"allOnGrids2", {{u"z_pg", u"11111311111111"}, {u"z_pgcode", u"1111111"}, {u"z_pginv", u"1"}, {u"z_pgacc", u"1"}}},
    };
    // The JSON is put together by hand with no escaping, so a name added to the table must not
    // hold a quote or a backslash.
    std::string json = "{";
    for (const auto& [name, def] : defs) {
      files_.push_back(std::make_unique<webtest::Scratch>(".html"));
      files_.back()->Write(Html(Page(def)));
      // A size above 1 means that an entry already follows the opening brace, so only the first
      // one goes without a comma.
      json += (json.size() > 1 ? "," : "") + std::string("\"") + name + "\":\"" + files_.back()->Path() + "\"";
    }
    // The data sets of one page hold texts that mean something in HTML and JavaScript.
    const std::u16string h = u"<b>x</b>'&amp;\"";
    // Changed only after the loop, so that the pages of the table are generated over the ordinary
    // data.
    data.branchDscr = u"M" + h;
    data.branchTax = u"1" + h;
    data.typeCode = u"C" + h;
    data.typeDscr = u"T" + h;
    files_.push_back(std::make_unique<webtest::Scratch>(".html"));
    files_.back()->Write(Html(Page(defs.at("plain"))));
    json += ",\"hostileData\":\"" + files_.back()->Path() + "\"";
    // Puts the ordinary data back, or the pages of the next Manifest call in the same test would
    // carry the markup too.
    data = webtest::DocData();
    manifest_.Write(FromUtf8(json + "}"));
    return manifest_.Path();
  }
  webtest::Ran Node(const char* section, const std::string& env = "") {
    return webtest::NodeTest("docpage_test.js", {Manifest(), section, out_.Path()}, env);
  }

  // Held by pointer because a Scratch can't be copied; each file must outlive the node run that
  // reads it.
  std::vector<std::unique_ptr<webtest::Scratch>> files_;
  webtest::Scratch manifest_{".json"};
  webtest::Scratch out_{".html"};  // what a section writes for the checks after it
};

TEST_F(DocPages, TheClientCodeRunsInJsdom) {
  webtest::ExpectSections([this](const char* section) { return Node(section); },
                          {{"total", "totals, rates, buttons and masks"},
                           {"routing", "keys, changes and clicks reach their objects"},
                           {"requests", "requests post their members and failures are shown"},
                           {"answers", "answers fill the form and say what happened"}});
}

TEST_F(DocPages, PageFunctionsAndDataInEveryZone) {
  // One zone behind UTC, one ahead and UTC itself, so that a date shifted by the local offset
  // shows. A failing zone doesn't stop the others.
  for (const char* tz : {"TZ=America/New_York", "TZ=Asia/Tokyo", "TZ=UTC"}) {
    SCOPED_TRACE(tz);
    const webtest::Ran r = Node("functions", tz);
    EXPECT_EQ(r.code, 0) << r.out;
  }
}

TEST_F(DocPages, TheGridObjectsKeepTheirLinesAndPrintText) {
  const webtest::Ran r = Node("grids");
  // Stops here on failure, since the file read next is only meaningful when the section has
  // finished.
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string printed = webtest::Run("cat '" + out_.Path() + "'").out;
  const std::u16string h = u"<b>x</b>&\"'";
  // If a text went in unescaped, its <b> would be parsed as an element and the count would no
  // longer be 0.
  EXPECT_EQ(webtest::HtmlCheck(FromUtf8(printed), {R"(["count", "b", 0])", R"(["count", "script", 0])"}), "");
  for (const std::u16string& v : {u"I" + h, u"S" + h, u"F" + h, u"D" + h}) {
    // The texts are escaped once, as their entity forms show.
    std::u16string esc;
    // For the first text, I<b>x</b>&"' becomes I&lt;b&gt;x&lt;/b&gt;&amp;&quot;&#39;. Escaping
    // twice would print I&amp;lt;b and the search would miss it.
    for (zchar c : v) {
      if (c == u'<') esc += u"&lt;";
      else if (c == u'>') esc += u"&gt;";
      else if (c == u'&') esc += u"&amp;";
      else if (c == u'"') esc += u"&quot;";
      else if (c == u'\'') esc += u"&#39;";
      else esc += c;
    }
    EXPECT_NE(FromUtf8(printed).find(esc), std::u16string::npos) << ToUtf8(v);
  }
}

TEST_F(DocPages, ThePrintedDocumentShowsTheStoredFieldsAsText) {
  const webtest::Ran r = Node("print");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string printed = webtest::Run("cat '" + out_.Path() + "'").out;
  EXPECT_EQ(webtest::HtmlCheck(FromUtf8(printed), {R"(["count", "script", 0])"}), "");
}

}  // namespace
