// The engine beside Lua 5.4 on the same programs, each run as a whole process (zscr_run
// and the lua5.4 interpreter), in one benchmark run. For every program the counters give
// the wall time and peak memory of both processes and their ratios, and the processor
// time each side measured inside for the work alone (and for compiles, the heap the
// compiled program holds). Both sides must print the same answer.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ScrPrograms.h"

extern char** environ;

namespace {
constexpr int kReps = 5;  // runs of each side, taken in turns; the fastest of each counts
constexpr int kRowRounds = 9;  // rounds of the linearity sizes: their ratios amplify noise

// The engine process: zscr_run of this build, or the one ZSCR_RUN names (an earlier build,
// to set two engines side by side against the same Lua runs).
std::string EngineRun() {
  const char* s = std::getenv("ZSCR_RUN");
  return s && *s ? s : ZSCR_RUN;
}

int TimeoutSec() {
  const char* s = std::getenv("ZSCR_BENCH_TIMEOUT");
  return s ? std::atoi(s) : 300;
}

struct ChildRun {
  bool ok = false;        // exited with 0 within the time limit
  bool timedOut = false;
  double wallMs = 0;
  double rssMb = 0;       // peak resident set as rusage tells it (at least the spawner's)
  std::string out;        // its output
};

ChildRun RunChild(const std::vector<std::string>& args) {
  ChildRun r;
  int fd[2];
  if (pipe(fd) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd[1], 1);
  posix_spawn_file_actions_addclose(&fa, fd[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fd[1]);
  if (rc != 0) {
    close(fd[0]);
    return r;
  }
  // The answer is one short line: read it after the child is gone.
  int status = 0;
  rusage use{};
  const auto limit = t0 + std::chrono::seconds(TimeoutSec());
  for (;;) {
    const pid_t w = wait4(pid, &status, WNOHANG, &use);
    if (w == pid) break;
    if (std::chrono::steady_clock::now() > limit) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &use);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  char buf[4096];
  for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<size_t>(n));
  close(fd[0]);
  r.rssMb = use.ru_maxrss / 1024.0;
  r.ok = !r.timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

// "ok milliseconds heap-bytes answer peak-kB" as both sides print it.
struct Answer {
  double innerMs = 0;
  double heapBytes = 0;
  std::string value;
  double peakKb = 0;  // the process's own high-water mark
};

Answer ParseAnswer(const std::string& out) {
  Answer a;
  std::istringstream in(out);
  int ok = 0;
  in >> ok >> a.innerMs >> a.heapBytes >> a.value >> a.peakKb;
  return a;
}

// The peak memory of a run: what the process reported of itself, else what rusage says.
double PeakMb(const ChildRun& r, const Answer& a) { return a.peakKb > 0 ? a.peakKb / 1024.0 : r.rssMb; }

bool SameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  char* ea = nullptr;
  char* eb = nullptr;
  const double x = std::strtod(a.c_str(), &ea), y = std::strtod(b.c_str(), &eb);
  return ea && eb && !*ea && !*eb && !a.empty() && !b.empty() &&
         std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y));
}

// The folder of this run's program files, removed when the run ends.
std::string TempDir() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/zscr_bench_XXXXXX";
    const char* d = mkdtemp(tmpl);
    return std::string(d ? d : "/tmp");
  }();
  // Registered once dir is made, so that it runs before dir is destroyed.
  static const bool removed = dir != "/tmp" && std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }) == 0;
  (void)removed;
  return dir;
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void VsLua(benchmark::State& state, const ScrProgram& p, bool compileOnly) {
  const std::string base = TempDir() + "/" + p.name;
  Write(base + ".zs", p.engine);
  const size_t cut = p.lua.find("--SRC--\n");
  if (cut == std::string::npos) {
    Write(base + ".lua", p.lua);
  } else {
    Write(base + ".lua", p.lua.substr(0, cut));
    Write(base + ".lua.src", p.lua.substr(cut + 8));
  }
  const std::vector<std::string> engArgs = {EngineRun(), base + ".zs", compileOnly ? "compile" : "run"};
  const std::vector<std::string> luaArgs = {"lua5.4", base + ".lua", base + ".lua"};
  for (auto _ : state) {
    ChildRun eng, lua;
    Answer ea, la;
    // The two sides take turns, so that both meet the same load on the machine.
    bool engOk = true, luaOk = true;
    for (int i = 0; i < kReps && engOk && luaOk; ++i) {
      ChildRun e = RunChild(engArgs), l = RunChild(luaArgs);
      engOk = e.ok, luaOk = l.ok;
      if (!engOk) eng = e;
      if (!luaOk) lua = l;
      if (engOk && (i == 0 || e.wallMs < eng.wallMs)) eng = e, ea = ParseAnswer(e.out);
      if (luaOk && (i == 0 || l.wallMs < lua.wallMs)) lua = l, la = ParseAnswer(l.out);
      if (e.wallMs > 10000) break;  // a run of more than ten seconds is not repeated
    }
    if (!luaOk) {
      state.SkipWithError("lua5.4 did not run the program");
      break;
    }
    state.counters["lua_ms"] = lua.wallMs;
    state.counters["lua_MB"] = PeakMb(lua, la);
    state.counters["lua_in_ms"] = la.innerMs;
    if (!engOk) {
      state.counters["zscr_ms"] = eng.timedOut ? -TimeoutSec() * 1000.0 : -1;
      state.SkipWithError(eng.timedOut ? "the engine did not finish in time" : "the engine failed");
      break;
    }
    if (!SameValue(ea.value, la.value)) {
      state.SkipWithError(("answers differ: " + ea.value + " / " + la.value).c_str());
      break;
    }
    state.SetIterationTime(eng.wallMs / 1000.0);
    state.counters["zscr_ms"] = eng.wallMs;
    state.counters["zscr_MB"] = PeakMb(eng, ea);
    state.counters["zscr_in_ms"] = ea.innerMs;
    state.counters["ratio"] = eng.wallMs / lua.wallMs;
    state.counters["in_ratio"] = la.innerMs > 0 ? ea.innerMs / la.innerMs : 0;
    state.counters["mem_ratio"] = PeakMb(eng, ea) / PeakMb(lua, la);
    if (compileOnly) {
      state.counters["zscr_heap_MB"] = ea.heapBytes / (1024.0 * 1024.0);
      state.counters["lua_heap_MB"] = la.heapBytes / (1024.0 * 1024.0);
      state.counters["heap_ratio"] = la.heapBytes > 0 ? ea.heapBytes / la.heapBytes : 0;
    }
  }
}

// The row fill and sum at doubling sizes: each doubling's time ratio in the engine, from
// the processor time it measured for the work (start-up left out), and beside it the same
// ratios of Lua's table version (lua_x_...), which show what the machine's caches add as
// the data outgrows them. The sizes take turns round after round, so that all meet the
// same load; the fastest run of each counts.
void RowsLinearity(benchmark::State& state) {
  constexpr int kSizes[] = {12500, 25000, 50000, 100000};
  constexpr int kN = sizeof(kSizes) / sizeof(kSizes[0]);
  std::string paths[kN];
  for (int k = 0; k < kN; ++k) {
    const ScrProgram p = RowsProgram(kSizes[k]);
    paths[k] = TempDir() + "/" + p.name;
    Write(paths[k] + ".zs", p.engine);
    Write(paths[k] + ".lua", p.lua);
  }
  for (auto _ : state) {
    double best[kN] = {}, luaBest[kN] = {};
    for (int round = 0; round < kRowRounds; ++round) {
      for (int k = 0; k < kN; ++k) {
        const ChildRun r = RunChild({EngineRun(), paths[k] + ".zs", "run"});
        const ChildRun l = RunChild({"lua5.4", paths[k] + ".lua"});
        if (!r.ok || !l.ok) {
          state.SkipWithError(("rows " + std::to_string(kSizes[k]) + (r.ok ? ": lua5.4" : ": the engine") +
                               " did not finish")
                                  .c_str());
          return;
        }
        const double ms = ParseAnswer(r.out).innerMs, luaMs = ParseAnswer(l.out).innerMs;
        if (round == 0 || ms < best[k]) best[k] = ms;
        if (round == 0 || luaMs < luaBest[k]) luaBest[k] = luaMs;
      }
    }
    for (int k = 0; k < kN; ++k) {
      const std::string n = std::to_string(kSizes[k]);
      state.counters["ms_" + n] = best[k];
      if (k > 0) state.counters["x_" + n] = best[k] / best[k - 1];
      if (k > 0) state.counters["lua_x_" + n] = luaBest[k] / luaBest[k - 1];
    }
    state.SetIterationTime(best[kN - 1] / 1000.0);
  }
}

void Register(const ScrProgram& p, bool compileOnly) {
  benchmark::RegisterBenchmark(("VsLua/" + p.name).c_str(),
                               [p, compileOnly](benchmark::State& s) { VsLua(s, p, compileOnly); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const int kRegistered = [] {
  Register(FibProgram(27), false);
  Register(ArithProgram(1000000), false);
  Register(TextProgram(100000), false);
  for (int n : {2000, 12500, 20000, 25000, 50000, 100000}) Register(RowsProgram(n), false);
  Register(LinesProgram(5000), true);
  benchmark::RegisterBenchmark("VsLua/rows_linearity", RowsLinearity)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  return 0;
}();
}  // namespace
