// The private MariaDB server of the tests.
#include "support/MariaDb.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "shared/ztext.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kClientLimit = std::chrono::seconds(10);

// Binding to port 0 lets the system pick a free port, and getsockname reads it back. The port is
// released before the server takes it, so another process may get in between; Start therefore
// makes several attempts. 0 means failure.
int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), n) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

bool Listening(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// The pointers lead into the strings of args, so args must outlive the result and stay unchanged
// until the spawn has returned. The closing null ends the list for posix_spawnp.
std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> v;
  for (auto& a : args) v.push_back(a.data());
  v.push_back(nullptr);
  return v;
}

// Waits for the child at most until the deadline; true when it ended (its status in *st).
bool WaitChild(int pid, std::chrono::steady_clock::time_point until, int* st) {
  while (true) {
    const int r = waitpid(pid, st, WNOHANG);
    if (r == pid) return true;
    // False leaves the child unreaped when time ran out, so the caller must kill it and wait for
    // it. A waitpid error also ends the wait at once.
    if (r < 0 || std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

// The folder must exist before Start puts the data and the log into it. A server that runs but
// fails the sql_mode check still leaves ok_ false, and the destructor stops it.
MariaDb::MariaDb() : dir_(std::make_unique<TempDir>()) {
  ok_ = Start();
  if (!ok_) return;
  Rows rows;
  if (!Run("SELECT @@sql_mode", &rows) || rows.empty() || rows[0].empty()) {
    ok_ = false;
    if (err_.empty()) err_ = "no sql_mode";
    return;
  }
  if (rows[0][0].find("NO_BACKSLASH_ESCAPES") != std::string::npos) {
    ok_ = false;
    err_ = "the server's sql_mode holds NO_BACKSLASH_ESCAPES: " + rows[0][0];
  }
}

MariaDb::~MariaDb() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int st = 0;
    // The server gets five seconds to shut down by itself before it is killed. Either way it is
    // reaped here, before dir_ is destroyed after this body.
    if (!WaitChild(pid_, std::chrono::steady_clock::now() + std::chrono::seconds(5), &st)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &st, 0);
    }
  }
}

bool MariaDb::Start() {
  const std::string data = dir_->Sys("data");
  mkdir(data.c_str(), 0700);
  // Each attempt picks a new port but reuses the same data folder. A server that ended early or
  // never listened leads to the next attempt.
  for (int attempt = 0; attempt < 3; ++attempt) {
    port_ = FreePort();
    if (!port_) continue;
    std::vector<std::string> args = {"mariadbd",
                                     "--no-defaults",
                                     "--datadir=" + data,
                                     "--socket=" + dir_->Sys("s.sock"),
                                     "--pid-file=" + dir_->Sys("s.pid"),
                                     "--port=" + std::to_string(port_),
                                     "--bind-address=127.0.0.1",
                                     "--skip-grant-tables",
                                     "--skip-innodb",
                                     "--default-storage-engine=Aria",
                                     "--default-tmp-storage-engine=Aria",
                                     "--skip-log-bin",
                                     "--log-error=" + dir_->Sys("err.log")};
    if (geteuid() == 0) args.push_back("--user=root");  // the server refuses root otherwise
    auto argv = Argv(args);
    // The server's standard streams go to /dev/null; its messages land in err.log, which the final
    // error text quotes.
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int r = posix_spawnp(&pid, "mariadbd", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // A failed spawn ends Start at once, as another port would not help.
    if (r != 0) {
      err_ = "mariadbd cannot start (mariadb-server installed?)";
      return false;
    }
    pid_ = pid;
    const auto until = std::chrono::steady_clock::now() + kStartLimit;
    int st = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (Listening(port_)) return Run("CREATE DATABASE IF NOT EXISTS t");
      if (waitpid(pid_, &st, WNOHANG) == pid_) break;  // ended: the port may have been taken
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // 0 means the server still runs after the time limit. One already reaped in the loop gives -1
    // here, so no signal goes to a process number that is no longer ours.
    if (waitpid(pid_, &st, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &st, 0);
    }
    // Keeps the destructor from signalling the reaped process.
    pid_ = -1;
  }
  err_ = "mariadbd did not listen: " + dir_->Read("err.log");
  return false;
}

// Runs one client process: the SQL goes to its standard input, and its output and error streams
// share one pipe. On a nonzero exit, what was read is therefore the error text.
bool MariaDb::Client(const std::string& sql, std::string* out) {
  int in[2], res[2];
  if (pipe(in) != 0) return false;
  if (pipe(res) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  std::vector<std::string> args = {"mariadb", "--no-defaults", "--protocol=TCP", "-h127.0.0.1",
                                   "-P" + std::to_string(port_), "-uroot", "--batch", "--raw",
                                   "--skip-column-names", "--default-character-set=utf8mb4"};
  // Start creates "t" through this method, and selecting a database that does not exist yet would
  // fail. The rfind from position 0 tests for a prefix.
  if (sql.rfind("CREATE DATABASE", 0) != 0) args.push_back("-Dt");
  auto argv = Argv(args);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, res[1], 1);
  posix_spawn_file_actions_adddup2(&fa, res[1], 2);
  // Without this the client would hold the write end of its own input and never see it end.
  posix_spawn_file_actions_addclose(&fa, in[1]);
  posix_spawn_file_actions_addclose(&fa, res[0]);
  pid_t pid = -1;
  const int r = posix_spawnp(&pid, "mariadb", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(in[0]);
  // The read below reports the end only when no write end is left open, this process's copy
  // included.
  close(res[1]);
  if (r != 0) {
    close(in[1]);
    close(res[0]);
    err_ = "the mariadb client cannot start";
    return false;
  }
  // The statements are small: written at once, then the answer read to its end, bounded.
  const std::string text = sql + ";\n";
  // A client that exits early would otherwise end the whole test program at the write. The setting
  // stays in force for the process.
  signal(SIGPIPE, SIG_IGN);
  (void)!write(in[1], text.data(), text.size());
  // The end of input makes the client finish and exit.
  close(in[1]);
  const auto until = std::chrono::steady_clock::now() + kClientLimit;
  out->clear();
  char buf[4096];
  while (true) {
    pollfd p{res[0], POLLIN, 0};
    // The short wait lets the deadline be checked even while the client prints nothing.
    if (poll(&p, 1, 100) > 0) {
      const ssize_t n = read(res[0], buf, sizeof buf);
      if (n <= 0) break;
      out->append(buf, static_cast<size_t>(n));
    }
    if (std::chrono::steady_clock::now() > until) break;
  }
  close(res[0]);
  int st = 0;
  // The client may have closed its output just before the deadline, so it gets one more second to
  // exit.
  if (!WaitChild(pid, until + std::chrono::seconds(1), &st)) {
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
    err_ = "the mariadb client did not finish";
    return false;
  }
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
    err_ = *out;
    return false;
  }
  return true;
}

// Splits the output into lines and each line at its tabs: "1\tx\n2\ty\n" gives {1, x} and {2, y}.
// With --raw the client escapes nothing, so values that hold tabs or line breaks do not come back
// as one field. On failure rows is left as it was; an empty output gives no rows.
bool MariaDb::Run(const std::string& sql, Rows* rows) {
  std::string out;
  if (!Client(sql, &out)) return false;
  if (!rows) return true;
  rows->clear();
  size_t at = 0;
  while (at < out.size()) {
    size_t nl = out.find('\n', at);
    if (nl == std::string::npos) nl = out.size();
    std::vector<std::string> row;
    size_t f = at;
    while (true) {
      const size_t tab = out.find('\t', f);
      // A tab beyond the line break belongs to a later row, so the rest of this line is the last
      // field.
      if (tab == std::string::npos || tab > nl) {
        row.push_back(out.substr(f, nl - f));
        break;
      }
      row.push_back(out.substr(f, tab - f));
      f = tab + 1;
    }
    rows->push_back(std::move(row));
    at = nl + 1;
  }
  return true;
}

bool MariaDb::Run(const std::u16string& sql, Rows* rows) { return Run(ToUtf8(sql), rows); }
