// The web document page as its wizard writes it: the switches, the page file and its frame,
// the head of webPage and the requests of its batch, the whole page over a switch matrix
// (parsed, validated, compiled, run in the engine, its HTML parsed by html5lib and its
// script checked by node), and hostile definition texts.
#include <gtest/gtest.h>

#include <string>

#include "DocWFixture.h"
#include "WebCheck.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/wizards/web/WzrdDocW.h"

namespace {

using webtest::DocW;
using webtest::Kids;

// Each character position of z_pg and z_pgcode stands for one switch, and a string too short to
// reach a position leaves that switch off. The cases sit on the edges: near misses of the exact
// values P and C, short strings, and digits out of range.
TEST_F(DocW, SwitchesComeFromTheDigitStrings) {
  const struct {
    Kids def;
    // A plain function pointer is enough because the lambdas capture nothing; a case that needs a
    // local variable would not convert.
    bool (*check)(const WzrdDocWSw&);
    const char* note;
  } cases[] = {
      {{{u"gender", u"p"}}, [](const WzrdDocWSw& s) { return !s.supplier; }, "a lower-case p: customer side"},
      {{{u"gender", u"Px"}}, [](const WzrdDocWSw& s) { return !s.supplier; }, "P and more: customer side"},
      {{{u"gender", u""}}, [](const WzrdDocWSw& s) { return !s.supplier; }, "empty: customer side"},
      {{{u"gender", u"P"}}, [](const WzrdDocWSw& s) { return s.supplier; }, "exactly P"},
      {{{u"nature", u"C "}}, [](const WzrdDocWSw& s) { return !s.credit; }, "C and a blank: no credit"},
      {{{u"nature", u"C"}}, [](const WzrdDocWSw& s) { return s.credit; }, "C"},
      {{{u"z_pg", u"1"}},
       [](const WzrdDocWSw& s) { return s.currency && !s.reference && !s.discounts && !s.bank && !s.interest; },
       "a single digit: currency only"},
      {{{u"z_pg", u"000002"}}, [](const WzrdDocWSw& s) { return s.discounts == 2; }, "two discounts"},
      {{{u"z_pg", u"000007"}}, [](const WzrdDocWSw& s) { return s.discounts == 7; }, "seven counts as three"},
      {{{u"z_pg", u"00000x"}}, [](const WzrdDocWSw& s) { return s.discounts == 0; }, "a letter: none"},
      {{{u"z_pg", u"00000000000001"}, {u"z_pgcode", u"000001"}},
       [](const WzrdDocWSw& s) { return s.interest && !s.creditLimit; }, "interest forces the credit limit off"},
      {{{u"z_pgcode", u"000001"}}, [](const WzrdDocWSw& s) { return s.creditLimit; }, "the credit limit alone"},
      {{{u"z_pginv", u"1"}, {u"z_pgprt", u"2"}, {u"z_pgacc", u"9"}},
       [](const WzrdDocWSw& s) { return s.inventory && s.portfolio && s.accounts && s.Detail(); }, "the grids"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // The definition is the second child of the holder, at index 1.
    EXml* d = Holder(c.def)->GetChildAt(1);
    EXPECT_TRUE(c.check(WzrdDocWSwitches(d)));
  }
  // creditLimit is left out of this list on purpose: interest is on here, and that forces the
  // credit limit off.
  const WzrdDocWSw all = WzrdDocWSwitches(Holder(webtest::AllOn(false))->GetChildAt(1));
  EXPECT_TRUE(all.currency && all.reference && all.comments && all.prevDoc && all.tax && all.tax2 && all.terms &&
              all.freight && all.bank && all.interest && all.acrCode && all.trader && all.tin && all.address &&
              all.dueDate && all.advance && all.inventory && all.portfolio && all.accounts);
  // discounts is a number from 0 to 3, not a flag, so it is compared by value.
  EXPECT_EQ(all.discounts, 3);
}

TEST_F(DocW, AHolderWithoutItsDefinitionWritesNothing) {
  XmlTbl& xml = WebEngine::Xml();
  EXml* out = xml.NvoElm();
  out->SetVal(u"kept");
  EXml* holder = xml.NvoElm();
  // With one child only, index 1, where the definition is looked for, is empty.
  holder->AddChild(u"r", nullptr);
  // The return value 0 reports that nothing was generated, while a written page gives 1. The
  // earlier value of the output element must survive, which the marker text proves.
  EXPECT_EQ(WzrdDocW(u"FAC", out, holder), 0);
  EXPECT_EQ(std::u16string(out->GetVal()), u"kept");
  EXPECT_EQ(WzrdDocW(u"FAC", out, nullptr), 0);
  // Elements taken straight from NvoElm are not held by the fixture, so the test deletes both
  // itself.
  xml.DelElm(holder);
  xml.DelElm(out);
}

TEST_F(DocW, AnEmptyDefinitionGivesAnUntitledCustomerPage) {
  const std::u16string page = Page({});
  ASSERT_EQ(result, 1);
  // rfind with position 0 tries the very start only, so this is a prefix test that doesn't scan
  // the page. Both tit attributes are empty because the definition has no group.
  EXPECT_EQ(page.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" "
                       u"tit=\"\">\r<grp dim=\"1,-1,10,20\" unfont=\"0\" tit=\"\" style=\"MainGrp\"><br/><sp/><txt></txt>"
                       u"<br/></grp>\r<script><![CDATA[\r\tInstallDriver(\"ZDB8\");\r\tclass Main {\r",
                       0),
            0u)
      << ToUtf8(page.substr(0, 300));
  const std::u16string end = u"\t}\r]]></script>\r</pag>\r";
  // The closing text is compared at the page's tail. A page shorter than it would make the start
  // position wrap around and compare throw.
  EXPECT_EQ(page.compare(page.size() - end.size(), end.size(), end), 0);
  EXPECT_EQ(page.find(u'\n'), std::u16string::npos) << "CR alone ends the lines";
  EXPECT_NE(page.find(u"\t\t\tzdb.rst(\"dBranch\"); zdb.rst(\"dDct\"); zdb.rst(\"dParentGrp\");\r"), std::u16string::npos);
  EXPECT_EQ(Check(page), "");
  const std::u16string html = Html(page);
  // Batch reports the requests that running the page sent, so Html has to come first. With all
  // switches off only the branch and document type are asked for.
  EXPECT_EQ(Batch(), (std::vector<std::u16string>{u"sp|orgBranch", u"sp|docType"}));
  EXPECT_NE(html.find(u"<title></title>"), std::u16string::npos);
  EXPECT_EQ(html.find(u"var prod"), std::u16string::npos);
}

}  // namespace

namespace {

// The definitions of the matrix: all off, each side all on, the credit nature, and each
// switch alone.
std::vector<std::pair<std::string, Kids>> Matrix() {
  // The rows with several switches catch clashes between them; the single ones that follow show
  // that no switch leans on another being on.
  std::vector<std::pair<std::string, Kids>> m = {
      {"all off", {{u"group", u"Sales"}}},
      {"all on, customer side", webtest::AllOn(false)},
      {"all on, supplier side", webtest::AllOn(true)},
      {"credit nature", {{u"nature", u"C"}, {u"z_pgcode", u"1"}}},
  };
  // The index in this table is the position in z_pg. Empty names mark positions 2, 11 and 12,
  // which get no row.
  const char* pg[] = {"currency", "reference", "", "comments", "prevDoc", "discounts", "tax", "tax2", "terms",
                      "freight", "bank", "", "", "interest"};
  for (int i = 0; i < 14; ++i) {
    if (!*pg[i]) continue;
    // Zeros fill the positions before the switch: for i = 4 the string is 00001, which turns on
    // prevDoc alone.
    std::u16string digits(static_cast<size_t>(i), u'0');
    // Discounts take the digit 3 so that all three discount fields are on the page.
    digits += i == 5 ? u'3' : u'1';
    m.push_back({pg[i], {{u"z_pg", digits}}});
  }
  // The same scheme for z_pgcode: i = 5 gives 000001, the credit limit without the interest that
  // would suppress it.
  const char* code[] = {"acrCode", "trader", "tin", "address", "dueDate", "creditLimit", "advance"};
  for (int i = 0; i < 7; ++i) {
    std::u16string digits(static_cast<size_t>(i), u'0');
    digits += u'1';
    m.push_back({code[i], {{u"z_pgcode", digits}}});
  }
  m.push_back({"inventory", {{u"z_pginv", u"1"}}});
  // Inventory is run for both sides because the stock dialog belongs to the customer side only.
  m.push_back({"inventory, supplier side", {{u"z_pginv", u"1"}, {u"gender", u"P"}}});
  m.push_back({"portfolio", {{u"z_pgprt", u"1"}}});
  m.push_back({"accounts", {{u"z_pgacc", u"1"}}});
  return m;
}

// The ids that the client code of a page with these switches addresses.
std::string AddressedIds(const WzrdDocWSw& s) {
  // These ids are expected whatever the switches are; the calls below add those that depend on
  // them. A new element that the client code addresses belongs in one of the two places.
  std::vector<const char*> ids = {
      "totalh", "_z_butc", "_z_butcM", "branch", "group", "type", "stored", "folio", "pFolio", "pType", "nxtfolio",
      "date", "divSearch", "divSearchH", "pSearch", "inpSearch", "tSearch", "butSearch", "butSearchO", "divMssg",
      "divMssgH", "titleMssg", "mssgMssg", "yesMssg", "noMssg", "cancelMssg", "divFrame", "iframeZ", "divPrint",
      "tPrint", "yesPrint", "noPrint", "cancelPrint", "divPrvDoc", "tPrvDoc", "cancelPrvDoc", "clearDoc", "clearDoc2",
      "deleteDoc", "deleteDoc2", "cancelDoc", "cancelDoc2", "updateDoc", "updateDoc2", "printDoc", "printDoc2",
      "saveDoc", "saveDoc2"};
  // Keeping bare pointers is fine as long as the ids are string literals, which live for the whole
  // program.
  auto add = [&](bool on, std::initializer_list<const char*> more) {
    if (on) ids.insert(ids.end(), more);
  };
  // The accounts grid takes the place of the single amount field, so the two are never expected
  // together.
  add(!s.accounts, {"amount"});
  // A separate total is expected as soon as one of these switches can make it differ from the
  // amount.
  add(s.discounts || s.freight || s.tax || s.tax2 || s.advance || s.portfolio, {"total"});
  add(s.currency, {"currency", "rate"});
  add(s.reference, {"refer"});
  add(s.comments, {"comment"});
  add(s.prevDoc, {"dialogPrvDoc", "dialogPrvItems"});
  // The three conditions build on each other: a value of 2 expects discount1, discount and
  // discount2, but not discount3.
  add(s.discounts >= 1, {"discount1", "discount"});
  add(s.discounts >= 2, {"discount2"});
  add(s.discounts >= 3, {"discount3"});
  // With the portfolio on, the page has no tax field of its own to expect, even when tax is on.
  add(s.tax && !s.portfolio, {"tax"});
  add(s.tax2, {"tax2"});
  add(s.terms, {"terms"});
  add(s.freight, {"freight"});
  add(s.bank, {"bank"});
  add(s.interest, {"interest", "interestp"});
  add(s.acrCode, {"code", "_zs_code", "_zf_code"});
  add(s.trader, {"trader"});
  add(s.tin, {"tin"});
  add(s.address, {"NameAddr"});
  add(s.dueDate, {"dueDays", "dueDate"});
  add(s.creditLimit, {"crdLimit", "balance", "available"});
  add(s.advance, {"advance", "dialogAdvance", "divAdvance", "divAdvanceH", "tAdvance", "cancelAdvance", "updateAdvance"});
  add(s.inventory, {"items", "store", "divInvAux", "divInvAuxH", "tInvAux", "cmmntItem", "updateInvAux", "divPrvItems",
                    "divPrvItemsH", "tPrvItems", "cancelPrvItems", "updatePrvItems"});
  add(s.inventory && !s.supplier, {"divAuxStock", "divAuxStockH", "tAuxStock", "cancelAuxStock", "updateAuxStock"});
  add(s.portfolio, {"tPortfolio", "toassign"});
  add(s.accounts, {"tJournal", "entrytype", "num", "month13", "mask"});
  // Builds the expectation in the JSON form that HtmlCheck takes, as in ["ids",
  // ["totalh","_z_butc"]]. The ids are not escaped.
  std::string list;
  for (const char* id : ids) list += std::string(list.empty() ? "" : ",") + "\"" + id + "\"";
  return "[\"ids\", [" + list + "]]";
}

TEST_F(DocW, EveryDefinitionOfTheMatrixGivesAWorkingPage) {
  for (const auto& [note, def] : Matrix()) {
    SCOPED_TRACE(note);
    const std::u16string page = Page(def);
    // A failed ASSERT leaves the whole test, so the rows after it are not tried; the trace names
    // the row that stopped it.
    ASSERT_EQ(result, 1);
    EXPECT_EQ(Check(page), "");
    const std::u16string html = Html(page);
    ASSERT_EQ(html.rfind(u"<!DOCTYPE html>\r\n<html lang='en-US'>\r\n<head>\r\n  <title>", 0), 0u)
        << ToUtf8(html.substr(0, 200));
    // Reads the switches from the holder of the page just generated, so this must stay ahead of
    // any further Page call.
    const WzrdDocWSw sw = WzrdDocWSwitches(holders_.back()->GetChildAt(1));
    EXPECT_EQ(webtest::HtmlCheck(html, {AddressedIds(sw), R"(["count", "script", 2])"}), "");
  }
}

}  // namespace

namespace {

// The supplier side with everything on gives the longest batch. Comparing whole vectors pins the
// order as well as the content, so a new request has to be entered at its place.
TEST_F(DocW, TheHeadSendsTheTableOfRequestsInOrder) {
  const std::u16string page = Page(webtest::AllOn(true));
  const std::u16string html = Html(page);
  EXPECT_EQ(Batch(), (std::vector<std::u16string>{u"sp|orgBranch", u"sp|docType", u"sp|orgCurrencyRate",
                                                  u"stmt|select z_name,z_code from acpBuyer order by z_code",
                                                  u"stmt|select z_dscr,z_code from accBank", u"sp|accType"}));
  const PeerSession s = srv.Session(0);
  const PeerTree* docType = nullptr;
  // The pointer refers into the local session s, so it stays valid after the loop. It stays null
  // when no docType request was sent, which the next line catches.
  for (const PeerReq& r : s.reqs)
    if (r.tree.name == u"sp" && !r.tree.kids.empty() && r.tree.kids[0].value == u"docType") docType = &r.tree;
  ASSERT_NE(docType, nullptr);
  std::vector<std::u16string> args;
  for (const PeerTree& k : docType->kids) args.push_back(k.value);
  // The procedure name comes first, then its arguments as name:value in sending order. An argument
  // without a value is still sent, as field: shows.
  EXPECT_EQ(args, (std::vector<std::u16string>{u"docType", u"branch:_z_get(dBranch,r0,z_code)", u"group:G", u"field:",
                                               u"stored:0", u"data:dDct", u"datBranch:dBranch"}));
  // If the body rule were missing, find would give npos and the whole page would be compared,
  // which fails as it should.
  EXPECT_EQ(html.substr(0, html.find(u"    body,")),
            u"<!DOCTYPE html>\r\n<html lang='en-US'>\r\n<head>\r\n  <title>Sales</title>\r\n  <style>\r\n");
  const size_t style = html.find(u"  </style>\r\n");
  // Needed before the substr below, which throws when it is given npos as its start.
  ASSERT_NE(style, std::u16string::npos);
  const std::u16string after = u"  </style>\r\n</head>\r\n<body onresize='Resize()'>\r\n  <script>\r\n// ----- Doc() ----------\r\n";
  EXPECT_EQ(html.substr(style, after.size()), after);
  EXPECT_NE(html.find(u"    #divPrint { position:absolute;"), std::u16string::npos) << "the print rule ends the sheet";
}

TEST_F(DocW, HostileDefinitionTextsAndSourceNamesStayInTheirPlaces) {
  // Closes the title early, opens a script, and adds both quotes and a backslash, so that a missed
  // escape in HTML or in JavaScript would show.
  const std::u16string group = u"</title><script>x()</script>\"'\\";
  const std::u16string page =
      Page({{u"group", group}, {u"grand", u"G\"'\\"}, {u"z_pgcode", u"1"}}, u"A'B\"<\\");
  ASSERT_EQ(result, 1);
  EXPECT_EQ(Check(page), "");
  // This z_source tries to break out of a quoted attribute. The page then uses the plain /assets
  // path with no server part, as the attr expectation shows.
  const std::u16string html = Html(page, u"{\"z_source\":\"x'><img src=y onerror=z()>\"}");
  // Two scripts is the same count as for every page of the matrix, so the one in the group text
  // did not become an element.
  EXPECT_EQ(webtest::HtmlCheck(html, {R"(["count", "script", 2])", R"(["count", "img", 0])",
                                      R"(["attr", "_z_butc", "src", "/assets/images/Exit.png"])"}),
            "");
  // In the title the markup characters and both quotes become entities, while the backslash, which
  // means nothing in HTML, stays as it is.
  EXPECT_NE(html.find(u"<title>&lt;/title&gt;&lt;script&gt;x()&lt;/script&gt;&quot;&apos;\\</title>"),
            std::u16string::npos);
  EXPECT_NE(html.find(u"pag='docA\\'B\\x22\\x3C\\\\W.zpl'"), std::u16string::npos) << "the page name of the requests";
  // The counterpart with an ordinary name: letters, a digit, a dot and a hyphen are accepted and
  // end up in the path after /z_srv_.
  const std::u16string plain = Html(page, u"{\"z_source\":\"erp.main-1\"}");
  EXPECT_NE(plain.find(u"src='/z_srv_erp.main-1/assets/images/Exit.png'"), std::u16string::npos);
}

}  // namespace
