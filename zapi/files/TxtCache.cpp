// Text files through the text cache: encoding detection, loading, measuring and saving.
#include <cstring>
#include <memory>

#include "files/Caches.h"
#include "files/Crc.h"
#include "files/Files.h"
#include "shared/ztext.h"
#include "tables/CodePage.h"
#include "tables/Paths.h"

namespace zapi {

namespace {

// Copies the text with its terminator when it fits; the buffer is left empty otherwise.
int Deliver(const TxtEntry& e, zchar* buffer, size_t bufferChars, uint32_t* crcOut) {
  // The size must stay below bufferChars to leave room for the terminator: 5 characters need a
  // buffer of 6.
  if (e.text.size() >= bufferChars) return 0;
  std::memcpy(buffer, e.text.c_str(), (e.text.size() + 1) * sizeof(zchar));
  if (crcOut) *crcOut = e.crc;
  return 1;
}

bool LoadTxtFile(const std::string& path, TxtEntry* e) {
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) return false;
  e->text = DecodeTxt(bytes);
  // The checksum covers the decoded characters, not the bytes of the file.
  e->crc = CrcCalcWide(e->text.c_str(), e->text.size());
  return true;
}

// Length in characters from the first bytes; UTF-8 files are decoded whole.
bool MeasureTxtFile(const std::string& path, size_t* len) {
  FileHandle* f = OpenSysFile(path, 1, 1);
  if (!f) return false;
  // The owner releases the handle on every return below, including the one after a failed lock.
  std::unique_ptr<Handle> owner(f);
  int locked = FileLock(f, 0, -1);
  if (!locked) return false;
  size_t size = FileGetSize(f);
  unsigned char head[kTxtHeadBytes];
  size_t n = size < kTxtHeadBytes ? size : kTxtHeadBytes;
  bool ok = FileRead(f, head, static_cast<int>(n), 0);
  if (ok) {
    // Except for UTF-8, the size alone gives the length: a 10-byte file holds 10 characters as
    // Ansi, 5 as Utf16 and 4 as Utf16Bom, where the mark takes 2 bytes.
    switch (DetectTxtEnc(head, n)) {
      case TxtEnc::Ansi: *len = size; break;
      case TxtEnc::Utf16: *len = size / 2; break;
      case TxtEnc::Utf16Bom: *len = (size - 2) / 2; break;
      case TxtEnc::Utf8Bom: {
        std::string bytes(size, '\0');
        ok = FileRead(f, bytes.data(), static_cast<int>(size), 0);
        *len = ok ? DecodeTxt(bytes).size() : 0;
        break;
      }
    }
  }
  FileUnlock(f, 0, locked);
  return ok;
}

// Shared by TxtLoad and TxtLoadRaw. Once the arguments are accepted, the buffer and checksum are
// cleared first, so a later failure leaves an empty text and 0 rather than old contents.
int LoadInto(const zchar* path, zchar* buffer, size_t bufferChars, uint32_t* crcOut, bool cached) {
  std::string key;
  if (!buffer || bufferChars == 0 || !CacheKey(path, &key)) return 0;
  buffer[0] = 0;
  if (crcOut) *crcOut = 0;
  if (!cached) {
    TxtEntry e;
    return LoadTxtFile(key, &e) ? Deliver(e, buffer, bufferChars, crcOut) : 0;
  }
  FileCache<TxtEntry>& cache = TxtCache();
  {
    // The block ends the read guard before the writer lock is requested; holding both on one
    // thread could block it forever.
    RwReadGuard r(cache.Lock());
    auto it = cache.entries.find(key);
    if (it != cache.entries.end()) return Deliver(it->second, buffer, bufferChars, crcOut);
  }
  // Under the writer lock one thread reads the file while the others wait, then find it.
  RwWriteGuard w(cache.Lock());
  // Looked up again because another thread may have added the entry between the two locks.
  auto it = cache.entries.find(key);
  if (it != cache.entries.end()) return Deliver(it->second, buffer, bufferChars, crcOut);
  TxtEntry e;
  // A text that does not fit the buffer is not cached, so the next call reads the file again.
  if (!LoadTxtFile(key, &e) || !Deliver(e, buffer, bufferChars, crcOut)) return 0;
  cache.entries.emplace(key, std::move(e));
  return 1;
}

// The result includes the terminator, so it can serve directly as bufferChars: an empty text gives
// 1, and 0 means failure. A miss measures the file without adding it to the cache.
int LengthOf(const zchar* path, bool cached) {
  std::string key;
  if (!CacheKey(path, &key)) return 0;
  if (cached) {
    FileCache<TxtEntry>& cache = TxtCache();
    RwReadGuard r(cache.Lock());
    auto it = cache.entries.find(key);
    if (it != cache.entries.end()) return static_cast<int>(it->second.text.size() + 1);
  }
  size_t len = 0;
  return MeasureTxtFile(key, &len) ? static_cast<int>(len + 1) : 0;
}

}  // namespace

TxtEnc DetectTxtEnc(const unsigned char* head, size_t n) {
  if (n < 2) return TxtEnc::Ansi;
  if (head[0] == 0xFF && head[1] == 0xFE) return TxtEnc::Utf16Bom;
  if (n >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) return TxtEnc::Utf8Bom;
  // Odd offsets hold the high bytes of little-endian characters, so a 0 there suggests UTF-16
  // without a mark: 'A' is stored as 41 00.
  for (size_t i = 1; i < n && i < kTxtHeadBytes; i += 2)
    if (head[i] == 0) return TxtEnc::Utf16;
  return TxtEnc::Ansi;
}

std::u16string DecodeTxt(const std::string& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  switch (DetectTxtEnc(p, n < kTxtHeadBytes ? n : kTxtHeadBytes)) {
    case TxtEnc::Utf16Bom:
    case TxtEnc::Utf16: {
      // Both UTF-16 results require at least 2 bytes, so p[0] and p[1] exist. An odd last byte is
      // dropped: 7 bytes with a mark give (7 - 2) / 2 = 2 characters.
      size_t skip = p[0] == 0xFF && p[1] == 0xFE ? 2 : 0;
      std::u16string text((n - skip) / 2, u'\0');
      std::memcpy(text.data(), p + skip, text.size() * 2);
      return text;
    }
    case TxtEnc::Utf8Bom: return CpToWideStr(std::string_view(bytes).substr(3), kCpUtf8);
    case TxtEnc::Ansi: break;
  }
  return CpToWideStr(bytes, kCpAnsi);
}

// Loading, measuring and saving all take their key from here, and the same string is used to open
// the file, so they meet at one cache entry per system path.
bool CacheKey(const zchar* path, std::string* key) {
  return path && *path && SysPath(path, key);
}

FileCache<TxtEntry>& TxtCache() {
  static FileCache<TxtEntry> cache;
  return cache;
}

int TxtGetLen(const zchar* path) { return LengthOf(path, true); }
int TxtGetLenRaw(const zchar* path) { return LengthOf(path, false); }

int TxtLoad(const zchar* path, zchar* buffer, size_t bufferChars, uint32_t* crcOut) {
  return LoadInto(path, buffer, bufferChars, crcOut, true);
}

int TxtLoadRaw(const zchar* path, zchar* buffer, size_t bufferChars, uint32_t* crcOut) {
  return LoadInto(path, buffer, bufferChars, crcOut, false);
}

int TxtSave(const zchar* path, const zchar* text, int addToCache) {
  std::string key;
  if (!text || !CacheKey(path, &key)) return 0;
  static const unsigned char bom[2] = {0xFF, 0xFE};
  size_t len = TxtLen(text);
  // The file is replaced before the cache is touched, so a failed write leaves the cached text as
  // it was. The leading mark makes DetectTxtEnc recognise the file as Utf16Bom on the next load.
  if (!ReplaceFile(key, bom, 2, text, len * 2)) return 0;
  FileCache<TxtEntry>& cache = TxtCache();
  // Even without addToCache an entry already present must be renewed, or TxtLoad would keep
  // returning the text from before the save.
  if (!addToCache) {
    RwReadGuard r(cache.Lock());
    if (cache.entries.find(key) == cache.entries.end()) return 1;
  }
  // Built before the writer lock is taken, so that copying and the checksum do not hold up other
  // threads.
  TxtEntry e{std::u16string(text, len), CrcCalcWide(text, len)};
  RwWriteGuard w(cache.Lock());
  cache.entries[key] = std::move(e);
  return 1;
}

}  // namespace zapi
