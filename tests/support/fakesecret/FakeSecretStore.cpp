// The tests' ZSecret.so: the password store's exports over a map in memory, with a few
// exports more through which tests look inside and make the store fail.
#include <map>
#include <string>
#include <utility>

#include "ZDefs.h"
#include "sec/ZSecret.h"

namespace {

struct Fake {
  std::map<std::pair<std::u16string, std::u16string>, std::u16string> items;
  int fail = 0;   // 1: every call answers as when there is no store
  int calls = 0;  // calls of the three store exports
};

Fake& F() {
  static Fake f;
  return f;
}

std::u16string Text(const zchar* s) { return s ? s : u""; }

}  // namespace

ZEXPORT int SecLookup(const zchar* server, const zchar* user, zchar* out, int capacity) {
  ++F().calls;
  if (!out || capacity <= 0) return -1;
  out[0] = 0;
  if (F().fail) return -1;
  auto it = F().items.find({Text(server), Text(user)});
  if (it == F().items.end() || it->second.size() >= static_cast<size_t>(capacity)) return -1;
  for (size_t i = 0; i < it->second.size(); ++i) out[i] = it->second[i];
  out[it->second.size()] = 0;
  return static_cast<int>(it->second.size());
}

ZEXPORT int SecStore(const zchar* server, const zchar* user, const zchar* password) {
  ++F().calls;
  if (F().fail || !server || !*server || !user || !*user || !password) return 0;
  F().items[{server, user}] = password;
  return 1;
}

ZEXPORT int SecDelete(const zchar* server, const zchar* user) {
  ++F().calls;
  if (F().fail) return 0;
  F().items.erase({Text(server), Text(user)});
  return 1;
}

// ---- For the tests only ----
ZEXPORT void FakeSecReset() { F() = Fake{}; }
ZEXPORT void FakeSecSetFail(int fail) { F().fail = fail; }
ZEXPORT int FakeSecCount() { return static_cast<int>(F().items.size()); }
ZEXPORT int FakeSecCalls() { return F().calls; }
