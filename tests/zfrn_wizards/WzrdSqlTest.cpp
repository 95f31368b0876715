// The run-time SQL pieces run in the real engine on the real bridge: a page value reaches a
// statement escaped exactly once, and only numbers pass the numeric test.
#include <gtest/gtest.h>

#include <string>

#include "shared/ztext.h"
#include "support/MariaDb.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/WzrdSql.h"
#include "DocScrFixture.h"

namespace {

class WzrdSqlTest : public DocScrTest {
protected:
  // A page whose class holds the numeric test and two functions over the variable "v": Num
  // stores SqlNum(v) in "r", Esc stores in "q" the text a statement would carry.
  void SetUp() override {
    DocScrTest::SetUp();
    WzrdOut s;
    s.Raw(u"<pag><script>").BeginCData().Line(0, u"class Main {").Line(1, u"var frn;");
    s.Line(1, u"fun Main { frn=new FRNT; }");
    WzrdSqlNumFun(s, 1);
    s.Line(1, u"fun Num() { frn.set(\"r\", SqlNum(frn.get(\"v\"))); }");
    // frn.set takes its arguments unescaped, so the value is escaped once more on the way.
    s.Tabs(1).Raw(u"fun Esc() { var t=");
    WzrdSqlTxt(s, u"frn.get(\"v\")");
    s.Raw(u"; var p=");
    WzrdSqlPrm(s, u"code", u"frn.get(\"v\")");
    s.Raw(u"; frn.set(\"q\", insScpScn(t), \"p\", insScpScn(p)); }").Eol();
    s.Line(0, u"}").EndCData().Raw(u"</script></pag>");
    pag = ZPage(s.Txt());
    ASSERT_NE(pag->ScrObj, nullptr) << ToUtf8(s.Txt());
    Frn().scr->RunMain(pag->ScrObj, nullptr);
  }
  void SetV(const std::u16string& v) {
    pag->VarLst->GetChild(u"v", 0, 1, 0)->SetVal(v.c_str());
  }
};

TEST_F(WzrdSqlTest, NumericTestTakesSignDigitsAndOnePointOnly) {
  struct Row {
    std::u16string v, r;
  } rows[] = {
      {u"12", u"1"},   {u"-3.5", u"1"},  {u"+0.25", u"1"}, {u".5", u"1"},    {u"7.", u"1"},
      {u"", u"0"},     {u"-", u"0"},     {u".", u"0"},     {u"1.2.3", u"0"}, {u"1e5", u"0"},
      {u"1,branch:X", u"0"}, {u"1 ", u"0"}, {u"1'", u"0"}, {u"--1", u"0"},   {u"0x10", u"0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.v));
    SetV(r.v);
    ASSERT_EQ(Call(pag.get(), u"Num()"), 1);
    EXPECT_EQ(Var(u"r"), r.r);
  }
}

TEST_F(WzrdSqlTest, ATypedTextIsEscapedExactlyOnce) {
  struct Row {
    std::u16string v, sql;
    const char* note;
  } rows[] = {
      {u"plain", u"'plain'", "nothing to escape"},
      {u"O'Brien", u"'O\\'Brien'", "an apostrophe"},
      {u"x\\' OR 1=1 --", u"'x\\\\\\' OR 1=1 --'", "an escaped apostrophe stays inside"},
      {u"a\\", u"'a\\\\'", "a trailing backslash cannot end the text"},
      {u"say \"hi\"", u"'say \\\"hi\\\"'", "double quotes"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    SetV(r.v);
    ASSERT_EQ(Call(pag.get(), u"Esc()"), 1);
    EXPECT_EQ(Var(u"q"), r.sql);
    EXPECT_EQ(Var(u"p"), u"code:" + r.sql);
  }
}

TEST_F(WzrdSqlTest, TheEscapedTextSelectsExactlyItsRowOnTheServer) {
  MariaDb db;
  ASSERT_TRUE(db.Ok()) << db.Error();
  const std::u16string codes[] = {u"O'Brien", u"x\\' OR 1=1 --", u"a\\", u"a", u"x", u"say \"hi\""};
  ASSERT_TRUE(db.Run("CREATE TABLE c (code VARCHAR(40))"));
  for (const auto& c : codes) ASSERT_TRUE(db.Run(u"INSERT INTO c VALUES ('" + WzrdEscScr(c) + u"')")) << db.Error();
  for (const auto& c : codes) {
    SCOPED_TRACE(ToUtf8(c));
    SetV(c);
    ASSERT_EQ(Call(pag.get(), u"Esc()"), 1);
    MariaDb::Rows rows;
    ASSERT_TRUE(db.Run(u"SELECT code FROM c WHERE code=" + Var(u"q"), &rows)) << db.Error();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], ToUtf8(c));
  }
}

}  // namespace
