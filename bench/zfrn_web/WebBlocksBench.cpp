// Writing every shared block of a generated web page (the wizard's cost, once per page)
// next to running the page script that holds them in the real engine against SrvPeer (the
// web engine's cost, once per request: the batch, the lines and the join).
#include <cstdio>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "EveryBlockPage.h"
#include "support/SrvPeer.h"
#include "support/WebEngine.h"
#include "xml/EXml.h"
#include "shared/ztext.h"
#include "xml/XmlTbl.h"
#include "zfrn/wizards/web/WzrdWebJsLib.h"

namespace {

struct Page {
  Page() {
    opts = WebEngine::Xml().NvoElm();
    opts->AddChild(texts.option.c_str(), texts.optValue.c_str());
  }
  ~Page() { WebEngine::Xml().DelElm(opts); }
  webtest::BlockTexts texts;
  EXml* opts = nullptr;
};

void BM_WriteEveryBlock(benchmark::State& state) {
  Page p;
  size_t chars = 0;
  for (auto _ : state) {
    const std::u16string s = webtest::EveryBlockPage(p.texts, p.opts);
    chars = s.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_WriteEveryBlock);

void BM_RunEveryBlockPage(benchmark::State& state) {
  Page p;
  SrvPeer srv;
  srv.keepReqs = false;
  srv.onTree = [&](const PeerSession&, const PeerReq& q) {
    return q.tree.name == u"exec" ? webtest::EveryBlockData(p.texts) : PeerTree();
  };
  WebEngine web;
  web.SetServer(srv.Port());
  if (!web.LoadScript(webtest::EveryBlockPage(p.texts, p.opts))) {
    state.SkipWithError("the page script does not compile");
    return;
  }
  size_t chars = 0;
  for (auto _ : state) {
    const std::u16string html = web.Call(u"webPage", {{u"data", u"{}"}});
    chars = html.size();
    if (html == u"<not done>") {
      state.SkipWithError("webPage did not end");
      break;
    }
  }
  state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_RunEveryBlockPage)->Unit(benchmark::kMillisecond);

// The client library's data tree over a 5,000-row answer (setJson, then a request over
// two columns with agrJson2) next to JSON.parse of the same text, timed inside one node
// process; the counters are milliseconds per round.
void BM_ZmlLoad5000Rows(benchmark::State& state) {
  std::u16string lines;
  WzrdWebJsLib(lines);
  // The lines' JavaScript: the call taken off, \" back to ", the image path spliced empty.
  std::u16string js;
  const std::u16string open = u"\t\t\taddXml(e,\"", close = u"\");\r", splice = u"\" & _z_srv & \"";
  for (size_t at = 0; (at = lines.find(open, at)) != std::u16string::npos;) {
    at += open.size();
    const size_t end = lines.find(close, at);
    std::u16string l = lines.substr(at, end - at);
    for (size_t k; (k = l.find(splice)) != std::u16string::npos;) l.erase(k, splice.size());
    for (size_t k = 0; (k = l.find(u"\\\"", k)) != std::u16string::npos; ++k) l.erase(k, 1);
    js += l + u"\n";
    at = end + close.size();
  }
  const std::string lib = "/tmp/zelv_web_bench_lib.js";
  std::ofstream(lib, std::ios::binary) << ToUtf8(js);
  double zml = 0, parse = 0;
  for (auto _ : state) {
    const std::string cmd = std::string(ZELV_NODE) + " " + ZELV_WEB_BENCH_DIR + "/zml_bench.js " + lib + " 20";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[256] = {};
    if (!p || !fgets(buf, sizeof buf, p) || std::sscanf(buf, "zml %lf parse %lf", &zml, &parse) != 2) {
      if (p) pclose(p);
      state.SkipWithError("node did not report");
      break;
    }
    pclose(p);
  }
  std::remove(lib.c_str());
  state.counters["setJson_agrJson2_ms"] = zml;
  state.counters["JSON_parse_ms"] = parse;
}
BENCHMARK(BM_ZmlLoad5000Rows)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
