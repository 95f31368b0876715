// Parameters, paths, tree escaping, comparison and merge.
#include <gtest/gtest.h>

#include "zxml/XmlTest.h"

namespace {

// An element whose children hold the parameter lists.
Elm Params(std::initializer_list<const char16_t*> lists) {
  Elm e = NewElm(u"args");
  // Parameter names stand inside the value text, so all children can share the name p.
  for (const char16_t* l : lists) e->AddChild(u"p", l);
  return e;
}

// head{cust[id=7]} or, with childId, head{cust{id=9}}.
Elm Context(bool childId) {
  Elm ctx = NewElm(u"ctx");
  // AddChild returns the new child, so the chain goes down one level with each call and cust ends
  // up below head.
  EXml* cust = ctx->AddChild(u"head", nullptr)->AddChild(u"cust", nullptr);
  if (childId)
    cust->AddChild(u"id", u"9");
  else
    cust->SetAttVal(u"id", u"7");
  return ctx;
}

TEST(Params, NamedItemsInTheChildrensValues) {
  Elm e = Params({u"a:1,b:'x,y'", u"n:(1,(2,3)),d:4", u"ab:no,e:", u"e:5,q:,r:'it\\'s'"});
  const struct {
    const char16_t* name;
    const char16_t* expected;
    const char* note;
  } rows[] = {
      {u"b", u"x,y", "quotes removed, quoted comma kept"},
      {u"d", u"4", "after a parenthesised item"},
      {u"n", u"(1,(2,3))", "nested parentheses keep their commas"},
      {u"a", u"1", "a longer name does not match a prefix"},
      {u"e", u"5", "an item ending the text needs a value character"},
      {u"q", u"", "an empty value ended by a comma matches"},
      {u"r", u"it's", "backslash escapes removed"},
      {u"zz", u"", "no child lists the name"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // Commas split items only outside quotes and parentheses: in "n:(1,(2,3)),d:4" the first
    // splitting comma is the one before d. The search goes on through later children, so e, which
    // has no value at the end of the third text, is read as 5 from the fourth.
    EXPECT_EQ(U16(e->GetParam(r.name, nullptr)), r.expected);
  }
  // A null name gives a null pointer, and the integer read turns that into 0.
  EXPECT_EQ(e->GetParam(nullptr, nullptr), nullptr);
  EXPECT_EQ(e->GetParamInt(u"d", nullptr), 4);
  EXPECT_EQ(e->GetParamInt(nullptr, nullptr), 0);
  EXPECT_DOUBLE_EQ(e->GetParamDbl(u"e", nullptr), 5);
}

TEST(Params, TheCacheHoldsTheLastReadOfEachName) {
  Elm e = Params({u"a:1,b:2"});
  const zchar* first = e->GetParam(u"a", nullptr);
  EXPECT_EQ(U16(first), u"1");
  const zchar* b = e->GetParam(u"b", nullptr);
  EXPECT_EQ(U16(e->GetParam(u"a", nullptr)), u"1");
  // The pointer b was taken before a was read again, so callers may hold the texts of different
  // names at the same time.
  EXPECT_EQ(U16(b), u"2");  // reading a again leaves b's text alone
  e->GetChildAt(0)->SetVal(u"a:3");
  // The read must follow the changed child text; a cached 1 would be stale here.
  EXPECT_EQ(U16(e->GetParam(u"a", nullptr)), u"3");
  EXPECT_EQ(e->GetAttCount(), 0u);  // the cache is private
}

TEST(Params, PathReferencesResolveInTheContext) {
  const struct {
    const char16_t* value;
    bool childId;
    const char16_t* named;
    const char16_t* positional;
    const char* note;
  } rows[] = {
      {u"p:_get(head,cust,id)", false, u"7", u"7", "the last step is an attribute"},
      {u"p:_get(head,cust,id)", true, u"9", u"", "named parameters fall back to a child"},
      {u"p:_GET(head,cust,id)", false, u"7", u"7", "the prefix in any case"},
      {u"p:_z_get(head,cust,id)", false, u"7", u"7", "the long prefix"},
      {u"p:_get(head,none,id)", false, u"", u"", "a missing step"},
      {u"p:'_get(head,cust,id)'", false, u"7", u"'_get(head,cust,id)'",
       "quoted: only named reads unquote"},
      {u"p:_get()", false, u"", u"", "no steps"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // The context is rebuilt for each row because id is an attribute of cust in some rows and a
    // child of it in others.
    Elm ctx = Context(r.childId);
    Elm named = Params({r.value});
    EXPECT_EQ(U16(named->GetParam(u"p", ctx.get())), r.named);
    // Positional parameters take the child's whole value.
    std::u16string whole(r.value);
    // Dropping the two characters "p:" leaves just the reference, since a positional read does not
    // look for a name.
    Elm pos = Params({whole.substr(2).c_str()});
    // A positional read looks for the last step among the attributes only, so the row with id as a
    // child gives 9 by name but an empty text here.
    EXPECT_EQ(U16(pos->GetParamAt(0, ctx.get())), r.positional);
  }
  Elm e = Params({u"p:_get(head,cust,id)"});
  // Without a context the reference comes back as plain text, and its parentheses keep the commas
  // from cutting it short.
  EXPECT_EQ(U16(e->GetParam(u"p", nullptr)), u"_get(head,cust,id)");  // no context
}

TEST(Params, PositionalReadsTakeTheWholeValue) {
  Elm e = Params({u"it\\'s", u"12", u"a:'q'"});
  EXPECT_EQ(U16(e->GetParamAt(0, nullptr)), u"it\\'s");
  EXPECT_EQ(e->GetParamIntAt(1, nullptr), 12);
  EXPECT_DOUBLE_EQ(e->GetParamDblAt(1, nullptr), 12);
  // Even a text in the form of a named item comes back whole, with its name and quotes.
  EXPECT_EQ(U16(e->GetParamAt(2, nullptr)), u"a:'q'");
  // A position past the last child reads as an empty text.
  EXPECT_EQ(U16(e->GetParamAt(9, nullptr)), u"");
  Elm named = Params({u"p:it\\'s"});
  EXPECT_EQ(U16(named->GetParam(u"p", nullptr)), u"it's");
}

TEST(Params, SetParamStoresWhatGetParamReads) {
  // Each value but the first could break a list if stored raw: a comma would split it, an
  // apostrophe would close the quotes, an open parenthesis would swallow the items after it, and a
  // final backslash would escape the closing quote.
  const char16_t* values[] = {u"plain", u"x,y", u"it's", u"(a,b", u"end\\", u"\"q\"\r\n", u""};
  for (const char16_t* v : values) {
    SCOPED_TRACE(ToUtf8(v));
    Elm e = Params({u"a:1,b:2,c:3"});
    e->SetParam(u"b", v);
    EXPECT_EQ(U16(e->GetParam(u"b", nullptr)), v);
    // The neighbours on both sides must survive, which shows that the new text replaced exactly
    // one item.
    EXPECT_EQ(U16(e->GetParam(u"a", nullptr)), u"1");
    EXPECT_EQ(U16(e->GetParam(u"c", nullptr)), u"3");
    EXPECT_EQ(e->GetChildCount(nullptr), 1u);  // replaced in place
  }
  Elm e = NewElm();
  e->SetParam(u"n", u"x,y");  // nothing lists n: a child holds it
  e->SetParamInt(u"i", -4);
  e->SetParamDbl(u"d", 0.25);
  // The item exists by now, so 5 replaces -4 in the same child and no fourth child appears.
  e->SetParam(u"i", u"5");
  // A null or empty name stores nothing, as the three children expected below show.
  e->SetParam(nullptr, u"x");
  e->SetParam(u"", u"x");
  EXPECT_EQ(Kids(e.get()), "r0=n:'x,y' r1=i:'5' r2=d:'0.25'");
  EXPECT_EQ(U16(e->GetParam(u"n", nullptr)), u"x,y");
  EXPECT_EQ(e->GetParamInt(u"i", nullptr), 5);
  EXPECT_DOUBLE_EQ(e->GetParamDbl(u"d", nullptr), 0.25);
}

TEST(Paths, FindPathWalksChildNames) {
  Elm tree = NewElm();
  EXml* b = tree->AddChild(u"a", nullptr)->AddChild(u"b", nullptr);
  Elm path = NewElm();
  // The steps are the values of the path's children; their names play no part.
  path->AddChild(nullptr, u"a");
  path->AddChild(nullptr, u"b");
  EXPECT_EQ(tree->FindPath(0, path.get()), b);
  EXPECT_EQ(tree->FindPath(1, path.get()), nullptr);  // no b directly below
  // The first argument is the number of leading steps to skip. With two steps, 2 or more leaves
  // nothing to walk, so the starting element itself is returned.
  EXPECT_EQ(tree->FindPath(2, path.get()), tree.get());
  EXPECT_EQ(tree->FindPath(9, path.get()), tree.get());
  EXPECT_EQ(tree->FindPath(0, nullptr), nullptr);
  path->AddChild(nullptr, u"");
  EXPECT_EQ(tree->FindPath(0, path.get()), nullptr);  // an empty step
}

TEST(Paths, SetPathCreatesTheSteps) {
  Elm src = NewElm(u"src", u"v");
  src->AddChild(u"k", u"1");
  Elm path = NewElm();
  path->AddChild(nullptr, u"skip");
  path->AddChild(nullptr, u"a");
  path->AddChild(nullptr, u"b");
  Elm e = NewElm(u"e");
  // Skipping one step leaves a and b. The last step receives the value and children of the source
  // but keeps its own name.
  e->SetPath(src.get(), 1, path.get());
  EXPECT_EQ(Tree(e.get()), "e{a{b=v{k=1}}}");
  e->SetPath(src.get(), 1, path.get());  // existing steps are reused, children appended
  EXPECT_EQ(Tree(e.get()), "e{a{b=v{k=1 k=1}}}");
  // A null source leaves the tree as it is, although the path is valid.
  e->SetPath(nullptr, 1, path.get());
  path->AddChild(nullptr, u"");
  e->SetPath(src.get(), 1, path.get());  // an empty step: nothing, not even a and b
  EXPECT_EQ(Tree(e.get()), "e{a{b=v{k=1 k=1}}}");
  // The path may be the element itself, whose children the walk creates.
  Elm self = NewElm();
  // The only step leads back to the child that holds it, so the copy overwrites the text x that
  // the step was read from.
  self->AddChild(u"x", u"x");
  self->SetPath(src.get(), 0, self.get());
  EXPECT_EQ(Tree(self.get()), "~{x=v{k=1}}");
}

TEST(Tree, EscapeAndUnescapeEveryValue) {
  Elm e = NewElm(u"n'ame", u"a\"b");
  e->SetAttVal(u"x", u"it's\r\n");
  e->SetAttVal(u"plain", u"abc");
  // An attribute with a null value must stay null through both directions and not turn into an
  // empty text.
  e->SetAttVal(u"unset", nullptr);
  e->AddChild(u"k", u"c:\\dir")->SetAttVal(u"q", u"'");
  const std::string before = Tree(e.get());
  e->EscTree();
  // Names are left alone, so n'ame keeps its bare apostrophe. CR and LF stay in the text and each
  // gets a backslash in front.
  EXPECT_EQ(Tree(e.get()),
            "n'ame=a\\\"b[x=it\\'s\\\r\\\n plain=abc unset=~]{k=c:\\\\dir[q=\\']}");
  e->UnescTree();
  EXPECT_EQ(Tree(e.get()), before);
}

TEST(Tree, IsEqualComparesContentOnly) {
  auto make = [] {
    Elm e = NewElm(u"root", u"1");
    e->SetAttVal(u"a", u"1");
    EXml* k = e->AddChild(u"k", u"v");
    k->AddChild(u"g", nullptr)->SetAttVal(u"x", u"1");
    return e;
  };
  Elm a = make(), b = make();
  EXPECT_EQ(a->IsEqual(b.get()), 1);
  b->SetVal(u"2");
  b->SetName(u"other");
  EXPECT_EQ(a->IsEqual(b.get()), 1);  // the roots' own names and values take no part
  const struct {
    // The lambdas capture nothing, so they convert to this plain function pointer.
    void (*change)(EXml*);
    const char* note;
  } changes[] = {
      {[](EXml* e) { e->GetChildAt(0)->GetChildAt(0)->SetAttVal(u"x", u"2"); }, "grandchild attribute"},
      {[](EXml* e) { e->GetChildAt(0)->SetVal(u"w"); }, "child value"},
      {[](EXml* e) { e->GetChildAt(0)->SetName(u"j"); }, "child name"},
      {[](EXml* e) { e->AddChild(u"k", u"v"); }, "child count"},
      {[](EXml* e) { e->SetAttName(0, u"b"); }, "attribute name"},
      {[](EXml* e) { e->SetAttVal(u"z", u""); }, "attribute count"},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.note);
    // A fresh tree for each change makes that change the only difference from a.
    Elm changed = make();
    c.change(changed.get());
    EXPECT_EQ(a->IsEqual(changed.get()), 0);
  }
  EXPECT_EQ(a->IsEqual(nullptr), 0);
}

TEST(Tree, MergeReplacesFirstChildOfEachName) {
  Elm e = NewElm(u"e");
  e->SetAttVal(u"a", u"old");
  e->SetAttVal(u"keep", u"k");
  e->AddChild(u"x", u"0")->SetAttVal(u"w", u"1");
  e->AddChild(u"y", u"y");
  e->AddChild(u"x", u"second");

  Elm src = NewElm(u"src", u"ignored");
  src->SetAttVal(u"a", u"new");
  src->AddChild(u"x", u"1");
  EXml* x2 = src->AddChild(u"x", u"2");
  x2->SetAttVal(u"m", u"1");
  x2->AddChild(u"g", u"g1")->AddChild(u"h", nullptr);
  x2->AddChild(u"g", u"g2");
  src->AddChild(u"z", u"new");
  src->AddChild(nullptr, u"anon");
  // Source children are taken in order, so x becomes 1 and then 2 in the same first place. The
  // replacement is complete: the old attribute w is gone. The second x of the target stays, names
  // it lacks are appended, and the source's own value is not carried over.
  e->Merge(src.get());
  EXPECT_EQ(Tree(e.get()), "e[a=new keep=k]{x=2[m=1]{g=g1{h} g=g2} y=y x=second z=new ~=anon}");
  e->Merge(nullptr);

  // The source may be part of the tree being merged into.
  Elm t = NewElm(u"t");
  EXml* inner = t->AddChild(u"inner", nullptr);
  inner->AddChild(u"inner", u"deep")->SetAttVal(u"a", u"1");
  // The merge replaces the very child that is its source, so the source's content must be taken
  // before that child is freed.
  t->Merge(inner);
  EXPECT_EQ(Tree(t.get()), "t{inner=deep[a=1]}");
}

}  // namespace
