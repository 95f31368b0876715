// The web table page: the wizard writing the page of a 100-column table with a three-column
// key and help texts, next to the engine compiling the script it wrote (what the script
// costs the web engine that loads the page, against what generating it costs).
#include <benchmark/benchmark.h>

#include <string>

#include "scr/MnjScr.h"
#include "shared/ztext.h"
#include "support/EnginePage.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/table/WzrdTableW.h"

namespace {

struct Engine : EnginePage {
  Engine() : EnginePage(kZdbEnginePage) {}
};

// The arguments: "r", then a definition of 100 columns of every type, every fifth with a
// lookup table, every third with a help text, the first three the key, one index.
EXml* Args() {
  static EXml* args = [] {
    EXml* h = LinkedXml().NvoElm();
    h->AddChild(u"r", nullptr);
    EXml* d = h->AddChild(u"def", nullptr);
    d->AddChild(u"tbl", u"wide");
    d->AddChild(u"dscr", u"A wide table");
    EXml* cols = d->AddChild(u"cols", nullptr);
    for (int i = 0; i < 100; ++i) {
      const std::u16string n = FromUtf8(std::to_string(i));
      EXml* c = cols->AddChild(u"c", nullptr);
      c->AddChild(u"col", (u"c" + n).c_str());
      c->AddChild(u"type", nullptr)->SetValInt(i % 4);
      c->AddChild(u"pk", nullptr)->SetValInt(i < 3 ? i + 1 : 0);
      c->AddChild(u"dscr", (u"Column " + n).c_str());
      c->AddChild(u"dscr2", i % 3 ? u"" : (u"Help for column " + n).c_str());
      c->AddChild(u"nc", u"12");
      c->AddChild(u"tbl", i % 5 == 4 ? (u"look" + n).c_str() : u"");
    }
    d->AddChild(u"index", nullptr)->AddChild(u"r", nullptr)->AddChild(u"c", u"c3");
    return h;
  }();
  return args;
}

std::u16string Page() {
  XmlPtr out(LinkedXml().NvoElm());
  if (!WzrdTableW(out.get(), Args(), nullptr, nullptr)) return u"";
  return out->GetVal();
}

void BM_WriteTablePage100Columns(benchmark::State& state) {
  Engine e;
  size_t chars = 0;
  for (auto _ : state) chars = Page().size();
  if (!chars) state.SkipWithError("the definition was refused");
  state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_WriteTablePage100Columns)->Unit(benchmark::kMillisecond);

void BM_CompileTablePageScript100Columns(benchmark::State& state) {
  Engine e;
  const std::u16string script = PageScript(Page());
  int site = 0, pos = 0;
  const zchar* msg = nullptr;
  for (auto _ : state) {
    if (!Frn().scr || Frn().scr->ParseScr(script.c_str(), e.pag->AsScrPage(), &site, &pos, &msg) != 1) {
      state.SkipWithError("the script does not compile (Zscr.so and Zdb8.so beside the benchmark)");
      break;
    }
  }
  state.counters["chars"] = static_cast<double>(script.size());
}
BENCHMARK(BM_CompileTablePageScript100Columns)->Unit(benchmark::kMillisecond);

}  // namespace
