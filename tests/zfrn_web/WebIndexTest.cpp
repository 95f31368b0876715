// The web portal's index page as its wizard writes it: the page frame, the refused
// definitions, ini run in the engine (html5lib, unique ids, node --check), the language
// menu by the number of languages, hostile definition texts, and the client shell in
// jsdom (portal_test.js).
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "DocWFixture.h"
#include "WebCheck.h"
#include "shared/ztext.h"
#include "support/WebEngine.h"
#include "support/WebServer.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/wizards/web/WzrdDocW.h"
#include "zfrn/wizards/web/WzrdIndexW.h"

namespace {

// The code ends up in the menu item's id and the name in its value: SPANISH with Español gives an
// element lngSPANISH whose value is Español.
struct Lang {
  std::u16string code, name;
};

// A definition: the kind, child 1 with tbl, child 2 with its pag, child 3, child 4 with
// the languages; without marks the children stand as given.
struct Def {
  // The title becomes the text of tbl in child 1 and comes out as the tit of the page's pag
  // element.
  std::u16string title = u"Portal";
  // The caption is the tit of pag in child 2. The page shows it twice, as the tit of the grp
  // element and as its text.
  std::u16string caption = u"Velmar Portal";
  // The order matters: the first language is the one the client script starts with, ENGLISH here.
  std::vector<Lang> langs = {{u"ENGLISH", u"English"}, {u"SPANISH", u"Español"}, {u"FRENCH", u"Français"}};
  // Clearing child1, child2 or child4 ends the tree at that point, so child2 = false also leaves
  // out children 3 and 4. Clearing pag only empties child 2, and the later children still follow.
  bool child1 = true, child2 = true, pag = true, child4 = true;
};

// The document page's fixture gives the engine, its SrvPeer and the page checks.
class Index : public webtest::DocW {
protected:
  // The elements go back to the engine's Xml before the base fixture tears down, so keep this
  // order when adding to it.
  void TearDown() override {
    for (EXml* e : made_) WebEngine::Xml().DelElm(e);
    DocW::TearDown();
  }

  // Each root element is recorded on creation and deleted in TearDown. Callers must not delete
  // what they get here, and may pass it on inline without keeping the pointer.
  EXml* Elm() {
    EXml* e = WebEngine::Xml().NvoElm();
    made_.push_back(e);
    return e;
  }

  // The children are told apart by position: kind comes first, so r1 to r4 stand at 1 to 4. A part
  // left out therefore ends the tree, since a child added after a gap would take the missing one's
  // place.
  EXml* Build(const Def& d) {
    EXml* h = Elm();
    h->AddChild(u"kind", u"indexW");
    if (!d.child1) return h;
    h->AddChild(u"r1", nullptr)->AddChild(u"tbl", d.title.c_str());
    if (!d.child2) return h;
    EXml* c2 = h->AddChild(u"r2", nullptr);
    // Without pag the child itself is still added, which sets "child 2 is empty" apart from "child
    // 2 is missing".
    if (d.pag) c2->AddChild(u"pag", nullptr)->SetAttVal(u"tit", d.caption.c_str());
    h->AddChild(u"r3", nullptr);
    if (!d.child4) return h;
    EXml* c4 = h->AddChild(u"r4", nullptr);
    // An empty list leaves r4 in place with no children. That is a valid definition giving an
    // empty menu, whereas child4 = false is one the wizard refuses.
    for (const Lang& l : d.langs) {
      EXml* e = c4->AddChild(u"l", nullptr);
      e->SetAttVal(u"lang", l.code.c_str());
      e->SetAttVal(u"Lang", l.name.c_str());
    }
    return h;
  }

  // The page text, or "<none>" when the wizard refused.
  std::u16string Page(const Def& d, const zchar* path = nullptr) {  // hides DocW::Page
    EXml* out = Elm();
    // The output is filled beforehand so that a refusal which cleared or partly wrote it would be
    // noticed below.
    out->SetVal(u"kept");
    // A result of 0 means refused. The definition tree needs no cleanup here because Build took it
    // from Elm.
    const int r = WzrdIndexW(out, Build(d), nullptr, path);
    const std::u16string v = out->GetVal();
    if (r == 0) {
      EXPECT_EQ(v, u"kept") << "a refused definition leaves the output as it was";
      return u"<none>";
    }
    return v;
  }

  // ini of the page run in the engine.
  std::u16string Html(const std::u16string& page) {  // ini, where DocW::Html runs webPage
    // A page that does not load gives an empty text, so the caller's own checks on the HTML fail
    // as well and do not run on something stale.
    if (!web.Load(page)) {
      ADD_FAILURE() << "the page does not load: " << ToUtf8(web.Error());
      return u"";
    }
    const std::u16string html = web.Call(u"ini");
    // A runtime error is recorded but the HTML is still returned, so the caller's checks can show
    // how far ini came.
    if (!web.Error().empty()) ADD_FAILURE() << ToUtf8(web.Error());
    return html;
  }

  // Holds the roots from Elm only; nodes added below them with AddChild are not recorded here.
  std::vector<EXml*> made_;
};

TEST_F(Index, TheFrameLinesStandAsWritten) {
  const std::u16string page = Page(Def{});
  const std::vector<std::u16string> lines = webtest::Lines(page);
  // The loop below indexes the first 14 lines directly, so a short page has to stop the test here.
  ASSERT_GT(lines.size(), 20u);
  const std::vector<std::u16string> head = {
      u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
      u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" tit=\"Portal\">",
      u"<grp dim=\"1,-1,10,20\" unfont=\"0\" tit=\"Velmar Portal\" style=\"MainGrp\"><br/><sp/><txt>Velmar Portal</txt>"
      u"<br/></grp>",
      u"<script><![CDATA[",
      u"\tInstallDriver(\"ZDB8\");",
      u"\tclass Main {",
      u"\t\tvar sys,frn,zdb;",
      u"\t\tfun Main() {",
      u"\t\t\tsys=new SYS; frn=new FRNT; zdb=new ZDB;",
      u"\t\t\tzdb.connect();",
      u"\t\t}",
      u"\t\tfun ini(eForm,eHeader) {",
      u"\t\t\tvar e,pag,_z_srv=\"\";",
      u"\t\t\taddXml(e,\"<!DOCTYPE html>\");",
  };
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;
  // The ends of ini and of the class; the page function JsLit stands between them.
  const std::u16string end = u"\t\t\taddXml(e,\"</body>\");\r\t\t\tvar res;\r\t\t\tpag=catXml(e,\"\\#013\\#010\");\r"
                             u"\t\t\tpag=delScpScn(pag);\r\t\t\tsetXml(res,pag);\r\t\t\treturn res;\r\t\t}\r";
  // This block is looked for anywhere in the text, since its line number depends on how much ini
  // writes before it.
  EXPECT_NE(page.find(end), std::u16string::npos);
  const std::u16string tail = u"\t}\r]]></script>\r</pag>\r";
  // Comparing the last 23 characters, not searching for them, also proves that nothing follows the
  // closing pag.
  EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
  for (const std::u16string& l : lines) EXPECT_EQ(l.find(u'\n'), std::u16string::npos) << "CR alone ends a line";
  EXPECT_EQ(Check(page), "");
  EXPECT_EQ(Page(Def{}), page) << "two runs write the same text";
  EXPECT_EQ(Page(Def{}, u"web\\index.zpl"), page) << "the page path changes nothing";
}

// Every case goes through Page, so each one checks both the 0 result and that the output text was
// left alone.
TEST_F(Index, DefinitionsWithoutTheirPartsWriteNothing) {
  const struct {
    Def def;
    const char* note;
  } cases[] = {
      {[] { Def d; d.title = u""; return d; }(), "an empty title"},
      {[] { Def d; d.child1 = false; return d; }(), "no child 1"},
      {[] { Def d; d.child2 = false; return d; }(), "no child 2"},
      {[] { Def d; d.pag = false; return d; }(), "child 2 without pag"},
      {[] { Def d; d.child4 = false; return d; }(), "no child 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(Page(c.def), u"<none>");
  }
  // A child 1 without tbl at all.
  EXml* h = Elm();
  // Built by hand because Def can give an empty tbl but cannot leave it out. Children 2 to 4 are
  // all present, so the tree is not refused for a missing child.
  h->AddChild(u"kind", u"indexW");
  h->AddChild(u"r1", nullptr)->AddChild(u"other", u"x");
  h->AddChild(u"r2", nullptr)->AddChild(u"pag", nullptr);
  h->AddChild(u"r3", nullptr);
  h->AddChild(u"r4", nullptr);
  EXml* out = Elm();
  EXPECT_EQ(WzrdIndexW(out, h, nullptr, nullptr), 0);
  // The definition is a good one here, so the 0 comes from the null output alone.
  EXPECT_EQ(WzrdIndexW(nullptr, Build(Def{}), nullptr, nullptr), 0);
}

TEST_F(Index, IniGivesAPortalThatParsesAndCompiles) {
  const std::u16string html = Html(Page(Def{}));
  // Calling rfind with position 0 tests for a prefix: it can match only at the very start and
  // gives npos otherwise.
  ASSERT_EQ(html.rfind(u"<!DOCTYPE html>", 0), 0u) << ToUtf8(html.substr(0, 200));
  // Each string is one query in JSON, and an empty result means that all of them hold. The menu
  // height of 54px is three languages of 18 pixels each. One of the two scripts is the short call
  // of doc.ini at the end of the body.
  EXPECT_EQ(webtest::HtmlCheck(html, {R"(["ids",["z_header","z_srch","z_srchb","searchDiv","menuDiv","menuRight",)"
                                      R"("homediv3","sourcegrp","langmenu","lngENGLISH","lngFRENCH","z_footer",)"
                                      R"("referdiv3","configdiv3","divMssgH","z_pag","registerdiv3","rgstrT","rgsUser","rgsLgOut"]])",
                                      R"(["attr","langmenu","style","position:absolute; top:0px; right:10px; )"
                                      R"(border:1px solid rgb(226,226,226); width:200px; height:54px;"])",
                                      R"(["attr","lngSPANISH","value","Español"])",
                                      R"(["attr","z_srch","placeholder","Search for business, institutions..."])",
                                      R"(["attr","z_footer","style",)"
                                      R"("position:absolute; bottom:0px; left:0px; width:100%; height:13"])",
                                      R"(["scriptHas","_z_lang='ENGLISH'; this.lang='English';"])",
                                      R"(["count","script",2])"}),
            "");
  // The eight portal rules stand before the shared sheet, in their order.
  const size_t first = html.find(u"    .maindiv {"), last = html.find(u"    #z_srch:focus {");
  // Both positions feed the substr below, so a missing rule must stop the test before they are
  // used.
  ASSERT_NE(first, std::u16string::npos);
  ASSERT_NE(last, std::u16string::npos);
  EXPECT_LT(first, last);
  // The cut runs from the first rule to the end of the last rule's line, without that line's own
  // CR LF.
  const std::u16string rules = html.substr(first, html.find(u"\r\n", last) - first);
  EXPECT_EQ(webtest::CssCheck(rules), "");
  // Eight rules of one line each have seven line ends between them, as the last one was cut off
  // above.
  EXPECT_EQ(std::count(rules.begin(), rules.end(), u'\n'), 7);
  // The objects in their order, each under its banner.
  size_t at = 0;
  // Each search starts where the previous text was found, so a text that is present but stands too
  // early counts as missing. This makes the list a check of order as well as of presence. It works
  // as long as no two neighbouring entries are the same text.
  for (const char16_t* banner : {u"// ----- Doc() ----------", u"Doc.prototype.MssgDisplay", u"// ----- Home() ----------",
                                 u"// ----- Language() ----------", u"// ----- Reference() ----------",
                                 u"// ----- Config() ----------", u"// ----- Zml() ----------",
                                 u"// ----- functions ----------", u"var doc=new Doc();", u"<div id='z_header'",
                                 u"<div id='homediv'", u"<div id='sourcediv'", u"<div id='languagediv'",
                                 u"<div id='z_footer'", u"<div id='referdiv'", u"<div id='configdiv'",
                                 u"<script>doc.ini();</script>", u"</body>"}) {
    const size_t p = html.find(banner, at);
    ASSERT_NE(p, std::u16string::npos) << ToUtf8(banner);
    at = p;
  }
  EXPECT_EQ(html.find(u"</html>"), std::u16string::npos) << "no closing html tag";
}

// The three cases are none, one and several languages: 0 * 18, 1 * 18 and 3 * 18 give 0px, 18px
// and 54px.
TEST_F(Index, TheLanguageMenuIs18PixelsALanguage) {
  const struct {
    std::vector<Lang> langs;
    const char* height;
    bool start;
  } cases[] = {
      {{}, "0px", false},
      {{{u"ENGLISH", u"English"}}, "18px", true},
      {{{u"A", u"a"}, {u"B", u"b"}, {u"C", u"c"}}, "54px", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    Def d;
    d.langs = c.langs;
    const std::u16string html = Html(Page(d));
    // The search text includes the end of the style and of the tag, so a height with anything
    // after it does not match.
    EXPECT_NE(html.find(u"width:200px; height:" + FromUtf8(c.height) + u";'>"), std::u16string::npos);
    size_t rows = 0;
    // The step of one past each hit keeps the same row from being found again; npos ends the loop.
    for (size_t p = 0; (p = html.find(u"class='Stndr lang'", p)) != std::u16string::npos; ++p) ++rows;
    EXPECT_EQ(rows, c.langs.size());
    // With no language there is nothing to start with, so the assignment must be absent, not
    // present with empty quotes.
    EXPECT_EQ(html.find(u"'; this.lang='") != std::u16string::npos, c.start) << "the start language's statement";
  }
}

TEST_F(Index, HostileDefinitionTextsStayInTheirPlaces) {
  Def d;
  // The title holds the five characters that XML escapes, each of them once.
  d.title = u"T<&\"'>";
  d.caption = u"C</txt><script>x()</script>\"";
  // The code lands inside an id and the name inside a value, so both try to close the quotes and
  // open tags. The backslash at the end of the name would swallow a closing quote if it were
  // copied into a script string as it is.
  d.langs = {{u"X'\"><b>", u"N'</script><img src=y onerror=z()>\\"}, {u"EN", u"English"}};
  const std::u16string page = Page(d);
  ASSERT_NE(page, u"<none>");
  EXPECT_EQ(Check(page), "");
  // The page is XML itself, so the title must appear with all five characters as entities.
  EXPECT_NE(page.find(u"tit=\"T&lt;&amp;&quot;&apos;&gt;\""), std::u16string::npos);
  const std::u16string html = Html(page);
  // The queries are raw literals, so their escapes belong to JSON: the double backslash stands for
  // the one that ends the name. A script count of 2 is the same as for the plain definition, so
  // the texts added no element.
  EXPECT_EQ(webtest::HtmlCheck(html, {R"(["attr","lngX'\"><b>","value","N'</script><img src=y onerror=z()>\\"])",
                                      R"(["count","img",0])", R"(["count","b",0])", R"(["count","script",2])"}),
            "");
}

// The shell in jsdom: ini's HTML written out, portal_test.js runs a section on it.
class IndexDom : public Index {
protected:
  // The page is built and written out again for each section. If Html fails it writes an empty
  // file, and its failure is already recorded by then.
  webtest::Ran Run(const std::string& section, const Def& d = Def{}) {
    file_.Write(Html(Page(d)));
    return webtest::NodeTest("portal_test.js", {file_.Path(), section});
  }
  webtest::Scratch file_{".html"};
};

TEST_F(IndexDom, TheRequestCatalogueAndTheTabs) {
  // Run is passed as a lambda so that each section gets its own page and its own call of
  // portal_test.js.
  webtest::ExpectSections([this](const char* section) { return Run(section); },
                          {{"start"}, {"requests"}, {"tabs"}, {"escape"}, {"failures"}});
}

TEST_F(IndexDom, RegistrationSourcesMenuAndPage) {
  webtest::ExpectSections([this](const char* section) { return Run(section); },
                          {{"register"}, {"passwords"}, {"sources"}, {"menu"}});
}

TEST_F(IndexDom, LanguageAndReferenceTabs) {
  webtest::ExpectSections([this](const char* section) { return Run(section); },
                          {{"language"}, {"reference"}});
  Def none;
  // This section needs a page with an empty menu. The lambda above works with the default
  // definition only, so Run is called directly.
  none.langs.clear();
  const webtest::Ran r = Run("nolanguages", none);
  EXPECT_EQ(r.code, 0) << r.out;
}

// The portal over HTTP: the stand-in web engine serves its ini and the document page's Page,
// and answers the web engine's own requests (the system page and the menu page) with
// canned trees; headless Chromium logs in, chooses a source, opens its menu and an entry's
// page in the frame.
class IndexHttp : private webtest::BrowserTurn, public Index {
protected:
  void SetUp() override {
    // The base comes first, and the server is then given the port of the fixture's own SrvPeer.
    Index::SetUp();
    http.SetServer(srv.Port());
    // Any image request gets the same pixel, both at the root and below the z_srv_A prefix, A
    // being the code of the one source in the canned list.
    http.AddFile("/assets/*", "image/png", WebServer::Pixel());
    http.AddFile("/z_srv_A/assets/*", "image/png", WebServer::Pixel());
    // The handlers outlive this function, so they capture the helper by value and not by
    // reference.
    const auto json = [](const std::string& body) { return WebReply{200, "application/json; charset=utf-8", body}; };
    http.AddHandler("/_z_sys_/exe", [this, json](const WebServer::Form& f) {
      std::u16string mode, data;
      // A field that is missing leaves its string empty, and of a repeated field the last one
      // counts.
      for (const auto& [n, v] : f) {
        if (n == u"mode") mode = v;
        if (n == u"data") data = v;
      }
      // The lock covers modes and logins, which are filled here and read by the test body.
      std::lock_guard<std::mutex> l(m);
      modes.push_back(mode);
      if (mode == u"login") {
        logins.push_back(data);
        return json(R"({"n":"","c":[{"n":"data","c":[{"n":"ok","v":"1"},{"n":"session","v":"s1"},{"n":"nick","v":"Ann"}]}]})");
      }
      if (mode == u"source")
        return json(R"({"n":"srch","arr":1,"c":[{"n":"r","a":[{"n":"code","v":"A"},{"n":"dscr","v":"Acme & Sons"},)"
                    R"({"n":"active","v":"1"}]}]})");
      if (mode == u"srcTbl") return json(R"({"n":"temp","arr":1,"c":[]})");
      // Any other mode gets a nameless tree without children, so the client still receives valid
      // JSON.
      return json(R"({"n":"","c":[]})");
    });
    http.AddHandler("/_z_sys_/total", [json](const WebServer::Form&) {
      return json(R"({"n":"ref","c":[{"n":"a","v":"Keys"},{"n":"b","v":"Tabs"}]})");
    });
    // The tree has two levels: the group Sales holds the entry Invoice, whose pag is zd_docFAC.
    // Choosing it leads the browser to docFACW.zpl, the name under which the test adds the
    // document page.
    http.AddHandler("/indexW.zpl/exe", [json](const WebServer::Form&) {
      return json(R"({"n":"menu","c":[{"n":"e","a":[{"n":"txt","v":"Sales"}],"c":[{"n":"e","a":[{"n":"txt","v":"Invoice"},)"
                  R"({"n":"pag","v":"zd_docFAC"}]}]}]})");
    });
  }

  WebServer http;
  std::mutex m;
  std::vector<std::u16string> modes, logins;
};

TEST_F(IndexHttp, ChromiumLogsInAndOpensAMenuEntrysPage) {
  // Index hides the base's Page, so both calls are qualified: this one writes the portal, the next
  // one the document page.
  ASSERT_TRUE(http.AddPage(u"portal.zpl", Index::Page(Def{}))) << ToUtf8(http.Error());
  ASSERT_TRUE(http.AddPage(u"docFACW.zpl", DocW::Page({{u"group", u"Sales"}}))) << ToUtf8(http.Error());
  // A fatal failure inside the browser run ends the test here, before the records of an incomplete
  // run are read.
  ASSERT_NO_FATAL_FAILURE(webtest::BrowserRun("portal_e2e", http));
  std::lock_guard<std::mutex> l(m);
  // Exactly one login is expected, and logins[0] is read only after that is certain.
  ASSERT_EQ(logins.size(), 1u);
  // The password contains a space, so this also shows that the text survives the form encoding.
  EXPECT_NE(logins[0].find(u"\"rgsPssw\":\"pw 1\""), std::u16string::npos) << ToUtf8(logins[0]);
  bool paged = false;
  // The request alone is not enough: the hit must also have been answered with 200.
  for (const WebHit& h : http.Hits()) paged = paged || (h.path == "/docFACW.zpl/Page" && h.status == 200);
  EXPECT_TRUE(paged) << "the menu entry's page came from the document page's Page";
}

}  // namespace
