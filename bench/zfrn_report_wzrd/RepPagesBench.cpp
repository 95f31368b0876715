// The report's format page and the three loop writers of the page script (print, export
// titles, export rows) for a column tree of 9 levels with 3 sub-tables under every table
// (29,523 tables), next to parsing that format page as a page.
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepLoops.h"
#include "zfrn/xml/XmlDct.h"

namespace {

std::u16string Dec(int v) { return FromUtf8(std::to_string(v)); }

// A text column and a summed number column for the table at path, then its sub-tables.
void AddTables(EXml* cols, const std::u16string& path, int depth) {
  EXml* c = cols->AddChild(u"c", nullptr);
  c->AddChild(u"col", u"name");
  c->AddChild(u"data", path.c_str());
  c->AddChild(u"ncel", u"10");
  c->AddChild(u"dscr", u"Name");
  EXml* n = cols->AddChild(u"c", nullptr);
  n->AddChild(u"col", u"amount");
  n->AddChild(u"type", u"1");
  n->AddChild(u"ncel", u"12");
  n->AddChild(u"sum", u"1");
  n->AddChild(u"dscr", u"Amount");
  if (depth + 1 == 9) return;
  for (int i = 0; i < 3; ++i) AddTables(cols, path + u",t" + Dec(depth + 1) + u"_" + Dec(i), depth + 1);
}

// The definition with the deep tree, prepared as the generator prepares it.
struct Deep {
  Deep() {
    Frn().api = api.Tbl();
    Frn().xml = &LinkedXml();
    def.reset(LinkedXml().NvoElm());
    def->AddChild(u"rep", u"R");
    EXml* cols = def->AddChild(u"cols", nullptr);
    for (int i = 0; i < 3; ++i) AddTables(cols, u"t0_" + Dec(i), 0);
    def->AddChild(u"header", nullptr)->AddChild(u"h", nullptr)->AddChild(u"tit", u"Deep");
    ctx.def = def.get();
    ctx.result = result.get();
    work.emplace(ctx);
    ok = WzrdRepPrep(*work, u"", u"", u"");
  }
  ~Deep() {
    work.reset();
    Frn() = FrnCtx{};
  }
  ApiTblDouble api;
  XmlPtr def, result{LinkedXml().NvoElm()};
  WzrdRepCtx ctx;
  std::optional<WzrdRepWork> work;
  int ok = 0;
};

void BM_FormatPage9Levels3Each(benchmark::State& state) {
  Deep d;
  if (!d.ok) return state.SkipWithError("the definition was refused");
  std::u16string base;
  for (auto _ : state) {
    WzrdRepFormat(d.ctx, d.work->run, base);
    benchmark::DoNotOptimize(base.data());
  }
  state.counters["chars"] = static_cast<double>(base.size());
}
BENCHMARK(BM_FormatPage9Levels3Each)->Unit(benchmark::kMillisecond);

void BM_LoopWriters9Levels3Each(benchmark::State& state) {
  Deep d;
  if (!d.ok) return state.SkipWithError("the definition was refused");
  EXml* tree = d.work->run.cols;
  EXml* cols = d.def->GetChild(u"cols", 0, 0, 0);
  size_t chars = 0;
  for (auto _ : state) {
    WzrdOut out(1 << 24);
    d.ctx.colPos = 0;
    WzrdRepPrintLoops(d.ctx, out, tree, cols, 0, nullptr);
    WzrdRepExportTits(d.ctx, out, tree, 0);
    WzrdRepExportRows(d.ctx, out, tree, 0, nullptr);
    chars = out.Size();
    benchmark::DoNotOptimize(out.Str().data());
  }
  state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_LoopWriters9Levels3Each)->Unit(benchmark::kMillisecond);

void BM_ParseFormatPage9Levels3Each(benchmark::State& state) {
  Deep d;
  if (!d.ok) return state.SkipWithError("the definition was refused");
  std::u16string base;
  WzrdRepFormat(d.ctx, d.work->run, base);
  for (auto _ : state) {
    XmlDct doc;
    benchmark::DoNotOptimize(doc.Parse(base.c_str(), 1));
  }
  state.counters["chars"] = static_cast<double>(base.size());
}
BENCHMARK(BM_ParseFormatPage9Levels3Each)->Unit(benchmark::kMillisecond);

}  // namespace
