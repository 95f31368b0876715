// posix_spawnp with an argument vector; waitpid or a background waiter reaps the child.
#include "tables/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "shared/ztext.h"
#include "tables/Paths.h"

extern char** environ;

namespace zapi {

namespace {

int WaitChild(pid_t pid) {
  int status = 0;
  // A signal handler can interrupt the wait, and then it is taken up again. Exit codes are 0 to
  // 255, so -1 stands apart for a child ended by a signal or a failed wait.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An executable file: a path with a folder that can be run, or a bare name found on PATH.
bool IsExecutable(const std::string& prog) {
  auto runnable = [](const std::string& p) {
    struct stat st {};
    // Folders can have the execute bit too, so only regular files pass.
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
  };
  if (prog.find('/') != std::string::npos) return runnable(prog);
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    // Empty PATH entries are passed over: "/a::/b" tries /a and /b.
    if (!dir.empty() && runnable(dir + "/" + prog)) return true;
    start = end + 1;
  }
  return false;
}

// Process id of the last asynchronous sound; -1 when there is none to stop.
std::atomic<pid_t> lastSound{-1};

}  // namespace

std::vector<std::string> SplitArgs(const zchar* arguments) {
  std::vector<std::string> out;
  if (!arguments) return out;
  std::u16string cur;
  // inArg is kept apart from cur so that "" still gives an argument: a "b c" "" splits into a, b c
  // and an empty one.
  bool inArg = false, quoted = false;
  for (const zchar* p = arguments; *p; ++p) {
    zchar c = *p;
    // Other backslashes are kept as they are, so folder\file comes through whole.
    if (c == u'\\' && p[1] == u'"') {
      cur += u'"';
      inArg = true;
      ++p;
    } else if (c == u'"') {
      quoted = !quoted;
      inArg = true;
    } else if ((c == u' ' || c == u'\t') && !quoted) {
      if (inArg) out.push_back(ToUtf8(cur));
      cur.clear();
      inArg = false;
    } else {
      cur += c;
      inArg = true;
    }
  }
  if (inArg) out.push_back(ToUtf8(cur));
  return out;
}

// The result is the exit code when waiting and the process id otherwise.
int Spawn(const std::vector<std::string>& argv, const std::string& folder, bool wait) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  if (wait) return WaitChild(pid);
  // The thread collects the ended child, which would otherwise stay a zombie.
  std::thread([pid] { WaitChild(pid); }).detach();
  return pid;
}

void ProcRun(const zchar* program, const zchar* arguments, const zchar* folder, int wait, int show) {
  (void)show;
  std::string prog, dir;
  if (!SysPath(program, &prog)) return;
  if (folder && *folder && !SysPath(folder, &dir)) return;
  std::vector<std::string> argv{prog};
  // Without wait, something that is not executable, such as a document, goes to xdg-open and its
  // arguments are dropped.
  if (wait || IsExecutable(prog)) {
    for (std::string& a : SplitArgs(arguments)) argv.push_back(std::move(a));
    Spawn(argv, dir, wait != 0);
    return;
  }
  Spawn({"xdg-open", prog}, dir, false);
}

int SndPlay(const zchar* soundFile, int async) {
  if (!soundFile) {
    // exchange takes the id and clears it in one step, so two stops do not both signal it.
    pid_t pid = lastSound.exchange(-1);
    if (pid > 0) kill(pid, SIGTERM);
    return 1;
  }
  std::string file;
  if (!SysPath(soundFile, &file) || access(file.c_str(), R_OK) != 0) return 0;
  for (const char* player : {"paplay", "pw-play", "aplay"}) {
    // The first player found decides; if it fails, the next is not tried.
    if (!IsExecutable(player)) continue;
    std::vector<std::string> argv{player};
    if (std::string(player) == "aplay") argv.push_back("-q");
    argv.push_back(file);
    if (async) {
      int pid = Spawn(argv, {}, false);
      if (pid > 0) lastSound = pid;
      return pid > 0 ? 1 : 0;
    }
    return Spawn(argv, {}, true) == 0 ? 1 : 0;
  }
  return 0;
}

}  // namespace zapi
