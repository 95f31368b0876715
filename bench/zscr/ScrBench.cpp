// The script engine's evaluation speed beside Lua 5.4 on the same work. Each pair runs
// one script function (engine) and the same function in the lua5.4 interpreter, timed
// inside the interpreter so that its start-up does not count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Class.h"
#include "Funcion.h"
#include "ScrCtx.h"
#include "Variable.h"

namespace {
constexpr const zchar* kSource =
    u"class Main {\r"
    u"  fun Main { }\r"
    u"  fun arith(n) { var x=0; for (var i=0;i<n;i++) x=x+i*2-(i%7)/3; return x; }\r"
    u"  fun text(n) { var t; for (var i=0;i<n;i++) t=\"k\" & i & \"=\" & (i*2); return t; }\r"
    u"  fun fib(n) { if (n<2) return n; return fib(n-1)+fib(n-2); }\r"
    u"  fun loops(n) { var s=0; for (var i=0;i<n;i++) { var j=0; while (j<10) { s+=j; j++; } } return s; }\r"
    u"}";

struct Engine {
  int ok = 1;
  Class root{0, kSource, &ok, nullptr, nullptr, 0};
  std::unique_ptr<Objeto> obj{new Objeto(root.FindCls(u"Main"))};

  // Runs fun(n) the way a script's own call does (on a copy of the function).
  void Call(const zchar* fun, int n, Variable* out) {
    Funcion* f = obj->FindFun(fun);
    Funcion call(*f, obj.get(), nullptr);
    call.BeginCall(0, nullptr);
    const std::string d = std::to_string(n);
    const std::u16string num(d.begin(), d.end());
    call.SetNextArgTxt(num.c_str());
    int done = 0, wait = 0, steps = 0;
    call.Exec(kModeRun, 1, &done, &wait, &steps, obj.get(), nullptr, out);
  }
};

void RunEngine(benchmark::State& state, const zchar* fun) {
  Engine e;
  Variable out;
  for (auto _ : state) {
    e.Call(fun, static_cast<int>(state.range(0)), &out);
    benchmark::DoNotOptimize(out.GetDbl());
  }
}

// One interpreter run per iteration; the time is what the interpreter measured.
void RunLua(benchmark::State& state, const char* fun) {
  const int reps = 5;
  const std::string cmd = std::string("lua5.4 ") + ZSCR_LUA_DIR + "/work.lua " + fun + " " +
                          std::to_string(state.range(0)) + " " + std::to_string(reps);
  for (auto _ : state) {
    FILE* p = popen(cmd.c_str(), "r");
    double secs = -1;
    if (p) {
      if (std::fscanf(p, "%lf", &secs) != 1) secs = -1;
      pclose(p);
    }
    if (secs < 0) {
      state.SkipWithError("lua5.4 did not run");
      break;
    }
    state.SetIterationTime(secs / reps);
  }
}
}  // namespace

static void BM_Engine_Arith(benchmark::State& s) { RunEngine(s, u"arith"); }
static void BM_Lua_Arith(benchmark::State& s) { RunLua(s, "arith"); }
static void BM_Engine_Text(benchmark::State& s) { RunEngine(s, u"text"); }
static void BM_Lua_Text(benchmark::State& s) { RunLua(s, "text"); }
static void BM_Engine_Fib(benchmark::State& s) { RunEngine(s, u"fib"); }
static void BM_Lua_Fib(benchmark::State& s) { RunLua(s, "fib"); }
static void BM_Engine_Loops(benchmark::State& s) { RunEngine(s, u"loops"); }
static void BM_Lua_Loops(benchmark::State& s) { RunLua(s, "loops"); }

BENCHMARK(BM_Engine_Arith)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_Arith)->Arg(10000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Text)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_Text)->Arg(10000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Fib)->Arg(18)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_Fib)->Arg(18)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Loops)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_Loops)->Arg(10000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
