// Parsing and writing a page text of 1 MB (UTF-16, 512 K characters).
#include <benchmark/benchmark.h>

#include "PageGen.h"
#include "zfrn/xml/XmlDct.h"

namespace {

const std::u16string& Page() {
  static const std::u16string page = MakePageOfSize(512 * 1024);
  return page;
}

void BM_ParsePage(benchmark::State& state) {
  const std::u16string& text = Page();
  for (auto _ : state) {
    XmlDct doc;
    benchmark::DoNotOptimize(doc.Parse(text.c_str(), 1));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_ParsePage)->Unit(benchmark::kMillisecond);

void BM_WritePage(benchmark::State& state) {
  const std::u16string& text = Page();
  XmlDct doc;
  doc.Parse(text.c_str(), 1);
  for (auto _ : state) benchmark::DoNotOptimize(doc.WriteTxt());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_WritePage)->Unit(benchmark::kMillisecond);

}  // namespace
