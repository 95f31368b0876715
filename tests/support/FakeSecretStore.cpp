// FakeSecretStore: dlopen of the fake store and its control exports.
#include "support/FakeSecretStore.h"

#include <dlfcn.h>

#include "sec/ZSecret.h"

namespace {

// Null when the library is not open or lacks the export, so callers test the result before
// calling. Fn must match the export's real signature, since dlsym returns an untyped address.
template <typename Fn>
Fn Sym(void* lib, const char* name) {
  return lib ? reinterpret_cast<Fn>(dlsym(lib, name)) : nullptr;
}

}  // namespace

std::string FakeSecretStore::Dir() { return ZELV_FAKE_SECRET_DIR; }

FakeSecretStore::FakeSecretStore() {
  lib_ = dlopen((Dir() + "/ZSecret.so").c_str(), RTLD_NOW);
  // Loading a library that is already in the process gives the same copy, whose items would still
  // be there without this reset.
  if (auto reset = Sym<void (*)()>(lib_, "FakeSecReset")) reset();
}

FakeSecretStore::~FakeSecretStore() {
  if (lib_) dlclose(lib_);
}

void FakeSecretStore::SetFail(int fail) {
  if (auto f = Sym<void (*)(int)>(lib_, "FakeSecSetFail")) f(fail);
}

int FakeSecretStore::Count() const {
  auto f = Sym<int (*)()>(lib_, "FakeSecCount");
  // -1 tells a missing library or export from a store that holds 0 items.
  return f ? f() : -1;
}

int FakeSecretStore::Calls() const {
  auto f = Sym<int (*)()>(lib_, "FakeSecCalls");
  return f ? f() : -1;
}

std::u16string FakeSecretStore::Get(const std::u16string& server,
                                    const std::u16string& user) const {
  auto f = Sym<SecLookupFn>(lib_, "SecLookup");
  zchar buf[256];
  if (!f || f(server.c_str(), user.c_str(), buf, 256) < 0) return u"<none>";
  return buf;
}

int FakeSecretStore::Put(const std::u16string& server, const std::u16string& user,
                         const std::u16string& pw) {
  auto f = Sym<SecStoreFn>(lib_, "SecStore");
  return f ? f(server.c_str(), user.c_str(), pw.c_str()) : 0;
}
