// Keyring: one short-lived conversation with the desktop secret service.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

typedef struct _GCancellable GCancellable;
typedef struct _SecretService SecretService;

namespace zsecret {

// One bound over a whole conversation: when it runs out, every D-Bus call still waiting
// on the service is cancelled and fails at once (a service that holds its bus name and
// never answers would otherwise hold each call for GLib's default of 25 s).
class CallBound {
public:
  explicit CallBound(int ms);
  ~CallBound();
  CallBound(const CallBound&) = delete;
  CallBound& operator=(const CallBound&) = delete;
  GCancellable* Cancellable() const { return cancel_; }

private:
  GCancellable* cancel_ = nullptr;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread timer_;
};

// Each call of the library opens its own service object and drops it at the end, so that
// nothing lives between the rare calls (start, save, logout): once the last reference
// goes, GLib lets go of the session connection too, and the next call reads the bus
// address afresh. Nothing here ever prompts: a locked item or collection counts as absent.
class Keyring {
public:
  Keyring();
  ~Keyring();
  Keyring(const Keyring&) = delete;
  Keyring& operator=(const Keyring&) = delete;

  // False without a session bus or a secret service on it.
  bool Ok() const { return service_ != nullptr; }
  // Why the last step failed, for the tests; empty after success.
  const std::string& Reason() const { return reason_; }

  // The password as UTF-8 into out; false when there is none or it is locked.
  bool Lookup(const std::string& server, const std::string& user, std::string* out);
  // Into the default collection, only when it exists and is unlocked.
  bool Store(const std::string& server, const std::string& user, const std::string& password);
  // True when no matching item is left.
  bool Delete(const std::string& server, const std::string& user);

  // How long one conversation (each of its D-Bus calls, the first included, and all of
  // them together) may take before it counts as failed; the test setting of WaitBoundMs
  // shortens it.
  static constexpr int kCallTimeoutMs = 5000;

private:
  CallBound bound_;  // first: it outlives every call made through the service
  SecretService* service_ = nullptr;
  std::string reason_;
};

// The session bus address from the environment: DBUS_SESSION_BUS_ADDRESS, else the
// socket "bus" in XDG_RUNTIME_DIR when it exists; empty when neither. Never the X11
// autolaunch, which would start a bus of its own behind the user's back.
std::string SessionBusAddress();

// Overwrites a text that held a secret before it is freed.
void Wipe(std::string* s);

}  // namespace zsecret
