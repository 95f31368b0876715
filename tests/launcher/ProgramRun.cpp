// Scratch copies of the program and runs of it with a watchdog.
#include "ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>

// Puts a private copy of the program and chosen libraries into a scratch folder, starts it there
// and reports how it ended. StageProgram has to come before RunProgram, which starts the copy
// inside dir. The child writes its two streams to files in that folder, and they are read back
// after it has been reaped.
extern char** environ;

namespace fs = std::filesystem;

std::string BinDir() {
  char buf[PATH_MAX];
  // readlink adds no terminator, so n gives the length; a failure leaves an empty path.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe(buf, n > 0 ? static_cast<size_t>(n) : 0);
  return fs::path(exe).parent_path().string();
}

void StageProgram(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& libs) {
  // A copy, not a link: the program finds its libraries beside its real file.
  fs::copy_file(BinDir() + "/Zelvarine95", dir.Sys("Zelvarine95"), fs::copy_options::overwrite_existing);
  fs::permissions(dir.Sys("Zelvarine95"), fs::perms::owner_all);
  for (const auto& [from, name] : libs)
    fs::copy_file(from, dir.Sys(name), fs::copy_options::overwrite_existing);
}

ProgramRun RunProgram(const TempDir& dir, const std::vector<std::string>& env, int timeoutSec) {
  ProgramRun run;
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) vars.emplace_back(*e);
  for (const std::string& v : env) vars.push_back(v);
  std::vector<char*> envp;
  // These pointers lead into vars, so vars must stay unchanged until the spawn is done.
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);

  std::string outPath = dir.Sys("stdout.txt"), errPath = dir.Sys("stderr.txt");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&fa, dir.Path().c_str());
  std::string program = dir.Sys("Zelvarine95");
  char* argv[] = {const_cast<char*>("Zelvarine95"), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return run;

  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  pollfd p{pidfd, POLLIN, 0};
  // A pidfd turns readable when its process exits. A missing pidfd or a poll error is handled like
  // a timeout, so waitpid below is not left waiting on a child nobody watches.
  if (pidfd < 0 || poll(&p, 1, timeoutSec * 1000) <= 0) {
    run.timedOut = true;
    kill(pid, SIGKILL);
  }
  if (pidfd >= 0) close(pidfd);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.out = dir.Read("stdout.txt");
  run.err = dir.Read("stderr.txt");
  return run;
}
