// Classes: the class parser's errors, the first-error record and its message, lookups
// across classes, and instances.
#include <gtest/gtest.h>

#include "ScrTestUtil.h"

namespace {
TEST(Classes, DeclarationErrorsCarrySiteCodeAndPosition) {
  const struct {
    const zchar* src;
    int site, code;
    const char* note;
  } cases[] = {
      {u"@var x; class Main { fun Main { } }", 1073, 111, "top-level var"},
      {u"@fun f() { } class Main { fun Main { } }", 1076, 112, "top-level fun"},
      {u"class @{ fun Main { } }", 1070, 101, "no class name"},
      {u"class @while { }", 1070, 101, "reserved word"},
      {u"class Main @fun Main { } }", 1071, 102, "no {"},
      {u"class Main { @fun Main { x=1; }", 1072, 103, "class brace never matched"},
      {u"class Main { var x,y @z; }", 1075, 107, "names without a comma"},
      {u"class Main { var x,@,y; }", 1074, 114, "comma where a name was expected"},
      {u"class Main { var x,y,@x; }", 1074, 105, "repeated member"},
      {u"class Main { var a @= 1; }", 1075, 107, "members have no initialiser"},
      {u"class Main { @x,y }", 1077, 100, "no declaration"},
      {u"InstallDriver @ZDB8; class Main { }", 1083, 199, "InstallDriver without ("},
      {u"InstallDriver(ZDB8 @; class Main { }", 1084, 199, ""},
      {u"InstallDriver(ZDB8) @class Main { }", 1085, 199, ""},
      {u"class Main { var o; fun Main { o=new C; o.@nope(); } class C { fun f() { } } }", 1081, 106,
       "unknown method"},
      {u"class Main { var o; fun Main { o.@f(); } }", 1081, 106, "variable bound to no class"},
      {u"class Main { var o; fun Main { o=@C(1); } class C { } }", 1009, 115, "class name without new"},
      {u"class Main { var o; fun Main { o=new @Nope; } }", 1027, 101, "new of an unknown class"},
      {u"class Main { var o; fun Main { o=new C; o=new @C; } class C { } }", 1080, 119, "a second new"},
      {u"class Main { fun Main { new @C(); } class C { } }", 1080, 119, "new without a variable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note[0] ? c.note : ToUtf8(c.src));
    Unit u(c.src);
    EXPECT_EQ(u.ok, 0);
    EXPECT_EQ(u.site, c.site);
    EXPECT_EQ(u.code, c.code);
    EXPECT_EQ(u.pos, u.mark);
  }
}

TEST(Classes, MessageTextsByCode) {
  EXPECT_EQ(U16(ScrErrText(100)), u"syntax error");
  EXPECT_EQ(U16(ScrErrText(111)), u"global variable not alowed");
  EXPECT_EQ(U16(ScrErrText(116)), u"'\"' expected");
  EXPECT_EQ(U16(ScrErrText(121)), u"function name already used");
  EXPECT_EQ(U16(ScrErrText(113)), u"");
  EXPECT_EQ(U16(ScrErrText(199)), u"");
}

TEST(Classes, TheMessageQuotesThirtySourceCharacters) {
  Unit u(u"class Main { var x,y z;\r\tfun Main { } fun other() { } }");
  ASSERT_EQ(u.site, 1075);
  // From the position: "z;", the line end and the tab as blanks, then the rest up to 30.
  EXPECT_EQ(u.root->ErrMsg(), u"';' expected: z;  fun Main { } fun other() {");
  Unit end(u"class @{");  // five characters before the end
  EXPECT_EQ(end.root->ErrMsg(), u"class name expected: {");
  Unit drv(u"InstallDriver ZDB8; class Main { }");
  EXPECT_EQ(drv.root->ErrMsg().substr(0, 2), u": ");  // code 199 has no text
}

TEST(Classes, OnlyTheFirstErrorIsKeptUntilCleared) {
  Unit u(u"class Main { var x,x; var y,y; }");
  EXPECT_EQ(u.site, 1074);
  EXPECT_EQ(u.pos, 19);
  u.root->SetErr(1075, 107, 3);
  int site = 0, pos = 0;
  EXPECT_EQ(u.root->GetErr(&site, &pos), 105);
  EXPECT_EQ(site, 1074);
  u.root->ClrErr();
  EXPECT_EQ(u.root->GetErr(&site, &pos), 105);  // the code stays
  EXPECT_EQ(site, 0);
  u.root->SetErr(1075, 107, 3);
  EXPECT_EQ(u.root->GetErr(&site, &pos), 107);
  EXPECT_EQ(site, 1075);
  EXPECT_EQ(pos, 3);
}

TEST(Classes, UnitShapes) {
  // A stray "}" at the top level ends the unit.
  Unit stray(u"class Main { fun Main { } } } this is ignored");
  EXPECT_EQ(stray.ok, 1);
  // Members declared where they are refused are still added.
  Unit top(u"var x; class Main { }");
  EXPECT_EQ(top.ok, 0);
  EXPECT_NE(top.root->FindVar(u"x", -1, 0, 0), nullptr);
  // Main must stand at the top level.
  Unit nested(u"class Outer { class Main { fun Main { } } }");
  EXPECT_EQ(nested.ok, 1);
  EXPECT_EQ(nested.obj, nullptr);
  // A body may use classes and functions declared further down.
  Unit later(u"class Main { var r; fun Main { r=new B(); } class B { var v; fun B() { v=f(); } fun f() { return 3; } } }");
  EXPECT_EQ(later.ok, 1);
  // A nested class finds its sibling through the parent chain.
  Unit sib(u"class Main { var r; fun Main { r=new A(); } class A { var b; fun A() { b=new B(); } } class B { } }");
  EXPECT_EQ(sib.ok, 1);
  EXPECT_EQ(sib.RunMain(), 1);
}

TEST(Classes, LookupsByLengthAndScope) {
  Unit u(u"class Main { var ab,abc; fun Main { } class In { var q; } }");
  ASSERT_EQ(u.ok, 1);
  Class* m = u.root->FindCls(u"Main");
  EXPECT_EQ(U16(m->FindVar(u"ab.x", 2, 0, 0)->GetName()), u"ab");
  EXPECT_EQ(m->FindVar(u"ab", 3, 0, 0), nullptr);  // longer than the name
  EXPECT_EQ(m->FindVar(u"ab", 0, 0, 0), nullptr);
  EXPECT_EQ(m->FindVar(u"q", -1, 0, 0), nullptr);  // no hand-on to nested classes
  EXPECT_NE(m->FindCls(u"In"), nullptr);
  EXPECT_EQ(u.root->FindCls(u"In"), nullptr);
  EXPECT_EQ(u.obj->FindCls(nullptr), m);
}

TEST(Classes, InstancesOwnTheirMembers) {
  Unit u(u"class Main { var c; fun Main { c=new date(); } class date { var j1; fun date() { j1=33;} "
         u"fun calc() { return j1+2;} } }");
  ASSERT_EQ(u.ok, 1);
  ASSERT_EQ(u.RunMain(), 1);
  Variable* c = u.obj->FindVar(u"c", -1, 0, 0);
  auto* inst = static_cast<Objeto*>(c->GetObj());
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(U16(inst->FindVar(u"j1", -1, 0, 0)->GetTxt()), u"33");
  Variable copy(c, nullptr, nullptr);
  auto* other = static_cast<Objeto*>(copy.GetObj());
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, inst);
  other->FindVar(u"j1", -1, 0, 0)->SetInt(1);
  EXPECT_EQ(U16(inst->FindVar(u"j1", -1, 0, 0)->GetTxt()), u"33");
  // The class's own members are untouched by its instances.
  Class* date = u.root->FindCls(u"Main")->FindCls(u"date");
  EXPECT_EQ(U16(date->FindVar(u"j1", -1, 0, 0)->GetTxt()), u"");
}
}  // namespace
