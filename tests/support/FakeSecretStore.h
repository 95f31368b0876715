// FakeSecretStore: the tests' hold on the in-memory ZSecret.so (tests/support/fakesecret).
// The framework loads that library by name from Dir() (set ApiTblDouble::libDir to it);
// this class opens the same library and reads and steers its state.
#pragma once

#include <string>

#include "ZDefs.h"

class FakeSecretStore {
public:
  // Opens the library and empties it.
  FakeSecretStore();
  ~FakeSecretStore();
  FakeSecretStore(const FakeSecretStore&) = delete;
  FakeSecretStore& operator=(const FakeSecretStore&) = delete;

  // The folder that holds the fake ZSecret.so.
  static std::string Dir();

  bool Ok() const { return lib_ != nullptr; }
  // 1: every call answers as when there is no store.
  void SetFail(int fail);
  int Count() const;   // items held
  int Calls() const;   // calls of SecLookup, SecStore and SecDelete so far
  // The password held under the key, or "<none>".
  std::u16string Get(const std::u16string& server, const std::u16string& user) const;
  int Put(const std::u16string& server, const std::u16string& user, const std::u16string& pw);

private:
  void* lib_ = nullptr;
};
