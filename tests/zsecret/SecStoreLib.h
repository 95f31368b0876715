// The password store's three exports as the framework finds them: ZSecret.so loaded by
// name from the program's folder.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "sec/ZSecret.h"
#include "shared/ztext.h"

inline std::string ProgramDir() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string p(buf, static_cast<size_t>(n));
  return p.substr(0, p.rfind('/'));
}

// The library's three exports, as the framework finds them.
struct Store {
  Store() {
    lib = dlopen((ProgramDir() + "/ZSecret.so").c_str(), RTLD_NOW);
    if (!lib) return;
    lookup = reinterpret_cast<SecLookupFn>(dlsym(lib, "SecLookup"));
    store = reinterpret_cast<SecStoreFn>(dlsym(lib, "SecStore"));
    del = reinterpret_cast<SecDeleteFn>(dlsym(lib, "SecDelete"));
  }
  ~Store() {
    if (lib) dlclose(lib);
  }
  bool Ok() const { return lookup && store && del; }
  // The password, or "<none>" when the lookup answered -1.
  std::u16string Get(const zchar* server, const zchar* user, int capacity = 256) const {
    zchar buf[256] = {u'x'};
    const int n = lookup(server, user, buf, capacity);
    if (n < 0) return buf[0] == 0 ? u"<none>" : u"<none, output not cleared>";
    return std::u16string(buf) + (TxtLen(buf) == static_cast<size_t>(n) ? u"" : u"<bad length>");
  }
  void* lib = nullptr;
  SecLookupFn lookup = nullptr;
  SecStoreFn store = nullptr;
  SecDeleteFn del = nullptr;
};
