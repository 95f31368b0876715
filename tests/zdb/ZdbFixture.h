// A database-object fixture: the libraries' context over the platform double, real TCP
// connections and the linked XML library, the engine's host adapter over a recording
// bridge, and the tests' server; with helpers that call methods as the engine does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClsDb7.h"
#include "ClsDb8.h"
#include "HostCtx.h"
#include "MnjScrDrv2.h"
#include "ScrCtx.h"
#include "common/DbEnv.h"
#include "common/ObjDbBase.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/NetCnc.h"
#include "support/RecordingMnjFrnScr.h"
#include "support/SrvPeer.h"
#include "support/TempDir.h"
#include "xml/XmlTbl.h"

inline ScrPage Page() { return reinterpret_cast<ScrPage>(7); }

inline std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }

// What a call gave back.
struct CallOut {
  int r = 0;          // Invoke's result
  int ok = 0;         // complete
  int wait = 0;       // still waiting
  std::u16string val; // the result's value
  zdb::ElmPtr result; // the result element
};

class ZdbTest : public ::testing::Test {
protected:
  void SetUp() override {
    OpenXmlH(&xml, &NetCnc(), api.Tbl());
    host.Api = api.Tbl();
    host.Cnc = &NetCnc();
    host.Xml = &xml;
    GetScrCtx().bridge = &bridge;
    GetScrCtx().host = &host;
    zdb::Env().host = &host;
    zdb::Env().drv = &drv;
  }
  void TearDown() override {
    objs.clear();
    // The server's hooks run on its threads and may read the test's own members: every
    // connection is over before the test object goes (a closed client ends them at once).
    srv.WaitFor([&] {
      for (const PeerSession& s : srv.Sessions())
        if (!s.ended) return false;
      return true;
    });
    GetScrCtx().bridge = nullptr;
    GetScrCtx().host = nullptr;
    zdb::Env() = zdb::DbEnv{};
  }

  // ---- Objects --------------------------------------------------------------------------
  struct ObjDel {
    void operator()(ObjExtern* o) const { delete o; }
  };
  zdb::ObjDbBase* New8() { return Keep(cls8.NvoObj(Page())); }
  zdb::ObjDbBase* New7() { return Keep(cls7.NvoObj(Page())); }
  zdb::ObjDbBase* Keep(ObjExtern* o) {
    objs.emplace_back(o);
    return static_cast<zdb::ObjDbBase*>(o);
  }
  // Deletes an object before the fixture does.
  void Drop(ObjExtern* o) {
    for (auto& p : objs)
      if (p.get() == o) p.reset();
  }

  // ---- Calls as the engine makes them ---------------------------------------------------
  zdb::ElmPtr Txt(const std::u16string& v) {
    zdb::ElmPtr e(xml.NvoElm());
    e->SetVal(v.c_str());
    return e;
  }
  CallOut CallElms(ObjExtern* o, const zchar* method, const std::vector<EXml*>& args, int mode = 1,
                   const zchar* srvAddr = nullptr) {
    CallOut out;
    o->BeginCall(method);
    for (EXml* a : args) o->AddArg(a);
    out.result.reset(xml.NvoElm());
    out.r = o->Invoke(mode, 1, &out.ok, &out.wait, nullptr, nullptr, srvAddr, out.result.get());
    out.val = out.result->GetVal();
    return out;
  }
  CallOut Call(ObjExtern* o, const zchar* method, const std::vector<std::u16string>& args = {},
               int mode = 1, const zchar* srvAddr = nullptr) {
    std::vector<zdb::ElmPtr> held;
    std::vector<EXml*> raw;
    for (const auto& a : args) {
      held.push_back(Txt(a));
      raw.push_back(held.back().get());
    }
    return CallElms(o, method, raw, mode, srvAddr);
  }
  std::u16string Port() { return Num(srv.Port()); }
  // Connects to the tests' server.
  void Connect(ObjExtern* o, std::vector<std::u16string> more = {}) {
    std::vector<std::u16string> args{u"srv:127.0.0.1", u"prt:" + Port()};
    args.insert(args.end(), more.begin(), more.end());
    Call(o, u"connect", args);
  }
  // The calls of one kind recorded by the bridge ("SetVntBusy|7|0|0" ...).
  std::vector<std::u16string> BridgeCalls(const std::u16string& slot) {
    std::vector<std::u16string> out;
    for (const std::u16string& c : bridge.Calls())
      if (c.compare(0, slot.size() + 1, slot + u"|") == 0) out.push_back(c);
    return out;
  }

  XmlTbl xml{};
  ApiTblDouble api;
  HostCtx host;
  RecordingMnjFrnScr bridge;
  MnjScrDrv2 drv;
  ClsDb8 cls8;
  ClsDb7 cls7;
  SrvPeer srv;
  std::vector<std::unique_ptr<ObjExtern, ObjDel>> objs;  // before srv goes, they say goodbye
};
