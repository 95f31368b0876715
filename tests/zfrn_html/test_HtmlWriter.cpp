// The HTML writer: tag table, builders, colours and the serializer's layout.
#include <gtest/gtest.h>

#include "support/TestText.h"
#include "zfrn/pages/report/HtmlWriter.h"

namespace {

// The text of one element written on its own.
std::u16string Html(HtmlE* e) {
  // The cast is unchecked: the element must be an HtmlE2 and not null, so tests whose element may
  // be missing assert that first.
  std::u16string out;
  static_cast<HtmlE2*>(e)->WriteHtml(out);
  return out;
}

// The marker text keeps a missing attribute apart from one with an empty value.
std::u16string Att(HtmlE* e, const char16_t* name) {
  for (int i = 0; i < e->GetAttCount(); ++i)
    if (U16(e->GetAttAt(i)->GetName()) == name) return U16(e->GetAttAt(i)->GetVal());
  return u"(none)";
}

// Each test gets a fresh root, and elements added to it by the Add builders are written one tab
// in.
struct Writer : testing::Test {
  HtmlE2 root{u"div", u"", HtmlKind::Normal, 0};
};

}  // namespace

// The lookup ignores case while the output keeps the caller's spelling. A refused tag returns null
// and adds no child, so the count stays at the one TD.
TEST_F(Writer, TagTableKeepsCallersCaseAndRefusesUnknownTags) {
  HtmlE* td = root.NvoChild(u"TD", u"x", 0, 0, 1);
  ASSERT_NE(td, nullptr);
  EXPECT_EQ(Html(td), u"<TD>x</TD>");
  EXPECT_EQ(root.NvoChild(u"blink", u"x", 0, 0, 1), nullptr);
  EXPECT_EQ(root.GetChildCount(), 1);
  HtmlKind k;
  EXPECT_TRUE(HtmlTagKind(u"!DOCTYPE", &k));
  EXPECT_EQ(k, HtmlKind::Declaration);
  EXPECT_TRUE(HtmlTagKind(u"option", &k));
  EXPECT_EQ(k, HtmlKind::Empty);
  EXPECT_FALSE(HtmlTagKind(u"h7", &k));
}

// The elements are all built as siblings when the array is filled, then written one by one. Null
// arguments and zero sizes leave their attributes out. Text is not escaped here, as "a&b" shows,
// so callers must pass text that is already escaped.
TEST_F(Writer, ElementForms) {
  struct Row { HtmlE* e; const char16_t* out; const char* note; } rows[] = {
      {root.AddBr(), u"\t<br/>\r", "empty element with indent and line end"},
      {root.AddComment(u"note"), u"\t<!-- note-->\r", "comment"},
      {root.AddFont(u""), u"", "an empty font vanishes"},
      {root.AddFont(u"big"), u"\t<font>big</font>\r", "a font with text stays"},
      {root.AddP(u"a&b"), u"\t<p>a&b</p>\r", "texts are written as they stand"},
      {root.AddTxtNode(u"plain"), u"\tplain\r", "text node"},
      {root.AddTable(0, 0, 0, 0), u"\t<table/>\r", "table without attributes"},
      {root.AddTable(2, 1, 3, 12), u"\t<table border=\"2\" cellpadding=\"1\" cellspacing=\"3\" frame=\"border\"/>\r",
       "unknown frame code gives border"},
      {root.AddInput(2, u"pw", nullptr, 8, 1), u"\t<input type=\"password\" name=\"pw\" checked=\"checked\" size=\"8\"/>\r",
       "input"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    ASSERT_NE(r.e, nullptr);
    EXPECT_EQ(Html(r.e), r.out);
  }
  // Level 7 has no tag in the table, so no element is made.
  EXPECT_EQ(root.AddH(u"x", 7, 0), nullptr);
  HtmlE* h = root.AddH(u"T", 2, 1);
  EXPECT_EQ(Html(h), u"\t<h2 align=\"right\">T</h2>\r");
}

// Each level adds one tab, and a cell holding just text stays on one line. Spans of 0 or 1 are
// left out.
TEST_F(Writer, ChildrenIndentByLevel) {
  HtmlE* t = root.AddTable(0, 0, 0, 0);
  HtmlE* tr = t->AddTr();
  tr->AddTd(u"a", 1, 0, 0, 0);
  tr->AddTd(u"b", 2, 3, 0, 0);
  EXPECT_EQ(Html(t), u"\t<table>\r\t\t<tr>\r\t\t\t<td>a</td>\r\t\t\t<td colspan=\"2\" rowspan=\"3\">b</td>\r\t\t</tr>\r\t</table>\r");
}

// "option" is of the Empty kind, so its text is written after the closed tag.
TEST_F(Writer, OptionAndFieldset) {
  HtmlE* sel = root.AddSelect(u"s");
  sel->AddOption(u"1", u"One", 1);
  EXPECT_EQ(Html(sel), u"\t<select name=\"s\">\r\t\t<option value=\"1\" selected=\"selected\"/>One\r\t</select>\r");
  HtmlE* f = root.AddFieldset(u"Leg");
  EXPECT_EQ(Html(f), u"\t<fieldset>\r\t\t<legend>Leg</legend>\r\t</fieldset>\r");
}

// Setting a name again extends its value instead of adding a second attribute: colours are joined
// without a separator, style parts with "; ".
TEST_F(Writer, AttributesJoinUnderOneName) {
  root.SetClr(1, 2, 3);
  root.SetClr(255, 0, 128);
  EXPECT_EQ(root.GetAttCount(), 1);
  EXPECT_EQ(Att(&root, u"color"), u"#010203#FF0080");
  // Cell sizes are scaled by 88/100, so 100 by 50 becomes 88 by 44. With sizes of 0, as below, no
  // style is written.
  HtmlE* td = root.AddTd(nullptr, 1, 0, 100, 50);
  EXPECT_EQ(Att(td, u"style"), u"min-width:88px; min-height:44px");
  EXPECT_EQ(root.AddTd(nullptr, 1, 0, 0, 0)->GetAttCount(), 0);
  // The last argument is the position, so the new attribute goes ahead of "color".
  root.SetAtt(u"first", u"1", 0);
  EXPECT_EQ(U16(root.GetAttAt(0)->GetName()), u"first");
  EXPECT_EQ(root.GetAttAt(5), nullptr);
}

// Missing components count as 0, so "10,20" ends in 00. In the clamped row 300 becomes FF, -5
// becomes 00 and 16 becomes 10.
TEST(HtmlColours, ClrToHtml) {
  struct Row { const char16_t* in; const char16_t* out; } rows[] = {
      {u"255,0,128", u"#FF0080"}, {u"#abcdef", u"#abcdef"}, {u"10,20", u"#0A1400"},
      {u"300,-5,16", u"#FF0010"},  // components are clamped
      {u"#abc\">", u"#000000"},    // a "#" text must be six hexadecimal digits
      {u"", u"#000000"},
  };
  for (const Row& r : rows) {
    zchar buf[10];
    ClrToHtml(r.in, buf, 10);
    EXPECT_EQ(U16(buf), r.out) << ToUtf8(r.in);
  }
  // A capacity of 3 leaves room for two characters and the terminator. The fourth element is a
  // guard that must stay untouched.
  zchar small[4] = {u'x', u'x', u'x', u'x'};
  ClrToHtml(u"1,2,3", small, 3);
  EXPECT_EQ(U16(small), u"#0");
  EXPECT_EQ(small[3], u'x');
}

TEST(HtmlPage, SkeletonAndRepeatableText) {
  HtmlPag2 page;
  HtmlE* body = page.NvoPag(u"T");
  body->AddP(u"x");
  // A copy is kept, so the next call is compared with the first text and not with a buffer the
  // page may reuse. Equal texts show that writing does not change the tree.
  const std::u16string a = page.GetHtmlTxt();
  EXPECT_EQ(a,
            u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
            u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r"
            u"<html>\r<head>\r\t<meta http-equiv=\"content-type\" content=\"text/html;\"/>\r\t<title>T</title>\r"
            u"</head>\r<body>\r\t<p>x</p>\r</body>\r</html>\r");
  EXPECT_EQ(U16(page.GetHtmlTxt()), a);
  page.NvoPag(nullptr);  // rebuilt from scratch, without a title
  EXPECT_EQ(U16(page.GetHtmlTxt()).find(u"title"), std::u16string::npos);
}
