// Script runs of the window with the real script engine (Zscr.so, loaded by name): a breakpoint
// stop reaches the debugger state and opens the editor in debug mode. (A call that a frame
// command suspends runs on the real bridge, in the bridge tests.)
#include <string>
#include <vector>

#include "HostCtx.h"
#include "WndFixture.h"
#include "scr/MnjScr.h"
#include "scr/ScrDebug.h"
#include "support/RecordingMnjFrnScr.h"
#include "zfrn/windows/frame/FrnEntry.h"

namespace {

// Records the stop line and the pairs of the debugger state the editor is opened with.
class DebugWnd : public RecordingVnt2 {
public:
  int stopLine = -1;
  int stopped = 0;
  std::vector<std::u16string> vars;
  int OpenEdt(int mode, const zchar* id, ScrDebug* dbg) override {
    if (dbg) {
      stopLine = dbg->GetStopLine();
      stopped = dbg->GetStopped();
      for (int i = 0; i < dbg->GetVarCnt(); ++i) vars.push_back(dbg->GetVarName(i));
    }
    return RecordingVnt2::OpenEdt(mode, id, dbg);
  }
};

class ScrRunTest : public WndTest {
public:
  ScrRunTest() {
    host.Api = api.Tbl();
    host.Xml = &LinkedXml();
    Frn().host = &host;
    Frn().bridge = &bridge;
    mgr = GetMnjScr();
  }
  ~ScrRunTest() override {
    for (Objeto* o : objs) mgr->DelObjScr(o);
    FrnCtx& f = Frn();
    if (f.scr) f.delMnjScr(f.scr);
    f.scr = nullptr;
    if (f.scrLib) api.tbl.LibFree(f.scrLib);
    f.scrLib = nullptr;
    f.bridge = nullptr;  // the fixture's own
  }
  Objeto* Make(const zchar* src) {
    int ok = 1;
    Objeto* o = mgr ? mgr->NvoObjScr(0, src, &ok, reinterpret_cast<ScrPage>(1), nullptr, 0)
                    : nullptr;
    if (o) objs.push_back(o);
    return o;
  }
  static int Step(Vnt2& w) {
    int r = -1;
    w.OnUser(&r, 0, 0);
    return r;
  }

  HostCtx host{};
  RecordingMnjFrnScr bridge;
  MnjScr* mgr = nullptr;
  std::vector<Objeto*> objs;
};

// Lines: 0 "class Main { var a,b;", 1 "fun Main { }", 2 "fun Go() {", 3 "a=1;", 4 "b=2;",
// 5 "} }".
constexpr const zchar* kSrc = u"class Main { var a,b;\rfun Main { }\rfun Go() {\ra=1;\rb=2;\r} }";

TEST_F(ScrRunTest, ABreakpointStopOfAQueuedCallOpensTheEditorWithItsLine) {
  ASSERT_NE(mgr, nullptr);
  Objeto* o = Make(kSrc);
  ASSERT_NE(o, nullptr);
  DebugWnd w;
  const int bps[] = {0, 0, 0, 0, 1, 0};
  w.GetEvnts()->AddScr(o, u"Go", 6, bps);
  Step(w);
  EXPECT_EQ(w.stopped, 1);
  EXPECT_EQ(w.stopLine, 4);
  EXPECT_EQ(w.CallsOf("OpenEdt").size(), 1u);
  EXPECT_EQ(w.CallsOf("OpenEdt")[0].substr(0, 16), u"OpenEdt|1|(null)") << "debug mode";
  EXPECT_TRUE(WndTest::Queued(w).empty()) << "a stopped call is done";
  ASSERT_FALSE(w.vars.empty());
  EXPECT_EQ(w.vars[0], u"a");
}

TEST_F(ScrRunTest, RunMainUsesTheWindowsBreakpoints) {
  ASSERT_NE(mgr, nullptr);
  Objeto* o = Make(u"class Main { var a;\rfun Main {\ra=1;\r} }");
  ASSERT_NE(o, nullptr);
  DebugWnd w;
  const int bps[] = {0, 0, 1};
  w.SetBreakLst(bps, 3);
  EXPECT_EQ(w.RunMain(o), 1);
  EXPECT_EQ(w.stopped, 1);
  EXPECT_EQ(w.stopLine, 2);
  Objeto* fresh = Make(u"class Main { var a;\rfun Main {\ra=1;\r} }");
  DebugWnd quiet;
  EXPECT_EQ(quiet.RunMain(fresh), 1);
  EXPECT_TRUE(quiet.CallsOf("OpenEdt").empty()) << "no breakpoints, no stop";
}

}  // namespace
