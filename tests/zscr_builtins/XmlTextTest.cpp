// The HTML writer, catXml, the CSV text (read back by Python's csv module) and sortXml.
#include <gtest/gtest.h>

#include "BiXml.h"
#include "Outside.h"
#include "shared/zstring2.h"
#include "zscr/builtins/XmlText.h"

namespace {

// Writes from level 0 into a fresh buffer and returns the text in the one-line form the tables
// use.
std::string Html(EXml* e) {
  zstring2 out;
  HtmlWrite(0, e, &out);
  std::string s = ToUtf8(out.GetTxt());
  // CR LF shown as "|" so that the expected texts stay on one line.
  std::string shown;
  for (size_t i = 0; i < s.size(); ++i) {
    // The pair counts as one mark, so the extra step skips the LF. A CR or LF standing alone is
    // copied and would show up as a difference.
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') shown += '|', ++i;
    else shown += s[i];
  }
  return shown;
}

// CatXml is told that there are 8 removal texts, so the list is filled up with empty ones, which
// remove nothing.
std::string Cat(EXml* e, const zchar* sep, std::initializer_list<const zchar*> rm) {
  std::vector<const zchar*> v(rm);
  while (v.size() < 8) v.push_back(u"");
  return ToUtf8(CatXml(e, sep, v.data(), 8));
}

}  // namespace

TEST(XmlText, HtmlWriter) {
  struct Row { const char16_t* xml; const char* want; const char* note; } rows[] = {
      {u"<div class='c'><p>a</p><p>b</p></div>", "<div class=\"c\">|  <p>a</p>|  <p>b</p>|</div>|", "nested"},
      {u"<br/>", "<br>|", "br stands alone"},
      {u"<input type='text'/>", "<input type=\"text\">|", "input stands alone"},
      {u"<span/>", "<span>|</span>|", "empty span is closed"},
      {u"<div/>", "<div/>|", "other empty elements close themselves"},
      {u"<td nowrap=''/>", "<td nowrap/>|", "attribute without value"},
      {u"<a href='x?a=1&amp;b=&quot;2&quot;'>t</a>", "<a href=\"x?a=1&amp;b=&quot;2&quot;\">t</a>|", "attribute values escaped"},
      {u"<p>a &lt; b</p>", "<p>a < b</p>|", "element text as it stands"},
      {u"<ul><li>1</li></ul>", "<ul>|  <li>1</li>|</ul>|", "children indented"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The root has no name and so writes no tag of its own; the expected text is that of the
    // element inside it alone.
    Elm root = Parse(r.xml, u"");
    EXPECT_EQ(Html(root.get()), r.want);
  }
}

TEST(XmlText, HtmlCommentScriptAndValueWithChildren) {
  // These two forms are chosen by the element's name: !-- writes a comment and % a script block,
  // each with its own closing mark instead of an end tag.
  Elm c = NewElm(u"!--", u"note");
  EXPECT_EQ(Html(c.get()), "<!--note -->|");
  Elm s = NewElm(u"%", u"= x ");
  EXPECT_EQ(Html(s.get()), "<%= x %>|");
  Elm d = Parse(u"<b>k</b>", u"p");
  // With both a value and children, the value follows the opening tag directly, and the children
  // and the end tag take lines of their own.
  d->SetVal(u"text");
  EXPECT_EQ(Html(d.get()), "<p>text|  <b>k</b>|</p>|");
  Elm blank = Parse(u"<i>v</i>", u"");
  blank->SetVal(u"raw line");
  EXPECT_EQ(Html(blank.get()), "raw line|<i>v</i>|") << "an unnamed root keeps its children at level 0";
}

TEST(XmlText, HtmlDepthIsBounded) {
  Elm x = NewElm(u"d");
  EXml* cur = x.get();
  // The chain goes 50 levels past the limit. The test asks only that the writer returns with some
  // output, not what it writes for the levels beyond.
  for (int i = 0; i < kHtmlMaxDepth + 50; ++i) cur = cur->AddChild(u"d", nullptr);
  zstring2 out;
  HtmlWrite(0, x.get(), &out);
  EXPECT_GT(out.Len(), 0);
}

TEST(XmlText, CatJoinsAndCleans) {
  Elm rows = Parse(u"<r0>x</r0><r1>y</r1><r2>z</r2>");
  // The separator stands only between values, so three rows get two of them and an element without
  // rows gives an empty text.
  EXPECT_EQ(Cat(rows.get(), u", ", {}), "x, y, z");
  EXPECT_EQ(Cat(rows.get(), u"", {}), "xyz");
  Elm none = NewElm(u"x");
  EXPECT_EQ(Cat(none.get(), u", ", {}), "");

  Elm words = Parse(u"<r0>  two   words  </r0><r1>a\"b'c</r1>");
  // A space as removal text does not delete every space: it trims the ends and reduces inner runs
  // to one. Other texts, such as the quotes below, are removed wherever they occur.
  EXPECT_EQ(Cat(words.get(), u"|", {u" "}), "two words|a\"b'c");
  EXPECT_EQ(Cat(words.get(), u"|", {u"\"", u"'"}), "  two   words  |abc");
  EXPECT_EQ(Cat(words.get(), u"|", {u" ", u"\""}), "two words|ab'c");
}

TEST(XmlText, CatCompactsScriptLines) {
  Elm lines = Parse(u"<r0>  var a=1;</r0><r1>// a comment</r1><r2>b();</r2><r3></r3>"
                    u"<r4>    c(); // trailing  </r4><r5>s=\"http://x\";  </r5>");
  EXPECT_EQ(Cat(lines.get(), u"_z_compact", {}), " var a=1;b(); c();s=\"http://x\";");
}

TEST(XmlText, CsvTextReadsBackWithAStandardReader) {
  // The cells hold what a CSV reader can trip over: the quote character, the separator, an empty
  // cell and a line break. The next line adds a character outside ASCII.
  Elm rows = Parse(u"<r0><c0>1</c0><c1>a\"b</c1></r0><r1><c0>x;y</c0><c1></c1><c2>line\none</c2></r1><r2/>");
  rows->GetChild(u"r0", 0, 0, 0)->AddChild(u"c2", u"\u00F1");
  const std::u16string csv = CsvText(rows.get(), u";", u"\"");
  EXPECT_EQ(ToUtf8(csv.substr(0, 12)), "\"1\";\"a\"\"b\";\"") << "quotes doubled";
  int status = 0;
  const std::string got = RunCheck("csv ';' '\"'", ToUtf8(csv), &status);
  // The exit status is checked first, since output of a failed reader would say nothing about the
  // text; the CSV itself is printed on failure.
  ASSERT_EQ(status, 0) << ToUtf8(csv);
  std::string want;
  // The expected output is built from the tree, one line per row with the cells in hex and a space
  // between them. Hex keeps the cell with the line break on a single line.
  for (size_t r = 0; r < rows->GetChildCount(nullptr); ++r) {
    EXml* row = rows->GetChildAt(r);
    std::string line;
    for (size_t c = 0; c < row->GetChildCount(nullptr); ++c)
      line += (c ? " " : "") + Hex(row->GetChildAt(c)->GetVal());
    want += line + "\n";
  }
  // An empty last row is no record for a CSV reader.
  EXPECT_EQ(got + "\n", want);
}

TEST(XmlText, CsvTextDefaults) {
  Elm rows = Parse(u"<r0><c0>a</c0><c1>b</c1></r0><r1><c0>c</c0></r1>");
  // Empty arguments select a tab between cells, a CR between rows and no quoting. The last row
  // gets no CR.
  EXPECT_EQ(ToUtf8(CsvText(rows.get(), u"", u"")), "a\tb\rc");
  Elm none = NewElm(u"x");
  EXPECT_EQ(CsvText(none.get(), u",", u"\""), u"");
}

// The leading arguments are the key, then 1 for descending, then 1 for numeric order. The sixth is
// how many levels lie between the element reached and its rows, and the steps to that element
// follow.
TEST(XmlText, SortXmlByKeyNameAndDepth) {
  auto sort = [](EXml* data, std::initializer_list<const zchar*> args) {
    std::vector<const zchar*> v(args);
    while (v.size() < 12) v.push_back(u"");
    SortXml(LinkedXml(), data, v.data(), 12);
  };
  Elm x = Parse(u"<y/><x/><z/>");
  // z_name sorts by element name instead of an attribute, and the 1 in fifth place renames the
  // sorted rows r0, r1, r2.
  sort(x.get(), {u"z_name", u"0", u"0", u"", u"1"});
  EXPECT_EQ(Tree(x.get()), "x{r0 r1 r2}");
  Elm n = Parse(u"<r0 v='10'/><r1 v='9'/><r2 v='100'/>");
  sort(n.get(), {u"v", u"0", u"1"});
  EXPECT_EQ(Tree(n.get()), "x{r1[v=9] r0[v=10] r2[v=100]}");
  // Compared as texts, 9 is above 100 and 100 above 10, so descending order differs from the
  // numeric one. The rows keep their names, which shows where each one went.
  sort(n.get(), {u"v", u"1", u"0"});
  EXPECT_EQ(Tree(n.get()), "x{r1[v=9] r2[v=100] r0[v=10]}") << "text order, descending";
  Elm d = Parse(u"<g><a><r k='2'/><r k='1'/></a><b><r k='4'/><r k='3'/></b></g>");
  // The path leads to g and the rows lie one level below its children, so a and b are each sorted
  // on their own and no row changes its group.
  sort(d.get(), {u"k", u"0", u"1", u"", u"", u"1", u"g"});
  EXPECT_EQ(Tree(d.get()), "x{g{a{r[k=1] r[k=2]} b{r[k=3] r[k=4]}}}") << "rows one level below g";
  // Descending order would turn both groups round if anything were sorted, so the unchanged tree
  // shows that the call stopped at the missing step.
  sort(d.get(), {u"k", u"1", u"1", u"", u"", u"1", u"missing"});
  EXPECT_EQ(Tree(d.get()), "x{g{a{r[k=1] r[k=2]} b{r[k=3] r[k=4]}}}") << "a missing step sorts nothing";
}
