// The string builder's append path and the number formatter.
#include <benchmark/benchmark.h>

#include "shared/zstring2.h"

// Times text building and number formatting. The two builder benchmarks fill a fresh zstring2 on
// each pass, so its construction and destruction are part of the time, while the formatter
// benchmarks write over one stack buffer of kDblTxtRoom characters.
static void BM_AddTxtSmallPieces(benchmark::State& state) {
  for (auto _ : state) {
    zstring2 s;
    for (int i = 0; i < state.range(0); ++i) {
      s.AddTxt(u"<td class=\"c\">");
      s.AddInt(i);
      s.AddTxt(u"</td>");
    }
    benchmark::DoNotOptimize(s.GetTxt());
  }
  // Three appends per turn, so Arg(100) counts 300 items per iteration.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_AddTxtSmallPieces)->Arg(100)->Arg(10000)->Arg(1000000);

static void BM_AddEscXml(benchmark::State& state) {
  for (auto _ : state) {
    zstring2 s;
    for (int i = 0; i < 10000; ++i) s.AddEscXml(u"Price < 10 & \"cheap\"");
    benchmark::DoNotOptimize(s.GetTxt());
  }
}
BENCHMARK(BM_AddEscXml);

static void BM_FmtDbl(benchmark::State& state) {
  zchar buf[kDblTxtRoom];
  double x = 1234.5678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FmtDbl(buf, kDblTxtRoom, static_cast<int>(state.range(0)), x));
    // Moves the value on, so successive calls do not format the same number.
    x += 0.001;
  }
}
BENCHMARK(BM_FmtDbl)->Arg(-1)->Arg(2);

static void BM_FmtDblHuge(benchmark::State& state) {
  zchar buf[kDblTxtRoom];
  for (auto _ : state) benchmark::DoNotOptimize(FmtDbl(buf, kDblTxtRoom, -1, 1.7e308));
}
BENCHMARK(BM_FmtDblHuge);
