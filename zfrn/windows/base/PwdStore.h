// PwdStore: the framework's hold on the password store ZSecret.so for one call.
#pragma once

#include <string>

#include "ZDefs.h"
#include "sec/ZSecret.h"

struct ApiTbl;

// Loaded by name without the fatal flag for each use (start, save, logout) and freed
// after it: a missing library means there is no store. Nothing here prompts or waits for
// the user; every call answers within 5 s, however the secret service behaves.
class PwdStore {
public:
  explicit PwdStore(ApiTbl* api);
  ~PwdStore();
  PwdStore(const PwdStore&) = delete;
  PwdStore& operator=(const PwdStore&) = delete;

  // The library is there.
  bool Loaded() const { return lookup_ != nullptr; }
  // The password kept under the key into out; false when there is none or no store.
  bool Lookup(const std::u16string& server, const std::u16string& user, std::u16string* out);
  // True when kept.
  bool Store(const std::u16string& server, const std::u16string& user,
             const std::u16string& password);
  // True when no item is left under the key.
  bool Delete(const std::u16string& server, const std::u16string& user);

  // Longest password a lookup takes back, in UTF-16 units.
  static constexpr int kMaxPassword = 1024;

private:
  ApiTbl* api_ = nullptr;  // not owned
  void* lib_ = nullptr;
  SecLookupFn lookup_ = nullptr;
  SecStoreFn store_ = nullptr;
  SecDeleteFn delete_ = nullptr;
};
