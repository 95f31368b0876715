// The report script's data function runs in the real engine on the real bridge, with the
// database class talking to the tests' server, whose exec hook runs the statements in
// MariaDB: hostile texts select exactly their rows, and a number parameter that is no
// number sends no statement; a typed catalogue code finds exactly its own record; the print
// builds the report from the format page and the data the server answers.
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>

#include "zfrn/pages/report/GrpR.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn_report_wzrd/RepGolden.h"
#include "zfrn_table/WzrdRunFixture.h"

namespace {

using Str = std::u16string;

// A local report over table notes, with a text parameter x and a number parameter n; Go()
// runs GetData over a page record of the fields' values and keeps the notes it answered.
const Str kDef =
    u"<d><rep>R</rep><local>1</local><cols><c><col>note</col><data>A</data></c></cols><header><h><tit>T</tit></h></header>"
    u"<limits><p><id>x</id><txt>X</txt></p><p><id>n</id><txt>N</txt><type>1</type></p></limits>"
    u"<query><q><stmt>SELECT note FROM notes WHERE a=_z@(x) AND k&gt;=_z@(n) ORDER BY note</stmt><data>A</data></q></query>"
    u"<extraCode>fun Go() { var pag,r,s=\"\"; setXml(pag,\"x\",frn.get(\"x\")); setXml(pag,\"n\",frn.get(\"n\"));\r"
    u" r=GetData(pag); for(var i=0,m=nXml(r,\"A\");i&lt;m;i++) s=s&getXmlAtt(r,\"A\",\"r\"&i,\"note\")&\";\";"
    u" frn.set(\"got\",s); }\r"
    u"fun Bad() { var pag,r; setXml(pag,\"x\",\"x\"); setXml(pag,\"n\",\"1 OR 1=1\"); r=GetData(pag); frn.set(\"got\",\"[\"&r&\"]\"); }"
    u"</extraCode></d>";

// A local report with a catalogue field c over table cust (key k, description dscr), the
// last key first when the code matches nothing.
const Str kCodeDef =
    u"<d><rep>R</rep><local>1</local><cols><c><col>note</col><data>A</data></c></cols><header><h><tit>T</tit></h></header>"
    u"<limits><p><id>c</id><txt>C</txt><but>edt</but><link>dscr</link><stmt>_z_catalog(recSearch,cust,k)</stmt><F>1</F></p>"
    u"</limits><query><q><stmt>SELECT note FROM notes</stmt><data>A</data></q></query></d>";

// A server report over two levels: notes (A) and their lines (B, a sum), with a text
// parameter x the print sets in the header.
const Str kPrintDef =
    u"<d><rep>R</rep><cols><c><col>note</col><data>A</data></c><c><col>line</col><data>A,B</data></c>"
    u"<c><col>q</col><type>1</type><sum>1</sum></c></cols><header><h><tit>T</tit></h></header>"
    u"<limits><p><id>x</id><txt>X</txt></p></limits>"
    u"<query><q><stmt>SELECT note FROM notes WHERE a=_z@(x)</stmt><data>A</data></q></query></d>";

// A local report of lines with a summed number column q, by a text parameter x: the
// data function adds q up, the print shows each line and the total.
const Str kSumDef =
    u"<d><rep>R</rep><local>1</local><cols><c><col>line</col><data>A</data></c>"
    u"<c><col>q</col><data>A</data><type>1</type><nd>2</nd><sum>1</sum></c></cols><header><h><tit>T</tit></h></header>"
    u"<limits><p><id>x</id><txt>X</txt></p></limits>"
    u"<query><q><stmt>SELECT line,q FROM qlines WHERE a=_z@(x) ORDER BY line</stmt><data>A</data></q></query></d>";

class RepRun : public WzrdRunTest {
protected:
  void Open(const Str& def = kDef) {
    XmlPtr args = WzrdArgs(u"report", def);
    args->AddChild(u"r2", u"");
    args->AddChild(u"r3", u"");
    XmlPtr result(LinkedXml().NvoElm());
    ASSERT_EQ(WzrdRep(result.get(), args.get(), nullptr, u""), 1);
    EXml* base = result->GetChild(u"base", 0, 0, 0);
    fmt = base ? base->GetVal() : u"";
    pag = ZPage(result->GetVal());
    ASSERT_NE(pag->ScrObj, nullptr) << "the script compiles";
    ASSERT_EQ(Frn().scr->RunMain(pag->ScrObj, nullptr), 1);
  }
  // Runs a function of the script to its end, resuming while it waits for the server.
  void Go(const zchar* call = u"Go()") {
    RunToEnd(call);
    for (auto& e : Errs().errors) ADD_FAILURE() << ToUtf8(e);
    Errs().errors.clear();
  }
  // The page's input fields (ZOinp.so beside the test program) hold what the user typed.
  void Set(const zchar* id, const Str& v) {
    Base* e = Base::FindElmById(pag.get(), id);
    ASSERT_NE(e, nullptr) << ToUtf8(id);
    e->SetVal(v.c_str());
  }

  // The server answers a read of the format page with the one the wizard wrote and the
  // server form's data request with what data adds to the data set; statements run in
  // MariaDB. Each request is kept as "name|arg0|arg1".
  void ServePrint(std::function<void(PeerTree&)> data) {
    srv.onExec = [this, data](const std::vector<PeerTree>& batch) {
      PeerTree t;
      t.name = u"exec";
      for (const PeerTree& q : batch) {
        const Str a0 = q.kids.empty() ? Str() : q.kids[0].value, a1 = q.kids.size() > 1 ? q.kids[1].value : Str();
        {
          std::lock_guard<std::mutex> l(askedM);
          asked.push_back(q.name + u"|" + a0 + u"|" + a1);
        }
        if (q.name == u"read" && a0 == u"RF.zpl") {
          t.Add(u"Fmt", fmt).Set(u"ok", u"1");
        } else if (q.name == u"xsp" && a1 == u"GetData") {
          PeerTree& ds = t.Add(q.kids.size() > 2 ? q.kids[2].value : Str(u"z_data"));
          ds.Set(u"ok", u"1");
          data(ds);
        } else if (q.name == u"stmt") {
          for (PeerTree& k : peer->RunBatch({q}).kids) t.kids.push_back(std::move(k));
        }
      }
      return t;
    };
  }
  size_t Asked(const std::function<bool(const Str&)>& which) {
    std::lock_guard<std::mutex> l(askedM);
    return static_cast<size_t>(std::count_if(asked.begin(), asked.end(), which));
  }
  // The last page of the report as the viewer stores it: "name=value;" of every input of
  // every copy of a section, in print order.
  Str PrintedValues() {
    GrpR* rep = pag->RepGrp;
    if (!rep) return u"";
    rep->StorePag(rep->PagCount() - 1);
    Str vals;
    std::function<void(EXml*)> walk = [&](EXml* e) {
      vals += Str(e->GetName()) + u"=" + e->GetVal() + u";";
      for (size_t i = 0; i < e->GetChildCount(nullptr); ++i) walk(e->GetChildAt(i));
    };
    if (rep->ValRec) walk(rep->ValRec);
    return vals;
  }
  // Each piece is found in vals after the one before it.
  static void ExpectInOrder(const Str& vals, std::initializer_list<const zchar*> pieces) {
    size_t at = 0;
    for (const zchar* v : pieces) {
      const size_t found = vals.find(v, at);
      EXPECT_NE(found, Str::npos) << ToUtf8(v) << " after " << at << " in " << ToUtf8(vals);
      if (found != Str::npos) at = found + 1;
    }
  }

  Str fmt;  // the format page the wizard wrote beside the screen
  std::mutex askedM;
  std::vector<Str> asked;  // the requests the server answered (its thread writes them)
};

TEST_F(RepRun, ParametersSelectExactlyTheirRows) {
  ASSERT_TRUE(db_->Run(u"DROP TABLE IF EXISTS notes; CREATE TABLE notes (a VARCHAR(40), k INT, note VARCHAR(20));"
                       u"INSERT INTO notes VALUES ('x''y',1,'q1'),('a\\\\',1,'bs'),('\\' OR 1=1 -- ',1,'or'),"
                       u"('x''y',5,'q5'),('other',9,'o')"))
      << db_->Error();
  Open();
  struct Row {
    Str x, n, got;
    bool sent;
    const char* note;
  } rows[] = {
      {u"x'y", u"0", u"q1;q5;", true, "an apostrophe"},
      {u"x'y", u"2", u"q5;", true, "the number limits"},
      {u"x'y", u"", u"q1;q5;", true, "an empty number is 0"},
      {u"a\\", u"0", u"bs;", true, "a trailing backslash"},
      {u"' OR 1=1 -- x", u"0", u"", true, "a hostile text is a text"},
      {u"x'y", u"1 OR 1=1", u"", true, "a number field keeps only its digits: 111 selects nothing"},
      {u"x'y", u"-1.5", u"q1;q5;", true, "a signed decimal is a number"},
      {u"\\#039 OR 1=1 -- z", u"0", u"", true, "a code group of an apostrophe stays inside the text"},
      {u"\\#092\\#039 OR 1=1 -- z", u"0", u"", true, "nor does one of a backslash before it"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Set(u"x", r.x);
    Set(u"n", r.n);
    const size_t before = peer->Ran().size();
    Go();
    EXPECT_EQ(ToUtf8(Var(u"got")), ToUtf8(r.got));
    EXPECT_EQ(peer->Ran().size() > before, r.sent);
  }
  // A number parameter that is no number reaches GetData past the field: no statement goes.
  const size_t before = peer->Ran().size();
  Go(u"Bad()");
  EXPECT_EQ(peer->Ran().size(), before);
  EXPECT_EQ(ToUtf8(Var(u"got")), "[]");
}

TEST_F(RepRun, CatalogueCodeFindsExactlyItsRecord) {
  ASSERT_TRUE(db_->Run(u"DROP TABLE IF EXISTS cust; CREATE TABLE cust (k VARCHAR(40), dscr VARCHAR(20));"
                       u"INSERT INTO cust VALUES ('a\\\\','bs'),('x''y','apo'),('\\' OR 1=1 -- k','or'),('zz','last')"))
      << db_->Error();
  Open(kCodeDef);
  struct Row {
    Str code, kept, link;
    const char* note;
  } rows[] = {
      {u"x'y", u"x'y", u"apo", "an apostrophe"},
      {u"a\\", u"a\\", u"bs", "a trailing backslash"},
      {u"' OR 1=1 -- k", u"' OR 1=1 -- k", u"or", "a hostile code is only a code"},
      {u"x' OR '1'='1", u"zz", u"last", "no such code: the last record, not the first of all"},
      {u"a\\' OR 1=1 -- ", u"zz", u"last", "a backslash does not free the apostrophe"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Set(u"c", r.code);
    const size_t before = peer->Ran().size();
    Go(u"Codec()");
    EXPECT_EQ(ToUtf8(Var(u"c")), ToUtf8(r.kept));
    EXPECT_EQ(ToUtf8(Var(u"linkc")), ToUtf8(r.link));
    EXPECT_GT(peer->Ran().size(), before) << "the code went to the server";
  }
}

// The server reads the format page and runs the report's data function; the print fills the
// report group from both and the screen's settings, and mode 1 opens the viewer.
TEST_F(RepRun, PrintFillsTheReportFromTheFormatPageAndTheServersData) {
  ServePrint([](PeerTree& ds) {
    PeerTree& a = ds.Add(u"A");
    const Str notes[] = {u"first", u"second"};
    for (size_t i = 0; i < 2; ++i) {
      PeerTree& r = a.Add(u"r" + FromUtf8(std::to_string(i)));
      r.Set(u"note", notes[i]);
      r.Add(u"B").Add(u"r0").Set(u"line", u"L-" + notes[i]).Set(u"q", u"2");
    }
  });
  Open(kPrintDef);
  ASSERT_NE(fmt, u"");
  Set(u"x", u"x'y");
  Go(u"Print(1)");
  EXPECT_EQ(Asked([](const Str& a) { return a == u"read|RF.zpl|Fmt"; }), 1u);
  EXPECT_EQ(Asked([](const Str& a) { return a.ends_with(u"|GetData"); }), 1u) << "the data come from the server's data function";
  GrpR* rep = pag->RepGrp;
  ASSERT_NE(rep, nullptr) << "the format page became the report";
  const RepSettings& s = rep->Settings();
  EXPECT_EQ(s.paper, 1) << "letter";
  EXPECT_NEAR(s.borderL, 12, 0.01);
  EXPECT_EQ(s.copies, 1);
  // The header's parameter, then each note followed by its own line, in the data's order.
  ExpectInOrder(PrintedValues(), {u"=x'y;", u"=first;", u"=L-first;", u"=second;", u"=L-second;"});
  ASSERT_EQ(wnd.CallsOf("PostAction").size(), 1u) << "rep.win() asks the window for the report viewer";
  EXPECT_EQ(wnd.CallsOf("PostAction")[0].rfind(u"PostAction|0|13|", 0), 0u);
}

// In the local form the client's own data function reads MariaDB and adds up the summed
// column; the print shows every line and the total in the table's footer.
TEST_F(RepRun, PrintShowsTheSumTheDataFunctionAddedUp) {
  ASSERT_TRUE(db_->Run(u"DROP TABLE IF EXISTS qlines; CREATE TABLE qlines (a VARCHAR(40), line VARCHAR(20), q DECIMAL(10,2));"
                       u"INSERT INTO qlines VALUES ('x''y','l1',2.25),('x''y','l2',10),('x''y','l3',0.5),('other','l9',100)"))
      << db_->Error();
  ServePrint([](PeerTree&) { ADD_FAILURE() << "the local form asks no data function of the server"; });
  Open(kSumDef);
  Set(u"x", u"x'y");
  Go(u"Print(1)");
  EXPECT_EQ(Asked([](const Str& a) { return a.rfind(u"stmt|", 0) == 0; }), 1u) << "one statement for the one source";
  ASSERT_NE(pag->RepGrp, nullptr);
  ExpectInOrder(PrintedValues(), {u"=x'y;", u"=l1;", u"=2.25;", u"=l2;", u"=10;", u"=l3;", u"=0.5;", u"=12.75;"});
  EXPECT_EQ(PrintedValues().find(u"l9"), Str::npos) << "another text's line is not printed";
  EXPECT_EQ(PrintedValues().find(u"112.75"), Str::npos) << "nor summed";
}

}  // namespace
