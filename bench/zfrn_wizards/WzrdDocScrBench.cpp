// The document page's script: the wizard writing the page with every switch on and the
// engine compiling its script, next to compiling the same script text alone (what the
// script costs a page that loads it, against what generating it adds).
#include <benchmark/benchmark.h>

#include <string>

#include "scr/MnjScr.h"
#include "support/EnginePage.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/Wizards.h"

namespace {

// The page whose script loads the engine and the database class library, so that the
// benchmarks compile on the real bridge.
struct Engine : EnginePage {
  Engine() : EnginePage(kZdbEnginePage) {}
};

// Every switch of mode 1 on, on the customer side.
EXml* Def() {
  static EXml* def = [] {
    EXml* holder = LinkedXml().NvoElm();
    ParseTxtExml(u"<d><gender>S</gender><type>Invoice</type><group>Sales</group><typeCode>FAC</typeCode>"
                 u"<grand>V</grand><z_pg>111111111111111</z_pg><z_pgcode>1111131</z_pgcode>"
                 u"<z_pginv>11131</z_pginv><z_pgprt>1</z_pgprt></d>",
                 holder);
    return holder->GetChildAt(0);
  }();
  return def;
}

std::u16string Page(Engine& e) {
  XmlPtr out(LinkedXml().NvoElm());
  WzrdDoc(&e.wnd, out.get(), nullptr, Def());
  return out->GetVal();
}

bool Compile(Engine& e, const std::u16string& script) {
  int site = 0, pos = 0;
  const zchar* msg = nullptr;
  return Frn().scr && Frn().scr->ParseScr(script.c_str(), e.pag->AsScrPage(), &site, &pos, &msg) == 1;
}

void BM_GenerateAndCompileTheScript(benchmark::State& state) {
  Engine e;
  for (auto _ : state) {
    if (!Compile(e, PageScript(Page(e)))) {
      state.SkipWithError("the script does not compile (Zscr.so and Zdb8.so beside the benchmark)");
      break;
    }
  }
}
BENCHMARK(BM_GenerateAndCompileTheScript)->Unit(benchmark::kMillisecond);

void BM_CompileTheScriptAlone(benchmark::State& state) {
  Engine e;
  const std::u16string script = PageScript(Page(e));
  for (auto _ : state) {
    if (!Compile(e, script)) {
      state.SkipWithError("the script does not compile (Zscr.so and Zdb8.so beside the benchmark)");
      break;
    }
  }
  state.counters["chars"] = static_cast<double>(script.size());
}
BENCHMARK(BM_CompileTheScriptAlone)->Unit(benchmark::kMillisecond);

}  // namespace
