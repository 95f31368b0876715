// The document page's script: the wizard writing the page with every switch on and the
// engine compiling its script, next to compiling the same script text alone (what the
// script costs a page that loads it, against what generating it adds).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "HostCtx.h"
#include "scr/MnjScr.h"
#include "support/ApiTblDouble.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingVnt2.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// A page on a recording window whose script makes the engine load (and the database class
// library with it), so that the benchmarks compile on the real bridge.
struct Engine {
  ApiTblDouble api;
  RecordingMnjWin win;
  RecordingVnt2 wnd;
  HostCtx host{};
  MnjFrnScr2 bridge;
  std::unique_ptr<PagZ> pag;

  Engine() {
    FrnCtx& f = Frn();
    f.api = api.Tbl();
    f.win = &win;
    f.xml = &LinkedXml();
    host.Api = api.Tbl();
    host.Xml = &LinkedXml();
    f.host = &host;
    f.bridge = &bridge;
    XmlDct doc;
    doc.Parse(u"<pag><script>InstallDriver(\"ZDB8\"); class Main { var zdb; fun Main { zdb=new ZDB; } }</script></pag>", 1);
    pag = std::make_unique<PagZ>(0, nullptr, &wnd, nullptr);
    pag->LoadXml(doc.GetChild(0), 0);
    wnd.root = pag.get();
  }
  ~Engine() {
    pag.reset();
    FrnCtx& f = Frn();
    if (f.scr && f.delMnjScr) f.delMnjScr(f.scr);
    if (f.scrLib) api.tbl.LibFree(f.scrLib);
    f = FrnCtx{};
  }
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

std::u16string Script(const std::u16string& page) {
  const size_t from = page.find(u"<![CDATA[") + 9, to = page.rfind(u"]]>");
  return page.substr(from, to - from);
}

bool Compile(Engine& e, const std::u16string& script) {
  int site = 0, pos = 0;
  const zchar* msg = nullptr;
  return Frn().scr && Frn().scr->ParseScr(script.c_str(), e.pag->AsScrPage(), &site, &pos, &msg) == 1;
}

void BM_GenerateAndCompileTheScript(benchmark::State& state) {
  Engine e;
  for (auto _ : state) {
    if (!Compile(e, Script(Page(e)))) {
      state.SkipWithError("the script does not compile (Zscr.so and Zdb8.so beside the benchmark)");
      break;
    }
  }
}
BENCHMARK(BM_GenerateAndCompileTheScript)->Unit(benchmark::kMillisecond);

void BM_CompileTheScriptAlone(benchmark::State& state) {
  Engine e;
  const std::u16string script = Script(Page(e));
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
