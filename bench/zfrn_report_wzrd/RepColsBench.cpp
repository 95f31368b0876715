// The report's column tree of 9 levels with 3 sub-tables under every table (29,523 tables of
// two columns, one of them aligned): the cell layout, whose anchor sweep visits a table at
// depth d 2^(d+1) times, next to building the tree from the same definition.
#include <string>

#include <benchmark/benchmark.h>

#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/report/WzrdRepCols.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"

namespace {

std::u16string Dec(int v) { return FromUtf8(std::to_string(v)); }

// The columns of the table at path and of its sub-tables, depth first.
void AddTables(EXml* cols, const std::u16string& path, int depth) {
  EXml* c = cols->AddChild(u"c", nullptr);
  c->AddChild(u"col", u"name");
  c->AddChild(u"data", path.c_str());
  c->AddChild(u"ncel", Dec(10 + depth).c_str());
  EXml* n = cols->AddChild(u"c", nullptr);
  n->AddChild(u"col", u"amount");
  n->AddChild(u"type", u"1");
  n->AddChild(u"ncel", u"12");
  n->AddChild(u"align", u"amounts");
  if (depth + 1 == 9) return;
  for (int i = 0; i < 3; ++i) AddTables(cols, path + u",t" + Dec(depth + 1) + u"_" + Dec(i), depth + 1);
}

XmlPtr DeepCols() {
  XmlPtr cols(LinkedXml().NvoElm());
  for (int i = 0; i < 3; ++i) AddTables(cols.get(), u"t0_" + Dec(i), 0);
  return cols;
}

struct Ctx {
  Ctx() {
    Frn().api = api.Tbl();
    Frn().xml = &LinkedXml();
  }
  ~Ctx() { Frn() = FrnCtx{}; }
  ApiTblDouble api;
};

void BM_ColTree9Levels3Each(benchmark::State& state) {
  Ctx ctx;
  XmlPtr cols = DeepCols();
  WzrdRepCtx rep;
  for (auto _ : state) {
    XmlPtr root(LinkedXml().NvoElm());
    WzrdRepColTree(rep, root.get(), cols.get(), nullptr, nullptr);
    benchmark::DoNotOptimize(root.get());
  }
  state.counters["columns"] = static_cast<double>(cols->GetChildCount(nullptr));
}
BENCHMARK(BM_ColTree9Levels3Each)->Unit(benchmark::kMillisecond);

void BM_ColCells9Levels3Each(benchmark::State& state) {
  Ctx ctx;
  XmlPtr cols = DeepCols();
  WzrdRepCtx rep;
  XmlPtr root(LinkedXml().NvoElm());
  WzrdRepColTree(rep, root.get(), cols.get(), nullptr, nullptr);
  for (auto _ : state) {
    WzrdRepColCells(rep, root.get());
    benchmark::DoNotOptimize(root.get());
  }
  state.counters["columns"] = static_cast<double>(cols->GetChildCount(nullptr));
}
BENCHMARK(BM_ColCells9Levels3Each)->Unit(benchmark::kMillisecond);

}  // namespace
