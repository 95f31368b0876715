// Control libraries by tag: one load per tag, a failed load never retried, and names from
// a page refused unless they are plain library names.
#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "WndFixture.h"
#include "support/RecordingObjBs.h"
#include "zfrn/windows/frame/CtlLib.h"

namespace {

// The test program folder holds ZOzt.so.
std::string PluginDir() {
  // readlink writes no terminating zero, so the string is built from the returned length; a failed
  // call yields an empty name, and the result is then just the folder suffix.
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
  return p.substr(0, p.rfind('/')) + "/zfrn_windows_e2e";
}

// At file scope because RecordingLoad goes into the table as a plain function pointer and cannot
// carry state; the fixture clears it before each test.
std::vector<std::u16string> loads;  // every LibLoad the list asked for
void* (*realLoad)(const zchar*, int) = nullptr;
void* RecordingLoad(const zchar* name, int fatal) {
  loads.push_back(name ? name : u"(null)");
  return realLoad(name, fatal);
}

class CtlLibTest : public WndTest {
public:
  CtlLibTest() {
    loads.clear();
    api.libDir = PluginDir();
    // The original loader must be saved before the slot is replaced, otherwise RecordingLoad would
    // call itself without end.
    realLoad = api.tbl.LibLoad;
    api.tbl.LibLoad = RecordingLoad;
  }
  ~CtlLibTest() override {
    // The destructor body runs before the members and the base are destroyed, so the list frees
    // its modules while the table in api still exists.
    lst.FreeAll(api.Tbl());
  }
  CtlLibLst lst;
  RecordingObjBs host;

  // RTLD_NOLOAD gives a handle only if the module is already in the process, so asking for the
  // counts cannot load it by accident. dlclose then gives back the extra reference. A failed
  // ASSERT leaves this helper alone, with the caller's numbers unchanged.
  void Made(int* made, int* deleted) {
    void* m = dlopen((PluginDir() + "/ZOzt.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(m, nullptr) << "ZOzt.so is loaded";
    auto counts = reinterpret_cast<void (*)(int*, int*, int*)>(dlsym(m, "ZOztCounts"));
    ASSERT_NE(counts, nullptr);
    counts(made, deleted, nullptr);
    dlclose(m);
  }
};

TEST_F(CtlLibTest, ElementsOfOneTagShareTheLibraryOfTheFirst) {
  CtlLib* a = lst.Find(u"zt");
  BotonVrt* c1 = a->NvoCtl(&host, u"ZOzt");
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(std::u16string(c1->GetTypeName()), u"zt");
  CtlLib* b = lst.Find(u"zt");
  EXPECT_EQ(a, b) << "one entry per tag";
  BotonVrt* c2 = b->NvoCtl(&host, u"ZOother");
  ASSERT_NE(c2, nullptr) << "the dll value counts only on the first load";
  EXPECT_EQ(loads, std::vector<std::u16string>{u"ZOzt"});
  int made = 0, deleted = 0;
  Made(&made, &deleted);
  a->GetDel()(c1);
  a->GetDel()(c2);
  int made2 = 0, deleted2 = 0;
  Made(&made2, &deleted2);
  // Compares living controls, not totals, so counts left by earlier tests do not matter: with 2
  // made and 0 deleted before, 2 made and 2 deleted after, both sides are 0.
  EXPECT_EQ(made2 - deleted2, made - deleted - 2);
  EXPECT_EQ(lst.GetCount(), 1);
}

TEST_F(CtlLibTest, AFailedTagIsNeverTriedAgain) {
  CtlLib* e = lst.Find(u"nosuch");
  EXPECT_EQ(e->NvoCtl(&host, nullptr), nullptr);
  EXPECT_EQ(e->IsFailed(), 1);
  // A page opened again asks the same list.
  EXPECT_EQ(lst.Find(u"nosuch")->NvoCtl(&host, u"ZOzt"), nullptr);
  // With no dll value the name is built from the tag, nosuch giving ZOnosuch. The second request
  // names a library that does exist, yet it adds no load because the entry is already marked
  // failed.
  EXPECT_EQ(loads, std::vector<std::u16string>{u"ZOnosuch"});
}

TEST_F(CtlLibTest, NamesThatAreNotPlainAreRefusedWithoutALoad) {
  const std::u16string long65(65, u'a');
  const std::u16string long64(64, u'a');
  struct Case {
    const char* note;
    const zchar* tag;
    const zchar* dll;
  };
  const Case cases[] = {
      {"a parent folder", u"t1", u"../x"},
      {"a folder, either separator", u"t2", u"a/b"},
      {"a backslash", u"t3", u"a\\b"},
      {"an extension", u"t4", u"x.so"},
      {"65 characters", u"t5", long65.c_str()},
      {"an absolute path", u"t6", u"/tmp/x"},
      {"a tag that makes no plain name", u"a-b", nullptr},
      {"empty", u"t7", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    CtlLib* e = lst.Find(c.tag);
    EXPECT_EQ(e->NvoCtl(&host, c.dll), nullptr);
    EXPECT_EQ(e->IsFailed(), 1);
  }
  // IsFailed alone cannot tell a refused name from a library that was not found; the empty load
  // list shows that the name was turned down first.
  EXPECT_TRUE(loads.empty()) << "no load was attempted";
  EXPECT_EQ(CtlLib::LibName(u"t", long64.c_str()), long64) << "64 characters are loaded";
  EXPECT_EQ(CtlLib::LibName(u"zt", nullptr), u"ZOzt");
}

TEST_F(CtlLibTest, TheListFreesEachLoadedModule) {
  std::vector<void*> freed;
  // Static because the lambda below must convert to a plain function pointer and so cannot
  // capture; it reaches the local vector through this pointer.
  static std::vector<void*>* sink;
  sink = &freed;
  api.tbl.LibFree = [](void* m) {
    sink->push_back(m);
    return dlclose(m) == 0 ? 1 : 0;
  };
  CtlLib* a = lst.Find(u"zt");
  BotonVrt* c = a->NvoCtl(&host, u"ZOzt");
  ASSERT_NE(c, nullptr);
  // The control goes before FreeAll, since its code and its delete function lie in the module
  // about to be unloaded.
  a->GetDel()(c);
  void* module = a->GetModule();
  // Puts a failed entry into the list as well. It has no module, so it must not add a call to
  // LibFree.
  lst.Find(u"nosuch")->NvoCtl(&host, nullptr);
  lst.FreeAll(api.Tbl());
  EXPECT_EQ(freed, std::vector<void*>{module}) << "only the loaded module";
  EXPECT_EQ(lst.GetCount(), 0);
}

}  // namespace
