// Scripts that use the database classes through the engine, which loads Zdb8.so and
// Zdb7.so by name: a request that waits for its reply and resumes when the reader wakes the
// window, and the same request completed at once.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "Class.h"
#include "HostCtx.h"
#include "MnjScr2.h"
#include "ScrCtx.h"
#include "Variable.h"
#include "db/MnjDrv.h"
#include "db/MnjZdbs.h"
#include "db/Zdbs.h"
#include "scr/ClsExtern.h"
#include "scr/MnjScrDrv.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/NetCnc.h"
#include "support/RecordingMnjFrnScr.h"
#include "support/SrvPeer.h"
#include "xml/XmlTbl.h"

ZEXPORT MnjScr* NvoMnjScr(MnjFrnScr* bridge, HostCtx* host);
ZEXPORT void DelMnjScr(MnjScr* manager);

namespace {

ScrPage Page() { return reinterpret_cast<ScrPage>(3); }

// The libraries keep the first host record they are given for the whole process: the
// record and what it points to live as long as the process.
struct Process {
  Process() {
    OpenXmlH(&xml, &NetCnc(), api.Tbl());
    host.Api = api.Tbl();
    host.Cnc = &NetCnc();
    host.Xml = &xml;
  }
  XmlTbl xml{};
  ApiTblDouble api;
  HostCtx host;
  RecordingMnjFrnScr bridge;
};
Process& Proc() {
  static Process* p = new Process();  // never destroyed: a library may still hold it
  return *p;
}

class Scripts : public ::testing::Test {
protected:
  void SetUp() override {
    Proc().bridge.onVntBusy = [this](ScrPage, int flag, int) {
      std::lock_guard<std::mutex> l(m);
      if (!flag) ++wakes;
      cv.notify_all();
    };
    mgr = NvoMnjScr(&Proc().bridge, &Proc().host);
  }
  void TearDown() override {
    if (obj) mgr->DelObjScr(obj);
    DelMnjScr(mgr);
    Proc().bridge.onVntBusy = nullptr;
  }
  // Compiles and constructs the script's Main.
  Objeto* Make(const std::u16string& src) {
    int ok = 0;
    obj = mgr->NvoObjScr(0, src.c_str(), &ok, Page(), nullptr, 0);
    if (obj && !mgr->RunMain(obj, nullptr)) return nullptr;
    return obj;
  }
  // Runs a function in mode `mode` to its end; each time it stops short, waits for the
  // window to be woken before resuming it. Stops counts the passes that stopped short.
  std::u16string Run(const zchar* call, int mode, int* stops) {
    XmlTbl& xml = Proc().xml;
    EXml* res = xml.NvoElm();
    int done = 0, steps = 0, seen = 0;
    *stops = 0;
    int r = mgr->ExecFun(obj, call, mode, 1, &done, &steps, nullptr, nullptr, res, nullptr);
    while (r && !done && *stops < 50) {
      ++*stops;
      std::unique_lock<std::mutex> l(m);
      stoppedShort = true;
      cv.notify_all();
      if (!cv.wait_for(l, std::chrono::seconds(5), [&] { return wakes > seen; })) break;  // watchdog
      seen = wakes;
      l.unlock();
      r = mgr->ExecFun(obj, nullptr, mode, 0, &done, &steps, nullptr, nullptr, res, nullptr);
    }
    std::u16string v = done ? res->GetVal() : u"<not done>";
    xml.DelElm(res);
    return v;
  }
  std::u16string Member(const zchar* name) {
    Variable* v = obj ? obj->FindVar(name, -1, 0, 0) : nullptr;
    const zchar* t = v ? v->GetTxt() : nullptr;
    return t ? t : u"<none>";
  }
  std::u16string Source(const zchar* cls, const zchar* port) {
    return std::u16string(u"class Main { var z,r,v; fun Main { z=new ") + cls +
           u"; } fun Go() { z.connect(\"srv:127.0.0.1\",\"prt:" + port +
           u"\"); z.stmt(\"select 1\"); r=z.exec(); v=z.get(\"d\",\"a\"); z.close(); return v; } }";
  }

  MnjScr* mgr = nullptr;
  Objeto* obj = nullptr;
  SrvPeer srv;
  std::mutex m;
  std::condition_variable cv;
  int wakes = 0;
  bool stoppedShort = false;  // the run has returned before its end at least once
};

TEST_F(Scripts, AnExecWaitsForItsReplyAndResumes) {
  // The reply to exec is held until the run has stopped short, so a fast server can never
  // make the stop look missing; a run that never stops still fails once the hold times out.
  srv.onTree = [this](const PeerSession&, const PeerReq& q) {
    if (q.tree.name == u"exec") {
      std::unique_lock<std::mutex> l(m);
      cv.wait_for(l, std::chrono::seconds(5), [&] { return stoppedShort; });
    }
    PeerTree t;
    t.Add(u"d").Set(u"a", u"answer");
    return t;
  };
  const std::u16string port = FromUtf8(std::to_string(srv.Port()));
  ASSERT_NE(Make(Source(u"ZDB9", port.c_str())), nullptr);
  int stops = 0;
  EXPECT_EQ(Run(u"Go()", 0, &stops), u"answer");
  EXPECT_GE(stops, 1);  // the exec stopped the run until the reply came
  EXPECT_EQ(Member(u"r"), u"1");
  ASSERT_TRUE(srv.WaitFor([&] { return srv.Session(0).ended; }));
  const PeerSession s = srv.Session(0);
  ASSERT_EQ(s.reqs.size(), 3u);
  EXPECT_EQ(s.reqs[0].tree.name, u"stmt");
  EXPECT_EQ(s.reqs[0].tree.kids[0].value, u"select 1");
  EXPECT_EQ(s.reqs[1].tree.name, u"exec");
  EXPECT_EQ(s.reqs[2].op, 9999);
}

TEST_F(Scripts, ADirectCallCompletesAtOnce) {
  srv.onTree = [](const PeerSession&, const PeerReq&) {
    PeerTree t;
    t.Add(u"d").Set(u"a", u"now");
    return t;
  };
  const std::u16string port = FromUtf8(std::to_string(srv.Port()));
  ASSERT_NE(Make(Source(u"ZDB7", port.c_str())), nullptr);
  int stops = 0;
  EXPECT_EQ(Run(u"Go()", 1, &stops), u"now");
  EXPECT_EQ(stops, 0);
  ASSERT_TRUE(srv.WaitFor([&] { return srv.Session(0).ended; }));
  EXPECT_EQ(srv.Session(0).service, u"Servicio7");
}

}  // namespace

namespace {

// Last in the file: it rebinds the library context, which the tests above rely on when
// they share one process.
TEST(Exports, EveryEntryPointMakesAndFreesItsObject) {
  ApiTbl* api = Proc().api.Tbl();
  void* z8 = api->LibLoad(u"Zdb8", 0);
  void* z7 = api->LibLoad(u"Zdb7", 0);
  ASSERT_NE(z8, nullptr);
  ASSERT_NE(z7, nullptr);
  auto nva8 = reinterpret_cast<NvaClsDbFn>(api->LibGetProc(z8, "NvaClsDb8"));
  auto del8 = reinterpret_cast<DelClsDbFn>(api->LibGetProc(z8, "DelClsDb8"));
  auto nva7 = reinterpret_cast<NvaClsDbFn>(api->LibGetProc(z7, "NvaClsDb7"));
  auto del7 = reinterpret_cast<DelClsDbFn>(api->LibGetProc(z7, "DelClsDb7"));
  auto nvoDrv = reinterpret_cast<NvoMnjDrvFn>(api->LibGetProc(z8, "NvoMnjDrv"));
  auto delDrv = reinterpret_cast<DelMnjDrvFn>(api->LibGetProc(z8, "DelMnjDrv"));
  auto nvoSes = reinterpret_cast<NvoMnjZdb8sFn>(api->LibGetProc(z8, "NvoMnjZdb8s"));
  auto delSes = reinterpret_cast<DelMnjZdb8sFn>(api->LibGetProc(z8, "DelMnjZdb8s"));
  ClsExtern* c8 = nva8(&Proc().host, nullptr);
  ClsExtern* c7 = nva7(&Proc().host, nullptr);
  ASSERT_NE(c8, nullptr);
  ASSERT_NE(c7, nullptr);
  EXPECT_EQ(std::u16string(c8->GetName()), u"ZDB9");
  EXPECT_EQ(std::u16string(c7->GetName()), u"ZDB7");
  EXPECT_EQ(c7->IsExt(), 1);
  del8(c8);
  del7(c7);
  del8(nullptr);
  del7(nullptr);
  MnjDrv* drv = nvoDrv(&Proc().host, nullptr);
  ASSERT_NE(drv, nullptr);
  ClsExtern* viaDrv = drv->NvoCls(0);
  ASSERT_NE(viaDrv, nullptr);
  EXPECT_EQ(std::u16string(viaDrv->GetName()), u"ZDB9");
  EXPECT_EQ(drv->NvoCls(1), nullptr);
  drv->DelCls(viaDrv);
  drv->DelCls(nullptr);
  delDrv(drv);
  delDrv(nullptr);
  MnjZdbs* mgr = nvoSes(&Proc().host, 0);
  ASSERT_NE(mgr, nullptr);
  Zdbs* ses = mgr->NvoZdbs(1);
  ASSERT_NE(ses, nullptr);
  EXPECT_EQ(ses->OpenSes(u"start", nullptr), 0);
  mgr->DelZdbs(ses);
  mgr->DelZdbs(nullptr);
  delSes(mgr);
  delSes(nullptr);
  api->LibFree(z7);
  api->LibFree(z8);
}

}  // namespace
