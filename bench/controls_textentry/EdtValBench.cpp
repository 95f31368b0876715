// 100,000 number and timestamp values set into an input field in their stored form and read
// back (the engine on a recording host and editor), next to the bare helpers that do the
// same conversions and to the C++ library formatting and reading the same values.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "HostCtx.h"
#include "controls/common/CtlDates.h"
#include "controls/common/CtlLib.h"
#include "controls/common/EntryHelp.h"
#include "controls/common/FmtEntry.h"
#include "controls/textentry/ObjInp.h"
#include "shared/ztext.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingObjBs.h"
#include "support/XmlTree.h"

namespace {

// Times one round trip, from the stored form to the shown form and back, at three levels: an
// ObjInp field, the ctl helpers and the standard library. Numbers and Stamps each build their list
// on the first call and hand out the same one afterwards; the benchmarks fetch it before their
// loops, so building it is not timed. Field supplies the surroundings an ObjInp needs, and the
// other two levels work on plain buffers.
constexpr int kValues = 100000;
const zchar* const kNumFmt = u"1,000.00";
const zchar* const kShownMask = u"DD/MM/CCYY HH:MM:SS.NNN +ZZ:ZZ";

// One value in two forms: the double for the standard library, the stored text for the field and
// the helpers.
struct Value {
  double number;
  std::u16string stored;
};

const std::vector<Value>& Numbers() {
  static const std::vector<Value> v = [] {
    std::vector<Value> out;
    for (int i = 0; i < kValues; ++i) {
      // Cents from -50000000 to 49999999, that is -500000.00 to 499999.99, in steps of 79.19 that
      // wrap around.
      const long long cents = (i * 7919LL) % 100000000 - 50000000;
      char buf[32];
      // The remainder of a negative number is negative, so the fraction is taken from the absolute
      // value: -49992081 gives -499920 and 81, stored as -499920.81.
      snprintf(buf, sizeof buf, "%lld.%02lld", cents / 100, (cents < 0 ? -cents : cents) % 100);
      out.push_back({static_cast<double>(cents) / 100, FromUtf8(buf)});
    }
    return out;
  }();
  return v;
}

// std::tm has no milliseconds, so they are kept beside it.
struct Stamp {
  std::tm tm;
  int ms;
  std::u16string stored;
};

const std::vector<Stamp>& Stamps() {
  static const std::vector<Stamp> v = [] {
    std::vector<Stamp> out;
    for (int i = 0; i < kValues; ++i) {
      std::tm t{};
      // tm_year counts from 1900, so these are the years 2000 to 2039.
      t.tm_year = 100 + i % 40;
      t.tm_mon = i % 12;
      // Days stop at 28, so that each one exists in every month, February included.
      t.tm_mday = 1 + i % 28;
      t.tm_hour = i % 24;
      t.tm_min = (i * 7) % 60;
      t.tm_sec = (i * 13) % 60;
      const int ms = (i * 37) % 1000;
      char buf[48];
      // Turns tm's counting back into calendar numbers: i = 1 gives 2001-02-02 01:07:13.037
      // +01:00.
      snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d +01:00", 1900 + t.tm_year,
               t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms);
      out.push_back({t, ms, FromUtf8(buf)});
    }
    return out;
  }();
  return v;
}

// An input field of the type on a recording host and editor.
struct Field {
  explicit Field(const zchar* type, const zchar* dateFmt) {
    ctx.Xml = &LinkedXml();
    host.txtEdt = &ed;
    host.xml = &LinkedXml();
    CtlSetGlobals(&win, &ctx);
    inp = std::make_unique<ObjInp>(&host);
    host.atts[u"type"] = type;
    host.atts[u"nd"] = u"2";
    host.numberFmt = kNumFmt;
    host.dateFmt = dateFmt;
  }
  RecordingMnjWin win;
  HostCtx ctx{};
  RecordingObjBs host;
  TxtEdtDouble ed;
  // Declared last, so it is destroyed first, while the host, editor and context it was set up with
  // still exist.
  std::unique_ptr<ObjInp> inp;
};

void BM_EngineNumbers(benchmark::State& state) {
  Field f(u"number", u"CCYY-MM-DD");
  const auto& values = Numbers();
  for (auto _ : state) {
    for (const Value& v : values) {
      f.inp->SetValEx(v.stored.c_str(), 0, 0);
      benchmark::DoNotOptimize(f.inp->GetVal(0, 0, 0));
    }
  }
  // One iteration runs through the whole list, so the rate counts values. All six benchmarks
  // report it this way and can be compared directly.
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_EngineNumbers)->Unit(benchmark::kMillisecond);

void BM_HelperNumbers(benchmark::State& state) {
  const auto& values = Numbers();
  zchar shown[100], back[100];
  for (auto _ : state) {
    for (const Value& v : values) {
      ctl::FmtNumTxtEdt(shown, 100, v.stored.c_str(), 2, kNumFmt, 0);
      ctl::UnfmtNumTxt(back, shown, 2, kNumFmt);
      benchmark::DoNotOptimize(back);
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_HelperNumbers)->Unit(benchmark::kMillisecond);

void BM_StdNumbers(benchmark::State& state) {
  const auto& values = Numbers();
  char buf[64];
  for (auto _ : state) {
    for (const Value& v : values) {
      // to_chars writes no terminating zero, so the end it returns bounds the from_chars below.
      // The longest text, such as -500000.00, has 10 characters and fits easily.
      const auto end = std::to_chars(buf, buf + sizeof buf, v.number, std::chars_format::fixed, 2).ptr;
      double back = 0;
      std::from_chars(buf, end, back);
      benchmark::DoNotOptimize(back);
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_StdNumbers)->Unit(benchmark::kMillisecond);

void BM_EngineTimestamps(benchmark::State& state) {
  Field f(u"timestamp", u"DD/MM/CCYY");
  const auto& values = Stamps();
  for (auto _ : state) {
    for (const Stamp& v : values) {
      f.inp->SetValEx(v.stored.c_str(), 0, 0);
      benchmark::DoNotOptimize(f.inp->GetVal(0, 0, 0));
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_EngineTimestamps)->Unit(benchmark::kMillisecond);

void BM_HelperTimestamps(benchmark::State& state) {
  const auto& values = Stamps();
  zchar shown[ctl::kDateTxtSize], back[ctl::kDateTxtSize];
  for (auto _ : state) {
    for (const Stamp& v : values) {
      // The target mask comes before the source mask, so the two swap places in the call that
      // converts back.
      ctl::ConvDateTimeTxtEdt(shown, kShownMask, ctl::kDateTimeMask, v.stored.c_str(), 1);
      ctl::ConvDateTimeTxtEdt(back, ctl::kDateTimeMask, kShownMask, shown, 0);
      benchmark::DoNotOptimize(back);
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_HelperTimestamps)->Unit(benchmark::kMillisecond);

// The same fields written with strftime (the milliseconds and zone appended) and read back
// with strptime.
void BM_StdTimestamps(benchmark::State& state) {
  const auto& values = Stamps();
  char buf[64];
  for (auto _ : state) {
    for (const Stamp& v : values) {
      size_t n = std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &v.tm);
      // strftime returns the length without the terminating zero, so this continues right over it:
      // 19 characters of date and time, then 11 such as .037 +01:00.
      snprintf(buf + n, sizeof buf - n, ".%03d +01:00", v.ms);
      std::tm back{};
      // The format ends at the seconds, so parsing stops before the milliseconds and zone; they
      // are written but not read back.
      benchmark::DoNotOptimize(strptime(buf, "%d/%m/%Y %H:%M:%S", &back));
      benchmark::DoNotOptimize(back);
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_StdTimestamps)->Unit(benchmark::kMillisecond);

}  // namespace
