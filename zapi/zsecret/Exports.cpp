// The exports of ZSecret.so, as the framework looks them up.
#include "ZDefs.h"
#include "sec/ZSecret.h"
#include "shared/ztext.h"
#include "zapi/zsecret/Keyring.h"

namespace {

// Keys must be real texts: an item under an empty server or user would match anything
// stored later under the same blank.
bool KeysOk(const zchar* server, const zchar* user) {
  return server && *server && user && *user;
}

}  // namespace

ZEXPORT int SecLookup(const zchar* server, const zchar* user, zchar* out, int capacity) {
  if (!out || capacity <= 0) return -1;
  out[0] = 0;
  if (!KeysOk(server, user)) return -1;
  zsecret::Keyring ring;
  std::string utf8;
  if (!ring.Lookup(ToUtf8(server), ToUtf8(user), &utf8)) return -1;
  std::u16string wide = FromUtf8(utf8);
  zsecret::Wipe(&utf8);
  int result = -1;
  if (wide.size() < static_cast<size_t>(capacity)) {
    for (size_t i = 0; i < wide.size(); ++i) out[i] = wide[i];
    out[wide.size()] = 0;
    result = static_cast<int>(wide.size());
  }
  for (auto& c : wide) c = 0;
  return result;
}

ZEXPORT int SecStore(const zchar* server, const zchar* user, const zchar* password) {
  if (!KeysOk(server, user) || !password) return 0;
  zsecret::Keyring ring;
  std::string utf8 = ToUtf8(password);
  const bool ok = ring.Store(ToUtf8(server), ToUtf8(user), utf8);
  zsecret::Wipe(&utf8);
  return ok ? 1 : 0;
}

ZEXPORT int SecDelete(const zchar* server, const zchar* user) {
  if (!KeysOk(server, user)) return 0;
  zsecret::Keyring ring;
  return ring.Delete(ToUtf8(server), ToUtf8(user)) ? 1 : 0;
}

// The exports keep the types the framework casts them to.
static_assert(sizeof(SecLookupFn) == sizeof(&SecLookup));
