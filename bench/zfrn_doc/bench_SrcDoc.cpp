// Loading, colouring and editing a 10,000-line page source.
#include <string>

#include <benchmark/benchmark.h>

#include "zfrn/windows/editor/SrcDoc.h"

namespace {

std::u16string PageText(int lines) {
  std::u16string t = u"<pag>\r<script><![CDATA[\r";
  for (int i = 0; i < lines; ++i)
    t += u"\t\tvar x" + std::u16string(1, u'a' + i % 26) + u"=getXml(dat,\"r\" & i);// row\r";
  t += u"]]></script>\r</pag>";
  return t;
}

}  // namespace

static void BM_SetText(benchmark::State& state) {
  const std::u16string t = PageText(10000);
  doc2 d;
  for (auto _ : state) d.SetText(t.c_str(), nullptr, 0);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(t.size() * 2));
}
BENCHMARK(BM_SetText)->Unit(benchmark::kMillisecond);

static void BM_LayTokens(benchmark::State& state) {
  const std::u16string t = PageText(10000);
  doc2 d;
  d.SetText(t.c_str(), nullptr, 0);
  for (auto _ : state) {
    int w, n;
    d.LayTokens(&w, &n);
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_LayTokens)->Unit(benchmark::kMillisecond);

// Typing one character in the middle of the text: the line is cut again, then the whole
// text goes through the tab compaction.
static void BM_TypeChar(benchmark::State& state) {
  const std::u16string t = PageText(10000);
  doc2 d;
  d.SetText(t.c_str(), nullptr, 0);
  d.SetCaret(d.TextLen() / 2);
  for (auto _ : state) d.EditKey('x', 0, 0, 0, 0, 0);
}
BENCHMARK(BM_TypeChar)->Unit(benchmark::kMillisecond);

// Enter rebuilds the whole text.
static void BM_TypeEnter(benchmark::State& state) {
  const std::u16string t = PageText(10000);
  doc2 d;
  d.SetText(t.c_str(), nullptr, 0);
  d.SetCaret(d.TextLen() / 2);
  for (auto _ : state) d.EditKey(13, 0, 0, 0, 0, 0);
}
BENCHMARK(BM_TypeEnter)->Unit(benchmark::kMillisecond);
