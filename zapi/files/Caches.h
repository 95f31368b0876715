// The text and binary file caches of the service table, and their cached operations.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "ZDefs.h"
#include "tables/Locks.h"

namespace zapi {

// ---- Encoding of text files -------------------------------------------------------------
// UTF-16LE when the file starts with FF FE, or when a zero byte stands at an odd offset
// among the first 20 bytes; a UTF-8 byte-order mark gives UTF-8; anything else is 8-bit
// text in the ANSI code page (CR, LF, TAB and 0xA0-0xFF included).
enum class TxtEnc { Ansi, Utf16, Utf16Bom, Utf8Bom };
inline constexpr size_t kTxtHeadBytes = 20;
TxtEnc DetectTxtEnc(const unsigned char* head, size_t n);
std::u16string DecodeTxt(const std::string& bytes);

// The key of a path: its system path; false for a null, empty or refused path.
bool CacheKey(const zchar* path, std::string* key);

// ---- A cache of whole files ---------------------------------------------------------------
// Keys are system paths: "\" and "/" fold together, letter case counts.
template <typename Entry>
class FileCache {
public:
  // Created once (under the creation mutex) on first use; destroyed by DropLock.
  RwLock& Lock() {
    if (RwLock* l = lock_.load(std::memory_order_acquire)) return *l;
    std::lock_guard guard(CreationMutex());
    if (!lock_.load()) lock_.store(new RwLock, std::memory_order_release);
    return *lock_.load();
  }
  void DropLock() {
    if (RwLock* l = lock_.exchange(nullptr)) {
      l->WaitNoReaders();
      delete l;
    }
  }
  bool HasLock() const { return lock_.load() != nullptr; }

  std::map<std::string, Entry> entries;  // guarded by Lock()
  size_t bytes = 0;                      // binary cache: total cached bytes

private:
  std::atomic<RwLock*> lock_{nullptr};
};

struct TxtEntry {
  std::u16string text;
  uint32_t crc = 0;
};
struct BinEntry {
  std::string bytes;
  uint32_t crc = 0;
};

FileCache<TxtEntry>& TxtCache();
FileCache<BinEntry>& BinCache();

// ---- The cached slots ----------------------------------------------------------------------
int TxtGetLen(const zchar* path);     // characters + 1, 0 on failure
int TxtGetLenRaw(const zchar* path);
// 0 when the text does not fit bufferChars (with its terminator); the buffer is then empty.
int TxtLoad(const zchar* path, zchar* buffer, size_t bufferChars, uint32_t* crcOut);
int TxtLoadRaw(const zchar* path, zchar* buffer, size_t bufferChars, uint32_t* crcOut);
int TxtSave(const zchar* path, const zchar* text, int addToCache);

size_t BinGetSize(const zchar* path);
// A file larger than bufferSize: result 1, lengthOut its size, first byte 0, not cached.
int BinLoad(const zchar* path, void* buffer, size_t bufferSize, size_t* lengthOut, int* crcOut);
int BinSave(const zchar* path, const void* bytes, size_t length);
size_t BinSetLimit(int megabytes);

void CacheInit();   // creates the text cache's lock
void CacheClear();  // empties both caches, text first
void CacheFree();   // empties both and destroys their locks

inline constexpr size_t kBinLimitDefault = 300000000;

}  // namespace zapi
