// Byte files through the binary cache, which is bounded and dropped whole when full.
#include <cstring>

#include "files/Caches.h"
#include "files/Crc.h"
#include "files/Files.h"
#include "tables/Paths.h"

namespace zapi {

namespace {

// Read at each Store without a lock, so a changed limit takes effect at the next insertion.
std::atomic<size_t> binLimit{kBinLimitDefault};

// Reports the full length even when the bytes do not fit, so the caller can retry with a larger
// buffer. The else branch writes one byte, so bufferSize must be at least 1; BinLoad rejects 0
// before it gets here.
void Deliver(const BinEntry& e, void* buffer, size_t bufferSize, size_t* lengthOut, int* crcOut) {
  if (lengthOut) *lengthOut = e.bytes.size();
  if (crcOut) *crcOut = static_cast<int>(e.crc);
  if (e.bytes.size() <= bufferSize)
    std::memcpy(buffer, e.bytes.data(), e.bytes.size());
  else
    static_cast<char*>(buffer)[0] = 0;
}

// Under the writer lock: replaces or adds the entry, first dropping the whole cache when
// the new total would pass the limit.
void Store(FileCache<BinEntry>& cache, const std::string& key, BinEntry e) {
  // The old entry's bytes are subtracted before the limit test, so replacing a file does not count
  // it twice.
  auto it = cache.entries.find(key);
  if (it != cache.entries.end()) {
    cache.bytes -= it->second.bytes.size();
    cache.entries.erase(it);
  }
  // With a limit of 300000000, 290000000 bytes held and 20000000 arriving, the sum of 310000000
  // empties the cache and leaves a total of 20000000. An entry larger than the limit itself is
  // still stored, alone.
  if (cache.bytes + e.bytes.size() > binLimit.load()) {
    cache.entries.clear();
    cache.bytes = 0;
  }
  cache.bytes += e.bytes.size();
  cache.entries.emplace(key, std::move(e));
}

}  // namespace

FileCache<BinEntry>& BinCache() {
  static FileCache<BinEntry> cache;
  return cache;
}

// Answers from the cache when it can, else asks the file under a region lock; the file's content
// is not cached here. 0 means failure as well as an empty file.
size_t BinGetSize(const zchar* path) {
  std::string key;
  if (!CacheKey(path, &key)) return 0;
  FileCache<BinEntry>& cache = BinCache();
  {
    RwReadGuard r(cache.Lock());
    auto it = cache.entries.find(key);
    if (it != cache.entries.end()) return it->second.bytes.size();
  }
  FileHandle* f = OpenSysFile(key, 1, 1);
  if (!f) return 0;
  size_t size = 0;
  if (int locked = FileLock(f, 0, -1)) {
    size = FileGetSize(f);
    FileUnlock(f, 0, locked);
  }
  FileClose(static_cast<Handle*>(f));
  return size;
}

int BinLoad(const zchar* path, void* buffer, size_t bufferSize, size_t* lengthOut, int* crcOut) {
  std::string key;
  if (!buffer || bufferSize == 0 || !CacheKey(path, &key)) return 0;
  if (crcOut) *crcOut = 0;
  static_cast<char*>(buffer)[0] = 0;
  FileCache<BinEntry>& cache = BinCache();
  {
    RwReadGuard r(cache.Lock());
    auto it = cache.entries.find(key);
    if (it != cache.entries.end()) {
      Deliver(it->second, buffer, bufferSize, lengthOut, crcOut);
      return 1;
    }
  }
  RwWriteGuard w(cache.Lock());
  // Looked up again because another thread may have loaded the file between the release of the
  // read lock and the grant of the write lock.
  auto it = cache.entries.find(key);
  if (it != cache.entries.end()) {
    Deliver(it->second, buffer, bufferSize, lengthOut, crcOut);
    return 1;
  }
  FileHandle* f = OpenSysFile(key, 1, 1);
  if (!f) return 0;
  int locked = FileLock(f, 0, -1);
  size_t size = FileGetSize(f);
  bool fits = size <= bufferSize;
  // An oversized file counts as success without a read, and an empty one needs none. FileLock
  // returns 1 for an empty file, so a zero here means that the lock failed.
  bool ok = locked && (!fits || size == 0 || FileRead(f, buffer, static_cast<int>(size), 0));
  if (locked) FileUnlock(f, 0, locked);
  FileClose(static_cast<Handle*>(f));
  if (!ok) return 0;
  if (lengthOut) *lengthOut = size;
  if (!fits) return 1;  // the caller learns the size it needs
  BinEntry e{std::string(static_cast<const char*>(buffer), size), Crc32(buffer, size)};
  if (crcOut) *crcOut = static_cast<int>(e.crc);
  Store(cache, key, std::move(e));
  return 1;
}

// The disk comes first: a failed replacement returns before the cache is touched, so the earlier
// entry stays.
int BinSave(const zchar* path, const void* bytes, size_t length) {
  std::string key;
  if (!bytes || !CacheKey(path, &key)) return 0;
  if (!ReplaceFile(key, nullptr, 0, bytes, length)) return 0;
  BinEntry e{std::string(static_cast<const char*>(bytes), length), Crc32(bytes, length)};
  FileCache<BinEntry>& cache = BinCache();
  RwWriteGuard w(cache.Lock());
  Store(cache, key, std::move(e));
  return 1;
}

// Counts a megabyte as 1000000 bytes, so 300 gives 300000000; negative values become 0. Nothing is
// evicted here.
size_t BinSetLimit(int megabytes) {
  size_t limit = static_cast<size_t>(megabytes < 0 ? 0 : megabytes) * 1000000u;
  binLimit.store(limit);
  return limit;
}

void CacheInit() { TxtCache().Lock(); }

// The text lock is released before the binary one is taken, so the two are not held together. The
// byte total must be reset along with the entries, since Store relies on it.
void CacheClear() {
  {
    FileCache<TxtEntry>& t = TxtCache();
    RwWriteGuard w(t.Lock());
    t.entries.clear();
  }
  FileCache<BinEntry>& b = BinCache();
  RwWriteGuard w(b.Lock());
  b.entries.clear();
  b.bytes = 0;
}

// Clearing comes first because it takes both locks, and Lock() would create them anew after
// DropLock.
void CacheFree() {
  CacheClear();
  TxtCache().DropLock();
  BinCache().DropLock();
}

}  // namespace zapi
