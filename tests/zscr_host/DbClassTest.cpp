// The database class libraries as the engine loads them: chosen by InstallDriver and the
// class name, loaded once, created through their export with the host adapter, objects
// called (also when a call waits), ticked, and released through the library.
#include "HostFixture.h"
#include "scr/ObjExtern.h"

namespace {
struct Loads {
  std::vector<std::u16string> names;
  int frees = 0;
  void* last = nullptr;
  ApiTbl base;
};
Loads* g_loads = nullptr;

void* CountLoad(const zchar* name, int fatal) {
  g_loads->names.push_back(name ? name : u"");
  void* m = g_loads->base.LibLoad(name, fatal);
  if (m) g_loads->last = m;
  return m;
}

int CountFree(void* m) {
  if (m) ++g_loads->frees;
  return g_loads->base.LibFree(m);
}

using StatsFn = void (*)(int*, int*, int*, int*);

class DbClasses : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    api.libDir = ZSCR_TESTDB_DIR;
    loads.base = api.tbl;
    g_loads = &loads;
    api.tbl.LibLoad = CountLoad;
    api.tbl.LibFree = CountFree;
  }
  void TearDown() override {
    HostTest::TearDown();
    g_loads = nullptr;
  }
  // Classes made, classes deleted, objects alive, ticks, from the last library loaded.
  std::vector<int> Stats() {
    auto f = reinterpret_cast<StatsFn>(api.tbl.LibGetProc(loads.last, "TestDbStats"));
    std::vector<int> s(4);
    f(&s[0], &s[1], &s[2], &s[3]);
    return s;
  }
  Loads loads;
};

TEST_F(DbClasses, OneLoadServesEveryObject) {
  bridge.hasSrvAddr = true;
  bridge.srvAddr = u"127.0.0.1";
  Objeto* o = Make(u"InstallDriver(\"ZDB8\");\rclass Main { var z1,z2,r1,r2,k; fun Main { z1=new ZDB; z2=new ZDB; "
                   u"r1=z1.get(\"a\"); r2=z2.get(1,2); k=z1.keep(); } }");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(loads.names, std::vector<std::u16string>{u"Zdb8"});
  const std::vector<int> made = Stats();
  EXPECT_EQ(made[0], 2);  // every lookup of ZDB makes a class
  ASSERT_EQ(mgr->RunMain(o, nullptr), 1);
  EXPECT_EQ(Member(o, u"r1"), u"got:a@127.0.0.1");
  EXPECT_EQ(Member(o, u"r2"), u"got:1,2@127.0.0.1");
  EXPECT_EQ(Member(o, u"k"), u"alive");  // the adapter reached the bridge
  EXPECT_EQ(Stats()[2], 2);
  bool timer = false;
  for (const std::u16string& c : bridge.calls) timer |= c.rfind(u"SetTimerObj|1|", 0) == 0;
  EXPECT_TRUE(timer);
  // The keep-alive tick reaches the object.
  auto* z1 = static_cast<ObjExtern*>(o->FindVar(u"z1", -1, 0, 0)->GetObj());
  mgr->SendTick(z1);
  EXPECT_EQ(Stats()[3], 1);
  // Deleting the script object releases the objects and the classes through the library.
  mgr->DelObjScr(o);
  objs.clear();
  const std::vector<int> after = Stats();
  EXPECT_EQ(after[2], 0);
  EXPECT_EQ(after[1], after[0]);
  EXPECT_EQ(loads.names.size(), 1u);
}

TEST_F(DbClasses, AWaitingCallResumes) {
  Objeto* o = Make(u"class Main { var z,w; fun Main { z=new ZDB9; } fun Go() { w=z.wait(); return w; } }");
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(mgr->RunMain(o, nullptr), 1);
  int passes = 0, ok = 0;
  EXPECT_EQ(Exec(o, u"Go", &ok, &passes), u"waited");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(passes, 2);
}

TEST_F(DbClasses, DriverAndNameChooseTheLibrary) {
  EXPECT_NE(Make(u"InstallDriver(ZDB75); class Main { var z; fun Main { z=new ZDB; } }"), nullptr);
  EXPECT_EQ(loads.names, std::vector<std::u16string>{u"Zdb7"});
  EXPECT_NE(Make(u"class Main { var z; fun Main { z=new ZDB7; } }"), nullptr);
  EXPECT_NE(Make(u"class Main { var z; fun Main { z=new ZDB9; } }"), nullptr);
  EXPECT_EQ(loads.names, (std::vector<std::u16string>{u"Zdb7", u"Zdb8"}));
  int ok = 1;
  EXPECT_EQ(Make(u"class Main { var z; fun Main { z=new ZDB; } }", Page(), &ok), nullptr);  // no driver
  EXPECT_EQ(ok, 0);
  // A driver installed inside a nested class has no effect.
  EXPECT_EQ(Make(u"class Main { InstallDriver(ZDB8); var z; fun Main { z=new ZDB; } }", Page(), &ok), nullptr);
}

TEST_F(DbClasses, TheManagerFreesTheLibrariesItLoaded) {
  EXPECT_NE(Make(u"class Main { var z; fun Main { z=new ZDB9; } fun F() { var y=new ZDB7; } }"), nullptr);
  for (Objeto* obj : objs) mgr->DelObjScr(obj);
  objs.clear();
  DelMnjScr(mgr);
  EXPECT_EQ(loads.frees, 2);
  mgr = NvoMnjScr(&bridge, &host);  // a new manager loads afresh on demand
  EXPECT_NE(Make(u"class Main { var z; fun Main { z=new ZDB9; } }"), nullptr);
  EXPECT_EQ(loads.names.size(), 3u);
}

// Server mode loads the server-side variants, chosen by the platform's flag.
TEST_F(DbClasses, ServerModeLoadsTheServerVariants) {
  host.SrvMode = 1;
  int ok = 1;
  Make(u"class Main { var z; fun Main { z=new ZDB9; } }", Page(), &ok);
  api.tbl.SrvLibFlag = 1;
  DelMnjScr(mgr);
  mgr = NvoMnjScr(&bridge, &host);
  Make(u"class Main { var z; fun Main { z=new ZDB7; } }", Page(), &ok);
  EXPECT_EQ(loads.names, (std::vector<std::u16string>{u"ZSdb8", u"ZQdb7"}));
  EXPECT_EQ(api.exits, 2);  // neither exists here: the loader's fatal path was taken
}
}  // namespace
