// The system's service host: systemctl run through posix_spawn, output on standard output.
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "devices/SvcCtl.h"

// Carries out the SvcHost operations on the live machine: systemctl runs as a child process, and
// its exit status and captured output go back to the caller. OpenManager must succeed before
// Systemctl is called, because it finds the path that Systemctl executes. The path is kept in the
// single instance that SystemSvcHost hands out, so the search is not repeated.
extern char** environ;

namespace zapi {

namespace {

class SystemHost final : public SvcHost {
public:
  // The outcome sticks: when neither path is executable, later calls return false without looking
  // again.
  bool OpenManager() override {
    if (!tried_) {
      tried_ = true;
      for (const char* p : {"/usr/bin/systemctl", "/bin/systemctl"})
        if (::access(p, X_OK) == 0) {
          systemctl_ = p;
          break;
        }
    }
    return !systemctl_.empty();
  }

  bool SystemUnits() override { return ::geteuid() == 0; }

  std::string UnitDir() override {
    if (SystemUnits()) return "/etc/systemd/system";
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/')
      return std::string(x) + "/systemd/user";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/systemd/user";
  }

  int Systemctl(const std::vector<std::string>& args, std::string* out) override {
    std::vector<char*> argv;
    argv.push_back(systemctl_.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int pipeFd[2] = {-1, -1};
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copy that dup2 makes as
    // descriptor 1 stays open there.
    if (out && ::pipe2(pipeFd, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (out)
      posix_spawn_file_actions_adddup2(&fa, pipeFd[1], 1);
    else
      posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, systemctl_.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The write end is closed first, or read would never see the end of the output. Reading comes
    // before waitpid because a child facing a full pipe would block and never exit.
    if (out) {
      ::close(pipeFd[1]);
      char buf[4096];
      for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
          if (errno == EINTR) continue;
          break;
        }
        out->append(buf, static_cast<size_t>(n));
      }
      ::close(pipeFd[0]);
    }
    if (rc != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
      if (errno != EINTR) return -1;
    // A child ended by a signal has no exit status and yields -1, like a failed spawn.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  bool ProgramFile(std::string* path, int* error) override {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
      *error = errno;
      return false;
    }
    // readlink writes no terminating zero, so the length must come from n.
    path->assign(buf, static_cast<size_t>(n));
    return true;
  }

  void Print(const std::string& text) override {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
  }

  void SleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  int64_t NowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }

private:
  bool tried_ = false;
  std::string systemctl_;
};

}  // namespace

SvcHost& SystemSvcHost() {
  static SystemHost host;
  return host;
}

}  // namespace zapi
