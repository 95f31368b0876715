// Fuzz entry: configuration and page files read through the text cache, on hostile bytes.
// Whatever the encoding detection makes of a file, the measured length, the raw and the
// cached load agree, the text carries the CRC of what was loaded, and a buffer one
// character short is left empty.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "files/Caches.h"
#include "files/Crc.h"
#include "shared/ztext.h"

using namespace zapi;

namespace {

// One scratch folder for the whole run, removed at exit.
struct Scratch {
  std::string dir, file;
  std::u16string wide;
  Scratch() {
    char tmpl[] = "/tmp/zelv_fuzz_txt.XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    dir = tmpl;
    file = dir + "/config.zpl";
    wide = FromUtf8(file);
  }
  ~Scratch() {
    unlink(file.c_str());
    rmdir(dir.c_str());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch s;
  // A new file each time: rewriting one in place makes the file system flush it on close.
  unlink(s.file.c_str());
  FILE* f = std::fopen(s.file.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  const zchar* path = s.wide.c_str();

  int len = TxtGetLenRaw(path);
  if (len <= 0) std::abort();
  std::vector<zchar> raw(static_cast<size_t>(len) + 1, u'#');
  uint32_t rawCrc = 0;
  if (!TxtLoadRaw(path, raw.data(), static_cast<size_t>(len), &rawCrc)) std::abort();
  std::u16string text(raw.data());
  // A zero character inside the text ends it early; the length counts the whole file.
  if (text.size() > static_cast<size_t>(len - 1)) std::abort();
  if (text.size() == static_cast<size_t>(len - 1) && rawCrc != CrcCalcWide(text.c_str(), text.size()))
    std::abort();

  CacheClear();
  std::vector<zchar> cached(static_cast<size_t>(len) + 1, u'#');
  uint32_t crc = 0;
  if (!TxtLoad(path, cached.data(), static_cast<size_t>(len), &crc) || crc != rawCrc ||
      std::u16string(cached.data()) != text || TxtGetLen(path) != len)
    std::abort();

  std::vector<zchar> small(static_cast<size_t>(len), u'#');
  CacheClear();
  TxtLoadRaw(path, small.data(), static_cast<size_t>(len - 1), &crc);
  if (len > 1 && small[0] != 0) std::abort();
  CacheClear();
  return 0;
}
