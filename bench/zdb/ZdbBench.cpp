// The current-generation client against the tests' server over loopback: 1,000 queued
// requests and one exec, next to the same frame bytes sent through the bare connection
// table (the client's own cost is the ratio of the two). The edit table's matching of
// search-index names to column names, alone and within a whole cursor page, at 1x, 2x and
// 4x sizes up to 100,000 of each.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ClsDb8.h"
#include "ObjDb8.h"
#include "db/DataSrc.h"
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
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

namespace {

constexpr int kQueued = 1000;
constexpr char16_t kStmt[] = u"select code, name, price from items where code = 42";

std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }

// The recording bridge without recording the tick list, which every queued request notes:
// a host's own cost, not the client's.
class QuietBridge : public RecordingMnjFrnScr {
public:
  intptr_t SetTimerObj(ScrPage, ObjExtern* obj, int) override { return reinterpret_cast<intptr_t>(obj); }
};

// The libraries' context as the engine gives it, over real TCP connections.
struct Client {
  Client() {
    OpenXmlH(&xml, &NetCnc(), api.Tbl());
    host.Api = api.Tbl();
    host.Cnc = &NetCnc();
    host.Xml = &xml;
    GetScrCtx().bridge = &bridge;
    GetScrCtx().host = &host;
    zdb::Env().host = &host;
    zdb::Env().drv = &drv;
    srv.keepReqs = false;
  }
  ~Client() {
    GetScrCtx().bridge = nullptr;
    GetScrCtx().host = nullptr;
    zdb::Env() = zdb::DbEnv{};
  }
  std::u16string Call(ObjExtern* o, const zchar* method, const std::vector<std::u16string>& args = {}) {
    o->BeginCall(method);
    std::vector<EXml*> held;
    for (const auto& a : args) {
      EXml* e = xml.NvoElm();
      e->SetVal(a.c_str());
      o->AddArg(e);
      held.push_back(e);
    }
    EXml* result = xml.NvoElm();
    int ok = 0, wait = 0;
    o->Invoke(1, 1, &ok, &wait, nullptr, nullptr, nullptr, result);
    std::u16string v = result->GetVal();
    xml.DelElm(result);
    for (EXml* e : held) xml.DelElm(e);
    return v;
  }

  XmlTbl xml{};
  ApiTblDouble api;
  HostCtx host;
  QuietBridge bridge;
  MnjScrDrv2 drv;
  ClsDb8 cls;
  SrvPeer srv;
};

void BM_QueuedRequestsThenExec(benchmark::State& state) {
  Client c;
  ObjExtern* o = c.cls.NvoObj(reinterpret_cast<ScrPage>(7));
  c.Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + Num(c.srv.Port())});
  for (auto _ : state) {
    for (int i = 0; i < kQueued; ++i) c.Call(o, u"stmt", {kStmt});
    if (c.Call(o, u"exec") != u"1") state.SkipWithError("exec failed");
  }
  state.SetItemsProcessed(state.iterations() * (kQueued + 1));
  c.cls.DelObj(o);
}
BENCHMARK(BM_QueuedRequestsThenExec)->Unit(benchmark::kMillisecond);

// ---- The same frame through the bare table ------------------------------------------------

void PutInt(std::string& b, int v) {
  const unsigned u = static_cast<unsigned>(v);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(u >> (8 * i)));
}

void PutTxt(std::string& b, const std::u16string& s) {
  PutInt(b, static_cast<int>(s.size()));
  for (char16_t ch : s) {
    b.push_back(static_cast<char>(ch & 0xFF));
    b.push_back(static_cast<char>(ch >> 8));
  }
}

// What the client writes for one request: the opcode, then the call as a token stream
// (its name, no value, one unnamed child holding the argument, the ends).
std::string RequestBytes(const std::u16string& name, const std::u16string* arg) {
  std::string b;
  PutInt(b, 8888);
  PutTxt(b, name);
  PutTxt(b, u"");
  if (arg) {
    PutTxt(b, u"elm");
    PutTxt(b, u"");
    PutTxt(b, *arg);
    PutTxt(b, u"end");
  }
  PutTxt(b, u"end");
  return b;
}

// The first requests one peer read, as text, to compare two senders.
std::u16string Read(SrvPeer& p, size_t n = kQueued + 1) {
  std::u16string s;
  const PeerSession got = p.Session(0);
  for (size_t i = 0; i < n && i < got.reqs.size(); ++i) {
    const PeerReq& r = got.reqs[i];
    s += Num(r.op) + u" " + r.tree.name + u"(" + r.tree.value + u")";
    for (const PeerTree& k : r.tree.kids) s += u" [" + k.name + u"=" + k.value + u"]";
    s += u";";
  }
  return s;
}

void BM_SameFrameThroughCncTbl(benchmark::State& state) {
  Client c;
  const std::u16string stmt = kStmt;
  std::string frame;
  for (int i = 0; i < kQueued; ++i) frame += RequestBytes(u"stmt", &stmt);
  frame += RequestBytes(u"exec", nullptr);
  CncTbl& t = NetCnc();
  auto greet = [&](int port) {
    void* cnc = t.Open(u"127.0.0.1", port, 0, 0);
    t.PackSendBegin(cnc);
    t.SendTxt(cnc, u"Servicio80");
    EXml* login = c.xml.NvoElm();
    c.xml.SendTree(login, cnc);
    c.xml.DelElm(login);
    return cnc;
  };
  EXml* reply = c.xml.NvoElm();
  {
    // Once, before timing: both senders put the same requests on the wire.
    SrvPeer byClient, byTable;
    ObjExtern* o = c.cls.NvoObj(reinterpret_cast<ScrPage>(7));
    c.Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + Num(byClient.Port())});
    for (int i = 0; i < kQueued; ++i) c.Call(o, u"stmt", {kStmt});
    c.Call(o, u"exec");
    c.cls.DelObj(o);
    void* cnc = greet(byTable.Port());
    t.SendBytes(cnc, frame.data(), static_cast<int>(frame.size()));
    t.PackSendEnd(cnc);
    t.PackRecvBegin(cnc);
    c.xml.RecvTree(reply, cnc, 1);
    t.PackRecvEnd(cnc);
    t.Close(cnc);
    if (Read(byClient) != Read(byTable) || byTable.ReqCount(0) != kQueued + 1) {
      state.SkipWithError("the frames differ from the client's");
      c.xml.DelElm(reply);
      return;
    }
  }
  void* cnc = greet(c.srv.Port());
  for (auto _ : state) {
    t.SendBytes(cnc, frame.data(), static_cast<int>(frame.size()));
    t.PackSendEnd(cnc);
    t.PackRecvBegin(cnc);
    c.xml.RecvTree(reply, cnc, 1);
    t.PackRecvEnd(cnc);
    t.PackSendBegin(cnc);
    if (!t.IsOpen(cnc)) state.SkipWithError("connection lost");
  }
  state.SetItemsProcessed(state.iterations() * (kQueued + 1));
  t.Close(cnc);
  c.xml.DelElm(reply);
  // The server read exactly the requests the client would have sent.
  if (c.srv.ReqCount(0) != static_cast<size_t>(state.iterations()) * (kQueued + 1))
    state.SkipWithError("the server read other requests");
}
BENCHMARK(BM_SameFrameThroughCncTbl)->Unit(benchmark::kMillisecond);

// ---- Index names against column names -----------------------------------------------------

// n column names and n index names naming them in another case and in reverse order.
struct Names {
  explicit Names(size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (i) colText += u",";
      colText += u"Col_";
      colText += Num(static_cast<long long>(i));
      idx.emplace_back(u"COL_");
      idx.back() += Num(static_cast<long long>(n - 1 - i));
      if (i) idxText += u",";
      idxText += idx.back();
    }
  }
  std::u16string colText, idxText;
  std::vector<std::u16string> idx;
};

void BM_IndexNamesByColumns(benchmark::State& state) {
  XmlTbl xml{};
  OpenXmlH(&xml, &NetCnc(), nullptr);
  const size_t n = static_cast<size_t>(state.range(0));
  const Names names(n);
  EXml* cols = xml.NvoElm();
  for (size_t i = 0; i < n; ++i) cols->AddChild(u"r", (u"Col_" + Num(static_cast<long long>(i))).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(ByColumnNames(cols, names.idx));
  state.SetComplexityN(state.range(0));
  xml.DelElm(cols);
}
BENCHMARK(BM_IndexNamesByColumns)->Arg(25'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity();

// A whole first page of a table bound to a cursor whose server answers n columns and n
// search indexes: the exchange, the answer in the table's form and the kept index names.
void BM_CursorPageWithIndexes(benchmark::State& state) {
  Client c;
  const size_t n = static_cast<size_t>(state.range(0));
  const Names names(n);
  PeerTree reply;
  reply.Set(u"z_ColName", names.colText).Set(u"z_index", names.idxText);
  c.srv.onTree = [&](const PeerSession&, const PeerReq&) { return reply; };
  TblRowProviderFn provider = nullptr;
  void* user = nullptr;
  void* grid = nullptr;
  c.bridge.setTblDataSrc = [&](ScrPage, const zchar*, void*, void* u, void* p, void* out) {
    user = u;
    provider = reinterpret_cast<TblRowProviderFn>(p);
    *static_cast<void**>(out) = &grid;
    return 1;
  };
  ObjExtern* o = c.cls.NvoObj(reinterpret_cast<ScrPage>(7));
  c.Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + Num(c.srv.Port())});
  c.Call(o, u"edittable", {u"ini", u"grid", u"table:T"});
  EXml* req = c.xml.NvoElm();
  req->AddChild(u"c", u"1");
  for (auto _ : state) {
    EXml* answer = c.xml.NvoElm();
    if (!provider || provider(user, req, answer) != 1) state.SkipWithError("no cursor page");
    c.xml.DelElm(answer);
  }
  state.SetComplexityN(state.range(0));
  c.xml.DelElm(req);
  c.cls.DelObj(o);
}
BENCHMARK(BM_CursorPageWithIndexes)->Arg(25'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
