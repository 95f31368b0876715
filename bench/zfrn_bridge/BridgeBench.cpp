// 100,000 frn.get calls of a page script that fall through the page's elements to its
// variable store, beside the same lookups made in C++ (what the protocol itself costs).
#include <benchmark/benchmark.h>

#include <string>

#include "scr/MnjScr.h"
#include "shared/ztext.h"
#include "support/EnginePage.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/frame/FrnEntry.h"

namespace {

constexpr int kCalls = 100000;
constexpr int kSetAtts = 10000;

// The page's constructor makes the frame object and sets "v"; its functions are the work.
std::u16string BridgeText() {
  return u"<pag><grp id=\"g\"><txt id=\"a\">A</txt><txt id=\"b\">B</txt></grp><script>class Main { var "
         u"frn, x; fun Main { frn=new FRNT; frn.set(\"v\", \"12\"); } fun Go() { for (var "
         u"i=0;i<" + FromUtf8(std::to_string(kCalls)) + u";i++) x=frn.get(\"v\"); } fun Tint() { "
         u"for (var i=0;i<" + FromUtf8(std::to_string(kSetAtts)) + u";i++) frn.setAtt(\"g\", "
         u"\"bclr\", \"#00FF00\"); } }</script></pag>";
}

struct BridgePage : EnginePage {
  BridgePage() : EnginePage(BridgeText().c_str()) {
    if (Frn().scr && pag->ScrObj) Frn().scr->RunMain(pag->ScrObj, nullptr);
  }
};

// Runs the page script's function once per iteration; items are its frame-command calls.
void RunScript(benchmark::State& state, const zchar* call, int items) {
  BridgePage p;
  MnjScr* mgr = Frn().scr;
  if (!mgr || !p.pag->ScrObj) {
    state.SkipWithError("Zscr.so beside the benchmark");
    return;
  }
  for (auto _ : state) {
    int finished = 1, value = 0;
    mgr->ExecFun(p.pag->ScrObj, call, 0, 1, &finished, &value, nullptr, nullptr, nullptr,
                 nullptr);
    benchmark::DoNotOptimize(finished);
  }
  state.SetItemsProcessed(state.iterations() * items);
}

void ScriptGets(benchmark::State& state) { RunScript(state, u"Go()", kCalls); }
BENCHMARK(ScriptGets)->Unit(benchmark::kMillisecond);

// The same work without the engine and the protocol: the query through the elements, then
// the variable store, into one result.
void DirectGets(benchmark::State& state) {
  BridgePage p;
  XmlPtr args(LinkedXml().NvoElm());
  args->AddChild(u"r0", u"v");
  XmlPtr result(LinkedXml().NvoElm());
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      ValRecArgs a;
      a.id = u"v";
      a.rec = result.get();
      a.mode = 2;
      a.args = args.get();
      if (!p.pag->WriteValRec(&a)) p.pag->GetVar(result.get(), args.get());
    }
    benchmark::DoNotOptimize(result->GetVal());
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(DirectGets)->Unit(benchmark::kMillisecond);

// 10,000 setAtt calls of a group's background colour, each repainting the group, beside
// the same attribute set and repaint made directly.
void ScriptSetAtts(benchmark::State& state) { RunScript(state, u"Tint()", kSetAtts); }
BENCHMARK(ScriptSetAtts)->Unit(benchmark::kMillisecond);

void DirectSetAtts(benchmark::State& state) {
  BridgePage p;
  for (auto _ : state) {
    for (int i = 0; i < kSetAtts; ++i) p.pag->SetAttById(u"g", u"bclr", u"#00FF00", nullptr, 0, 0);
  }
  state.SetItemsProcessed(state.iterations() * kSetAtts);
}
BENCHMARK(DirectSetAtts)->Unit(benchmark::kMillisecond);

}  // namespace
