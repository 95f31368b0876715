// PwdStore: ZSecret.so through the platform's loader.
#include "zfrn/windows/base/PwdStore.h"

#include <vector>

#include "api/ApiTbl.h"

PwdStore::PwdStore(ApiTbl* api) : api_(api) {
  if (!api_ || !api_->LibLoad) return;
  lib_ = api_->LibLoad(u"ZSecret", 0);
  if (!lib_) return;
  lookup_ = reinterpret_cast<SecLookupFn>(api_->LibGetProc(lib_, "SecLookup"));
  store_ = reinterpret_cast<SecStoreFn>(api_->LibGetProc(lib_, "SecStore"));
  delete_ = reinterpret_cast<SecDeleteFn>(api_->LibGetProc(lib_, "SecDelete"));
  // The three functions count as a set: if one is missing, lookup_ is cleared, while lib_ stays
  // for the destructor to free.
  if (!lookup_ || !store_ || !delete_) lookup_ = nullptr;
}

PwdStore::~PwdStore() {
  // A library can only have come through api_, so lib_ alone is tested; the table must outlive
  // this object.
  if (lib_) api_->LibFree(lib_);
}

bool PwdStore::Lookup(const std::u16string& server, const std::u16string& user,
                      std::u16string* out) {
  // Cleared before anything can fail, so the caller never keeps an earlier password.
  out->clear();
  if (!Loaded()) return false;
  std::vector<zchar> buf(kMaxPassword + 1, 0);
  const int n = lookup_(server.c_str(), user.c_str(), buf.data(), kMaxPassword + 1);
  if (n >= 0 && n <= kMaxPassword) out->assign(buf.data(), static_cast<size_t>(n));
  // The copy in out is the only one left.
  volatile zchar* p = buf.data();
  // Writing through a volatile pointer keeps the compiler from dropping these stores to a buffer
  // that is about to be freed.
  for (size_t i = 0; i < buf.size(); ++i) p[i] = 0;
  return n >= 0;
}

bool PwdStore::Store(const std::u16string& server, const std::u16string& user,
                     const std::u16string& password) {
  return Loaded() && store_(server.c_str(), user.c_str(), password.c_str()) == 1;
}

bool PwdStore::Delete(const std::u16string& server, const std::u16string& user) {
  return Loaded() && delete_(server.c_str(), user.c_str()) == 1;
}
