// The document model against xmllint, whole process against whole process on the same
// files: parse (xmllint --noout), parse and write back (xmllint FILE > out) and validate
// the 5,000-element page (xmllint --schema with the page schema as plain XML Schema).
// Each repetition runs both processes in turn and reports our time and peak memory, theirs,
// and the two ratios of the pair, so that the medians hold when the machine drifts.
//
// Files: the shared-mime-info database (Debian's shared-mime-info package) and a generated
// page of 20 MB. Extra flags, before Google Benchmark's own: --reps=N (default 5).
// Run as "--job parse|write|validate FILE [OUT]" the program is the measured process; run
// as "--make-files DIR" it writes the generated files. A child's peak memory starts from
// its parent's (Linux carries it across exec), so the parent never holds a large file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PageGen.h"
#include "XmlFiles.h"
#include "zfrn/xml/XmlDct.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr char kMimeDb[] = "/usr/share/mime/packages/freedesktop.org.xml";
constexpr size_t kBigPageChars = 20u << 20;

// ---- The measured process ----------------------------------------------------------------

int RunJob(const std::string& job, const std::string& path, const std::string& out) {
  std::string bytes;
  if (!ReadFile(path, &bytes)) return 3;
  std::u16string text = FromUtf8(bytes);
  std::string().swap(bytes);
  auto doc = std::make_unique<XmlDct>();
  if (!doc->Parse(text.c_str(), 1)) {
    std::fprintf(stderr, "parse error %d at %zu\n", doc->GetErrCode(), doc->GetErrPos());
    return 1;
  }
  std::u16string().swap(text);  // the tree holds what it needs
  if (job == "write") {
    const zchar* written = doc->WriteTxt();
    size_t len = doc->GetBuf()->TxtChars();
    if (!written || !WriteUtf8File(out, written, len)) return 3;
  } else if (job == "validate") {
    if (!XmlDct::Validate(doc.get())) {
      std::fprintf(stderr, "validation error %d at %zu\n", doc->GetErrCode(), doc->GetErrPos());
      return 1;
    }
  }
  return 0;
}

// ---- Running a process -------------------------------------------------------------------

struct Run {
  double seconds = 0;
  double peakMb = 0;
  int status = -1;
};

// argv[0] is the program; stdout goes to out (or nowhere).
Run Spawn(const std::vector<std::string>& args, const std::string& out) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.empty() ? "/dev/null" : out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  Run r;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  }
  posix_spawn_file_actions_destroy(&fa);
  return r;
}

std::string g_self;  // this program
fs::path g_dir;      // the files of this run

struct Pair {
  std::vector<std::string> ours, theirs;
  std::string oursOut, theirsOut;
};

void BM_VsXmllint(benchmark::State& state, Pair pair) {
  for (auto _ : state) {
    Run a = Spawn(pair.ours, pair.oursOut);
    Run b = Spawn(pair.theirs, pair.theirsOut);
    if (a.status != 0 || b.status != 0) {
      state.SkipWithError(("exit status " + std::to_string(a.status) + " against " +
                           std::to_string(b.status)).c_str());
      break;
    }
    state.SetIterationTime(a.seconds);
    state.counters["xmllint_s"] = b.seconds;
    state.counters["ratio"] = a.seconds / b.seconds;
    state.counters["peak_MB"] = a.peakMb;
    state.counters["xmllint_MB"] = b.peakMb;
    state.counters["mem_ratio"] = a.peakMb / b.peakMb;
  }
}

void Register(const std::string& name, Pair pair, int reps) {
  benchmark::RegisterBenchmark(name.c_str(), BM_VsXmllint, std::move(pair))
      ->UseManualTime()
      ->Iterations(1)
      ->Repetitions(reps)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMillisecond);
}

void RegisterFile(const std::string& label, const std::string& file, int reps) {
  std::string out = (g_dir / (label + ".out.xml")).string();
  std::string theirOut = (g_dir / (label + ".xmllint.xml")).string();
  Register(label + "/parse", {{g_self, "--job", "parse", file}, {"xmllint", "--noout", file}, "", ""},
           reps);
  Register(label + "/parse_write",
           {{g_self, "--job", "write", file, out}, {"xmllint", file}, "", theirOut}, reps);
}

int MakeFiles(const fs::path& dir) {
  bool ok = WriteFile((dir / "page20mb.xml").string(), PageFile(MakePageOfSize(kBigPageChars)));
  ok = ok && WriteFile((dir / "page5000.xml").string(), PageFile(MakePage(1000)));
  ok = ok && WriteFile((dir / "page.xsd").string(), PageSchemaXsd());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--job") == 0) {
    return RunJob(argv[2], argv[3], argc >= 5 ? argv[4] : "");
  }
  if (argc == 3 && std::strcmp(argv[1], "--make-files") == 0) return MakeFiles(argv[2]);
  int reps = 5;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--reps=", 7) == 0) reps = std::max(1, std::atoi(argv[i] + 7));
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());

  g_self = fs::canonical("/proc/self/exe").string();
  char tmpl[] = "/tmp/zfrn_xml_vs_XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  g_dir = tmpl;
  if (Spawn({g_self, "--make-files", g_dir.string()}, "").status != 0) return 1;

  if (fs::exists(kMimeDb)) {
    RegisterFile("mime_db", kMimeDb, reps);
  } else {
    std::fprintf(stderr, "%s is missing (package shared-mime-info): skipped\n", kMimeDb);
  }
  RegisterFile("page_20mb", (g_dir / "page20mb.xml").string(), reps);
  std::string page = (g_dir / "page5000.xml").string();
  std::string xsd = (g_dir / "page.xsd").string();
  Register("page_5000/validate",
           {{g_self, "--job", "validate", page}, {"xmllint", "--noout", "--schema", xsd, page}, "", ""},
           reps);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(g_dir);
  return 0;
}
