// Schema selection, binding and content models: which documents validate, and the code and
// position of the first error of those that do not.
#include <gtest/gtest.h>

#include <functional>

#include "XmlFixture.h"
#include "zfrn/xml/SchemaText.h"
#include "zfrn/xml/XmlType.h"

namespace {

// Runs small XML documents through parser and validator and compares the result, error code and
// error offset with what each table expects. Validate does both steps on a fresh document and
// returns plain numbers, so an Outcome stays usable after the document is gone. TagPos, or a plain
// find, works out the expected offset from the very text that was validated, so the tables need no
// hand-counted positions. ModelDoc and E build the content-model inputs. Tests that inspect
// counts, loaded schemas or declarations keep the document themselves and look into its tree after
// validation.
struct Outcome {
  int ok = 0;
  int code = 0;
  size_t pos = 0;
};

// A parse failure returns before validation, with ok and pos still 0. Its code is negated so that
// it cannot be mistaken for a validation error that has the same number.
Outcome Validate(const std::u16string& text) {
  XmlDct doc;
  Outcome o;
  if (!doc.Parse(text.c_str(), 1)) {
    o.code = -doc.GetErrCode();  // a parse error: never expected by these tables
    return o;
  }
  o.ok = XmlDct::Validate(&doc);
  o.code = doc.GetErrCode();
  o.pos = doc.GetErrPos();
  return o;
}

// Where the name of the n-th (from 1) start tag `tag` stands in text.
size_t TagPos(const std::u16string& text, const std::u16string& tag, int n = 1) {
  // The match is on the start of a tag name, so "a" would also hit "<attribute". The tables rely
  // on the instance standing before the schema, where its own tags are found first.
  size_t at = std::u16string::npos;
  // Each round resumes one character past the last hit. In "<r><a/><a/></r>" with n = 2, the first
  // hit is at 3, the search resumes at 4 and the second hit is at 7.
  for (size_t from = 0; n-- > 0; from = at + 1) at = text.find(u"<" + tag, from);
  // Adding one steps over the '<' to the name, so the example above gives 8. npos is returned
  // unchanged, because adding one to it would wrap round to 0, a valid-looking offset.
  return at == std::u16string::npos ? at : at + 1;
}

// Holds the start tag only. Whoever appends to it must add the declarations and the closing
// </schema>.
constexpr char16_t kXsd[] = u"<schema xmlns='http://www.w3.org/2001/XMLSchema'>";

// An instance root r holding `kids`, with an inline schema that declares r's content as
// `model` (inside its complexType) and the elements a, b, x, y, z as strings.
std::u16string ModelDoc(const std::u16string& model, const std::u16string& kids) {
  // The instance goes first, so offsets inside kids do not depend on the schema's length and a
  // text search meets the instance before the declarations. Only r is declared here; the child
  // elements are declared by whatever model contains.
  return u"<r>" + kids + u"</r>" + kXsd + u"<element name='r'><complexType>" + model +
         u"</complexType></element></schema>";
}

// The occurs text is pasted right after the type attribute, so it must begin with a blank. Left
// empty, the schema defaults apply: exactly one occurrence.
std::u16string E(const char16_t* name, const char16_t* occurs = u"") {
  return std::u16string(u"<element name='") + name + u"' type='string'" + occurs + u"/>";
}

// A null at means that the position is not compared, as in the rows that expect a valid document.
struct ModelCase {
  std::u16string model;
  std::u16string kids;
  int code;            // 0: valid
  const char16_t* at;  // the tag whose name the error points at (its n-th occurrence), or
  int n;               // with n = 0 the text the error points at
  const char* note;
};

// Two kinds of failure are told apart by code and place. A child that the model does not admit
// gives kErrElement at that child, while a required child that never came gives kErrMinimum at the
// parent r.
TEST(ContentModel, MatchesChildrenInOrderAndCountsOccurrences) {
  const std::u16string seqAB = u"<sequence>" + E(u"a") + E(u"b", u" minOccurs='0' maxOccurs='unbounded'") + u"</sequence>";
  const std::u16string seqA1B = u"<sequence>" + E(u"a") + E(u"b", u" minOccurs='0'") + u"</sequence>";
  const std::u16string seqA2B = u"<sequence>" + E(u"a", u" maxOccurs='2'") + E(u"b", u" minOccurs='0'") + u"</sequence>";
  // Each x or y fills the choice once and the choice may repeat without limit, so any mix passes.
  // choiceOne below has the same branches but the default maximum of one, so in <x/><y/> the y is
  // already too many.
  const std::u16string choiceXY =
      u"<sequence><choice minOccurs='0' maxOccurs='unbounded'>" + E(u"x") + E(u"y") + u"</choice></sequence>";
  const std::u16string choiceOne = u"<sequence><choice>" + E(u"x") + E(u"y") + u"</choice></sequence>";
  const std::u16string allAB = u"<all>" + E(u"a") + E(u"b") + u"</all>";
  const std::u16string max2 = u"<sequence>" + E(u"a", u" maxOccurs='2'") + u"</sequence>";
  // The children a b a b z are three occurrences of the choice: (a b), (a b) and z. Unless the
  // inner sequence starts over with each occurrence, the second a would exceed its maximum of one.
  const std::u16string choiceOfSeq = u"<sequence><choice minOccurs='0' maxOccurs='unbounded'><sequence>" +
                                     E(u"a") + E(u"b") + u"</sequence>" + E(u"z") + u"</choice></sequence>";
  // This type has attributes but no sequence, choice or all, so there is no model that could admit
  // a child.
  const std::u16string attsOnly = u"<attribute name='k' type='string'/>";
  // Two rows pin behaviour that is easy to break. For <b/><a/> the late a is the error recorded,
  // not the missing a at r. An r without children is valid even though a is required, so the
  // minimum counts only once there is some child.
  ModelCase cases[] = {
      {seqAB, u"<a/><b/><b/>", 0, nullptr, 0, "sequence: a then any b"},
      {seqAB, u"<b/><a/>", kErrElement, u"a", 1, "the sequence never goes back to a"},
      {seqAB, u"<a/>", 0, nullptr, 0, "optional b left out"},
      {seqAB, u"<b/>", kErrMinimum, u"r", 1, "a required a is missing"},
      {seqA1B, u"<a/><a/>", kErrElement, u"a", 2, "a second a beyond its maximum"},
      {seqA2B, u"<a/><a/>", 0, nullptr, 0, "a twice within its maximum"},
      {choiceXY, u"<x/><y/><x/><y/>", 0, nullptr, 0, "each child completes one occurrence"},
      {choiceOne, u"<x/><y/>", kErrElement, u"y", 1, "a single choice takes one branch"},
      {choiceOne, u"<z/>", kErrElement, u"z", 1, "no branch admits z"},
      {allAB, u"<b/><a/>", 0, nullptr, 0, "all: any order"},
      {allAB, u"<b/>", kErrMinimum, u"r", 1, "all: every member required"},
      {max2, u"<a/><a/><a/>", kErrElement, u"a", 3, "the third beyond maxOccurs 2"},
      {seqAB, u"", 0, nullptr, 0, "no children at all satisfy any model"},
      {seqAB, u"<!-- c --><a/><?pi x='1'?><b/>", 0, nullptr, 0, "comments and instructions need no declaration"},
      {choiceOfSeq, u"<a/><b/><a/><b/><z/>", 0, nullptr, 0, "a repeated choice starts its sequence over"},
      {seqAB, u"<a/>text", kErrElement, u"text", 0, "no text in element-only content (at the run)"},
      {attsOnly, u"<a/>", kErrElement, u"a", 1, "a type of attributes only admits no child"},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.note);
    std::u16string text = ModelDoc(c.model, c.kids);
    Outcome o = Validate(text);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.ok, c.code == 0 ? 1 : 0);
    // Character data has no start tag for TagPos to find, so a row with n = 0 is located by a
    // plain search for the text itself.
    if (c.at && c.n == 0) {
      EXPECT_EQ(o.pos, text.find(c.at));
    } else if (c.at) {
      EXPECT_EQ(o.pos, TagPos(text, c.at, c.n));
    }
  }
}

// A type's model is compiled once and each element counts in its own copy: siblings of one
// type start from zero, and an element's count is not reset by a sibling's.
TEST(ContentModel, ElementsOfOneTypeCountTheirChildrenApart) {
  // r takes any number of g elements by reference, so all of them share one declaration and one
  // type. That is what makes a count kept in the type, instead of per element, show up as a
  // failure.
  const std::u16string schema = std::u16string(kXsd) +
      u"<element name='r'><complexType><sequence><element ref='g' maxOccurs='unbounded'/>"
      u"</sequence></complexType></element><element name='g'><complexType><sequence>" +
      E(u"a") + E(u"b", u" minOccurs='0'") + u"</sequence></complexType></element></schema>";
  // In the second row the a tags are numbered across the whole text: one in the first g, two in
  // the second. The error belongs at the third. If the siblings shared a count, the second a would
  // be refused already.
  struct Case {
    std::u16string kids;
    int code;
    const char16_t* at;
    int n;
    const char* note;
  } cases[] = {
      {u"<g><a/><b/></g><g><a/><b/></g><g><a/></g>", 0, nullptr, 0, "every g from the start"},
      {u"<g><a/></g><g><a/><a/></g>", kErrElement, u"a", 3, "the second g's second a"},
      {u"<g><a/><b/></g><g><b/></g>", kErrMinimum, u"g", 2, "the second g lacks its own a"},
      {u"<g/><g><a/></g>", 0, nullptr, 0, "an empty g takes no copy and breaks nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::u16string text = u"<r>" + c.kids + u"</r>" + schema;
    Outcome o = Validate(text);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.ok, c.code == 0 ? 1 : 0);
    if (c.at) {
      EXPECT_EQ(o.pos, TagPos(text, c.at, c.n));
    }
  }
}

// Each element's model, once asked for, holds the counts of that element's children alone.
TEST(ContentModel, AnElementsModelShowsItsOwnCounts) {
  // r refers to itself, so the outer r and both inner ones use the same declaration while holding
  // different children. The outer one has one a, two b and two r, hence 1, 2, 2.
  std::u16string text = ModelDoc(u"<sequence>" + E(u"a") + E(u"b", u" minOccurs='0' maxOccurs='unbounded'") +
                                     u"<element ref='r' minOccurs='0' maxOccurs='unbounded'/></sequence>",
                                 u"<a/><b/><b/><r><a/><b/></r><r><a/></r>");
  XmlDct doc;
  ASSERT_EQ(doc.Parse(text.c_str(), 1), 1);
  ASSERT_EQ(XmlDct::Validate(&doc), 1);
  // The model's first kid is the sequence, and its kids are a, b and r in declaration order, which
  // fixes the order of the counts. An element without a model gives an empty list, which matches
  // none of the expected ones.
  auto counts = [](Elm* e) {
    std::vector<int> out;
    XmlType* m = static_cast<XmlSch*>(e)->GetModel();
    if (!m) return out;
    for (XmlType* k : m->Kids()[0]->Kids()) out.push_back(k->GetCount());
    return out;
  };
  Elm* outer = doc.GetChild(0);
  EXPECT_EQ(counts(outer), (std::vector<int>{1, 2, 2}));
  // The inner r elements are children 3 and 4 because a, b and b come before them. A zero in their
  // lists shows that the outer element's b and r counts did not leak in.
  EXPECT_EQ(counts(outer->GetChild(3)), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(counts(outer->GetChild(4)), (std::vector<int>{1, 0, 0}));
}

// Wide types look attributes up by name; the order of acceptance stays the declarations'
// own: a later declaration of the same name, an extension and an attribute group still
// get their turn, and required attributes are counted as before.
TEST(Validate, AttributesOfAWideTypeAreTriedInDeclarationOrder) {
  // Twelve attributes, a to l, widen the type. The letter m is left undeclared on purpose, so that
  // a row below can use it as an unknown name.
  std::u16string atts;
  for (char16_t c = u'a'; c <= u'l'; ++c) atts += std::u16string(u"<attribute name='") + c + u"' type='string'/>";
  // n is declared twice with different types. The value -3 fails positiveInteger and passes as a
  // string, so a lookup that stopped at the first n would refuse it. z is reachable only through
  // the group.
  const std::u16string schema = std::u16string(kXsd) +
      u"<element name='w'><complexType>" + atts +
      u"<attribute name='n' type='positiveInteger'/><attribute name='n' type='string'/>"
      u"<attribute name='q' type='string' use='required'/><attributeGroup ref='more'/>"
      u"</complexType></element><attributeGroup name='more'><attribute name='z' type='integer'/>"
      u"</attributeGroup></schema>";
  // The rows that use other attributes also give q, so the missing required attribute cannot hide
  // the error under test. Only the last row leaves it out, and its error points at the element
  // name, found as "w " with the blank.
  struct Case {
    std::u16string atts;
    int code;
    const char16_t* at;
    const char* note;
  } cases[] = {
      {u"q='1' a='x' l='y'", 0, nullptr, "declared directly"},
      {u"q='1' n='-3'", 0, nullptr, "the second declaration of n accepts what the first refuses"},
      {u"q='1' z='7'", 0, nullptr, "through the attribute group"},
      {u"q='1' z='siete'", kErrAttribute, u"z=", "the group's type refuses"},
      {u"q='1' m='1'", kErrAttribute, u"m=", "declared nowhere"},
      {u"a='x'", kErrMissingAtt, u"w ", "the required q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::u16string text = u"<w " + c.atts + u"/>" + schema;
    Outcome o = Validate(text);
    EXPECT_EQ(o.code, c.code);
    if (c.at) {
      EXPECT_EQ(o.pos, text.find(c.at));
    }
  }
}

TEST(ContentModel, SimpleContentChecksTheTextAndTheExtensionsAttributes) {
  // The text is checked against the extension's base type, and the attributes against those
  // declared inside the extension. The two fail with different codes and at different places.
  std::u16string schema = std::u16string(kXsd) +
                          u"<element name='precio'><complexType><simpleContent><extension base='decimal'>"
                          u"<attribute name='moneda' type='string'/></extension></simpleContent>"
                          u"</complexType></element></schema>";
  EXPECT_EQ(Validate(u"<precio moneda='EUR'>423.46</precio>" + schema).ok, 1);
  // The engine's own decimal rule is pinned here: 423.46 passes and 4.234 is refused. The optional
  // moneda is left out, so only the value can be at fault.
  std::u16string bad = u"<precio>4.234</precio>" + schema;
  Outcome o = Validate(bad);
  EXPECT_EQ(o.code, kErrBadType);
  EXPECT_EQ(o.pos, bad.find(u"4.234")) << "at the value";
  // The value 4 is valid here, so the undeclared attribute is the sole cause of the error.
  std::u16string att = u"<precio otro='1'>4</precio>" + schema;
  o = Validate(att);
  EXPECT_EQ(o.code, kErrAttribute);
  EXPECT_EQ(o.pos, att.find(u"otro"));
}

TEST(Validate, RecordsTheCodeOfEachKindOfFailure) {
  // One schema serves every row, and the root name of the instance picks the declaration to test.
  // The type "number" of m is declared nowhere, which does not count as an error.
  std::u16string declared = std::u16string(kXsd) +
                            u"<element name='r'><complexType><sequence>" + E(u"a", u" minOccurs='0'") +
                            u"</sequence><attribute name='id' type='string' use='required'/>"
                            u"<attribute name='n' type='integer'/><attribute name='m' type='number'/>"
                            u"</complexType></element><element name='sinTipo'/>"
                            u"<element name='entero' type='integer'/></schema>";
  // Rows for r that are not about the missing id supply it, because the required attribute would
  // otherwise be an error of its own. The second row carries minOccurs, xmlns and name, which r's
  // type does not declare, and still passes.
  struct Case {
    std::u16string instance;
    int code;
    std::u16string at;  // the text the position points at
    const char* note;
  } cases[] = {
      {u"<r id='1' n='-4' m='any text'/>", 0, u"", "declared attributes; an undeclared type accepts all"},
      {u"<r id='1' minOccurs='0' xmlns='urn:x' name='n'/>", 0, u"", "the attributes of an element declaration"},
      {u"<r id='1' otro='2'/>", kErrAttribute, u"otro", "undeclared attribute"},
      {u"<r id='1' n='diez'/>", kErrAttribute, u"n='", "value of the wrong type"},
      {u"<r/>", kErrMissingAtt, u"r/>", "required attribute missing"},
      {u"<sinTipo/>", kErrNoType, u"sinTipo", "declaration without type"},
      {u"<entero>12x</entero>", kErrBadType, u"12x", "value of a simple type"},
      {u"<entero>12</entero>", 0, u"", "valid value"},
      {u"<nadie/>", kErrNoSchema, u"nadie", "no declaration anywhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::u16string text = c.instance + declared;
    Outcome o = Validate(text);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.ok, c.code == 0 ? 1 : 0);
    if (c.code) {
      EXPECT_EQ(o.pos, text.find(c.at));
    }
  }
  // With no schema in the text and no namespace to select one, the error falls on the root's name,
  // at offset 1 just after the '<'.
  Outcome free = Validate(u"<solo><a/></solo>");
  EXPECT_EQ(free.code, kErrNoSchema) << "a free-standing document without schema";
  EXPECT_EQ(free.pos, 1u);
}

TEST(Validate, AnInlineSchemaAfterTheInstanceIsLoadedFirst) {
  // r comes before the schema that declares it, with a declaration and a comment in front.
  // Checking strictly in document order would reach r with nothing loaded and end in kErrNoSchema.
  std::u16string text = u"<?xml version='1.0'?><!-- c --><r>v</r>" + std::u16string(kXsd) +
                        E(u"r") + u"</schema>";
  EXPECT_EQ(Validate(text).ok, 1);
}

TEST(Validate, ASchemaSelectedByNamespaceIsLoadedOncePerElement) {
  XmlDct doc;
  // There is no inline schema here; the xmlns value alone selects the one to load.
  ASSERT_EQ(doc.Parse(u"<pag xmlns='http://www.zelvarine.com/2003/ZSchema'><grp dim='1'/></pag>", 1), 1);
  ASSERT_EQ(XmlDct::Validate(&doc), 1);
  auto* pag = static_cast<XmlSch*>(doc.GetChild(0));
  ASSERT_EQ(pag->GetSchemaCnt(), 1u);
  XmlSchema* first = pag->GetSchema(0);
  EXPECT_EQ(U16(first->GetName()), kPageNamespace);
  EXPECT_EQ(first->GetKey(), nullptr);
  // The loaded schema is a document too. Its root element in turn holds one schema, the one
  // flagged as meta.
  ASSERT_EQ(first->GetChildCnt(), 1u);
  auto* root = static_cast<XmlSch*>(first->GetChild(0));
  ASSERT_EQ(root->GetSchemaCnt(), 1u) << "the page schema carries the meta-schema";
  EXPECT_EQ(root->GetSchema(0)->GetMetaFlag(), 1);
  // Asking for the schema again, directly and through a second validation, must report success
  // without adding another.
  EXPECT_EQ(pag->LoadNsSchema(), 1);
  EXPECT_EQ(XmlDct::Validate(&doc), 1);
  EXPECT_EQ(pag->GetSchemaCnt(), 1u);
  // The count alone would not reveal a schema that had been replaced by a new one, so the pointer
  // is compared as well.
  EXPECT_EQ(pag->GetSchema(0), first) << "cached, not loaded again";
}

TEST(Validate, DocumentsInOtherNamespacesLoadNothing) {
  EXPECT_EQ(Validate(u"<r xmlns='urn:other'/>").code, kErrNoSchema);
  // The local names are those of a schema, but the prefix is bound to another namespace.
  // Recognising keywords by local name only would wrongly treat this as a schema.
  Outcome unbound = Validate(u"<x:schema xmlns:x='urn:not-xsd'><x:element name='a'/></x:schema>");
  EXPECT_EQ(unbound.code, kErrNoSchema) << "a prefix bound elsewhere is no schema keyword";
}

// Schema documents checked against the meta-schema.
TEST(MetaSchema, AdmitsTheEngineDialectAndRefusesTheRest) {
  struct Case {
    std::u16string body;  // inside <schema>
    int code;
    // The text is long enough to single out one place. "simpleType/></attribute>" matches only the
    // second simpleType, since the first is followed by another tag.
    std::u16string at;
    const char* note;
  } cases[] = {
      {u"<simpleType name='s'><restriction base='string'><pattern value='a'/><enumeration value='a'/>"
       u"</restriction></simpleType>", 0, u"", "pattern and enumeration"},
      {u"<simpleType name='s'><restriction base='string'><minLength value='1'/></restriction></simpleType>",
       kErrElement, u"minLength", "a facet the meta-schema does not admit"},
      {u"<attribute name='a'/>", 0, u"", "attribute without children"},
      {u"<attribute name='a'><simpleType/></attribute>", 0, u"", "attribute with one simpleType"},
      {u"<attribute name='a'><simpleType/><simpleType/></attribute>", kErrElement, u"simpleType/></attribute>",
       "attribute with two simpleTypes"},
      {u"<attributeGroup name='g'><attribute name='a'/><attribute name='b'/></attributeGroup>", 0, u"",
       "attribute group"},
      {u"<complexType name='t'><group ref='g'/><attributeGroup ref='h'/></complexType>", 0, u"",
       "references on group and attributeGroup"},
      {u"<element name='e' nillable='true' form='qualified'/>", 0, u"", "nillable and form"},
      {u"<element name='e' foo='1'/>", kErrAttribute, u"foo", "an attribute no declaration allows"},
      {u"<simpleType name='string' type='string'/>", 0, u"", "name and type bind a built-in"},
      {u"<annotation><documentation lang='es'>x</documentation></annotation>", 0, u"", "documentation lang"},
      {u"<annotation><documentation xml:lang='en'>x</documentation></annotation>", 0, u"",
       "xml:lang on an annotation element"},
      {u"<element name='e' xml:lang='en'/>", kErrAttribute, u"xml:lang", "xml:lang elsewhere"},
      {u"<element name='e'><annotation/><complexType/></element>", 0, u"", "annotation first"},
      {u"<element name='e'><complexType/><annotation/></element>", kErrElement, u"annotation/></element>",
       "annotation after the type"},
      {u"<import namespace='x'/>", kErrElement, u"import", "no imports"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The schema is the only root here, so it is itself the instance being checked. The wrapper's
    // own attributes are part of every row: if one of them were refused, the valid rows would fail
    // too.
    std::u16string text = u"<schema xmlns='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:t'"
                          u" elementFormDefault='qualified' attributeFormDefault='unqualified'>" +
                          c.body + u"</schema>";
    Outcome o = Validate(text);
    EXPECT_EQ(o.code, c.code);
    if (c.code) {
      EXPECT_EQ(o.pos, text.find(c.at));
    }
  }
}

TEST(MetaSchema, PrefixedKeywordsValidateAsPlainOnes) {
  // The blanks around '=' in the namespace binding are deliberate, and r names the type tipo
  // before it is declared. Both must work for the prefix and the type to resolve.
  std::u16string schema =
      u"<xs:schema xmlns:xs = 'http://www.w3.org/2001/XMLSchema' xmlns:t='urn:t'>"
      u"<xs:element name='r' type='tipo'/><xs:complexType name='tipo'><xs:sequence>"
      u"<xs:element name='n' type='xs:positiveInteger' maxOccurs='unbounded'/></xs:sequence>"
      u"</xs:complexType></xs:schema>";
  EXPECT_EQ(Validate(u"<r><n>1</n><n>2</n></r>" + schema).ok, 1);
  // A valid value proves little, because a type that is not found accepts everything. Refusing 0
  // shows that the built-in was really reached through its prefix.
  Outcome o = Validate(u"<r><n>0</n></r>" + schema);
  EXPECT_EQ(o.code, kErrBadType) << "xs:positiveInteger reached through the prefix";
  Outcome broken = Validate(u"<r/><xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                            u"<xs:element name='r' bad='1'/></xs:schema>");
  EXPECT_EQ(broken.code, kErrAttribute) << "the meta-schema checks prefixed documents too";
}

TEST(MetaSchema, ValidatesItself) {
  // The meta-schema is loaded like any other schema and then validated as an ordinary document, so
  // it has to obey its own rules.
  XmlSchema meta(nullptr);
  ASSERT_EQ(LoadMetaSchema(&meta), 1);
  EXPECT_EQ(XmlDct::Validate(&meta), 1);
  EXPECT_EQ(meta.GetErrCode(), 0);
  EXPECT_EQ(meta.GetMetaFlag(), 1);
  // Every element of it was matched by a declaration of its own.
  int undeclared = 0;
  // Success alone could hide elements that no declaration matched, so the walk counts them. Nodes
  // without a name and names that begin with '!' are left out, as are nodes that are not XmlSch.
  // The lambda is held in a std::function so that it can call itself.
  std::function<void(Elm*)> walk = [&](Elm* e) {
    auto* s = dynamic_cast<XmlSch*>(e);
    if (s && s->GetName() && s->GetName()[0] != u'!' && !s->GetDecl()) ++undeclared;
    for (size_t i = 0; i < e->GetChildCnt(); ++i) walk(e->GetChild(i));
  };
  walk(meta.GetChild(0));
  EXPECT_EQ(undeclared, 0);
}

}  // namespace
