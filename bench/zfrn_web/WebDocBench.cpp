// The web document page: WzrdDocW writing the all-switches page next to its webPage run in
// the engine against SrvPeer (the wizard's cost once, the engine's on every request), and
// webPage over 500 branches and 500 types next to one of each (the page script's loops
// that write the lookup lists); one save through the stand-in web engine over HTTP next to
// the same docSave batch sent by a bare script straight to SrvPeer.
#include <cstdio>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "DocWData.h"
#include "support/SrvPeer.h"
#include "shared/ztext.h"
#include "support/WebEngine.h"
#include "support/WebServer.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/wizards/web/WzrdDocW.h"

namespace {

std::u16string Write(const webtest::Kids& def) {
  XmlTbl& x = WebEngine::Xml();
  EXml* holder = x.NvoElm();
  holder->AddChild(u"r", nullptr);
  EXml* d = holder->AddChild(u"r2", nullptr);
  for (const auto& [n, v] : def) d->AddChild(n.c_str(), v.c_str());
  EXml* out = x.NvoElm();
  WzrdDocW(u"FAC", out, holder);
  std::u16string page = out->GetVal();
  x.DelElm(out);
  x.DelElm(holder);
  return page;
}

void BM_WriteAllSwitchesPage(benchmark::State& state) {
  size_t chars = 0;
  for (auto _ : state) chars = Write(webtest::AllOn(false)).size();
  state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_WriteAllSwitchesPage)->Unit(benchmark::kMicrosecond);

// webPage of a page over the given data sets, once per iteration.
void RunPage(benchmark::State& state, const webtest::Kids& def, int rows) {
  webtest::DocData data;
  data.branches = rows;
  data.types = rows;
  SrvPeer srv;
  srv.keepReqs = false;
  srv.onTree = [&](const PeerSession&, const PeerReq& q) { return q.tree.name == u"exec" ? data.Tree() : PeerTree(); };
  WebEngine web;
  web.SetServer(srv.Port());
  if (!web.Load(Write(def))) {
    state.SkipWithError("the page does not load");
    return;
  }
  size_t chars = 0;
  for (auto _ : state) {
    const std::u16string html = web.Call(u"webPage", {{u"data", u"{}"}});
    if (html == u"<not done>") {
      state.SkipWithError("webPage did not end");
      break;
    }
    chars = html.size();
  }
  state.counters["chars"] = static_cast<double>(chars);
}

void BM_RunAllSwitchesPage(benchmark::State& state) { RunPage(state, webtest::AllOn(false), 2); }
BENCHMARK(BM_RunAllSwitchesPage)->Unit(benchmark::kMillisecond);

void BM_RunPageWithRows(benchmark::State& state) {
  RunPage(state, {{u"group", u"Sales"}}, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RunPageWithRows)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);

// Prod.Total and NormalizeTbl over 1,000 item rows of a served page in jsdom, next to the
// same arithmetic over plain arrays, timed inside one node process (ms per round).
void BM_ItemGrid1000Rows(benchmark::State& state) {
  webtest::DocData data;
  SrvPeer srv;
  srv.onTree = [&](const PeerSession&, const PeerReq& q) { return q.tree.name == u"exec" ? data.Tree() : PeerTree(); };
  WebEngine web;
  web.SetServer(srv.Port());
  if (!web.Load(Write({{u"z_pginv", u"1"}}))) {
    state.SkipWithError("the page does not load");
    return;
  }
  const std::string page = "/tmp/zelv_web_bench_grid.html";
  std::ofstream(page, std::ios::binary) << ToUtf8(web.Call(u"webPage", {{u"data", u"{}"}}));
  double total = 0, normalize = 0, plain = 0;
  for (auto _ : state) {
    const std::string cmd = std::string("NODE_PATH=/usr/share/nodejs ") + ZELV_NODE + " " + ZELV_WEB_BENCH_DIR +
                            "/grid_bench.js " + page + " 5";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[256] = {};
    if (!p || !fgets(buf, sizeof buf, p) ||
        std::sscanf(buf, "total %lf normalize %lf plain %lf", &total, &normalize, &plain) != 3) {
      if (p) pclose(p);
      state.SkipWithError("node did not report");
      break;
    }
    pclose(p);
  }
  std::remove(page.c_str());
  state.counters["Total_ms"] = total;
  state.counters["Normalize_ms"] = normalize;
  state.counters["plain_ms"] = plain;
}
BENCHMARK(BM_ItemGrid1000Rows)->Iterations(1)->Unit(benchmark::kMillisecond);

// The server of the saves: the portal's session valid, docSave stored with folio 16.
void AnswerSaves(SrvPeer& srv) {
  srv.keepReqs = false;
  srv.onExec = [](const std::vector<PeerTree>& batch) {
    PeerTree t;
    for (const PeerTree& q : batch) {
      if (q.name == u"xsp") t.Add(u"datValidSession").Set(u"ok", u"1");
      if (q.name == u"sp" && !q.kids.empty() && q.kids[0].value == u"docSave") {
        t.Add(u"dRes").Set(u"ok", u"1").Set(u"z_folio", u"16");
        t.Add(u"datDoc").Add(u"z_folio", u"16");
      }
    }
    return t;
  };
}

// One invoice of one item line: save posts it, PagToXml maps it to the tree of the script.
constexpr const char16_t* kInvoiceJson =
    u"{\"z_user\":\"u1\",\"z_session\":\"s1\",\"branch\":\"01\",\"type\":\"FAC\",\"date\":\"2026-01-10\","
    u"\"currency\":\"USD\",\"rate\":\"1\",\"code\":\"C1\",\"NameAddr\":\"Ann\",\"total\":\"30\",\"tax\":\"4.8\","
    u"\"debit\":\"34.8\",\"amount\":\"34.8\",\"store\":\"S1\",\"items\":[{\"z_item\":\"I1\",\"z_q\":\"3\","
    u"\"z_unit\":\"pc\",\"z_price\":\"10\",\"z_amount\":\"30\",\"z_dscr\":\"Widget\"}]}";

void BM_SaveThroughStandIn(benchmark::State& state) {
  SrvPeer srv;
  AnswerSaves(srv);
  WebServer http;
  http.SetServer(srv.Port());
  webtest::Kids def = webtest::AllOn(false);
  for (auto& [n, v] : def)
    if (n == u"z_pgprt" || n == u"z_pgacc") v = u"0";
  if (!http.AddPage(u"docFACW.zpl", Write(def))) {
    state.SkipWithError("the page does not load");
    return;
  }
  const std::string body = "mode=save&data=" + WebUrlEnc(kInvoiceJson);
  for (auto _ : state) {
    const WebReply r = WebFetch(http.Port(), "POST", "/docFACW.zpl/Server", body, {{"Cookie", "zs=k1"}});
    if (r.status != 200 || r.body.find("{\"n\":\"ok\",\"v\":\"1\"}") == std::string::npos) {
      fprintf(stderr, "%d %s %s\n", r.status, r.body.c_str(), ToUtf8(http.Error()).c_str());
      state.SkipWithError("the save was not stored");
      break;
    }
  }
}
BENCHMARK(BM_SaveThroughStandIn)->Unit(benchmark::kMillisecond);

void BM_SaveBatchStraight(benchmark::State& state) {
  SrvPeer srv;
  AnswerSaves(srv);
  WebEngine web;
  web.SetServer(srv.Port());
  std::u16string s = u"\tInstallDriver(\"ZDB8\");\r\tclass Main {\r\t\tvar sys,frn,zdb,xmlDoc;\r"
                     u"\t\tfun Main(){ sys=new SYS; frn=new FRNT; zdb=new ZDB; zdb.connect(); }\r"
                     u"\t\tfun Save(eForm,eHeader){\r\t\t\trstXml(xmlDoc);\r";
  for (const char16_t* kv : {u"z_branch\",\"01", u"z_type\",\"FAC", u"z_date\",\"2026-01-10", u"z_currency\",\"USD",
                             u"z_rate\",\"1", u"z_code\",\"C1", u"z_nameaddr\",\"Ann", u"z_total\",\"30",
                             u"z_tax\",\"4.8", u"z_debit\",\"34.8", u"z_amount\",\"34.8", u"z_store\",\"S1"})
    s += u"\t\t\tsetXml(xmlDoc,\"" + std::u16string(kv) + u"\");\r";
  for (const char16_t* kv : {u"z_item\",\"I1", u"z_q\",\"3", u"z_unit\",\"pc", u"z_price\",\"10", u"z_amount\",\"30",
                             u"z_dscr\",\"Widget"})
    s += u"\t\t\tsetXml(xmlDoc,\"z_items\",\"r0\",\"" + std::u16string(kv) + u"\");\r";
  s += u"\t\t\tzdb.rst(\"dRes\"); zdb.rst(\"dDct\"); zdb.rst(\"datDoc\"); zdb.rst(\"dBranch\");\r"
       u"\t\t\tzdb.sp(\"docSave\",xmlDoc,\"update:\",\"data:dRes\",\"getDocData:datDoc\");\r"
       u"\t\t\tzdb.sp(\"orgBranch\",\"dBranch\"); zdb.sp(\"docType\",\"branch:\",\"group:\",\"field:\",\"stored:\","
       u"\"data:dDct\",\"datBranch:dBranch\");\r"
       u"\t\t\tzdb.exec();\r\t\t\treturn zdb.get(\"dRes\",\"ok\");\r\t\t}\r\t}\r";
  if (!web.LoadScript(s)) {
    state.SkipWithError("the script does not compile");
    return;
  }
  for (auto _ : state) {
    if (web.Call(u"Save") != u"1") {
      fprintf(stderr, "[%s] %s\n", ToUtf8(web.Call(u"Save")).c_str(), ToUtf8(web.Error()).c_str());
      state.SkipWithError("the save was not stored");
      break;
    }
  }
}
BENCHMARK(BM_SaveBatchStraight)->Unit(benchmark::kMillisecond);

}  // namespace
