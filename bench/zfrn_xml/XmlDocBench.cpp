// The document model in process: parsing and writing a page text of 1 MB (UTF-16, 512 K
// characters), writing at 1x, 2x, 4x and 8x a 1.75 MB page (the time must double with the
// size), one element of a million attributes, the shared-mime-info database, and
// validating a page of 5,000 elements.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PageGen.h"
#include "XmlFiles.h"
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

// Writing k times a page of 1.75 M characters.
void BM_WriteScaled(benchmark::State& state) {
  std::u16string text = MakePageOfSize(static_cast<size_t>(state.range(0)) * 1792 * 1024);
  XmlDct doc;
  doc.Parse(text.c_str(), 1);
  for (auto _ : state) benchmark::DoNotOptimize(doc.WriteTxt());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
  state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
}
// Medians of five, so that one slow run on a busy machine does not read as growth.
BENCHMARK(BM_WriteScaled)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// One element holding a million attributes, parsed and written back.
void BM_ManyAttributes(benchmark::State& state) {
  std::u16string text = u"<a";
  for (int i = 0; i < 1000000; ++i) text += u" a" + std::u16string(1, u'0' + i % 10) + u"='v'";
  text += u"/>";
  XmlDct doc;
  doc.Parse(text.c_str(), 1);
  for (auto _ : state) benchmark::DoNotOptimize(doc.WriteTxt());
}
BENCHMARK(BM_ManyAttributes)->Unit(benchmark::kMillisecond);

// The shared-mime-info database (2.4 MB, 42,000 elements, 44,000 attributes).
const std::u16string* MimeDb() {
  static const std::u16string text = [] {
    std::string bytes;
    ReadFile("/usr/share/mime/packages/freedesktop.org.xml", &bytes);
    return FromUtf8(bytes);
  }();
  return text.empty() ? nullptr : &text;
}

void BM_ParseMimeDb(benchmark::State& state) {
  const std::u16string* text = MimeDb();
  if (!text) return state.SkipWithError("shared-mime-info is not installed");
  for (auto _ : state) {
    XmlDct doc;
    benchmark::DoNotOptimize(doc.Parse(text->c_str(), 1));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text->size() * 2);
}
BENCHMARK(BM_ParseMimeDb)->Unit(benchmark::kMillisecond);

void BM_WriteMimeDb(benchmark::State& state) {
  const std::u16string* text = MimeDb();
  if (!text) return state.SkipWithError("shared-mime-info is not installed");
  XmlDct doc;
  doc.Parse(text->c_str(), 1);
  for (auto _ : state) benchmark::DoNotOptimize(doc.WriteTxt());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text->size() * 2);
}
BENCHMARK(BM_WriteMimeDb)->Unit(benchmark::kMillisecond);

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
