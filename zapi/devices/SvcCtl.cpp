// Service commands over systemd units, with the printed lines of the service commands.
//
// How the service manager's notions map onto systemd:
// - a service is the unit "<name>.service"; it exists when systemd can load it;
// - install writes the unit file into the unit folder (never over an existing unit) and
//   reloads; the service starts on demand (the unit is not enabled);
// - delete disables and removes a unit file of the unit folder (units installed by
//   packages cannot be deleted this way);
// - the start type of "continue" (on demand) and "pause" (disabled) is a drop-in that
//   allows or refuses manual starts, with the unit disabled at boot either way; the
//   description is a drop-in too;
// - the state: active = running, activating = start pending, deactivating = stop
//   pending, anything else = stopped; systemd reports no check point and no wait hint.
#include "devices/SvcCtl.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "shared/ztext.h"
#include "tables/Paths.h"
#include "tables/Slots.h"

namespace zapi {

namespace {

// Service states as the printed status gives them.
constexpr int kStopped = 1;
constexpr int kStartPending = 2;
constexpr int kStopPending = 3;
constexpr int kRunning = 4;
// Exit codes of a service that failed with its own code, or ended abnormally.
constexpr int kSpecificError = 1066;
constexpr int kAborted = 1067;

constexpr int64_t kStopLimitMs = 30'000;
// systemd gives no wait hint: polling for a stop waits at least this long between looks.
constexpr int kStopPollMs = 250;

SvcHost* current = nullptr;

struct Status {
  int state = kStopped;
  int exitCode = 0;
  int specific = 0;
  int checkPoint = 0;
  int waitHint = 0;
};

std::string Fmt(const char* format, int value) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

int Ctl(SvcHost& h, std::vector<std::string> args, std::string* out = nullptr) {
  args.insert(args.begin(), h.SystemUnits() ? "--system" : "--user");
  return h.Systemctl(args, out);
}

std::map<std::string, std::string> Props(const std::string& text) {
  std::map<std::string, std::string> kv;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    size_t eq = line.find('=');
    if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return kv;
}

// Opening a service: false when systemd cannot load a unit of that name.
bool Query(SvcHost& h, const std::string& unit, Status* st) {
  std::string out;
  if (Ctl(h, {"show", "--property=LoadState,ActiveState,Result,ExecMainStatus", unit}, &out) != 0)
    return false;
  auto kv = Props(out);
  const std::string& load = kv["LoadState"];
  if (load.empty() || load == "not-found") return false;
  const std::string& active = kv["ActiveState"];
  st->state = active == "active" || active == "reloading" ? kRunning
              : active == "activating"                    ? kStartPending
              : active == "deactivating"                  ? kStopPending
                                                          : kStopped;
  st->specific = static_cast<int>(std::strtol(kv["ExecMainStatus"].c_str(), nullptr, 10));
  const std::string& result = kv["Result"];
  st->exitCode = st->specific ? kSpecificError : (result.empty() || result == "success" ? 0 : kAborted);
  st->checkPoint = 0;
  st->waitHint = 0;
  return true;
}

bool WriteFile(const std::string& path, const std::string& text, bool exclusive, int* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC), 0644);
  if (fd < 0) {
    *error = errno;
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      *error = errno;
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(w);
  }
  if (::close(fd) != 0) {
    *error = errno;
    return false;
  }
  return true;
}

bool WriteDropIn(SvcHost& h, const std::string& unit, const char* file, const std::string& text) {
  std::error_code ec;
  const std::string dir = h.UnitDir() + "/" + unit + ".d";
  std::filesystem::create_directories(dir, ec);
  int error = 0;
  return !ec && WriteFile(dir + "/" + file, text, false, &error);
}

// Sleeps and looks again until the unit has stopped; false on a failed look or when the
// stop limit, counted from begin, has passed.
bool WaitStopped(SvcHost& h, const std::string& unit, int64_t begin) {
  for (;;) {
    Status st;
    if (!Query(h, unit, &st)) return false;
    if (st.state == kStopped) return true;
    if (h.NowMs() - begin > kStopLimitMs) return false;
    h.SleepMs(std::max(st.waitHint, kStopPollMs));
  }
}

// ---- The commands -------------------------------------------------------------------------

void Install(SvcHost& h, const std::string& name, const std::string& display,
             const zchar* programPath) {
  std::string self;
  int error = 0;
  if (!h.ProgramFile(&self, &error)) {
    h.Print(Fmt("GetModuleFileName failed (%d)\n", error));
    return;
  }
  std::string program;
  const bool pathOk = SysPath(programPath, &program) && program[0] == '/' &&
                      program.find_first_of("\r\n") == std::string::npos;
  if (!SvcNameOk(name) || !pathOk) {
    h.Print(Fmt("CreateService failed (%d)\n", EINVAL));
    return;
  }
  const std::string unit = name + ".service";
  Status st;
  if (Query(h, unit, &st)) {
    h.Print(Fmt("CreateService failed (%d)\n", EEXIST));
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(h.UnitDir(), ec);
  if (ec) {
    h.Print(Fmt("CreateService failed (%d)\n", ec.value()));
    return;
  }
  if (!WriteFile(h.UnitDir() + "/" + unit, SvcUnitText(display, program, h.SystemUnits()), true,
                 &error)) {
    h.Print(Fmt("CreateService failed (%d)\n", error));
    return;
  }
  Ctl(h, {"daemon-reload"});
}

void Delete(SvcHost& h, const std::string& unit) {
  Status st;
  if (!Query(h, unit, &st)) return;
  const std::string file = h.UnitDir() + "/" + unit;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  Ctl(h, {"disable", unit});
  std::filesystem::remove(file, ec);
  std::filesystem::remove_all(file + ".d", ec);
  Ctl(h, {"daemon-reload"});
}

void Start(SvcHost& h, const std::string& unit) {
  Status st;
  if (!Query(h, unit, &st) || Ctl(h, {"start", unit}) != 0 || !Query(h, unit, &st)) return;
  int64_t clock = h.NowMs();
  int checkPoint = st.checkPoint;
  while (st.state == kStartPending) {
    h.SleepMs(std::clamp(st.waitHint / 10, 1000, 10000));
    if (!Query(h, unit, &st)) break;
    if (st.checkPoint > checkPoint) {
      checkPoint = st.checkPoint;
      clock = h.NowMs();
    } else if (h.NowMs() - clock > st.waitHint) {
      break;
    }
  }
  if (st.state == kRunning) {
    h.Print("StartService SUCCESS.\n");
    return;
  }
  h.Print("\nService not started. \n");
  h.Print(Fmt("  Current State: %d\n", st.state));
  h.Print(Fmt("  Exit Code: %d\n", st.exitCode));
  h.Print(Fmt("  Service Specific Exit Code: %d\n", st.specific));
  h.Print(Fmt("  Check Point: %d\n", st.checkPoint));
  h.Print(Fmt("  Wait Hint: %d\n", st.waitHint));
}

void Stop(SvcHost& h, const std::string& unit) {
  const int64_t begin = h.NowMs();
  Status st;
  if (!Query(h, unit, &st) || st.state == kStopped) return;
  if (st.state == kStopPending) {
    WaitStopped(h, unit, begin);
    return;
  }
  // Services that cannot run without this one go first.
  std::string out;
  if (Ctl(h, {"show", "--property=RequiredBy,BoundBy,RequisiteOf", unit}, &out) != 0) return;
  for (const auto& [key, list] : Props(out)) {
    std::istringstream words(list);
    for (std::string dep; words >> dep;) {
      if (dep.size() < 8 || dep.compare(dep.size() - 8, 8, ".service") != 0) continue;
      Status ds;
      if (!Query(h, dep, &ds)) return;
      if (ds.state == kStopped) continue;
      if (Ctl(h, {"stop", "--no-block", dep}) != 0 || !WaitStopped(h, dep, begin)) return;
    }
  }
  if (Ctl(h, {"stop", "--no-block", unit}) != 0) return;
  WaitStopped(h, unit, begin);
}

// There is no service database to lock: systemd applies each change on its own.
void SetStartType(SvcHost& h, const std::string& unit, bool pause) {
  Status st;
  if (!Query(h, unit, &st)) return;
  if (!WriteDropIn(h, unit, "start-type.conf",
                   std::string("[Unit]\nRefuseManualStart=") + (pause ? "yes" : "no") + "\n") ||
      Ctl(h, {"disable", unit}) != 0 || Ctl(h, {"daemon-reload"}) != 0)
    return;
  h.Print("ChangeServiceConfig succeeded.\n");
  if (WriteDropIn(h, unit, "description.conf",
                  std::string("[Unit]\nDescription=") + (pause ? "Orvath Pause" : "Orvath OK") + "\n"))
    Ctl(h, {"daemon-reload"});
}

}  // namespace

// ---- Unit texts ---------------------------------------------------------------------------

bool SvcNameOk(const std::string& name) {
  if (name.empty() || name.size() > 200 || name.find("..") != std::string::npos) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool word = std::isalnum(c) || c == '_';
    if (!word && (i == 0 || (c != '.' && c != '-' && c != '@' && c != ':'))) return false;
  }
  return true;
}

std::string SvcUnitValue(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
      out += ' ';
    else if (ch == '%')
      out += "%%";
    else
      out += ch;
  }
  // A line that ends in a backslash would run on into the next setting.
  while (!out.empty() && (out.back() == '\\' || out.back() == ' ')) out.pop_back();
  return out;
}

std::string SvcUnitText(const std::string& description, const std::string& program,
                        bool systemUnits) {
  // The program as one quoted word: no specifiers, variables or separators inside it.
  std::string quoted = "\"";
  for (char ch : program) {
    if (ch == '\\' || ch == '"')
      quoted += '\\', quoted += ch;
    else if (ch == '%')
      quoted += "%%";
    else if (ch == '$')
      quoted += "$$";
    else
      quoted += ch;
  }
  quoted += '"';
  return "[Unit]\nDescription=" + SvcUnitValue(description) +
         "\n\n[Service]\nType=simple\nExecStart=" + quoted + "\n\n[Install]\nWantedBy=" +
         (systemUnits ? "multi-user.target" : "default.target") + "\n";
}

// ---- The slot -----------------------------------------------------------------------------

void SetSvcHost(SvcHost* host) { current = host; }

void SvcCommand(SvcHost& h, const zchar* command, const zchar* service, const zchar* displayName,
                const zchar* programPath) {
  if (!command || !h.OpenManager()) return;
  const std::u16string cmd = command;
  const std::string name = ToUtf8(service ? service : u"");
  if (cmd == u"install") {
    Install(h, name, ToUtf8(displayName ? displayName : u""), programPath);
    return;
  }
  if (!SvcNameOk(name)) return;  // no such service can exist
  const std::string unit = name + ".service";
  if (cmd == u"delete")
    Delete(h, unit);
  else if (cmd == u"start")
    Start(h, unit);
  else if (cmd == u"stop")
    Stop(h, unit);
  else if (cmd == u"continue")
    SetStartType(h, unit, false);
  else if (cmd == u"pause")
    SetStartType(h, unit, true);
}

extern "C" void SvcCtl(const zchar* command, const zchar* service, const zchar* displayName,
                       const zchar* programPath, zchar* outText) {
  if (outText) outText[0] = 0;
  SvcCommand(current ? *current : SystemSvcHost(), command, service, displayName, programPath);
}

}  // namespace zapi
