// The statements of generated table pages run: the DDL in MariaDB and SQLite, the INSERTs
// with hostile values in MariaDB, read back equal.
#include <cstdio>

#include "support/MariaDb.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn_table/TableDefs.h"
#include "zfrn_table/TableFixture.h"

namespace {

std::u16string Dec(long long v) { return FromUtf8(std::to_string(v)); }

// Each text strains a delimiter on its way through SQL or XML: an apostrophe, a backslash right
// before the closing quote, a quote break followed by an SQL comment, the end mark of a CDATA
// section, and a double quote.
const std::u16string kHostile[] = {u"x'y", u"a\\", u"\\' OR 1=1 -- ", u"]]>", u"q\"uote"};

class TableSql : public WzrdTest {
protected:
  // The stmt texts of the page written for def, as the page parser reads them back.
  std::vector<std::u16string> Stmts(const std::u16string& def) {
    XmlPtr args = WzrdArgs(u"table", def);
    XmlPtr page(LinkedXml().NvoElm());
    // EXPECT, not ASSERT: a gtest ASSERT returns without a value, which does not compile in a
    // function that returns one.
    EXPECT_EQ(WzrdTable(page.get(), args.get()), 1);
    XmlPtr holder = XmlOf(page->GetVal());
    std::vector<std::u16string> out;
    EXml* d = holder->GetChild(u"pag", 0, 0, 0);
    // Without pag or def, d is null, the loop is skipped and the caller gets an empty list.
    d = d ? d->GetChild(u"def", 0, 0, 0) : nullptr;
    for (size_t i = 0; d && i < d->GetChildCount(nullptr); ++i)
      if (std::u16string(d->GetChildAt(i)->GetName()) == u"stmt") out.push_back(d->GetChildAt(i)->GetVal());
    return out;
  }
  static std::u16string Rows() {
    std::u16string rows;
    int n = 0;
    for (const std::u16string& h : kHostile) {
      const std::u16string k = Dec(++n);
      // The rows leave out f and d, so reading those columns back shows their defaults. The first
      // row is k1, the first hostile text and 1.5.
      rows += u"<r><code>k" + k + u"</code><note>" + WzrdEscXml(h) + u"</note><qty>" + k + u".5</qty></r>";
    }
    return rows;
  }
  // noteDefault goes into the XML as it stands, so callers must escape an ampersand or a less-than
  // sign themselves.
  static std::u16string Columns(const std::u16string& noteDefault) {
    return u"<c><col>code</col><nc>10</nc><pk>1</pk></c><c><col>qty</col><type>1</type><nc>12</nc><nd>2</nd><def>1</def></c>"
           u"<c><col>f</col><type>2</type><def>-2.5e1</def></c><c><col>d</col><type>3</type><def>2024-01-31</def></c>"
           u"<c><col>note</col><nc>40</nc><def>" + noteDefault + u"</def></c><c><col>x</col><type>7</type><nc>3</nc></c>";
  }
};

TEST_F(TableSql, StatementsRunInMariaDbAndValuesReadBackEqual) {
  MariaDb db;
  ASSERT_TRUE(db.Ok()) << db.Error();
  const std::vector<std::u16string> stmts =
      Stmts(Def(Columns(u"it's \\ a"), u"<index><i><c>qty</c><c>code</c></i><i><c>note</c><c>d</c></i></index><unique>1</unique>"
                u"<data>" + Rows() + u"</data>", u"item"));
  // One CREATE TABLE, two CREATE INDEX and one INSERT for each hostile text: 3 + 5 = 8.
  ASSERT_EQ(stmts.size(), 3u + std::size(kHostile));
  for (const std::u16string& s : stmts) EXPECT_TRUE(db.Run(s)) << ToUtf8(s) << ": " << db.Error();
  MariaDb::Rows rows;
  ASSERT_TRUE(db.Run(u"SELECT code,note,qty,f,d FROM item ORDER BY code", &rows)) << db.Error();
  ASSERT_EQ(rows.size(), std::size(kHostile));
  // Row i pairs with kHostile[i] because the query sorts by code and k1 to k5 sort as text in
  // number order. With ten or more values k10 would come before k2 and the pairing would break.
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(ToUtf8(kHostile[i]));
    ASSERT_EQ(rows[i].size(), 5u);
    // A CHAR column gives its text back without trailing blanks.
    std::u16string want = kHostile[i];
    while (!want.empty() && want.back() == u' ') want.pop_back();
    EXPECT_EQ(FromUtf8(rows[i][1]), want);
    // The column has two decimals, so the 1.5 written for i = 0 comes back as 1.50.
    EXPECT_EQ(FromUtf8(rows[i][2]), Dec(static_cast<long long>(i) + 1) + u".50");
    EXPECT_EQ(rows[i][3], "-25") << "the FLOAT default";
    EXPECT_EQ(rows[i][4], "2024-01-31");
  }
  ASSERT_TRUE(db.Run(u"INSERT INTO item (code) VALUES ('dflt')")) << db.Error();
  ASSERT_TRUE(db.Run(u"SELECT note,qty FROM item WHERE code='dflt'", &rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(FromUtf8(rows[0][0]), u"it's \\ a") << "the quoted default holds its apostrophe and backslash";
  EXPECT_EQ(rows[0][1], "1.00");
  EXPECT_FALSE(db.Run(u"INSERT INTO item (code,qty,note) VALUES ('k1',1,'dup')")) << "the key is a key";
  // Both indexes span two columns, and the statistics table has a row for each indexed column;
  // seq_in_index=1 keeps one row per index. The third row is the primary key, which sorts first,
  // so the checks start at rows[1].
  ASSERT_TRUE(db.Run(u"SELECT index_name,non_unique FROM information_schema.statistics WHERE table_name='item' AND "
                     u"seq_in_index=1 ORDER BY index_name", &rows));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][0] + ":" + rows[1][1], "sinditem01:0") << "UNIQUE";
  EXPECT_EQ(rows[2][0] + ":" + rows[2][1], "sinditem02:1") << "plain";
}

TEST_F(TableSql, TheDdlRunsInSqlite) {
  std::u16string script;
  for (const std::u16string& s : Stmts(Def(Columns(u"none"), u"<index><i><c>qty</c><c>code</c></i></index><data>"
                                                           u"<r><code>a</code><qty>2</qty></r></data>")))
    script += s + u";\n";
  TempDir dir;
  dir.Write("ddl.sql", ToUtf8(script) + "SELECT code||'|'||qty||'|'||note FROM t;\n");
  std::string out;
  // With -bail the shell stops at the first failing statement and exits with an error, and 2>&1
  // puts its message into out. If popen itself fails, out stays empty and the last check fails.
  if (FILE* f = popen(("sqlite3 -bail :memory: < " + dir.Sys("ddl.sql") + " 2>&1").c_str(), "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(f), 0) << out;
  }
  // The row gives no note, so the column default shows. SQLite does not pad the number to two
  // decimals: 2 stays 2, where MariaDB would give 2.00.
  EXPECT_EQ(out, "a|2|none\n");
}

}  // namespace
