// Scopes of many names: members, locals, one var list and parameters are found by name
// whatever their number, and a repeated name gives the error, at the position, that a scope
// of a few names gives.
#include <gtest/gtest.h>

#include <string>

#include "ScrTestUtil.h"

namespace {
enum class Kind { Members, Locals, VarList, Params };

std::u16string Num(int i) {
  std::u16string s;
  for (char c : std::to_string(i)) s += static_cast<zchar>(c);
  return s;
}

// A class Main whose scope of the kind holds n names x0 .. x(n-1). With twin, the name
// x(n/2) is declared once more at the end, marked '@'; without it, Main sets x(n-1) and
// x(n/2) and leaves their sum in r.
std::u16string ScopeSource(Kind kind, int n, bool twin) {
  const std::u16string last = u"x" + Num(n - 1), mid = u"x" + Num(n / 2);
  const std::u16string sum = last + u"=7; " + mid + u"=5; r=" + last + u"+" + mid + u";";
  std::u16string names;
  for (int i = 0; i < n; ++i) names += (i ? u"," : u"") + (u"x" + Num(i));
  switch (kind) {
    case Kind::Members:
      return u"class Main { var r," + names + (twin ? u",@" + mid : u"") + u"; fun Main { " +
             (twin ? u"" : sum) + u" } }";
    case Kind::Locals: {
      std::u16string body;
      for (int i = 0; i < n; ++i) body += u"var x" + Num(i) + u"=0; ";
      return u"class Main { var r; fun Main { " + body + (twin ? u"var @" + mid + u"=1;" : sum) + u" } }";
    }
    case Kind::VarList: {
      std::u16string list;
      for (int i = 0; i < n; ++i) list += (i ? u"," : u"") + (u"x" + Num(i) + u"=0");
      return u"class Main { var r; fun Main { var " + list + u"; " + (twin ? u"var @" + mid + u"=1;" : sum) +
             u" } }";
    }
    case Kind::Params:
      return u"class Main { var r; fun Main { r=F(); } fun F(" + names + (twin ? u",@" + mid : u"") +
             u") { " + (twin ? u"" : last + u"=7; " + mid + u"=5; return " + last + u"+" + mid + u";") +
             u" } }";
  }
  return u"";
}

// Below the size from which scopes are indexed, and well past it.
constexpr int kFew = 5, kMany = 3000;

TEST(Scopes, ManyNamesAreFoundLikeAFew) {
  const struct {
    Kind kind;
    const char* note;
  } cases[] = {
      {Kind::Members, "members"},
      {Kind::Locals, "locals"},
      {Kind::VarList, "one var list"},
      {Kind::Params, "parameters"},
  };
  for (const auto& c : cases) {
    for (int n : {kFew, kMany}) {
      SCOPED_TRACE(std::string(c.note) + ", " + std::to_string(n) + " names");
      const std::u16string src = ScopeSource(c.kind, n, false);
      Unit u(src.c_str());
      ASSERT_EQ(u.ok, 1) << "site " << u.site;
      EXPECT_EQ(u.RunMain(), 1);
      EXPECT_EQ(u.Member(u"r"), u"12");
    }
  }
}

TEST(Scopes, ARepeatedNameAmongManyGivesTheErrorOfAFew) {
  const struct {
    Kind kind;
    int site, code;  // a repeated parameter fails the unit without a site
    const char* note;
  } cases[] = {
      {Kind::Members, 1074, 105, "a repeated member"},
      {Kind::Locals, 1089, 105, "var of a local in scope"},
      {Kind::VarList, 1089, 105, "var of a name of an earlier list"},
      {Kind::Params, 0, 0, "a repeated parameter"},
  };
  for (const auto& c : cases) {
    for (int n : {kFew, kMany}) {
      SCOPED_TRACE(std::string(c.note) + ", " + std::to_string(n) + " names");
      Unit u(ScopeSource(c.kind, n, true).c_str());
      EXPECT_EQ(u.ok, 0);
      EXPECT_EQ(u.site, c.site);
      EXPECT_EQ(u.code, c.code);
      if (c.site) {
        EXPECT_EQ(u.pos, u.mark);
      }
    }
  }
}

// An instance finds its members through its class's index; a copy of the instance, through
// the same one.
TEST(Scopes, InstancesAndTheirCopiesFindManyMembers) {
  std::u16string names;
  for (int i = 0; i < kMany; ++i) names += u",m" + Num(i);
  const std::u16string src = u"class Main { var r,o,p; fun Main { o=new C; p=new C; o.Set(); p=o; r=p.Get(); } } "
                             u"class C { var a" + names + u"; fun Set() { m2999=40; m7=2; } "
                             u"fun Get() { return m2999+m7; } }";
  Unit u(src.c_str());
  ASSERT_EQ(u.ok, 1) << "site " << u.site;
  EXPECT_EQ(u.RunMain(), 1);
  EXPECT_EQ(u.Member(u"r"), u"42");
}
// What a name reads as its parse goes through nested scopes: the innermost declaration in
// scope wins, a scope's names go when it ends, a name is not known before its declaration,
// and what is not a local is the function's or the class's. A '@' marks the expected
// error; rows without a site give T()'s value, which runs the body as parsed again.
TEST(Scopes, ANameReadsWhatTheScopesAroundItDeclare) {
  const struct {
    const zchar* body;  // of fun T(a) in class Main { var m; ... class Cls { } }
    const zchar* want;  // T(3) when the unit compiles
    int site;           // else the error site, at '@'
    const char* note;
  } cases[] = {
      {u"var t = 0; for (var i = 0; i < a; i++) { var k = i * 2; t += k; } { var k = 10; t += k; } return t;",
       u"16", 0, "a name declared again in a later block reads its own slot"},
      {u"var t = 1; { var u = t + a; { var w = u * 2; t = w; } } return t;", u"8", 0,
       "outer names read from nested blocks"},
      {u"var x = 2; var 2 = 5; return x + 2;", u"7", 0, "a word read as a literal, then declared"},
      {u"var p = 1, q = p + a; return q;", u"4", 0, "a list item reads the item before it"},
      {u"m = a; var Ck = m * 2; return Ck + m;", u"9", 0, "a member, and a local beginning as a class"},
      {u"while (a < 5) a = a + 1; return a;", u"5", 0, "a parameter assigned"},
      {u"var Cls = 1; return @Cls;", nullptr, 1009, "a local named as a class is read as the class"},
      {u"var z = 1; { var @a = 2; } return z;", nullptr, 1089, "a local of a parameter's name"},
      {u"{ var @m = 1; }", nullptr, 1089, "a local of a member's name"},
      {u"var n = 1; { var @n = 2; }", nullptr, 1089, "a local of an outer local's name"},
      {u"@y = 1; var y = 2; return y;", nullptr, 1040, "assigned before its declaration"},
      {u"var v = @y; var y = 1;", nullptr, 1088, "read before its declaration"},
      {u"{ var y = 1; } @y = 2;", nullptr, 1040, "assigned after its block ended"},
      {u"for (var i = 0; i < 2; i++) { } return @i;", nullptr, 1088, "read after its loop ended"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const std::u16string src = std::u16string(u"class Main { var m; fun Main { } fun T(a) { ") + c.body +
                               u" } class Cls { } }";
    Unit u(src.c_str());
    if (c.site) {
      EXPECT_EQ(u.ok, 0);
      EXPECT_EQ(u.site, c.site);
      EXPECT_EQ(u.pos, u.mark);
      continue;
    }
    ASSERT_EQ(u.ok, 1) << "site " << u.site << " at " << u.pos;
    Variable out;
    EXPECT_EQ(u.Call(u"T", {u"3"}, &out), 1);
    EXPECT_EQ(U16(out.GetTxt()), c.want);
  }
}
}  // namespace
