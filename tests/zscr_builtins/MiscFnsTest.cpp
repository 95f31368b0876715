// strSplit, math, webHtmlEnc and webUrlEnc (decoded by Python's URL decoder).
#include <gtest/gtest.h>

#include "Outside.h"
#include "support/TestText.h"
#include "zscr/builtins/MathFns.h"
#include "zscr/builtins/StrSplit.h"
#include "zscr/builtins/WebEnc.h"

namespace {

// Checks text splitting, number codes, named math functions and the web encoders as plain calls,
// without a script. Split and Math turn an outcome into one string, so a table row can state its
// kind and content together: "txt" starts a single text, "node" a list with each part in brackets,
// which makes an empty part visible as []. URL encoding is also read back by Python's decoder
// through RunCheck.
std::string Split(const zchar* text, const zchar* sep, const zchar* third, const zchar* fourth = u"") {
  StrSplitResult r = StrSplit(text, sep, third, fourth);
  if (!r.node) return "txt " + ToUtf8(r.txt);
  std::string s = "node";
  for (const auto& p : r.parts) s += " [" + ToUtf8(p) + "]";
  return s;
}

std::string Math(const zchar* name, double x, double y = 0) {
  std::u16string out;
  // A false return means an unknown name. It is kept apart from a function that succeeds with an
  // empty text, as srand does.
  return MathFn(name, x, y, &out) ? ToUtf8(out) : "unknown";
}

}  // namespace

TEST(StrSplit, IndexCountAndNodeForms) {
  // The third argument picks the form: a number is an index from 0 (1 of a,b,c is b), -1 asks for
  // the count, and an empty text, xml:Y or apos:Y gives the node form. Quote mode may stand in the
  // third or the fourth place, so it also works together with an index.
  struct Row { const zchar* text; const zchar* sep; const zchar* third; const zchar* fourth; const char* want; const char* note; } rows[] = {
      {u"a,b,c", u",", u"1", u"", "txt b", "index"},
      {u"a,b,c", u",", u"5", u"", "txt ", "past the parts"},
      {u"a,b,c", u",", u"-1", u"", "txt 3", "count"},
      {u"a,b,c", u",", u"", u"", "node [a] [b] [c]", "node form"},
      {u"a,b,c", u",", u"xml:Y", u"", "node [a] [b] [c]", "node form asked for"},
      {u"a,", u",", u"-1", u"", "txt 2", "empty last part"},
      {u"", u",", u"-1", u"", "txt 1", "empty text has one part"},
      {u"a::b::", u"::", u"", u"", "node [a] [b] []", "separator of two characters"},
      {u"'x,y',z", u",", u"0", u"apos:Y", "txt x,y", "quoted part"},
      {u"'x,y',z", u",", u"apos:Y", u"", "node [x,y] [z]", "quote mode with the node form"},
      {u"\"it\"\"s\",'a\\'b'", u",", u"apos:Y", u"", "node [it\"s] [a'b]", "doubled and escaped quotes"},
      {u"'x,y'tail,z", u",", u"apos:Y", u"", "node ['x,y'tail] [z]", "text after the closing quote keeps the quotes"},
      {u"'open,z", u",", u"apos:Y", u"", "node ['open,z]", "unclosed quote runs to the end"},
      {u"'x,y',z", u",", u"0", u"", "txt 'x", "quotes are plain without quote mode"},
      {u"a\rb\\\rc", u"", u"", u"", "node [a] [b] [c]", "empty separator is CR; an escaped CR splits too"},
      {u"a;b", u"\\#059", u"-1", u"", "txt 2", "separator given as a character code"},
      {u"a\\#044b", u",", u"", u"", "node [a] [b]", "codes in the text are decoded"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(Split(r.text, r.sep, r.third, r.fourth), r.want);
  }
}

TEST(StrSplit, NumberCodes) {
  // A code takes exactly three digits: in x\#0651 the 065 becomes A and the 1 stays as text. 000,
  // 256 and a code with too few digits are left as written.
  struct Row { const char16_t* in; const char16_t* want; } rows[] = {
      {u"\\#065", u"A"}, {u"\\#000", u"\\#000"}, {u"\\#256", u"\\#256"}, {u"\\#06", u"\\#06"},
      {u"x\\#0651", u"xA1"}, {u"\\#", u"\\#"},
  };
  for (const auto& r : rows) {
    std::u16string t = r.in;
    DecodeNumCodes(t);
    EXPECT_EQ(t, r.want);
  }
}

TEST(MathFn, NamedFunctions) {
  // 1.005 has no exact double and is stored slightly below, yet it must round to 1.01. A negative
  // digit count rounds left of the point, so 1234 with -2 gives 1200. int cuts toward zero (-2.7
  // gives -2) but takes 2.99999 up to 3, and mod keeps the sign of its first operand.
  struct Row { const zchar* name; double x, y; const char* want; } rows[] = {
      {u"round", 2.5, 0, "3"},      {u"round", 1.005, 2, "1.01"}, {u"round", 1234, -2, "1200"},
      {u"int", 2.99999, 0, "3"},    {u"int", -2.7, 0, "-2"},      {u"max", 2, 7, "7"},
      {u"min", 2, 7, "2"},          {u"abs", -3.5, 0, "3.5"},     {u"mod", -7, 3, "-1"},
      {u"fmod", 7.5, 2, "1.5"},     {u"pow", 2, 10, "1024"},      {u"sqrt", 16, 0, "4"},
      {u"sqrt", -1, 0, "NaN"},      {u"floor", -1.5, 0, "-2"},    {u"ceil", 1.2, 0, "2"},
      {u"log10", 1000, 0, "3"},     {u"exp", 0, 0, "1"},          {u"cos", 0, 0, "1"},
      {u"pow", 2, 130, "1361129467683753853853498429727072845824"},  // past 40 characters
      {u"Abs", -1, 0, "unknown"},   {u"", 1, 0, "unknown"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.name));
    EXPECT_EQ(Math(r.name, r.x, r.y), r.want);
  }
}

TEST(MathFn, RandomNumbers) {
  EXPECT_EQ(Math(u"srand", 0), "");
  const std::string r = Math(u"rand", 0);
  // The digit check below would also pass on an empty text, so that case is ruled out first.
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.find_first_not_of("0123456789"), std::string::npos);
}

TEST(WebEnc, HtmlEntities) {
  EXPECT_EQ(WebHtmlEnc(u"a<b&c"), u"a&lt;b&amp;c");
  // The backslash before a stored quote is dropped, so the pair becomes a single &quot;.
  EXPECT_EQ(WebHtmlEnc(u"say \\\"x\\\" 'y' >"), u"say &quot;x&quot; &apos;y&apos; &gt;");
  EXPECT_EQ(WebHtmlEnc(u""), u"");
}

TEST(WebEnc, UrlEncoding) {
  EXPECT_EQ(WebUrlEnc(u"a b/c"), u"a+b%2Fc");
  EXPECT_EQ(WebUrlEnc(u"\u00F1"), u"%C3%B1");
  EXPECT_EQ(WebUrlEnc(u"a-b_c.d~e"), u"a-b_c.d~e");
  // The backslash here stands before ], not before a quote, so it is text and becomes %5C.
  EXPECT_EQ(WebUrlEnc(u"!\"#$%&'()*+,/:;<=>?@[\\]"),
            u"%21%22%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D");
  EXPECT_EQ(WebUrlEnc(u"it\\'s"), u"it%27s") << "backslash form removed first";
}

TEST(WebEnc, UrlEncodingDecodesBackWithAStandardDecoder) {
  const std::u16string texts[] = {
      u"a b/c?d=e&f=g#h", u"100% + 50% = ?", u"\u00F1and\u00FA \u20AC \U0001F600",
      u"{|}^`~ tab\tnew\nline", u"[brackets]@host:8080;x", u"+++", u"=\x7F",
  };
  std::string input, want;
  for (const std::u16string& t : texts) {
    // Each text travels as one line of hex, so the tab and newline inside the texts cannot upset
    // the line-by-line exchange.
    input += Hex(WebUrlEnc(t.c_str())) + "\n";
    want += Hex(t) + "\n";
  }
  int status = 0;
  EXPECT_EQ(RunCheck("url", input, &status), want);
  EXPECT_EQ(status, 0);
}
