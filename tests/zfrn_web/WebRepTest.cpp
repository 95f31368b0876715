// The web report page: the catalogue fields of the parameter list, the page file checked by
// xmllint, the page schema and the script compiler, its server functions run in the engine
// against SrvPeer, and its browser document handed to html5lib, node and jsdom
// (webrep_test.js) with a fake XMLHttpRequest and a reply of three levels.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "WebCheck.h"
#include "shared/ztext.h"
#include "support/FrnRestore.h"
#include "support/SrvPeer.h"
#include "support/WebServer.h"
#include "support/WebEngine.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepWeb.h"
#include "zfrn/xml/XmlDct.h"

namespace {

using Str = std::u16string;

// Four parameters: a date, a list from a statement, a catalogue and a fixed list; a folio
// number; a blank line without id.
const Str kPrms =
    u"<prms>"
    u"<r0 id='from' txt='From &amp; to' but='' stmt='' ti='2' default='2026-01-31' F='0' field='d.z_date'/>"
    u"<r1 id='branch' txt='Branch' but='cmb' stmt='SELECT z_code,z_dscr FROM branch' ti='0' F='0' bNull='1'/>"
    u"<r2 id='item' txt='Item' but='cmb' stmt='_z_catalog(recSearch,invItem,z_code)' link='z_dscr' ti='0' "
    u"bCtlg='1'><c0>recSearch</c0><c1>invItem</c1><c2>z_code</c2></r2>"
    u"<r3 id='kind' txt='Kind' but='cmb' stmt='A,B' ti='0'><FixedElements><A>A</A><B>B</B></FixedElements></r3>"
    u"<r4 but='br'/>"
    u"<r5 id='folio' txt='Folio' ti='5'/>"
    u"</prms>";

// Three levels: data (1) of three columns; below it empt (11) and det (12); mov (121)
// below det.
const Str kCols =
    u"<nodes>"
    u"<n><cols><a dscr='Name' ti='0'/><q dscr='Qty &amp; &lt;n&gt;' ti='1' nd='2'/><z dscr='Z' ti='0'/></cols>"
    u"<parents><r0>data</r0></parents><child>"
    u"<n><cols><e dscr='E' ti='0'/></cols><parents><r0>data</r0><r1>empt</r1></parents></n>"
    u"<n><cols><b dscr='Day' ti='2'/><c dscr='C' ti='0'/></cols><parents><r0>data</r0><r1>det</r1></parents><child>"
    u"<n><cols><m dscr='M' ti='1' nd='0'/></cols><parents><r0>data</r0><r1>det</r1><r2>mov</r2></parents></n>"
    u"</child></n>"
    u"</child></n>"
    u"</nodes>";

// Fixture that writes a report page with the wizard, loads it into a script engine and answers the
// engine's server requests itself. Page gives the page text, Html runs its webPage function, and
// Reply is the data set the peer sends back, so a value can be followed from the parameter list
// through the request to the HTML.
class RepWeb : public ::testing::Test {
protected:
  void SetUp() override {
    // Reply is built anew at every exec request, so a test may change session between two calls
    // without reloading the page. A tree with another name gets an empty answer.
    srv.onTree = [this](const PeerSession&, const PeerReq& q) { return q.tree.name == u"exec" ? Reply() : PeerTree(); };
    web.SetServer(srv.Port());
    SetGetMnjScr([] { return WebEngine::Mgr(); });
    // The wizards make their scratch elements through the framework's factory table.
    saved_ = Frn();
    // This has to come after the copy into saved_: TearDown restores that copy, and the engine's
    // factory must not remain in the table for later tests.
    Frn().xml = &WebEngine::Xml();
  }
  // Undoes SetUp, then deletes the elements. They go back through WebEngine::Xml(), the factory
  // that made them, and not through Frn(), which by then holds the restored table.
  void TearDown() override {
    RestoreFrn(saved_);
    SetGetMnjScr(nullptr);
    for (EXml* e : elms_) WebEngine::Xml().DelElm(e);
  }

  // Parses a text into a new element that the fixture owns. The element is listed before it is
  // parsed, so TearDown deletes it even when the text is bad. A bad text fails the test through
  // EXPECT, because an ASSERT can't be used in a function that returns a value.
  EXml* Tree(const Str& xml) {
    EXml* e = WebEngine::Xml().NvoElm();
    elms_.push_back(e);
    EXPECT_TRUE(ParseInto(e, xml)) << ToUtf8(xml);
    return e;
  }
  // The page WzrdRepWeb writes, "" when it refused.
  Str Page(const Str& prms = kPrms, const Str& cols = kCols, const zchar* title = u"Sales & <Co>") {
    // Each call writes into a fresh element, so an html child can only come from this call. The
    // "<no html>" text keeps a success without that child apart from a refusal, which gives "".
    EXml* result = Tree(u"<res/>");
    WzrdRepCtx ctx;
    if (!WzrdRepWeb(ctx, u"salesRep", title, Tree(cols), Tree(prms), result)) return u"";
    EXml* html = result->GetChild(u"html", 0, 0, 0);
    return html ? html->GetVal() : u"<no html>";
  }
  static std::string Check(const Str& page) { return webtest::PageCheck(page); }
  // The exec answers: the session and the parameters' data sets.
  PeerTree Reply() const {
    // Every reference into the tree is last used before its parent gets another child: b before
    // datitem is added, r0 and det0 before r1. Keep that order when adding rows, so that nothing
    // depends on how the children are stored.
    PeerTree t;
    // With ok 0 the page functions answer the html text of this node in place of their own result,
    // which OtherModesAndInvalidSessionsSendNoDataRequest relies on.
    t.Add(u"datValidSession").Set(u"ok", session ? u"1" : u"0").Set(u"html", u"<p>login</p>");
    PeerTree& b = t.Add(u"datbranch");
    b.Add(u"r0").Set(u"z_code", u"01").Set(u"z_dscr", u"Main");
    // The text holds a tag, an ampersand and an apostrophe, so the option list shows whether all
    // three were escaped: the browser document must read North <b>&' - 02.
    b.Add(u"r1").Set(u"z_code", u"02").Set(u"z_dscr", u"North <b>&'");
    // The code of this row is what the item input must show as its value, I9.
    t.Add(u"datitem").Add(u"r0").Set(u"z_code", u"I9").Set(u"z_dscr", u"Bolt");
    // webF puts these four around its iframe, in the order header, contentIni, iframe, contentEnd,
    // footer.
    t.Add(u"datWebTemplate")
        .Set(u"header", u"<header>")
        .Set(u"contentIni", u"<main>")
        .Set(u"contentEnd", u"</main>")
        .Set(u"footer", u"<footer>");
    // Three levels; empt has no rows under r0, det none under r2.
    PeerTree& d = t.Add(u"z_data").Add(u"data");
    // z is markup that would run a script if it were put into the document as it stands, so the
    // tables have to show it as plain text.
    PeerTree& r0 = d.Add(u"r0").Set(u"a", u"r0").Set(u"q", u"3.5").Set(u"z", u"<img src=x onerror=alert(1)>");
    PeerTree& det0 = r0.Add(u"det");
    // The only row with a third level: mov sits below row r0 of det, itself below row r0 of data,
    // so its value 7 is reached through a row index at each level.
    det0.Add(u"r0").Set(u"b", u"2026-01-02").Set(u"c", u"c00").Add(u"mov").Add(u"r0").Set(u"m", u"7");
    det0.Add(u"r1").Set(u"b", u"d01").Set(u"c", u"c01");
    PeerTree& r1 = d.Add(u"r1").Set(u"a", u"r1");
    r1.Add(u"empt").Add(u"r0").Set(u"e", u"E1");
    r1.Add(u"det").Add(u"r0").Set(u"b", u"d10").Set(u"c", u"c10");
    d.Add(u"r2").Set(u"a", u"r2");
    return t;
  }
  // What webPage returns in the engine for a request with that data.
  Str Html(const Str& page, const Str& data = u"{}") {
    // A page that does not load is reported here and gives "", so the caller goes on with an empty
    // document and its own checks fail as well.
    if (!web.Load(page)) {
      ADD_FAILURE() << "the page does not load: " << ToUtf8(web.Error());
      return u"";
    }
    // Only data is passed, as JSON text; "{}" stands for a request that names no values.
    Str html = web.Call(u"webPage", {{u"data", data}});
    // An error raised while webPage runs fails the test, but whatever it returned is still handed
    // on for the checks that follow.
    if (!web.Error().empty()) ADD_FAILURE() << ToUtf8(web.Error());
    return html;
  }
  // The named requests the server got since the page loaded, as name|first|second...
  std::vector<Str> Requests() {
    std::vector<Str> out;
    for (const PeerReq& r : srv.Session(0).reqs) {
      if (r.tree.name.empty()) continue;
      Str s = r.tree.name;
      for (const PeerTree& k : r.tree.kids) s += u"|" + k.value;
      out.push_back(s);
    }
    return out;
  }

  // Read by Reply at each exec request; true makes the peer accept the session.
  bool session = true;
  SrvPeer srv;
  WebEngine web;
  // The elements made by Tree, deleted in TearDown. Pointers that Tree returned must not be used
  // after that.
  std::vector<EXml*> elms_;
  FrnCtx saved_;
};

// A tree as name=value{children}, children joined by ";".
Str Dump(const PeerTree& t) {
  // Arguments without a name start with "=", so a request reads as =salesRep.zpl;=GetData, while a
  // named parameter with a part below it reads as kind={c1=B}. A leaf has no braces.
  Str s = t.name + u"=" + t.value;
  if (t.kids.empty()) return s;
  s += u"{";
  for (size_t i = 0; i < t.kids.size(); ++i) s += (i ? u";" : u"") + Dump(t.kids[i]);
  return s + u"}";
}

// ---- The catalogue fields -----------------------------------------------------------------

TEST_F(RepWeb, CatalogueFieldsFromTheStatement) {
  // One statement and the attributes it must leave on the parameter. The optional fields tell a
  // missing attribute from an empty one: two arguments give an empty llave1, a single argument
  // gives none.
  struct Row {
    Str stmt;
    std::optional<Str> pag, tbl, key;  // nullopt: not set
    bool search;
    const char* note;
  } rows[] = {
      {u"_z_catalog(recSearch,invItem,z_code)", u"recSearch", u"invItem", u"z_code", true, "three arguments"},
      {u"_z_catalog(recSearch,invItem)", u"recSearch", u"invItem", u"", true, "two: llave1 empty"},
      {u"_z_catalog(recSearch)", u"recSearch", u"", std::nullopt, true, "one: tbl empty, no llave1"},
      {u"_z_catalog(a,b,c,d)", u"a", u"b", u"c", true, "a fourth is not read"},
      {u"_Z_Catalog(a,b,c)", std::nullopt, std::nullopt, std::nullopt, false, "another letter case"},
      {u"SELECT a,b FROM t", std::nullopt, std::nullopt, std::nullopt, false, "a list statement"},
      {u"_z_catalog(" + Str(400, u'x') + u",t,k)", Str(400, u'x'), u"t", u"k", true, "nothing is cut"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // link is set for every row, so llave2 must appear for a catalogue statement and stay missing
    // for the others, although its source is there each time.
    EXml* prms = Tree(u"<p><r0 id='x' link='z_name'/></p>");
    EXml* p = prms->GetChildAt(0);
    p->SetAttVal(u"stmt", r.stmt.c_str());
    WzrdRepWebCtlg(prms);
    // Asks FindAtt first, so nullopt means that the attribute is missing and an empty string that
    // it is there without a value.
    auto att = [&](const zchar* n) -> std::optional<Str> {
      if (!p->FindAtt(n)) return std::nullopt;
      return Str(p->GetAttVal(n));
    };
    EXPECT_EQ(att(u"pag"), r.pag);
    EXPECT_EQ(att(u"tbl"), r.tbl);
    EXPECT_EQ(att(u"llave1"), r.key);
    EXPECT_EQ(att(u"llave2"), r.search ? std::optional<Str>(u"z_name") : std::nullopt);
    // Reads a number, so unlike the checks above it does not tell a missing bSearch from one that
    // is 0.
    EXPECT_EQ(p->GetAttInt(u"bSearch"), r.search ? 1 : 0);
  }
}

// ---- The page file ------------------------------------------------------------------------

// Without parameters: the frame, no data request and no guard, every name part absent.
TEST_F(RepWeb, ThePageFileParsesValidatesAndCompiles) {
  // Counts the two parameter lists: 0 is kPrms, 1 the empty list. It labels failures and also
  // decides below whether the guard must be there.
  int n = 0;
  for (const Str& prms : {kPrms, Str(u"<prms/>")}) {
    SCOPED_TRACE(n);
    const Str page = Page(prms);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(Check(page), "");
    // rfind with position 0 can only match at the start, so this tests a prefix without searching
    // the page. The title must be escaped once in the attribute and once in the heading text.
    EXPECT_EQ(page.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" "
                         u"tit=\"Sales &amp; &lt;Co&gt;\">\r<grp dim=\"1,-1,10,20\" unfont=\"0\" tit=\"salesRep\" "
                         u"style=\"MainGrp\"><br/><sp/><txt>Sales &amp; &lt;Co&gt;</txt><br/></grp>\r"
                         u"<script><![CDATA[\r\tInstallDriver(\"ZDB8\");\r\tclass Main {\r\t\tvar sys,frn,zdb;\r",
                         0),
              0u)
        << ToUtf8(page.substr(0, 400));
    const Str end = u"\t\t\treturn res;\r\t\t}\r\t}\r]]></script>\r</pag>\r";
    EXPECT_EQ(page.compare(page.size() - end.size(), end.size(), end), 0);
    EXPECT_EQ(page.find(u'\n'), Str::npos) << "lines end with CR alone";
    // The two sides must agree: the guard is found for the list with parameters and is missing for
    // the empty one.
    EXPECT_EQ(page.find(u"if(!zdb.exec()) {") != Str::npos, n == 0) << "the guard follows the data requests only";
    EXPECT_EQ(webtest::XmllintCheck(page), "");
    ++n;
  }
}

// A list's options take its value column as value and its text column first in the text.
TEST_F(RepWeb, AListsOptionsUseItsValueAndTextColumns) {
  // The attributes of one list parameter and the columns its options must use. With pkCols='a,b'
  // and mergeCols='c' the value is a and the text b, and the columns q and r of the statement play
  // no part; without either attribute the name comes from the statement.
  struct Row {
    Str atts, value, text;
    const char* note;
  } rows[] = {
      {u"pkCols='a,b' mergeCols='c' stmt='SELECT q,r FROM t'", u"a", u"b", "a,b with c"},
      {u"pkCols='a' mergeCols='c d' stmt='SELECT q,r FROM t'", u"a", u"c", "a with a blank inside c d"},
      {u"stmt='SELECT x FROM t'", u"x", u"x", "a one-column select"},
      {u"stmt='SELECT '", u"SELECT ", u"SELECT ", "a short statement"},
  };
  // The script expression that reads one column of row i. The data set is named dat plus the
  // parameter's id, here datp, and the value is escaped for HTML before insScpScn puts it into the
  // string.
  auto get = [](const Str& col) { return u"insScpScn(webHtmlEnc(zdb.get(\"datp\",\"r\"&i,\"" + col + u"\")))"; };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const Str page = Page(u"<prms><r0 id='p' txt='P' but='cmb' ti='0' " + r.atts + u"/></prms>");
    const Str option = u"<option value='\" & " + get(r.value) + u" & \"'";
    // A caption is the text, a dash and the value, as in Main - 01. With a one-column select both
    // come from the same column.
    const Str caption = u">\" & " + get(r.text) + u" & \" - \" & " + get(r.value) + u" & \"</option>";
    EXPECT_NE(page.find(option), Str::npos) << ToUtf8(option);
    EXPECT_NE(page.find(caption), Str::npos) << ToUtf8(caption);
    EXPECT_EQ(Check(page), "");
  }
}

TEST_F(RepWeb, TheDataFunctionNamesEachParametersPart) {
  // setXml takes a middle argument only where the value goes below a named part: from carries a
  // field and kind is a fixed list, while branch and item have neither and are set directly. The
  // last line sends the collected tree to GetData and names the answer z_data.
  const Str page = Page();
  for (const Str& line : {Str(u"\t\t\tsetXml(ePrm,\"from\",\"d.z_date\",getXml(eIn,\"from\"));\r"),
                          Str(u"\t\t\tsetXml(ePrm,\"branch\",getXml(eIn,\"branch\"));\r"),
                          Str(u"\t\t\tsetXml(ePrm,\"item\",getXml(eIn,\"item\"));\r"),
                          Str(u"\t\t\tsetXml(ePrm,\"kind\",\"c1\",getXml(eIn,\"kind\"));\r"),
                          Str(u"\t\t\tzdb.xsp(\"salesRep.zpl\",\"GetData\",\"z_data\",ePrm);\r")})
    EXPECT_NE(page.find(line), Str::npos) << ToUtf8(line);
}

TEST_F(RepWeb, NamesThatWouldChangeTheCodeAreRefused) {
  // Page gives "" for a refusal. The comparison goes through UTF-8 so that a failure prints
  // readable text.
  EXPECT_EQ(ToUtf8(Page(u"<p><r0 id='a b'/></p>")), "") << "an id with a blank";
  EXml* result = Tree(u"<res/>");
  WzrdRepCtx ctx;
  // Called directly because Page always uses the name salesRep, and here the report name itself is
  // at fault: its apostrophe would end a string in the written code.
  EXPECT_EQ(WzrdRepWeb(ctx, u"x'y", u"T", Tree(kCols), Tree(kPrms), result), 0);
  // A refusal must leave no html child at all, not an empty one.
  EXPECT_EQ(result->GetChild(u"html", 0, 0, 0), nullptr);
}

// ---- The nested tables ----------------------------------------------------------------------

TEST_F(RepWeb, TheTablesOfANodeThreeLevelsDown) {
  // Runs the table writer alone, starting at level 0 without an indent, and compares the script
  // text that its lines carry, leading blanks included.
  Str out;
  WzrdRepWebTbl(0, 0, Tree(kCols), out, u"T", nullptr, nullptr);
  const std::vector<Str> lines = webtest::Lines(out);
  std::vector<Str> js;
  for (const Str& l : lines) js.push_back(webtest::Payload(l));
  // Compares whole lines, so a wanted line must match in full and not just occur inside a longer
  // one.
  auto has = [&](const Str& want) {
    for (const Str& l : js)
      if (l == want) return true;
    return false;
  };
  // The row counters carry the node numbers: i1 for data, i12 for its second child det, i121 for
  // mov below that. Each access path therefore names the table and the row of every level above,
  // as in 'data',i1,'det',i12,'mov',i121. The number column m goes through Mask with its nd of 0,
  // the other columns straight into _z_esc.
  for (const Str& want : {
           Str(u"          if (zml.N('temp','data',i1,'det',i12,'mov')) {"),
           Str(u"          str=str+\"<tr><td><p> </p></td><td colspan='1'>\";"),
           Str(u"          for (var i121=0,n121=zml.N('temp','data',i1,'det',i12,'mov');i121<n121;i121++) {"),
           Str(u"            str=str+\"<tr><td class='tdNum'><p class='pNum'>\"+_z_esc(Mask(zml.valA('temp','data',i1,'det',"
               u"i12,'mov',i121,'m'),0))+\"</p></td></tr>\";"),
           Str(u"        str=str+\"<tr><td><p> </p></td><td colspan='2'>\";"),
           Str(u"          str=str+\"<tr><td class='tdRep'><p class='pRep'>\"+_z_esc(zml.getA('temp','data',i1,'det',i12,"
               u"'b'))+\"</p></td><td class='tdRep'><p class='pRep'>\"+_z_esc(zml.getA('temp','data',i1,'det',i12,'c'))+"
               u"\"</p></td></tr>\";"),
           Str(u"      str=str+\"<tr><th class='thRep'><p class='pRep'>Name</p></th><th class='thNum'><p class='pNum'>Qty "
               u"&amp; &lt;n&gt;</p></th><th class='thRep'><p class='pRep'>Z</p></th></tr>\";"),
       })
    EXPECT_TRUE(has(want)) << ToUtf8(want) << "\n" << ToUtf8(webtest::StaticText(out));
  // Every line is an addXml line; the level 0 table has its caption and no guard.
  for (const Str& l : lines) EXPECT_TRUE(webtest::IsWebLine(l)) << ToUtf8(l);
  // Stops the test here if fewer than two lines came out, since the next checks index them.
  ASSERT_GE(js.size(), 2u);
  EXPECT_EQ(js[0], u"      str=str+\"<table class='tblRep' style='margin-left:auto; margin-right:auto;'>\";");
  EXPECT_EQ(js[1], u"      str=str+\"<caption class='cptRep GrayS'>T</caption>\";");
  // An empty list, and levels past the bounds of the walk, write nothing.
  for (const auto& [level, indent] : {std::pair{0, 0}, {30, 0}, {0, 60}}) {
    out.clear();
    // The pairs with a level or an indent get the full column list, so an empty result can only
    // come from the bound. The pair 0,0 gets a node without columns instead.
    WzrdRepWebTbl(level, indent, Tree(level || indent ? kCols : u"<n/>"), out, u"T", nullptr, nullptr);
    EXPECT_EQ(out, u"") << level << " " << indent;
  }
}

// ---- webPage and Server in the engine -------------------------------------------------------

TEST_F(RepWeb, WebPageGivesAStrictDocumentWithItsRowsAndScript) {
  // A source name with both kinds of quote, a tag and an ampersand. It becomes part of the image
  // paths, where the src attribute must read back exactly this text.
  const Str source = u"s1'<b>\"&";
  const Str html = Html(Page(), u"{\"z_source\":\"s1'<b>\\\"&\"}");
  // 17 is the length compared: 15 characters of the doctype and the CR LF after it.
  ASSERT_EQ(html.compare(0, 17, u"<!DOCTYPE html>\r\n"), 0) << ToUtf8(html.substr(0, 300));
  // Each entry is a question to the parsed document together with its answer. null means that the
  // attribute must be missing, as type is for folio. The count of 0 for b shows that neither the
  // branch text nor the source name turned into an element.
  const std::vector<std::string> expect = {
      R"(["ids", ["divRep","butReport","totalh","totalv","inpSearch","butSearch","butSearchO","tSearch",)"
      R"("divSearchH","divMssgH","iframeZ","yesMssg","noMssg","cancelMssg","_z_butc","_z_butcM","_zs_item",)"
      R"("from","branch","item","kind","folio"]])",
      R"(["attr", "from", "value", "2026-01-31"])",
      R"(["attr", "from", "type", "date"])",
      R"(["attr", "item", "value", "I9"])",
      R"(["attr", "folio", "type", null])",
      R"(["options", "branch", [["", "_undefined_"], ["01", "Main - 01"], ["02", "North <b>&' - 02"]]])",
      R"(["options", "kind", [["A", "A"], ["B", "B"]]])",
      "[\"attr\", \"_z_butc\", \"src\", " + webtest::JsonStr(u"/z_srv_" + source + u"/assets/images/Exit.png") + "]",
      R"(["text", "butReport", "Report [R]"])",
      R"(["count", "title", 1])",
      R"(["count", "b", 0])",
  };
  EXPECT_EQ(webtest::HtmlCheck(html, expect), "");
  // Looked up in the raw text, because a parser would already have turned the entities back into
  // characters.
  EXPECT_NE(html.find(u"<title>Sales &amp; &lt;Co&gt;</title>"), Str::npos);
  // Without parameters: the Report button and the result area, the divisions closed.
  EXPECT_EQ(webtest::HtmlCheck(Html(Page(u"<prms/>")), {R"(["ids", ["butReport","divRep","tSearch"]])",
                                                        R"(["count", "input", 4])"}),
            "");
  // html is still the document of the first page; loading the page without parameters did not
  // change it.
  EXPECT_NE(html.find(u"<caption class='cptRep GrayS'>Sales &amp; &lt;Co&gt;</caption>"), Str::npos);
}

TEST_F(RepWeb, ServerRunsTheDesktopPagesDataFunction) {
  ASSERT_TRUE(web.Load(Page())) << ToUtf8(web.Error());
  // folio is left out and the item holds an apostrophe: the request must carry an empty folio and
  // the item unchanged.
  const Str data = u"{\"from\":\"2026-02-01\",\"branch\":\"01\",\"item\":\"I'9\",\"kind\":\"B\"}";
  const Str res = web.Call(u"Server", {{u"mode", u"report"}, {u"data", data}});
  EXPECT_NE(res.find(u"\"n\":\"data\",\"arr\":\"1\""), Str::npos) << ToUtf8(res);
  // A copy, which has to outlive the pointer xsp taken into it. The local name hides the fixture's
  // session flag in this test.
  const PeerSession session = srv.Session(0);
  const PeerReq* xsp = nullptr;
  // The session check is an xsp request too, so the file name in the first argument picks out the
  // one that goes to the report.
  for (const PeerReq& r : session.reqs)
    if (r.tree.name == u"xsp" && !r.tree.kids.empty() && r.tree.kids[0].value == u"salesRep.zpl") xsp = &r;
  ASSERT_NE(xsp, nullptr);
  // The name parts: the field, "c1" for the fixed list, none for the catalogue.
  EXPECT_EQ(ToUtf8(Dump(xsp->tree)), "xsp={=salesRep.zpl;=GetData;=z_data;={from={d.z_date=2026-02-01};branch=01;"
                                     "item=I'9;kind={c1=B};folio=}}");
}

// The portal's frame around the page: its sections around the page's iframe, asked with
// the title as it shows in HTML.
TEST_F(RepWeb, WebFFramesThePageInThePortalsSections) {
  ASSERT_TRUE(web.Load(Page())) << ToUtf8(web.Error());
  // The user, the session id and the Cookie header are given here to be found again in the
  // ValidSession request below.
  const Str res = web.Call(u"webF", {{u"z_user", u"u1"}, {u"z_sessionID", u"s9"}}, {{u"Cookie", u"c=1"}});
  EXPECT_EQ(ToUtf8(res), "<header>\r\n<main>\r\n<iframe id='iframe2' name='iframe_a' src='/salesRepW.zpl/webPage' "
                         "width='100%' height='800px' style='border:none;'></iframe>\r\n</main>\r\n<footer>");
  std::vector<Str> xsps;
  for (const PeerReq& r : srv.Session(0).reqs)
    if (r.tree.name == u"xsp") xsps.push_back(Dump(r.tree));
  // Exactly two requests: first the session check, then the template. The order matters to the
  // indexes used next.
  ASSERT_EQ(xsps.size(), 2u);
  EXPECT_EQ(ToUtf8(xsps[0]), "xsp={=zw_webUtilH5.zpl;=ValidSession;=datValidSession;z_user=u1;z_sessionID=s9;Cookie=c=1;"
                             "=/salesRepW.zpl/webF}");
  EXPECT_EQ(ToUtf8(xsps[1]), "xsp={=zw_webUtilH5.zpl;=WebTemplate;=datWebTemplate;={title=Sales &amp; &lt;Co&gt;}}");
}

// Any other mode answers the empty result, and a request without a valid session the
// portal's page; neither reaches the data function.
TEST_F(RepWeb, OtherModesAndInvalidSessionsSendNoDataRequest) {
  // One call and its whole answer, made with the peer accepting or refusing the session. REPORTS
  // is close to the one mode that does ask for data.
  struct Row {
    bool session;
    const zchar* fun;
    const zchar* mode;
    const char* expect;
  } rows[] = {
      {true, u"Server", u"search", R"({"n":""})"},
      {true, u"Server", u"REPORTS", R"({"n":""})"},
      {false, u"Server", u"report", "<p>login</p>"},
      {false, u"webPage", u"", "<p>login</p>"},
      {false, u"Page", u"", R"({"n":"html","v":"<p>login<\/p>"})"},
      {false, u"webF", u"", "<p>login</p>"},
  };
  ASSERT_TRUE(web.Load(Page())) << ToUtf8(web.Error());
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.fun) + " " + ToUtf8(r.mode));
    session = r.session;
    // All rows share one loaded page and one peer session, so only requests from this count onward
    // belong to the current call.
    const size_t before = srv.Session(0).reqs.size();
    const Str res = web.Call(r.fun, {{u"mode", r.mode}, {u"data", u"{\"from\":\"x\"}"}});
    EXPECT_EQ(ToUtf8(res), r.expect);
    const PeerSession after = srv.Session(0);
    for (size_t i = before; i < after.reqs.size(); ++i) {
      const PeerTree& t = after.reqs[i].tree;
      if (t.name == u"xsp") {
        // The second argument of an xsp request is the function name. One with fewer arguments
        // gives "" and fails here.
        EXPECT_EQ(ToUtf8(t.kids.size() > 1 ? t.kids[1].value : u""), "ValidSession");
      }
      // The lists of the parameters must not be queried either, for example the SELECT of branch.
      EXPECT_NE(t.name, u"stmt");
    }
  }
}

// ---- The browser document in jsdom --------------------------------------------------------

class RepWebJs : public RepWeb {
protected:
  // Writes the three input files on the first call and reuses them for later sections. The order
  // matters: Html loads the page it is given into the engine, so after the page without parameters
  // the full page must be loaded again before Server is called for the reply.
  webtest::Ran Node(const char* section) {
    if (!ready_) {
      page_.Write(Html(Page()));
      empty_.Write(Html(Page(u"<prms/>")));
      EXPECT_TRUE(web.Load(Page())) << ToUtf8(web.Error());
      reply_.Write(web.Call(u"Server", {{u"mode", u"report"}, {u"data", u"{}"}}));
      ready_ = true;
    }
    return webtest::NodeTest("webrep_test.js", {page_.Path(), empty_.Path(), reply_.Path(), section});
  }

  bool ready_ = false;
  // Members, so the files last as long as the fixture and can be read by every section.
  webtest::Scratch page_{".html"}, empty_{".html"}, reply_{".json"};
};

// Each section is a Node run of its own over the same files, with a text that says what it shows.
TEST_F(RepWebJs, TheClientCodeRunsInJsdom) {
  webtest::ExpectSections([this](const char* section) { return Node(section); },
                          {{"ini", "ini builds the search grid and stores the fields"},
                           {"report", "Report posts one member per parameter"},
                           {"search", "a catalogue search asks the catalogues' page"},
                           {"esc", "Escape puts the stored value back"},
                           // The reply is what Server answered in the engine for the three-level data set.
                           {"tables", "the reply shows every nested table as text"}});
}

// ---- In a browser ---------------------------------------------------------------------------

// The portal's frame around the report page.
constexpr const char* kPortal =
    "<!DOCTYPE html><html lang='en-US'><head><title>Portal</title></head><body style='margin:0'>"
    "<script>function closeFrame(v){}</script>"
    "<iframe id='app' name='app' src='/salesRepW.zpl/webPage' style='width:1380px;height:960px;border:0'></iframe>"
    "</body></html>";

// Adds an HTTP server, so that a real browser can open the page. BrowserTurn is the first base and
// is therefore constructed before the peer and the engine and destroyed after them.
class RepHttp : private webtest::BrowserTurn, public RepWeb {
protected:
  // The base comes first: it sets the handler that answers the requests. The HTTP server is then
  // pointed at the same peer, so the pages it serves get the same data as in the engine tests.
  void SetUp() override {
    RepWeb::SetUp();
    http.SetServer(srv.Port());
    http.AddFile("/portal.html", "text/html; charset=utf-8", kPortal);
    // Any image path gets the same picture, so the icons load whatever their names are.
    http.AddFile("/assets/*", "image/png", WebServer::Pixel());
  }

  WebServer http;
};

TEST_F(RepHttp, ChromiumShowsTheReportOfTheChosenParameters) {
  ASSERT_TRUE(http.AddPage(u"salesRepW.zpl", Page())) << ToUtf8(http.Error());
  // Without this wrapper a fatal failure inside BrowserRun would only leave that function, and the
  // test would go on to look for a request that was perhaps never made.
  ASSERT_NO_FATAL_FAILURE(webtest::BrowserRun("web_rep_e2e", http));
  // The report asked the desktop page's data function with the branch the browser chose.
  bool asked = false;
  // Takes the newest session, as the browser's requests come through the HTTP server and not
  // through the engine's connection.
  const PeerSession s = srv.Session(srv.SessionCount() - 1);
  // The fourth argument holds the parameters, so the size is tested before kids[3] is read. One
  // GetData request with branch 02 is enough; later ones with another branch do not clear the
  // result.
  for (const PeerReq& q : s.reqs)
    if (q.tree.name == u"xsp" && q.tree.kids.size() > 3 && q.tree.kids[1].value == u"GetData")
      for (const PeerTree& k : q.tree.kids[3].kids) asked = asked || (k.name == u"branch" && k.value == u"02");
  EXPECT_TRUE(asked);
}

}  // namespace
