// The web portal's index page: WzrdIndexW writing it, and its ini run in the engine (the
// whole portal built on every request), to set beside BM_RunAllSwitchesPage, the document
// page's webPage with every switch on.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace
