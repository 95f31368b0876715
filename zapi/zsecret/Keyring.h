// Keyring: one short-lived conversation with the desktop secret service.
#pragma once

#include <string>

typedef struct _SecretService SecretService;

namespace zsecret {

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

  // How long one D-Bus call may take before it counts as failed.
  static constexpr int kCallTimeoutMs = 5000;

private:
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
