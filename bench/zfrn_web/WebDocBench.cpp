// The web document page: WzrdDocW writing the all-switches page next to its webPage run in
// the engine against SrvPeer (the wizard's cost once, the engine's on every request), and
// webPage over 500 branches and 500 types next to one of each (the page script's loops
// that write the lookup lists).
#include <cstdio>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "DocWData.h"
#include "support/SrvPeer.h"
#include "shared/ztext.h"
#include "support/WebEngine.h"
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

}  // namespace
