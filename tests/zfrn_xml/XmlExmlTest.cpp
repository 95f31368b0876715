// Documents and XML-library trees: text to tree, tree to text, and back.
#include <gtest/gtest.h>

#include "XmlFixture.h"
#include "support/XmlTree.h"

namespace {

// Checks the conversions between XML text, Elm documents and the trees of the XML library.
// ParseTxtExml fills a tree from text and GetExmlTxt writes one as text, while ReadExml and
// WriteExml copy between an Elm and a tree node in either direction. The single directions are
// tested first; the round trip and the depth limit then combine them.
XmlPtr Tree(const char16_t* name = u"dst") {
  XmlPtr e(LinkedXml().NvoElm());
  e->SetName(name);
  return e;
}

std::u16string Num(int n) {
  std::u16string s;
  // Digits and the minus sign are ASCII, so widening each char gives the right UTF-16 unit.
  for (char c : std::to_string(n)) s.push_back(static_cast<char16_t>(c));
  return s;
}

TEST(ParseTxtExml, TopLevelNodesBecomeChildrenAndTheDeclarationIsSkipped) {
  // The target starts with a child and a value, so that the clearing is visible.
  XmlPtr dst = Tree();
  dst->AddChild(u"old", u"gone");
  dst->SetVal(u"old value");
  ParseTxtExml(u"<?xml version='1.0'?><a x='1' y='&lt;&#241;'>hi</a><!-- c --><b/>", dst.get());
  EXPECT_EQ(U16(dst->GetName()), u"dst") << "the name is kept";
  EXPECT_EQ(dst->GetValOrNull(), nullptr) << "the value is cleared";
  ASSERT_EQ(dst->GetChildCount(nullptr), 3u);
  EXPECT_EQ(U16(dst->GetChildName(0)), u"a");
  EXPECT_EQ(U16(dst->GetChildAt(0)->GetAttVal(u"x")), u"1");
  // Entities are decoded on the way in: &lt; gives the bracket and &#241; is U+00F1.
  EXPECT_EQ(U16(dst->GetChildAt(0)->GetAttVal(u"y")), u"<\u00f1");
  EXPECT_EQ(U16(dst->GetChildAt(0)->GetVal()), u"hi");
  EXPECT_EQ(U16(dst->GetChildName(1)), u"!-- c --") << "comments are kept as children";
  EXPECT_EQ(U16(dst->GetChildName(2)), u"b");
}

TEST(ParseTxtExml, OnlyAFirstTextChildBecomesTheValue) {
  XmlPtr dst = Tree();
  ParseTxtExml(u"<a>t<b/>u</a>", dst.get());
  ASSERT_EQ(dst->GetChildCount(nullptr), 1u);
  EXPECT_TRUE(dst->GetChildAt(0) != nullptr);
  EXPECT_EQ(U16(dst->GetChildAt(0)->GetVal()), u"t");
  EXPECT_EQ(dst->GetChildAt(0)->GetChildCount(nullptr), 2u);
  EXPECT_EQ(U16(dst->GetChildAt(0)->GetChildName(0)), u"b");
  // Text after the first child becomes a child of its own, with a value and no name; this keeps
  // its place behind b.
  EXPECT_EQ(dst->GetChildAt(0)->GetChildAt(1)->GetNameOrNull(), nullptr);
  EXPECT_EQ(U16(dst->GetChildAt(0)->GetChildAt(1)->GetVal()), u"u");
}

TEST(ParseTxtExml, KeepsWhatParsedBeforeAnErrorAndNullOnlyClears) {
  XmlPtr dst = Tree();
  // The attribute x has no value, which stops the parser; a and its finished child b stay in the
  // tree.
  ParseTxtExml(u"<a><b k='v'/><c x></a>", dst.get());
  ASSERT_EQ(dst->GetChildCount(nullptr), 1u);
  EXPECT_EQ(U16(dst->GetChildAt(0)->GetChildName(0)), u"b");
  ParseTxtExml(nullptr, dst.get());
  EXPECT_EQ(dst->GetChildCount(nullptr), 0u);
  EXPECT_EQ(U16(dst->GetName()), u"dst");
  ParseTxtExml(u"<!DOCTYPE a><a/>", dst.get());
  ASSERT_EQ(dst->GetChildCount(nullptr), 1u) << "a document type declaration is no data";
  EXPECT_EQ(U16(dst->GetChildName(0)), u"a");
  ParseTxtExml(u"<a/>", nullptr);  // nothing to fill
}

TEST(GetExmlTxt, WritesTheTreeWithItsRootReindented) {
  XmlPtr r = Tree(u"r");
  r->SetAttVal(u"id", u"1");
  r->AddChild(u"c", u"v");
  r->AddChild(u"d", nullptr)->AddChild(u"e", u"x<y");
  {
    XmlDct doc;
    // With 0 as second argument, lines begin with a carriage return and one tab per level. An
    // element holding just text stays on one line, and the root's end tag follows its last child
    // directly. With 1, as below, no white space is added.
    EXPECT_EQ(U16(doc.GetExmlTxt(r.get(), 0)),
              u"<r id=\"1\">\r\t<c>v</c>\r\t<d>\r\t\t<e>x&lt;y</e>\r\t</d></r>");
  }
  XmlDct kept;
  EXPECT_EQ(U16(kept.GetExmlTxt(r.get(), 1)), u"<r id=\"1\"><c>v</c><d><e>x&lt;y</e></d></r>");
  XmlDct one;
  XmlPtr leaf = Tree(u"r");
  leaf->AddChild(u"c", u"v");
  EXPECT_EQ(U16(one.GetExmlTxt(leaf.get(), 0)), u"<r>\r\t<c>v</c></r>");
}

TEST(ReadExml, DropsBlankAttributesAndKeepsValuesAsTheyAre) {
  XmlPtr src = Tree(u"r");
  src->SetAttVal(u"blank", u"  ");
  src->SetAttVal(u"empty", u"");
  src->SetAttVal(u"lit", u"a&amp;b");
  src->SetAttVal(u"dup", u"1");
  Elm e;
  e.ReadExml(src.get());
  // Of the four attributes, the blank and the empty one are dropped; lit and dup remain.
  ASSERT_EQ(e.GetAttCnt(), 2u);
  EXPECT_EQ(U16(e.FindAtt(u"lit")->GetStr(kSlotText)), u"a&amp;b")
      << "tree values are plain text, not entity text";
  e.ReadExml(nullptr);
  EXPECT_EQ(e.GetAttCnt(), 2u);
}

// Narrow and wide elements alike: a name the element holds already keeps its place and
// takes the new value, new names follow in order.
TEST(ReadExml, ExistingAttributesAreUpdatedInPlaceNewOnesAppended) {
  for (int count : {6, 40}) {
    SCOPED_TRACE(count);
    XmlPtr src = Tree(u"r");
    // Counting down gives the tree an order that differs from the sorted one, so appending in tree
    // order can be told apart from sorting.
    for (int i = count - 1; i >= 0; --i) {
      src->SetAttVal((u"a" + Num(i)).c_str(), (u"new" + Num(i)).c_str());
    }
    Elm e;
    e.SetAtt(u"a3", u"old");
    e.SetAtt(u"keep", u"k");
    e.ReadExml(src.get());
    // The name a3 is in both, so just keep adds to the count. For 6 the result is a3, keep, a5,
    // a4, a2, a1, a0: seven attributes, with a0 at index 6.
    ASSERT_EQ(e.GetAttCnt(), static_cast<size_t>(count) + 1);
    EXPECT_EQ(U16(e.GetAtt(0)->GetName()), u"a3");
    EXPECT_EQ(U16(e.GetAtt(0)->GetStr(kSlotText)), u"new3");
    EXPECT_EQ(U16(e.GetAtt(1)->GetName()), u"keep");
    EXPECT_EQ(U16(e.GetAtt(2)->GetName()), u"a" + Num(count - 1)) << "the tree's order";
    EXPECT_EQ(U16(e.GetAtt(count)->GetName()), u"a0");
  }
}

TEST(Conversions, TreeToTextToTreeIsEqual) {
  XmlPtr src = Tree(u"pedido");
  src->SetAttVal(u"cliente", u"Nu\u00f1ez & \"Hijos\"");
  // The value holds the literal characters &amp;, so the writer must escape the ampersand again or
  // the parser would turn it into a plain one.
  src->SetAttVal(u"url", u"a?x=1&amp;y=2");
  EXPECT_TRUE(src->AddChild(u"linea", u"3 < 4"));
  // A value containing the CDATA end mark must not close or open a section in the written text.
  EXPECT_TRUE(src->AddChild(u"linea", u"]]> and <![CDATA["));
  {
    EXml* nested = src->AddChild(u"grupo", nullptr);
    nested->SetAttVal(u"n", u"2");
    nested->AddChild(u"hoja", u"\u20ac 12,50");
  }
  XmlDct doc;
  std::u16string text = U16(doc.GetExmlTxt(src.get(), 0));
  XmlPtr back = Tree(u"back");
  ParseTxtExml(text.c_str(), back.get());
  ASSERT_EQ(back->GetChildCount(nullptr), 1u);
  // The parsed root lies below back, so the comparison starts at its first child.
  EXPECT_TRUE(back->GetChildAt(0)->IsEqual(src.get())) << ToUtf8(text);
  EXPECT_EQ(U16(back->GetChildAt(0)->GetAttVal(u"url")), u"a?x=1&amp;y=2");
}

TEST(Conversions, DeepTreesStopAtTheDepthLimit) {
  XmlPtr src = Tree(u"r");
  EXml* e = src.get();
  // Builds a chain 100 levels deeper than the limit, one child per level.
  for (int i = 0; i < kMaxXmlDepth + 100; ++i) e = e->AddChild(u"n", nullptr);
  XmlDct doc;
  const zchar* text = doc.GetExmlTxt(src.get(), 0);
  // Text is returned even though the tree was cut, so a caller learns of the loss from the error
  // code and not from a null result.
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(doc.GetErrCode(), kErrMisplaced) << "the document says the tree was cut";
  Parsed p = ParseXml(text);
  EXPECT_EQ(p.ok, 1) << "what was written stays within the limit";
}

TEST(WriteExml, SkipsProcessingInstructionsAndCopiesAttributesInOrder) {
  Parsed p = ParseXml(u"<r b='2' a='1'><?pi x='1'?><c>v</c></r>");
  XmlPtr dst = Tree();
  Elm::WriteExml(p.doc->GetChild(0), dst.get());
  ASSERT_EQ(dst->GetAttCount(), 2u);
  EXPECT_EQ(U16(dst->GetAttName(0)), u"b");
  EXPECT_EQ(U16(dst->GetAttName(1)), u"a");
  // The source has two children, the processing instruction and c; just c arrives.
  ASSERT_EQ(dst->GetChildCount(nullptr), 1u);
  EXPECT_EQ(U16(dst->GetChildAt(0)->GetVal()), u"v");
  // Null on either side must simply return; there is no result to compare.
  Elm::WriteExml(nullptr, dst.get());
  Elm::WriteExml(p.doc->GetChild(0), nullptr);
}

}  // namespace
