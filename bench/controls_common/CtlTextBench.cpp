// The per-cell text work of a grid: formatting a stored number or timestamp for display,
// reading it back, and filtering a typed key.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "controls/common/CtlDates.h"
#include "controls/common/FmtEntry.h"
#include "shared/ztext.h"

namespace {

// Runs the ctl text helpers directly on fixed buffers, with no control or host around them, and
// prepares the input before each timed loop. The two number benchmarks share this list of 1,000
// texts and step through it with a wrapping index. It runs from -400000.0 to 7511081.999, so the
// texts carry one to three decimals where the calls ask for two.
std::vector<std::u16string> Numbers() {
  std::vector<std::u16string> v;
  for (int i = 0; i < 1000; ++i)
    v.push_back(FromUtf8(std::to_string(i * 7919 - 400000) + "." + std::to_string(i % 1000)));
  return v;
}

void BM_FmtNumTxt(benchmark::State& state) {
  const auto nums = Numbers();
  zchar out[100];
  size_t i = 0;
  for (auto _ : state) {
    ctl::FmtNumTxt(out, 100, nums[i++ % nums.size()].c_str(), 2, u"1,000.00", 1, 0);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_FmtNumTxt);

void BM_UnfmtNumTxt(benchmark::State& state) {
  const auto nums = Numbers();
  // Formatted before the loop, so that reading back alone is timed, and with the same u"1" that
  // UnfmtNumTxt gets below.
  std::vector<std::u16string> shown;
  zchar out[100];
  for (const auto& n : nums) {
    ctl::FmtNumTxt(out, 100, n.c_str(), 2, u"1", 1, 0);
    shown.push_back(out);
  }
  size_t i = 0;
  for (auto _ : state) {
    ctl::UnfmtNumTxt(out, shown[i++ % shown.size()].c_str(), 2, u"1");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_UnfmtNumTxt);

void BM_ConvDateTimeTxt(benchmark::State& state) {
  const zchar* stored = u"2024-03-05 10:20:30.250 +05:30";
  zchar out[100];
  for (auto _ : state) {
    ctl::ConvDateTimeTxt(out, 100, u"DD/MM/CCYY HH:MM:SS.NNN +ZZ:ZZ", ctl::kDateTimeMask, stored,
                         static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ConvDateTimeTxt)->Arg(0)->Arg(2);

void BM_TimestampKey(benchmark::State& state) {
  const zchar* typed = u"2024-03-05 10:20:3";
  for (auto _ : state) {
    // The typed text has 18 characters, so 18 is the place just after its last one, where the key
    // 0 would complete the seconds as 30.
    int ok = ctl::IsTimestampKeyOk('0', 18, 0, typed, ctl::kDateTimeMask);
    zchar sep = ctl::GetTimestampAutoSep('0', 18, typed, ctl::kDateTimeMask);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(sep);
  }
}
BENCHMARK(BM_TimestampKey);

}  // namespace
