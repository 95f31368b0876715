// The slot store and element operations of the document model.
#include <gtest/gtest.h>

#include <memory>

#include "XmlFixture.h"
#include "zfrn/xml/Elm.h"

namespace {

TEST(Obj, SetStrGrowsWithNullSlotsAndCopyKeepsThem) {
  Obj o;
  o.SetStr(0, u"a");
  o.SetStr(1, u"b");
  // The length 2 cuts the text to xy. Writing slot 5 when two slots exist leaves 2 to 4 null,
  // which is not the same as empty.
  o.SetStr(5, u"xyz", 2);
  ASSERT_EQ(o.StrCnt(), 6u);
  for (size_t i = 2; i < 5; ++i) EXPECT_EQ(o.GetStr(i), nullptr) << i;
  EXPECT_EQ(U16(o.GetStr(5)), u"xy");
  // Numbers have their own slots: number 3 and text 3 do not disturb each other, and a number
  // never set reads 0.
  o.SetInt(3, 42);
  EXPECT_EQ(o.GetInt(0), 0);
  EXPECT_EQ(o.GetPos(), 0);

  Obj c;
  // Makes the target larger than the source, so the copy has to drop slots as well as fill them.
  c.SetStr(9, u"gone");
  c.Copy(&o);
  EXPECT_EQ(c.StrCnt(), 6u);
  EXPECT_EQ(U16(c.GetStr(1)), u"b");
  EXPECT_EQ(c.GetStr(3), nullptr);
  EXPECT_EQ(c.GetInt(3), 42);
  EXPECT_NE(c.GetStr(0), o.GetStr(0)) << "a copy owns its own texts";
}

// Parsed nodes keep their texts in their parse's shared storage: slots set or grown later,
// copies made from them, and the document freed under a copy must all leave every text
// whole (the sanitizer build sees any read of freed storage).
TEST(Obj, ParsedSlotsGrowAndCopiesOutliveTheirDocument) {
  // Held by pointer so that the document can be freed in the middle of the test while the copies
  // live on.
  auto doc = std::make_unique<XmlDct>();
  ASSERT_EQ(doc->Parse(u"<r a='1' b='x&amp;y'>\r\n  <c>t&lt;</c>\r\n</r>", 1), 1);
  Elm* r = doc->GetChild(0);
  Att* b = r->GetAtt(1);
  b->SetStr(kSlotText, u"replaced");
  // Slot 20 forces the text slots to grow to 21, and number 40 below grows the number slots to 41.
  // The parsed name and the apostrophe mark must survive the move.
  b->SetStr(20, u"far");
  b->SetInt(40, 7);
  EXPECT_EQ(U16(b->GetName()), u"b") << "slots read before the growth stay";
  EXPECT_EQ(b->GetInt(kIntApos), 1);
  EXPECT_EQ(b->StrCnt(), 21u);
  EXPECT_EQ(b->IntCnt(), 41u);

  Elm copy;
  copy.Copy(r, 0);
  Att a;
  a.Copy(r->GetAtt(0));
  // After this r and b point to freed nodes; just copy and a may be used.
  doc.reset();
  EXPECT_EQ(U16(copy.GetName()), u"r");
  EXPECT_EQ(U16(copy.GetAtt(1)->GetStr(kSlotText)), u"replaced");
  EXPECT_EQ(U16(copy.GetAtt(1)->GetStr(20)), u"far");
  EXPECT_EQ(U16(copy.GetStr(kSlotWsEnd)), u"\r\n");
  ASSERT_EQ(copy.GetChildCnt(), 1u);
  // The text is a child node of its own, so the path goes from the copied r to c and then to the
  // text, already decoded.
  EXPECT_EQ(U16(copy.GetChild(0)->GetChild(0)->GetStr(kSlotText)), u"t<");
  EXPECT_EQ(U16(a.GetStr(kSlotText)), u"1");
}

// Parsing a document again, or clearing a node, gives back the old storage; a parse that
// fails part way keeps what it read.
TEST(Obj, ReparsingAndClearingReleaseParsedStorage) {
  XmlDct doc;
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(doc.Parse(u"<a x='1'><b>text</b></a>", 1), 1);
    // Clearing a parsed node and then giving it a new text mixes both kinds of storage in one
    // node, which the next Parse has to release. Repeating it lets a leak or a double release
    // show.
    doc.GetChild(0)->Clear();
    EXPECT_EQ(doc.GetChild(0)->GetName(), nullptr);
    doc.GetChild(0)->SetStr(kSlotName, u"z");
  }
  // The input stops inside the text, so Parse answers 0, yet both open elements and the two
  // letters read so far remain.
  EXPECT_EQ(doc.Parse(u"<a x='1'><b>te", 1), 0);
  EXPECT_EQ(Picture(&doc), u"[a x=1[b[\"te\"]]]");
}

TEST(Obj, GetTxtEscapesExceptCdataBlocks) {
  struct Case {
    const char16_t* text;
    const char16_t* escaped;
    const char* note;
  } cases[] = {
      {u"a<b", u"a&lt;b", "plain text is escaped"},
      {u"a&\"'>", u"a&amp;&quot;&apos;&gt;", "all five characters"},
      {u"<![CDATA[a<b]]>", u"<![CDATA[a<b]]>", "a CDATA block is returned as it is"},
      {u"<![CDATA[x]]", u"&lt;![CDATA[x]]", "an unclosed block is ordinary text"},
      {u"\u00f1", u"\u00f1", "Latin-1 letters stay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Obj o;
    o.SetStr(kSlotText, c.text);
    // The argument 1 asks for the escaped form and 0 for the stored text.
    EXPECT_EQ(U16(o.GetTxt(1)), c.escaped);
    EXPECT_EQ(U16(o.GetTxt(0)), c.text);
  }
  // The name takes slot 0 and the text slot 1, so an object with just a name has no text to
  // return.
  Obj one;
  one.SetStr(kSlotName, u"n");
  EXPECT_EQ(one.GetTxt(1), nullptr) << "fewer than two text slots";
}

TEST(Obj, SetTxtDecodesEntitiesAndCharacterReferences) {
  struct Case {
    const char16_t* text;
    const char16_t* stored;
    const char* note;
  } cases[] = {
      {u"a&amp;b", u"a&b", "named entity"},
      {u"&lt;&#241;", u"<\u00f1", "table entries"},
      {u"&#65;&#x42;&#x1F600;", u"AB\U0001F600", "any decimal or hexadecimal reference"},
      {u"&#0;&#xD800;&#x110000;", u"&#0;&#xD800;&#x110000;", "no character: kept as written"},
      {u"& &x; &#; &#12", u"& &x; &#; &#12", "lone or unknown ampersands stay"},
      {u"<![CDATA[&amp;]]>", u"<![CDATA[&amp;]]>", "a CDATA block is stored undecoded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Obj o;
    // With 1 the text is decoded before it is stored. A reference above FFFF, such as 1F600,
    // becomes a surrogate pair.
    o.SetTxt(1, c.text, TxtLen(c.text));
    EXPECT_EQ(U16(o.GetStr(kSlotText)), c.stored);
  }
  Obj o;
  o.SetTxt(1, u"keep", 4);
  EXPECT_EQ(o.SetTxt(1, nullptr, 0), nullptr);
  EXPECT_EQ(U16(o.GetStr(kSlotText)), u"keep") << "a null text changes nothing when decoding";
  // Without decoding, the five characters are stored as they are.
  o.SetTxt(0, u"&amp;", 5);
  EXPECT_EQ(U16(o.GetStr(kSlotText)), u"&amp;");
}

// Builds <e> with the attributes given as name/value pairs.
std::unique_ptr<Elm> WithAtts(std::initializer_list<std::pair<const char16_t*, const char16_t*>> atts) {
  // Appends each pair at the end, so the order is kept and a name may occur twice. Names and
  // values are stored as given, without trimming or decoding.
  auto e = std::make_unique<Elm>();
  for (auto [n, v] : atts) {
    Att* a = e->InsAtt(e->GetAttCnt(), new Att);
    a->SetStr(kSlotName, n);
    a->SetStr(kSlotText, v);
  }
  return e;
}

TEST(Elm, FindAttTrimsTheGivenName) {
  // Stored names may hold blanks of their own: only the given name is trimmed.
  auto e = WithAtts({{u"idx", u"5"}, {u"id", u"1"}, {u"x", u"2"}, {u"a b", u"3"}, {u"c ", u"4"}});
  // idx is stored before id to catch a comparison that accepts a beginning: id must find 1 and not
  // 5. The stored name with a trailing blank cannot be found at all, since the name asked for
  // always loses its own.
  struct Case {
    const char16_t* name;
    const char16_t* value;  // null: not found
  } cases[] = {{u"id", u"1"},      {u"  id\t", u"1"},  {u"x", u"2"},     {u"   ", nullptr},
               {u"", nullptr},     {nullptr, nullptr}, {u"i", nullptr},  {u"ID", nullptr},
               {u"idx", u"5"},     {u"idx \t", u"5"},  {u"idxy", nullptr}, {u"id x", nullptr},
               {u"a b", u"3"},     {u"a b  ", u"3"},   {u"a", nullptr},  {u"c ", nullptr},
               {u"c", nullptr},    {u"\tc  ", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(U16(c.name)));
    Att* a = e->FindAtt(c.name);
    if (!c.value) {
      EXPECT_EQ(a, nullptr);
    } else {
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(U16(a->GetStr(kSlotText)), c.value);
    }
  }
}

TEST(Elm, SetAttSetsDecodedOrRemovesEveryAttributeOfTheName) {
  // Two attributes named x, with y between them, so replacing one and removing all can be told
  // apart.
  auto e = WithAtts({{u"x", u"1"}, {u"y", u"2"}, {u"x", u"3"}});
  Att* a = e->SetAtt(u"x", u"a&amp;b");
  ASSERT_EQ(a, e->GetAtt(0)) << "the first attribute of the name is replaced";
  EXPECT_EQ(U16(a->GetStr(kSlotText)), u"a&b");
  EXPECT_EQ(e->GetAttCnt(), 3u);

  // Both x go and y moves to position 0; removing just the first would leave two attributes.
  EXPECT_EQ(e->SetAtt(u"x", u"  \t"), nullptr);
  ASSERT_EQ(e->GetAttCnt(), 1u) << "a blank value removes every x";
  EXPECT_EQ(U16(e->GetAtt(0)->GetName()), u"y");

  e->SetAtt(u"new", u"v");
  EXPECT_EQ(U16(e->GetAtt(1)->GetName()), u"new");
  // A null name adds nothing, as the unchanged count shows.
  EXPECT_EQ(e->SetAtt(nullptr, u"v"), nullptr);
  EXPECT_EQ(e->GetAttCnt(), 2u);

  e->SetAttNum(u"n", 2);
  EXPECT_EQ(U16(e->FindAtt(u"n")->GetStr(kSlotText)), u"2");
  // Setting the default also removes the value 2 written before, so no old number stays behind.
  e->SetAttNum(u"n", 1);
  EXPECT_EQ(e->FindAtt(u"n"), nullptr) << "1 is the default and is never written";
  Elm::SetAttInt(e.get(), u"m", -45);
  EXPECT_EQ(U16(e->FindAtt(u"m")->GetStr(kSlotText)), u"-45");
}

TEST(Elm, DelElmIgnoresAnIndexOutOfRange) {
  Parsed p = ParseXml(u"<r><a/><b/></r>");
  Elm* r = p.doc->GetChild(0);
  r->DelElm(2);
  // Converted to size_t, -1 becomes the largest index, which must be refused like any other beyond
  // the end.
  r->DelElm(static_cast<size_t>(-1));
  ASSERT_EQ(r->GetChildCnt(), 2u);
  r->DelElm(0);
  ASSERT_EQ(r->GetChildCnt(), 1u);
  EXPECT_EQ(U16(r->GetChild(0)->GetName()), u"b");
}

TEST(Elm, InsertionsClampTheirIndex) {
  Elm e;
  // Index 5 in an empty element ends up at position 0. The next insertion at 0 then moves a to
  // position 1.
  Elm* a = e.InsElm(5, new Elm);
  Elm* b = e.InsElm(0, new Elm);
  EXPECT_EQ(e.GetChild(0), b);
  EXPECT_EQ(e.GetChild(1), a);
  EXPECT_EQ(e.GetChild(2), nullptr);
}

TEST(Elm, CopyIsDeepAndCanLeaveChildrenOut) {
  Parsed p = ParseXml(u"<r a='1'><b c='2'>t</b></r>");
  Elm* r = p.doc->GetChild(0);
  Elm copy;
  copy.Copy(r, 0);
  EXPECT_EQ(Picture(&copy), Picture(r));
  // The copied child must name the copy as its parent; a link to the old parent would dangle once
  // the source is freed below.
  EXPECT_EQ(copy.GetChild(0)->GetParent(), &copy);
  p.doc.reset();
  EXPECT_EQ(Picture(&copy), u"r a=1[b c=2[\"t\"]]") << "nothing is shared with the source";
  Elm flat;
  // With 1 the children are left out, while the name and the attributes are still copied.
  flat.Copy(&copy, 1);
  EXPECT_EQ(Picture(&flat), u"r a=1");
  // A null source leaves the present attributes alone.
  flat.CopyAtts(nullptr);
  EXPECT_EQ(flat.GetAttCnt(), 1u);
}

TEST(Elm, FindElmLooksOneLevelBelowChildrenOnly) {
  Parsed p = ParseXml(u"<r><x><b id='1'/></x><y><z><b id='deep'/></z></y></r>");
  Elm* r = p.doc->GetChild(0);
  Elm* b = r->FindElm(u"b", 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(U16(b->FindAtt(u"id")->GetStr(1)), u"1");
  // The second b lies three levels down, out of reach, so asking for index 1 finds nothing.
  EXPECT_EQ(r->FindElm(u"b", 1), nullptr);
  Parsed q = ParseXml(u"<r><y><z><b/></z></y></r>");
  EXPECT_EQ(q.doc->GetChild(0)->FindElm(u"b", 0), nullptr) << "a great-grandchild is not found";
}

TEST(Elm, FindElmDepthReportsTheLimit) {
  Parsed p = ParseXml(u"<r><a><b><c/></b></a></r>");
  Elm* r = p.doc->GetChild(0);
  // The flag tells a missing element from one not reached. c lies three levels below r, so a limit
  // of 5 finds it and leaves 0, while a limit of 2 stops early and sets 1.
  int limited = 0;
  EXPECT_NE(r->FindElmDepth(5, 0, u"c", &limited), nullptr);
  EXPECT_EQ(limited, 0);
  EXPECT_EQ(r->FindElmDepth(2, 0, u"c", &limited), nullptr);
  EXPECT_EQ(limited, 1);
}

TEST(Elm, SetIndentPutsTagsOnTheirOwnLines) {
  Parsed p = ParseXml(u"<r><c><g/></c></r>");
  Elm* r = p.doc->GetChild(0);
  // The argument is the level of r. Each level below adds one tab after the CR, so c gets one and
  // g two.
  r->SetIndent(0);
  Elm* c = r->GetChild(0);
  EXPECT_EQ(U16(r->GetStr(kSlotWsStart)), u"");
  EXPECT_EQ(U16(c->GetStr(kSlotWsStart)), u"\r\t");
  EXPECT_EQ(U16(c->GetStr(kSlotWsEnd)), u"\r\t");
  EXPECT_EQ(U16(c->GetChild(0)->GetStr(kSlotWsStart)), u"\r\t\t");
  EXPECT_EQ(c->GetChild(0)->GetStr(kSlotWsEnd), nullptr) << "no end tag without children";
  // The end tag of r follows that of c directly, without a line break.
  EXPECT_EQ(WriteXml(*p.doc), u"<r>\r\t<c>\r\t\t<g/>\r\t</c></r>");
}

TEST(ParseDim, ReadsUpToFourNumbers) {
  struct Case {
    const char16_t* text;
    int x, y, w, h;
  } cases[] = {{u"20,20,760,560", 20, 20, 760, 560},
               {u"40,7", 40, 7, 0, 0},
               {u" -5, +6 ,7", -5, 6, 0, 0},
               {u"1,2,3,4,5", 1, 2, 3, 4},
               {u"abc", 0, 0, 0, 0},
               {nullptr, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(U16(c.text)));
    // Starting at 9 shows that all four outputs are written, with 0 where no number was read. The
    // third row gives -5 and 6 but not 7: reading stops at the blank before the comma.
    int x = 9, y = 9, w = 9, h = 9;
    ParseDim(c.text, &x, &y, &w, &h);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

TEST(XmlDct, KeepsOnlyTheFirstErrorAndShowsItForAnOwner) {
  // Static, so that the handler can reach them without capturing anything.
  static std::u16string shown;
  static XmlSch* shownFor = nullptr;
  SetXmlErrShow([](XmlSch* owner, const zchar* text) {
    shownFor = owner;
    shown = text;
  });
  XmlSch owner;
  XmlDct doc(&owner);
  // The error is reported two levels below the document, so SetErr has to climb the parents to
  // find where to record it.
  XmlSch* leaf = doc.NvoElm()->NvoElm();
  XmlDct::SetErr(leaf, kErrNoEq, 7);
  // This later error must change neither the code nor the position kept from the first.
  XmlDct::SetErr(&doc, kErrEndTag, 9);
  EXPECT_EQ(doc.GetErrCode(), kErrNoEq);
  EXPECT_EQ(doc.GetErrPos(), 7u);
  EXPECT_EQ(shownFor, &owner);
  EXPECT_EQ(shown, u"mising '='");

  // Cleared so that a call made for the document without owner would be noticed.
  shownFor = nullptr;
  XmlDct silent;
  XmlDct::SetErr(&silent, kErrQuote, 1);
  EXPECT_EQ(silent.GetErrCode(), kErrQuote);
  EXPECT_EQ(shownFor, nullptr) << "a document without owner records silently";
  // The handler is shared by all documents, so it is removed before other tests run.
  SetXmlErrShow(nullptr);
}

TEST(XmlDct, ErrorTexts) {
  EXPECT_EQ(U16(XmlDct::ErrTxt(17)), u"mising ' \" '");
  EXPECT_EQ(U16(XmlDct::ErrTxt(22)), u"dato o elemento(s) fuera de lugar");
  EXPECT_EQ(U16(XmlDct::ErrTxt(1)), u"Elemento no valido");
  // 4 and 99 have no message and give an empty text.
  EXPECT_EQ(U16(XmlDct::ErrTxt(4)), u"");
  EXPECT_EQ(U16(XmlDct::ErrTxt(99)), u"");
}

}  // namespace
