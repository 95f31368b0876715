// Building, copying, sorting and streaming trees of 100,000 elements: a grid of 10,000 rows
// with nine cells each, and a flat list of 100,000 rows.
#include <benchmark/benchmark.h>

#include <random>

#include "support/XmlTree.h"

namespace {

XmlTbl& Xml() { return LinkedXml(); }
using Elm = XmlPtr;

constexpr int kRows = 10000;
constexpr int kCells = 9;  // with its row, ten elements a row: 100,000 in all
constexpr int kFlat = 100000;

// rows{r0[id code price]{c0 ... c8} ...}
Elm Grid() {
  Elm root(Xml().NvoElm());
  root->SetName(u"rows");
  for (int r = 0; r < kRows; ++r) {
    EXml* row = root->AddChildByCode(u'r', r, nullptr);
    row->SetAttInt(u"id", r);
    row->SetAttVal(u"code", u"ART-000");
    row->SetAttDbl(u"price", r * 1.25);
    for (int c = 0; c < kCells; ++c) row->AddChildByCode(u'c', c, u"cell value");
  }
  return root;
}

// 100,000 rows named "row" with a random number and a random text key.
Elm Flat() {
  std::mt19937 rng(7);
  Elm root(Xml().NvoElm());
  zchar txt[8] = {};
  for (int r = 0; r < kFlat; ++r) {
    EXml* row = root->AddChild(u"row", nullptr);
    row->SetAttInt(u"n", static_cast<int>(rng() % 1000000));
    for (int i = 0; i < 6; ++i) txt[i] = static_cast<zchar>(u'a' + rng() % 26);
    row->SetAttVal(u"t", txt);
  }
  return root;
}

void BM_BuildGrid(benchmark::State& state) {
  for (auto _ : state) {
    Elm g = Grid();
    benchmark::DoNotOptimize(g.get());
  }
  state.SetItemsProcessed(state.iterations() * kRows * (kCells + 1));
}
BENCHMARK(BM_BuildGrid)->Unit(benchmark::kMillisecond);

void BM_CopyGrid(benchmark::State& state) {
  Elm g = Grid();
  for (auto _ : state) {
    Elm copy(Xml().NvoElmCopy(g.get()));
    benchmark::DoNotOptimize(copy.get());
  }
  state.SetItemsProcessed(state.iterations() * kRows * (kCells + 1));
}
BENCHMARK(BM_CopyGrid)->Unit(benchmark::kMillisecond);

void BM_DeleteGrid(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Elm g = Grid();
    state.ResumeTiming();
    g.reset();
  }
  state.SetItemsProcessed(state.iterations() * kRows * (kCells + 1));
}
BENCHMARK(BM_DeleteGrid)->Unit(benchmark::kMillisecond);

// Sorts the flat rows by a number key, or by a text key then the number; each run starts
// from the same shuffled order.
void SortBench(benchmark::State& state, bool text) {
  Elm rows = Flat();
  Elm spec(Xml().NvoElm());
  EXml* k = spec->AddChild(u"k", nullptr);
  k->SetAttVal(u"cmp", text ? u"t" : u"n");
  k->SetAttInt(u"type", text ? 0 : 1);
  if (text) {
    EXml* k2 = spec->AddChild(u"k", nullptr);
    k2->SetAttVal(u"cmp", u"n");
    k2->SetAttInt(u"type", 1);
  }
  for (auto _ : state) {
    state.PauseTiming();
    Elm work(Xml().NvoElmCopy(rows.get()));
    state.ResumeTiming();
    work->SortChildren(spec.get());
    state.PauseTiming();
    work.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFlat);
}
void BM_SortByNumber(benchmark::State& state) { SortBench(state, false); }
void BM_SortByTextThenNumber(benchmark::State& state) { SortBench(state, true); }
BENCHMARK(BM_SortByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTextThenNumber)->Unit(benchmark::kMillisecond);

// Sends the grid as a token stream and reads it back through the in-memory connection.
void BM_StreamGrid(benchmark::State& state) {
  Elm g = Grid();
  size_t bytes = 0;
  for (auto _ : state) {
    CncPipe pipe;
    Xml().SendTree(g.get(), pipe.Cnc());
    Elm got(Xml().NvoElm());
    if (!Xml().RecvTree(got.get(), pipe.Cnc(), 0)) state.SkipWithError("stream failed");
    bytes = pipe.Sent().size();
  }
  state.SetItemsProcessed(state.iterations() * kRows * (kCells + 1));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_StreamGrid)->Unit(benchmark::kMillisecond);

// Child lookups by name on a wide element: a hash lookup, not a scan.
void BM_FindChildByName(benchmark::State& state) {
  Elm g = Grid();
  std::mt19937 rng(3);
  zchar name[16];
  for (auto _ : state) {
    int r = static_cast<int>(rng() % kRows);
    name[0] = u'r';
    int n = 1;
    for (int d = 10000; d; d /= 10)
      if (r >= d || n > 1 || d == 1) name[n++] = static_cast<zchar>(u'0' + r / d % 10);
    name[n] = 0;
    benchmark::DoNotOptimize(g->GetChild(name, 0, 0, 0));
  }
}
BENCHMARK(BM_FindChildByName);

}  // namespace
