// Tokenizer: tokens with their positions, lines and quoted marks, and the four error sites.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ScrTestUtil.h"
#include "Script2.h"

namespace {
struct TokCase {
  const zchar* src;
  const char* toks;  // token texts joined by a blank (a literal blank is never a token)
  int err;           // 0, or the site
  int errPos;
  const char* note;
};

std::string Joined(const TokTbl& t) {
  std::string s;
  for (int i = 0; i < t.Count(); ++i) {
    if (i) s += ' ';
    s += ToUtf8(t.Txt(i));
  }
  return s;
}

TEST(Tokenizer, TokensAndErrorSites) {
  const TokCase cases[] = {
      {u"", "", 0, 0, "empty source"},
      {u"a+-b", "a + - b", 0, 0, "minus after an operator"},
      {u"a+*b", "a + *", 1002, 2, "operator after operator"},
      {u"a+ ==b", "a + ==", 1001, 3, "pair after operator"},
      {u"a+==b", "a += = b", 0, 0, "pairs are read first: += then ="},
      {u"a==-b", "a == - b", 0, 0, "minus after a pair"},
      {u"a&&-b", "a && - b", 0, 0, ""},
      {u"a== ==b", "a == == b", 0, 0, "a pair is no operator token"},
      {u"x=2*/3", "x = 2 * /", 1002, 4, ""},
      {u"a!=*b", "a != *", 1002, 3, "a pair beginning with ! is an operator token"},
      {u"\"+\"*b", "+ * b", 0, 0, "a quoted operator text before an operator"},
      {u"\"a\\\"b\"", "a\\\"b", 0, 0, "escaped quote stays in the literal"},
      {u"\"a\\\\\" x", "a\\\\ x", 0, 0, "two backslashes close"},
      {u"\"abc", "abc", 1003, 1, "unclosed literal keeps its text"},
      {u"\"\"", "", 0, 0, "empty literal"},
      {u"1.2.3 obj.method .5 x1.5", "1.2.3 obj . method .5 x1 .5", 0, 0, "full stops"},
      {u"a.", "a .", 0, 0, "full stop at the end"},
      {u"a // c\rb", "a b", 0, 0, "line comment"},
      {u"a // c", "a", 0, 0, "line comment on the last line"},
      {u"a /* c\r */ b", "a b", 0, 0, "block comment"},
      {u"a /* c b", "a", 0, 0, "open block comment swallows the rest"},
      {u"a|b", "a", 1004, 1, "single vertical bar"},
      {u"a||b", "a || b", 0, 0, ""},
      {u"a#b", "a", 1004, 1, "number sign"},
      {u"x=\u00e9", "x =", 1004, 2, "non-ASCII"},
      {u"f(a,b);{[]}", "f ( a , b ) ; { [ ] }", 0, 0, "punctuation"},
      {u"i++ j-- a+=1 b%=2 c&=d e&!f", "i ++ j -- a += 1 b %= 2 c &= d e &! f", 0, 0, "pairs"},
      // Scans that reach the end of the text stop at it.
      {u"a /* x *", "a", 0, 0, "open comment ending in a star"},
      {u"a /* x */", "a", 0, 0, "comment closed at the very end"},
      {u"a // c\r", "a", 0, 0, "line comment ended by the last character"},
      {u"1. x", "1. x", 0, 0, "a number ending in a full stop"},
      {u"x=\"a\\", "x = a\\", 1003, 3, "open literal ending in a backslash"},
      {u"b=\"q\"\"", "b = q ", 1003, 6, "a quote after a literal's closing one opens another"},
      {u"-", "-", 0, 0, "an operator as the last character"},
      {u"a $ b c", "a", 1004, 2, "stop in the middle"},
  };
  for (const TokCase& c : cases) {
    SCOPED_TRACE(c.note[0] ? c.note : ToUtf8(c.src));
    ScrEj h;
    const int ok = h.Tokenize(c.src, 0);
    EXPECT_EQ(Joined(*h.Toks()), c.toks);
    for (int i = 0; i < h.Toks()->Count(); ++i)  // the last one too, and after an error
      EXPECT_EQ(static_cast<size_t>(h.Toks()->Len(i)), TxtLen(h.Toks()->Txt(i))) << "token " << i;
    EXPECT_EQ(ok, c.err == 0);
    EXPECT_EQ(h.ErrId(), c.err);
    if (c.err) {
      EXPECT_EQ(h.ErrPos(), c.errPos);
    }
    // After an error too, the position past the last token is the end of the source.
    EXPECT_EQ(h.Toks()->Pos(h.Toks()->Count()), static_cast<int>(TxtLen(c.src)));
  }
}

TEST(Tokenizer, PositionsLinesAndQuotedMarks) {
  ScrEj h;
  // Lines are counted by CR only; a CR inside a literal is not counted.
  ASSERT_TRUE(h.Tokenize(u"a\n b\r\"x\ry\" c\rd", 5));
  const TokTbl& t = *h.Toks();
  ASSERT_EQ(t.Count(), 5);
  const int pos[] = {0, 3, 6, 11, 13};
  const int line[] = {5, 5, 6, 6, 7};
  const int quoted[] = {0, 0, 1, 0, 0};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.Pos(i), pos[i]);
    EXPECT_EQ(t.Line(i), line[i]);
    EXPECT_EQ(t.Quoted(i), quoted[i] != 0);
  }
  // A literal that runs to the end is not flagged quoted.
  ASSERT_FALSE(h.Tokenize(u"x \"open", 0));
  EXPECT_FALSE(h.Toks()->Quoted(1));
}

TEST(Tokenizer, ManyTokensGrowTheTable) {
  std::u16string src;
  for (int i = 0; i < 5000; ++i) src += u"a;";
  ScrEj h;
  ASSERT_TRUE(h.Tokenize(src.c_str(), 0));
  EXPECT_EQ(h.Toks()->Count(), 10000);
  EXPECT_EQ(h.Toks()->Pos(9999), 9999);
}

// The records are kept compact; a table with a literal or a gap longer than the compact
// form reaches keeps whole records: every text, length, position and line reads the same.
TEST(Tokenizer, LongLiteralsAndGapsKeepTextsAndPositions) {
  const std::u16string big(70000, u'q');
  const std::u16string gap(70000, u' ');
  const struct {
    std::u16string src;
    const char* note;
  } cases[] = {
      {u"a = 1;\r b = \"" + big + u"\"; c = 2;", "a long literal"},
      {u"a = 1;" + gap + u"b = 2;\r c = 3;", "a long gap"},
      {u"a = 1;\r" + std::u16string(200, u'x') + u" = 2; c = 3;", "long words fit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    std::u16string src = c.src;
    for (int i = 0; i < 100; ++i) src += u" k" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u";";
    ScrEj h;
    ASSERT_TRUE(h.Tokenize(src.c_str(), 3));
    const TokTbl& t = *h.Toks();
    ASSERT_EQ(t.Count(), 12 + 200);
    // Every token's text stands at its position in the source (a literal's inside its
    // quotes), and its line counts the line ends before it.
    for (int i = 0; i < t.Count(); ++i) {
      const size_t at = static_cast<size_t>(t.Pos(i));
      ASSERT_EQ(src.compare(at, static_cast<size_t>(t.Len(i)), t.Txt(i)), 0) << "token " << i;
      ASSERT_EQ(TxtLen(t.Txt(i)), static_cast<size_t>(t.Len(i))) << "token " << i;
      const int ends = static_cast<int>(std::count(src.begin(), src.begin() + t.Pos(i), u'\r'));
      ASSERT_EQ(t.Line(i), 3 + ends) << "token " << i;
    }
    EXPECT_EQ(U16(t.Txt(t.Count() - 1)), u";");
    EXPECT_EQ(t.Pos(t.Count()), static_cast<int>(src.size()));  // past the last: the end
  }
}

// Every token of a long source reads the source where its position says, with its own
// length, line and quoted mark: while the table grows, across the marks of many words,
// and where a long literal or gap switches the records to whole ones early or late.
TEST(Tokenizer, EveryTokenReadsItsSourceWhileTheTableGrows) {
  const std::u16string unit = u"var x1 = 3.25 * (y - .5);\r s = \"ab\" & \"\" & \"+\"; // c\r/* d\r e */ t.u += 1;\r";
  const struct {
    int before;  // units before the long piece
    std::u16string piece;
    int after;
    const char* note;
  } cases[] = {
      {600, u"", 0, "many tokens"},
      {0, u"w = \"" + std::u16string(70000, u'q') + u"\";\r", 600, "whole records from the start, then growing"},
      {40, u"w = 1;" + std::u16string(70000, u' ') + u"\r", 600, "whole records after the first growth"},
      {600, u"w = \"" + std::u16string(70000, u'q') + u"\";", 3, "whole records late"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    std::u16string src;
    for (int i = 0; i < c.before; ++i) src += unit;
    src += c.piece;
    for (int i = 0; i < c.after; ++i) src += unit;
    ScrEj h;
    ASSERT_TRUE(h.Tokenize(src.c_str(), 2));
    const TokTbl& t = *h.Toks();
    ASSERT_EQ(t.Count(), 25 * (c.before + c.after) + (c.piece.empty() ? 0 : 4));
    int quoted = 0, ends = 0;
    size_t counted = 0;  // the line ends before it are counted
    for (int i = 0; i < t.Count(); ++i) {
      const size_t at = static_cast<size_t>(t.Pos(i)), len = static_cast<size_t>(t.Len(i));
      ASSERT_EQ(src.compare(at, len, t.Txt(i)), 0) << "token " << i;
      ASSERT_EQ(TxtLen(t.Txt(i)), len) << "token " << i;
      const bool inQuotes = at > 0 && src[at - 1] == u'"' && at + len < src.size() && src[at + len] == u'"';
      ASSERT_EQ(t.Quoted(i), inQuotes) << "token " << i;
      quoted += inQuotes;
      for (; counted < at; ++counted) ends += src[counted] == u'\r';
      ASSERT_EQ(t.Line(i), 2 + ends) << "token " << i;
    }
    EXPECT_EQ(quoted, 3 * (c.before + c.after) + (c.piece.size() > 4 && c.piece[4] == u'"' ? 1 : 0));
    EXPECT_EQ(t.Pos(t.Count()), static_cast<int>(src.size()));
  }
}

TEST(Tokenizer, ReservedWordsAndPairs) {
  for (const zchar* w : {u"class", u"floor", u"InstallDriver", u"strcpy_s", u"strcmp"}) EXPECT_TRUE(IsReservedWord(w));
  for (const zchar* w : {u"Class", u"strcpy", u"new", u"default", u""}) EXPECT_FALSE(IsReservedWord(w));
  EXPECT_TRUE(IsTwoCharOp(u"x&!y", 1));
  EXPECT_FALSE(IsTwoCharOp(u"x|y", 1));
  EXPECT_FALSE(IsTwoCharOp(u"=", 0));  // a pair needs two characters
  for (const zchar* o : {u"+", u"|", u"!=", u"!x"}) EXPECT_TRUE(IsOpToken(o));
  for (const zchar* o : {u"!", u"==", u"&&", u"(", u"?"}) EXPECT_FALSE(IsOpToken(o));
}

TEST(Tokenizer, BracketMatcherSkipsNestedPairsAndLiterals) {
  ScrEj h;
  ASSERT_TRUE(h.Tokenize(u"{ a ( } ) [ } ] \"}\" } x }", 0));
  int i = 1;
  ASSERT_TRUE(h.FindCloser(&i, h.Toks()->Count(), '}'));
  EXPECT_EQ(i, 9);  // the "}" after the quoted one
  i = 10;
  EXPECT_TRUE(h.FindCloser(&i, h.Toks()->Count(), '}'));
  EXPECT_EQ(i, 11);
  i = 0;
  EXPECT_FALSE(h.FindCloser(&i, 3, ')'));
  EXPECT_EQ(i, 3);
  // A quoted opener opens nothing.
  ASSERT_TRUE(h.Tokenize(u"{ \"(\" \"{\" ) }", 0));
  i = 1;
  ASSERT_TRUE(h.FindCloser(&i, h.Toks()->Count(), ')'));
  EXPECT_EQ(i, 3);
}

// The matcher by its rule, read token by token: a token counts by its first character
// unless quoted; an opener alone looks for its own closer first.
bool CloserByRule(const TokTbl& t, int* idx, int end, zchar closer) {
  std::vector<zchar> want{closer};
  for (int i = *idx; i < end; ++i) {
    const zchar c = t.Quoted(i) ? 0 : t.First(i);
    if (c && c == want.back()) {
      want.pop_back();
      if (want.empty()) {
        *idx = i;
        return true;
      }
    } else if (t.Len(i) == 1 && (c == '(' || c == '{' || c == '[')) {
      want.push_back(c == '(' ? ')' : c == '{' ? '}' : ']');
    }
  }
  *idx = end;
  return false;
}

// Long runs of tokens without a bracket, brackets on every place of the table's words,
// quoted brackets and closers that are no bracket: the matcher finds what the rule finds
// from every start, for every closer and end.
TEST(Tokenizer, BracketMatcherAgreesWithItsRuleFromEveryStart) {
  std::u16string src;
  for (int k = 0; k < 40; ++k) {
    src += u"f(a, \"(\") { x = [b]; \"}\" ; } ";
    for (int j = 0; j < k * 3; ++j) src += u"y ";
    if (k % 7 == 3) src += u"{ ( ] ) } ";
  }
  ScrEj h;
  ASSERT_TRUE(h.Tokenize(src.c_str(), 0));
  const TokTbl& t = *h.Toks();
  ASSERT_GT(t.Count(), 2000);
  for (const zchar closer : {u'}', u')', u']', u';'}) {
    std::vector<int> ends{t.Count(), t.Count() - 5};
    for (int e = 600; e < 700; ++e) ends.push_back(e);  // ends on every place of a word
    for (int end : ends) {
      for (int from = end < 700 ? 450 : 0; from < end; from += end < 700 ? 1 : 3) {
        int got = from, want = from;
        const bool ok = CloserByRule(t, &want, end, closer);
        ASSERT_EQ(h.FindCloser(&got, end, closer), ok ? 1 : 0) << "from " << from << " to " << end;
        ASSERT_EQ(got, want) << "from " << from << " to " << end;
      }
    }
  }
}

// Deep nesting is walked without recursion.
TEST(Tokenizer, BracketMatcherHandlesDeepNesting) {
  std::u16string src(100000, u'(');
  src += u"}";
  ScrEj h;
  ASSERT_TRUE(h.Tokenize(src.c_str(), 0));
  int i = 0;
  EXPECT_FALSE(h.FindCloser(&i, h.Toks()->Count(), '}'));
}
}  // namespace

// Nodes name themselves by their tokens' texts: an expression parsed before the harness
// tokenized another text still reads its variable and its literal.
TEST(Tokenizer, NodesKeepTheirTextsWhenTheTableIsFilledAgain) {
  ScrFixture fx;
  fx.Set(u"quantity", u"4");
  auto first = fx.ParseExpr(u"quantity & \" pieces\"");
  ASSERT_TRUE(first);
  auto second = fx.ParseExpr(u"\"another and longer text\" & quantity");
  ASSERT_TRUE(second);
  for (RValue* r : {first.get(), second.get()}) {
    Variable out;
    int wait = 0;
    EXPECT_EQ(RunToEnd([&](int m, int restart, int* done, int* steps) {
      return r->Eval(m, restart, done, &wait, steps, &fx.h, nullptr, &out);
    }), 1);
    EXPECT_EQ(ToUtf8(out.GetTxt()), r == first.get() ? "4 pieces" : "another and longer text4");
  }
  ASSERT_TRUE(first->Top()->OpCount() > 0);
  EXPECT_EQ(ToUtf8(first->Top()->Op(0)->GetName()), "quantity");
}

// Reads and literals name themselves by their first token: each of several fillings of one
// table keeps the names and texts of the nodes parsed from it.
TEST(Tokenizer, NodesOfEveryFillingReadTheirOwnTokens) {
  ScrFixture fx;
  fx.Set(u"quantity", u"4");
  fx.Set(u"q", u"5");
  struct Case {
    const zchar* text;
    const char* name;  // of the first operand
    const char* value;
  } cases[] = {
      {u"quantity & \" pieces\"", "quantity", "4 pieces"},
      {u"\"a text longer than the others\" & q", "a text longer than the others", "a text longer than the others5"},
      {u"q & quantity", "q", "54"},
      {u"\"x\" & q", "x", "x5"},
  };
  std::vector<std::unique_ptr<RValue>> trees;
  for (const Case& c : cases) {
    trees.push_back(fx.ParseExpr(c.text));
    ASSERT_TRUE(trees.back()) << ToUtf8(c.text);
  }
  for (size_t i = 0; i < trees.size(); ++i) {
    SCOPED_TRACE(cases[i].value);
    RValue* r = trees[i].get();
    Variable out;
    int wait = 0;
    EXPECT_EQ(RunToEnd([&](int m, int restart, int* done, int* steps) {
      return r->Eval(m, restart, done, &wait, steps, &fx.h, nullptr, &out);
    }), 1);
    EXPECT_EQ(ToUtf8(out.GetTxt()), cases[i].value);
    ASSERT_GT(r->Top()->OpCount(), 0);
    EXPECT_EQ(ToUtf8(r->Top()->Op(0)->GetName()), cases[i].name);
  }
}
