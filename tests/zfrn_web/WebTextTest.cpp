// The web line writer, the escapes by place, the integer append and the flag reader.
#include <gtest/gtest.h>

#include <climits>

#include "WebCheck.h"
#include "support/WebEngine.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

TEST(WebText, ALineIsThreeTabsTheCallThePayloadAndACr) {
  std::u16string out;
  WzrdWebLine(out, u"<p class='x'>\"q\"</p>");
  EXPECT_EQ(out, u"\t\t\taddXml(e,\"<p class='x'>\\\"q\\\"</p>\");\r");
  out.clear();
  {
    WzrdWebLn ln(out);
    ln << u"<img src='";
    ln.Img() << u"Exit.png'>";
    ln.Splice(u"tr(\"a\")");
  }
  EXPECT_EQ(out, u"\t\t\taddXml(e,\"<img src='\" & _z_srv & \"/assets/images/Exit.png'>\" & tr(\"a\") & \"\");\r");
}

TEST(WebText, AddIntWritesTheSignedDecimal) {
  const struct {
    int v;
    const zchar* want;
  } cases[] = {{-5, u"-5"}, {0, u"0"}, {89, u"89"}, {INT_MAX, u"2147483647"}, {INT_MIN, u"-2147483648"}};
  for (const auto& c : cases) {
    std::u16string out = u"x";
    WzrdWebAddInt(out, c.v);
    EXPECT_EQ(out, std::u16string(u"x") + c.want);
  }
}

TEST(WebText, FlagReadsOneDigitOfTheNamedChild) {
  XmlTbl& xml = WebEngine::Xml();
  EXml* def = xml.NvoElm();
  def->AddChild(u"z_pg", u"10a");
  def->AddChild(u"z_pg", u"99");  // a later child of the same name is not read
  def->AddChild(u"empty", u"");
  const struct {
    const zchar* key;
    unsigned n;
    int want;
    const char* note;
  } cases[] = {
      {u"z_pg", 0, 1, "a digit"},           {u"z_pg", 1, 0, "the digit 0"},
      {u"z_pg", 2, 0, "a letter"},          {u"z_pg", 3, 0, "past the end"},
      {u"z_pg", 400, 0, "far past the end"}, {u"missing", 0, 0, "no such child"},
      {u"empty", 0, 0, "an empty text"},    {u"", 0, 0, "an empty key"},
      {nullptr, 0, 0, "no key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(WzrdWebFlag(def, c.key, c.n), c.want);
  }
  EXPECT_EQ(WzrdWebFlag(nullptr, u"z_pg", 0), 0);
  xml.DelElm(def);
}

// Each escape, and what the payload gives back once the page's final delScpScn has run.
TEST(WebText, EachPlaceHasItsEscape) {
  const zchar* hostile = u"a'b\"c<d>e&f\\g\r\nh";
  EXPECT_EQ(WzrdWebScp(hostile), u"a\\'b\\\"c<d>e&f\\\\g\\\r\\\nh");
  EXPECT_EQ(WzrdWebHtml(hostile), u"a&apos;b&quot;c&lt;d&gt;e&amp;f\\\\g&#13;&#10;h");
  // For JavaScript: \' \x22 \x3C \\ \r \n, each backslash doubled for the page literal.
  EXPECT_EQ(WzrdWebJs(hostile), u"a\\\\\\'b\\\\x22c\\\\x3Cd>e&f\\\\\\\\g\\\\r\\\\nh");
  EXPECT_EQ(WzrdWebJs(u"\u2028\u2029"), u"\\\\u2028\\\\u2029");
  EXPECT_EQ(WzrdWebHtml(nullptr), u"");
  // No escape leaves a double quote that a backslash pair would let close the literal.
  for (const std::u16string& s : {WzrdWebHtml(hostile), WzrdWebJs(hostile)})
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] == u'"') ADD_FAILURE() << "a double quote in " << i;
}

TEST(WebText, TheJavaScriptEscapeCompilesAndGivesTheTextBack) {
  const std::u16string text = u"x'y\"z</script><!-- \\ \r\n\u2028end";
  std::u16string out;
  WzrdWebLine(out, u"var s='");
  out.resize(out.size() - 4);  // the literal stays open for the escaped text
  WzrdWebEscJs(out, text.c_str());
  WzrdWebPut(out, u"'; if (s!==");
  out += u"'";
  WzrdWebEscJs(out, text.c_str());
  out += u"'";
  WzrdWebPut(out, u") throw new Error('differs');");
  WzrdWebLineClose(out);
  const std::u16string js = webtest::Payload(webtest::Lines(out)[0]);
  EXPECT_EQ(js.find(u"</script"), std::u16string::npos);
  webtest::Scratch f(".js");
  f.Write(js);
  const webtest::Ran r = webtest::Run(std::string(ZELV_NODE) + " '" + f.Path() + "'");
  EXPECT_EQ(r.code, 0) << r.out;
}

}  // namespace
