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
}  // namespace
