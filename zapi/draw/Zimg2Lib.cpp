// Loading Zimg2 by name, and the conversions its exports need.
#include "zapi/draw/Zimg2Lib.h"

#include <dlfcn.h>
#include <iconv.h>
#include <unistd.h>

#include <climits>

#include "shared/ztext.h"

namespace {

void* g_lib = nullptr;      // user-interface thread only
std::string g_path;         // empty: the program's folder

}  // namespace

std::string ProgramFolder() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  // readlink adds no terminating zero, so the string is built from the returned length.
  // "/opt/app/run" gives "/opt/app"; a program directly under "/" gives an empty string.
  if (n <= 0) return ".";
  std::string p(buf, size_t(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

void* Zimg2Lib() {
  if (!g_lib) {
    std::string path = g_path.empty() ? ProgramFolder() + "/Zimg2.so" : g_path;
    // RTLD_NOW makes unresolved functions fail the load here instead of at a later call.
    g_lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  return g_lib;
}

void* Zimg2Proc(const char* name) {
  void* lib = Zimg2Lib();
  return lib ? dlsym(lib, name) : nullptr;
}

// Pointers obtained from Zimg2Proc must not be used after this. Clearing the handle lets the next
// Zimg2Lib call load again.
void Zimg2Unload() {
  if (g_lib) dlclose(g_lib);
  g_lib = nullptr;
}

void Zimg2SetPath(const std::string& path) {
  // A handle still held would make Zimg2Lib ignore the new path.
  Zimg2Unload();
  g_path = path;
}

std::string ToAnsi(const zchar* text) {
  std::string out;
  if (!text) return out;
  iconv_t cd = iconv_open("CP1252", "UTF-16LE");
  // Without a converter the result is UTF-8, not 1252.
  if (cd == iconv_t(-1)) return ToUtf8(text);
  std::u16string in(text);
  // Converting unit by unit confines a failure to one '?'; a surrogate pair therefore yields two.
  for (char16_t c : in) {
    char16_t le = c;  // the machine is little-endian, as UTF-16LE wants
    char* ip = reinterpret_cast<char*>(&le);
    size_t il = 2;
    char buf[4];
    char* op = buf;
    size_t ol = sizeof(buf);
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) {
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      out.push_back('?');
    } else {
      out.append(buf, size_t(op - buf));
    }
  }
  iconv_close(cd);
  return out;
}
