// The web table page's Server in the engine over a private MariaDB server: the record
// modes and their edge rows, the update that inserts a missing key, the delete, the
// search, and posted values that try to change the statements.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "TableWFixture.h"
#include "WebCheck.h"
#include "shared/ztext.h"
#include "support/MariaDb.h"
#include "support/SqlPeer.h"

namespace {

// The columns of an answer {"n":"","c":[{"n":col,"v":val},...]} (JSON escapes undone).
std::map<std::u16string, std::u16string> Fields(const std::u16string& json) {
  // A name that occurs twice keeps its last value, and a caller that asks for a name not in the
  // answer gets an empty string from operator[], so absent and empty columns read alike.
  std::map<std::u16string, std::u16string> out;
  auto str = [&](size_t& at) {
    std::u16string s;
    // On entry at stands on the opening quote, which the first increment skips. The loop stops on
    // the closing quote and the increment after it steps past, so the caller can go on parsing at
    // once.
    for (++at; at < json.size() && json[at] != u'"'; ++at) {
      if (json[at] != u'\\') {
        s += json[at];
        continue;
      }
      const zchar c = json[++at];
      if (c == u'u') {
        s += static_cast<zchar>(std::stoi(ToUtf8(json.substr(at + 1, 4)), nullptr, 16));
        at += 4;
      } else {
        // An escaped quote, backslash or slash stands for itself, which the last branch covers.
        s += c == u'n' ? u'\n' : c == u'r' ? u'\r' : c == u't' ? u'\t' : c;
      }
    }
    ++at;
    return s;
  };
  const std::u16string n = u"{\"n\":", v = u",\"v\":";
  // The search starts at 1 because the answer itself begins with the same {"n": text. From 0 the
  // outer, empty name would be taken for a column.
  for (size_t at = json.find(n, 1); at != std::u16string::npos; at = json.find(n, at)) {
    at += n.size();
    const std::u16string name = str(at);
    // The comma expression first moves at past the ,"v": text and then reads the value from its
    // opening quote. An entry without a value right after its name is stored as empty.
    out[name] = json.compare(at, v.size(), v) == 0 ? (at += v.size(), str(at)) : u"";
  }
  return out;
}

// Each test gets a new database with the same five rows, and the generated item page loaded in the
// engine. Tests post through the page and then look at the answer, at the statements sent or at
// the table itself.
class TableWSql : public webtest::TableW {
protected:
  void SetUp() override {
    TableW::SetUp();
    ASSERT_TRUE(db.Ok()) << db.Error();
    // The keys are chosen for their edges: two lines under one code, a code ending in a backslash
    // and one with an apostrophe. C++ and SQL both take escapes, so four backslashes in the source
    // are stored as one.
    ASSERT_TRUE(db.Run("CREATE TABLE item (code VARCHAR(20), line INT, name VARCHAR(60), grp VARCHAR(20), qty INT, "
                       "price DOUBLE, since DATE); "
                       "INSERT INTO item (code, line, name, qty) VALUES ('A',1,'Alpha',1), ('A',2,'Alpha two',2), "
                       "('B',1,'Beta',3), ('C\\\\',1,'Back slash',4), ('x\\'y',1,'Quote',5)"))
        << db.Error();
    // The base fixture holds only a raw pointer in sql, so the peer has to stay alive in this
    // class for as long as the page may send statements.
    peer = std::make_unique<SqlPeer>(db);
    ASSERT_TRUE(peer->Ok());
    sql = peer.get();
    ASSERT_TRUE(web.Load(Gen(webtest::ItemTable()))) << ToUtf8(web.Error());
  }
  // The more text goes in unescaped before the closing brace, so it must begin with a comma and be
  // valid JSON members. Only code and line are quoted and escaped here.
  static std::u16string Keys(const std::u16string& code, const std::u16string& line,
                             const std::u16string& more = u"") {
    return FromUtf8("{\"code\":" + webtest::JsonStr(code) + ",\"line\":" + webtest::JsonStr(line)) + more + u"}";
  }
  // The record answered for a mode and keys: code/line/name.
  std::u16string Row(const std::u16string& mode, const std::u16string& code, const std::u16string& line) {
    // An answer without columns comes out as two bare slashes, which is how a refused post shows
    // up in these comparisons.
    auto f = Fields(Post(mode, Keys(code, line)));
    return f[u"code"] + u"/" + f[u"line"] + u"/" + f[u"name"];
  }
  // Reads the table past the page, ordered by its key so that the text does not depend on the
  // order of insertion. A row reads as A/1/Alpha/1 and ends in a semicolon.
  std::string Table() {
    MariaDb::Rows rows;
    EXPECT_TRUE(db.Run("SELECT code, line, name, qty FROM item ORDER BY code, line", &rows)) << db.Error();
    std::string s;
    for (const auto& r : rows) s += r[0] + "/" + r[1] + "/" + r[2] + "/" + r[3] + ";";
    return s;
  }

  // Declared before the peer built on it, so that it is destroyed after it.
  MariaDb db;
  std::unique_ptr<SqlPeer> peer;
};

TEST_F(TableWSql, RecordModesGiveTheirRows) {
  // The expected rows follow the key order A/1, A/2, B/1, C\/1, x'y/1. From A/2 no higher line
  // exists under A, so the next row has to come from the next code.
  const struct {
    const zchar* mode;
    std::u16string code, line, row;
    const char* note;
  } cases[] = {
      {u"match", u"A", u"2", u"A/2/Alpha two", "the row of the key"},
      {u"match", u"Z", u"5", u"Z/5/", "a missing key answers the posted keys and empty columns"},
      {u"nxt", u"A", u"1", u"A/2/Alpha two", "next on the second key column"},
      {u"nxt", u"A", u"2", u"B/1/Beta", "next on the first"},
      {u"nxt", u"x'y", u"1", u"x'y/1/Quote", "past the last row: the last row"},
      {u"prv", u"B", u"1", u"A/2/Alpha two", "previous"},
      {u"prv", u"A", u"1", u"A/1/Alpha", "before the first row: the first row"},
      {u"ini", u"", u"", u"A/1/Alpha", "the first row, with no key posted"},
      {u"end", u"", u"", u"x'y/1/Quote", "the last row"},
      {u"match", u"C\\", u"1", u"C\\/1/Back slash", "a backslash in a key"},
      {u"match", u"x'y", u"1", u"x'y/1/Quote", "an apostrophe in a key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(Row(c.mode, c.code, c.line), c.row);
  }
  // Row compares three columns only, so a column outside the key and name is checked apart.
  EXPECT_EQ(Fields(Post(u"match", Keys(u"A", u"1")))[u"qty"], u"1") << "every column is answered";
}

TEST_F(TableWSql, UpdateInsertsAMissingKeyAndDeleteAnswersTheNextRow) {
  EXPECT_EQ(Post(u"update", Keys(u"N", u"7", u",\"field\":\"name\",\"value\":\"New <b>row</b>\"")), u"{\"n\":\"\"}");
  // Stmts is read before the next post because it counts the statements of the latest one: 3 here,
  // then 2 once the row N/7 exists.
  EXPECT_EQ(Stmts().size(), 3u) << "the select, the insert of the key row, the update";
  Post(u"update", Keys(u"N", u"7", u",\"field\":\"qty\",\"value\":\"12\""));
  EXPECT_EQ(Stmts().size(), 2u) << "the row is there: no insert";
  EXPECT_EQ(Table(), "A/1/Alpha/1;A/2/Alpha two/2;B/1/Beta/3;C\\/1/Back slash/4;N/7/New <b>row</b>/12;x'y/1/Quote/5;");
  // The answer to a delete is the row that follows the deleted key, here the one after B/1.
  EXPECT_EQ(Row(u"del", u"B", u"1"), u"C\\/1/Back slash");
  EXPECT_EQ(Row(u"del", u"x'y", u"1"), u"N/7/New <b>row</b>") << "deleting the last row answers the new last";
  EXPECT_EQ(Table(), "A/1/Alpha/1;A/2/Alpha two/2;C\\/1/Back slash/4;N/7/New <b>row</b>/12;");
}

TEST_F(TableWSql, HostileValuesStayLiterals) {
  const std::string before = Table();
  // stmts is the number of statements the post may cause. With 0 the value must be refused before
  // any SQL is sent; with 1 it must reach the server as plain text that matches no row.
  const struct {
    std::u16string code, line, more;
    size_t stmts;
    const char* note;
  } cases[] = {
      {u"\\' OR 1=1 -- ", u"1", u"", 1, "a quote escape that tries to end the literal"},
      {u"a\\", u"1", u"", 1, "a trailing backslash"},
      {u"A", u"1 OR 1=1", u"", 0, "a text in the numeric key sends nothing"},
      {u"A", u"1", u",\"field\":\"nosuch\",\"value\":\"x\"", 0, "an update of a name that is no column"},
      {u"A", u"1", u",\"field\":\"qty\",\"value\":\"1 OR 1=1\"", 0, "a numeric value that is no number"},
      {u"A", u"1", u",\"field\":\"name=name,qty\",\"value\":\"x\"", 0, "a field that names more than a column"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // A case with extra members is an update, one without is a plain match on the key.
    const std::u16string ans = Post(c.more.empty() ? u"match" : u"update", Keys(c.code, c.line, c.more));
    EXPECT_EQ(Stmts().size(), c.stmts);
    if (c.stmts) {
      auto f = Fields(ans);
      EXPECT_EQ(f[u"code"], c.code) << "no row matched: the posted key comes back";
      EXPECT_EQ(f[u"name"], u"");
    } else {
      EXPECT_EQ(ans, u"{\"n\":\"\"}");
    }
  }
  // The answer has no columns, so all three parts are empty.
  EXPECT_EQ(Row(u"nxt", u"A", u"x"), u"//") << "a stepping mode with a text in the numeric key";
  EXPECT_EQ(Stmts().size(), 0u);
  EXPECT_EQ(Post(u"update", Keys(u"A", u"1", u",\"field\":\"name\",\"value\":\"x'y\\\\\"")), u"{\"n\":\"\"}");
  EXPECT_EQ(Row(u"match", u"A", u"1"), u"A/1/x'y\\") << "a text value is stored as it was typed";
  // Confirms that the table text does react to a change, here the update just made.
  EXPECT_NE(Table(), before);
}

TEST_F(TableWSql, TheSearchMatchesKeyOrIndexLiterally) {
  // The percent sign finds nothing because it is not taken as a wildcard, which would return all
  // rows. B finds one row by its code and another by its name, Back slash.
  const struct {
    std::u16string val, answer;
  } cases[] = {
      {u"two", u"A-Alpha two;"},
      {u"'", u"x'y-Quote;"},
      {u"\\", u"C\\-Back slash;"},
      {u"%", u""},
      {u"B", u"B-Beta;C\\-Back slash;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.val));
    const std::u16string ans = Post(u"search", FromUtf8("{\"val\":" + webtest::JsonStr(c.val) + "}"));
    // Rows are {"n":"rI","a":[{"n":"code","v":...},{"n":"dscr","v":...}]}: the dscr texts in order.
    std::u16string got;
    const std::u16string d = u"{\"n\":\"dscr\",\"v\":\"";
    for (size_t at = ans.find(d); at != std::u16string::npos; at = ans.find(d, at)) {
      at += d.size();
      // The text ends at the first double quote, which holds because no seeded code or name
      // contains one.
      const size_t end = ans.find(u'"', at);
      std::u16string s = ans.substr(at, end - at);
      // Halves each escaped backslash pair. Searching on from b + 1 skips the one that was kept,
      // so it is not paired with a following one.
      for (size_t b = s.find(u"\\\\"); b != std::u16string::npos; b = s.find(u"\\\\", b + 1)) s.erase(b, 1);
      got += s + u";";
    }
    EXPECT_EQ(got, c.answer) << ToUtf8(ans);
  }
}

TEST_F(TableWSql, AnInvalidSessionGetsThePortalsPageAndSendsNothing) {
  valid = false;
  // Drops the checks recorded so far, so that the front entry read below belongs to the first call
  // of this test.
  sessions.clear();
  EXPECT_EQ(Post(u"match", Keys(u"A", u"1")), u"<p>login here</p>");
  EXPECT_EQ(web.Call(u"webPage", {{u"data", u"{}"}}), u"<p>login here</p>");
  EXPECT_EQ(web.Call(u"webF", {{u"data", u"{}"}}), u"<p>login here</p>");
  // The refusal has to come before any SQL, for the record post and for both page calls.
  EXPECT_TRUE(batches.empty());
  ASSERT_FALSE(sessions.empty());
  // Compares the arguments of the session check with their order, since they are passed by
  // position.
  std::vector<std::u16string> args;
  for (const PeerTree& k : sessions.front().kids) args.push_back(k.value);
  EXPECT_EQ(args, (std::vector<std::u16string>{u"zw_webUtilH5.zpl", u"ValidSession", u"datValidSession", u"u1", u"s1",
                                               u"c=1"}));
}

}  // namespace
