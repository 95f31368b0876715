// GetPagPath over 100,000 mixed names (server, frame, program-folder, picture, temporary
// and server-form names with their kinds) against the plain std::u16string concatenation
// of the same folder and name, which is the floor any resolution pays.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/RecordingVnt2.h"

namespace {

// Both benchmarks walk one shared list of names and report names per second, so their rates
// compare directly. The first resolves each name through GetPagPath against a recording window,
// while the second joins a fixed folder, a slash and the name. Both add up the first character of
// their results, which gives the work a consumer.
struct Name {
  std::u16string text;
  int kind;
};

// The eight shapes take turns, with the running number between prefix and suffix: i = 3 gives
// img/a/b3.png with kind 5. The static list is built on the first call, and later callers get the
// same one.
const std::vector<Name>& Names() {
  static const std::vector<Name> names = [] {
    static const struct {
      const char16_t* prefix;
      const char16_t* suffix;
      int kind;
    } kMix[] = {
        {u"index", u"", 0},          {u"_menu", u"", 0},
        {u"__tools", u"", 1},        {u"img/a/b", u".png", 5},
        {u"x\\y\\data", u".txt", 3}, {u"//host/dir/p", u"", 3},
        {u"dir/sub/page", u"", 0},   {u"_frame", u"", 4},
    };
    std::vector<Name> v;
    v.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
      const auto& m = kMix[i % std::size(kMix)];
      std::u16string t = m.prefix;
      for (char c : std::to_string(i)) t += static_cast<char16_t>(c);
      t += m.suffix;
      v.push_back({t, m.kind});
    }
    return v;
  }();
  return names;
}

void BM_GetPagPath(benchmark::State& state) {
  RecordingVnt2 wnd;
  wnd.progDir = u"/opt/zelv";
  wnd.cfg[u"server/local"] = u"pages";
  const auto& names = Names();
  zchar out[kPagPathMax];
  for (auto _ : state) {
    size_t total = 0;
    for (const Name& n : names) {
      // A name that yields zero adds nothing, and out is not read for it.
      if (GetPagPath(&wnd, n.text.c_str(), n.kind, out)) total += out[0];
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_GetPagPath)->Unit(benchmark::kMillisecond);

void BM_PlainConcatenation(benchmark::State& state) {
  // This is the program folder and the local pages entry of the other benchmark, already joined.
  const std::u16string folder = u"/opt/zelv/pages";
  const auto& names = Names();
  for (auto _ : state) {
    size_t total = 0;
    for (const Name& n : names) {
      std::u16string path = folder + u"/" + n.text;
      total += path[0];
      benchmark::DoNotOptimize(path);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_PlainConcatenation)->Unit(benchmark::kMillisecond);

}  // namespace
