// The document parser: error codes with their positions, the slots it fills, CDATA, entities.
#include <gtest/gtest.h>

#include "XmlFixture.h"

namespace {

// Positions are zero-based offsets: in the first row the '>' is the fifth character, so the error
// sits at 4. A bad end tag is reported relative to the content it closes, not where it stands: in
// the row with the end tag cut short the content of a starts at 3, which gives 4, although the cut
// tag itself begins at 10.
TEST(XmlParse, RecordsEachErrorCodeAtItsPosition) {
  struct Case {
    std::u16string text;
    int code;
    size_t pos;
    int ok;
    const char* note;
  } cases[] = {
      {u"<a b>", 13, 4, 0, "attribute without '=' (at the '>')"},
      {u"<a b c>", 13, 6, 0, "a second word does not stand for '='"},
      {u"<a b=c>", 17, 5, 0, "value without quote (at the c)"},
      {u"<a =x>", 17, 4, 0, "empty attribute name, then no quote"},
      {u"<a b='1>", 17, 5, 0, "value not closed (at the opening quote)"},
      {u"<a b='1' <c/>", 18, 9, 0, "tag not ended (at the second '<')"},
      {u"<a b=\"x\"", 18, 8, 0, "tag cut after the value"},
      {u"<?xml version='1.0'>", 16, 19, 0, "processing instruction without '?'"},
      {u"<a></b>", 14, 4, 0, "wrong end tag: content start + 1"},
      {u"<a><b></a>", 14, 7, 0, "end tag checked against the innermost element"},
      {u"<a></ab>", 14, 4, 0, "end tag name longer than the element's"},
      {u"</a>", 22, 1, 0, "stray end tag: empty name at content start + 1"},
      {u"<x:a></y:a>", 22, 6, 0, "prefix of the end tag differs"},
      {u"<a><b></b></a", 22, 4, 0, "end tag cut short"},
      {u"<>", 22, 1, 1, "empty name is recorded but does not stop the parse"},
      {u"<a>text", 21, 3, 0, "text running to the end (at its start)"},
      {u"<script>x=1;", 21, 8, 0, "script text without end tag"},
      {u"<a x='1'/>tail", 21, 10, 0, "text after the root"},
      {u"<a><![CDATA[xyz", 12, 1, 0, "unclosed CDATA at the end: at the element"},
      {u"<a><b/>", 0, 0, 1, "elements still open at the end are accepted"},
      {u"<!-- open", 0, 0, 1, "unterminated comment runs to the end"},
  };
  // Each row needs a fresh document, because a document keeps its first error and a shared one
  // would repeat the first row's code throughout.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Parsed p = ParseXml(c.text);
    // Result and code are separate answers: the empty tag name gives code 22 together with result
    // 1.
    EXPECT_EQ(p.ok, c.ok);
    EXPECT_EQ(p.doc->GetErrCode(), c.code);
    EXPECT_EQ(p.doc->GetErrPos(), c.pos);
  }
}

// Each opening tag takes three characters, so the '<' of the first element over the limit stands
// at 3 * kMaxXmlDepth and its name one further. The tags after it do not move the error.
TEST(XmlParse, RefusesNestingBeyondTheDepthLimit) {
  std::u16string deep;
  for (int i = 0; i < kMaxXmlDepth + 44; ++i) deep += u"<a>";
  Parsed p = ParseXml(deep);
  EXPECT_EQ(p.ok, 0);
  EXPECT_EQ(p.doc->GetErrCode(), kErrMisplaced);
  EXPECT_EQ(p.doc->GetErrPos(), 3u * kMaxXmlDepth + 1) << "at the first element too deep";

  // Exactly kMaxXmlDepth levels still pass. That they are never closed does not matter, as
  // elements open at the end are accepted.
  std::u16string fits;
  for (int i = 0; i < kMaxXmlDepth; ++i) fits += u"<a>";
  EXPECT_EQ(ParseXml(fits).ok, 1);
}

// The error belongs to the document and not to the latest call. After a good parse the code is
// still that of the first failure, so only the return value tells how the last parse went.
TEST(XmlParse, ParsingAgainKeepsTheFirstError) {
  XmlDct doc;
  EXPECT_EQ(doc.Parse(u"<a b>", 1), 0);
  // Alone this text would give code 14 at the same position 4, so it is the code that shows which
  // error was kept.
  EXPECT_EQ(doc.Parse(u"<a></b>", 1), 0);
  EXPECT_EQ(doc.GetErrCode(), kErrNoEq);
  EXPECT_EQ(doc.GetErrPos(), 4u);
  EXPECT_EQ(doc.Parse(u"<ok/>", 1), 1);
  EXPECT_EQ(doc.GetChildCnt(), 1u) << "the tree is rebuilt";
  EXPECT_EQ(doc.GetErrCode(), kErrNoEq);
}

// A null text stands for the lines gathered with AddLine; with none gathered the parse fails.
TEST(XmlParse, WithoutTextParsesTheBufferAndNoTextAtAllFails) {
  XmlDct doc;
  EXPECT_EQ(doc.Parse(nullptr, 1), 0);
  doc.AddLine(u"<a>");
  doc.AddLine(u"</a>");
  EXPECT_EQ(doc.Parse(nullptr, 1), 1);
  ASSERT_EQ(doc.GetChildCnt(), 1u);
  // Neither line contains a carriage return, so the one found before the end tag was put there by
  // AddLine.
  EXPECT_EQ(U16(doc.GetChild(0)->GetStr(kSlotWsEnd)), u"\r");
}

TEST(XmlParse, AttributesKeepTheirLayout) {
  Parsed p = ParseXml(u"<a x='1' y = \"2\"\tb c='3'/>");
  ASSERT_EQ(p.ok, 1);
  Elm* a = p.doc->GetChild(0);
  ASSERT_EQ(a->GetAttCnt(), 3u);
  Att* x = a->GetAtt(0);
  // 1 marks a value in apostrophes, 0 one in double quotes.
  EXPECT_EQ(x->GetInt(kIntApos), 1);
  // Offsets count from the start of the text: the name is at 3, '=' at 4, the quote at 5 and so
  // the value at 6.
  EXPECT_EQ(x->GetInt(kIntPos), 3);
  EXPECT_EQ(x->GetInt(kIntValPos), 6);
  EXPECT_EQ(U16(x->GetStr(kSlotWsEnd)), u" ");
  Att* y = a->GetAtt(1);
  EXPECT_EQ(y->GetInt(kIntApos), 0);
  EXPECT_EQ(U16(y->GetStr(kSlotWsName)), u" ");
  EXPECT_EQ(U16(y->GetStr(kSlotWsEq)), u" ");
  Att* b = a->GetAtt(2);
  EXPECT_EQ(U16(b->GetName()), u"b");
  EXPECT_EQ(U16(b->GetStr(kSlotWsName)), u" c") << "a second word is kept before '='";
  EXPECT_EQ(U16(b->GetStr(kSlotText)), u"3");
  // The value of b is followed directly by the end of the tag, so this tab is the one before its
  // name: for an attribute, kSlotWsEnd holds the space in front of it.
  EXPECT_EQ(U16(b->GetStr(kSlotWsEnd)), u"\t");
  // An element's position is that of its name, one past the '<'.
  EXPECT_EQ(a->GetInt(kIntPos), 1);
}

// A run with visible characters keeps its outer spaces, and its position is that of the first
// space. A run of blanks alone makes no text node but goes to a layout slot of the tag that
// follows it.
TEST(XmlParse, TextRunsAndWhiteSpaceBetweenTags) {
  Parsed p = ParseXml(u"<a>  hello </a>");
  ASSERT_EQ(p.doc->GetChild(0)->GetChildCnt(), 1u);
  Elm* t = p.doc->GetChild(0)->GetChild(0);
  EXPECT_EQ(t->GetName(), nullptr);
  EXPECT_EQ(U16(t->GetStr(kSlotText)), u"  hello ");
  EXPECT_EQ(t->GetPos(), 3);

  XmlDct doc;
  std::u16string text = u"<a>\r\n  <b/>\r\n</a>";
  size_t pos = 0, line = 0;
  int ok = 1;
  // Called directly because position, result and line counter are passed by pointer here, which
  // lets the test read the final line count.
  doc.ParseContent(&pos, text.c_str(), &ok, text.size(), &line, 1);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(line, 2u) << "CR characters counted, LF not";
  Elm* a = doc.GetChild(0);
  ASSERT_EQ(a->GetChildCnt(), 1u) << "white space between tags is no text";
  Elm* b = a->GetChild(0);
  // Blanks before a start tag belong to that element's kSlotWsStart, blanks before an end tag to
  // the kSlotWsEnd of the element it closes.
  EXPECT_EQ(U16(b->GetStr(kSlotWsStart)), u"\r\n  ");
  EXPECT_EQ(b->GetLine(), 1u);
  EXPECT_EQ(U16(a->GetStr(kSlotWsEnd)), u"\r\n");
}

TEST(XmlParse, SourceLinesCountCrInsideTagsAndComments) {
  Parsed p = ParseXml(u"<r>\r<!-- x\r y -->\r<a\rb='1'/>\r<c/></r>");
  Elm* r = p.doc->GetChild(0);
  ASSERT_EQ(r->GetChildCnt(), 3u);
  EXPECT_EQ(r->GetChild(0)->GetLine(), 1u);
  EXPECT_EQ(r->GetChild(1)->GetLine(), 3u);
  EXPECT_EQ(r->GetChild(2)->GetLine(), 5u);
}

// In script and stmt a CDATA section loses its markers, and text next to it joins the same text
// node. In txt the section becomes a text node of its own with the markers left in.
TEST(XmlParse, ScriptTextLosesItsCdataMarkersOtherTextKeepsThem) {
  Parsed s = ParseXml(u"<script><![CDATA[if (a<b) x=1;]]></script>");
  ASSERT_EQ(s.ok, 1);
  EXPECT_EQ(Picture(s.doc->GetChild(0)), u"script[\"if (a<b) x=1;\"]");

  Parsed plain = ParseXml(u"<script>if (a<b) x = \"&amp;\";</script>");
  EXPECT_EQ(Picture(plain.doc->GetChild(0)), u"script[\"if (a<b) x = \"&\";\"]")
      << "without CDATA a script may hold '<' and is decoded";

  // Decoding goes piece by piece: the reference inside the section stays as five characters, the
  // one after it becomes a single '&'.
  Parsed lit = ParseXml(u"<stmt><![CDATA[s = '&amp;' ]]>&amp;</stmt>");
  EXPECT_EQ(Picture(lit.doc->GetChild(0)), u"stmt[\"s = '&amp;' &\"]")
      << "CDATA content is never decoded; the text after it is";

  Parsed txt = ParseXml(u"<txt>a<![CDATA[x]]></txt>");
  EXPECT_EQ(Picture(txt.doc->GetChild(0)), u"txt[\"a\",\"<![CDATA[x]]>\"]");
}

TEST(XmlParse, ProcessingInstructionsAndComments) {
  Parsed p = ParseXml(u"<?xml version='1.0' encoding='UTF-16'?><!-- note --><pag/>");
  ASSERT_EQ(p.ok, 1);
  ASSERT_EQ(p.doc->GetChildCnt(), 3u);
  Elm* pi = p.doc->GetChild(0);
  EXPECT_EQ(U16(pi->GetName()), u"xml");
  EXPECT_EQ(pi->GetInt(kIntPI), 1);
  // The name comes after two characters, "<?", where an ordinary element at the start of the text
  // would have position 1.
  EXPECT_EQ(pi->GetInt(kIntPos), 2);
  EXPECT_EQ(pi->GetChildCnt(), 0u);
  EXPECT_EQ(U16(pi->FindAtt(u"encoding")->GetStr(kSlotText)), u"UTF-16");
  // A comment is an element whose name is all that stands between '<' and '>', so code that counts
  // children or reads names meets comments too.
  EXPECT_EQ(U16(p.doc->GetChild(1)->GetName()), u"!-- note --");
  EXPECT_EQ(U16(p.doc->GetChild(2)->GetName()), u"pag");
}

TEST(XmlParse, DocumentTypeDeclarationIsKeptWhole) {
  std::u16string text =
      u"<!DOCTYPE note [\r<!ELEMENT note (#PCDATA)>\r<!ENTITY e \"a>b\">\r]><note/>";
  Parsed p = ParseXml(text);
  ASSERT_EQ(p.ok, 1);
  ASSERT_EQ(p.doc->GetChildCnt(), 2u);
  EXPECT_EQ(U16(p.doc->GetChild(0)->GetName()),
            u"!DOCTYPE note [\r<!ELEMENT note (#PCDATA)>\r<!ENTITY e \"a>b\">\r]");
  EXPECT_EQ(p.doc->GetChild(1)->GetLine(), 3u);
  EXPECT_EQ(WriteXml(*p.doc), text);
}

// The internal subset holds comments, processing instructions and quoted literals whose
// quotes, brackets and ">" belong to them, not to the declaration.
TEST(XmlParse, InternalSubsetSkipsCommentsInstructionsAndLiteralsWhole) {
  struct Case {
    std::u16string decl;
    const char* note;
  } cases[] = {
      {u"<!DOCTYPE a [<!-- don't -->]>", "apostrophe inside a comment"},
      {u"<!DOCTYPE a [<!-- \"x -->]>", "double quote inside a comment"},
      {u"<!DOCTYPE a [<!-- ] > -->]>", "bracket and '>' inside a comment"},
      {u"<!DOCTYPE a [<?pi it's ]> ?>]>", "quote, bracket and '>' inside an instruction"},
      {u"<!DOCTYPE a [<!ENTITY e \"]'>\">]>", "bracket and other quote inside a literal"},
      {u"<!DOCTYPE a SYSTEM 'a]b>c' [<!-- ' -->]>", "external id, then the subset"},
  };
  // The element after each declaration shows where the declaration ended: stopping too early or
  // too late would change the child count or the second name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::u16string text = c.decl + u"<a/>";
    Parsed p = ParseXml(text);
    EXPECT_EQ(p.ok, 1);
    EXPECT_EQ(p.doc->GetErrCode(), 0);
    ASSERT_EQ(p.doc->GetChildCnt(), 2u);
    // The stored name lacks the outer '<' and '>', which the writer puts back.
    EXPECT_EQ(U16(p.doc->GetChild(0)->GetName()), c.decl.substr(1, c.decl.size() - 2));
    EXPECT_EQ(U16(p.doc->GetChild(1)->GetName()), u"a");
    EXPECT_EQ(WriteXml(*p.doc), text);
  }
  // A comment left open in the subset still runs to the end of the text.
  Parsed open = ParseXml(u"<!DOCTYPE a [<!-- ]><a/>");
  // An open comment is accepted at the top level, but here it swallows the end of the declaration,
  // which is then a tag without an end. The position is the length of the text, 24.
  EXPECT_EQ(open.ok, 0);
  EXPECT_EQ(open.doc->GetErrCode(), kErrTagEnd);
  EXPECT_EQ(open.doc->GetErrPos(), 24u);
}

// With flag 0 references stay as written, in attribute values and in text alike. With 1 the named
// and numeric ones become characters: decimal 241 gives U+00F1 and hexadecimal 41 gives A.
TEST(XmlParse, DecodeFlag) {
  Parsed on = ParseXml(u"<a t='&lt;&#241;'>&#x41;&amp;</a>", 1);
  EXPECT_EQ(Picture(on.doc->GetChild(0)), u"a t=<\u00f1[\"A&\"]");
  Parsed off = ParseXml(u"<a t='&lt;&#241;'>&#x41;&amp;</a>", 0);
  EXPECT_EQ(Picture(off.doc->GetChild(0)), u"a t=&lt;&#241;[\"&#x41;&amp;\"]");
}

// The name slot keeps the whole name. An attribute such as xml:lang has its prefix stored apart,
// while the xmlns declaration and the name with two colons fill kSlotQName instead.
TEST(XmlParse, PrefixedNamesFillTheirSlots) {
  Parsed p = ParseXml(u"<x:a xmlns:x='urn:x' xml:lang='en' x:y:z='1'/>");
  ASSERT_EQ(p.ok, 1);
  Elm* a = p.doc->GetChild(0);
  EXPECT_EQ(U16(a->GetName()), u"x:a");
  EXPECT_EQ(U16(a->GetStr(kSlotPrefix)), u"x");
  Att* ns = a->GetAtt(0);
  EXPECT_EQ(U16(ns->GetName()), u"xmlns:x");
  EXPECT_EQ(U16(ns->GetStr(kSlotQName)), u"xmlns:x");
  EXPECT_EQ(ns->GetInt(kIntQNamePos), 5);
  EXPECT_EQ(ns->GetStr(kSlotPrefix), nullptr);
  Att* lang = a->GetAtt(1);
  EXPECT_EQ(U16(lang->GetStr(kSlotPrefix)), u"xml");
  EXPECT_EQ(lang->GetStr(kSlotQName), nullptr);
  EXPECT_EQ(U16(a->GetAtt(2)->GetStr(kSlotQName)), u"x:y:z");

  Parsed q = ParseXml(u"<p:b:c/>");
  EXPECT_EQ(U16(q.doc->GetChild(0)->GetStr(kSlotPrefix)), u"p:b") << "up to the last ':'";
}

// A value is split only inside a schema, and there only for type on an element or attribute and
// for base on a restriction: "xsd:string" leaves "string" as the text and "xsd" in the prefix
// slot. Code that compares such values has to look at both slots.
TEST(XmlParse, SchemaReferenceValuesKeepTheirPrefixApart) {
  Parsed p = ParseXml(
      u"<xsd:schema xmlns:xsd='u'><xsd:element name='n:a' type='xsd:string' ref='r'/>"
      u"<attribute type='t:int'/><simpleType><restriction base='xs:int' type='k:v'/>"
      u"</simpleType><other type='o:x'/></xsd:schema><element type='a:b'/>");
  ASSERT_EQ(p.ok, 1);
  Elm* s = p.doc->GetChild(0);
  struct Case {
    Att* att;
    const char16_t* value;
    const char16_t* prefix;  // null: not split
    const char* note;
  } cases[] = {
      {s->GetChild(0)->FindAtt(u"type"), u"string", u"xsd", "type of an element"},
      {s->GetChild(0)->FindAtt(u"name"), u"n:a", nullptr, "names are not references"},
      {s->GetChild(0)->FindAtt(u"ref"), u"r", nullptr, "nothing to split"},
      {s->GetChild(1)->FindAtt(u"type"), u"int", u"t", "type of an attribute"},
      {s->GetChild(2)->GetChild(0)->FindAtt(u"base"), u"int", u"xs", "base of a restriction"},
      {s->GetChild(2)->GetChild(0)->FindAtt(u"type"), u"k:v", nullptr, "type of a restriction"},
      {s->GetChild(3)->FindAtt(u"type"), u"o:x", nullptr, "other elements"},
      {p.doc->GetChild(1)->FindAtt(u"type"), u"a:b", nullptr, "outside a schema"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Ends the test before a missing attribute would be used as a null pointer.
    ASSERT_NE(c.att, nullptr);
    EXPECT_EQ(U16(c.att->GetStr(kSlotText)), c.value);
    EXPECT_EQ(U16(c.att->GetStr(kSlotPrefix)), U16(c.prefix));
  }
}

}  // namespace
