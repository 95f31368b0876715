// The report wizard's entry: the one tree request for missing columns against the tests'
// server, the refusals that leave the result as it was, the measuring context paired on
// every way out, the fonts and style tables, the page width and the page title.
#include <algorithm>
#include <memory>

#include "HostCtx.h"
#include "Zdb8s2.h"
#include "common/DbEnv.h"
#include "support/NetCnc.h"
#include "support/SrvPeer.h"
#include "zfrn/pages/page/WzrdEntry.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn_table/TableFixture.h"

namespace {

std::u16string C(const std::u16string& fields) { return u"<c>" + fields + u"</c>"; }

// A definition named R with its columns, one title line "Sales" and more children.
std::u16string Def(const std::u16string& cols, const std::u16string& more = u"",
                   const std::u16string& header = u"<header><h><tit>Sales</tit></h><h><tit>By month</tit></h></header>") {
  // The default header holds two title lines; the first, Sales, is the one the page title is
  // expected to take. A test passes an empty header to leave the element out altogether.
  return u"<d><rep>R</rep>" + cols + header + more + u"</d>";
}
// One narrow column that already has its path, so a definition using it needs no request and its 5
// cells do not widen the page.
const std::u16string kCols = u"<cols>" + C(u"<col>a</col><data>A</data><ncel>5</ncel>") + u"</cols>";

// A style page whose css section has the given rules.
std::u16string StylePage(const std::u16string& rules) { return u"<pag><css>" + rules + u"</css></pag>"; }

// The tree a server sends as a report's columns: cols with entries of col and data.
PeerTree ColsReply(const std::vector<std::pair<std::u16string, std::u16string>>& cols) {
  // Builds cols with one c per pair. Entries carry col and data only, so widths, types and titles
  // of columns from a reply are left to the wizard.
  PeerTree t;
  PeerTree& c = t.Add(u"cols");
  for (const auto& [col, data] : cols) {
    PeerTree& e = c.Add(u"c");
    e.Add(u"col", col);
    e.Add(u"data", data);
  }
  return t;
}

// Runs the wizard over a real session to a server inside the test. The process-wide zdb::Env
// points at members of this fixture while a test runs, so set-up and tear-down have to keep their
// order.
class RepEntry : public WzrdTest {
protected:
  void SetUp() override {
    WzrdTest::SetUp();
    OpenXmlH(&netXml, &NetCnc(), api.Tbl());
    host.Api = api.Tbl();
    host.Cnc = &NetCnc();
    host.Xml = &netXml;
    // The environment gets its host before the session is made and logged in.
    zdb::Env().host = &host;
    // The cast holds only as long as the manager returns a Zdb8s2 for 3; the pointer then belongs
    // to ses.
    ses.reset(static_cast<Zdb8s2*>(mgr.NvoZdbs(3)));
    ses->SetLogin(u"ana", u"pw", u"boss", u"es");
  }
  void TearDown() override {
    // The session goes first, since the server can only see it end once the client side is closed.
    ses.reset();
    // Waits until each session the server knows has ended, so none is still running while the
    // fixture is taken apart. A test that never connected has no sessions and passes at once.
    srv.WaitFor([&] {
      for (const PeerSession& s : srv.Sessions())
        if (!s.ended) return false;
      return true;
    });
    // Env still points at host, a member that is about to be destroyed, so it is emptied before
    // the base fixture is torn down.
    zdb::Env() = zdb::DbEnv{};
    WzrdTest::TearDown();
  }
  std::u16string Srv() { return u"//127.0.0.1:" + FromUtf8(std::to_string(srv.Port())) + u"/reports/R"; }
  // The argument list of the kind "report": the definition, then the style page texts.
  static XmlPtr Args(const std::u16string& def, const std::u16string& fmt = u"", const std::u16string& prm = u"") {
    // The definition is child 1, which is why the tests fetch it with GetChildAt(1); the format
    // and parameter style texts follow as r2 and r3.
    XmlPtr args = WzrdArgs(u"report", def);
    args->AddChild(u"r2", fmt.c_str());
    args->AddChild(u"r3", prm.c_str());
    return args;
  }
  // The requests of every session the server saw.
  std::vector<PeerReq> Reqs() {
    // The list grows through the whole test, so callers that run several rows compare it with the
    // count before the row.
    std::vector<PeerReq> all;
    for (const PeerSession& s : srv.Sessions()) all.insert(all.end(), s.reqs.begin(), s.reqs.end());
    return all;
  }
  // Holds when the context was never opened as well as when it was opened and closed once, so it
  // fits refusals that come before any measuring. It compares counts and not their order.
  bool MsrPaired() {
    const auto n = [&](const zchar* w) { return std::count(api.msrLog.begin(), api.msrLog.end(), std::u16string(w)); };
    return n(u"open") == n(u"close") && n(u"open") <= 1;
  }

  SrvPeer srv;
  XmlTbl netXml{};
  HostCtx host{};
  MnjZdb8s2 mgr;
  // Declared last and therefore destroyed first, before the manager and the server it depends on.
  std::unique_ptr<Zdb8s2> ses;
};

// Takes the request apart in two runs: first WzrdRepPrep alone, where the columns can still be
// read, then the whole entry with its products.
TEST_F(RepEntry, EmptyColumnsAreAskedOnceAndTakenFromTheReply) {
  srv.onTree = [](const PeerSession&, const PeerReq&) { return ColsReply({{u"x", u"T"}, {u"y", u"T,U"}}); };
  XmlPtr args = Args(Def(u"<cols/>"));
  EXml* def = args->GetChildAt(1);
  WzrdRepCtx ctx;
  XmlPtr result(LinkedXml().NvoElm());
  // The entry is bypassed here, so the test fills in the context fields the preparation works
  // with.
  ctx.result = result.get();
  ctx.def = def;
  ctx.cnc = ses.get();
  {
    // The inner scope ends the work before the pairing of the measuring context is checked, while
    // ctx and the definition live on.
    WzrdRepWork w(ctx);
    ASSERT_EQ(WzrdRepPrep(w, Srv().c_str(), u"", u""), 1);
    // The text compared is exactly 30 characters long: "{T" is 2, "[data=T]" 8, and "[datDscr=]"
    // and "[grdSize=]" 10 each. What follows in the table is left open.
    EXPECT_EQ(Compact(w.run.cols).substr(0, 30), u"{T[data=T][datDscr=][grdSize=]") << ToUtf8(Compact(w.run.cols));
    EXPECT_NE(Compact(w.run.cols).find(u"T,U[data=U]"), std::u16string::npos) << "the reply's tables";
  }
  EXPECT_EQ(std::u16string(def->GetAttVal(u"mode")), u"2") << "the definition keeps mode";
  const std::vector<PeerReq> reqs = Reqs();
  ASSERT_EQ(reqs.size(), 1u) << "exactly one request";
  EXPECT_EQ(reqs[0].op, 7) << "a tree request";
  EXPECT_EQ(reqs[0].tree.AttOr(u"mode"), u"2") << "sent with mode 2";
  EXPECT_NE(reqs[0].tree.Kid(u"rep"), nullptr) << "the whole definition goes";
  EXPECT_TRUE(MsrPaired());

  // The whole run stores the products.
  XmlPtr again = Args(Def(u"<cols/>"));
  // An old value is planted so that the check below shows it was replaced and not added to.
  result->SetVal(u"old");
  EXPECT_EQ(WzrdRep(result.get(), again.get(), ses.get(), Srv().c_str()), 1);
  // rfind from position 0 can match only at the start, so this is a test for the beginning of the
  // text.
  EXPECT_EQ(std::u16string(result->GetVal()).rfind(u"<?xml", 0), 0u) << "the screen page replaces the old value";
  EXPECT_NE(result->GetChild(u"base", 0, 0, 0), nullptr);
  EXPECT_NE(result->GetChild(u"consult", 0, 0, 0), nullptr);
  ASSERT_NE(result->GetChild(u"html", 0, 0, 0), nullptr);
  EXPECT_NE(std::u16string(result->GetChild(u"html", 0, 0, 0)->GetVal()).find(u"\t\tfun webPage(eForm,eHeader){\r"),
            std::u16string::npos)
      << "the web report page";
  // One request from the preparation and one from the whole run: writing the pages asks for
  // nothing more.
  EXPECT_EQ(Reqs().size(), 2u);
}

// Every row returns 0 with the result, the request count and the measuring log checked. The rows
// with columns of their own send nothing, even with a server at hand, as only an empty cols
// element leads to a request.
TEST_F(RepEntry, ARefusalLeavesTheResultAsItWas) {
  srv.onTree = [](const PeerSession&, const PeerReq&) {
    PeerTree t;
    t.Add(u"other", u"1");
    return t;
  };
  std::u16string eleven, deep, path;
  for (int i = 0; i < 11; ++i) eleven += C(u"<col>c</col><data>T" + FromUtf8(std::to_string(i)) + u"</data>");
  // The path is extended inside the expression and its new value used at once, so column i lies i
  // + 1 levels deep and the tenth passes the limit of nine.
  for (int i = 0; i < 10; ++i) deep += C(u"<col>c</col><data>" + (path += (i ? u",L" : u"L") + FromUtf8(std::to_string(i))) + u"</data>");
  struct Row {
    std::u16string def;
    bool cnc;
    std::u16string where;  // "srv": the server's location
    size_t requests;
    const char* note;
  } rows[] = {
      {Def(u"<cols/>"), true, u"srv", 1, "a reply without cols"},
      {Def(u"<cols/>"), false, u"srv", 0, "no connection"},
      {Def(u"<cols/>"), true, u"reports\\R", 0, "a local location sends nothing"},
      {Def(u""), true, u"srv", 0, "no cols"},
      {Def(kCols, u"", u""), true, u"srv", 0, "no header"},
      {Def(u"<cols>" + eleven + u"</cols>"), true, u"srv", 0, "eleven tables on a level"},
      {Def(u"<cols>" + deep + u"</cols>"), true, u"srv", 0, "ten levels"},
      {Def(u"<cols>" + C(u"<col>a'b</col><data>A</data>") + u"</cols>"), true, u"srv", 0, "a column that is no name"},
      {u"<d><rep>R S</rep>" + kCols + u"<header/></d>", true, u"srv", 0, "a report name that is no name"},
      {Def(kCols, u"<limits><p><id>a b</id></p></limits>"), true, u"srv", 0, "a parameter id that is no name"},
      {Def(kCols, u"<query><q><stmt>SELECT 1</stmt><data>a;b</data></q></query>"), true, u"srv", 0, "a data source that is no name"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const size_t before = Reqs().size();
    // Cleared for each row, or the opens of earlier rows would add up and break the limit of one
    // in MsrPaired.
    api.msrLog.clear();
    // The old result has a value, a child and a nested child with an attribute, so a refusal that
    // had already written any of them would change the text compared.
    XmlPtr result = XmlOf(u"<res>old<base>old base</base><consult><r0 name=\"x\">p</r0></consult></res>");
    EXml* res = result->GetChildAt(0);
    const std::u16string was = Compact(res);
    XmlPtr args = Args(r.def);
    const std::u16string loc = r.where == u"srv" ? Srv() : r.where;
    EXPECT_EQ(WzrdRep(res, args.get(), r.cnc ? ses.get() : nullptr, loc.c_str()), 0);
    EXPECT_EQ(Compact(res), was);
    EXPECT_EQ(Reqs().size() - before, r.requests);
    EXPECT_TRUE(MsrPaired()) << ToUtf8(api.msrLog.empty() ? u"" : api.msrLog.back());
  }
  // With the kind alone there is no child 1 to work on, which must also end in 0.
  XmlPtr noDef = WzrdArgs(u"report");
  XmlPtr result(LinkedXml().NvoElm());
  EXPECT_EQ(WzrdRep(result.get(), noDef.get(), ses.get(), Srv().c_str()), 0) << "no definition";
}

TEST_F(RepEntry, FontsStylesPageWidthAndTitle) {
  // 200 units are 20 cells of 10, and one more makes the 21 label cells of the second row.
  api.msrTexts[u"Customer code"] = 200;
  // A rule is entered under its obj where it has one, otherwise under its id. The first rule
  // therefore lands in txt although its id is MainTitle, and its font must not reach the title.
  const std::u16string fmt = StylePage(u"<s obj=\"txt\" id=\"MainTitle\" fnt=\"Skip,1\"/><s id=\"MainTitle\" fnt=\"Times,20b\"/>"
                                       u"<s id=\"HeaderBold\"/><s obj=\"grp\" bclr=\"1\"/>");
  const std::u16string prm = StylePage(u"<s obj=\"inp\" clr=\"2\"/>");
  // The field's 40 cells count as 42 in the page width: 21 * 1.1 + 1 is 24.1, cut to 24, and 24 +
  // 42 + 6 = 72.
  const std::u16string limits = u"<limits><p><id>c</id><txt>Customer code</txt><but>edt</but><ncel>40</ncel></p></limits>";
  struct Row {
    std::u16string def, fmt, prm;
    int pageW;
    std::u16string title;
    // The log is compared whole, so the order counts too: open, the title's font, Arial,16 for the
    // labels, close. Without a MainTitle rule the title's font is null.
    std::vector<std::u16string> log;
    std::u16string fmtStyle, prmStyle, boldFnt;
    const char* note;
  } rows[] = {
      {Def(kCols), u"", u"", 50, u"Sales", {u"open", u"font:(null)", u"font:Arial,16", u"close"}, u"(null)", u"(null)", u"",
       "no parameters: 50 wide; no style pages: no tables and no fonts"},
      {Def(kCols, limits), fmt, prm, 72, u"Sales", {u"open", u"font:Times,20b", u"font:Arial,16", u"close"},
       u"{txt[fnt=Skip,1],MainTitle[fnt=Times,20b],HeaderBold,grp[bclr=1]}", u"{inp[clr=2]}", u"Arial,16",
       "21 label cells and a 42-cell field: trunc(21 * 1.1 + 1) + 42 + 6; the last MainTitle rule wins, txt rules are passed over"},
      {Def(kCols, u"", u"<header/>"), u"<pag/>", u"no page", 50, u"R", {u"open", u"font:(null)", u"font:Arial,16", u"close"},
       u"(null)", u"(null)", u"", "without title lines the report names the page; texts without css give no tables"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    api.msrLog.clear();
    XmlPtr args = Args(r.def);
    XmlPtr result(LinkedXml().NvoElm());
    // No connection is set and the location below is empty: with columns in the definition the
    // preparation must manage without either.
    WzrdRepCtx ctx;
    ctx.result = result.get();
    ctx.def = args->GetChildAt(1);
    {
      // The style tables exist only while this object does, so they are read inside the scope and
      // expected to be null after it.
      WzrdRepWork w(ctx);
      ASSERT_EQ(WzrdRepPrep(w, u"", r.fmt.c_str(), r.prm.c_str()), 1);
      EXPECT_EQ(w.run.pageW, r.pageW);
      EXPECT_EQ(w.run.title, r.title);
      EXPECT_EQ(w.run.boldFnt, r.boldFnt);
      EXPECT_EQ(Compact(ctx.fmtStyle), r.fmtStyle);
      EXPECT_EQ(Compact(ctx.prmStyle), r.prmStyle);
    }
    EXPECT_EQ(ctx.fmtStyle, nullptr) << "the style tables go with the run";
    EXPECT_EQ(ctx.prmStyle, nullptr);
    EXPECT_EQ(api.msrLog, r.log);
  }
}

}  // namespace

namespace {

// The kind "rstRepCols": the reply copied whole with mode 2 set on the definition, an empty
// reply or a local location an empty result and 1, no definition or connection 0 with the
// result untouched.
TEST_F(RepEntry, ColumnRequestCopiesTheReply) {
  // Fills the table of wizard entries, through which the rows below make their calls.
  InstallWizards();
  ASSERT_EQ(Wzrds().RstRepCols, &WzrdRstRepCols);
  srv.onTree = [](const PeerSession&, const PeerReq& req) {
    // The report's name picks the reply, so one handler serves both the full and the empty case.
    if (req.tree.Kid(u"rep") && req.tree.Kid(u"rep")->value == u"Empty") return PeerTree{};
    PeerTree t = ColsReply({{u"x", u"T"}});
    // Set gives back the entry itself and Add the new child, so deep ends up inside sub. The
    // attribute and the second level show that the copy takes more than col and data.
    t.kids[0].kids[0].Set(u"w", u"7").Add(u"sub").Add(u"deep", u"v");
    return t;
  };
  struct Row {
    std::u16string def;
    bool cnc, local;
    int ret;
    std::u16string result;
    size_t reqs;
    const char* note;
  } rows[] = {
      {u"<d><rep>R</rep></d>", true, false, 1, u"{cols{c[w=7]{col=x,data=T,sub{deep=v}}}}", 1, "the reply whole"},
      {u"<d><rep>Empty</rep></d>", true, false, 1, u"", 1, "an empty reply gives an empty result"},
      {u"<d><rep>R</rep></d>", true, true, 1, u"", 0, "a local location asks nothing"},
      {u"<d><rep>R</rep></d>", false, false, 0, u"old{kept}", 0, "no connection"},
      {u"", true, false, 0, u"old{kept}", 0, "no definition"},
  };
  size_t before = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    XmlPtr args = WzrdArgs(u"rstRepCols", r.def);
    XmlPtr result(LinkedXml().NvoElm());
    // The result gets a name as well as a child, because a successful call is expected to clear
    // both: the expected texts begin without "old".
    result->SetName(u"old");
    result->AddChild(u"kept", nullptr);
    const std::u16string path = r.local ? u"reports\\R" : Srv();
    EXPECT_EQ(Wzrds().RstRepCols(result.get(), args.get(), r.cnc ? ses.get() : nullptr, path.c_str()), r.ret);
    EXPECT_EQ(Compact(result.get()), r.result);
    // Read only after a success, since the row without a definition has no child 1. The local row
    // gets mode 2 as well, although nothing is sent.
    if (r.ret) {
      EXPECT_EQ(std::u16string(args->GetChildAt(1)->GetAttVal(u"mode")), u"2");
    }
    const std::vector<PeerReq> reqs = Reqs();
    EXPECT_EQ(reqs.size() - before, r.reqs);
    // The last request belongs to this row only if the count has grown; otherwise back() would
    // show an earlier row's, or fail on an empty list.
    if (reqs.size() > before) {
      EXPECT_EQ(reqs.back().tree.AttOr(u"mode"), u"2") << "sent with mode 2";
    }
    before = reqs.size();
  }
}

}  // namespace
