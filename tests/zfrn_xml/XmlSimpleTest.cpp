// Simple types: the built-in checkers, facets, lists, unions and patterns.
#include <gtest/gtest.h>

#include <memory>

#include "XmlFixture.h"
#include "zfrn/xml/XmlSimple.h"

namespace {

// The rows fix the limits of these checkers, and a change to a checker must keep them. byte runs
// from -127 to 127, so -128 is refused; integer takes a fraction and a thousands comma; decimal
// takes 123.12 but not 1.234. February has 29 days whatever the year, so 2003-02-29 passes and
// 2003-02-30 does not. A duration needs at least one part and keeps the order of its units, which
// rules out "P", "PT" and "P1D2Y".
TEST(XmlSimple, BuiltInTypesAcceptExactlyTheirValues) {
  struct Case {
    const char16_t* type;
    const char16_t* value;
    int accepted;
  } cases[] = {
      {u"byte", u"-127", 1}, {u"byte", u"127", 1}, {u"byte", u"128", 0}, {u"byte", u"-128", 0},
      {u"unsignedByte", u"0", 1}, {u"unsignedByte", u"255", 1}, {u"unsignedByte", u"256", 0},
      {u"unsignedByte", u"-1", 0},
      {u"positiveInteger", u"0", 0}, {u"positiveInteger", u"1", 1},
      {u"negativeInteger", u"-123", 1}, {u"negativeInteger", u"0", 0},
      {u"nonNegativeInteger", u"0", 1}, {u"nonPositiveInteger", u"1", 0},
      {u"short", u"32767", 1}, {u"short", u"-32768", 0}, {u"unsignedShort", u"65536", 0},
      {u"integer", u"12.5", 1}, {u"integer", u"1,000", 1}, {u"integer", u"+7", 1},
      {u"integer", u"1 000", 0}, {u"integer", u"7-", 0}, {u"integer", u"1.2.3", 0},
      {u"int", u"abc", 0}, {u"long", u"-99999999999", 1},
      {u"decimal", u"123.12", 1}, {u"decimal", u"1.234", 0}, {u"decimal", u"-0.5", 1},
      {u"float", u"INF", 1}, {u"float", u"-INF", 1}, {u"double", u"NaN", 1}, {u"float", u"1e3", 0},
      {u"float", u"3.25", 1}, {u"decimal", u"INF", 0},
      {u"boolean", u"true", 1}, {u"boolean", u"false", 1}, {u"boolean", u"1", 1}, {u"boolean", u"0", 1},
      {u"boolean", u"2", 0}, {u"boolean", u"yes", 0}, {u"boolean", u"-1", 0},
      {u"base64Binary", u"123", 1}, {u"hexBinary", u"FF", 0},
      {u"string", u"", 1}, {u"string", u"a\tb\r\n", 1},
      {u"normalizedString", u"a b", 1}, {u"normalizedString", u"a\tb", 0},
      {u"normalizedString", u"a\nb", 0},
      {u"token", u"a b c", 1}, {u"token", u"a  b", 0}, {u"token", u"a\rb", 0},
      {u"NMTOKEN", u"dato 01", 1}, {u"NCName", u"dato 01", 1}, {u"language", u"!!", 1},
      {u"date", u"2003-12-31", 1}, {u"date", u"2003-1-1", 1}, {u"date", u"2003-11-30", 1},
      {u"date", u"2003-02-30", 0}, {u"date", u"2003-04-31", 0}, {u"date", u"2003-13-01", 0},
      {u"date", u"2003-02-29", 1}, {u"date", u"2003-12-32", 0}, {u"date", u"2003/12/31", 0},
      {u"date", u"2003-12-31Z", 1}, {u"date", u"2003-12-31+05:30", 1}, {u"date", u"-0044-03-15", 1},
      {u"date", u"2003-12", 0},
      {u"time", u"23:12:03.123-1:30", 1}, {u"time", u"24:00:00", 1}, {u"time", u"25:00:00", 0},
      {u"time", u"10:61:00", 0}, {u"time", u"10:00:00+12:00", 0}, {u"time", u"10:00:00+11:60", 0},
      {u"time", u"10:00", 0},
      {u"dateTime", u"2003-11-30T23:12:03.1239-1:30", 1}, {u"dateTime", u"2003-11-30 23:12:03", 0},
      {u"duration", u"P1Y2M3DT10H30M12.3S", 1}, {u"duration", u"P1Y2M3DT10H30M12.123S", 1},
      {u"duration", u"-P3D", 1}, {u"duration", u"PT5M", 1}, {u"duration", u"P", 0},
      {u"duration", u"P1D2Y", 0}, {u"duration", u"PT", 0}, {u"duration", u"1Y", 0},
      {u"gMonth", u"--01--", 1}, {u"gMonth", u"--12", 1}, {u"gMonth", u"--13--", 0},
      {u"gYear", u"2003", 1}, {u"gYear", u"20a3", 0},
      {u"gYearMonth", u"1999-02", 1}, {u"gYearMonth", u"1999-13", 0},
      {u"gDay", u"---03", 1}, {u"gDay", u"---23", 1}, {u"gDay", u"---32", 0}, {u"gDay", u"--03", 0},
      {u"gMonthDay", u"--05-31", 1}, {u"gMonthDay", u"--06-31", 0}, {u"gMonthDay", u"--02-29", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(std::u16string(c.type) + u" " + c.value));
    // The caller owns the checker that NvoBuiltinType returns.
    std::unique_ptr<XmlSimple> t(NvoBuiltinType(c.type));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Check(c.value), c.accepted);
  }
  // An unknown name gives null, and names are case-sensitive: "String" is not "string".
  EXPECT_EQ(NvoBuiltinType(u"number"), nullptr);
  EXPECT_EQ(NvoBuiltinType(u"String"), nullptr);
}

// Names and codes are parallel arrays matched by index: byte is entry 16 in both and has code 110.
// Codes do not rise along the list, so a new type needs its name and its code at the same index.
TEST(XmlSimple, AllFortyFourNamesHaveACheckerWithTheirCode) {
  const char16_t* names[] = {
      u"string", u"normalizedString", u"token", u"Name", u"QName", u"NCName", u"anyURI",
      u"language", u"ID", u"IDREF", u"IDREFS", u"ENTITY", u"ENTITIES", u"NOTATION", u"NMTOKEN",
      u"NMTOKENS", u"byte", u"unsignedByte", u"integer", u"positiveInteger", u"negativeInteger",
      u"nonNegativeInteger", u"nonPositiveInteger", u"int", u"unsignedInt", u"long",
      u"unsignedLong", u"short", u"unsignedShort", u"decimal", u"float", u"double", u"boolean",
      u"base64Binary", u"hexBinary", u"time", u"dateTime", u"duration", u"date", u"gMonth",
      u"gYear", u"gYearMonth", u"gDay", u"gMonthDay"};
  // Ties the list to the constant, so adding a type without extending this test does not compile.
  // The length of codes is not covered by it.
  static_assert(sizeof names / sizeof names[0] == kBuiltinTypeCount);
  const int codes[] = {100, 101, 102, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171,
                       172, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
                       124, 125, 126, 127, 128, 140, 141, 142, 143, 144, 145, 146, 147, 148};
  for (int i = 0; i < kBuiltinTypeCount; ++i) {
    std::unique_ptr<XmlSimple> t(NvoBuiltinType(names[i]));
    ASSERT_NE(t, nullptr) << ToUtf8(names[i]);
    EXPECT_EQ(t->GetCode(), codes[i]) << ToUtf8(names[i]);
  }
}

// A pattern must match the whole value, so "926-AAA" fails after a good start. Alternatives are
// retried: for (ab|a)b on "ab" the first branch takes both letters and leaves no b, so the second
// must be tried. A '-' at either edge of a class is a plain character. The dot takes U+00E9 but
// not U+20AC. Malformed patterns, such as an open group, an open class, reversed bounds or a
// leading '*', match nothing.
TEST(XmlSimple, Patterns) {
  struct Case {
    const char16_t* pattern;
    const char16_t* value;
    int match;
  } cases[] = {
      {u"\\d{3}-[A-Z]{2}", u"926-AA", 1}, {u"\\d{3}-[A-Z]{2}", u"92-AA", 0},
      {u"\\d{3}-[A-Z]{2}", u"926-AAA", 0}, {u"\\d{3}-[A-Z]{2}", u"926-aA", 0},
      {u"\\d{3,4}-a[B-D]{2}", u"1242-aBC", 1}, {u"\\d{3,4}-a[B-D]{2}", u"12425-aBC", 0},
      {u"[^0-9]\\D.xa*b.*c", u"wzcxaaabdddc", 1}, {u"[^0-9]\\D.xa*b.*c", u"1zcxbc", 0},
      {u"(a|b)+x", u"abx", 1}, {u"(a|b)+x", u"aaaax", 1}, {u"(a|b)+x", u"x", 0},
      {u"(a|b)+x", u"acx", 0}, {u"[-ae]x", u"-x", 1}, {u"[ae-]x", u"-x", 1}, {u"[ae-]x", u"bx", 0},
      {u"a?x", u"x", 1}, {u"a?x", u"aax", 0}, {u"a+x", u"aaax", 1}, {u"a*", u"", 1},
      {u"a{2,}", u"aaaaa", 1}, {u"a{2,}", u"a", 0}, {u"(ab|a)b", u"ab", 1},
      {u"(a|ab)(c|bcd)", u"abcd", 1}, {u"x.y", u"x\u00e9y", 1}, {u"x.y", u"x\u20acy", 0},
      {u"\\.\\d", u".5", 1}, {u"\\.\\d", u"x5", 0},
      {u"(a", u"a", 0}, {u"[ab", u"a", 0}, {u"a{3,2}", u"aa", 0}, {u"*a", u"a", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(std::u16string(c.pattern) + u" ~ " + c.value));
    EXPECT_EQ(MatchPattern(c.pattern, c.value), c.match);
  }
  std::u16string longValue(50000, u'a');
  EXPECT_EQ(MatchPattern(u"a*", longValue.c_str()), 1) << "a long run costs no recursion";
  // There is no b in the value, so whatever length ".*" takes, the match has to end in failure.
  EXPECT_EQ(MatchPattern(u".*b", longValue.c_str()), 0);
}

// A document holding one element whose content is checked against a simple type given
// as schema text, and that type's helpers.
int CheckInSchema(const std::u16string& types, const std::u16string& type,
                  const std::u16string& value) {
  // The checked element and its schema share one document. The value is pasted in as markup, so it
  // must not contain '<' or a bare '&'.
  std::u16string text = u"<v>" + value + u"</v><schema xmlns='http://www.w3.org/2001/XMLSchema'>"
                        u"<element name='v' type='" + type + u"'/>" + types + u"</schema>";
  XmlDct doc;
  // -1 differs from both verdicts, so a text that fails to parse cannot pass for a refused value.
  if (!doc.Parse(text.c_str(), 1)) return -1;
  return XmlDct::Validate(&doc);
}

// A value must satisfy the base type and the facets together: for pequeno the base refuses 0 and
// the facet refuses 100, and for codigo "CD2" fits the pattern but is not among the enumerated
// values. Several enumeration facets are alternatives. A union is judged item by item: in "AK 12
// AL" estado accepts the letters and enteros the number. A restriction whose base does not exist
// refuses its values.
TEST(XmlSimple, RestrictionsListsAndUnions) {
  const std::u16string types =
      u"<simpleType name='pequeno'><restriction base='positiveInteger'>"
      u"<maxExclusive value='100'/></restriction></simpleType>"
      u"<simpleType name='rango'><restriction base='integer'><minInclusive value='10'/>"
      u"<maxInclusive value='20'/><minExclusive value='9'/></restriction></simpleType>"
      u"<simpleType name='estado'><restriction base='string'><enumeration value='AK'/>"
      u"<enumeration value='AL'/><enumeration value='AR'/></restriction></simpleType>"
      u"<simpleType name='codigo'><restriction base='string'><pattern value='[A-Z]{2}\\d'/>"
      u"<enumeration value='ZZ9'/><enumeration value='AB1'/></restriction></simpleType>"
      u"<simpleType name='enteros'><list itemType='integer'/></simpleType>"
      u"<simpleType name='dos'><restriction base='enteros'><length value='2'/></restriction></simpleType>"
      u"<simpleType name='mixto'><union memberTypes='estado enteros'/></simpleType>"
      u"<simpleType name='sinBase'><restriction base='noExiste'/></simpleType>";
  struct Case {
    const char16_t* type;
    const char16_t* value;
    int valid;
  } cases[] = {
      {u"pequeno", u"99", 1}, {u"pequeno", u"10", 1}, {u"pequeno", u"100", 0}, {u"pequeno", u"0", 0},
      {u"rango", u"10", 1}, {u"rango", u"20", 1}, {u"rango", u"21", 0}, {u"rango", u"9", 0},
      {u"estado", u"AR", 1}, {u"estado", u"AZ", 0}, {u"estado", u"ar", 0},
      {u"codigo", u"AB1", 1}, {u"codigo", u"ZZ9", 1}, {u"codigo", u"CD2", 0}, {u"codigo", u"ab1", 0},
      {u"enteros", u"12 34  56", 1}, {u"enteros", u"12 xy", 0}, {u"enteros", u"12 x", 1},
      {u"dos", u"10 20", 1}, {u"dos", u"10 20 30", 0}, {u"dos", u"10 20 7", 1},
      {u"mixto", u"AK 12 AL", 1}, {u"mixto", u"AK XX", 0},
      {u"sinBase", u"x", 0},
  };
  // Each row builds and parses its own document, so no verdict can depend on an earlier row.
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(std::u16string(c.type) + u" " + c.value));
    EXPECT_EQ(CheckInSchema(types, c.type, c.value), c.valid);
  }
}

// One checker serves every value of its type: the facets read once give each value its
// own verdict, whatever the values before it were.
TEST(XmlSimple, ACheckerKeepsNothingFromOneValueToTheNext) {
  // Here, unlike in the test before, one schema document serves all rows, so whatever a type keeps
  // after its first use is used again for the later values.
  XmlDct schema;
  ASSERT_EQ(schema.Parse(u"<schema xmlns='http://www.w3.org/2001/XMLSchema'><simpleType name='t'>"
                         u"<restriction base='string'><pattern value='[a-c]+\\d?'/><maxLength value='4'/>"
                         u"</restriction></simpleType><simpleType name='n'><restriction base='integer'>"
                         u"<minInclusive value='-5'/><maxExclusive value='8'/></restriction></simpleType>"
                         u"<simpleType name='l'><list itemType='n'/></simpleType></schema>", 1), 1);
  // Children are taken by index: t, n and l are the three simpleType elements in the order of the
  // text. The casts rely on the parser building XmlSch nodes for them.
  Elm* root = schema.GetChild(0);
  XmlSch* t = static_cast<XmlSch*>(root->GetChild(0));
  XmlSch* n = static_cast<XmlSch*>(root->GetChild(1));
  XmlSch* l = static_cast<XmlSch*>(root->GetChild(2));
  // Accepted and refused values alternate, so a verdict or item left over from the previous row
  // would show. "abcab" fits the pattern but has five characters where four are allowed, and the
  // empty text fails because '+' needs one. For n the lower bound -5 is included and the upper
  // bound 8 is not. The list l applies n's facets to its items, so 77 makes the whole value fail.
  struct Case {
    XmlSch* type;
    const char16_t* value;
    int valid;
  } cases[] = {
      {t, u"ab1", 1}, {t, u"abd", 0}, {t, u"abcab", 0}, {t, u"c", 1}, {t, u"", 0},
      {n, u"7", 1}, {n, u"8", 0}, {n, u"-5", 1}, {n, u"-6", 0}, {n, u"0", 1},
      {l, u"1 -5 77", 0}, {l, u"1 -5 7", 1}, {l, u"10 -10", 0}, {l, u"-4 x 3", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.value));
    // CheckValue is static and takes the type node itself, so no element or document with the
    // value is needed.
    EXPECT_EQ(XmlSch::CheckValue(c.type, c.value), c.valid);
  }
}

// Parsing accepts both declarations; the complaint about raro, which names itself as its type, is
// read from the schema document after a value has been checked against it.
TEST(XmlSimple, UnsupportedDeclarationsAreRecordedOnTheSchemaDocument) {
  XmlDct schema;
  ASSERT_EQ(schema.Parse(u"<schema><simpleType name='raro' type='raro'/>"
                         u"<simpleType name='x'><foo/></simpleType></schema>", 1), 1);
  XmlSch* raro = static_cast<XmlSch*>(schema.GetChild(0)->GetChild(0));
  // A simpleType without a checker lets values pass, so a caller learns of the bad declaration
  // from the error code and not from this result.
  EXPECT_EQ(XmlSch::CheckValue(raro, u"a"), 1) << "no checker: nothing refuses";
  EXPECT_EQ(schema.GetErrCode(), kErrBadDecl);
  EXPECT_EQ(schema.GetErrPos(), static_cast<size_t>(raro->GetPos()));
  // The schema element is a valid node but no simpleType, which gives 0, as a null type does. That
  // is the opposite of the result for a simpleType without a checker.
  XmlSch* notType = static_cast<XmlSch*>(schema.GetChild(0));
  EXPECT_EQ(XmlSch::CheckValue(notType, u"a"), 0) << "only a simpleType checks values";
  EXPECT_EQ(XmlSch::CheckValue(nullptr, u"a"), 0);
}

}  // namespace
