// Attribute lists (colon and equals forms) and expression tokens.
#include <gtest/gtest.h>

#include "zxml/XmlTest.h"

namespace {

// Drives the three text parsers of an element with tables of input, expected rendering and the
// reason for the row. Each row gets a fresh element, so numbering and leftovers cannot leak from
// one case to the next. The two list parsers write attributes, and items without a name become c0,
// c1 and so on; the token parser writes children named r0, r1 and so on. Separate tests cover what
// each parser keeps or clears, and texts that belong to the element being changed.
struct Row {
  const char16_t* text;
  const char* expected;
  const char* note;
};

TEST(ColonList, ItemsNamesAndValues) {
  const Row rows[] = {
      {u"a:1,b:'x,y',z", "a=1 b=x,y c0=z", "quoted commas, an unnamed item"},
      {u"a: 1,  b:2", "a=1   b=2", "leading value blanks skipped; the name keeps its blanks"},
      {u"'p,q',r", "c0=p,q c1=r", "a quote at the first position"},
      {u"a:it\\'s", "a=it\\'s", "an escaped quote opens nothing; the backslash stays"},
      {u"x:1,,", "x=1 c0= c1=", "empty items are coded too"},
      {u"a:b:c", "a=c", "only the text after the last colon is the value"},
      {u"a:'x", "", "an unclosed quote drops the unfinished item"},
      {u"a:1,b:'x", "a=1", "items before an unclosed quote stay"},
      {u"a:1 ", "a=1 ", "trailing blanks stay"},
      {u"a:''", "a=", "a quoted empty value"},
      {u"a:'", "", "a lone quote is unclosed"},
      {u"v:'a\\\\',w:2", "v=a\\\\ w=2", "an escaped backslash does not escape the closing quote"},
      {u":x", "=x", "an empty name before a colon"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Elm e = NewElm();
    e->ParseColonLst(r.text);
    // The rendering puts one blank between attributes, so blanks inside names add to it: "a: 1,
    // b:2" gives the name "  b" and therefore three blanks before b.
    EXPECT_EQ(Atts(e.get()), r.expected);
  }
}

TEST(ColonList, AddsToExistingAttributesAndCountsFromZeroEachCall) {
  Elm e = NewElm(u"e", u"v");
  e->SetAttVal(u"a", u"old");
  e->SetAttVal(u"keep", u"k");
  e->ParseColonLst(u"a:new,u");
  // The number of unnamed items restarts with each call, so w lands in c0 and overwrites the u
  // stored there by the call before.
  e->ParseColonLst(u"w");
  e->ParseColonLst(nullptr);
  // An empty text holds no item at all, while the text after the last comma of "x:1,," counts as
  // an empty one.
  e->ParseColonLst(u"");
  EXPECT_EQ(Atts(e.get()), "a=new keep=k c0=w");
  e->ParseColonLst(e->GetAttVal(u"a"));  // its own value as the text
  EXPECT_EQ(Atts(e.get()), "a=new keep=k c0=new");
}

TEST(EqList, WordsNamesAndQuotedValues) {
  const Row rows[] = {
      {u"a=1 b='two words' c", "a=1 b=two words c0=c", "the three kinds of item"},
      {u"x=1", "x=1", "a value that ends the text"},
      {u"a = 1", "c0=a c1== c2=1", "no blanks around the equals sign"},
      {u"a= 1", "a=1", "blanks after the equals sign are skipped"},
      {u"a='x y", "", "an unclosed quote drops the item and ends the list"},
      {u"k=v a='x", "k=v", "items before it stay"},
      {u"q='it\\'s' r", "q=it\\'s c0=r", "escaped quotes stay inside"},
      {u"  lead   trail  ", "c0=lead c1=trail", "blanks between items"},
      {u"e=", "e=", "an empty value at the end"},
      {u"a==b", "a==b", "a second equals sign belongs to the value"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Elm e = NewElm();
    e->ParseEqLst(r.text);
    // A blank ends an item, so "a = 1" is three unnamed items, and the second one, whose value is
    // the equals sign, prints as c1==.
    EXPECT_EQ(Atts(e.get()), r.expected);
  }
}

TEST(EqList, ClearsTheElementFirst) {
  Elm e = NewElm(u"n", u"v");
  e->SetAttVal(u"old", u"1");
  e->AddChild(u"kid", nullptr);
  e->ParseEqLst(u"a=1");
  // The value v, the attribute and the child are gone, but the name n stays.
  EXPECT_EQ(Tree(e.get()), "n[a=1]");
  // The argument points into attribute a, which this call removes; the result c0=1 requires the
  // text to outlive that removal.
  e->ParseEqLst(e->GetAttVal(u"a"));  // a text that the clearing frees
  EXPECT_EQ(Tree(e.get()), "n[c0=1]");
  e->ParseEqLst(nullptr);
  EXPECT_EQ(Tree(e.get()), "n");
}

TEST(Tokens, OperatorsWordsAndQuotes) {
  const Row rows[] = {
      {u"a+b*(c-1)", "r0=a r1=+ r2=b r3=* r4=( r5=c r6=- r7=1 r8=)", "operators split words"},
      {u"x = \" b\"", "r0=x r1== r2=\" b\"", "quoted blanks stay in the token"},
      {u"a<=b", "r0=a r1=< r2== r3=b", "<= is two tokens"},
      {u"   ", "", "white space only"},
      {u"\tx\r\ny  ", "r0=x r1=y", "TAB, CR and LF separate; trailing white space adds nothing"},
      {u"f('a,b';c)", "r0=f r1=( r2='a,b' r3=; r4=c r5=)", "a quoted operator"},
      {u"s'open to end", "r0=s'open to end", "an unclosed quote runs to the end"},
      {u"!%,/;>", "r0=! r1=% r2=, r3=/ r4=; r5=>", "each operator alone"},
      {u"it\\'s x", "r0=it\\'s r1=x", "an escaped quote opens nothing"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Elm e = NewElm();
    e->ParseTokens(r.text);
    // Unlike the list parsers, this one leaves the quotes in the token, so r2 of the second row
    // still has both of them.
    EXPECT_EQ(Kids(e.get()), r.expected);
  }
}

TEST(Tokens, ReplaceTheChildrenAndKeepAttributes) {
  Elm e = NewElm(u"t");
  e->SetAttVal(u"a", u"1");
  e->AddChild(u"old", nullptr);
  e->ParseTokens(u"x y");
  EXPECT_EQ(Tree(e.get()), "t[a=1]{r0=x r1=y}");
  // The new children can be found by name as well as by position, and both ways lead to the same
  // object.
  EXPECT_EQ(e->GetChild(u"r1", 0, 0, 0), e->GetChildAt(1));
  e->ParseTokens(e->GetChildAt(0)->GetVal());  // a text the deletion frees
  EXPECT_EQ(Kids(e.get()), "r0=x");
  // A null text still removes the children, but the attributes stay, whereas ParseEqLst clears
  // those too.
  e->ParseTokens(nullptr);
  EXPECT_EQ(Tree(e.get()), "t[a=1]");
}

}  // namespace
