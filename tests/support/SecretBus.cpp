// SecretBus: a bus daemon from a configuration of our own, gnome-keyring on it, and runs
// of command-line tools against them.
#include "support/SecretBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// Handed to posix_spawnp, so that children see the HOME and bus address the constructor sets.
extern char** environ;

namespace {

long long NowMs() {
  using namespace std::chrono;
  // The steady clock does not jump when the system time is set, so deadlines built on it hold.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Reads what fd gives until it closes or the deadline passes.
void ReadAll(int fd, std::string* out, long long deadline) {
  char buf[4096];
  for (;;) {
    // The deadline is absolute and the rest is worked out anew each round, so a child that keeps
    // trickling output cannot stretch the wait.
    const long long left = deadline - NowMs();
    if (left <= 0) return;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) return;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return;
    // With a null out the bytes are still read and dropped, which keeps the child from blocking on
    // a full pipe.
    if (out) out->append(buf, static_cast<size_t>(n));
  }
}

// Waits for a child until the deadline; its exit code, or -1.
int WaitChild(pid_t pid, long long deadline) {
  // Polls every 5 ms. -1 means the child ended by a signal or cannot be waited for; -2 means it is
  // still running at the deadline and not yet reaped, so the caller has to end it. The deadline is
  // tested after waitpid, so a child that has already exited is collected even when time is up.
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0) return -1;
    if (NowMs() >= deadline) return -2;
    usleep(5000);
  }
}

// Every variable the constructor sets must be listed here, or the destructor will not put it back.
const char* const kEnvNames[] = {"HOME", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"};

}  // namespace

SecretBus::SecretBus(Provider provider, int watchdogSeconds) {
  // Started first, so the limit covers the setup, the test and most of the destructor.
  dog_ = std::thread([this, watchdogSeconds] {
    std::unique_lock<std::mutex> lock(m_);
    if (!cv_.wait_for(lock, std::chrono::seconds(watchdogSeconds), [this] { return done_; })) {
      std::fprintf(stderr, "watchdog: secret bus test hung for %d s\n", watchdogSeconds);
      std::fflush(stderr);
      // _Exit skips destructors and exit handlers, which could block on the very thing that hangs.
      std::_Exit(3);
    }
  });
  for (const char* name : kEnvNames) {
    const char* v = std::getenv(name);
    // The flag tells an unset variable from an empty one, so that the destructor can unset it
    // again.
    saved_.push_back({name, v != nullptr, v ? v : ""});
  }

  std::string tmpl = std::filesystem::temp_directory_path().string() + "/zelv_secret.XXXXXX";
  if (!mkdtemp(tmpl.data())) {
    reason_ = "no temporary folder";
    return;
  }
  // Set only once the folder exists; the destructor takes an empty home_ to mean there is nothing
  // to remove.
  home_ = tmpl;
  chmod(home_.c_str(), 0700);
  setenv("HOME", home_.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", home_.c_str(), 1);
  const std::string socket = home_ + "/bus";
  const std::string address = "unix:path=" + socket;
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  // The address now names a socket nobody listens on, so connecting fails.
  if (provider == Provider::NoBus) return;

  // No <servicedir>: a name that nobody owns fails at once instead of being activated.
  const std::string conf = home_ + "/bus.conf";
  {
    std::ofstream f(conf);
    f << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n  <type>session</type>\n  <listen>" << address << "</listen>\n"
         "  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n";
  }
  int pipeFd[2];
  // Close-on-exec keeps children from inheriting the pipe ends; they get just the copies Spawn
  // puts on 0 and 1. A stray write end in a child would keep a reader from seeing the end of the
  // data.
  if (pipe2(pipeFd, O_CLOEXEC) != 0) {
    reason_ = "no pipe";
    return;
  }
  bus_ = Spawn({"dbus-daemon", "--config-file=" + conf, "--nofork", "--nosyslog",
                "--print-address=1"}, -1, pipeFd[1]);
  // With our write end closed, a daemon that dies early ends the read below at once instead of
  // using up the 5 seconds.
  close(pipeFd[1]);
  // The daemon prints its address once it listens, then keeps the pipe open.
  bool line = false;
  const long long deadline = NowMs() + 5000;
  while (!line && bus_ >= 0 && NowMs() < deadline) {
    pollfd p{pipeFd[0], POLLIN, 0};
    char c = 0;
    if (poll(&p, 1, static_cast<int>(deadline - NowMs())) <= 0 || read(pipeFd[0], &c, 1) != 1) break;
    if (c == '\n') line = true;
  }
  close(pipeFd[0]);
  if (!line) {
    reason_ = "dbus-daemon did not start";
    return;
  }
  if (provider == Provider::NoProvider) return;
  if (provider == Provider::Hung) {
    keyring_ = Spawn({ZELV_MUTE_SECRET}, -1, -1);
    if (keyring_ < 0 || !WaitForName("org.freedesktop.secrets", 5000))
      reason_ = "the hung secret service did not take its name";
    return;
  }

  // An unlock password (even an empty line) makes and opens the "login" collection, which
  // becomes the default; no password at all leaves the daemon without any collection.
  int in[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    reason_ = "no pipe";
    return;
  }
  keyring_ = Spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                   in[0], -1);
  close(in[0]);
  if (provider == Provider::Keyring) (void)!write(in[1], "\n", 1);
  close(in[1]);
  if (keyring_ < 0 || !WaitForName("org.freedesktop.secrets", 5000)) {
    reason_ = "gnome-keyring-daemon did not start";
    return;
  }
  if (provider == Provider::Keyring) {
    // The default alias is set once the login collection is made.
    const long long until = NowMs() + 5000;
    std::string out;
    while (NowMs() < until) {
      // Run appends to out, so the last answer has to go first. Until the alias is set, ReadAlias
      // answers the path "/", which does not contain "/collection/".
      out.clear();
      Run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.secrets",
           "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.ReadAlias",
           "string:default"}, &out, "", 2);
      if (out.find("/collection/") != std::string::npos) return;
      usleep(20000);
    }
    reason_ = "the default collection did not appear";
  }
}

SecretBus::~SecretBus() {
  // GDBus lets go of the session connection from idle callbacks of the default context,
  // which the program's main loop would run: without them the next bus of the same
  // process would find the old connection, closed.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  // The keyring goes before the bus it is connected to.
  End(keyring_);
  End(bus_);
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  for (const Saved& s : saved_) {
    if (s.had) setenv(s.name, s.value.c_str(), 1);
    else unsetenv(s.name);
  }
  if (!home_.empty()) {
    std::error_code ec;
    // The error_code form does not throw, so a file that cannot be removed does not end the
    // program from a destructor.
    std::filesystem::remove_all(home_, ec);
  }
  {
    // Setting done_ under the lock keeps the watchdog from missing the wake-up between testing it
    // and going to sleep.
    std::lock_guard<std::mutex> lock(m_);
    done_ = true;
  }
  cv_.notify_all();
  dog_.join();
}

// A descriptor of -1 means /dev/null, and stderr always goes there. Returns -1 when the program
// could not be started.
pid_t SecretBus::Spawn(const std::vector<std::string>& argv, int stdinFd, int stdoutFd) const {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&fa, stdinFd, 0);
  else posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&fa, stdoutFd, 1);
  else posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

int SecretBus::Run(const std::vector<std::string>& argv, std::string* out,
                   const std::string& input, int seconds) const {
  int in[2], o[2];
  if (pipe2(in, O_CLOEXEC) != 0) return -1;
  if (pipe2(o, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return -1;
  }
  const pid_t pid = Spawn(argv, in[0], o[1]);
  close(in[0]);
  close(o[1]);
  if (!input.empty()) (void)!write(in[1], input.data(), input.size());
  // The child sees the end of its input here; a tool that reads to the end would otherwise wait
  // on.
  close(in[1]);
  if (pid < 0) {
    close(o[0]);
    return -1;
  }
  // One deadline covers both reading and waiting, so seconds limits them together.
  const long long deadline = NowMs() + seconds * 1000LL;
  ReadAll(o[0], out, deadline);
  close(o[0]);
  const int rc = WaitChild(pid, deadline);
  if (rc == -2) {
    // End also reaps the child, so a timed-out tool leaves no zombie.
    End(pid);
    return -1;
  }
  return rc;
}

bool SecretBus::LockDefault() const {
  std::string out;
  Run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.secrets",
       "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
       "array:objpath:/org/freedesktop/secrets/aliases/default"}, &out, "", 5);
  // The result comes from reading the Locked property back, not from the reply to Lock, so that
  // reply is cleared first.
  out.clear();
  Run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.secrets",
       "/org/freedesktop/secrets/aliases/default", "org.freedesktop.DBus.Properties.Get",
       "string:org.freedesktop.Secret.Collection", "string:Locked"}, &out, "", 5);
  return out.find("boolean true") != std::string::npos;
}

// Each question may itself take up to 2 seconds, so the wait can run past ms.
bool SecretBus::WaitForName(const char* name, int ms) const {
  const long long until = NowMs() + ms;
  while (NowMs() < until) {
    std::string out;
    Run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
         std::string("string:") + name}, &out, "", 2);
    if (out.find("boolean true") != std::string::npos) return true;
    usleep(20000);
  }
  return false;
}

void SecretBus::End(pid_t pid) {
  // A failed Spawn gives -1, and kill with -1 or 0 would signal whole sets of processes instead of
  // one.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // SIGTERM gets 2 seconds to work; only a child still running then is killed, and the second wait
  // reaps it.
  if (WaitChild(pid, NowMs() + 2000) == -2) {
    kill(pid, SIGKILL);
    WaitChild(pid, NowMs() + 2000);
  }
}
