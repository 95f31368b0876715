// The wizard built-in and ParseCreateTable, checked against sqlite3's own reading.
#include <sstream>

#include <gtest/gtest.h>

#include "BiXml.h"
#include "Outside.h"
#include "zscr/builtins/Wizard.h"

namespace {

// Feeds CREATE TABLE statements to the wizard's parser and to sqlite3 and expects the same columns
// from both. FromSqlite and FromParser write one line per column in a common form, with "-" for an
// absent part, so their texts can be compared directly. The other tests compare the trees that
// ParseCreateTable and ViewImport build.
const char16_t* const kStmt =
    u"CREATE TABLE t (a CHAR(10) DEFAULT 'x', b NUMERIC(10,2), d DATE, CONSTRAINT pk_t PRIMARY KEY (a))";

// The columns as sqlite3 reports them: name, our type code from the declared type, the
// length and decimals written in it, the default without its quotes, the key position.
std::string FromSqlite(const std::u16string& stmt) {
  int status = 0;
  const std::string out = RunTool("sqlite3 -batch -separator '|' :memory:",
                                  ToUtf8(stmt) + ";\nPRAGMA table_info(t);\n", &status);
  if (status != 0) return "sqlite3 failed";
  std::istringstream in(out);
  std::string line, all;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ls(line);
    for (std::string x; std::getline(ls, x, '|');) f.push_back(x);
    // The fields read below go up to f[5]; the resize keeps those accesses valid when a line
    // splits into fewer.
    f.resize(6);
    const std::string& type = f[2];
    int code = 0;
    for (auto [word, c] : {std::pair{"CHAR", 0}, {"NUMERIC", 1}, {"FLOAT", 2}, {"DATE", 3}})
      if (type.rfind(word, 0) == 0) code = c;
    std::string nc = "-", nd = "-";
    if (size_t p = type.find('('); p != std::string::npos) {
      // atoi stops at the first non-digit, so NUMERIC(10,2) gives 10 after the parenthesis and 2
      // after the comma.
      nc = std::to_string(std::atoi(type.c_str() + p + 1));
      if (size_t c = type.find(',', p); c != std::string::npos) nd = std::to_string(std::atoi(type.c_str() + c + 1));
    }
    std::string def = f[4].empty() ? "-" : f[4];
    // sqlite3 reports a default as written, so 'x' has to lose its quotes to match the parser's x.
    if (def.size() >= 2 && def.front() == '\'') def = def.substr(1, def.size() - 2);
    all += f[1] + " " + std::to_string(code) + " " + nc + " " + nd + " " + def + " " + f[5] + "\n";
  }
  return all;
}

std::string FromParser(const std::u16string& stmt) {
  std::string all;
  for (const CreateCol& c : ParseCreateCols(stmt.c_str())) {
    all += ToUtf8(c.name) + " " + std::to_string(c.type) + " " + (c.hasNc ? std::to_string(c.nc) : "-") + " " +
           (c.hasNd ? std::to_string(c.nd) : "-") + " " + (c.hasDef ? ToUtf8(c.def) : "-") + " " +
           std::to_string(c.pk) + "\n";
  }
  return all;
}

}  // namespace

TEST(Wizard, ParseCreateTableAgreesWithSqlite) {
  // The two-column key must number its columns 1 and 2, and the comma inside 'a,b' must not split
  // the column list.
  const std::u16string stmts[] = {
      kStmt,
      u"CREATE TABLE t (a CHAR(4), b CHAR(8), n FLOAT, CONSTRAINT k PRIMARY KEY (a, b))",
      u"CREATE TABLE t (code CHAR(3) DEFAULT 'a,b', amt NUMERIC(12,4) DEFAULT 0, f DATE DEFAULT '2024-01-01')",
      u"CREATE TABLE t (\n  id NUMERIC(9),\n  name CHAR(40),\n  CONSTRAINT pk PRIMARY KEY (id)\n)",
  };
  for (const std::u16string& s : stmts) {
    SCOPED_TRACE(ToUtf8(s));
    EXPECT_EQ(FromParser(s), FromSqlite(s));
  }
}

TEST(Wizard, ParseCreateTableTree) {
  Elm out = NewElm(u"o");
  ParseCreateTable(kStmt, out.get());
  EXPECT_EQ(Tree(out.get()),
            "o{cols{a{col=a type=0 nc=10 def=x pk=1} b{col=b type=1 nc=10 nd=2} d{col=d type=3}}}");
}

TEST(Wizard, ParseCreateTableOddInput) {
  EXPECT_TRUE(ParseCreateCols(u"").empty());
  EXPECT_TRUE(ParseCreateCols(nullptr).empty());
  EXPECT_TRUE(ParseCreateCols(u"CREATE TABLE t (a CHAR(10").empty()) << "unclosed parentheses";
  // The escaped quote must not end the default, or the comma that separates v would be misread.
  const auto cols = ParseCreateCols(u"CREATE TABLE t (s CHAR(5) DEFAULT 'it\\'s', v VARCHAR(3))");
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[0].def, u"it\\'s") << "escaped quotes stay as written";
  EXPECT_EQ(cols[1].type, kColChar) << "other type words count as CHAR";
}

TEST(Wizard, ViewImport) {
  Elm def = Parse(
      u"<col name='a' dscr='early'/>"
      u"<dscr>Orders</dscr>"
      u"<stmt>CREATE TABLE t (a CHAR(10) DEFAULT 'x', b NUMERIC(10,2), d DATE, CONSTRAINT pk_t PRIMARY KEY (a))</stmt>"
      u"<col name='b' dscr='Amount' tbl='src'>the amount</col>"
      u"<col name='d' keyDate='M' tbl='d1'/>"
      u"<col name='zz' keyDate='Y' tbl='no'/>"
      u"<other/>",
      u"def");
  def->SetAttVal(u"sysTable", u"sys1");
  Elm out = NewElm(u"out");
  ViewImport(def.get(), u"Group", out.get());
  // The first col element comes before the statement, when there is no column a yet, so "early"
  // leaves no trace. For b the dscr attribute becomes name and the element's text becomes dscr.
  // keyDate M on d gives per=2, with date taken from its tbl; zz matches no column, so its keyDate
  // Y changes nothing.
  EXPECT_EQ(Tree(out.get()),
            "out[tit=Orders]{cols[tit=Orders]{g1{id=g1 obj=grp name=Orders} "
            "a{col=a type=4 nc=10 def=x pk=1 id=a obj=edt} "
            "b{col=b type=1 nc=10 nd=2 id=b obj=inp name=Amount dscr=the amount tbl=src} "
            "d{col=d type=3 id=d obj=edt tbl=d1}} "
            "sysTable=sys1 per=2 date=d1}");
}

TEST(Wizard, ViewImportKeepsTheGroupNameWithoutATitle) {
  Elm def = Parse(u"<dscr></dscr><stmt>CREATE TABLE</stmt><stmt>create table t (a CHAR(1))</stmt>", u"def");
  Elm out = NewElm(u"out");
  ViewImport(def.get(), u"Group", out.get());
  // The empty title is still written as tit, but the group falls back to the name passed in.
  // Neither statement adds a column: one has no column list and the other has its keywords in
  // small letters.
  EXPECT_EQ(Tree(out.get()), "out[tit=]{cols[tit=]{g1{id=g1 obj=grp name=Group}}}");
}
