// The catalogue page's script in the real engine on the real bridge: it compiles, and it
// runs against the database class talking to the tests' server, whose exec hook runs the
// statements in MariaDB. The field values live in the page's input fields (ZOinp.so beside
// the test program) or, for the kinds whose controls are not built, in its variables.

#include "zfrn/wizards/Wizards.h"
#include "zfrn_table/WzrdRunFixture.h"
#include "zfrn_view/ViewFixture.h"

namespace {

// Two text keys whose values hold apostrophes and backslashes, a note, a column with a
// default for inserts, and a quantity that the deletion check takes bare.
const std::u16string kStock = View(
    Col(u"a", u"inp", u"<pk>1</pk><nc>20</nc>") + Col(u"b", u"inp", u"<pk>2</pk><nc>20</nc>") + Col(u"n", u"inp", u"<nc>20</nc>") +
        Col(u"d", u"inp", u"<nc>20</nc><defView>it's \\</defView>") + Col(u"q", u"inp", u"<nc>20</nc>"),
    u"<vfyDelSql>SELECT a FROM moves WHERE a=@a AND q=@q@</vfyDelSql>", u"stock");

class ViewRun : public WzrdRunTest {
protected:
  std::u16string Gen(const std::u16string& view) {
    XmlPtr def = XmlOf(view);
    XmlPtr result(LinkedXml().NvoElm());
    auto* ctx = static_cast<WzrdViewCtx*>(WzrdViewNew(def->GetChildAt(0), nullptr));
    EXPECT_EQ(WzrdView(ctx, result.get()), 1);
    WzrdViewDel(ctx);
    return result->GetVal();
  }
  // Makes the tables from their statements, then opens the view's page.
  void Open(const std::u16string& view, std::initializer_list<const char16_t*> sql) {
    for (const char16_t* s : sql) ASSERT_TRUE(db_->Run(s)) << db_->Error() << " " << ToUtf8(s);
    OpenPage(Gen(view));
  }
  std::u16string Row() { return Field(u"a") + u"|" + Field(u"b") + u"|" + Field(u"n") + u"|" + Field(u"d"); }
};

TEST_F(ViewRun, ScriptsOfEveryKindCompile) {
  const std::u16string ab = Col(u"a", u"inp", u"<pk>1</pk>") + Col(u"b", u"cmb", u"<pk>2</pk>");
  const std::u16string views[] = {
      kStock,
      View(Col(u"a", u"inp", u"<pk>1</pk>")),
      View(ab + Col(u"g", u"grp") + Col(u"n", u"inp", u"<defView>it's \\</defView>") + Col(u"y", u"inp", u"<addlElm>Yes</addlElm>"),
           u"<per>1</per><sysTable>Y</sysTable><bZ7>1</bZ7><vfyDelSql>SELECT x FROM m WHERE a=@a AND n=@n@</vfyDelSql>"
           u"<initialCode>var x; x=1;</initialCode><extraCode>fun InitializeAddlElm() {}\rfun SetDataAddlElm() {}\rfun DeleteAddlElm() {}</extraCode>"
           u"<changesLog><e><author>A</author><ticket>T</ticket></e></changesLog>"),
      View(Col(u"k", u"edt", u"<pk>1</pk><type>3</type>") + Col(u"c", u"cmb", u"<objParams>0;A:B,C:D</objParams>") +
               Col(u"s", u"cmb", u"<objParams>1;SELECT k,d FROM x;d;k;z_session</objParams>") +
               Col(u"u", u"cmb", u"<objParams>1;SELECT k FROM y;;;other</objParams>") + Col(u"n", u"inp", u"<name>N \"q\"</name>"),
           u"<per>2</per>", u"invItem"),
  };
  for (const std::u16string& v : views) {
    SCOPED_TRACE(ToUtf8(v));
    Compiles(Gen(v));
  }
}

TEST_F(ViewRun, NavigationUpdateAndDeletionGiveTheirRows) {
  Open(kStock, {u"DROP TABLE IF EXISTS stock", u"DROP TABLE IF EXISTS moves",
                u"CREATE TABLE stock (a CHAR(20),b CHAR(20),n CHAR(20),d CHAR(20),q CHAR(20), PRIMARY KEY(a,b))",
                u"INSERT INTO stock (a,b,n,q) VALUES ('x\\'y','1','first','1'),('x\\'y','a\\\\','second','2'),('z','0','third','3')",
                u"CREATE TABLE moves (a CHAR(20),q NUMERIC(5))", u"INSERT INTO moves VALUES ('z',3)"});
  EXPECT_EQ(Row(), u"x'y|1|first|") << "Main shows the first record";
  PagesThreeRows([this] { return Row(); }, {u"x'y|1|first|", u"x'y|a\\|second|", u"z|0|third|"}, "past the last record nothing changes");
  // A key without a record keeps the typed key and empties the other fields; writing a
  // field inserts the record with the view's defaults.
  MatchesHostileKey();
  EXPECT_EQ(Row(), u"\\' OR 1=1 -- x|k\\||");
  Set(u"n", u"new 'n' \\");
  Call(u"Update(n)");
  EXPECT_EQ(Query(u"SELECT n FROM stock WHERE a='\\\\\\' OR 1=1 -- x' AND b='k\\\\'"), std::vector<std::string>{"new 'n' \\"});
  EXPECT_EQ(Query(u"SELECT d FROM stock WHERE b='k\\\\'"), std::vector<std::string>{"it's \\"}) << "defVals";
  EXPECT_EQ(Row(), u"\\' OR 1=1 -- x|k\\|new 'n' \\|it's \\");
  Set(u"d", u"own");
  Call(u"Update(d)");
  EXPECT_EQ(Query(u"SELECT d FROM stock WHERE b='k\\\\'"), std::vector<std::string>{"own"}) << "an update, no insert";
  EXPECT_EQ(Query(u"SELECT n FROM stock").size(), 4u);
  // The deletion check finds a movement of z with quantity 3: nothing is deleted.
  Set(u"a", u"z");
  Set(u"b", u"0");
  Call(u"Srch(match)");
  ASSERT_EQ(Row(), u"z|0|third|");
  shown.clear();
  Call(u"Delete()");
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Transactions have been made with this record, cannot be deleted"});
  EXPECT_EQ(Query(u"SELECT n FROM stock").size(), 4u);
  // A bare parameter that is no number forbids the deletion and sends nothing.
  Call(u"Srch(ini)");
  Set(u"q", u"1 OR 1=1");
  const size_t before = peer->Ran().size();
  shown.clear();
  Call(u"Delete()");
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Transactions have been made with this record, cannot be deleted"});
  EXPECT_EQ(peer->Ran().size(), before);
  // Asked and refused: nothing; asked and confirmed: deleted, the next record shows.
  Call(u"Srch(ini)");
  shown.clear();
  Call(u"Delete()", u"2");
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Please confirm that you want to delete the current record"});
  EXPECT_EQ(Query(u"SELECT n FROM stock").size(), 4u);
  Call(u"Delete()", u"1");
  EXPECT_TRUE(Query(u"SELECT n FROM stock WHERE a='x\\'y' AND b='1'").empty());
  EXPECT_EQ(Row(), u"x'y|a\\|second|") << "the next record shows";
  EXPECT_EQ(peer->Ran().back(), u"SELECT a,b,n,d,q FROM stock WHERE a>'x\\'y' OR a='x\\'y' AND b>'1' ORDER BY a,b LIMIT 1");
  for (auto& e : Errs().errors) ADD_FAILURE() << ToUtf8(e);
}

TEST_F(ViewRun, StatementCombosAreFilledWhenThePageOpens) {
  Open(View(Col(u"k", u"inp", u"<pk>1</pk><nc>5</nc>") + Col(u"c", u"cmb", u"<objParams>1;SELECT k,c FROM kinds ORDER BY k;c;k</objParams>"),
            u"<extraCode>fun Probe() { frn.set(\"probe\",ComboData(zdb.get(\"datc\"),\"c\",\"k\")); }</extraCode>"),
       {u"DROP TABLE IF EXISTS t", u"CREATE TABLE t (k CHAR(5) PRIMARY KEY,c CHAR(20))", u"INSERT INTO t VALUES ('1','x')",
        u"DROP TABLE IF EXISTS kinds", u"CREATE TABLE kinds (k CHAR(5),c CHAR(20))",
        u"INSERT INTO kinds VALUES ('1','one'),('2','tw\\'o')"});
  ASSERT_GE(peer->Ran().size(), 2u);
  EXPECT_EQ(peer->Ran()[0], u"SELECT k,c FROM kinds ORDER BY k");
  EXPECT_EQ(Field(u"k"), u"1");
  for (auto& m : shown) ADD_FAILURE() << ToUtf8(m);
  for (const Posted& p : Actions()) ADD_FAILURE() << p.code << " " << (p.p.empty() ? "" : ToUtf8(p.p[0]));
  for (auto& e : Errs().errors) ADD_FAILURE() << ToUtf8(e);
  // The combo's element takes the list Main made; the same list, as a variable:
  Call(u"Probe()");
  EXPECT_EQ(ToUtf8(Compact(pag->VarLst->GetChild(u"probe", 0, 0, 0))), "probe{r0[col0=one][col1=1],r1[col0=tw'o][col1=2]}");
}

TEST_F(ViewRun, ABadPeriodSendsNothing) {
  Open(View(Col(u"g", u"grp") + Col(u"a", u"inp", u"<pk>1</pk><nc>4</nc>") + Col(u"n", u"inp", u"<nc>4</nc>"), u"<per>1</per>", u"pt"),
       {u"DROP TABLE IF EXISTS pt_24", u"CREATE TABLE pt_24 (a CHAR(4) PRIMARY KEY,n CHAR(4))", u"INSERT INTO pt_24 VALUES ('k','v')"});
  Actions();  // Main's error box: this year's table does not exist
  RefusesBadPeriods();
  Set(u"z_per", u"24");
  Call(u"Srch(ini)");
  EXPECT_EQ(Field(u"a") + u"|" + Field(u"n"), u"k|v");
  EXPECT_EQ(peer->Ran().back(), u"SELECT a,n FROM pt_24 ORDER BY a LIMIT 1");
}

TEST_F(ViewRun, TheFrameCommandRunsTheCatalogueWizardAndTheExamplePageUsesIt) {
  InstallWizards();
  MakePage(u"var def, css; setXml(def, \"tbl\", \"t_x\"); setXml(def, \"cols\", \"c1\", \"id\", \"code\");"
           u" setXml(def, \"cols\", \"c1\", \"obj\", \"inp\"); setXml(def, \"cols\", \"c1\", \"pk\", \"1\");"
           u" setXml(def, \"cols\", \"c2\", \"id\", \"n\"); setXml(def, \"cols\", \"c2\", \"obj\", \"inp\");"
           u" setXml(def, \"cols\", \"c2\", \"name\", \"A & B\");"
           u" css = \"<pag><css><c id='IntGrp' fnt='Arial,30'><k obj='txt' fnt='Arial,30'/></c></css></pag>\";"
           u" x = frn.wizard(\"view\", def, css); y = frn.wizard(\"view\", \"\"); frn.set(\"page\", x, \"none\", y);");
  ASSERT_EQ(Go(), 1);
  const std::u16string page = Var(u"page");
  EXPECT_NE(page.find(u"<inp id=\"n\" dim=\"0,1\" OnChange=\"Update(n)\"/>"), std::u16string::npos) << ToUtf8(page.substr(0, 900));
  EXPECT_NE(page.find(u">A &amp; B</txt>"), std::u16string::npos);
  EXPECT_EQ(Var(u"none"), u"") << "a view without columns writes nothing";
  Compiles(page);
  // The example page's F9 does the same and opens what it stored.
  OpensStoredPage(std::string(ZELV_EXAMPLES_DIR) + "/zs_wizard.zpl", u"View()", u"_zv_t_x.zpl");
}

}  // namespace
