// The web portal's index page: WzrdIndexW writing it, and its ini run in the engine (the
// whole portal built on every request), to set beside BM_RunAllSwitchesPage, the document
// page's webPage with every switch on; and its menu tree over a 2,000-entry answer in
// jsdom next to JSON.parse of that answer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "shared/ztext.h"
#include "support/SrvPeer.h"
#include "support/WebEngine.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/wizards/web/WzrdIndexW.h"

namespace {

// A portal of three languages.
std::u16string Portal() {
  XmlTbl& x = WebEngine::Xml();
  EXml* def = x.NvoElm();
  def->AddChild(u"kind", u"indexW");
  def->AddChild(u"r1", nullptr)->AddChild(u"tbl", u"Portal");
  def->AddChild(u"r2", nullptr)->AddChild(u"pag", nullptr)->SetAttVal(u"tit", u"Velmar Portal");
  def->AddChild(u"r3", nullptr);
  EXml* langs = def->AddChild(u"r4", nullptr);
  for (const char16_t* l : {u"ENGLISH", u"SPANISH", u"FRENCH"}) {
    EXml* e = langs->AddChild(u"l", nullptr);
    e->SetAttVal(u"lang", l);
    e->SetAttVal(u"Lang", l);
  }
  EXml* out = x.NvoElm();
  WzrdIndexW(out, def, nullptr, nullptr);
  std::u16string page = out->GetVal();
  x.DelElm(out);
  x.DelElm(def);
  return page;
}

void BM_WritePortal(benchmark::State& state) {
  size_t chars = 0;
  for (auto _ : state) chars = Portal().size();
  state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_WritePortal)->Unit(benchmark::kMicrosecond);

void BM_RunPortalIni(benchmark::State& state) {
  SrvPeer srv;  // Main connects, though ini asks nothing
  srv.keepReqs = false;
  WebEngine web;
  web.SetServer(srv.Port());
  if (!web.Load(Portal())) {
    state.SkipWithError("the page does not load");
    return;
  }
  size_t chars = 0;
  for (auto _ : state) {
    const std::u16string html = web.Call(u"ini");
    if (html == u"<not done>" || html.empty()) {
      state.SkipWithError("ini did not end");
      break;
    }
    chars = html.size();
  }
  state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_RunPortalIni)->Unit(benchmark::kMillisecond);

// A 2,000-entry menu received (parsed, built, its first level shown) and hot-key searched
// by Erp in jsdom, next to JSON.parse alone, timed inside one node process; the counters
// are milliseconds per round.
void BM_Menu2000Entries(benchmark::State& state) {
  SrvPeer srv;
  srv.keepReqs = false;
  WebEngine web;
  web.SetServer(srv.Port());
  if (!web.Load(Portal())) {
    state.SkipWithError("the page does not load");
    return;
  }
  const std::string page = "/tmp/zelv_web_bench_portal.html";
  std::ofstream(page, std::ios::binary) << ToUtf8(web.Call(u"ini"));
  double build = 0, search = 0, parse = 0;
  for (auto _ : state) {
    const std::string cmd = std::string("NODE_PATH=/usr/share/nodejs ") + ZELV_NODE + " " + ZELV_WEB_BENCH_DIR +
                            "/menu_bench.js " + page + " 10";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[256] = {};
    if (!p || !fgets(buf, sizeof buf, p) || std::sscanf(buf, "build %lf search %lf parse %lf", &build, &search, &parse) != 3) {
      if (p) pclose(p);
      state.SkipWithError("node did not report");
      break;
    }
    pclose(p);
  }
  std::remove(page.c_str());
  state.counters["build_ms"] = build;
  state.counters["search26_ms"] = search;
  state.counters["JSON_parse_ms"] = parse;
}
BENCHMARK(BM_Menu2000Entries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
