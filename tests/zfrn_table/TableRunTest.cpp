// The table page's script in the real engine on the real bridge: it compiles, and it runs
// against the database class talking to the tests' server, whose exec hook runs the
// statements in MariaDB. The field values live in the page's input fields, whose control
// library ZOinp.so is built beside the test program.
#include <chrono>
#include <memory>
#include <thread>

#include "zfrn/wizards/Wizards.h"
#include "zfrn_table/TableDefs.h"
#include "zfrn_table/TableFixture.h"
#include "zfrn_table/WzrdRunFixture.h"

namespace {

// Two text key columns whose values hold apostrophes and backslashes, and a note.
const std::u16string kStock = Def(
    u"<c><col>a</col><nc>20</nc><pk>1</pk></c><c><col>b</col><nc>20</nc><pk>2</pk></c><c><col>n</col><nc>20</nc></c>",
    u"<data><r><a>x'y</a><b>1</b><n>first</n></r><r><a>x'y</a><b>a\\</b><n>second</n></r>"
    u"<r><a>z</a><b>0</b><n>third</n></r></data>",
    u"stock");

class TableRun : public WzrdRunTest {
protected:
  std::u16string Gen(const std::u16string& def) {
    XmlPtr args = WzrdArgs(u"table", def);
    XmlPtr result(LinkedXml().NvoElm());
    EXPECT_EQ(WzrdTable(result.get(), args.get()), 1);
    return result->GetVal();
  }
  // Writes the page, creates its table with the page's own statements, opens the page and
  // runs its Main.
  void Open(const std::u16string& def, const std::u16string& table) {
    const std::u16string text = Gen(def);
    ASSERT_TRUE(db_->Run(u"DROP TABLE IF EXISTS " + table)) << db_->Error();
    XmlPtr holder = XmlOf(text);
    EXml* d = holder->GetChild(u"pag", 0, 0, 0)->GetChild(u"def", 0, 0, 0);
    for (size_t i = 0; i < d->GetChildCount(nullptr); ++i) {
      if (std::u16string(d->GetChildAt(i)->GetName()) != u"stmt") continue;
      ASSERT_TRUE(db_->Run(std::u16string(d->GetChildAt(i)->GetVal()))) << db_->Error();
    }
    OpenPage(text);
  }
  std::u16string Row() { return Field(u"a") + u"|" + Field(u"b") + u"|" + Field(u"n"); }
  std::vector<std::string> Stored(const std::u16string& where) { return Query(u"SELECT n FROM stock WHERE " + where); }
};

TEST_F(TableRun, ScriptsOfEveryKindCompile) {
  const std::u16string defs[] = {
      kItemDef,
      kStock,
      Def(u"<c><col>a</col><pk>1</pk><type>1</type></c><c><col>b</col><pk>2</pk><type>3</type></c>", u"<per>1</per><sysTable>Y</sysTable>"),
      Def(u"<c><col>a</col><pk>2</pk></c><c><col>b</col><pk>1</pk></c><c><col>c</col><pk>3</pk></c><c><col>d</col></c>", u"<per>2</per>"),
  };
  for (const std::u16string& d : defs) Compiles(Gen(d));
  for (auto& e : Errs().errors) ADD_FAILURE() << ToUtf8(e);
}

TEST_F(TableRun, TheFrameCommandRunsTheTableWizardAndTheExamplePageUsesIt) {
  InstallWizards();
  MakePage(u"var def; setXml(def, \"tbl\", \"t_x\"); setXml(def, \"cols\", \"c1\", \"col\", \"code\");"
           u" setXml(def, \"cols\", \"c1\", \"pk\", \"1\"); setXml(def, \"cols\", \"c2\", \"col\", \"n\");"
           u" setXml(def, \"cols\", \"c2\", \"dscr\", \"A & B\"); x = frn.wizard(\"table\", def);"
           u" y = frn.wizard(\"table\", \"\"); frn.set(\"page\", x, \"none\", y);");
  ASSERT_EQ(Go(), 1);
  const std::u16string page = Var(u"page");
  EXPECT_NE(page.find(u"tit=\"t_x\""), std::u16string::npos) << ToUtf8(page.substr(0, 300));
  EXPECT_NE(page.find(u"<txt dim=\"6\">A &amp; B</txt>"), std::u16string::npos);
  EXPECT_NE(page.find(u"CREATE TABLE t_x (code CHAR(),n CHAR(), CONSTRAINT pk_t_x PRIMARY KEY(code))"), std::u16string::npos);
  EXPECT_EQ(Var(u"none"), u"") << "a definition without columns writes nothing";
  // The example page's F7 does the same and opens what it stored.
  OpensStoredPage(std::string(ZELV_EXAMPLES_DIR) + "/zs_wizard.zpl", u"Table()", u"_zd_t_x.zpl");
}

TEST_F(TableRun, PagingMatchingWritingAndDeletingGiveTheirRows) {
  Open(kStock, u"stock");
  EXPECT_EQ(Row(), u"x'y|1|first") << "Main reads the first row";
  PagesThreeRows([this] { return Row(); }, {u"x'y|1|first", u"x'y|a\\|second", u"z|0|third"}, "past the last row nothing changes");
  // A key without a row keeps the typed key and empties the other inputs. (An input field
  // stores its text without trailing blanks, so the comment has a word after it.)
  MatchesHostileKey();
  EXPECT_EQ(Row(), u"\\' OR 1=1 -- x|k\\|");
  // Writing a field of that key inserts the row.
  Set(u"n", u"new 'n' \\");
  Call(u"Update(n)");
  EXPECT_EQ(Stored(u"a='\\\\\\' OR 1=1 -- x' AND b='k\\\\'"), std::vector<std::string>{"new 'n' \\"});
  EXPECT_EQ(Stored(u"1=1").size(), 4u) << "no other row changed";
  // Writing it again updates it.
  Set(u"n", u"again");
  Call(u"Update(n)");
  EXPECT_EQ(Stored(u"b='k\\\\'"), std::vector<std::string>{"again"});
  EXPECT_EQ(Stored(u"1=1").size(), 4u);
  // Deleting asks first; a refusal sends nothing.
  Set(u"a", u"x'y");
  Set(u"b", u"a\\");
  Call(u"Srch(match)");
  const size_t before = peer->Ran().size();
  Call(u"Delete()", u"2");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Please confirm that you want to delete the current record");
  EXPECT_EQ(peer->Ran().size(), before);
  Call(u"Delete()", u"1");
  EXPECT_TRUE(Stored(u"a='x\\'y' AND b='a\\\\'").empty());
  EXPECT_EQ(Row(), u"z|0|third") << "the next row shows";
  Call(u"Delete()", u"1");
  // Without a next row the previous one shows: the last in key order, as the server's
  // collation orders (a backslash sorts above the letters there).
  MariaDb::Rows last;
  ASSERT_TRUE(db_->Run(u"SELECT a,b,n FROM stock ORDER BY a DESC,b DESC LIMIT 1", &last));
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(ToUtf8(Row()), last[0][0] + "|" + last[0][1] + "|" + last[0][2]);
  EXPECT_EQ(Stored(u"1=1").size(), 2u);
}

TEST_F(TableRun, ABadPeriodSendsNothing) {
  const std::u16string def = Def(u"<c><col>a</col><nc>4</nc><pk>1</pk></c><c><col>n</col><nc>4</nc></c>", u"<per>1</per>", u"pt");
  Open(def, u"pt");  // Main asks for this year's table, which does not exist
  const size_t before = peer->Ran().size();
  EXPECT_EQ(before, 1u);
  Actions();  // Main's error box about the missing table
  RefusesBadPeriods();
  // Two digits reach the period's table.
  ASSERT_TRUE(db_->Run(u"DROP TABLE IF EXISTS pt_24")) << db_->Error();
  ASSERT_TRUE(db_->Run(u"CREATE TABLE pt_24 (a CHAR(4),n CHAR(4), CONSTRAINT pk_pt PRIMARY KEY(a))"));
  ASSERT_TRUE(db_->Run(u"INSERT INTO pt_24 (a,n) VALUES ('k','v')"));
  Set(u"z_per", u"24");
  Call(u"Srch(ini)");
  EXPECT_EQ(Field(u"a") + u"|" + Field(u"n"), u"k|v");
  ASSERT_EQ(peer->Ran().size(), before + 1);
  EXPECT_EQ(peer->Ran().back(), u"SELECT a,n FROM pt_24 ORDER BY a LIMIT 1");
}

}  // namespace
