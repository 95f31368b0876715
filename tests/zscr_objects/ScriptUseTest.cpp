// REP, SYS and WEB as scripts use them: compiled into a unit, called by the engine's call
// sequence, their answers read back from the members of Main.
#include <memory>

#include "BuiltinObjs.h"
#include "Class.h"
#include "ObjTest.h"
#include "Run.h"
#include "Variable.h"
#include "support/TempDir.h"

namespace {

class ScriptUse : public ObjTest {
protected:
  void SetUp() override {
    ObjTest::SetUp();
    SetBuiltinObjects(GetScrCtx());
  }
  // Compiles and runs Main of the source; the unit stays for reading members.
  bool Run(const std::u16string& src) {
    int ok = 1;
    root_ = std::make_unique<Class>(0, src.c_str(), &ok, kPage, nullptr, 0);
    if (!ok) return false;
    Class* main = root_->FindCls(u"Main");
    if (!main) return false;
    obj_ = std::make_unique<Objeto>(main);
    return RunMainOf(obj_.get(), nullptr) == 1;
  }
  std::u16string Member(const zchar* name) {
    Variable* v = obj_->FindVar(name, -1, 0, 0);
    return v ? U16(v->GetTxt()) : u"(none)";
  }
  void TearDown() override {
    obj_.reset();
    root_.reset();
    ObjTest::TearDown();
  }
  std::unique_ptr<Class> root_;
  std::unique_ptr<Objeto> obj_;
};

TEST_F(ScriptUse, ScriptsCallTheObjectsThroughTheEngine) {
  api_.fixedTime = ApiTblDouble::Time{2024, 3, 5, 2, 0, 0, 0, 0};
  TempDir dir;
  std::u16string path = dir.Wide("s.txt");
  ASSERT_TRUE(Run(u"class Main { var d,t,c,w,f,l;\r"
                  u" fun Main { var sys=new SYS; var rep=new REP; var web=new WEB;\r"
                  u"  d=sys.date(2024,2,30); t=sys.time(); c=sys.time(\"min\",\"10:25:07\");\r"
                  u"  rep.page(\"paper=letter\",\"copies=2\"); rep.set(\"cta\",\"22\");\r"
                  u"  w=web.ok();\r"
                  u"  sys.file(\"open\",\"" + path + u"\"); sys.file(\"write\",\"uno\",\"13_10\");\r"
                  u"  sys.file(\"open\",\"" + path + u"\"); l=sys.file(\"read\"); f=sys.file(\"read\");\r"
                  u" }\r}"));
  EXPECT_EQ(Member(u"d"), u"2024/02/29");
  EXPECT_EQ(Member(u"t"), u"00:00:00");
  EXPECT_EQ(Member(u"c"), u"25");
  EXPECT_EQ(Member(u"w"), u"0");
  EXPECT_EQ(Member(u"l"), u"uno");
  EXPECT_EQ(Member(u"f"), u"");
  // Every external call asks for the page's server address first; the rest is the objects'.
  std::vector<std::u16string> calls;
  for (const std::u16string& c : bridge_.Calls())
    if (c != u"GetSrvAddr|1") calls.push_back(c);
  EXPECT_EQ(calls,
            (std::vector<std::u16string>{
                u"GetWebReq|1",
                u"SetRepPage|(null)|1|0|0|0|0|0|0|100|100|0|0|0|0|0|0|2|0|0|0|0|(null)|1",
                u"SetRepVal|1|cta|22|(null)"}));
}

TEST_F(ScriptUse, AMethodTheClassDoesNotHaveIsACompileError) {
  struct Case {
    const zchar* src;
    const char* note;
  } cases[] = {
      {u"class Main { fun Main { var s=new SYS; s.reboot(); } }", "SYS"},
      {u"class Main { fun Main { var r=new REP; r.Print(); } }", "REP: names are case-sensitive"},
      {u"class Main { fun Main { var w=new WEB; w.send(); } }", "WEB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    int ok = 1;
    Class root(0, c.src, &ok, nullptr, nullptr, 0);
    EXPECT_EQ(ok, 0);
    int site = 0, pos = 0;
    EXPECT_EQ(root.GetErr(&site, &pos), 106);  // "function name expected"
    EXPECT_EQ(site, 1081);
  }
}

}  // namespace
