// The XML family over element trees: reading, writing and deleting along paths.
#include <gtest/gtest.h>

#include "BiXml.h"
#include "zscr/builtins/XmlFns.h"

namespace {

constexpr int kE16 = 16;  // parameters after data of the e1 ... e16 forms

// r1 is the rich row: it has a value, an attribute and a child at once, so one tree can answer
// child counts, attribute counts and copies alike.
const char16_t* const kRows = u"<r0>a</r0><r1 id='1'>b<k/></r1><r2>c</r2>";

}  // namespace

// Each row names the function to call, so one loop covers counting and fetching. Show puts the
// kind of result before its content, which lets the table tell a count of 0 from an empty text.
TEST(XmlFns, ReadingAlongPaths) {
  Elm x = Parse(kRows);
  struct Row { XmlResult (*fn)(EXml*, const XmlArg*, int); std::initializer_list<const char16_t*> args; const char* want; const char* note; } rows[] = {
      {NXml, {}, "int 3", "children of data"},
      {NXml, {u"r1"}, "int 1", "children along a step"},
      {NXml, {u"r9"}, "int 0", "missing step"},
      {NXml, {u"", u"r1"}, "int 3", "steps stop at the first empty argument"},
      {NXmlAtt, {u"r1"}, "int 1", "attributes"},
      {GetXml, {u"r1"}, "xml r1=b[id=1]{k}", "copy of the element reached"},
      {GetXml, {u"r9"}, "txt ", "missing gives the empty text"},
      {GetXml, {u"r1[0]", u"k"}, "xml k", "occurrence 0 and a second step"},
      {GetXmlAtt, {u"r1", u"id"}, "txt 1", "attribute along a path"},
      {GetXmlAtt, {u"zz", u"id"}, "txt ", "missing path"},
      {GetXmlAtt, {u"r1", u"nope"}, "txt ", "missing attribute"},
      {GetXmlAtt, {}, "txt ", "no attribute name"},
  };
  // The rows share one tree, so a read that changed x would upset the rows after it.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Args a(r.args, kE16);
    EXPECT_EQ(Show(r.fn(x.get(), a.Data(), a.Count())), r.want);
  }
}

TEST(XmlFns, OccurrenceSyntax) {
  Elm x = Parse(u"<a>first</a><b/><a>second</a>");
  // Occurrences count from 0 among children of the same name. a[1] is therefore the second a,
  // although b stands between the two.
  Args second({u"a[1]"}, kE16), bad({u"a[-1]"}, kE16), noName({u"[1]"}, kE16);
  EXPECT_EQ(Show(GetXml(x.get(), second.Data(), kE16)), "xml a=second");
  EXPECT_EQ(Show(GetXml(x.get(), bad.Data(), kE16)), "txt ") << "negative occurrence";
  EXPECT_EQ(Show(GetXml(x.get(), noName.Data(), kE16)), "txt ") << "no name before [";
  // A negative occurrence never creates (it would be a huge unsigned count).
  XmlStep(x.get(), u"a[-1]", 1);
  // Still a, b, a: the refused step left the tree as it was parsed.
  EXPECT_EQ(x->GetChildCount(nullptr), 3u);
  // a[3] asks for the fourth a. Two exist, so two more are appended and the count by name goes
  // from 2 to 4.
  XmlStep(x.get(), u"a[3]", 1);
  EXPECT_EQ(x->GetChildCount(u"a"), 4u) << "create appends the missing occurrences";
}

TEST(XmlFns, TheLastParameterIsNeverAStep) {
  Elm x = Parse(u"<a><b><c/></b></a>");
  Args a({u"a", u"b"}, 2);
  EXPECT_EQ(Show(NXml(x.get(), a.Data(), 2)), "int 1") << "only a is a step";
}

// A number selects the operation, and the arguments before it are steps. Operations that address
// one child or attribute take its index from the next argument: r1, 5, 0 goes to r1 and names its
// child 0, which is s.
TEST(XmlFns, GetXmlXOperations) {
  Elm x = Parse(u"<r0 k='v'>a</r0><r1>b<s>deep</s></r1><r2>c</r2>");
  // The root gets a value and an attribute of its own so that the operations given without a step
  // have something to return.
  x->SetVal(u"top");
  x->SetAttVal(u"id", u"7");
  struct Row { std::initializer_list<const char16_t*> args; const char* want; const char* note; } rows[] = {
      {{u"0"}, "txt top", "value"},
      {{u"1"}, "txt x", "name"},
      {{u"2"}, "int 3", "child count"},
      {{u"3", u"1"}, "xml r1=b{s=deep}", "copy of a child"},
      {{u"3", u"9"}, "clear", "missing child"},
      {{u"4", u"2"}, "txt c", "child value"},
      {{u"5", u"1"}, "txt r1", "child name"},
      {{u"6"}, "int 1", "attribute count"},
      {{u"7", u"0"}, "txt 7", "attribute value"},
      {{u"8", u"0"}, "txt id", "attribute name"},
      {{u"8", u"5"}, "txt ", "missing attribute"},
      {{u"9"}, "xml unesc x=top[id=7]{r0=a[k=v] r1=b{s=deep} r2=c}", "unescaped copy"},
      {{u"r1", u"0"}, "txt b", "step then value"},
      {{u"r1", u"s", u"0"}, "txt deep", "two steps"},
      {{u"r1", u"5", u"0"}, "txt s", "step, then indexed operation"},
      {{u"zz", u"2"}, "int 0", "missing step"},
      {{u"zz", u"9"}, "clear", "missing step, copy"},
      {{u"r1[1]", u"0"}, "txt ", "no occurrence syntax"},
      {{u"42"}, "none", "unknown operation leaves the result"},
      {{}, "txt top", "no argument is operation 0"},
  };
  // The tree is shared here too. The row for operation 9 expects it whole after operation 3 has
  // handed out r1, so that result has to be a copy and not the child itself.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Args a(r.args, kE16);
    EXPECT_EQ(Show(GetXmlX(x.get(), a.Data(), kE16)), r.want);
  }
}

TEST(XmlFns, GetXmlXLooksAtSevenArguments) {
  Elm x = Parse(u"<a><b><c><d><e><f><g>v</g></f></e></d></c></b></a>");
  // Six steps and the operation fill the seven places; an eighth argument is not read.
  Args a({u"a", u"b", u"c", u"d", u"e", u"f", u"0", u"junk"}, kE16);
  // The value read is that of f, which has only the child g and no text. The empty result looks
  // the same as a missing path, so the next call is needed to prove that f was reached.
  EXPECT_EQ(Show(GetXmlX(x.get(), a.Data(), kE16)), "txt ");
  Args b({u"a", u"b", u"c", u"d", u"e", u"f", u"2"}, kE16);
  // Counting the children of f gives 1, for g; a path that broke off earlier would give 0.
  EXPECT_EQ(Show(GetXmlX(x.get(), b.Data(), kE16)), "int 1");
}

TEST(XmlFns, AddXmlRowsAndChildren) {
  Elm e = NewElm(u"e");
  {
    // A single argument is the value of a new row, named r and its position: the first call makes
    // r0, the second r1.
    Args a({u"line one"}, 19);
    AddXml(e.get(), a.Data(), 19);
    Args b({u"line two"}, 19);
    AddXml(e.get(), b.Data(), 19);
  }
  EXPECT_EQ(Tree(e.get()), "e{r0=line one r1=line two}");

  Elm f = NewElm(u"f");
  // The arguments are depth, name and value, then attribute names and values in pairs. The pair
  // with the empty name is dropped without ending the list, so k=w after it is still set.
  Args item({u"0", u"item", u"v", u"id", u"7", u"", u"skipped", u"k", u"w"}, 19);
  AddXml(f.get(), item.Data(), 19);
  // Depth 1 goes down one level before adding, so sub lands inside item and not beside it.
  Args sub({u"1", u"sub", u"w"}, 19);
  AddXml(f.get(), sub.Data(), 19);
  EXPECT_EQ(Tree(f.get()), "f{item=v[id=7 k=w]{sub=w}}");

  Elm g = NewElm(u"g");
  Args deep({u"2", u"z", u"v"}, 19);
  AddXml(g.get(), deep.Data(), 19);
  EXPECT_EQ(Tree(g.get()), "g") << "nothing added when the descent runs out of children";
}

// The last argument given is the value and those before it are steps: a, b, v creates a, then b
// inside it, and writes v there. An empty text that is given still counts as the value, so a with
// an empty text clears a.
TEST(XmlFns, SetXmlPathsAndValues) {
  struct Row { const char16_t* start; std::initializer_list<const char16_t*> args; const char* want; const char* note; } rows[] = {
      {u"", {u"a", u"b", u"v"}, "x{a{b=v}}", "steps created"},
      {u"<k/>", {u"v"}, "x=v", "own value, children removed"},
      {u"<a t='1'>old<k/></a>", {u"a", u""}, "x{a=}", "empty value clears value, children, attributes"},
      {u"<a t='1'>old</a>", {u"a", u"new"}, "x{a=new[t=1]}", "attributes stay with a text"},
      {u"<a/>", {u"a", u"", u"v"}, "x{a}", "an empty step changes nothing"},
      {u"", {u"a[1]", u"v"}, "x{a a=v}", "occurrence syntax creates"},
      {u"<a/>", {}, "x{a}", "no arguments: no change"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // SetXml changes the tree, so each row starts from its own.
    Elm x = Parse(r.start);
    Args a(r.args, kE16);
    SetXml(x.get(), a.Data(), kE16);
    EXPECT_EQ(Tree(x.get()), r.want);
  }
}

TEST(XmlFns, SetXmlWithAnXmlValue) {
  Elm x = Parse(u"<a t='1'>old<k/></a>");
  Elm v = Parse(u"<p>1</p><q/>", u"val");
  v->SetVal(u"w");
  v->SetAttVal(u"z", u"9");
  // The empty text only reserves the second place; the next lines make it carry the element and
  // its text. Both are borrowed from v, which must outlive the call.
  Args a({u"a", u""}, kE16);
  a.v[1].txt = v->GetVal();
  a.v[1].xml = v.get();
  SetXml(x.get(), a.Data(), kE16);
  // Value and children are replaced, so old and k are gone, while attributes are merged: t stays
  // and z is added. The name of the source, val, is not taken over.
  EXPECT_EQ(Tree(x.get()), "x{a=w[t=1 z=9]{p=1 q}}");
}

// Unlike SetXml, this adds to the children already there, so k stays in front of p and q. The
// second block uses src again and finds p and q still in it, which holds only if they are copied
// and not moved.
TEST(XmlFns, SetXml2CopiesChildren) {
  Elm src = Parse(u"<p>1</p><q/>", u"src");
  {
    Elm x = Parse(u"<k/>");
    Args a({u""}, 10);
    a.v[0].xml = src.get();
    SetXml2(x.get(), a.Data(), 10);
    EXPECT_EQ(Tree(x.get()), "x{k p=1 q}");
  }
  {
    // The source's own text and the arguments after it are the steps.
    Elm x = NewElm(u"x");
    src->SetVal(u"a");
    Args a({u"a", u"b"}, 10);
    a.v[0].xml = src.get();
    SetXml2(x.get(), a.Data(), 10);
    EXPECT_EQ(Tree(x.get()), "x{a{b{p=1 q}}}");
  }
  {
    Elm x = NewElm(u"x");
    Args a({u"plain text"}, 10);
    SetXml2(x.get(), a.Data(), 10);
    EXPECT_EQ(Tree(x.get()), "x") << "a source without XML children adds nothing";
  }
}

TEST(XmlFns, SetXmlAttAndReadBack) {
  Elm x = NewElm(u"x");
  // The last two arguments given are the attribute's name and value, and those before them are
  // steps. With just two, the attribute goes on the element itself.
  Args set({u"a", u"id", u"7"}, kE16);
  SetXmlAtt(x.get(), set.Data(), kE16);
  Args get({u"a", u"id"}, kE16);
  EXPECT_EQ(Show(GetXmlAtt(x.get(), get.Data(), kE16)), "txt 7");
  Args own({u"top", u"1"}, kE16);
  SetXmlAtt(x.get(), own.Data(), kE16);
  // A name alone stores an attribute without a value, which Tree shows as ~ to keep it apart from
  // an empty text.
  Args noValue({u"bare"}, kE16);
  SetXmlAtt(x.get(), noValue.Data(), kE16);
  EXPECT_EQ(Tree(x.get()), "x[top=1 bare=~]{a[id=7]}");
}

// A path deletes the element it reaches, and a path that leads nowhere changes nothing. Without a
// path the element itself stays but loses value, attributes and children, so that call has to come
// last on this shared tree.
TEST(XmlFns, RstXmlClearsOrDeletes) {
  Elm x = Parse(u"<a/><b>1</b><c/>");
  x->SetVal(u"v");
  x->SetAttVal(u"t", u"1");
  Args b({u"b"}, kE16);
  RstXml(x.get(), b.Data(), kE16);
  EXPECT_EQ(Tree(x.get()), "x=v[t=1]{a c}");
  Args missing({u"zz"}, kE16);
  RstXml(x.get(), missing.Data(), kE16);
  EXPECT_EQ(Tree(x.get()), "x=v[t=1]{a c}");
  Args none({}, kE16);
  RstXml(x.get(), none.Data(), kE16);
  EXPECT_EQ(Tree(x.get()), "x");
}

TEST(XmlFns, PruneFromTheLeavesUp) {
  // An element goes when it has no value, no child left and no attribute with text. b and c go
  // first, which empties a, so a goes too; j, i and h fall the same way. f loses g but is kept by
  // m=2, and then keeps its empty k as well.
  Elm x = Parse(u"<a><b/><c e=''/></a><d>1</d><f k='' m='2'><g/></f><h><i><j/></i></h>");
  Elm p = Parse(u"<r mode='clean'/>", u"p");
  ProcXml(x.get(), p.get());
  EXPECT_EQ(Tree(x.get()), "x{d=1 f[k= m=2]}");

  Elm y = Parse(u"<a/>");
  Elm q = Parse(u"<r mode='keep'/>", u"p");
  ProcXml(y.get(), q.get());
  EXPECT_EQ(Tree(y.get()), "x{a}") << "only mode clean prunes";
}

TEST(XmlFns, PruneWalksDeepTreesWithoutRecursion) {
  Elm x = NewElm(u"x");
  EXml* cur = x.get();
  // Moving cur to the new child makes one chain 100000 levels deep instead of a row of siblings.
  // No level holds a value, so the whole chain must go, and a walk with one call per level could
  // exhaust the stack.
  for (int i = 0; i < 100000; ++i) cur = cur->AddChild(u"n", nullptr);
  PruneXml(x.get());
  EXPECT_EQ(x->GetChildCount(nullptr), 0u);
}
