// Compiles of scopes of many names (members of a class, locals of a function, one var list),
// which must take time in proportion to the number of names (12,500 to 100,000), and the
// by-value copy bound: the mutual construction that runs into it, and a copy of a tree of
// about 900,000 cells that stays under it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Class.h"
#include "HostCtx.h"
#include "Run.h"
#include "ScrCtx.h"
#include "Variable.h"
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

std::u16string Num(int i) {
  std::u16string s;
  for (char c : std::to_string(i)) s += static_cast<char16_t>(c);
  return s;
}

enum class Kind { Members, Locals, VarList };

std::u16string ScopeSource(Kind kind, int n) {
  std::u16string s;
  switch (kind) {
    case Kind::Members:
      s = u"class Main { var r";
      for (int i = 0; i < n; ++i) s += u",x" + Num(i);
      return s + u"; fun Main { r=x" + Num(n - 1) + u"; } }";
    case Kind::Locals:
      s = u"class Main { var r; fun Main { ";
      for (int i = 0; i < n; ++i) s += u"var x" + Num(i) + u"=0; ";
      return s + u"r=x" + Num(n - 1) + u"; } }";
    case Kind::VarList:
      s = u"class Main { var r; fun Main { var x0=0";
      for (int i = 1; i < n; ++i) s += u",x" + Num(i) + u"=0";
      return s + u"; r=x" + Num(n - 1) + u"; } }";
  }
  return s;
}

void CompileScope(benchmark::State& state, Kind kind) {
  const std::u16string src = ScopeSource(kind, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int ok = 1;
    auto root = std::make_unique<Class>(0, src.c_str(), &ok, nullptr, nullptr, 0);
    if (!ok) {
      state.SkipWithError("does not compile");
      break;
    }
    state.PauseTiming();  // the unit's release is not part of the work measured
    root.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

// Compiles and runs src; the run must end as good says (with Main's instance and the unit).
void RunCopy(benchmark::State& state, const zchar* src, bool (*good)(Objeto*, Class*)) {
  UseLinkedXml();
  for (auto _ : state) {
    int ok = 1;
    auto root = std::make_unique<Class>(0, src, &ok, nullptr, nullptr, 0);
    if (!ok) {
      state.SkipWithError("does not compile");
      break;
    }
    auto obj = std::make_unique<Objeto>(root->FindCls(u"Main"));
    RunMainOf(obj.get(), nullptr);
    int site = 0, code = 0;
    ScrTakeFault(&site, &code);
    state.PauseTiming();
    if (!good(obj.get(), root.get())) {
      state.SkipWithError("wrong result");
      break;
    }
    obj.reset();
    root.reset();
    state.ResumeTiming();
  }
}

// Each level copies the level below it by value, so the copied trees double until the bound
// refuses them; every level above refuses again. The first error the unit keeps is the
// depth bound that stopped the construction at the bottom.
bool MutualRefused(Objeto* main, Class* root) {
  int err = 0, pos = 0;
  root->GetErr(&err, &pos);
  const Objeto* x = main->FindVar(u"x", -1, 0, 0)->GetScrObj();
  return err == kErrCallDepth && x && x->CountValues(kMaxCopyValues) > kMaxCopyValues &&
         !main->FindVar(u"s", -1, 0, 0)->GetScrObj();
}
constexpr zchar kMutual[] =
    u"class Main { var x,s,r; fun Main { x=new E; s=x; } } class E { var f; fun E { f=new Main; } }";

// W holds trees T(16), T(15) and T(14): 917,496 cells, copied whole over a second W (made
// first, so that c is bound to the class).
constexpr zchar kTree900k[] =
    u"class Main { var w,c,r; fun Main { w=new W; c=new W; c=w; r=c.Sum(); } } "
    u"class W { var a,b,c; fun W { a=new T(16); b=new T(15); c=new T(14); } "
    u"fun Sum() { return a.D()+b.D()+c.D(); } } "
    u"class T { var l,r,d; fun T(n) { d=n; if (n>0) { l=new T(n-1); r=new T(n-1); } } "
    u"fun D() { return d; } }";
bool TreeCopied(Objeto* main, Class*) { return std::u16string(main->FindVar(u"r", -1, 0, 0)->GetTxt()) == u"45"; }

[[maybe_unused]] const int kRegistered = [] {
  const struct {
    const char* name;
    Kind kind;
  } scopes[] = {
      {"Scope/compile_members", Kind::Members},
      {"Scope/compile_locals", Kind::Locals},
      {"Scope/compile_var_list", Kind::VarList},
  };
  for (const auto& s : scopes)
    benchmark::RegisterBenchmark(s.name, [k = s.kind](benchmark::State& st) { CompileScope(st, k); })
        ->Arg(12500)
        ->Arg(25000)
        ->Arg(50000)
        ->Arg(100000)
        ->Complexity(benchmark::oN)
        ->Unit(benchmark::kMillisecond);
  // One run each: run alone (--benchmark_filter), the figure is a cold process's first run,
  // whose cost is mostly the fresh memory the copies take; later runs reuse freed memory.
  benchmark::RegisterBenchmark("Copy/mutual_construction_refused",
                               [](benchmark::State& st) { RunCopy(st, kMutual, MutualRefused); })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Copy/two_917k_cell_trees_built_one_copied",
                               [](benchmark::State& st) { RunCopy(st, kTree900k, TreeCopied); })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  return 0;
}();
}  // namespace
