// A stand-in for a database class library (built as Zdb8.so and Zdb7.so into a folder of
// its own): a class with three methods, objects that report to the host adapter, and a
// call that waits once before it completes.
#include <string>

#include "HostCtx.h"
#include "ZDefs.h"
#include "scr/ClsExtern.h"
#include "scr/MnjScrDrv.h"
#include "scr/ObjExtern.h"
#include "xml/EXml.h"

#ifndef ZDB_GEN
#define ZDB_GEN 8
#endif

namespace {
// What the test reads back through TestDbStats.
struct Stats {
  int classes = 0;   // made by the create export
  int deleted = 0;   // deleted by the destroy export
  int objects = 0;   // alive
  int invokes = 0;
  int ticks = 0;
};
Stats g_stats;
HostCtx* g_host = nullptr;
MnjScrDrv* g_drv = nullptr;

class DbObj;

class DbCls : public ClsExtern {
public:
  const zchar* GetName() override { return ZDB_GEN == 8 ? u"ZDB9" : u"ZDB7"; }
  int SetObjCls(Script*) override { return 0; }
  int IsExt() override { return 1; }
  ObjExtern* NvoObj(ScrPage page) override;
  void DelObj(ObjExtern* o) override { delete o; }
  int IsMethod(const zchar* n) override {
    const std::u16string s = n ? n : u"";
    return s == u"get" || s == u"wait" || s == u"keep";
  }
};

class DbObj : public ObjExtern {
public:
  DbObj(ScrPage page, ClsExtern* cls) : page_(page), cls_(cls) { ++g_stats.objects; }
  ~DbObj() override {
    --g_stats.objects;
    if (g_drv) g_drv->SetTimerObj(page_, this, -1);
  }
  const zchar* GetName() override { return cls_->GetName(); }
  int SetObjCls(Script*) override { return 0; }
  int IsExt() override { return 1; }
  ClsExtern* GetCls() override { return cls_; }
  void BeginCall(const zchar* m) override {
    method_ = m ? m : u"";
    args_.clear();
  }
  void AddArg(EXml* a) override {
    if (!args_.empty()) args_ += u",";
    args_ += a ? a->GetVal() : u"";
  }
  int Invoke(int, int restart, int* done, int* wait, int*, ScrDebug*, const zchar* srv, EXml* result) override {
    ++g_stats.invokes;
    if (method_ == u"wait" && !pending_) {  // a reply awaited: come back later
      pending_ = true;
      *done = 0;
      *wait = 1;
      return 1;
    }
    *done = 1;
    if (method_ == u"wait") {
      pending_ = false;
      result->SetVal(restart ? u"restarted" : u"waited");
    } else if (method_ == u"keep") {
      result->SetVal(g_drv && g_drv->IsKeepAlive() ? u"alive" : u"none");
    } else {
      result->SetVal((u"got:" + args_ + u"@" + std::u16string(srv ? srv : u"(none)")).c_str());
    }
    return 1;
  }
  int ExecVntCmd(const zchar*, EXml*) override { return 1; }
  const zchar* GetTxt() override { return nullptr; }
  void RunTick() override { ++g_stats.ticks; }

private:
  ScrPage page_;
  ClsExtern* cls_;
  std::u16string method_, args_;
  bool pending_ = false;
};

ObjExtern* DbCls::NvoObj(ScrPage page) {
  DbObj* o = new DbObj(page, this);
  if (g_drv) g_drv->SetTimerObj(page, o, 0);
  return o;
}
}  // namespace

#if ZDB_GEN == 8
ZEXPORT ClsExtern* NvaClsDb8(HostCtx* host, MnjScrDrv* drv) {
#else
ZEXPORT ClsExtern* NvaClsDb7(HostCtx* host, MnjScrDrv* drv) {
#endif
  if (!g_host) g_host = host, g_drv = drv;  // the first call's pointers are kept
  ++g_stats.classes;
  return new DbCls();
}

#if ZDB_GEN == 8
ZEXPORT void DelClsDb8(ClsExtern* cls) {
#else
ZEXPORT void DelClsDb7(ClsExtern* cls) {
#endif
  if (!cls) return;
  ++g_stats.deleted;
  delete cls;
}

ZEXPORT void TestDbStats(int* classes, int* deleted, int* objects, int* ticks) {
  *classes = g_stats.classes;
  *deleted = g_stats.deleted;
  *objects = g_stats.objects;
  *ticks = g_stats.ticks;
}
