// SecretBus: a private session bus for one test, with or without a secret service on it,
// so that the password store is tested with nothing of the user's touched.
//
// The process environment points at the bus while the object lives (HOME,
// XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS, all in a fresh 0700 folder) and is
// restored afterwards. The bus has no service folders, so nothing is ever activated
// behind the test's back; every process started here is ended by its own id. A watchdog
// ends the test program when the object lives too long, so a hung call fails the test.
//
// Use:
//   SecretBus bus(SecretBus::Provider::Keyring);
//   ASSERT_TRUE(bus.Ok()) << bus.Reason();
//   std::string out;
//   EXPECT_EQ(bus.Run({"secret-tool", "lookup", "server", "s", "user", "u"}, &out), 0);
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SecretBus {
public:
  enum class Provider {
    Keyring,        // gnome-keyring with an unlocked default ("login") collection
    NoCollection,   // gnome-keyring started without a password: no collection to store in
    NoProvider,     // a bus on which no secret service runs or can be activated
    NoBus,          // the bus address names a socket that does not exist
    Hung,           // a service that holds the secret service's name and never answers
  };

  explicit SecretBus(Provider provider, int watchdogSeconds = 60);
  ~SecretBus();
  SecretBus(const SecretBus&) = delete;
  SecretBus& operator=(const SecretBus&) = delete;

  bool Ok() const { return reason_.empty(); }
  const std::string& Reason() const { return reason_; }
  const std::string& Home() const { return home_; }

  // Locks the default collection (as a screen lock would); true when it is locked.
  bool LockDefault() const;

  // Runs a program from PATH in this environment, feeding it input; its exit code with
  // its standard output in out, or -1 when it could not run or outlived seconds.
  int Run(const std::vector<std::string>& argv, std::string* out,
          const std::string& input = "", int seconds = 10) const;

private:
  pid_t Spawn(const std::vector<std::string>& argv, int stdinFd, int stdoutFd) const;
  bool WaitForName(const char* name, int ms) const;
  static void End(pid_t pid);

  std::string home_;
  std::string reason_;
  pid_t bus_ = -1;
  pid_t keyring_ = -1;  // gnome-keyring, or the hung service
  struct Saved {
    const char* name;
    bool had;
    std::string value;
  };
  std::vector<Saved> saved_;
  // watchdog
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread dog_;
};
