// Writing every shared block of a generated web page (the wizard's cost, once per page)
// next to running the page script that holds them in the real engine against SrvPeer (the
// web engine's cost, once per request: the batch, the lines and the join).
#include <string>

#include <benchmark/benchmark.h>

#include "EveryBlockPage.h"
#include "support/SrvPeer.h"
#include "support/WebEngine.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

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

}  // namespace
