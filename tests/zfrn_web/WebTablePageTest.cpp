// The web table page as written: the refusals, the page file checked by the framework's
// parser, schema and script compiler and by xmllint, the lists and buttons it derives
// from the definition, and the HTML that webPage returns in the engine, through html5lib
// and node --check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "TableWFixture.h"
#include "WebCheck.h"
#include "shared/ztext.h"
#include "support/TempDir.h"

namespace {

using webtest::TblIn;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class TableWPage : public webtest::TableW {};

// Each case breaks one thing in a definition that is otherwise accepted, so a refusal can be
// traced to that change.
TEST_F(TableWPage, RefusedDefinitionsLeaveTheResultAlone) {
  const struct {
    std::function<void(TblIn&)> change;
    const char* note;
  } cases[] = {
      {[](TblIn& t) { t.hasIndex = false; }, "no index"},
      {[](TblIn& t) { t.cols.clear(); }, "no columns"},
      {[](TblIn& t) { for (auto& c : t.cols) c.col.clear(); }, "no named column"},
      {[](TblIn& t) { t.tbl.clear(); }, "empty table name"},
      {[](TblIn& t) { t.tbl = u"item;drop"; }, "a table name that fails the name check"},
      {[](TblIn& t) { t.tbl = u"a..b"; }, "a table name with .."},
      {[](TblIn& t) { t.cols[2].col = u"na me"; }, "a column name that fails the name check"},
      {[](TblIn& t) { t.cols[3].tbl = u"../x"; }, "a lookup table that fails the name check"},
      {[](TblIn& t) { t.cols[2].nc = u"40' onclick='x"; }, "a size that is no number"},
      {[](TblIn& t) { t.cols[0].pk = 3; }, "no column at key position 1: the key conditions would be empty"},
      {[](TblIn& t) { for (auto& c : t.cols) c.pk = 0; }, "no key at all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // A fresh definition for each case, so that no change carries over into the next one.
    TblIn t = webtest::ItemTable();
    c.change(t);
    // Gen must give back the text that stood in the result before the call, so a refusal writes
    // neither a whole page nor part of one.
    EXPECT_EQ(Gen(t), u"untouched");
    EXPECT_EQ(result, 0);
  }
  // The unchanged definition must pass; otherwise the refusals above could have a cause that all
  // cases share.
  EXPECT_NE(Gen(webtest::ItemTable()), u"untouched");
  EXPECT_EQ(result, 1);
}

TEST_F(TableWPage, ThePageParsesValidatesAndCompiles) {
  TblIn two = webtest::ItemTable();
  two.index.clear();  // an index without columns
  TblIn unnamed = webtest::ItemTable();
  // Put between two named columns, so leaving it out must not disturb the columns on either side.
  unnamed.cols.insert(unnamed.cols.begin() + 1, {u"", 0, 2, u"Lost", u"", u"", u""});
  TempDir dir;
  int n = 0;
  for (const TblIn& t : {webtest::ItemTable(), two, unnamed}) {
    SCOPED_TRACE(n);
    const std::u16string page = Gen(t);
    // Ends the test on a refusal, since the checks below would otherwise examine the untouched
    // text.
    ASSERT_EQ(result, 1);
    EXPECT_EQ(Check(page), "");
    EXPECT_EQ(page.find(u'\n'), std::u16string::npos) << "lines end with CR alone";
    // xmllint reads bytes, so the page is written as UTF-16 with the low byte first: the mark FF
    // FE, then for example 70 00 for the letter p.
    std::string bytes = "\xFF\xFE";
    for (zchar ch : page) {
      bytes.push_back(static_cast<char>(ch & 0xFF));
      bytes.push_back(static_cast<char>(ch >> 8));
    }
    // The counter moves on here, after the trace has used it, and gives each definition a file of
    // its own.
    const std::string name = "t" + std::to_string(n++) + ".zpl";
    dir.Write(name, bytes);
    // The command's exit status is 0 only if the file is well formed; its messages are joined to
    // standard output.
    EXPECT_EQ(std::system(("xmllint --noout " + dir.Sys(name) + " 2>&1").c_str()), 0);
  }
}

TEST_F(TableWPage, TheTextFollowsTheDefinition) {
  TblIn t = webtest::ItemTable();
  // Makes line the second key column after code, so the order becomes code,line and the next row
  // needs two conditions: a greater code, or the same code with a greater line.
  t.cols[1].pk = 2;
  t.cols[4].pk = 4;  // qty: past the gap at 3, no part of the key
  // The first index has only empty names and the second starts with one, so the search must pass
  // over three entries before it reaches name.
  t.index = {{u"", u""}, {u"", u"name", u"grp"}};
  const std::u16string page = Gen(t);
  ASSERT_EQ(result, 1);
  // The counts are exact and 0 means that the text must be missing. A change that adds or drops a
  // statement therefore shows up here even when the page still compiles.
  webtest::ExpectCounts(page, {
      {u" ORDER BY code,line LIMIT 1", 5, "key positions 1, 2 and 4 make a key of two (statements 2 twice, 6, 9 twice)"},
      {u" ORDER BY code DESC,line DESC LIMIT 1", 3, "descending for the last and the previous row"},
      {u"var k_qty=getXml(ee,\"qty\");", 1, "the pk 4 column still gets its key variable"},
      {u"qty=\"&k_qty", 0, "but takes no part in the key condition"},
      {u"var bNum=SqlNum(k_line);", 1, "the numeric key is tested before it enters a statement"},
      {u"(code>'\"&insScpScn(k_code)&\"') OR (code='\"&insScpScn(k_code)&\"' AND line>\"&k_line&\")", 1,
       "the next row in key order"},
      {u"SELECT code,name FROM item WHERE code LIKE \"&like&\" OR name LIKE \"&like&\" ORDER BY code LIMIT 100", 1,
       "the search takes the first non-empty index column"},
      {u"_zs_code", 4, "a key column: a search button, its Click line and two SearchClose lines"},
      {u"_zf_code", 0, "no frame button without a lookup table"},
      {u"id='_zs_grp'", 1, "a lookup column: a search button"},
      {u"id='_zf_grp'", 1, "and the import button"},
      {u"id='_zs_name'", 0, "other columns get neither"},
      {u" autofocus", 1, "autofocus on the first input only"},
      {u"Items &amp;amp; &amp;lt;parts&amp;gt;", 0, "no description is escaped twice"},
      {u"tit=\"Items &amp; &lt;parts&gt;\"", 2, "the page and heading titles are escaped"},
      {u"<txt>Items &amp; &lt;parts&gt;</txt>", 1, "the heading"},
      {u"<div class='Row help'>", 4, "two help rows for each of the two help texts"},
      {u"\" & tr(\"The item&apos;s &lt;code&gt; &amp; key\") & \"", 1,
       "a help text entity-escaped before tr, then in the backslash form"},
      {u"//\t\t\tpag=catXml(e,\"_z_compact\");", 1, "the compact join stays commented out"},
  });
  // The altered key and index must still give a page that passes the full check, not just one with
  // the right fragments.
  EXPECT_EQ(Check(page), "");
}

// webPage answered by SrvPeer: one z_data row holding texts that mean something in HTML.
TEST_F(TableWPage, WebPageWritesACheckedHtmlPage) {
  const std::u16string page = Gen(webtest::ItemTable());
  // The peer answers with this row, so its values are what the inputs must show after escaping.
  zdata.name = u"z_data";
  zdata.Add(u"r0").Set(u"code", u"A<1>").Set(u"line", u"2").Set(u"name", u"O'Neil \"&\" <b>x</b>").Set(u"grp", u"G");
  const std::u16string html = Html(page, u"{\"z_source\":\"s1&'<\"}");
  ASSERT_EQ(html.rfind(u"<!DOCTYPE html>", 0), 0u) << ToUtf8(html.substr(0, 200));
  // The ids of the fixed parts and buttons come first, then one for each column, then the search
  // and import buttons.
  const std::string ids = R"(["ids", ["totalh", "totalv", "divSearch", "divSearchH", "tSearch", "inpSearch", "butSearch", )"
      R"("butSearchO", "divMssg", "divMssgH", "yesMssg", "noMssg", "cancelMssg", "_z_butcM", "divFrame", "iframeZ", )"
      R"("_z_buti", "_z_butp", "_z_butn", "_z_bute", "_z_butd", "_z_buta", "_z_butc", "_z_buth", "code", "line", )"
      R"("name", "grp", "qty", "price", "since", "_zs_code", "_zs_line", "_zs_grp", "_zf_grp"]])";
  // Attribute values are compared after parsing, so they read as the plain texts of the row. The
  // script check looks for the source name with its &, ' and < still written as entities.
  EXPECT_EQ(webtest::HtmlCheck(html, {ids, R"(["count", "script", 2])", R"(["attr", "code", "value", "A<1>"])",
                                      R"(["attr", "name", "value", "O'Neil \"&\" <b>x</b>"])",
                                      R"(["attr", "price", "type", "number"])", R"(["attr", "since", "type", "date"])",
                                      R"(["scriptHas", "/z_srv_s1&amp;&apos;&lt;/assets/images/"])"}),
            "");
  // The first row in key order, or the posted value's row as quoted text.
  EXPECT_EQ(Stmts(), std::vector<std::u16string>{u"SELECT code,line,name,grp,qty,price,since FROM item ORDER BY code LIMIT 1"});
  // The posted value adds a condition on code, and its apostrophe must reach the statement behind
  // a backslash. back() picks this call's statement, as the one from the first call is still in
  // the list.
  web.Call(u"webPage", {{u"data", u"{}"}, {u"value", u"x'y"}});
  EXPECT_EQ(Stmts().back(),
            u"SELECT code,line,name,grp,qty,price,since FROM item WHERE code='x\\'y' ORDER BY code LIMIT 1");
}

TEST_F(TableWPage, WebFFramesThePageInTheSiteTemplateAndPageAnswersItAsJson) {
  ASSERT_TRUE(web.Load(Gen(webtest::ItemTable()))) << ToUtf8(web.Error());
  const std::u16string framed = web.Call(u"webF", {{u"data", u"{}"}});
  EXPECT_EQ(framed, u"<!--header-->\r\n<!--contentIni-->\r\n<iframe id='iframe2' name='iframe_a' src='/itemW.zpl/webPage' "
                    u"width='100%' height='800px' style='border:none;'></iframe>\r\n<!--contentEnd-->\r\n<!--footer-->");
  ASSERT_EQ(templates.size(), 1u);
  std::vector<std::u16string> args;
  for (const PeerTree& k : templates[0].kids) args.push_back(k.value);
  // Needed before the first three arguments are copied by iterator; a shorter list would be read
  // past its end.
  ASSERT_GE(args.size(), 3u);
  EXPECT_EQ(std::vector<std::u16string>(args.begin(), args.begin() + 3),
            (std::vector<std::u16string>{u"zw_webUtilH5.zpl", u"WebTemplate", u"datWebTemplate"}));
  // The parameter tree goes as the request's fourth argument, its title child inside.
  std::function<bool(const PeerTree&)> holds = [&](const PeerTree& t) {
    if (t.name == u"title" && t.value == u"Items &amp; &lt;parts&gt;") return true;
    for (const PeerTree& k : t.kids)
      if (holds(k)) return true;
    return false;
  };
  EXPECT_TRUE(holds(templates[0])) << "the title parameter carries the escaped description: " << ToUtf8(args.back());
  // The frame of another page takes the page from Page: the same HTML inside JSON.
  zdata.name = u"z_data";
  // Backslashes and both kinds of quote are the characters that can go wrong when HTML is packed
  // into a JSON string.
  zdata.Add(u"r0").Set(u"code", u"C\\'1").Set(u"name", u"a\\b \"q\"");
  // The plain answer serves as the reference. The row stays the same between the two calls, so the
  // page inside the JSON has to match it.
  const std::u16string direct = web.Call(u"webPage", {{u"data", u"{}"}});
  const std::u16string json = web.Call(u"Page", {{u"mode", u"page"}, {u"data", u"{}"}});
  webtest::ExpectPageJson(json, direct);
}

}  // namespace
