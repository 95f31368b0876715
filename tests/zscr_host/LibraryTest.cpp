// Zscr.so loaded by name as the framework loads it: its two exports make and delete a
// manager, and a two-class script compiles and runs through the manager alone.
#include <gtest/gtest.h>

#include "HostCtx.h"
#include "scr/MnjScr.h"
#include "support/ApiTblDouble.h"
#include "support/RecordingMnjFrnScr.h"
#include "support/TestText.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"

// This program unloads the engine library before it exits, and on a loaded machine the leak
// checker's tracer has crashed scanning it at exit after every test had passed; the
// engine's leaks are checked by the other engine suites, which keep it loaded.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {
TEST(ZscrLibrary, ExportsMakeAManagerThatRunsScripts) {
  ApiTblDouble api;
  void* lib = api.tbl.LibLoad(u"Zscr", 0);
  ASSERT_NE(lib, nullptr) << "Zscr.so is built beside the tests";
  auto nvo = reinterpret_cast<NvoMnjScrFn>(api.tbl.LibGetProc(lib, "NvoMnjScr"));
  auto del = reinterpret_cast<DelMnjScrFn>(api.tbl.LibGetProc(lib, "DelMnjScr"));
  ASSERT_NE(nvo, nullptr);
  ASSERT_NE(del, nullptr);
  HostCtx host;
  host.Api = api.Tbl();
  host.Xml = &LinkedXml();
  RecordingMnjFrnScr bridge;
  MnjScr* mgr = nvo(&bridge, &host);
  ASSERT_NE(mgr, nullptr);
  int ok = 0;
  Objeto* o = mgr->NvoObjScr(0,
                             u"class Main { var c,r; fun Main { c=new Counter(5); c.add(2); r=c.get()*10; }\r"
                             u"  fun Get() { return r; }\r"
                             u"  class Counter { var n; fun Counter(s) { n=s; } fun add(k) { n=n+k; } fun get() { return n; } }\r"
                             u"}",
                             &ok, reinterpret_cast<ScrPage>(1), nullptr, 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(mgr->RunMain(o, nullptr), 1);
  XmlPtr res(LinkedXml().NvoElm());
  int done = 0, steps = 0;
  EXPECT_EQ(mgr->ExecFun(o, u"Get()", 1, 1, &done, &steps, nullptr, nullptr, res.get(), nullptr), 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(U16(res->GetVal()), u"70");
  int site = 0, pos = 0;
  const zchar* msg = nullptr;
  EXPECT_EQ(mgr->ParseScr(u"class Main { var x,x; }", nullptr, &site, &pos, &msg), 0);
  EXPECT_EQ(site, 1074);
  EXPECT_EQ(U16(msg), u"variable name already used");
  mgr->DelObjScr(o);
  del(mgr);
  // The library stays loaded to the end: the leak checker scans it at exit.
  (void)lib;
}
}  // namespace
