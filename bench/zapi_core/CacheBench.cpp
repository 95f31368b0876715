// What a cache hit costs (one lookup and one copy under the shared lock), beside a raw load,
// and the code-page and CRC-32 paths every text file takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/Caches.h"
#include "files/Crc.h"
#include "shared/ztext.h"
#include "tables/CodePage.h"

namespace {

// A page-sized text file in a temporary folder, removed at exit.
struct PageFile {
  PageFile() {
    char tmpl[] = "/tmp/zapi_bench.XXXXXX";
    dir = mkdtemp(tmpl);
    path = FromUtf8(dir + "/page.zpl");
    std::u16string text;
    for (int i = 0; i < 400; ++i) text += u"<txt id=\"line\">Zeile mit \u00e4\u00f6\u00fc</txt>\r\n";
    zapi::TxtSave(path.c_str(), text.c_str(), 1);
    chars = text.size();
  }
  ~PageFile() {
    std::remove((dir + "/page.zpl").c_str());
    rmdir(dir.c_str());
  }
  std::string dir;
  std::u16string path;
  size_t chars = 0;
};

PageFile& Page() {
  static PageFile p;
  return p;
}

void BM_TxtLoadHit(benchmark::State& state) {
  std::vector<zchar> buf(Page().chars + 1);
  uint32_t crc = 0;
  for (auto _ : state) benchmark::DoNotOptimize(zapi::TxtLoad(Page().path.c_str(), buf.data(), buf.size(), &crc));
  state.SetBytesProcessed(state.iterations() * Page().chars * 2);
}
BENCHMARK(BM_TxtLoadHit);

void BM_TxtLoadRaw(benchmark::State& state) {
  std::vector<zchar> buf(Page().chars + 1);
  uint32_t crc = 0;
  for (auto _ : state) benchmark::DoNotOptimize(zapi::TxtLoadRaw(Page().path.c_str(), buf.data(), buf.size(), &crc));
  state.SetBytesProcessed(state.iterations() * Page().chars * 2);
}
BENCHMARK(BM_TxtLoadRaw);

void BM_AnsiToWide(benchmark::State& state) {
  std::string bytes(state.range(0), '\xe9');
  for (auto _ : state) benchmark::DoNotOptimize(zapi::CpToWideStr(bytes, 0));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnsiToWide)->Arg(1 << 10)->Arg(1 << 20);

void BM_Crc32(benchmark::State& state) {
  std::string bytes(state.range(0), 'x');
  for (auto _ : state) benchmark::DoNotOptimize(zapi::Crc32(bytes.data(), bytes.size()));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(1 << 20);

}  // namespace
