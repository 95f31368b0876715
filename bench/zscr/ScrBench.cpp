// The engine in-process: compile and run of the side-by-side programs (for profiling the
// work without process start-up), and the compile of deeply nested parentheses, which
// must take time in proportion to the source (1x, 2x, 4x).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Class.h"
#include "HostCtx.h"
#include "Run.h"
#include "ScrCtx.h"
#include "ScrPrograms.h"
#include "Variable.h"
#include "shared/ztext.h"
#include "xml/XmlTbl.h"

namespace {
void UseLinkedXml() {
  static XmlTbl xml{};
  static HostCtx host{};
  if (!host.Xml) {
    OpenXmlH(&xml, nullptr, nullptr);
    host.Xml = &xml;
  }
  GetScrCtx().host = &host;
}

std::u16string Source(const std::string& utf8) {
  std::u16string s = FromUtf8(utf8);
  for (char16_t& c : s)
    if (c == u'\n') c = u'\r';
  return s;
}

void CompileAndRun(benchmark::State& state, const ScrProgram& p, bool run) {
  UseLinkedXml();
  const std::u16string src = Source(p.engine);
  for (auto _ : state) {
    int ok = 1;
    auto root = std::make_unique<Class>(0, src.c_str(), &ok, nullptr, nullptr, 0);
    if (!ok) {
      state.SkipWithError("does not compile");
      break;
    }
    if (run) {
      Objeto obj(root->FindCls(u"Main"));
      RunMainOf(&obj, nullptr);
      benchmark::DoNotOptimize(obj.FindVar(u"r", -1, 0, 0)->GetTxt());
    }
    state.PauseTiming();  // the unit's release is not part of the work measured
    root.reset();
    state.ResumeTiming();
  }
}

// x=((( ... 1 ... ))); with n parentheses on each side, refused at the nesting limit.
void NestedParens(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  std::u16string src = u"class Main { var x; fun Main { x=";
  src.append(n, u'(');
  src += u'1';
  src.append(n, u')');
  src += u"; } }";
  for (auto _ : state) {
    int ok = 1;
    Class root(0, src.c_str(), &ok, nullptr, nullptr, 0);
    benchmark::DoNotOptimize(ok);
  }
  state.SetComplexityN(state.range(0));
}

[[maybe_unused]] const int kRegistered = [] {
  for (const ScrProgram& p : {FibProgram(27), ArithProgram(1000000), TextProgram(100000), RowsProgram(2000)})
    benchmark::RegisterBenchmark(("Engine/" + p.name).c_str(),
                                 [p](benchmark::State& s) { CompileAndRun(s, p, true); })
        ->Unit(benchmark::kMillisecond);
  const ScrProgram lines = LinesProgram(5000);
  benchmark::RegisterBenchmark("Engine/compile_lines5000",
                               [lines](benchmark::State& s) { CompileAndRun(s, lines, false); })
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Engine/nested_parens", NestedParens)
      ->Arg(1000000)
      ->Arg(2000000)
      ->Arg(4000000)
      ->Complexity(benchmark::oN)
      ->Unit(benchmark::kMillisecond);
  return 0;
}();
}  // namespace
