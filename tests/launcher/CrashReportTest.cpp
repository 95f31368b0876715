// Crash reports of the program: a stand-in platform faults inside Principal, and the stack
// text and the minidump under "coredump" are read back (the dump also by lldb).
#include <elf.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "MiniDumpReader.h"
#include "ProgramRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Signature expected in the first four bytes of a module's CodeView record, ahead of the build id
// itself.
constexpr uint32_t kCvElfBuildId = 0x4270454c;

// Gives the time in the form used by the report names. All fields have a fixed width and run from
// year to second, so comparing two stamps as strings compares their times.
std::string LocalStamp(time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H-%M-%S", &tm);
  return buf;
}

// Takes digits with or without a leading "0x"; text that does not start with a number throws.
uint64_t Hex(const std::string& s) { return std::stoull(s, nullptr, 16); }

// The GNU build id in an ELF file's notes.
std::string FileBuildId(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Elf64_Ehdr eh;
  if (f.size() < sizeof eh) return "";
  std::memcpy(&eh, f.data(), sizeof eh);
  // Walks the program headers and looks only into note segments, so the id is found without
  // section headers.
  for (int i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph;
    std::memcpy(&ph, f.data() + eh.e_phoff + i * sizeof ph, sizeof ph);
    if (ph.p_type != PT_NOTE) continue;
    for (size_t at = ph.p_offset; at + sizeof(Elf64_Nhdr) <= ph.p_offset + ph.p_filesz;) {
      Elf64_Nhdr nh;
      std::memcpy(&nh, f.data() + at, sizeof nh);
      // The name and the descriptor are each padded to four bytes. With the name "GNU" and its
      // terminator, n_namesz is 4 and the descriptor starts 16 bytes after the note; a name size
      // of 5 would take up 8.
      size_t desc = at + sizeof nh + ((nh.n_namesz + 3) & ~3u);
      if (nh.n_type == NT_GNU_BUILD_ID) return f.substr(desc, nh.n_descsz);
      at = desc + ((nh.n_descsz + 3) & ~3u);
    }
  }
  return "";
}

// The "CCYY-MM-DDTHH-MM-SS" between prefix and suffix of a report name, else empty.
std::string Stamp(const std::string& name, const std::string& prefix, const std::string& suffix) {
  // The length is compared first, which keeps the later substr and compare inside the name. For a
  // stack report it is 18 + 19 + 4 = 41 characters.
  if (name.size() != prefix.size() + 19 + suffix.size() || name.rfind(prefix, 0) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return "";
  std::string s = name.substr(prefix.size(), 19);
  // A 'd' stands for any digit and every other character for itself. Only the shape is checked: a
  // month of 99 would pass.
  static const char shape[] = "dddd-dd-ddTdd-dd-dd";
  for (size_t i = 0; i < 19; ++i)
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != shape[i]) return "";
  return s;
}

// All that one run left behind, gathered before the tests look at it. It owns the temporary
// folder, so the report files can still be opened while the Crash is alive.
struct Crash {
  std::unique_ptr<TempDir> dir;
  ProgramRun run;
  std::vector<std::string> reports;  // entries of coredump/
  std::string stamp;                 // the time in both names
  std::vector<std::string> lines;    // of the stack text
  std::string dumpPath;
  MiniDumpReader dump;
  std::string dumpError;
  bool dumpOk = false;
  std::map<std::string, std::string> said;  // key=value lines of the stand-in

  // Reads the value as hexadecimal, which suits addresses; decimal values such as thread ids must
  // be taken from said directly. A key that was not printed gives 0.
  uint64_t Said(const std::string& key) const {
    auto it = said.find(key);
    return it == said.end() ? 0 : Hex(it->second);
  }
};

Crash RunCrash(const std::string& mode, const std::vector<std::string>& env = {}) {
  Crash c;
  c.dir = std::make_unique<TempDir>();
  StageProgram(*c.dir, {{BinDir() + "/launcher_standin/Zapi.so", "Zapi.so"}});
  std::vector<std::string> vars = env;
  vars.push_back("ZELV_STANDIN_MODE=" + mode);
  // Taken just before and just after the run, so the stamp in the report name must lie between the
  // two, both ends included.
  std::string before = LocalStamp(time(nullptr));
  c.run = RunProgram(*c.dir, vars);
  std::string after = LocalStamp(time(nullptr));

  // Splits at the first '=', so a value may contain others. Lines without one are skipped, and a
  // repeated key keeps its last value.
  std::istringstream out(c.run.out);
  for (std::string l; std::getline(out, l);)
    if (size_t eq = l.find('='); eq != std::string::npos) c.said[l.substr(0, eq)] = l.substr(eq + 1);

  // With an error code, a missing "coredump" folder gives an empty list instead of an exception.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(c.dir->Sys("coredump"), ec))
    c.reports.push_back(e.path().filename().string());
  // Directory order is unspecified. Sorted, the dump precedes the stack text, because after
  // "Zelvarine95_" a digit sorts before the 's' of "stack".
  std::sort(c.reports.begin(), c.reports.end());
  for (const std::string& r : c.reports) {
    // The two patterns cannot both match: Stamp wants exactly 41 characters for a stack report and
    // 35 for a dump.
    if (std::string stamp = Stamp(r, "Zelvarine95_stack_", ".txt"); !stamp.empty()) {
      c.stamp = stamp;
      std::istringstream in(c.dir->Read("coredump/" + r));
      for (std::string l; std::getline(in, l);) c.lines.push_back(l);
    } else if (!Stamp(r, "Zelvarine95_", ".dmp").empty()) {
      c.dumpPath = c.dir->Sys("coredump/" + r);
      c.dumpOk = c.dump.Load(c.dumpPath, &c.dumpError);
    }
  }
  // Without a stack report the stamp is empty, which sorts before any time, so this check fails
  // then too.
  EXPECT_GE(c.stamp, before);
  EXPECT_LE(c.stamp, after);
  return c;
}

// One line of the stack text taken apart. Check index first: when it is -1 the line was refused,
// though some of the name and offset fields may already be filled.
struct FrameLine {
  int index = -1;  // -1: not a frame line
  uint64_t pc = 0, offset = 0, disp = 0;
  std::string module, function, file;  // function and file empty where unknown
  int line = 0;
};

// "NN: 0x<pc> | <module> + 0x<offset>[ | <function> + 0x<disp>[ | <file>:<line>]]"
FrameLine Parse(const std::string& l) {
  FrameLine f;
  std::vector<std::string> parts;
  // Cuts the line at each separator. For the last part bar is npos, and substr clamps the huge
  // length to the rest of the line.
  for (size_t at = 0;;) {
    size_t bar = l.find(" | ", at);
    parts.push_back(l.substr(at, bar - at));
    if (bar == std::string::npos) break;
    at = bar + 3;
  }
  // Cuts at the last " + 0x", so a name may itself contain a plus sign. "Zapi.so + 0x1a" gives
  // "Zapi.so" and 26; a missing separator or an empty name is refused.
  auto split = [](const std::string& s, std::string* name, uint64_t* value) {
    size_t plus = s.rfind(" + 0x");
    if (plus == std::string::npos || plus == 0) return false;
    *name = s.substr(0, plus);
    *value = Hex(s.substr(plus + 5));
    return true;
  };
  // Seven characters are the least a first part can have: two digits, ": 0x" and one hex digit.
  // The size test comes first because the tests after it index into the text.
  if (parts.size() < 2 || parts.size() > 4 || parts[0].size() < 7 || parts[0].compare(2, 4, ": 0x") != 0 ||
      !std::isdigit(static_cast<unsigned char>(parts[0][0])) || !std::isdigit(static_cast<unsigned char>(parts[0][1])))
    return f;
  uint64_t pc = Hex(parts[0].substr(6));
  if (!split(parts[1], &f.module, &f.offset)) return f;
  if (parts.size() >= 3 && !split(parts[2], &f.function, &f.disp)) return f;
  if (parts.size() == 4) {
    // The last colon, since the path before it may hold colons too.
    size_t colon = parts[3].rfind(':');
    if (colon == std::string::npos) return f;
    f.file = parts[3].substr(0, colon);
    f.line = std::stoi(parts[3].substr(colon + 1));
  }
  // Set last, once every part has been accepted, so that a refused line keeps index -1.
  f.pc = pc;
  f.index = std::stoi(parts[0].substr(0, 2));
  return f;
}

// Runs lldb on the dump with the commands in order and returns its output and error text together.
// The dump path and the commands are put between single quotes for the shell, so they must not
// contain any. The timeout ends a debugger that hangs, and if the shell cannot be started the text
// is empty.
std::string Lldb(const std::string& dump, const std::vector<std::string>& commands) {
  std::string cmd = "timeout 120 lldb --no-lldbinit --batch --core '" + dump + "'";
  for (const std::string& c : commands) cmd += " -o '" + c + "'";
  cmd += " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

}  // namespace

TEST(CrashReport, WritesOneStackTextAndOneDumpNamedAfterProgramAndTime) {
  Crash c = RunCrash("segv");
  EXPECT_EQ(c.run.code, 1) << c.run.err;
  // A report that succeeds prints nothing on standard error.
  EXPECT_EQ(c.run.err, "");
  ASSERT_EQ(c.reports.size(), 2u);
  // Both names are built from the stamp of the stack text, so this also shows that the two reports
  // carry the same time.
  EXPECT_EQ(c.reports[0], "Zelvarine95_" + c.stamp + ".dmp");
  EXPECT_EQ(c.reports[1], "Zelvarine95_stack_" + c.stamp + ".txt");
  EXPECT_EQ(fs::status(c.dumpPath).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none)
      << "the dump holds the process's memory: its owner's alone";
  EXPECT_EQ(fs::status(c.dir->Sys("coredump")).permissions(), fs::perms::owner_all)
      << "nobody else may list or open the reports";
}

TEST(CrashReport, StackTextNamesModulesFunctionsFilesAndLines) {
  Crash c = RunCrash("segv");
  ASSERT_GE(c.lines.size(), 6u);
  std::vector<FrameLine> f;
  for (const std::string& l : c.lines) {
    f.push_back(Parse(l));
    // Parse gives -1 for a malformed line, so this checks the format of every line as well as the
    // numbering.
    EXPECT_EQ(f.back().index, static_cast<int>(f.size()) - 1) << l;
  }
  EXPECT_EQ(f[0].module, "Zapi.so");
  EXPECT_EQ(f[0].function, "StandinSegv");
  EXPECT_NE(f[0].file.find("StandinZapi.cpp"), std::string::npos) << c.lines[0];
  EXPECT_GT(f[0].line, 0);
  EXPECT_EQ(f[0].pc - f[0].disp, c.Said("fault-fn")) << "displacement from the function's start";
  for (int i : {1, 2, 3}) {
    EXPECT_EQ(f[i].function, "StandinRecurse") << c.lines[i];
    EXPECT_NE(f[i].file.find("StandinZapi.cpp"), std::string::npos) << c.lines[i];
  }
  EXPECT_EQ(f[2].line, f[3].line) << "return addresses of one call site name one line";
  // The innermost StandinRecurse was left at its call of StandinSegv, the outer ones at their call
  // of themselves, hence another line.
  EXPECT_NE(f[1].line, f[2].line);

  // Gives the first frame of that function, or an empty FrameLine, so a missing frame shows up as
  // a failed comparison of its module.
  auto named = [&](const std::string& fn) {
    for (const FrameLine& x : f)
      if (x.function == fn) return x;
    return FrameLine{};
  };
  EXPECT_EQ(named("Principal").module, "Zapi.so");
  FrameLine main = named("main");
  EXPECT_EQ(main.module, "Zelvarine95");
  EXPECT_NE(main.file.find("launcher/Main.cpp"), std::string::npos);
  bool libc = false;
  for (const FrameLine& x : f) libc = libc || x.module == "libc.so.6";
  EXPECT_TRUE(libc) << "frames below main come from the C library";

  ASSERT_TRUE(c.dumpOk) << c.dumpError;
  const MiniDumpReader::Module* zapi = c.dump.ModuleNamed("Zapi.so");
  ASSERT_TRUE(zapi);
  // The base is taken from the dump, so this also ties the two reports to each other.
  EXPECT_EQ(f[0].offset, f[0].pc - zapi->base) << "offsets count from the module's base";
}

TEST(CrashReport, DeepStackGivesExactly64Frames) {
  // A recursion of 100 is deeper than the limit. The innermost 64 frames are kept, so Principal
  // and main no longer appear.
  Crash c = RunCrash("segv", {"ZELV_STANDIN_DEPTH=100"});
  ASSERT_EQ(c.lines.size(), 64u);
  for (int i = 0; i < 64; ++i) {
    FrameLine f = Parse(c.lines[i]);
    EXPECT_EQ(f.index, i) << c.lines[i];
    EXPECT_EQ(f.function, i == 0 ? "StandinSegv" : "StandinRecurse") << c.lines[i];
  }
}

TEST(CrashReport, FrameOutsideAnyModuleIsUnknownAtOffsetZero) {
  Crash c = RunCrash("anon");
  ASSERT_FALSE(c.lines.empty());
  char expected[64];
  std::snprintf(expected, sizeof expected, "00: 0x%llx | unknown + 0x0",
                static_cast<unsigned long long>(c.Said("anon-page")));
  EXPECT_EQ(c.lines[0], expected);
}

TEST(CrashReport, EveryFaultSignalIsReported) {
  struct Row {
    const char* mode;
    int sig;
    const char* function;
  } rows[] = {
      {"segv", SIGSEGV, "StandinSegv"},   {"abort", SIGABRT, "StandinAbort"},
      {"fpe", SIGFPE, "StandinDivide"},   {"ill", SIGILL, "StandinTrap"},
      {"bus", SIGBUS, "StandinBus"},      {"overflow", SIGSEGV, "StandinOverflow"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    Crash c = RunCrash(r.mode);
    EXPECT_EQ(c.run.code, 1) << c.run.err;
    EXPECT_EQ(c.reports.size(), 2u);
    bool found = false;
    // Searches all lines, not just the first: abort, for one, raises its signal inside the C
    // library, so StandinAbort is not the top frame.
    for (const std::string& l : c.lines) found = found || Parse(l).function == r.function;
    EXPECT_TRUE(found) << r.function << " in\n" << (c.lines.empty() ? "" : c.lines[0]);
    ASSERT_TRUE(c.dumpOk) << c.dumpError;
    // On Linux the exception code of the dump is the signal number.
    EXPECT_EQ(c.dump.exceptionCode, static_cast<uint32_t>(r.sig));
  }
}

TEST(CrashReport, TwoThreadsFaultingAtOnceGiveOneReport) {
  Crash c = RunCrash("twofaults");
  EXPECT_EQ(c.run.code, 1) << c.run.err;
  ASSERT_EQ(c.reports.size(), 2u);
  ASSERT_FALSE(c.lines.empty());
  EXPECT_EQ(Parse(c.lines[0]).function, "StandinThreadFault");
  ASSERT_TRUE(c.dumpOk) << c.dumpError;
  // The other faulting thread was parked with the registers of its own fault: the same
  // instruction.
  uint64_t pc = Parse(c.lines[0]).pc;
  int atFault = 0;
  // Adds 1 for each thread stopped at the faulting instruction: the one that wrote the report and
  // the other one.
  for (const MiniDumpReader::Thread& t : c.dump.threads) atFault += t.rip == pc;
  EXPECT_EQ(atFault, 2);
}

TEST(CrashReport, DumpHoldsTheFaultingThreadModulesAndMemory) {
  Crash c = RunCrash("segv");
  ASSERT_TRUE(c.dumpOk) << c.dumpError;
  const MiniDumpReader& d = c.dump;
  // The low 16 bits hold the version of the format; the high ones are left to the writer, so they
  // are masked off.
  EXPECT_EQ(d.version & 0xffff, 0xa793u);
  EXPECT_EQ(d.flags, 0x21B65u);
  EXPECT_EQ(d.arch, 9) << "AMD64";
  EXPECT_EQ(d.platform, 0x8201u) << "Linux";
  EXPECT_NE(d.processId, 0u);

  EXPECT_EQ(d.exceptionCode, static_cast<uint32_t>(SIGSEGV));
  EXPECT_EQ(d.exceptionAddress, 0u) << "the null write's address";
  ASSERT_FALSE(d.threads.empty());
  EXPECT_EQ(d.threads[0].id, d.exceptionThread) << "the faulting thread comes first";
  FrameLine top = Parse(c.lines.at(0));
  EXPECT_EQ(d.exceptionContext.rip, top.pc);
  EXPECT_EQ(d.threads[0].rip, top.pc);
  EXPECT_EQ(d.threads[0].contextFlags & 0x10000f, 0x10000fu) << "control, integer, segments, float";

  // The stack: the thread's descriptor and the memory list agree, and it holds the return
  // address into the caller.
  const MiniDumpReader::Thread& t = d.threads[0];
  // The stack pointer must lie in the range from stackStart up to, but not including, its end; the
  // range may begin below it.
  EXPECT_LE(t.stackStart, t.rsp);
  EXPECT_LT(t.rsp, t.stackStart + t.stackSize);
  std::string stack;
  ASSERT_TRUE(d.ReadMemory(t.stackStart, t.stackSize, &stack));
  uint64_t ret = Parse(c.lines.at(1)).pc;
  EXPECT_NE(stack.find(std::string(reinterpret_cast<const char*>(&ret), 8)), std::string::npos);

  ASSERT_FALSE(d.modules.empty());
  EXPECT_EQ(d.modules[0].name, c.dir->Sys("Zelvarine95")) << "the program comes first";
  for (const char* name : {"Zelvarine95", "Zapi.so"}) {
    SCOPED_TRACE(name);
    const MiniDumpReader::Module* m = d.ModuleNamed(name);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->cvSignature, kCvElfBuildId);
    // The expected id is read from the staged file itself, not from anything the crashed program
    // reported. The next check is needed because two empty ids would compare equal.
    EXPECT_EQ(m->buildId, FileBuildId(c.dir->Sys(name)));
    EXPECT_FALSE(m->buildId.empty());
  }
  EXPECT_TRUE(d.ModuleNamed("libc.so.6"));

  std::string bytes;
  for (const char* key : {"marker-data", "marker-heap"}) {
    SCOPED_TRACE(key);
    // Both markers are 21 characters long: 10 for "zelvarine-", 4 for the kind and 7 for
    // "-marker". Character 7 of the key, 'd' or 'h', selects the kind.
    EXPECT_TRUE(d.ReadMemory(c.Said(key), 21, &bytes));
    EXPECT_EQ(bytes, std::string("zelvarine-") + (key[7] == 'd' ? "data" : "heap") + "-marker");
  }
  EXPECT_NE(d.maps.find("/Zapi.so"), std::string::npos);
}

TEST(CrashReport, DumpHoldsEveryThread) {
  Crash c = RunCrash("others");
  ASSERT_TRUE(c.dumpOk) << c.dumpError;
  const MiniDumpReader& d = c.dump;
  // Thread ids are printed in decimal, so they are not read through Said, which expects
  // hexadecimal.
  auto idle = d.ThreadById(static_cast<uint32_t>(std::stoul(c.said["idle-tid"])));
  auto blocked = d.ThreadById(static_cast<uint32_t>(std::stoul(c.said["blocked-tid"])));
  ASSERT_TRUE(idle && blocked) << d.threads.size() << " threads";
  // The two checks differ on purpose. The mask asks that at least the integer registers are there;
  // the equality below asks that the blocked thread claims nothing beyond the control registers.
  EXPECT_EQ(idle->contextFlags & 0x100002, 0x100002u) << "a thread that answers gives every register";
  EXPECT_EQ(blocked->contextFlags, 0x100001u) << "one that blocks signals: the kernel's pc and sp";
  for (const MiniDumpReader::Thread* t : {idle, blocked}) {
    EXPECT_NE(t->rip, 0u);
    EXPECT_LE(t->stackStart, t->rsp);
    EXPECT_LT(t->rsp, t->stackStart + t->stackSize);
    std::string stack;
    EXPECT_TRUE(d.ReadMemory(t->stackStart, t->stackSize, &stack));
  }
}

TEST(CrashReport, LldbOpensTheDump) {
  Crash c = RunCrash("segv");
  ASSERT_TRUE(c.dumpOk) << c.dumpError;
  char marker[64];
  // lldb reads the string at the marker's address out of the dump, so finding it quoted in the
  // output shows that the memory list is usable by a real debugger.
  std::snprintf(marker, sizeof marker, "x/s 0x%llx", static_cast<unsigned long long>(c.Said("marker-data")));
  std::string out = Lldb(c.dumpPath, {"thread list", "bt", "image list", marker});
  for (const char* want : {"signal SIGSEGV", "StandinSegv", "StandinRecurse", "Principal",
                           "Zelvarine95`main", "Zapi.so", "\"zelvarine-data-marker\""})
    EXPECT_NE(out.find(want), std::string::npos) << want << " in\n" << out;
}

TEST(CrashReport, ReportsThatCannotBeCreatedAreToldOnStandardError) {
  // Run by hand because RunCrash expects a stack report with a valid stamp, and none can exist
  // here.
  Crash c;
  {
    // "coredump" is a file: neither report can be made in it.
    c.dir = std::make_unique<TempDir>();
    c.dir->Write("coredump", "");
    StageProgram(*c.dir, {{BinDir() + "/launcher_standin/Zapi.so", "Zapi.so"}});
    c.run = RunProgram(*c.dir, {"ZELV_STANDIN_MODE=segv"});
  }
  EXPECT_EQ(c.run.code, 1);
  // Both messages are wanted, in this order: failing to create the stack text must not keep the
  // program from trying the dump. The exit code stays that of a crash.
  EXPECT_EQ(c.run.err,
            "FATAL: Failed to create stack file.\n"
            "FATAL: Failed to create crash dump file.\n");
}
