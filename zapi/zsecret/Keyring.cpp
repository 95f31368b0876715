// Keyring: lookups, stores and deletions over libsecret on a private bus connection.
#include "zapi/zsecret/Keyring.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "shared/WaitBound.h"

namespace zsecret {

namespace {

// Items carry the schema's name besides the two keys; lookups by the two keys alone
// (secret-tool) still find them.
const SecretSchema* Schema() {
  static const SecretSchema schema = [] {
    SecretSchema s;
    std::memset(&s, 0, sizeof s);
    s.name = "com.zelvarine.Password";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

GHashTable* Attributes(const std::string& server, const std::string& user) {
  GHashTable* a = g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, g_free);
  g_hash_table_insert(a, const_cast<char*>("server"), g_strdup(server.c_str()));
  g_hash_table_insert(a, const_cast<char*>("user"), g_strdup(user.c_str()));
  return a;
}

void Take(GError* err, std::string* reason, const char* what) {
  *reason = what;
  if (err) {
    *reason += ": ";
    *reason += err->message;
    g_error_free(err);
  }
}

void FreeItems(GList* items) { g_list_free_full(items, g_object_unref); }

}  // namespace

std::string SessionBusAddress() {
  const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (env && *env) return env;
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (!run || !*run) return {};
  std::string path = std::string(run) + "/bus";
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
  gchar* escaped = g_dbus_address_escape_value(path.c_str());
  std::string address = std::string("unix:path=") + escaped;
  g_free(escaped);
  return address;
}

void Wipe(std::string* s) {
  if (!s || s->empty()) return;
  volatile char* p = s->data();
  for (size_t i = 0; i < s->size(); ++i) p[i] = 0;
  s->clear();
}

CallBound::CallBound(int ms) : cancel_(g_cancellable_new()) {
  timer_ = std::thread([this, ms] {
    std::unique_lock<std::mutex> lock(m_);
    if (!cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done_; }))
      g_cancellable_cancel(cancel_);
  });
}

CallBound::~CallBound() {
  {
    std::lock_guard<std::mutex> lock(m_);
    done_ = true;
  }
  cv_.notify_all();
  timer_.join();
  g_object_unref(cancel_);
}

Keyring::Keyring() : bound_(WaitBoundMs(kCallTimeoutMs)) {
  // Checked first so that GLib never falls back to the X11 autolaunch.
  if (SessionBusAddress().empty()) {
    reason_ = "no session bus";
    return;
  }
  GError* err = nullptr;
  // A service object of our own (never libsecret's cached one), opened with its transfer
  // session: that first call tells whether any provider answers.
  service_ = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION,
                                      bound_.Cancellable(), &err);
  if (!service_) {
    Take(err, &reason_, "secret service");
    return;
  }
  g_dbus_proxy_set_default_timeout(G_DBUS_PROXY(service_), WaitBoundMs(kCallTimeoutMs));
  // The shared session connection would otherwise end the whole program if the bus went
  // away while it runs.
  g_dbus_connection_set_exit_on_close(g_dbus_proxy_get_connection(G_DBUS_PROXY(service_)), FALSE);
}

Keyring::~Keyring() {
  if (service_) g_object_unref(service_);
}

bool Keyring::Lookup(const std::string& server, const std::string& user, std::string* out) {
  out->clear();
  if (!service_) return false;
  GError* err = nullptr;
  GHashTable* attrs = Attributes(server, user);
  // Without SECRET_SEARCH_UNLOCK: a locked item is left alone rather than prompted for.
  GList* items = secret_service_search_sync(service_, Schema(), attrs,
                                            SECRET_SEARCH_LOAD_SECRETS, bound_.Cancellable(), &err);
  g_hash_table_unref(attrs);
  if (err) {
    Take(err, &reason_, "search");
    return false;
  }
  bool found = false;
  for (GList* l = items; l && !found; l = l->next) {
    SecretItem* item = SECRET_ITEM(l->data);
    if (secret_item_get_locked(item)) continue;
    SecretValue* value = secret_item_get_secret(item);
    if (!value) continue;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    out->assign(bytes, length);
    secret_value_unref(value);
    found = true;
  }
  FreeItems(items);
  reason_ = found ? "" : "no item";
  return found;
}

bool Keyring::Store(const std::string& server, const std::string& user,
                    const std::string& password) {
  if (!service_) return false;
  GError* err = nullptr;
  // Only a default collection that exists and is open takes the item: creating or
  // unlocking one would put a prompt in front of the user.
  SecretCollection* coll = secret_collection_for_alias_sync(
      service_, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, bound_.Cancellable(), &err);
  if (!coll) {
    Take(err, &reason_, "no default collection");
    return false;
  }
  if (secret_collection_get_locked(coll)) {
    g_object_unref(coll);
    reason_ = "default collection locked";
    return false;
  }
  GHashTable* attrs = Attributes(server, user);
  SecretValue* value = secret_value_new(password.data(), static_cast<gssize>(password.size()),
                                        "text/plain");
  const std::string label = "Zelvarine password for " + user + " on " + server;
  SecretItem* item = secret_item_create_sync(coll, Schema(), attrs, label.c_str(), value,
                                             SECRET_ITEM_CREATE_REPLACE, bound_.Cancellable(), &err);
  secret_value_unref(value);
  g_hash_table_unref(attrs);
  g_object_unref(coll);
  if (!item) {
    Take(err, &reason_, "create item");
    return false;
  }
  g_object_unref(item);
  reason_.clear();
  return true;
}

bool Keyring::Delete(const std::string& server, const std::string& user) {
  if (!service_) return false;
  GError* err = nullptr;
  GHashTable* attrs = Attributes(server, user);
  GList* items = secret_service_search_sync(service_, Schema(), attrs, SECRET_SEARCH_ALL,
                                            bound_.Cancellable(), &err);
  g_hash_table_unref(attrs);
  if (err) {
    Take(err, &reason_, "search");
    return false;
  }
  bool all = true;
  reason_.clear();
  for (GList* l = items; l; l = l->next) {
    SecretItem* item = SECRET_ITEM(l->data);
    // Removing a locked item could ask for the keyring's password.
    if (secret_item_get_locked(item)) {
      reason_ = "item locked";
      all = false;
      continue;
    }
    if (!secret_item_delete_sync(item, bound_.Cancellable(), &err)) {
      Take(err, &reason_, "delete item");
      err = nullptr;
      all = false;
    }
  }
  FreeItems(items);
  return all;
}

}  // namespace zsecret
