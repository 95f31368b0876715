// The shared writer of generated text: line ends, indentation, attribute order, and each
// escape read back by the page parser as the text it was given.
#include <gtest/gtest.h>

#include <string>

#include "shared/ztext.h"
#include "support/XmlTree.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// Makes the UTF-16 texts readable in traces and failure messages.
std::string U8(const std::u16string& s) { return ToUtf8(s); }

// Texts that break a page or a script when written as they are.
const std::u16string kHostile[] = {
    u"a\"b",  u"<tag>", u"x & y",     u"it's",       u"]]>",     u"a]]>b]]>", u"back\\slash",
    u"\\\"",  u"\\",    u"line\rtwo", u"tab\there",  u"lf\nend", u"*/ end",   u"\u00f1and\u00fa",
};

TEST(WzrdOut, LinesEndWithCrAloneAndTabsIndent) {
  WzrdOut o;
  // Every call returns the writer, so calls can be chained. Line puts tabs, text and CR in one
  // step; Tabs, Raw and Eol do the same in pieces.
  o.Line(0, u"<pag>").Line(2, u"<br/>").Tabs(1).Raw(u"x").Eol();
  EXPECT_EQ(o.Txt(), u"<pag>\r\t\t<br/>\r\tx\r");
  EXPECT_EQ(o.Txt().find(u'\n'), std::u16string::npos);
}

TEST(WzrdOut, ElementsKeepTheirAttributesInTheOrderWritten) {
  WzrdOut o;
  // EndEmpty closes a tag without content, while End leaves the element open for its text until
  // Close.
  o.Open(u"inp").Att(u"id", u"x").Att(u"dim", 14).Att(u"nd", u"2").EndEmpty();
  o.Open(u"txt").Att(u"dim", u"9").End().Xml(u"a<b").Close(u"txt").Empty(u"br");
  EXPECT_EQ(o.Txt(), u"<inp id=\"x\" dim=\"14\" nd=\"2\"/><txt dim=\"9\">a&lt;b</txt><br/>");
}

TEST(WzrdOut, AttributeAndContentTextsParseBackUnchanged) {
  for (const auto& t : kHostile) {
    SCOPED_TRACE(U8(t));
    WzrdOut o;
    // The second attribute is a guard: if a quote in the first value ended it early, w would be
    // damaged or lost.
    o.Open(u"a").Att(u"v", t).Att(u"w", u"2").End().Xml(t).Close(u"a");
    XmlPtr dst(LinkedXml().NvoElm());
    ParseTxtExml(o.Txt().c_str(), dst.get());
    ASSERT_EQ(dst->GetChildCount(nullptr), 1u) << U8(o.Txt());
    EXPECT_EQ(std::u16string(dst->GetChildAt(0)->GetAttVal(u"v")), t);
    EXPECT_EQ(std::u16string(dst->GetChildAt(0)->GetAttVal(u"w")), u"2") << "no attribute is cut";
    EXPECT_EQ(std::u16string(dst->GetChildAt(0)->GetVal()), t);
  }
}

TEST(WzrdOut, ControlCharactersXmlCannotHoldAreLeftOut) {
  EXPECT_EQ(WzrdEscXml(u"a\u0001b\u0008c\uFFFE"), u"abc");
  // Written as references, these characters survive in an attribute, where an XML parser turns
  // plain tabs and line ends into spaces.
  EXPECT_EQ(WzrdEscXml(u"\t\n\r"), u"&#9;&#10;&#13;");
}

TEST(WzrdOut, ScriptEscapesAreTheBackslashForm) {
  struct Row {
    // esc is the bare escaped text and lit the complete literal. They differ for a backslash
    // followed by a quote, where Lit cuts between the two and joins the halves with an ampersand.
    std::u16string in, esc, lit;
    const char* note;
  } rows[] = {
      {u"plain", u"plain", u"\"plain\"", "nothing to escape"},
      {u"it's \"q\"", u"it\\'s \\\"q\\\"", u"\"it\\'s \\\"q\\\"\"", "both quotes"},
      {u"a\\", u"a\\\\", u"\"a\\\\\"", "a trailing backslash cannot end the literal"},
      {u"\r\n", u"\\\r\\\n", u"\"\\\r\\\n\"", "line ends"},
      {u"a\\\"b", u"a\\\\\\\"b", u"(\"a\\\\\" & \"\\\"b\")", "a backslash before a quote splits the literal"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(WzrdEscScr(r.in), r.esc);
    WzrdOut o;
    o.Lit(r.in);
    EXPECT_EQ(o.Txt(), r.lit);
  }
}

TEST(WzrdOut, CommentTextCannotEndTheComment) {
  WzrdOut o;
  // A space goes between star and slash wherever they meet, and CR and LF each become one space,
  // so the comment stays on one line.
  o.Raw(u"/* ").Comment(u"a */ b\r\nc**/").Raw(u" */");
  EXPECT_EQ(o.Txt(), u"/* a * / b  c** / */");
}

TEST(WzrdOut, CDataSectionsSplitEveryEndMarkWrittenInside) {
  WzrdOut o;
  // The first write ends in two brackets and the second starts with the closing angle, so the
  // writer has to remember how the previous write ended.
  o.Raw(u"<script>").BeginCData().Raw(u"a[b[1]]").Raw(u">2;").Lit(u"]]>").EndCData().Raw(u"</script>");
  EXPECT_EQ(o.Txt(), u"<script><![CDATA[a[b[1]]]]><![CDATA[>2;\"]]]]><![CDATA[>\"]]></script>")
      << "a mark made of two writes is split too";
  // The page parser joins the sections back into the script text.
  XmlDct d;
  ASSERT_TRUE(d.Parse((u"<pag>" + o.Txt() + u"</pag>").c_str(), 1)) << d.GetErrCode();
  XmlPtr dst(LinkedXml().NvoElm());
  ParseTxtExml((u"<pag>" + o.Txt() + u"</pag>").c_str(), dst.get());
  ASSERT_EQ(dst->GetChildCount(nullptr), 1u);
  EXml* script = dst->GetChildAt(0)->GetChild(u"script", 0, 0, 0);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(std::u16string(script->GetVal()), u"a[b[1]]>2;\"]]>\"");
  // The function applies the same split to a finished string.
  EXPECT_EQ(WzrdSplitCData(u"a]]>b]]>"), u"a]]]]><![CDATA[>b]]]]><![CDATA[>");
}

}  // namespace
