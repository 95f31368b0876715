// The serializer: layout-exact writing of parsed text, CDATA rules, trees built in code.
#include <gtest/gtest.h>

#include "XmlFixture.h"

namespace {

// Checks that a tree written as text gives the expected characters, whether the tree came from the
// parser or was built node by node. Parsed input must come back exactly, including quotes, blanks
// and line ends. Where the writer has to change the form, as with character references and CDATA
// ends, the output is parsed again and the content compared. The last tests hold the writer to
// GetTxt's escaping, to long output and to the parser's depth limit.
TEST(XmlWrite, ParsedTextWritesBackInItsOwnLayout) {
  struct Case {
    std::u16string text;
    const char* note;
  } cases[] = {
      {u"<a x='1'/>", "apostrophes"},
      {u"<a x=\"1\"/>", "double quotes"},
      {u"<a>  hello </a>", "text with its blanks"},
      {u"<a>\r\n  <b/>\r\n</a>", "indentation before start and end tags"},
      {u"<a b c='1'/>", "a second word before '='"},
      {u"<a\tx = '1'\r\n  y=\"2\"/>", "white space around '=' and before attributes"},
      {u"<?xml version='1.0' encoding='UTF-16'?><pag/>", "XML declaration"},
      {u"<!-- note --><a/>", "comment"},
      {u"<script><![CDATA[if (a<b) x=1;]]></script>", "script in CDATA"},
      {u"<txt>a<![CDATA[x<y]]></txt>", "CDATA block in text"},
      {u"<txt>\r\n  <![CDATA[x]]>\r\n</txt>", "white space before a CDATA block"},
      {u"<a>x &amp; y &lt; z</a>", "escaped text"},
      {u"<a t='it&apos;s &quot;q&quot;'/>", "escaped quotes in values"},
      {u"<r><a/><b>t</b><c><d/></c></r>", "nested elements"},
      {u"<xsd:schema xmlns:xsd='http://www.w3.org/2001/XMLSchema'>"
       u"<xsd:element name='a' type='xsd:string'/></xsd:schema>",
       "prefixed schema with a prefixed reference value"},
      {u"<d xml:lang='en' xmlns:x='u'><x:e x:a='1'>v</x:e></d>", "prefixed names"},
      {u"<schema><element ref='po:comment' minOccurs='0'/></schema>", "unprefixed schema"},
      {u"<!DOCTYPE html><html/>", "document type declaration"},
      {u"<?xml version='1.0'?>\r\n<a>\r\n<b/>\r\n</a>\r\n", "final line end of a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Parsed p = ParseXml(c.text);
    ASSERT_EQ(p.ok, 1);
    EXPECT_EQ(WriteXml(*p.doc), c.text);
  }
}

TEST(XmlWrite, CharacterReferencesAreWrittenAsCharacters) {
  Parsed p = ParseXml(u"<a t='&#65;&#xF1;'>&#x42;&#8364;</a>");
  EXPECT_EQ(WriteXml(*p.doc), u"<a t='A\u00f1'>B\u20ac</a>");
  // Since the text differs from the input, the comparison is between the two trees.
  Parsed again = ParseXml(WriteXml(*p.doc));
  EXPECT_EQ(Picture(again.doc.get()), Picture(p.doc.get()));
}

TEST(XmlWrite, ScriptTextHoldingTheCdataEndIsSplitAndReadsBackUnchanged) {
  // A CDATA block cannot contain "]]>", so the writer ends the block after "]]" and opens a new
  // one for ">". In x[y[1]]>2 the first block holds x[y[1]] and the second >2.
  struct Case {
    const char16_t* script;
    const char16_t* written;
  } cases[] = {
      {u"x[y[1]]>2", u"<script><![CDATA[x[y[1]]]]><![CDATA[>2]]></script>"},
      {u"]]>]]>", u"<script><![CDATA[]]]]><![CDATA[>]]]]><![CDATA[>]]></script>"},
      {u"s = '&amp;';", u"<script><![CDATA[s = '&amp;';]]></script>"},
      {u"<![CDATA[a]]>", u"<script><![CDATA[<![CDATA[a]]]]><![CDATA[>]]></script>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.script));
    XmlDct doc;
    XmlSch* s = doc.NvoElm();
    s->SetStr(kSlotName, u"script");
    s->NvoElm()->SetStr(kSlotText, c.script);
    std::u16string written = WriteXml(doc);
    EXPECT_EQ(written, c.written);
    Parsed back = ParseXml(written);
    ASSERT_EQ(back.ok, 1);
    // The parser must join the blocks into one text again, and writing that text once more must
    // split it at the same places.
    EXPECT_EQ(U16(back.doc->GetChild(0)->GetChild(0)->GetStr(kSlotText)), c.script);
    EXPECT_EQ(WriteXml(*back.doc), written);
  }
}

TEST(XmlWrite, TreesBuiltInCode) {
  XmlDct doc;
  XmlSch* a = doc.NvoElm();
  a->SetStr(kSlotName, u"a");
  a->SetAtt(u"x", u"a\"b");
  a->SetAtt(u"y", u"q'<&");
  Elm::WriteXml(a, 0, doc.GetBuf());
  EXPECT_EQ(U16(doc.GetBuf()->GetTxt()), u"<a x=\"a&quot;b\" y=\"q&apos;&lt;&amp;\"/>");

  // The writer appends to the buffer, so the first result must be cleared before the second is
  // written.
  doc.GetBuf()->Empty();
  Elm::WriteXml(a, 1, doc.GetBuf());
  EXPECT_EQ(U16(doc.GetBuf()->GetTxt()), u"<a x=\"a\"b\" y=\"q'<&\"/>") << "cdata mode is raw";

  a->SetStr(kSlotText, u"t<");
  EXPECT_EQ(WriteXml(doc), u"<a x=\"a&quot;b\" y=\"q&apos;&lt;&amp;\">t&lt;</a>");
  // The element's own text is emptied so that only the text of the new child is written next.
  a->SetStr(kSlotText, u"");
  XmlSch* bare = a->NvoElm();
  bare->SetStr(kSlotName, u"TXT");
  // The white space is set only to show that it does not appear in the output, since an element
  // named TXT contributes just its text and its children.
  bare->SetStr(kSlotWsStart, u"\r\t");
  bare->SetStr(kSlotText, u"only");
  bare->NvoElm()->SetStr(kSlotText, u" kids");
  EXPECT_EQ(WriteXml(doc), u"<a x=\"a&quot;b\" y=\"q&apos;&lt;&amp;\">only kids</a>")
      << "TXT writes neither tags nor indentation";

  XmlDct pi;
  XmlSch* decl = pi.NvoElm();
  decl->SetStr(kSlotName, u"xml");
  decl->SetInt(kIntPI, 1);
  decl->SetAtt(u"version", u"1.0");
  XmlSch* c = pi.NvoElm();
  c->SetStr(kSlotName, u" c ");
  EXPECT_EQ(WriteXml(pi), u"<?xml version=\"1.0\"?><c/>") << "names are written trimmed";
  // A document without any element yields a null pointer, not an empty string.
  XmlDct empty;
  EXPECT_EQ(empty.WriteTxt(), nullptr);
}

// The writer escapes straight into the buffer: each value and text comes out as
// Obj::GetTxt (1) makes it, CDATA blocks raw.
TEST(XmlWrite, ValuesAndTextsAreWrittenAsGetTxtEscapesThem) {
  const char16_t* values[] = {
      u"plain", u"&<>\"'", u"a&b<c>d\"e'f", u"<![CDATA[x<y&z]]>", u"<![CDATA[]]", u"<", u"\u00f1>",
      u"ends with &",
  };
  for (const char16_t* v : values) {
    SCOPED_TRACE(ToUtf8(v));
    XmlDct doc;
    XmlSch* a = doc.NvoElm();
    a->SetStr(kSlotName, u"a");
    // The attribute is inserted and its slots are filled directly, so the same raw value reaches
    // both the attribute and the text.
    a->InsAtt(0, new Att)->SetStr(kSlotName, u"v");
    a->GetAtt(0)->SetStr(kSlotText, v);
    a->NvoElm()->SetStr(kSlotText, v);
    // The expected text comes from GetTxt, not from a literal, so the test holds the two escaping
    // routines to each other.
    std::u16string escaped = U16(a->GetAtt(0)->GetTxt(1));
    EXPECT_EQ(WriteXml(doc), u"<a v=\"" + escaped + u"\">" + escaped + u"</a>");
  }
}

// A text of many megabytes is written whole across the buffer's growths.
TEST(XmlWrite, ALongDocumentIsWrittenWholeAcrossGrowths) {
  std::u16string text = u"<r>";
  // The lengths vary with cycles of 50 and 7, so buffer growth can fall at many different points
  // within an element, escapes included. The whole comes to about three million characters.
  for (int i = 0; i < 60000; ++i) {
    text += u"<e k='" + std::u16string(i % 50, u'x') + u"&amp;'>t&lt;" + std::u16string(i % 7, u'y') +
            u"</e>";
  }
  text += u"</r>";
  Parsed p = ParseXml(text);
  ASSERT_EQ(p.ok, 1);
  EXPECT_EQ(WriteXml(*p.doc), text);
  EXPECT_EQ(p.doc->GetBuf()->TxtChars(), text.size());
}

TEST(XmlWrite, ATreeDeeperThanTheParserReadsIsCutWithAnError) {
  XmlDct doc;
  XmlSch* e = &doc;
  // Each new node becomes the parent of the next, giving a single chain ten levels deeper than the
  // limit.
  for (int i = 0; i < kMaxXmlDepth + 10; ++i) {
    e = e->NvoElm();
    e->SetStr(kSlotName, u"n");
  }
  std::u16string text = WriteXml(doc);
  // The cut is recorded as an error on the document, yet what was written up to there must still
  // parse.
  EXPECT_EQ(doc.GetErrCode(), kErrMisplaced);
  Parsed back = ParseXml(text);
  EXPECT_EQ(back.doc->GetErrCode(), 0) << "the text written is one the parser takes";
}

}  // namespace
