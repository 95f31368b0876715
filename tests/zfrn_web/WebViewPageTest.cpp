// The web catalogue page: the static options parser, the refusals, the generated text's
// edge cases (key field, buttons, option sets, text areas, panels), the page checked by the
// framework and xmllint, and webPage run in the engine against MariaDB through SrvPeer,
// with the lookups reading stored table pages through a session, its HTML through
// html5lib, node --check and jsdom.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TableWFixture.h"
#include "WebCheck.h"
#include "shared/ztext.h"
#include "support/MariaDb.h"
#include "support/RecordingZdbs.h"
#include "support/SqlPeer.h"
#include "support/TempDir.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/wizards/catalogue/WzrdViewW.h"

namespace {

using Kids = std::vector<std::pair<std::u16string, std::u16string>>;

// WzrdViewOptions adds one child per option, with the caption as the child's name and the code as
// its value. The pairs are therefore caption first, the reverse of the order in the text.
TEST(ViewOptions, StaticOptionTextsGivePairs) {
  const struct {
    std::u16string text;
    std::vector<std::pair<std::u16string, std::u16string>> opts;  // caption, code
    const char* note;
  } cases[] = {
      {u"A=Active; I=Inactive", {{u"Active", u"A"}, {u"Inactive", u"I"}}, "two options"},
      {u"A:Active;I:Inactive", {{u"Active", u"A"}, {u"Inactive", u"I"}}, "':' separates too"},
      {u"  A =  Active ;  I = Inactive", {{u"Active", u"A"}, {u"Inactive", u"I"}}, "blanks around codes and separators"},
      {u"A=Active;", {{u"Active;", u"A"}}, "a trailing ';' stays in the last caption"},
      {u"A=Active; I=Inactive  ", {{u"Active", u"A"}, {u"Inactive  ", u"I"}}, "trailing blanks too"},
      {u"Active Inactive", {}, "no separator: no options"},
      {u"", {}, "no text"},
      {u"=A=B", {{u"B", u"=A"}}, "a code's first character is never a separator"},
      {u"1=One two; 2=Two <b>&'", {{u"One two", u"1"}, {u"Two <b>&'", u"2"}}, "blanks and markup inside captions"},
  };
  // The engine's element table is shared, so each case frees the element it made.
  XmlTbl& x = WebEngine::Xml();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXml* opts = x.NvoElm();
    WzrdViewOptions(c.text, opts);
    std::vector<std::pair<std::u16string, std::u16string>> got;
    // Read by index, so the order of the options is compared as well as their texts.
    for (size_t i = 0; i < opts->GetChildCount(nullptr); ++i)
      got.emplace_back(opts->GetChildAt(i)->GetName(), opts->GetChildAt(i)->GetVal());
    EXPECT_EQ(got, c.opts);
    x.DelElm(opts);
  }
}

// A view of item: group "Main" with the key, a lookup selection, a static selection and
// a text area; group "More" with a date and a framed input.
struct ViewIn {
  // The description carries markup characters, so that a place which forgets to escape it breaks
  // the page checks.
  std::u16string tbl = u"item", view = u"itemView", dscr = u"Items & <views>";
  // Tests change entries by position: cols[1][0] is the id of the key field, cols[1][3] its pk,
  // cols[1][4] its nc and cols[2][3] the tbl of grp. Inserting or moving a pair here shifts what
  // those tests change.
  std::vector<Kids> cols = {
      {{u"id", u"g1"}, {u"obj", u"grp"}, {u"name", u"Main <&>"}},
      {{u"id", u"code"}, {u"obj", u"inp"}, {u"name", u"Code"}, {u"pk", u"1"}, {u"nc", u"10"}, {u"dscr", u"The key"}},
      {{u"id", u"grp"}, {u"obj", u"cmb"}, {u"name", u"Group"}, {u"tbl", u"itemGroup"}, {u"tblPg", u"itemGroup"}},
      {{u"id", u"status"}, {u"obj", u"cmb"}, {u"name", u"Status"}, {u"dscr", u"A=Active; I=In <x> & 'q'"}},
      {{u"id", u"notes"}, {u"obj", u"inp"}, {u"name", u"Notes"}, {u"objParams", u"1;3"}},
      {{u"id", u"g2"}, {u"obj", u"grp"}, {u"name", u"More"}},
      {{u"id", u"since"}, {u"obj", u"inp"}, {u"name", u"Since"}, {u"type", u"3"}},
      {{u"id", u"link"}, {u"obj", u"inp"}, {u"name", u"Unit"}, {u"tblPg", u"unit"}, {u"objParams", u"1;"}},
      {{u"id", u"grp2"}, {u"obj", u"cmb"}, {u"name", u"Group 2"}, {u"tblPg", u"itemGroup"}},
      {{u"id", u"memo"}, {u"obj", u"inp"}, {u"name", u"Memo"}, {u"objParams", u"2;3"}},
  };
};

// The stored table pages that the lookups read.
std::u16string StoredPage(const std::u16string& tbl, const std::u16string& key, const std::u16string& other) {
  // The page is made by the table generator itself rather than written out, so the lookups read
  // the form that WzrdTable really produces.
  XmlTbl& x = WebEngine::Xml();
  EXml* args = x.NvoElm();
  args->AddChild(u"r", u"table");
  EXml* d = args->AddChild(u"def", nullptr);
  d->AddChild(u"tbl", tbl.c_str());
  EXml* cols = d->AddChild(u"cols", nullptr);
  EXml* k = cols->AddChild(u"c", nullptr);
  k->AddChild(u"col", key.c_str());
  // Only the first column is marked as key; the lookups order their options by it.
  k->AddChild(u"pk", u"1");
  k->AddChild(u"nc", u"20");
  EXml* o = cols->AddChild(u"c", nullptr);
  o->AddChild(u"col", other.c_str());
  o->AddChild(u"nc", u"40");
  // The index lists the other column before the key. The option statements keep that order, as in
  // SELECT gname,gcode.
  EXml* i = d->AddChild(u"index", nullptr)->AddChild(u"i", nullptr);
  i->AddChild(u"c", other.c_str());
  i->AddChild(u"c", key.c_str());
  EXml* out = x.NvoElm();
  WzrdTable(out, args);
  // The text is copied out before the element that holds it is deleted.
  std::u16string page = out->GetVal();
  x.DelElm(out);
  x.DelElm(args);
  return page;
}

// Generates view pages from a ViewIn, with a recording session that serves stored table pages.
// Tests read the generated text, result for acceptance and ses.pageAsks for the lookups made.
class ViewPage : public webtest::TableW {
protected:
  void SetUp() override {
    TableW::SetUp();
    // Only these two tables have a stored page. The view also names unit, which has none, and must
    // not ask for it.
    ses.pages = {{u"p/zd_item.zpl", StoredPage(u"item", u"code", u"name")},
                 {u"p/zd_itemGroup.zpl", StoredPage(u"itemGroup", u"gcode", u"gname")}};
  }
  // Without a cnc the fixture's session is used; useSession false passes a null session whatever
  // cnc is.
  std::u16string View(const ViewIn& v, Zdbs* cnc = nullptr, bool useSession = true) {
    XmlTbl& x = WebEngine::Xml();
    EXml* args = x.NvoElm();
    // The definition is handed to holders_ and not deleted here, unlike the output element further
    // down.
    holders_.push_back(args);
    args->AddChild(u"r", u"viewW");
    EXml* d = args->AddChild(u"def", nullptr);
    d->AddChild(u"tbl", v.tbl.c_str());
    d->AddChild(u"view", v.view.c_str());
    d->AddChild(u"dscr", v.dscr.c_str());
    EXml* cols = d->AddChild(u"cols", nullptr);
    for (const Kids& c : v.cols) {
      EXml* e = cols->AddChild(u"c", nullptr);
      for (const auto& [n, val] : c) e->AddChild(n.c_str(), val.c_str());
    }
    EXml* out = x.NvoElm();
    // A marker value: if it is still there afterwards, the generator left the result alone.
    out->SetVal(u"untouched");
    // The stored pages are asked for as p/zd_item.zpl and the like, in the same folder as the path
    // given here.
    result = WzrdViewW(out, args, useSession ? (cnc ? cnc : &ses) : nullptr, u"p/orders.zpl");
    std::u16string text = out->GetVal();
    x.DelElm(out);
    return text;
  }
  RecordingZdbs ses;
};

TEST_F(ViewPage, RefusedDefinitionsLeaveTheResultAlone) {
  // Each function spoils one thing in an otherwise good definition, so a refusal can be put down
  // to that one change.
  const struct {
    std::function<void(ViewIn&)> change;
    const char* note;
  } cases[] = {
      {[](ViewIn& v) { v.cols.clear(); }, "no column entries"},
      {[](ViewIn& v) { v.tbl.clear(); }, "no table"},
      {[](ViewIn& v) { v.view.clear(); }, "no view name"},
      {[](ViewIn& v) { v.tbl = u"item where 1"; }, "a table that fails the name check"},
      {[](ViewIn& v) { v.view = u"../x"; }, "a view name that fails the name check"},
      {[](ViewIn& v) { v.cols[1][0].second = u"co'de"; }, "a field id that fails the name check"},
      {[](ViewIn& v) { v.cols[2][3].second = u"a b"; }, "a field's table that fails it"},
      {[](ViewIn& v) { v.cols[1][4].second = u"10'"; }, "a size that is no number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // A new view per case, so that one change does not carry over into the next.
    ViewIn v;
    c.change(v);
    EXPECT_EQ(View(v), u"untouched");
    EXPECT_EQ(result, 0);
  }
  // The control: the unchanged view is accepted, so the refusals above come from the changes.
  EXPECT_NE(View(ViewIn()), u"untouched");
  EXPECT_EQ(result, 1);
}

TEST_F(ViewPage, TheTextFollowsTheView) {
  const std::u16string page = View(ViewIn());
  ASSERT_EQ(result, 1);
  EXPECT_EQ(Check(page), "");
  EXPECT_EQ(page.find(u'\n'), std::u16string::npos) << "CR-only lines";
  // Each entry is a text, how often it must occur in the page, and why. A count of 0 states that
  // it must be absent, and a count of 1 also catches output written twice.
  webtest::ExpectCounts(page, {
      {u"WHERE code='\"&insScpScn(delScpScn(value))&\"' ORDER BY code LIMIT 1", 1, "the key field's record"},
      {u"zdb.stmt(\"SELECT gname,gcode FROM itemGroup ORDER BY gcode\",\"datgrp\");", 1,
       "a lookup selection's option set from the stored page's index and key"},
      {u"zdb.stmt(\"SELECT name,code FROM item ORDER BY code\",\"datcode\");", 1, "the key field's lookup on the view's table"},
      {u",\"datgrp2\");", 0, "tblPg without tbl: no option statement"},
      {u"zdb.rst(\"z_data\");zdb.rst(\"datcode\");zdb.rst(\"datgrp\");", 1, "the sets reset"},
      {u" autofocus", 1, "autofocus on the first field of the first group"},
      {u"id='_zs_code'", 1, "the key input's search button"},
      {u"id='_zs_grp'", 0, "no search button on a selection"},
      {u"id='_zf_grp'", 1, "but its frame button"},
      {u"id='_zf_link'", 1, "an input's frame button"},
      {u"id='_zs_link'", 0, "without tbl or key no search button"},
      {u"<textarea id='notes'", 1, "1;3 gives a text area"},
      {u"rows='3'", 1, "of three rows"},
      {u"<input id='link'", 1, "1; gives an input"},
      {u"<input id='memo'", 1, "and so does 2;3"},
      {u"Main &amp;lt;&amp;amp;&amp;gt;", 0, "no caption escaped twice"},
      {u"Main &lt;&amp;&gt;</div>", 1, "the group caption escaped"},
      {u"<option value='A'", 1, "static options"},
      {u"if (id=='code') scr.toUpperCase(id);", 1, "the key field turns to upper case"},
      {u"src='/itemViewW.zpl/webPage'", 1, "webF frames the view's page"},
      {u"</body>\")", 1, "the page ends with the body"},
      {u"</html>\")", 1, "only the error page closes html"},
  });
  // The title comes from the table name, not from the description.
  EXPECT_NE(page.find(u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" tit=\"item\">"), std::u16string::npos);
  // One request per table, in field order: item for the key field, then itemGroup for grp. The
  // fields link and grp2 have tblPg but no tbl and ask for nothing.
  EXPECT_EQ(ses.pageAsks, (std::vector<std::u16string>{u"p/zd_item.zpl", u"p/zd_itemGroup.zpl"}));
  TempDir dir;
  // The page is written as UTF-16 little endian with its byte order mark, low byte first, so <
  // becomes 3C 00. The mark lets xmllint recognise the encoding.
  std::string bytes = "\xFF\xFE";
  for (zchar ch : page) {
    bytes.push_back(static_cast<char>(ch & 0xFF));
    bytes.push_back(static_cast<char>(ch >> 8));
  }
  dir.Write("v.zpl", bytes);
  // With --noout xmllint prints only errors, and its exit status is 0 when the page is well
  // formed.
  EXPECT_EQ(std::system(("xmllint --noout " + dir.Sys("v.zpl") + " 2>&1").c_str()), 0);
}

TEST_F(ViewPage, KeyFieldsPanelsAndLookupsAtTheEdges) {
  ViewIn noKey;
  // A pk other than 1 leaves the view without a key field.
  noKey.cols[1][3].second = u"0";
  ViewIn twoGroups;
  // Added at the end, so the second key field belongs to the group More while code stays in Main.
  twoGroups.cols.push_back(Kids{{u"id", u"alt"}, {u"obj", u"inp"}, {u"pk", u"1"}});
  ViewIn leading;
  // Placed before the first grp entry, so the field belongs to no group.
  leading.cols.insert(leading.cols.begin(), Kids{{u"id", u"lead"}, {u"obj", u"inp"}, {u"name", u"Lead"}});
  ViewIn noGroups;
  // The later entry goes first. Erasing index 0 before it would move the fields down by one, and
  // index 5 would then remove since instead of the second group.
  noGroups.cols.erase(noGroups.cols.begin() + 5);
  noGroups.cols.erase(noGroups.cols.begin());
  const struct {
    const ViewIn* v;
    std::vector<std::u16string> present, absent;
    const char* note;
  } cases[] = {
      {&noKey, {u"var cmd=\"SELECT * FROM item LIMIT 1\";", u"if (id=='') scr.toUpperCase(id);"}, {u"WHERE"},
       "no pk 1: no condition, no order, an empty key field"},
      {&twoGroups, {u"WHERE alt='", u"if (id=='alt') this.Srch('match');"}, {u"WHERE code='"},
       "a key field in two groups: the last group's"},
      {&leading, {u"Lead</div>", u"Main &lt;&amp;&gt;</div>"}, {u"id='lead'"}, "a leading field: an empty panel"},
      {&noGroups, {u"Code</div>", u"zml.agrJson('code',scr.get('code'));", u"SELECT * FROM item LIMIT 1"},
       {u"<input id='code'", u"<select id="}, "no grp: one empty panel per field, the key list kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // The session adds to this list on each generation, so it is emptied between cases.
    ses.pageAsks.clear();
    const std::u16string page = View(*c.v);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(Check(page), "");
    for (const std::u16string& p : c.present) EXPECT_NE(page.find(p), std::u16string::npos) << ToUtf8(p);
    for (const std::u16string& a : c.absent) EXPECT_EQ(page.find(a), std::u16string::npos) << ToUtf8(a);
  }
  // Emptied again, so that the check below sees only the call without a session.
  ses.pageAsks.clear();
  // A missing session is not a refusal: the page is still generated with result 1, only without
  // what the stored pages would add.
  const std::u16string without = View(ViewIn(), nullptr, false);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(ses.pageAsks.empty());
  EXPECT_EQ(without.find(u"FROM itemGroup ORDER BY"), std::u16string::npos) << "no session: no lookups, no option sets";
}

// webPage against MariaDB: the record by key and the option sets.
TEST_F(ViewPage, WebPageShowsTheRecordAndItsOptions) {
  MariaDb db;
  ASSERT_TRUE(db.Ok()) << db.Error();
  // The second row's code is itself the text x' OR '1'='1. A correctly quoted lookup finds exactly
  // this row, while a spliced one would widen the condition.
  ASSERT_TRUE(db.Run("CREATE TABLE item (code VARCHAR(20), name VARCHAR(40), grp VARCHAR(20), status CHAR(1), "
                     "notes VARCHAR(200), since DATE, link VARCHAR(20), grp2 VARCHAR(20), memo VARCHAR(20)); "
                     "INSERT INTO item VALUES ('A1','Bolt','G2','I','note <1>','2024-01-31','u','',''), "
                     "('x\\' OR \\'1\\'=\\'1','Odd','G1','A','','2024-02-01','','',''); "
                     "CREATE TABLE itemGroup (gcode VARCHAR(20), gname VARCHAR(40)); "
                     "INSERT INTO itemGroup VALUES ('G1','Tools <&> \\'x\\''), ('G2','Parts')"))
      << db.Error();
  SqlPeer peer(db);
  ASSERT_TRUE(peer.Ok());
  // The base fixture's pointer to a local object; it is cleared at the end of the test.
  sql = &peer;
  const std::u16string page = View(ViewIn());
  ASSERT_TRUE(web.Load(page)) << ToUtf8(web.Error());
  const std::u16string html = web.Call(u"webPage", {{u"data", u"{}"}, {u"value", u"A1"}});
  ASSERT_EQ(html.rfind(u"<!DOCTYPE html>", 0), 0u) << ToUtf8(html.substr(0, 300));
  // HtmlCheck takes the expected facts as JSON and gives an empty text when they all hold. Option
  // captions from a lookup join both columns, as in Parts - G2, and the static set starts with an
  // empty option. The text area is expected empty here although the row holds a note.
  EXPECT_EQ(webtest::HtmlCheck(html, {R"(["attr", "code", "value", "A1"])", R"(["selected", "grp", "G2"])",
                                      R"(["options", "grp", [["G1", "Tools <&> 'x' - G1"], ["G2", "Parts - G2"]]])",
                                      R"(["options", "status", [["", "_undefined_"], ["A", "Active"], ["I", "In <x> & 'q'"]]])",
                                      R"(["selected", "status", "I"])", R"(["text", "notes", ""])",
                                      R"(["ids", ["totalh", "divSearch", "divMssg", "divFrame", "_zs_code", "_zf_grp", "_zf_link", "since"]])"}),
            "");
  // Two temporary files: the HTML handed to the node test, and a path the test gets for its
  // output.
  webtest::Scratch f(".html"), out(".txt");
  f.Write(html);
  const webtest::Ran r = webtest::NodeTest("tablepage_test.js", {f.Path(), "viewini", out.Path()});
  EXPECT_EQ(r.code, 0) << r.out;
  // A posted value that tries to widen the statement selects the row of that very key.
  const std::u16string odd = web.Call(u"webPage", {{u"data", u"{}"}, {u"value", u"x' OR '1'='1"}});
  // G1 tells the rows apart: the first row has G2, so a widened condition that took the first row
  // would show here.
  EXPECT_EQ(webtest::HtmlCheck(odd, {R"(["attr", "code", "value", "x' OR '1'='1"])", R"(["selected", "grp", "G1"])"}), "");
  const std::u16string none = web.Call(u"webPage", {{u"data", u"{}"}, {u"value", u"' OR ''='"}});
  // Spliced unquoted, this value would make the condition true for rows in general; as a literal
  // it matches none, and the code field stays empty.
  EXPECT_EQ(webtest::HtmlCheck(none, {R"(["attr", "code", "value", ""])"}), "") << "no row for a key no row has";
  // The peer and the database are locals and end before the fixture does, so the fixture must not
  // keep the pointer.
  sql = nullptr;
}

}  // namespace
