// Parsing and writing a page text of 1 MB (UTF-16, 512 K characters).
#include <benchmark/benchmark.h>

#include <memory>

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

namespace {

// A page of 5,000 elements (1,000 rows of a group with four controls) checked against the
// page schema, which each validation loads, as every page load does.
void BM_ValidatePage(benchmark::State& state) {
  static const std::u16string text = MakePage(1000);
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<XmlDct>();
    doc->Parse(text.c_str(), 1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(XmlDct::Validate(doc.get()));
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ValidatePage)->Unit(benchmark::kMillisecond);

// The schema loads alone: the page schema and the meta-schema it carries.
void BM_LoadPageSchema(benchmark::State& state) {
  for (auto _ : state) {
    XmlDct doc;
    doc.Parse(u"<pag xmlns='http://www.zelvarine.com/2003/ZSchema'/>", 1);
    benchmark::DoNotOptimize(XmlDct::Validate(&doc));
  }
}
BENCHMARK(BM_LoadPageSchema)->Unit(benchmark::kMillisecond);

}  // namespace
